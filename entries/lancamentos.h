#pragma once

#include <memory>

#include "entries/obraaberta.h"
#include "entries/tdmlancamentosobras.h"
#include "entries/tfetapas.h"
#include "entries/tffiltro.h"
#include "entries/tflancamento.h"
#include "entries/tflancamentosobras.h"
#include "report/documento.h"
#include "report/tfpreview.h"

namespace registros {
struct Cadastros;
}
namespace utilitarios {
struct TdmCabec;
}

namespace lancamentos {

// The work entries: their data module, the open work, the screen, the two entry dialogs and the
// two filters, made from one connection over the registers whose lookups and editors they open.
struct Lancamentos {
    // `cabec` gives the report its two header lines.
    Lancamentos(db::Connection& c, registros::Cadastros& cadastros, utilitarios::TdmCabec& cabec);
    ~Lancamentos();

    std::unique_ptr<TdmLancamentosObras> dm;
    std::unique_ptr<ObraAberta> aberta;
    std::unique_ptr<relatorio::TfPreview> fPreview;
    std::unique_ptr<TfLancamentosObras> fLancamentosObras;
    std::unique_ptr<TfServicosObras> fServicosObras;
    std::unique_ptr<TfMateriaisObras> fMateriaisObras;
    std::unique_ptr<TfFiltroServicos> fFiltroServicos;
    std::unique_ptr<TfFiltroMateriais> fFiltroMateriais;
    std::unique_ptr<TfEtapas> fEtapas;
};

}  // namespace lancamentos
