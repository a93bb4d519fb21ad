#pragma once

#include <functional>

#include "ui/telamodal.h"

namespace db {
class Connection;
}
namespace ui {
class TBitBtnK;
}

namespace utilitarios {

// Where the service manager is reached and as whom: the client library of the program's folder
// and the database user of the settings.
struct AcessoServicos {
    QString biblioteca;
    QString usuario;
    QString senha;
    QString pastaDoPrograma;  // with its trailing separator
};

// Copies the database to a backup file through the Firebird service manager.
class TfBackup : public ui::TelaModal {
    Q_OBJECT
  public:
    TfBackup(db::Connection& conexao, AcessoServicos acesso, QWidget* parent = nullptr);

    ui::TBitBtnK* btnBackup = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;

    void btnBackupClick();

  private:
    db::Connection& conexao_;
    AcessoServicos acesso_;
};

// Puts a backup back in place of the database of the program's folder, then ends the program
// so that the next start opens the restored database.
class TfRestauraBackup : public ui::TelaModal {
    Q_OBJECT
  public:
    TfRestauraBackup(db::Connection& conexao, AcessoServicos acesso, QWidget* parent = nullptr);

    ui::TBitBtnK* btnRestaura = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    std::function<void()> terminate;  // ends the program; tests replace it

    void btnRestauraClick();

  private:
    db::Connection& conexao_;
    AcessoServicos acesso_;
};

}  // namespace utilitarios
