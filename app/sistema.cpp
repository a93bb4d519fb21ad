/*
 * Builds one connection's registers, utilities, entries and accounts, then wires them into the
 * main window. Members are made in declaration order, so the entries can take the registers and
 * the utilities' header module, and the accounts can take the entries. liga gives the main window
 * its shutdown callback, update probe and configuration, and binds each command to a screen shown
 * as a modal.
 */
#include "app/sistema.h"

#include "app/fprincipal.h"
#include "ui/modalhost.h"

namespace app {

Sistema::Sistema(db::Connection& c, const QString& pasta, utilitarios::ConfigAtualizacao atualizacao)
    : cadastros(c),
      utilitarios(c, pasta, std::move(atualizacao)),
      lancamentos(c, cadastros, *utilitarios.dmCabec),
      contas(c, lancamentos, *utilitarios.dmCabec) {}

Sistema::~Sistema() = default;

void Sistema::liga(TfPrincipal& principal, const std::function<void()>& encerra) {
    utilitarios::Utilitarios& u = utilitarios;
    u.fAtualizacoes->terminate = encerra;
    u.fRestauraBackup->terminate = encerra;
    principal.terminate = encerra;
    principal.probe = [&u] { return u.fAtualizacoes->sonda(); };
    principal.verificaAtualizacaoInicio = [&u] { u.fAtualizacoes->verificaNoInicio(); };
    principal.dmConfig = u.dmConfig.get();

    using Comando = TfPrincipal::Comando;
    // Every command captures references into this Sistema, so it must outlive the main window's
    // use of them.
    const auto abre = [&principal](Comando comando, QDialog& tela) {
        principal.setComando(comando, [&tela] { ui::showModal(tela); });
    };
    registros::Cadastros& r = cadastros;
    abre(Comando::Clientes, *r.fManutCli);
    abre(Comando::Prestadores, *r.fManutPrestadores);
    abre(Comando::Materiais, *r.fManutMateriais);
    abre(Comando::Servicos, *r.fManutServicos);
    abre(Comando::Obras, *r.fManutObras);
    abre(Comando::Lancamentos, *lancamentos.fLancamentosObras);
    abre(Comando::ResumoObras, *contas.fResumoObras);
    abre(Comando::Cabecalho, *u.fCabec);
    abre(Comando::Backup, *u.fBackup);
    abre(Comando::Restauracao, *u.fRestauraBackup);
    // The update command calls the update screen's own handler instead of showing it as a modal.
    principal.setComando(Comando::Atualizacao, [&u] { u.fAtualizacoes->AtualizaodoSistema1Click(); });
}

}  // namespace app
