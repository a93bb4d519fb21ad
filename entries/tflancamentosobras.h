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
class TdmPagamentos;
class TfFiltroLancamentos;
class TfGraficoDeCustos;
class TfLancamentoObra;
class TfPagamentosObra;
class TfPrestacaoDeContas;
struct DadosDoGrafico;

// The ledger of one work: its material entries above, its service entries below, their
// totals and what the client has paid. The entry dialogs and the filters come back here
// through calculaTotais and ativaFiltro; from here open the client's payments, the work's
// statement and its cost chart.
class TfLancamentosObras : public ui::TelaModal {
    Q_OBJECT
  public:
    TfLancamentosObras(TdmLancamentosObras& dm, TdmPagamentos& pagamentos,
                       obras::TfBuscaObras& buscaObras, obras::TfDadosObras& dadosObras,
                       utilitarios::TdmCabec& cabec, relatorio::TfPreview& preview,
                       QWidget* parent = nullptr);
    // The dialogs this screen opens; they are made after it.
    void ligaDialogos(TfLancamentoObra& materiais, TfLancamentoObra& servicos,
                      TfFiltroLancamentos& filtroMateriais, TfFiltroLancamentos& filtroServicos);
    void ligaContas(TfPagamentosObra& pagamentos, TfPrestacaoDeContas& prestacao,
                    TfGraficoDeCustos& grafico);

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
    ui::TBitBtnK* btnPagamentos = nullptr;
    ui::TBitBtnK* btnPrestacao = nullptr;
    ui::TBitBtnK* btnGrafico = nullptr;
    ui::TBitBtnK* BitBtnK12 = nullptr;
    ui::TLabelK* lbTotalMateriais = nullptr;
    ui::TLabelK* lbTotalServicos = nullptr;
    ui::TLabelK* lbTotal = nullptr;
    ui::TLabelK* lbTotalRecebido = nullptr;
    registros::CampoCodigo* obra = nullptr;

    // Reloads both lists (their filters stay) and writes the three totals of the rows shown
    // and what the client paid. A list reloaded elsewhere gets the same.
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
    void btnPagamentosClick();
    void btnPrestacaoClick();
    void btnGraficoClick();
    // The loaded work's statement and chart for a period (invalid dates: open sides).
    DadosDaPrestacao dadosDaPrestacao(const QDate& inicio, const QDate& fim);
    DadosDoGrafico dadosDoGrafico(const QDate& inicio, const QDate& fim);
    // The received total again, after the payments changed.
    void mostraRecebido();
    void BitBtnK12Click() { fecha(); }

  protected:
    void FormShow() override;

  private:
    // Held while the screen reloads its lists itself: it writes the totals once at the end.
    class Recarga {
      public:
        explicit Recarga(TfLancamentosObras& tela) : n_(tela.recarregando_) { ++n_; }
        ~Recarga() { --n_; }
        Recarga(const Recarga&) = delete;
        Recarga& operator=(const Recarga&) = delete;

      private:
        int& n_;
    };
    void listaRecarregada();
    void mostraTotais();
    void desativaFiltro(Tipo tipo);
    void mostraFiltro(Tipo tipo);
    bool exigeObra(const QString& mensagem);
    CabecalhoDaObra cabecalhoDaObra();

    TdmLancamentosObras& dm_;
    TdmPagamentos& pagamentos_;
    obras::TfDadosObras& dadosObras_;
    utilitarios::TdmCabec& cabec_;
    relatorio::TfPreview& preview_;
    TfLancamentoObra* dialogoMateriais_ = nullptr;
    TfLancamentoObra* dialogoServicos_ = nullptr;
    TfFiltroLancamentos* filtroDeMateriais_ = nullptr;
    TfFiltroLancamentos* filtroDeServicos_ = nullptr;
    TfPagamentosObra* dialogoPagamentos_ = nullptr;
    TfPrestacaoDeContas* dialogoPrestacao_ = nullptr;
    TfGraficoDeCustos* dialogoGrafico_ = nullptr;
    Filtro filtroMateriais_;
    Filtro filtroServicos_;
    int recarregando_ = 0;
};

}  // namespace lancamentos
