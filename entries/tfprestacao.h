#pragma once

#include <QDate>
#include <optional>

#include "ui/telamodal.h"

namespace relatorio {
class TfPreview;
}
namespace ui {
class TBitBtnK;
class TEditK;
}  // namespace ui

namespace lancamentos {

class TfGraficoDeCustos;
class TfLancamentosObras;

// The period of the loaded work's statement, and the buttons that preview it (to print or
// export) or show its cost chart. Either date may be left empty: that side stays open.
class TfPrestacaoDeContas : public ui::TelaModal {
    Q_OBJECT
  public:
    TfPrestacaoDeContas(TfLancamentosObras& tela, relatorio::TfPreview& preview,
                        TfGraficoDeCustos& grafico, QWidget* parent = nullptr);

    ui::TEditK* edDataInicial = nullptr;
    ui::TEditK* edDataFinal = nullptr;
    ui::TBitBtnK* btnVisualizar = nullptr;
    ui::TBitBtnK* btnGrafico = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;

    void btnVisualizarClick();
    void btnGraficoClick();

  protected:
    void FormShow() override;

  private:
    struct Periodo {
        QDate inicio, fim;
    };
    // The period the fields give; refused with a message when a date is not one or the end
    // comes before the start.
    std::optional<Periodo> periodo();

    TfLancamentosObras& tela_;
    relatorio::TfPreview& preview_;
    TfGraficoDeCustos& grafico_;
};

}  // namespace lancamentos
