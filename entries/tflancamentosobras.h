#pragma once

#include "entries/filtro.h"
#include "entries/relatorio.h"
#include "ui/telamodal.h"

namespace obras {
class TfBuscaObras;
class TfDadosObras;
}  // namespace obras
namespace registros {
class CampoCodigo;
}
namespace relatorio {
class TfPreview;
}
namespace utilitarios {
struct TdmCabec;
}
namespace ui {
class TBitBtnK;
class TDBGrid;
class TEditK;
class TLabelK;
}  // namespace ui

namespace lancamentos {

class TdmLancamentosObras;
class TfFiltroLancamentos;
class TfLancamentoObra;

// The ledger of one work: its material entries above, its service entries below, and their
// totals. The entry dialogs and the filters come back here through calculaTotais and
// ativaFiltro.
class TfLancamentosObras : public ui::TelaModal {
    Q_OBJECT
  public:
    TfLancamentosObras(TdmLancamentosObras& dm, obras::TfBuscaObras& buscaObras,
                       obras::TfDadosObras& dadosObras, utilitarios::TdmCabec& cabec,
                       relatorio::TfPreview& preview, QWidget* parent = nullptr);
    // The dialogs this screen opens; they are made after it.
    void ligaDialogos(TfLancamentoObra& materiais, TfLancamentoObra& servicos,
                      TfFiltroLancamentos& filtroMateriais, TfFiltroLancamentos& filtroServicos);

    qint64 idObra = 0;

    ui::TEditK* edCodObra = nullptr;
    ui::TEditK* edNomeObra = nullptr;
    ui::TEditK* edRespObra = nullptr;
    ui::TEditK* edFoneObra = nullptr;
    ui::TBitBtnK* btnNObra = nullptr;
    ui::TBitBtnK* btnBObra = nullptr;
    ui::TBitBtnK* btnDObras = nullptr;
    ui::TDBGrid* DBGridMateriais = nullptr;
    ui::TBitBtnK* btnNovoMaterial = nullptr;
    ui::TBitBtnK* btnAlterarMaterial = nullptr;
    ui::TBitBtnK* btnExcluirMaterial = nullptr;
    ui::TBitBtnK* btnFiltrarMaterial = nullptr;
    ui::TDBGrid* DBGridServicos = nullptr;
    ui::TBitBtnK* btnNovoServico = nullptr;
    ui::TBitBtnK* btnAlterarServico = nullptr;
    ui::TBitBtnK* btnExcluirServico = nullptr;
    ui::TBitBtnK* btnFiltrarServico = nullptr;
    ui::TBitBtnK* btnImprimir = nullptr;
    ui::TBitBtnK* BitBtnK12 = nullptr;
    ui::TLabelK* lbTotalMateriais = nullptr;
    ui::TLabelK* lbTotalServicos = nullptr;
    ui::TLabelK* lbTotal = nullptr;
    registros::CampoCodigo* obra = nullptr;

    // Reloads both lists (their filters stay) and writes the three totals of the rows shown.
    void calculaTotais();
    // A filter dialog's criteria, switched on over the loaded list; then the totals.
    void ativaFiltro(Tipo tipo, const Filtro& filtro);
    // The filter of a list as it stands (off, or the criteria it was switched on with).
    const Filtro& filtro(Tipo tipo) const {
        return tipo == Tipo::Materiais ? filtroMateriais_ : filtroServicos_;
    }
    // The ID of a list's current row; 0 when the list is empty.
    qint64 idSelecionado(Tipo tipo) const;
    TdmLancamentosObras& dm() const { return dm_; }

    void edCodObraExit();
    void btnNObraClick();
    void btnBObraClick();
    void btnDObrasClick();
    void btnNovoClick(Tipo tipo);
    void btnAlterarClick(Tipo tipo);
    void btnExcluirClick(Tipo tipo);
    void btnFiltrarClick(Tipo tipo);
    void btnImprimirClick();
    // The report's data as the screen and the database hold them now.
    DadosDoRelatorio dadosDoRelatorio();
    void BitBtnK12Click() { fecha(); }

  protected:
    void FormShow() override;

  private:
    void mostraTotais();
    void desativaFiltro(Tipo tipo);
    void mostraFiltro(Tipo tipo);
    bool exigeObra(const QString& mensagem);

    TdmLancamentosObras& dm_;
    obras::TfDadosObras& dadosObras_;
    utilitarios::TdmCabec& cabec_;
    relatorio::TfPreview& preview_;
    TfLancamentoObra* dialogoMateriais_ = nullptr;
    TfLancamentoObra* dialogoServicos_ = nullptr;
    TfFiltroLancamentos* filtroDeMateriais_ = nullptr;
    TfFiltroLancamentos* filtroDeServicos_ = nullptr;
    Filtro filtroMateriais_;
    Filtro filtroServicos_;
};

}  // namespace lancamentos
