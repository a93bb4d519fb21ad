#include "accounts/graficodecustos.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/arquivos.h"
#include "ui/controls.h"
#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/ptbr.h"

namespace contas {

namespace {

// The decimals a tick step needs to be written exactly: 0,2 one, 0,25 two, 500 none.
int casasDoPasso(double passo) {
    int casas = 0;
    for (double escala = 1; casas < 6; ++casas, escala *= 10) {
        const double v = passo * escala;
        if (std::abs(v - std::round(v)) < 1e-6)
            break;
    }
    return casas;
}

// The plot's width on the chart screen as it opens: the months are named for it until the chart
// is laid out.
constexpr double kLarguraInicial = 860;

// Names the months under a plot `largura` pixels wide, each on its centre and whole. The axis
// cuts a label to the plot's width shared among its labels less its padding (4 pixels each
// side), so every month is named when each label fits that share; otherwise one in 2, 3, 4, 6,
// 12 or 24, on the calendar's steps (every January, every quarter...), the first and the last
// far enough from the plot's edges to print under it, neighbours apart. `primeiro` is the first
// month (year * 12 + month - 1).
void nomeiaMeses(QCategoryAxis* eixo, const QStringList& meses, int primeiro, double largura) {
    const int n = int(meses.size());
    if (n == 0 || largura <= 0)
        return;
    // A label's width as the axis measures it: the text and a pixel of margin each side, and
    // half a pixel for the rounding of the measure.
    const QFontMetricsF fm(eixo->labelsFont());
    const auto largo = [&](int i) { return fm.horizontalAdvance(meses.at(i)) + 2.5; };
    double maisLargo = 0;
    for (int i = 0; i < n; ++i)
        maisLargo = std::max(maisLargo, largo(i));
    const double mes = largura / n;
    // The months whose label stays within the plot, centred on them.
    const int desde = std::max(0, int(std::ceil(maisLargo / 2 / mes - 0.5)));
    const int ate = std::min(n - 1, int(std::floor(n - 0.5 - maisLargo / 2 / mes)));
    QList<int> nomeados;
    for (int passo : {1, 2, 3, 4, 6, 12, 24}) {
        nomeados.clear();
        double maior = 0;
        for (int i = desde; i <= ate; ++i)
            if ((primeiro + i) % passo == 0) {
                nomeados << i;
                maior = std::max(maior, largo(i));
            }
        if (!nomeados.isEmpty() && largura / (nomeados.size() + 1) - 2 * 4 >= maior &&
            passo * mes >= maior + 4)
            break;
        nomeados.clear();
    }
    if (nomeados.isEmpty())  // no room even so: the month in the middle
        nomeados << (n - 1) / 2;
    QStringList novos;
    for (int i : nomeados)
        novos << meses.at(i);
    const QStringList atuais = eixo->categoriesLabels();
    if (novos == atuais)
        return;  // the plot's width changed, not the months named
    for (const QString& c : atuais)
        eixo->remove(c);
    for (int i : nomeados)
        eixo->append(meses.at(i), i);
}

}  // namespace

QChart* novoGrafico(const QString& titulo) {
    auto* chart = new QChart;
    chart->setTitle(titulo);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundRoundness(0);  // plain white, on screen and on paper
    chart->setBackgroundBrush(Qt::white);
    chart->setDropShadowEnabled(false);
    return chart;
}

void nomeiaMeses(QChart* chart, QCategoryAxis* eixo, const std::vector<QDate>& meses) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QStringList nomes;
    for (const QDate& m : meses)
        nomes << br.toString(m, QStringLiteral("MMM/yy"));
    const int primeiro = meses.empty() ? 0 : meses.front().year() * 12 + meses.front().month() - 1;
    // Named for the screen's width until laid out, then for the width the plot gets, each time
    // it changes (the screen resized).
    nomeiaMeses(eixo, nomes, primeiro, kLarguraInicial);
    QObject::connect(chart, &QChart::plotAreaChanged, eixo,
                     [eixo, nomes, primeiro](const QRectF& area) {
                         nomeiaMeses(eixo, nomes, primeiro, area.width());
                     });
}

QChart* dispoe(QChart* chart, QGraphicsScene& cena, QSizeF tamanho) {
    cena.addItem(chart);  // the scene owns it from here
    chart->setGeometry(QRectF(QPointF(0, 0), tamanho));
    // The months were named again for the plot this size leaves: lay that out now.
    if (QGraphicsLayout* disposicao = chart->layout())
        disposicao->activate();
    cena.setSceneRect(chart->geometry());
    return chart;
}

QImage imagemDe(QChart* chart, QSize tamanho, double escala) {
    QGraphicsScene cena;
    dispoe(chart, cena, tamanho);
    QImage img(tamanho * escala, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    cena.render(&p, QRectF(QPointF(0, 0), img.size()), cena.sceneRect());
    p.end();
    return img;
}

QChart* graficoDeCustos(const DadosDoGrafico& dados) {
    QChart* chart = novoGrafico(dados.titulo);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);

    // The last kMesesNoGrafico months at most. The months before them are left out, their
    // spending carried into the cumulative curves' start, and a note under the months says so.
    const size_t fora =
        dados.meses.size() > size_t(kMesesNoGrafico) ? dados.meses.size() - kMesesNoGrafico : 0;
    db::Numeric materiais{0, -5}, total{0, -5};
    for (size_t i = 0; i < fora; ++i) {
        materiais += dados.meses[i].materiais;
        total += dados.meses[i].materiais + dados.meses[i].servicos;
    }
    const db::Numeric gastoFora = total;

    // x: the months as categories, month i centred on i. The cumulative curves start (from
    // zero, or what the months left out spent) half a month before the first and reach each
    // month's total at its centre.
    const int n = int(dados.meses.size() - fora);
    std::vector<QDate> meses;
    auto* mensal = new QBarSet(QStringLiteral("Gasto no mês"));
    mensal->setColor(QColor(0x8a, 0x8a, 0x8a, 150));
    mensal->setBorderColor(QColor(0x60, 0x60, 0x60));
    auto* baseMateriais = new QLineSeries;
    auto* acumMateriais = new QLineSeries;
    auto* acumTotal = new QLineSeries;
    baseMateriais->append(-0.5, 0);
    acumMateriais->append(-0.5, materiais.toDouble());
    acumTotal->append(-0.5, total.toDouble());
    for (int i = 0; i < n; ++i) {
        const CustoDoMes& m = dados.meses[fora + size_t(i)];
        meses.push_back(m.mes);
        *mensal << (m.materiais + m.servicos).toDouble();
        materiais += m.materiais;
        total += m.materiais + m.servicos;
        baseMateriais->append(i, 0);
        acumMateriais->append(i, materiais.toDouble());
        acumTotal->append(i, total.toDouble());
    }
    if (n > 0) {  // the last month's level to its right edge
        baseMateriais->append(n - 0.5, 0);
        acumMateriais->append(n - 0.5, materiais.toDouble());
        acumTotal->append(n - 0.5, total.toDouble());
    }
    auto* areaMateriais = new QAreaSeries(acumMateriais, baseMateriais);
    areaMateriais->setName(QStringLiteral("Materiais (acumulado)"));
    areaMateriais->setColor(QColor(0x3a, 0x7c, 0xc0, 170));
    areaMateriais->setBorderColor(QColor(0x2a, 0x5c, 0x90));
    auto* bordaMateriais = new QLineSeries;  // the services' area sits on the materials' curve
    bordaMateriais->append(acumMateriais->points());
    auto* areaServicos = new QAreaSeries(acumTotal, bordaMateriais);
    // The curves that bound the areas go with them.
    for (auto* curva : {baseMateriais, acumMateriais})
        curva->setParent(areaMateriais);
    for (auto* curva : {bordaMateriais, acumTotal})
        curva->setParent(areaServicos);
    areaServicos->setName(QStringLiteral("Serviços (acumulado)"));
    areaServicos->setColor(QColor(0xe0, 0x8a, 0x2a, 170));
    areaServicos->setBorderColor(QColor(0xa0, 0x60, 0x1a));
    auto* barras = new QBarSeries;
    barras->append(mensal);
    barras->setBarWidth(0.5);
    chart->addSeries(areaMateriais);
    chart->addSeries(areaServicos);
    chart->addSeries(barras);

    double topo = total.toDouble();
    QLineSeries* orcamento = nullptr;
    if (dados.orcamento && dados.orcamento->isPositive()) {
        const double o = dados.orcamento->toDouble();
        orcamento = new QLineSeries;
        orcamento->setName(QStringLiteral("Orçamento: ") + ptbr::formatCurrency(*dados.orcamento));
        orcamento->append(-0.5, o);
        orcamento->append(std::max(n, 1) - 0.5, o);
        QPen caneta(QColor(0xc0, 0x20, 0x20));
        caneta.setWidthF(2.5);
        caneta.setStyle(Qt::DashLine);
        orcamento->setPen(caneta);
        chart->addSeries(orcamento);
        topo = std::max(topo, o);
    }

    // Cash received against spending: what the client paid up to the end of each month.
    if (!dados.recebido.empty()) {
        const QDate primeiroMes = n > 0 ? dados.meses[fora].mes : QDate(9999, 12, 31);
        db::Numeric pago{0, -2};
        for (const auto& [mes, valor] : dados.recebido)
            if (mes < primeiroMes)
                pago += valor;
        auto* recebido = new QLineSeries;
        recebido->setName(QStringLiteral("Recebido (acumulado)"));
        recebido->append(-0.5, pago.toDouble());
        for (int i = 0; i < n; ++i) {
            const auto it = dados.recebido.find(dados.meses[fora + size_t(i)].mes);
            if (it != dados.recebido.end())
                pago += it->second;
            recebido->append(i, pago.toDouble());
        }
        if (n > 0)
            recebido->append(n - 0.5, pago.toDouble());
        QPen caneta(QColor(0x2a, 0x8a, 0x3a));
        caneta.setWidthF(2.5);
        recebido->setPen(caneta);
        chart->addSeries(recebido);
        for (const QPointF& p : recebido->points())
            topo = std::max(topo, p.y());
        // Five names do not fit under the plot whatever the budget's figure: they go one under
        // the other at its right, each whole.
        if (orcamento)
            chart->legend()->setAlignment(Qt::AlignRight);
    }

    // Months named on their centres, as many as print whole for the plot's width (below).
    auto* eixoX = new QCategoryAxis;
    eixoX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    eixoX->setStartValue(-0.5);
    eixoX->setRange(-0.5, std::max(n, 1) - 0.5);
    if (fora > 0) {
        const auto mes = [&](size_t i) {
            return br.toString(dados.meses[i].mes, QStringLiteral("MMM/yyyy"));
        };
        const QString quando = fora == 1 ? QStringLiteral("em ") + mes(0)
                                         : QStringLiteral("de %1 a %2").arg(mes(0), mes(fora - 1));
        eixoX->setTitleText(
            QStringLiteral("Fora do gráfico: %1 gastos %2, já somados no início dos acumulados.")
                .arg(ptbr::formatCurrency(gastoFora), quando));
    }
    // Values on round steps, each written with the decimals its step needs (0,2 and not 0).
    auto* eixoY = new QValueAxis;
    eixoY->setRange(0, topo > 0 ? topo * 1.08 : 1);
    eixoY->setTitleText(QStringLiteral("R$"));
    eixoY->applyNiceNumbers();
    const double passoY = (eixoY->max() - eixoY->min()) / std::max(eixoY->tickCount() - 1, 1);
    eixoY->setLabelFormat(QStringLiteral("%.") + QString::number(casasDoPasso(passoY)) +
                          QStringLiteral("f"));
    chart->addAxis(eixoX, Qt::AlignBottom);
    chart->addAxis(eixoY, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(eixoX);
        s->attachAxis(eixoY);
    }
    nomeiaMeses(chart, eixoX, meses);
    return chart;
}

QChart* graficoDisposto(const DadosDoGrafico& dados, QGraphicsScene& cena, QSizeF tamanho) {
    return dispoe(graficoDeCustos(dados), cena, tamanho);
}

QImage imagemDoGrafico(const DadosDoGrafico& dados, QSize tamanho, double escala) {
    return imagemDe(graficoDeCustos(dados), tamanho, escala);
}

TfGraficoDeCustos::TfGraficoDeCustos(QWidget* parent) : TelaModal(parent) {
    setObjectName(QStringLiteral("TfGraficoDeCustos"));
    setWindowTitle(QStringLiteral("Gráfico de Custos"));
    resize(980, 620);
    grafico = new QChartView(this);
    grafico->setObjectName(QStringLiteral("grafico"));
    grafico->setRenderHint(QPainter::Antialiasing);
    btnExportar = ui::botao(this, QStringLiteral("btnExportar"), QStringLiteral("Exportar PNG"),
                            QStringLiteral("document-save-as"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grafico, 1);
    corpo->addLayout(ui::linhaDeBotoes({btnExportar, btnFechar}, 140));
    ui::ordemDeTab({btnExportar, btnFechar});
}

void TfGraficoDeCustos::FormShow() {
    QChart* antigo = grafico->chart();
    grafico->setChart(graficoDeCustos(dados));
    delete antigo;
    btnExportar->setFocus();
}

void TfGraficoDeCustos::btnExportarClick() {
    const QString caminho = ui::fileDialogs().arquivoParaSalvar(
        {QStringLiteral("Exportar o gráfico"), QStringLiteral("grafico.png"),
         QStringLiteral("*.png")});
    if (caminho.isEmpty())
        return;
    QString erro;
    if (!exportaGrafico(dados, caminho, &erro))
        ui::aviso(QStringLiteral("Não consegui exportar o gráfico.\rMensagem de erro:  ") + erro);
}

bool exportaGrafico(const DadosDoGrafico& dados, const QString& caminho, QString* erro) {
    ui::ArquivoPrivado f(caminho);
    if (f.abre() && imagemDoGrafico(dados).save(&f.arquivo(), "PNG") && f.confirma())
        return true;
    *erro = f.erro().isEmpty() ? f.arquivo().errorString() : f.erro();
    return false;
}

}  // namespace contas
