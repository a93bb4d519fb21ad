#pragma once

#include <QDate>
#include <QImage>
#include <map>
#include <optional>
#include <vector>

#include "accounts/prestacao.h"
#include "ui/telamodal.h"

class QCategoryAxis;
class QChart;
class QChartView;
class QGraphicsScene;

namespace ui {
class TBitBtnK;
}

namespace contas {

// What the cost chart of a work shows: its months, its budget (none when not planned), its
// title and what the client paid in each month (by its first day; none: no payments line).
struct DadosDoGrafico {
    QString titulo;
    std::vector<CustoDoMes> meses;
    std::optional<db::Numeric> orcamento;
    std::map<QDate, db::Numeric> recebido = {};
};

// The most months a chart shows: its last ten years. A longer span is most often a date typed
// wrong (01/01/0001), and tens of thousands of months would take hundreds of megabytes to
// draw nothing readable.
inline constexpr int kMesesNoGrafico = 120;

// The chart: the cumulative spending, materials below and services stacked on them, the budget
// as a line across, each month's spending as a bar and, when the client paid anything, the
// cumulative payments as a line (cash received against spending; what was paid before the first
// month shown starts it). Of a longer span, the last
// kMesesNoGrafico months: what the earlier ones spent starts the cumulative curves, and a note
// under the months says how much and from when. The months are named as many as print whole
// (every one, or one in 2, 3, 4, 6, 12 or 24 on the calendar's steps) for the width the plot is
// laid out to, and named again when that width changes. The caller owns it.
QChart* graficoDeCustos(const DadosDoGrafico& dados);

// A chart as the screens and documents draw them: plain white, Brazilian numbers, the legend
// below. The caller owns it.
QChart* novoGrafico(const QString& titulo);
// Names `meses`, the categories 0, 1, ... of `eixo` ("mar./26"), as many as print whole for the
// width the plot is laid out to (every one, or one in 2, 3, 4, 6, 12 or 24 on the calendar's
// steps), and names them again when that width changes.
void nomeiaMeses(QChart* chart, QCategoryAxis* eixo, const std::vector<QDate>& meses);
// `chart` laid out at `tamanho` in `cena`, which owns it from then on.
QChart* dispoe(QChart* chart, QGraphicsScene& cena, QSizeF tamanho);
// `chart` (which it takes) laid out at `tamanho` screen pixels and drawn on a white picture at
// `escala` times that resolution.
QImage imagemDe(QChart* chart, QSize tamanho, double escala);

// The chart laid out at `tamanho` in `cena`, which owns it, as the picture below draws it.
QChart* graficoDisposto(const DadosDoGrafico& dados, QGraphicsScene& cena, QSizeF tamanho);

// The chart drawn on a white picture of `tamanho` screen pixels, at `escala` times that
// resolution (2: sharp on paper and on dense screens).
QImage imagemDoGrafico(const DadosDoGrafico& dados, QSize tamanho = {960, 520}, double escala = 2);
// The chart as a PNG file, owner-only; false, with why, when it cannot be written whole.
bool exportaGrafico(const DadosDoGrafico& dados, const QString& caminho, QString* erro);

// The screen that shows a work's chart and saves it as PNG.
class TfGraficoDeCustos : public ui::TelaModal {
    Q_OBJECT
  public:
    explicit TfGraficoDeCustos(QWidget* parent = nullptr);

    DadosDoGrafico dados;

    void btnExportarClick();

  protected:
    void FormShow() override;

  private:
    QChartView* grafico = nullptr;
    ui::TBitBtnK* btnExportar = nullptr;
    ui::TBitBtnK* btnFechar = nullptr;
};

}  // namespace contas
