/*
 * Builds the objects of the entries module and wires them together. The order of construction
 * matters, because each object takes references to objects built before it, or to the register
 * forms held by r.
 */
#include "entries/lancamentos.h"

#include "registers/cadastros.h"

namespace lancamentos {

Lancamentos::Lancamentos(db::Connection& c, registros::Cadastros& r, utilitarios::TdmCabec& cabec) {
    dm = std::make_unique<TdmLancamentosObras>(c);
    // ObraAberta is built over dm, so dm must exist first.
    aberta = std::make_unique<ObraAberta>(*dm);
    fPreview = std::make_unique<relatorio::TfPreview>();
    fLancamentosObras = std::make_unique<TfLancamentosObras>(*aberta, *r.fBuscaObras,
                                                             *r.fDadosObras, cabec, *fPreview);
    fServicosObras = std::make_unique<TfServicosObras>(*dm, *fLancamentosObras, *r.fBuscaServicos,
                                                       *r.fDadosServicos, *r.fBuscaPrestadores,
                                                       *r.fDadosPrestadores);
    fMateriaisObras = std::make_unique<TfMateriaisObras>(*dm, *fLancamentosObras,
                                                         *r.fBuscaMateriais, *r.fDadosMateriais);
    fFiltroServicos = std::make_unique<TfFiltroServicos>(*dm, *fLancamentosObras, *r.fBuscaServicos,
                                                         *r.fBuscaPrestadores);
    fFiltroMateriais =
        std::make_unique<TfFiltroMateriais>(*dm, *fLancamentosObras, *r.fBuscaMateriais);
    fEtapas = std::make_unique<TfEtapas>(*aberta);
    // fLancamentosObras is built before the dialogs, because each dialog receives it; it learns of
    // the stages window and the dialogs only here, once they exist.
    fLancamentosObras->ligaEtapas(*fEtapas);
    fLancamentosObras->ligaDialogos(*fMateriaisObras, *fServicosObras, *fFiltroMateriais,
                                    *fFiltroServicos);
}

Lancamentos::~Lancamentos() = default;

}  // namespace lancamentos
