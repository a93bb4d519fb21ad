#pragma once

#include <QDate>
#include <QImage>
#include <optional>

#include "accounts/orcamentoetapas.h"
#include "accounts/tfprestacao.h"
#include "ui/telamodal.h"

class QChart;
class QChartView;
class QTableView;

namespace lancamentos {
class ObraAberta;
}
namespace relatorio {
class TfPreview;
}
namespace utilitarios {
struct TdmCabec;
}
namespace ui {
class TBitBtnK;
class TEditK;
class TLabelK;
}  // namespace ui

namespace contas {

class ModeloDasEtapas;

// The stages' charts, on screen and on paper (the caller owns them): what each stage planned
// against what it spent, side by side, a stage over its budget in red; and the
// physical-financial curve, the planned, spent and received cumulative figures month by month.
QChart* graficoDasEtapas(const OrcamentoPorEtapas& dados);
QChart* graficoDaCurva(const OrcamentoPorEtapas& dados);
// Either drawn on a white picture of `tamanho` screen pixels at `escala` times that resolution.
QImage imagemDasEtapas(const OrcamentoPorEtapas& dados, QSize tamanho, double escala = 2);
QImage imagemDaCurva(const OrcamentoPorEtapas& dados, QSize tamanho, double escala = 2);

// A stage's planned months as the screen and the report show them: "01/2024 a 03/2024",
// "03/2024", empty when not planned.
QString textoDosMeses(const LinhaDaEtapa& etapa);

// "Orçamento por Etapas" of the open work, which opens on the whole work: the period (either
// date may be left empty: that side stays open), one line per stage with what it spent against its
// budget (a stage over it in red), the totals, the planned-against-spent chart and the
// physical-financial curve. From here preview the document, to print or export it, or export the
// table as CSV.
class TfOrcamentoEtapas : public ui::TelaModal {
    Q_OBJECT
  public:
    TfOrcamentoEtapas(const lancamentos::ObraAberta& aberta, TdmOrcamentoEtapas& dm,
                      utilitarios::TdmCabec& cabec, relatorio::TfPreview& preview,
                      QWidget* parent = nullptr);

    // The figures shown (tests and the document).
    const OrcamentoPorEtapas& dados() const { return dados_; }

    void btnAtualizarClick();
    void btnVisualizarClick();
    void btnExportarClick();

  protected:
    void FormShow() override;

  private:
    ui::TEditK* edDataInicial = nullptr;
    ui::TEditK* edDataFinal = nullptr;
    ui::TBitBtnK* btnAtualizar = nullptr;
    QTableView* grade = nullptr;
    ui::TLabelK* lbTotais = nullptr;
    QChartView* graficoEtapas = nullptr;
    QChartView* graficoCurva = nullptr;
    ui::TBitBtnK* btnVisualizar = nullptr;
    ui::TBitBtnK* btnExportar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    ModeloDasEtapas* modelo_ = nullptr;

    std::optional<Periodo> periodo() { return periodoDosCampos(*edDataInicial, *edDataFinal); }
    // Reads the open work's stages for the period and shows them.
    void carrega(const Periodo& p);

    const lancamentos::ObraAberta& aberta_;
    TdmOrcamentoEtapas& dm_;
    utilitarios::TdmCabec& cabec_;
    relatorio::TfPreview& preview_;
    OrcamentoPorEtapas dados_;
};

}  // namespace contas
