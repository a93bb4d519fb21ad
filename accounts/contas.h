#pragma once

#include <memory>

#include "accounts/graficodecustos.h"
#include "accounts/orcamentoetapas.h"
#include "accounts/resumoobras.h"
#include "accounts/tdmpagamentos.h"
#include "accounts/tforcamentoetapas.h"
#include "accounts/tfpagamentos.h"
#include "accounts/tfprestacao.h"
#include "accounts/tfresumoobras.h"

namespace lancamentos {
struct Lancamentos;
}
namespace utilitarios {
struct TdmCabec;
}

namespace contas {

// The accounts of the open work: the client's payments (their data module, list and dialog),
// the statement, the cost chart and the stages' budget, made from one connection over the work
// entries, whose screen opens them and whose open work they read and tell what was received; and
// the summary of every work, which opens a work on the entries screen.
struct Contas {
    Contas(db::Connection& c, lancamentos::Lancamentos& lancamentos, utilitarios::TdmCabec& cabec);
    ~Contas();

    std::unique_ptr<TdmPagamentos> dmPagamentos;
    std::unique_ptr<TfPagamentosObra> fPagamentosObra;
    std::unique_ptr<TfPagamentoObra> fPagamentoObra;
    std::unique_ptr<TdmOrcamentoEtapas> dmOrcamentoEtapas;
    std::unique_ptr<TfGraficoDeCustos> fGraficoDeCustos;
    std::unique_ptr<TfPrestacaoDeContas> fPrestacaoDeContas;
    std::unique_ptr<TdmResumoObras> dmResumoObras;
    std::unique_ptr<TfResumoObras> fResumoObras;
    std::unique_ptr<TfOrcamentoEtapas> fOrcamentoEtapas;
};

}  // namespace contas
