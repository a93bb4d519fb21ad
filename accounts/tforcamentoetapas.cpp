/*
 * Shows a work's budget by stage for a period: date fields, a grid of the stages through
 * ModeloDasEtapas, a totals line and two charts, with buttons to preview, export to CSV and close.
 * Every path goes through carrega, which reads the open work's figures from dm_, keeps them in
 * dados_ and rebuilds the grid, the totals and both charts from them. Preview and export call
 * carrega first, so they use what the screen then shows. The chart builders also serve the printed
 * document, drawn as images of a given size.
 */
#include "accounts/tforcamentoetapas.h"

#include <QAbstractTableModel>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "accounts/graficodecustos.h"
#include "accounts/relatoriodasetapas.h"
#include "accounts/relatoriodoresumo.h"
#include "entries/etapas.h"
#include "entries/obraaberta.h"
#include "report/csv.h"
#include "report/tfpreview.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

namespace contas {

namespace {

// The column order of the grid, of kTitulos and of the CSV; kColunas comes last and counts the
// other eight.
enum Coluna {
    kEtapa,
    kMeses,
    kOrcamento,
    kMateriais,
    kServicos,
    kGasto,
    kDiferenca,
    kUso,
    kColunas
};

// One title per column, in the enum's order.
const char* const kTitulos[kColunas] = {"Etapa",    "Meses Previstos", "Orçamento", "Materiais",
                                        "Serviços", "Gasto",           "Diferença", "% Orçam."};

// The over-budget red, used for the grid's text and the selected bars.
const QColor kVermelho(0xc0, 0x20, 0x20);

QString texto(const LinhaDaEtapa& l, int coluna) {
    // An amount a stage lacks shows as an empty cell.
    const auto dinheiro = [](const std::optional<db::Numeric>& v) {
        return v ? ptbr::formatCurrency(*v) : QString();
    };
    switch (coluna) {
        case kEtapa:
            return l.nome;
        case kMeses:
            return textoDosMeses(l);
        case kOrcamento:
            return dinheiro(l.orcamento);
        case kMateriais:
            return dinheiro(l.materiais);
        case kServicos:
            return dinheiro(l.servicos);
        case kGasto:
            return dinheiro(l.gasto);
        case kDiferenca:
            return dinheiro(l.diferenca);
        case kUso:
            return textoDoUso(l.usoDoOrcamento);
        default:
            return {};
    }
}

// The value axis from `menor` to `maior` (zero included) on round steps, in whole reais unless
// the amounts are small.
QValueAxis* eixoDeValores(double menor, double maior) {
    // The range is widened 8 % past both ends, then rounded by applyNiceNumbers: amounts from 0 to
    // 1000 ask for 0 to 1080. A span under 20 after rounding shows cents; a larger one shows whole
    // reais.
    auto* eixo = new QValueAxis;
    menor = std::min(menor, 0.0);
    maior = std::max(maior, 0.0);
    // All zeros would leave an empty range, so 0 to 1 is used instead.
    if (maior - menor <= 0)
        maior = 1;
    // The bottom stays at 0 unless some amount is negative.
    eixo->setRange(menor < 0 ? menor * 1.08 : 0, maior * 1.08);
    eixo->applyNiceNumbers();
    eixo->setTitleText(QStringLiteral("R$"));
    eixo->setLabelFormat(eixo->max() - eixo->min() < 20 ? QStringLiteral("%.2f")
                                                        : QStringLiteral("%.0f"));
    return eixo;
}

// A stage as the chart names it: its place in the order and its name, cut when long (the
// place also keeps two stages of the same name apart).
QString nomeNoGrafico(const LinhaDaEtapa& l, int posicao) {
    QString nome = l.nome.trimmed();
    // A name over 22 characters keeps its first 21 and adds an ellipsis, 22 in all.
    if (nome.size() > 22)
        nome = nome.left(21) + QChar(0x2026);
    // A line with idEtapa 0 shows its name alone; the third stage, named Fundação, shows "3.
    // Fundação".
    return l.idEtapa == 0 ? nome : QStringLiteral("%1. %2").arg(posicao).arg(nome);
}

}  // namespace

QString textoDosMeses(const LinhaDaEtapa& etapa) {
    const QString de = lancamentos::textoDoMes(etapa.inicio);
    const QString ate = lancamentos::textoDoMes(etapa.fim);
    // Shows one month when only one end is set or both fall in the same month, and nothing when
    // neither is set. Otherwise it shows "de a ate".
    if (!etapa.inicio.isValid() || !etapa.fim.isValid() || de == ate)
        return etapa.inicio.isValid() ? de : (etapa.fim.isValid() ? ate : QString());
    return de + QStringLiteral(" a ") + ate;
}

// Two bar sets per stage, budget and spent, on one horizontal series, with the stage axis on the
// left and the value axis below.
QChart* graficoDasEtapas(const OrcamentoPorEtapas& dados) {
    QChart* chart =
        novoGrafico(QStringLiteral("Orçado x gasto por etapa (em vermelho: acima do orçamento)"));
    auto* previsto = new QBarSet(QStringLiteral("Orçamento"));
    previsto->setColor(QColor(0x3a, 0x7c, 0xc0));
    previsto->setBorderColor(QColor(0x2a, 0x5c, 0x90));
    auto* gasto = new QBarSet(QStringLiteral("Gasto"));
    gasto->setColor(QColor(0xe0, 0x9a, 0x3a));
    gasto->setBorderColor(QColor(0xa0, 0x60, 0x1a));
    gasto->setSelectedColor(kVermelho);
    // Lying bars, the names read whole on the left; the axis counts from the bottom, so the
    // stages go in from the last for the first to show on top.
    QStringList categorias;
    double menor = 0, maior = 0;
    const int n = int(dados.etapas.size());
    for (int i = n - 1; i >= 0; --i) {
        const LinhaDaEtapa& l = dados.etapas[size_t(i)];
        categorias << nomeNoGrafico(l, i + 1);
        // A stage without a budget plots as 0.
        const double o = l.orcamento ? l.orcamento->toDouble() : 0;
        const double g = l.gasto.toDouble();
        *previsto << o;
        *gasto << g;
        // The bar just added is selected so it draws in kVermelho. Its index is the category's,
        // since both grow in the same loop.
        if (l.estourada)
            gasto->selectBar(int(categorias.size()) - 1);
        // Both sets feed one range, so the axis holds the longest bar of either.
        menor = std::min({menor, o, g});
        maior = std::max({maior, o, g});
    }
    auto* barras = new QHorizontalBarSeries;
    barras->append(previsto);
    barras->append(gasto);
    barras->setBarWidth(0.75);
    chart->addSeries(barras);
    auto* eixoEtapas = new QBarCategoryAxis;
    // With no stage, the axis gets one category, "Nenhuma etapa", instead of none.
    eixoEtapas->append(categorias.isEmpty() ? QStringList{QStringLiteral("Nenhuma etapa")}
                                            : categorias);
    if (n > 6) {  // many stages in a short chart: their names a size smaller, each read whole
        QFont f = eixoEtapas->labelsFont();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        eixoEtapas->setLabelsFont(f);
    }
    QValueAxis* eixoValores = eixoDeValores(menor, maior);
    chart->addAxis(eixoEtapas, Qt::AlignLeft);
    chart->addAxis(eixoValores, Qt::AlignBottom);
    barras->attachAxis(eixoEtapas);
    barras->attachAxis(eixoValores);
    return chart;
}

// Three cumulative lines over the months of dados.curva: planned as a dashed line, spent and
// received as solid lines.
QChart* graficoDaCurva(const OrcamentoPorEtapas& dados) {
    QChart* chart = novoGrafico(QStringLiteral("Curva físico-financeira (valores acumulados)"));
    struct Curva {
        const char* nome;
        // A member pointer, so each curve reads its own cumulative field from every month.
        db::Numeric MesDaCurva::*valor;
        QColor cor;
        Qt::PenStyle estilo;
    };
    const Curva curvas[] = {
        {"Previsto", &MesDaCurva::previstoAcumulado, QColor(0x3a, 0x7c, 0xc0), Qt::DashLine},
        {"Gasto", &MesDaCurva::gastoAcumulado, QColor(0xd0, 0x70, 0x10), Qt::SolidLine},
        {"Recebido do cliente", &MesDaCurva::recebidoAcumulado, QColor(0x2a, 0x8a, 0x3a),
         Qt::SolidLine},
    };
    const int n = int(dados.curva.size());
    double menor = 0, maior = 0;
    QList<QLineSeries*> series;
    for (const Curva& c : curvas) {
        auto* s = new QLineSeries;
        s->setName(QString::fromUtf8(c.nome));
        QPen caneta(c.cor);
        caneta.setWidthF(2.5);
        caneta.setStyle(c.estilo);
        s->setPen(caneta);
        // Points are marked up to 24 months; beyond that only the lines show.
        s->setPointsVisible(n <= 24);
        for (int i = 0; i < n; ++i) {
            const double v = (dados.curva[size_t(i)].*c.valor).toDouble();
            // x is the month's index in dados.curva, the same index that meses uses below for its
            // label.
            s->append(i, v);
            menor = std::min(menor, v);
            maior = std::max(maior, v);
        }
        chart->addSeries(s);
        series << s;
    }
    // The months on their points, as many named as print whole.
    auto* eixoX = new QCategoryAxis;
    eixoX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Each month's index sits in the middle of a one-wide slot starting at -0.5. With no month,
    // the range is still -0.5 to 0.5.
    eixoX->setStartValue(-0.5);
    eixoX->setRange(-0.5, std::max(n, 1) - 0.5);
    std::vector<QDate> meses;
    for (const MesDaCurva& m : dados.curva)
        meses.push_back(m.mes);
    QValueAxis* eixoY = eixoDeValores(menor, maior);
    chart->addAxis(eixoX, Qt::AlignBottom);
    chart->addAxis(eixoY, Qt::AlignLeft);
    for (QLineSeries* s : series) {
        s->attachAxis(eixoX);
        s->attachAxis(eixoY);
    }
    // meses keeps the order of dados.curva, so the month at i names the point at x = i.
    nomeiaMeses(chart, eixoX, meses);
    return chart;
}

// Builds the chart and hands it to imagemDe at the given size and scale, as the printed document
// needs.
QImage imagemDasEtapas(const OrcamentoPorEtapas& dados, QSize tamanho, double escala) {
    return imagemDe(graficoDasEtapas(dados), tamanho, escala);
}

QImage imagemDaCurva(const OrcamentoPorEtapas& dados, QSize tamanho, double escala) {
    return imagemDe(graficoDaCurva(dados), tamanho, escala);
}

// The stages' lines as the grid shows them.
class ModeloDasEtapas : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void carrega(const std::vector<LinhaDaEtapa>& linhas) {
        // A full reset, as the lines are replaced wholesale; the views then re-read every row and
        // column.
        beginResetModel();
        linhas_ = linhas;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: only the root has rows.
        return parent.isValid() ? 0 : int(linhas_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColunas;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // An index past the loaded lines gives nothing.
        if (!index.isValid() || size_t(index.row()) >= linhas_.size())
            return {};
        const LinhaDaEtapa& l = linhas_[size_t(index.row())];
        switch (role) {
            case Qt::DisplayRole:
                return texto(l, index.column());
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(alinhamento(index.column()));
            case Qt::ForegroundRole:
                // The whole row of an over-budget stage is red.
                if (l.estourada)
                    return QColor(kVermelho);
                return {};
            case Qt::ToolTipRole:
                // On an over-budget stage, the note takes the tooltip instead of the name. On
                // other stages, the stage column shows the whole name where the stretched column
                // cuts it.
                if (l.estourada)
                    return QStringLiteral("Gasto acima do orçamento da etapa");
                if (index.column() == kEtapa)
                    return l.nome;
                return {};
            case Qt::BackgroundRole:
                // Alternating background from fundoDaLinha; when it gives none, the style's
                // background stays.
                if (const auto fundo = ui::fundoDaLinha(index.row()))
                    return *fundo;
                return {};
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        // Vertical headers and out-of-range sections are left to the base class.
        if (o != Qt::Horizontal || section < 0 || section >= kColunas)
            return QAbstractTableModel::headerData(section, o, role);
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(kTitulos[section]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alinhamento(section));
        return {};
    }

  private:
    static Qt::Alignment alinhamento(int coluna) {
        // The stage and the months read as text on the left; amounts and percentages sit on the
        // right.
        return (coluna == kEtapa || coluna == kMeses ? Qt::AlignLeft : Qt::AlignRight) |
               Qt::AlignVCenter;
    }
    std::vector<LinhaDaEtapa> linhas_;
};

// Builds the screen once; the figures come only when FormShow or a button calls carrega.
TfOrcamentoEtapas::TfOrcamentoEtapas(const lancamentos::ObraAberta& aberta, TdmOrcamentoEtapas& dm,
                                     utilitarios::TdmCabec& cabec, relatorio::TfPreview& preview,
                                     QWidget* parent)
    : TelaModal(parent), aberta_(aberta), dm_(dm), cabec_(cabec), preview_(preview) {
    setObjectName(QStringLiteral("TfOrcamentoEtapas"));
    setWindowTitle(QStringLiteral("Orçamento por Etapas"));
    resize(1180, 720);  // whole on a 1366 x 768 screen

    auto* grupoPeriodo = new QGroupBox(QStringLiteral("Período"), this);
    grupoPeriodo->setObjectName(QStringLiteral("grupoPeriodo"));
    auto* linhaPeriodo = new QHBoxLayout(grupoPeriodo);
    edDataInicial = ui::campo(grupoPeriodo, QStringLiteral("edDataInicial"), 10);
    edDataFinal = ui::campo(grupoPeriodo, QStringLiteral("edDataFinal"), 10);
    // Each date field takes a date and may stay empty; FormShow empties both to show the whole
    // work.
    for (const auto& [campo, rotulo] : {std::pair{edDataInicial, QStringLiteral("Data Inicial")},
                                        std::pair{edDataFinal, QStringLiteral("Data Final")}}) {
        campo->setData(true);
        campo->setDataRequerida(false);
        campo->setFixedWidth(100);
        auto* l = new ui::TLabelK(rotulo, grupoPeriodo);
        l->setAutoFillBackground(false);
        l->setBuddy(campo);
        linhaPeriodo->addWidget(l);
        linhaPeriodo->addWidget(campo);
        linhaPeriodo->addSpacing(12);
    }
    btnAtualizar = ui::botao(grupoPeriodo, QStringLiteral("btnAtualizar"),
                             QStringLiteral("&Atualizar"), QStringLiteral("view-refresh"));
    btnAtualizar->setMinimumWidth(120);
    linhaPeriodo->addWidget(btnAtualizar);
    linhaPeriodo->addStretch();
    // Atualizar reloads with the period typed.
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });

    modelo_ = new ModeloDasEtapas(this);
    grade = new QTableView(this);
    grade->setObjectName(QStringLiteral("DBGridEtapas"));
    grade->setModel(modelo_);
    // Whole rows, one at a time, and read-only.
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setTabKeyNavigation(false);
    grade->setWordWrap(false);
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->verticalHeader()->setVisible(false);
    QHeaderView* titulos = grade->horizontalHeader();
    QFont negrito = titulos->font();
    negrito.setBold(true);
    titulos->setFont(negrito);
    titulos->setHighlightSections(false);
    // The stage column takes the spare width; the others fit their contents.
    for (int c = 0; c < kColunas; ++c)
        titulos->setSectionResizeMode(
            c, c == kEtapa ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    grade->setMinimumHeight(220);

    lbTotais = new ui::TLabelK(QString(), this);
    lbTotais->setObjectName(QStringLiteral("lbTotais"));
    lbTotais->setAutoFillBackground(false);
    QFont f = lbTotais->font();
    f.setBold(true);
    lbTotais->setFont(f);
    lbTotais->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    graficoEtapas = new QChartView(this);
    graficoEtapas->setObjectName(QStringLiteral("graficoEtapas"));
    graficoCurva = new QChartView(this);
    graficoCurva->setObjectName(QStringLiteral("graficoCurva"));
    auto* graficos = new QHBoxLayout;
    // Both charts share the row equally.
    for (QChartView* v : {graficoEtapas, graficoCurva}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->setFocusPolicy(Qt::NoFocus);
        v->setMinimumHeight(290);
        graficos->addWidget(v, 1);
    }

    btnVisualizar = ui::botao(this, QStringLiteral("btnVisualizar"), QStringLiteral("&Visualizar"),
                              QStringLiteral("document-print-preview"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    btnExportar = ui::botao(this, QStringLiteral("btnExportar"), QStringLiteral("&Exportar"),
                            QStringLiteral("document-export"), QColor(0x4a, 0x8a, 0x3a));
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grupoPeriodo);
    corpo->addWidget(grade, 1);
    corpo->addWidget(lbTotais);
    // The charts get twice the grid's share of spare height.
    corpo->addLayout(graficos, 2);
    corpo->addLayout(ui::linhaDeBotoes({btnVisualizar, btnExportar, btnFechar}, 130));

    // The tab order follows the screen from the period down to the buttons.
    ui::ordemDeTab(
        {edDataInicial, edDataFinal, btnAtualizar, grade, btnVisualizar, btnExportar, btnFechar});
}

void TfOrcamentoEtapas::FormShow() {
    // Each opening shows the whole work; the period narrows it from here.
    edDataInicial->clear();
    edDataFinal->clear();
    // An empty Periodo, with no dates.
    carrega({});
    edDataInicial->setFocus();
}

void TfOrcamentoEtapas::carrega(const Periodo& p) {
    // dados_ keeps this load for preview and export.
    dados_ = dm_.orcamento(aberta_.id(), p.inicio, p.fim);
    modelo_->carrega(dados_.etapas);
    const auto r = [](const db::Numeric& v) { return ptbr::formatCurrency(v); };
    // A work without a budget shows "-" in its place.
    QString totais = QStringLiteral("Orçamento: %1   Materiais: %2   Serviços: %3   Gasto: %4")
                         .arg(dados_.orcamento ? r(*dados_.orcamento) : QStringLiteral("-"),
                              r(dados_.materiais), r(dados_.servicos), r(dados_.gasto));
    // The difference and its share appear only when dados_ has a difference.
    if (dados_.diferenca)
        totais += QStringLiteral("   Diferença: %1   (%2)")
                      .arg(r(*dados_.diferenca), textoDoUso(dados_.usoDoOrcamento));
    totais += QStringLiteral("   Recebido: %1").arg(r(dados_.recebido));
    lbTotais->setText(totais);
    // setChart releases the old chart without deleting it, so the old chart is deleted here once
    // the new one is in place.
    for (const auto& [vista, grafico] : {std::pair{graficoEtapas, graficoDasEtapas(dados_)},
                                         std::pair{graficoCurva, graficoDaCurva(dados_)}}) {
        QChart* antigo = vista->chart();
        vista->setChart(grafico);
        delete antigo;
    }
    // The first stage is selected when there is any.
    if (modelo_->rowCount() > 0)
        grade->selectRow(0);
}

void TfOrcamentoEtapas::btnAtualizarClick() {
    // When periodo() gives none, nothing is reloaded.
    if (const auto p = periodo())
        carrega(*p);
}

void TfOrcamentoEtapas::btnVisualizarClick() {
    const auto p = periodo();
    if (!p)
        return;
    carrega(*p);  // what the screen shows is what prints
    // The document takes the open work's header with the company lines and the figures just
    // loaded, with the current time as the run's.
    preview_.mostra(relatorioDasEtapas(
        dadosDasEtapas(lancamentos::cabecalhoDaObra(aberta_, cabec_.linhas()), dados_),
        QDateTime::currentDateTime()));
}

void TfOrcamentoEtapas::btnExportarClick() {
    const auto p = periodo();
    if (!p)
        return;
    // The path is asked for before reloading; cancelling leaves the screen as it was.
    const QString caminho = ui::fileDialogs().arquivoParaSalvar(
        {QStringLiteral("Exportar para CSV"), windowTitle() + QStringLiteral(".csv"),
         QStringLiteral("*.csv")});
    if (caminho.isEmpty())
        return;
    // Reloaded once the path is chosen, so the file holds the period as typed now.
    carrega(*p);
    // The lines as the grid shows them, amounts as numbers and what a stage has not as an
    // empty cell; the totals last.
    QStringList titulos;
    for (const char* t : kTitulos)
        titulos << QString::fromUtf8(t);
    // An extra column marks over-budget stages with "Sim".
    titulos << QStringLiteral("Acima do Orçamento");
    const auto valor = [](const std::optional<db::Numeric>& v) {
        // What a stage lacks becomes a null QVariant, written as an empty cell.
        return v ? QVariant::fromValue(*v) : QVariant();
    };
    QList<QVariantList> linhas;
    for (const LinhaDaEtapa& l : dados_.etapas)
        linhas << QVariantList{l.nome,
                               textoDosMeses(l),
                               valor(l.orcamento),
                               QVariant::fromValue(l.materiais),
                               QVariant::fromValue(l.servicos),
                               QVariant::fromValue(l.gasto),
                               valor(l.diferenca),
                               valor(l.usoDoOrcamento),
                               l.estourada ? QStringLiteral("Sim") : QString()};
    // The totals row has no months and no mark, and what the client paid is not exported.
    linhas << QVariantList{QStringLiteral("Total"),
                           QString(),
                           valor(dados_.orcamento),
                           QVariant::fromValue(dados_.materiais),
                           QVariant::fromValue(dados_.servicos),
                           QVariant::fromValue(dados_.gasto),
                           valor(dados_.diferenca),
                           valor(dados_.usoDoOrcamento),
                           QString()};
    QString erro;
    // A failed write shows a warning with the message escreveCsv gave.
    if (!relatorio::escreveCsv(titulos, linhas, caminho, &erro))
        ui::aviso(QStringLiteral("Não consegui exportar a lista.\rMensagem de erro:  ") + erro);
}

}  // namespace contas
