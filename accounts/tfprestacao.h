#pragma once

#include <QDate>
#include <optional>

#include "ui/telamodal.h"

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
class TCheckBoxK;
class TEditK;
}  // namespace ui

namespace contas {

class TdmOrcamentoEtapas;
class TdmPagamentos;
class TfGraficoDeCustos;

// A period as two date fields give it (either may be empty: that side open).
struct Periodo {
    QDate inicio, fim;
};
// The period the fields hold; none, said with a message and the field in error focused, when a
// date is not one or the end comes before the start.
std::optional<Periodo> periodoDosCampos(ui::TEditK& inicial, ui::TEditK& final);

// The period of the open work's statement, whether it details the costs by stage, and the
// buttons that preview it (to print or export) or show its cost chart. Either date may be left
// empty: that side stays open.
class TfPrestacaoDeContas : public ui::TelaModal {
    Q_OBJECT
  public:
    TfPrestacaoDeContas(const lancamentos::ObraAberta& aberta, TdmPagamentos& dm,
                        utilitarios::TdmCabec& cabec, relatorio::TfPreview& preview,
                        TfGraficoDeCustos& grafico, TdmOrcamentoEtapas& etapas,
                        QWidget* parent = nullptr);

    void btnVisualizarClick();
    void btnGraficoClick();

  protected:
    void FormShow() override;

  private:
    ui::TEditK* edDataInicial = nullptr;
    ui::TEditK* edDataFinal = nullptr;
    ui::TCheckBoxK* cbDetalharEtapas = nullptr;
    ui::TBitBtnK* btnVisualizar = nullptr;
    ui::TBitBtnK* btnGrafico = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
    std::optional<Periodo> periodo() { return periodoDosCampos(*edDataInicial, *edDataFinal); }

    const lancamentos::ObraAberta& aberta_;
    TdmPagamentos& dm_;
    utilitarios::TdmCabec& cabec_;
    relatorio::TfPreview& preview_;
    TfGraficoDeCustos& grafico_;
    TdmOrcamentoEtapas& etapas_;
};

}  // namespace contas
