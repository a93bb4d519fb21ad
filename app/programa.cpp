#include "app/programa.h"

#include <QApplication>
#include <QScreen>

#include "accounts/contas.h"
#include "app/dmconexao.h"
#include "app/endonsignals.h"
#include "app/fabertura.h"
#include "app/fconfigbancodados.h"
#include "app/fprincipal.h"
#include "db/database.h"
#include "entries/lancamentos.h"
#include "registers/cadastros.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "utilities/utilitarios.h"

namespace app {

Programa::Programa(Deployment deployment, Settings settings)
    : deployment_(std::move(deployment)), settings_(std::move(settings)) {}

Programa::~Programa() = default;

utilitarios::TfAtualizacoes* Programa::fAtualizacoes() {
    return utilitarios_ ? utilitarios_->fAtualizacoes.get() : nullptr;
}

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

// The subsystems, each an aggregate built from the connection made above (the queries their
// data modules open on creation need it), lowest layer first; then the main window's wiring.
void Programa::createScreens() {
    db::Connection& c = dmConexao_->SQLCTarvenil;
    fPrincipal_ = std::make_unique<TfPrincipal>(settings_, lock_);
    cadastros_ = std::make_unique<registros::Cadastros>(c);
    utilitarios::ConfigAtualizacao atualizacao;
    atualizacao.pasta = deployment_.folder();
    atualizacao.versao = TfPrincipal::versaoDoPrograma();
    atualizacao.site = settings_.updateSite;
    atualizacao.sonda = settings_.probeAddress;
    atualizacao.chavePublica = settings_.installerPublicKey;
    utilitarios_ = std::make_unique<utilitarios::Utilitarios>(c, deployment_.folder(), atualizacao);
    utilitarios::Utilitarios& u = *utilitarios_;
    lancamentos_ = std::make_unique<lancamentos::Lancamentos>(c, *cadastros_, *u.dmCabec);
    contas_ = std::make_unique<contas::Contas>(c, *lancamentos_, *u.dmCabec);
    u.fAtualizacoes->terminate = [this] { encerra(); };
    fPrincipal_->probe = [&u] { return u.fAtualizacoes->sonda(); };
    fPrincipal_->verificaAtualizacaoInicio = [&u] { u.fAtualizacoes->verificaNoInicio(); };

    fPrincipal_->terminate = [this] { encerra(); };
    u.fRestauraBackup->terminate = [this] { encerra(); };
    fPrincipal_->dmConfig = u.dmConfig.get();
    using Comando = TfPrincipal::Comando;
    registros::Cadastros& r = *cadastros_;
    fPrincipal_->setComando(Comando::Clientes, [&r] { ui::showModal(*r.fManutCli); });
    fPrincipal_->setComando(Comando::Prestadores, [&r] { ui::showModal(*r.fManutPrestadores); });
    fPrincipal_->setComando(Comando::Materiais, [&r] { ui::showModal(*r.fManutMateriais); });
    fPrincipal_->setComando(Comando::Servicos, [&r] { ui::showModal(*r.fManutServicos); });
    fPrincipal_->setComando(Comando::Obras, [&r] { ui::showModal(*r.fManutObras); });
    fPrincipal_->setComando(Comando::Lancamentos,
                            [this] { ui::showModal(*lancamentos_->fLancamentosObras); });
    fPrincipal_->setComando(Comando::Cabecalho, [&u] { ui::showModal(*u.fCabec); });
    fPrincipal_->setComando(Comando::Backup, [&u] { ui::showModal(*u.fBackup); });
    fPrincipal_->setComando(Comando::Restauracao, [&u] { ui::showModal(*u.fRestauraBackup); });
    fPrincipal_->setComando(Comando::Atualizacao,
                            [&u] { u.fAtualizacoes->AtualizaodoSistema1Click(); });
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
