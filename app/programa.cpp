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
#include "utilities/fatualizacoes.h"
#include "utilities/fbackup.h"
#include "utilities/fcabec.h"
#include "utilities/tdmconfig.h"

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

// Screens and data modules in the order the program has always created them; the queries the
// data modules open on creation need the connection made above.
void Programa::createScreens() {
    db::Connection& c = dmConexao_->SQLCTarvenil;
    fPrincipal_ = std::make_unique<TfPrincipal>(settings_, lock_);
    cadastros_ = std::make_unique<registros::Cadastros>(c);
    dmCabec_ = std::make_unique<utilitarios::TdmCabec>(c);
    lancamentos_ = std::make_unique<lancamentos::Lancamentos>(c, *cadastros_, *dmCabec_);
    contas_ = std::make_unique<contas::Contas>(c, *lancamentos_, *dmCabec_);
    fCabec_ = std::make_unique<utilitarios::TfCabec>(*dmCabec_);
    fBackup_ = std::make_unique<utilitarios::TfBackup>(c);
    fRestauraBackup_ = std::make_unique<utilitarios::TfRestauraBackup>(c, deployment_.folder());
    dmConfig_ = std::make_unique<utilitarios::TdmConfig>(c);
    utilitarios::ConfigAtualizacao atualizacao;
    atualizacao.pasta = deployment_.folder();
    atualizacao.versao = TfPrincipal::versaoDoPrograma();
    atualizacao.site = settings_.updateSite;
    atualizacao.sonda = settings_.probeAddress;
    atualizacao.chavePublica = settings_.installerPublicKey;
    fAtualizacoes_ = std::make_unique<utilitarios::TfAtualizacoes>(c, atualizacao);
    fAtualizacoes_->terminate = [this] { encerra(); };
    fPrincipal_->probe = [this] { return fAtualizacoes_->sonda(); };
    fPrincipal_->verificaAtualizacaoInicio = [this] { fAtualizacoes_->verificaNoInicio(); };

    fPrincipal_->terminate = [this] { encerra(); };
    fRestauraBackup_->terminate = [this] { encerra(); };
    fPrincipal_->dmConfig = dmConfig_.get();
    using Comando = TfPrincipal::Comando;
    registros::Cadastros& r = *cadastros_;
    fPrincipal_->setComando(Comando::Clientes, [&r] { ui::showModal(*r.fManutCli); });
    fPrincipal_->setComando(Comando::Prestadores, [&r] { ui::showModal(*r.fManutPrestadores); });
    fPrincipal_->setComando(Comando::Materiais, [&r] { ui::showModal(*r.fManutMateriais); });
    fPrincipal_->setComando(Comando::Servicos, [&r] { ui::showModal(*r.fManutServicos); });
    fPrincipal_->setComando(Comando::Obras, [&r] { ui::showModal(*r.fManutObras); });
    fPrincipal_->setComando(Comando::Lancamentos,
                            [this] { ui::showModal(*lancamentos_->fLancamentosObras); });
    fPrincipal_->setComando(Comando::Cabecalho, [this] { ui::showModal(*fCabec_); });
    fPrincipal_->setComando(Comando::Backup, [this] { ui::showModal(*fBackup_); });
    fPrincipal_->setComando(Comando::Restauracao, [this] { ui::showModal(*fRestauraBackup_); });
    fPrincipal_->setComando(Comando::Atualizacao,
                            [this] { fAtualizacoes_->AtualizaodoSistema1Click(); });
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
