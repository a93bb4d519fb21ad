#include "app/programa.h"

#include <QApplication>
#include <QScreen>

#include "app/dmconexao.h"
#include "app/endonsignals.h"
#include "app/fabertura.h"
#include "app/fconfigbancodados.h"
#include "app/fprincipal.h"
#include "app/sistema.h"
#include "db/database.h"
#include "ui/messages.h"

namespace app {

Programa::Programa(Deployment deployment, Settings settings)
    : deployment_(std::move(deployment)), settings_(std::move(settings)) {}

Programa::~Programa() = default;

void Programa::encerra() {
    encerrando_ = true;
    QCoreApplication::exit(0);
}

bool Programa::start() {
    endOnSignals([this] { encerra(); });
    // The embedded engine lets one process at a time open the database, so a second copy is
    // told apart here, before it tries the database and would blame it for being missing.
    if (!lock_.acquire()) {
        ui::TraduzDialogos();
        ui::informacao(TfPrincipal::mensagemSistemaAberto());
        return false;
    }
    dmConexao_ = std::make_unique<TdmConexao>(settings_);
    bool connected = false;
    {
        // The configuration dialog and the opening window exist only while the connection is
        // being found.
        TfConfigBancoDados config(deployment_, settings_, *dmConexao_);
        TfAbertura abertura(deployment_, settings_, *dmConexao_, config);
        abertura.show();
        QApplication::processEvents();
        connected = abertura.conectado();
    }
    if (!connected)
        return false;
    endOnSignals([this] { encerra(); });  // the client library took the signals when it attached
    try {
        db::atualizaEsquema(dmConexao_->SQLCTarvenil);
    } catch (const std::exception&) {
        // A database that cannot even be asked works as it is; the next start tries again.
    }
    createScreens();
    return !encerrando_;
}

// Everything the program shows, built from the connection made above (the queries its data
// modules open on creation need it), and the main window that opens it.
void Programa::createScreens() {
    fPrincipal_ = std::make_unique<TfPrincipal>(settings_, lock_);
    utilitarios::ConfigAtualizacao atualizacao;
    atualizacao.pasta = deployment_.folder();
    atualizacao.versao = TfPrincipal::versaoDoPrograma();
    atualizacao.site = settings_.updateSite;
    atualizacao.sonda = settings_.probeAddress;
    atualizacao.chavePublica = settings_.installerPublicKey;
    sistema_ = std::make_unique<Sistema>(dmConexao_->SQLCTarvenil, deployment_.folder(),
                                         std::move(atualizacao));
    sistema_->liga(*fPrincipal_, [this] { encerra(); });
}

int Programa::run() {
    if (!start())
        return 0;
    // Without a window manager (a bare X server) "maximised" means nothing; the geometry does.
    fPrincipal_->setGeometry(fPrincipal_->screen()->availableGeometry());
    // The session start runs in this first showing and may end the program (a database of a
    // newer version, a second copy) before the event loop even starts.
    fPrincipal_->showMaximized();
    if (encerrando_)
        return 0;
    return QApplication::exec();
}

}  // namespace app
