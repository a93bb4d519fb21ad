#pragma once

#include "ui/telamodal.h"

class QLabel;
class QLineEdit;

namespace ui {
class TBitBtnK;
}

namespace app {

class Deployment;
class TdmConexao;
struct Settings;

// Asks for the database folder on the first start of a station: tests it, writes Config.INI.
// Accepted after a successful "Gravar"; rejected by "Sair do Programa".
class TfConfigBancoDados : public ui::TelaModal {
    Q_OBJECT
  public:
    TfConfigBancoDados(const Deployment& deployment, const Settings& settings, TdmConexao& conexao,
                       QWidget* parent = nullptr);

    void FormShow() override;
    void BitBtnK1Click();
    void btnTestarClick();
    void btnSairClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* edPathDados;
    ui::TBitBtnK* btnSalvar_Dados;
    ui::TBitBtnK* btnTestar;
    ui::TBitBtnK* btnSair;
    // Opens the connection on `folder`; on failure shows message B, deletes Config.INI and
    // clears the field.
    bool tryFolder(const QString& folder);

    const Deployment& deployment_;
    const Settings& settings_;
    TdmConexao& conexao_;
};

}  // namespace app
