#pragma once

#include <memory>

#include "entries/graficodecustos.h"
#include "entries/tdmlancamentosobras.h"
#include "entries/tdmpagamentos.h"
#include "entries/tfpagamentos.h"
#include "entries/tfprestacao.h"
#include "entries/tffiltro.h"
#include "entries/tflancamento.h"
#include "entries/tflancamentosobras.h"
#include "report/tfpreview.h"

namespace registros {
struct Cadastros;
}
namespace utilitarios {
struct TdmCabec;
}

namespace lancamentos {

// The work entries: their data module, the screen, the two entry dialogs and the two filters,
// the client's payments, the statement and the cost chart, made from one connection over the
// registers whose lookups and editors they open.
struct Lancamentos {
    // `cabec` gives the report its two header lines.
    Lancamentos(db::Connection& c, registros::Cadastros& cadastros, utilitarios::TdmCabec& cabec);
    ~Lancamentos();

    std::unique_ptr<TdmLancamentosObras> dm;
    std::unique_ptr<TdmPagamentos> dmPagamentos;
    std::unique_ptr<relatorio::TfPreview> fPreview;
    std::unique_ptr<TfLancamentosObras> fLancamentosObras;
    std::unique_ptr<TfServicosObras> fServicosObras;
    std::unique_ptr<TfMateriaisObras> fMateriaisObras;
    std::unique_ptr<TfFiltroServicos> fFiltroServicos;
    std::unique_ptr<TfFiltroMateriais> fFiltroMateriais;
    std::unique_ptr<TfPagamentosObra> fPagamentosObra;
    std::unique_ptr<TfPagamentoObra> fPagamentoObra;
    std::unique_ptr<TfGraficoDeCustos> fGraficoDeCustos;
    std::unique_ptr<TfPrestacaoDeContas> fPrestacaoDeContas;
};

}  // namespace lancamentos
