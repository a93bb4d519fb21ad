/*
 * Builds the accounts' data modules and screens from one connection and ties them to the open work
 * of the entries module. The payments list and its dialog are linked both ways. The statement, the
 * chart and the stages' budget share the payments and budget data modules. The open work's
 * received figure follows the payments' total. The entries screen gets four actions that open
 * these screens. Each object is built before any screen that takes it by reference.
 */
#include "accounts/contas.h"

#include "accounts/relatoriodaprestacao.h"
#include "entries/lancamentos.h"
#include "ui/modalhost.h"

namespace contas {

Contas::Contas(db::Connection& c, lancamentos::Lancamentos& l, utilitarios::TdmCabec& cabec) {
    lancamentos::ObraAberta& aberta = *l.aberta;
    dmPagamentos = std::make_unique<TdmPagamentos>(c);
    // The dialog takes the list, so the list is built first; ligaDialogo then gives the list its
    // dialog once both exist.
    fPagamentosObra = std::make_unique<TfPagamentosObra>(*dmPagamentos, aberta);
    fPagamentoObra = std::make_unique<TfPagamentoObra>(*dmPagamentos, *fPagamentosObra);
    fPagamentosObra->ligaDialogo(*fPagamentoObra);
    fGraficoDeCustos = std::make_unique<TfGraficoDeCustos>();
    // Built before the statement, which takes it by reference.
    dmOrcamentoEtapas = std::make_unique<TdmOrcamentoEtapas>(c);
    fPrestacaoDeContas = std::make_unique<TfPrestacaoDeContas>(
        aberta, *dmPagamentos, cabec, *l.fPreview, *fGraficoDeCustos, *dmOrcamentoEtapas);
    dmResumoObras = std::make_unique<TdmResumoObras>(c);
    fResumoObras =
        std::make_unique<TfResumoObras>(*dmResumoObras, cabec, *l.fPreview, *l.fLancamentosObras);
    fOrcamentoEtapas =
        std::make_unique<TfOrcamentoEtapas>(aberta, *dmOrcamentoEtapas, cabec, *l.fPreview);

    // What the client paid follows the open work: read again whenever its lists are, and after
    // every change made on the payments screen.
    TdmPagamentos& pagamentos = *dmPagamentos;
    QObject::connect(&aberta, &lancamentos::ObraAberta::recarregada, fPagamentosObra.get(),
                     [&aberta, &pagamentos] {
                         pagamentos.abre(aberta.id());
                         aberta.defineRecebido(pagamentos.total());
                     });
    QObject::connect(fPagamentosObra.get(), &TfPagamentosObra::pagamentosMudaram, &aberta,
                     [&aberta, &pagamentos] { aberta.defineRecebido(pagamentos.total()); });
    // Sets the received figure now, so the open work carries the payments' total before its first
    // reload.
    aberta.defineRecebido(pagamentos.total());

    // The four actions go in this order: payments, statement, cost chart and stages' budget. Each
    // captures this, so it calls into this object's screens.
    l.fLancamentosObras->ligaContas({[this] { ui::showModal(*fPagamentosObra); },
                                     [this] { ui::showModal(*fPrestacaoDeContas); },
                                     [this, &aberta] {
                                         // The chart's data is rebuilt on each opening, so it
                                         // shows the open work and payments as they are at that
                                         // moment.
                                         fGraficoDeCustos->dados =
                                             dadosDoGrafico(aberta, *dmPagamentos, {}, {});
                                         ui::showModal(*fGraficoDeCustos);
                                     },
                                     [this] { ui::showModal(*fOrcamentoEtapas); }});
}

Contas::~Contas() = default;

}  // namespace contas
