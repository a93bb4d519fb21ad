/*
 * Collects a period and a stage option for the open work's statement and passes them on.
 * Previewing builds the statement data from the payments and the header lines, adds the stages'
 * budget when asked, and renders it in the shared preview. The chart button fills the cost-chart
 * screen's data and shows that screen. Both buttons read the period through periodoDosCampos and
 * do nothing when it refuses the fields.
 */
#include "accounts/tfprestacao.h"

#include <QDateTime>
#include <QGridLayout>

#include "accounts/graficodecustos.h"
#include "accounts/orcamentoetapas.h"
#include "accounts/relatoriodaprestacao.h"
#include "entries/obraaberta.h"
#include "report/tfpreview.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/messages.h"
#include "ui/modalhost.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

namespace contas {

TfPrestacaoDeContas::TfPrestacaoDeContas(const lancamentos::ObraAberta& aberta, TdmPagamentos& dm,
                                         utilitarios::TdmCabec& cabec,
                                         relatorio::TfPreview& preview, TfGraficoDeCustos& grafico,
                                         TdmOrcamentoEtapas& etapas, QWidget* parent)
    : TelaModal(parent),
      aberta_(aberta),
      dm_(dm),
      cabec_(cabec),
      preview_(preview),
      grafico_(grafico),
      etapas_(etapas) {
    setObjectName(QStringLiteral("TfPrestacaoDeContas"));
    setWindowTitle(QStringLiteral("Prestação de Contas"));
    resize(460, 160);
    edDataInicial = ui::campo(this, QStringLiteral("edDataInicial"), 10);
    edDataFinal = ui::campo(this, QStringLiteral("edDataFinal"), 10);
    // Both dates are optional: an empty field leaves that side of the period open.
    for (auto* d : {edDataInicial, edDataFinal}) {
        d->setData(true);
        d->setDataRequerida(false);
    }
    cbDetalharEtapas = new ui::TCheckBoxK(QStringLiteral("Detalhar por etapa"), this);
    cbDetalharEtapas->setObjectName(QStringLiteral("cbDetalharEtapas"));
    cbDetalharEtapas->setToolTip(
        QStringLiteral("Acrescenta ao relatório os gastos de cada etapa da obra no período."));
    btnVisualizar = ui::botao(this, QStringLiteral("btnVisualizar"), QStringLiteral("Visualizar"),
                              QStringLiteral("document-print-preview"));
    btnGrafico = ui::botao(this, QStringLiteral("btnGrafico"), QStringLiteral("Gráfico"),
                           QStringLiteral("office-chart-area-stacked"));
    btnFechar = ui::botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"),
                          QStringLiteral("window-close"), QColor(0xb0, 0x30, 0x30));
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    connect(btnGrafico, &QPushButton::clicked, this, [this] { btnGraficoClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });

    QGridLayout* grade = ui::corpoDeDialogo(this, {btnVisualizar, btnGrafico, btnFechar});
    ui::rotulado(grade, 0, 0, 1, QStringLiteral("Data Inicial"), edDataInicial);
    ui::rotulado(grade, 0, 1, 1, QStringLiteral("Data Final"), edDataFinal);
    grade->addWidget(cbDetalharEtapas, 2, 0, 1, 2);
    ui::ordemDeTab(
        {edDataInicial, edDataFinal, cbDetalharEtapas, btnVisualizar, btnGrafico, btnFechar});
}

void TfPrestacaoDeContas::FormShow() {
    edDataInicial->setFocus();
}

// Parses each field in turn. An empty one (blanks only) is skipped and its QDate stays invalid,
// which is how an open side is carried. The order check applies only when both sides are set.
// Example: an empty start and a valid end give a period open at the start, while a start after the
// end stops with the end field focused.
std::optional<Periodo> periodoDosCampos(ui::TEditK& inicial, ui::TEditK& final) {
    Periodo p;
    const std::pair<ui::TEditK*, QDate*> campos[] = {{&inicial, &p.inicio}, {&final, &p.fim}};
    for (const auto& [campo, data] : campos) {
        if (campo->text().trimmed().isEmpty())
            continue;
        const auto d = ptbr::parseDate(campo->text());
        if (!d) {
            ui::informacao(
                QStringLiteral("A data informada não é válida, corrija a data ou "
                               "deixe o campo vazio e tente novamente."));
            campo->setFocus();
            // The first bad field stops the loop, so a later field is neither checked nor
            // reported.
            return std::nullopt;
        }
        *data = *d;
    }
    if (p.inicio.isValid() && p.fim.isValid() && p.fim < p.inicio) {
        ui::informacao(
            QStringLiteral("A data final é anterior à data inicial, corrija o período "
                           "e tente novamente."));
        final.setFocus();
        return std::nullopt;
    }
    return p;
}

void TfPrestacaoDeContas::btnVisualizarClick() {
    const auto p = periodo();
    if (!p)
        return;
    DadosDaPrestacao dados = dadosDaPrestacao(aberta_, dm_, cabec_.linhas(), p->inicio, p->fim);
    // Stages are added only when the box is checked; they come from the budget read for the same
    // work and period.
    if (cbDetalharEtapas->isChecked())
        dados.etapas = etapas_.orcamento(aberta_.id(), p->inicio, p->fim).etapas;
    // The report receives the current date and time along with the data.
    preview_.mostra(relatorioDePrestacao(dados, QDateTime::currentDateTime()));
}

void TfPrestacaoDeContas::btnGraficoClick() {
    const auto p = periodo();
    if (!p)
        return;
    // The data is set before the screen is shown, so the chart opens on this period's figures.
    grafico_.dados = dadosDoGrafico(aberta_, dm_, p->inicio, p->fim);
    ui::showModal(grafico_);
}

}  // namespace contas
