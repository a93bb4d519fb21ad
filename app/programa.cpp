#include "app/programa.h"

#include <QApplication>
#include <QScreen>

#include "app/dmconexao.h"
#include "app/endonsignals.h"
#include "app/fabertura.h"
#include "app/fconfigbancodados.h"
#include "app/fprincipal.h"
#include "registers/clientes/clientes.h"
#include "registers/materiais/materiais.h"
#include "registers/obras/obras.h"
#include "registers/prestadores/prestadores.h"
#include "registers/servicos/servicos.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "utilities/fbackup.h"
#include "utilities/fcabec.h"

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
    createScreens();
    return !encerrando_;
}

// Screens and data modules in the order the program has always created them; the queries the
// data modules open on creation need the connection made above. A screen is created after the
// data module and the screens it works with, so the materials and works modules come before their
// editors, the services editor before its list, and the clients' screens before the works'.
void Programa::createScreens() {
    db::Connection& c = dmConexao_->SQLCTarvenil;
    fPrincipal_ = std::make_unique<TfPrincipal>(settings_, lock_);
    dmPrestadores_ = std::make_unique<prestadores::TdmPrestadores>(c);
    fBuscaPrestadores_ = std::make_unique<prestadores::TfBuscaPrestadores>(*dmPrestadores_);
    fDadosPrestadores_ = std::make_unique<prestadores::TfDadosPrestadores>(*dmPrestadores_);
    dmServicos_ = std::make_unique<servicos::TdmServicos>(c);
    fBuscaServicos_ = std::make_unique<servicos::TfBuscaServicos>(*dmServicos_);
    dmMateriais_ = std::make_unique<materiais::TdmMateriais>(c);
    fDadosMateriais_ = std::make_unique<materiais::TfDadosMateriais>(*dmMateriais_);
    fDadosServicos_ = std::make_unique<servicos::TfDadosServicos>(*dmServicos_);
    fManutServicos_ = std::make_unique<servicos::TfManutServicos>(*dmServicos_, *fDadosServicos_);
    dmClientes_ = std::make_unique<clientes::TdmClientes>(c);
    fBuscaClientes_ = std::make_unique<clientes::TfBuscaClientes>(*dmClientes_);
    fDadosCli_ = std::make_unique<clientes::TfDadosCli>(*dmClientes_);
    fManutCli_ = std::make_unique<clientes::TfManutCli>(*dmClientes_, *fDadosCli_);
    dmObras_ = std::make_unique<obras::TdmObras>(c);
    fBuscaObras_ = std::make_unique<obras::TfBuscaObras>(*dmObras_);
    fDadosObras_ = std::make_unique<obras::TfDadosObras>(*dmObras_, *fBuscaClientes_, *fDadosCli_);
    fManutObras_ = std::make_unique<obras::TfManutObras>(*dmObras_, *fDadosObras_);
    fManutMateriais_ =
        std::make_unique<materiais::TfManutMateriais>(*dmMateriais_, *fDadosMateriais_);
    fBuscaMateriais_ = std::make_unique<materiais::TfBuscaMateriais>(*dmMateriais_);
    fManutPrestadores_ =
        std::make_unique<prestadores::TfManutPrestadores>(*dmPrestadores_, *fDadosPrestadores_);
    dmCabec_ = std::make_unique<utilitarios::TdmCabec>(c);
    fCabec_ = std::make_unique<utilitarios::TfCabec>(*dmCabec_);
    fBackup_ = std::make_unique<utilitarios::TfBackup>(c);
    fRestauraBackup_ = std::make_unique<utilitarios::TfRestauraBackup>(c, deployment_.folder());
    dmVersao_ = std::make_unique<TdmVersao>(c);
    dmConfig_ = std::make_unique<TdmConfig>(c);

    fPrincipal_->terminate = [this] { encerra(); };
    fRestauraBackup_->terminate = [this] { encerra(); };
    fPrincipal_->dmVersao = dmVersao_.get();
    fPrincipal_->dmConfig = dmConfig_.get();
    using Comando = TfPrincipal::Comando;
    fPrincipal_->setComando(Comando::Clientes, [this] { ui::showModal(*fManutCli_); });
    fPrincipal_->setComando(Comando::Prestadores, [this] { ui::showModal(*fManutPrestadores_); });
    fPrincipal_->setComando(Comando::Materiais, [this] { ui::showModal(*fManutMateriais_); });
    fPrincipal_->setComando(Comando::Servicos, [this] { ui::showModal(*fManutServicos_); });
    fPrincipal_->setComando(Comando::Obras, [this] { ui::showModal(*fManutObras_); });
    fPrincipal_->setComando(Comando::Cabecalho, [this] { ui::showModal(*fCabec_); });
    fPrincipal_->setComando(Comando::Backup, [this] { ui::showModal(*fBackup_); });
    fPrincipal_->setComando(Comando::Restauracao, [this] { ui::showModal(*fRestauraBackup_); });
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
