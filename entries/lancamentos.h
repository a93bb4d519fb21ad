#pragma once

#include <memory>

#include "entries/tdmlancamentosobras.h"
#include "entries/tffiltro.h"
#include "entries/tflancamento.h"
#include "entries/tflancamentosobras.h"

namespace registros {
struct Cadastros;
}

namespace lancamentos {

// The work entries: their data module, the screen, the two entry dialogs and the two filters,
// made from one connection over the registers whose lookups and editors they open.
struct Lancamentos {
    Lancamentos(db::Connection& c, registros::Cadastros& cadastros);
    ~Lancamentos();

    std::unique_ptr<TdmLancamentosObras> dm;
    std::unique_ptr<TfLancamentosObras> fLancamentosObras;
    std::unique_ptr<TfServicosObras> fServicosObras;
    std::unique_ptr<TfMateriaisObras> fMateriaisObras;
    std::unique_ptr<TfFiltroServicos> fFiltroServicos;
    std::unique_ptr<TfFiltroMateriais> fFiltroMateriais;
};

}  // namespace lancamentos
