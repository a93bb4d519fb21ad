#include "entries/lancamentos.h"

#include "registers/cadastros.h"

namespace lancamentos {

Lancamentos::Lancamentos(db::Connection& c, registros::Cadastros& r, utilitarios::TdmCabec& cabec) {
    dm = std::make_unique<TdmLancamentosObras>(c);
    dmPagamentos = std::make_unique<TdmPagamentos>(c);
    fPreview = std::make_unique<relatorio::TfPreview>();
    fLancamentosObras = std::make_unique<TfLancamentosObras>(
        *dm, *dmPagamentos, *r.fBuscaObras, *r.fDadosObras, cabec, *fPreview);
    fServicosObras = std::make_unique<TfServicosObras>(*dm, *fLancamentosObras, *r.fBuscaServicos,
                                                       *r.fDadosServicos, *r.fBuscaPrestadores,
                                                       *r.fDadosPrestadores);
    fMateriaisObras = std::make_unique<TfMateriaisObras>(*dm, *fLancamentosObras,
                                                         *r.fBuscaMateriais, *r.fDadosMateriais);
    fFiltroServicos = std::make_unique<TfFiltroServicos>(*dm, *fLancamentosObras, *r.fBuscaServicos,
                                                         *r.fBuscaPrestadores);
    fFiltroMateriais =
        std::make_unique<TfFiltroMateriais>(*dm, *fLancamentosObras, *r.fBuscaMateriais);
    fLancamentosObras->ligaDialogos(*fMateriaisObras, *fServicosObras, *fFiltroMateriais,
                                    *fFiltroServicos);
    fPagamentosObra = std::make_unique<TfPagamentosObra>(*dmPagamentos);
    fPagamentoObra = std::make_unique<TfPagamentoObra>(*dmPagamentos, *fPagamentosObra);
    fPagamentosObra->ligaDialogo(*fPagamentoObra);
    fGraficoDeCustos = std::make_unique<TfGraficoDeCustos>();
    fPrestacaoDeContas =
        std::make_unique<TfPrestacaoDeContas>(*fLancamentosObras, *fPreview, *fGraficoDeCustos);
    fLancamentosObras->ligaContas(*fPagamentosObra, *fPrestacaoDeContas, *fGraficoDeCustos);
}

Lancamentos::~Lancamentos() = default;

}  // namespace lancamentos
