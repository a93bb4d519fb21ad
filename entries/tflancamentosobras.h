#pragma once

#include <QPointer>
#include <functional>

#include "entries/filtro.h"
#include "entries/obraaberta.h"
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
class TfEtapas;
class TfLancamentoObra;

// The ledger of one work: its material entries above, its service entries below, their
// totals and what the client has paid, all shown from the open work (ObraAberta), which the
// entry dialogs and the filters change. From here open the client's payments, the work's
// statement, its cost chart and its stages' budget.
class TfLancamentosObras : public ui::TelaModal {
    Q_OBJECT
  public:
    TfLancamentosObras(ObraAberta& aberta, obras::TfBuscaObras& buscaObras,
                       obras::TfDadosObras& dadosObras, utilitarios::TdmCabec& cabec,
                       relatorio::TfPreview& preview, QWidget* parent = nullptr);
    // The dialogs this screen opens; they are made after it.
    void ligaDialogos(TfLancamentoObra& materiais, TfLancamentoObra& servicos,
                      TfFiltroLancamentos& filtroMateriais, TfFiltroLancamentos& filtroServicos);
    // The work's stages register, which "Etapas" opens.
    void ligaEtapas(TfEtapas& etapas);
    // What the buttons of the work's accounts open, once a work is loaded.
    struct Contas {
        std::function<void()> pagamentos, prestacao, grafico, orcamentoEtapas;
    };
    void ligaContas(Contas contas) { contas_ = std::move(contas); }

    ObraAberta& aberta() const { return aberta_; }
    // Shows the screen with work `id` loaded, as though its code had been typed and left (a
    // work no longer there: the screen opens empty).
    void abreObra(qint64 id);

    // The ID of a list's current row; 0 when the list is empty.
    qint64 idSelecionado(Tipo tipo) const;

    void edCodObraExit();
    void btnNObraClick();
    void btnBObraClick();
    void btnDObrasClick();
    void btnNovoClick(Tipo tipo);
    void btnAlterarClick(Tipo tipo);
    void btnExcluirClick(Tipo tipo);
    void btnFiltrarClick(Tipo tipo);
    void btnImprimirClick();
    void btnPagamentosClick();
    void btnPrestacaoClick();
    void btnGraficoClick();
    void btnOrcamentoEtapasClick();
    void btnEtapasClick();
    void BitBtnK12Click() { fecha(); }

  protected:
    void FormShow() override;

  private:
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
    ui::TBitBtnK* btnPagamentos = nullptr;
    ui::TBitBtnK* btnPrestacao = nullptr;
    ui::TBitBtnK* btnGrafico = nullptr;
    ui::TBitBtnK* btnOrcamentoEtapas = nullptr;
    ui::TBitBtnK* btnEtapas = nullptr;
    ui::TBitBtnK* BitBtnK12 = nullptr;
    ui::TLabelK* lbTotalMateriais = nullptr;
    ui::TLabelK* lbTotalServicos = nullptr;
    ui::TLabelK* lbTotal = nullptr;
    ui::TLabelK* lbTotalRecebido = nullptr;
    registros::CampoCodigo* obra = nullptr;
    // The open work's figures and filters on the labels and the filter buttons.
    void mostra();
    void mostraFiltro(Tipo tipo);
    bool exigeObra(const QString& mensagem);

    ObraAberta& aberta_;
    TdmLancamentosObras& dm_;
    obras::TfDadosObras& dadosObras_;
    utilitarios::TdmCabec& cabec_;
    relatorio::TfPreview& preview_;
    QPointer<TfLancamentoObra> dialogoMateriais_;
    QPointer<TfLancamentoObra> dialogoServicos_;
    QPointer<TfFiltroLancamentos> filtroDeMateriais_;
    QPointer<TfFiltroLancamentos> filtroDeServicos_;
    QPointer<TfEtapas> etapas_;
    Contas contas_;
    bool aberto_ = true;     // shown, and no code left since
    qint64 obraPedida_ = 0;  // the work abreObra loads as the screen shows
};

}  // namespace lancamentos
