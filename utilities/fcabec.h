#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "db/query.h"
#include "ui/telamodal.h"

class QLabel;

namespace ui {
class TBitBtnK;
class TEditK;
class TLabelK;
}  // namespace ui

namespace utilitarios {

// What every report prints at its top: the company's two lines and its logo.
struct CabecalhoDosRelatorios {
    QString cabec1, cabec2;
    QByteArray logotipo;  // PNG as stored; empty without a logo
    // The logo as a picture (null without one, or when the bytes are no image).
    QImage imagem() const;
};

// A logo chosen from a file, as the header keeps it: a PNG no higher than kAlturaDoLogotipo
// (nor wider than kLarguraDoLogotipo), or why the file was refused (a message for the user).
struct LogotipoEscolhido {
    QByteArray png;
    QString recusa;
};
// Bounds of what is read: a logo is a small drawing; these admit a phone's photo of one
// (4032 x 3024, a few megabytes) and keep a forged file from taking the memory.
inline constexpr qint64 kMaiorArquivoDoLogotipo = 5 * 1024 * 1024;
inline constexpr int kMaiorLadoDoLogotipo = 5000;
// What a report's header needs: its 11.8 mm at 600 pixels are some 1300 dpi.
inline constexpr int kAlturaDoLogotipo = 600;
inline constexpr int kLarguraDoLogotipo = 1800;
LogotipoEscolhido logotipoDoArquivo(const QString& caminho);

// The report header: two lines and the logo, kept in the one row of `cabec`.
struct TdmCabec {
    explicit TdmCabec(db::Connection& c) : sqlqCabec(c) {}
    db::Query sqlqCabec;

    // The two lines and the logo as stored (empty without a row; no logo on a database whose
    // upgrade has not added its column yet).
    CabecalhoDosRelatorios linhas();
    // Stores the lines, and the logo when one is given (an empty one removes it), in a
    // transaction of its own, making the row when there is none.
    void grava(const QString& cabec1, const QString& cabec2,
               const std::optional<QByteArray>& logotipo = std::nullopt);
};

class TfCabec : public ui::TelaModal {
    Q_OBJECT
  public:
    explicit TfCabec(TdmCabec& dm, QWidget* parent = nullptr);

    void btnGravarClick();
    void btnFecharClick() { fecha(); }
    void btnEscolherLogotipoClick();
    void btnRemoverLogotipoClick();

  protected:
    void FormShow() override;

  private:
    ui::TLabelK* LabelK1 = nullptr;
    ui::TEditK* edCabec1 = nullptr;
    ui::TEditK* edCabec2 = nullptr;
    ui::TBitBtnK* btnGravar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    QLabel* imgLogotipo = nullptr;
    ui::TBitBtnK* btnEscolherLogotipo = nullptr;
    ui::TBitBtnK* btnRemoverLogotipo = nullptr;
    TdmCabec& dm_;
    QByteArray logotipo_;         // what the preview shows
    bool logotipoMudou_ = false;  // chosen or removed since the screen opened
    void mostraLogotipo();
};

}  // namespace utilitarios
