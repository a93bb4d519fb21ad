#pragma once

#include <functional>

#include "db/connection.h"
#include "ui/telamodal.h"
#include "utilities/rede.h"
#include "utilities/tdmconfig.h"

class QProgressBar;

namespace ui {
class TBitBtnK;
class TCheckBoxK;
class TEditK;
class TLabelK;
}  // namespace ui

namespace utilitarios {

// How much the site may send. The version file's first line and the 64-byte signature are a
// few dozen bytes: anything above 4 KB is not one. An installer above 200 MB is not one either.
inline constexpr qint64 kMaximoTextoDoSite = 4 * 1024;
inline constexpr qint64 kMaximoInstalador = 200LL * 1024 * 1024;
// An installer download that brings less than 32 KB in 30 s (about 1 KB/s: 200 MB would take
// more than two days) has stalled and is given up.
inline constexpr int kJanelaDoInstaladorMs = 30 * 1000;
inline constexpr qint64 kMinimoNaJanela = 32 * 1024;

// Where the update check looks and what it trusts.
struct ConfigAtualizacao {
    QString pasta;         // the program's folder: versao.txt and aversoes/
    QString versao;        // the program's own version text
    QString site;          // scheme and host of the update site
    QString sonda;         // the address the connectivity probe connects to
    QString chavePublica;  // Ed25519 key that signs the installers
    // The probe, the version file and the installer's signature.
    rede::Limites versaoLimites{5000, 10000, 15000, kMaximoTextoDoSite};
    rede::Limites instaladorLimites{
        5000, 10000, 30 * 60 * 1000, kMaximoInstalador, kJanelaDoInstaladorMs, kMinimoNaJanela};
};

// The release line of a version text: what comes before its first point, two digits at least
// ("1.0.1-28022012" -> "01").
QString numeroMaior(const QString& versao);

// The update dialog and the two checks that open it (at session start and from the menu).
// A downloaded installer runs only when its detached signature (the installer's path on the
// site plus ".sig") verifies with the configured public key. While the site is asked, user
// input goes nowhere, except, during a download, to this dialog: there "Fechar" and Esc cancel
// the download.
class TfAtualizacoes : public ui::TelaModal {
    Q_OBJECT
  public:
    TfAtualizacoes(db::Connection& c, ConfigAtualizacao config, QWidget* parent = nullptr);

    // Ends the program once the installer is running.
    std::function<void()> terminate;

    // Session start: a newer (or any other) version on the site is announced and offered.
    void verificaNoInicio();
    // The menu command "Atualização do Sistema".
    void AtualizaodoSistema1Click();
    bool sonda() const;

    void btnDownloadClick();
    void BitBtnK1Click();
    void cbMostrarNovasVersoesClick();
    void btnFecharClick();

    const ConfigAtualizacao& config() const { return config_; }

  protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    ui::TLabelK* LabelK1 = nullptr;
    ui::TEditK* edVersao = nullptr;
    ui::TBitBtnK* btnDownload = nullptr;
    ui::TBitBtnK* BitBtnK1 = nullptr;
    ui::TLabelK* lbDownload = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    ui::TCheckBoxK* cbMostrarNovasVersoes = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    // The version file from the site, kept in versao.txt; its first line, trimmed, or none on
    // failure (and then no versao.txt).
    std::optional<QString> baixaVersao();
    void mostraProgresso(qint64 recebidos, qint64 total);
    // The dialog's controls while a download runs: only "Fechar" stays usable.
    void emDownload(bool sim);

    TdmConfig dmConfig_;  // whether new versions are shown at the session's start
    ConfigAtualizacao config_;
    rede::Cancelamento* cancelamento_ = nullptr;  // while a download runs
};

}  // namespace utilitarios
