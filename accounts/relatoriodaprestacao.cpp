/*
 * Builds the "Prestação de Contas" report. dadosDaPrestacao gathers the figures, the payments and
 * the chart image through TdmPagamentos; dadosDoGrafico prepares the chart's monthly series.
 * relatorioDePrestacao appends the bands in print order and binds the data sources frxPagamentos
 * and frxEtapas, whose field names the data bands refer to in brackets. Each builder in the
 * anonymous namespace returns one band with its objects placed in millimetres.
 */
#include "accounts/relatoriodaprestacao.h"

#include <algorithm>

#include "entries/obraaberta.h"
#include "entries/tdmlancamentosobras.h"
#include "report/modelo.h"
#include "ui/ptbr.h"

namespace contas {

namespace {

using namespace relatorio;  // the template's builders and fonts

const Qt::Alignment kDireita = Qt::AlignRight;

// Lays out label and amount pairs in a fixed order. The bold entries close a group and get a rule
// above them. The work's budget line is appended only when the work has one.
Banda resumoDaPrestacao(const DadosDaPrestacao& dados) {
    const Prestacao& v = dados.valores;
    struct Valor {
        const char* nome;
        QString rotulo;
        db::Numeric valor;
        bool negrito;
    };
    // A zero balance counts as owed by the client. A negative balance is printed positive under
    // the credit label. Example: a saldo of -141.98 prints as 141.98, "Saldo a favor do cliente".
    const bool aReceber = v.saldo.value >= 0;
    std::vector<Valor> valores = {
        {"lbMateriais", QStringLiteral("Materiais"), v.materiais, false},
        {"lbServicos", QStringLiteral("Serviços"), v.servicos, false},
        {"lbCustos", QStringLiteral("Total dos custos"), v.custos, true},
        {"lbTaxa",
         QStringLiteral("Taxa de administração (%1%)").arg(ptbr::formatNumber(v.taxaPercentual, 2)),
         v.taxa, false},
        {"lbDevido", QStringLiteral("Valor devido (custos + taxa)"), v.devido, true},
        {"lbPago", QStringLiteral("Pagamentos recebidos"), v.pago, false},
        {"lbSaldo",
         aReceber ? QStringLiteral("Saldo a receber do cliente")
                  : QStringLiteral("Saldo a favor do cliente"),
         aReceber ? v.saldo : db::Numeric{-v.saldo.value, v.saldo.scale}, true},
    };
    if (v.orcamento)
        valores.push_back(
            {"lbOrcamento", QStringLiteral("Orçamento previsto da obra"), *v.orcamento, false});
    Banda b{QStringLiteral("Resumo"), Banda::Tipo::Sumario, 0, {}};
    b.objetos = {
        linha("Line1", 0, 196.0, 0),
        centrado("Memo2", 0.5, 70.0, 4.5, QStringLiteral("Resumo do Período"), kT10b),
        texto("lbPeriodo", 0, 6.0, 196.0, 4.5,
              QStringLiteral("Período: ") + descricaoDoPeriodo(dados.inicio, dados.fim), kT9b),
    };
    // Rows start below the title and the period. Each takes 5.5 mm, and bold rows take 1 mm more
    // for their rule. Example: seven rows with three bold end at y = 12 + 38.5 + 3 = 53.5, giving
    // a band height of 56.5; with the budget row it is 59, giving 62.
    double y = 12.0;
    for (const Valor& x : valores) {
        // A rule above the sums that close a group: the costs, the amount due, the balance.
        if (x.negrito) {
            y += 1.0;
            b.objetos << linha(QLatin1String(x.nome) + QStringLiteral("Linha"), 30.0, 196.0, y);
        }
        const Fonte f = x.negrito ? kT9b : kT9;
        const relatorio::Valor valor = relatorio::Valor::dinheiro(x.valor);
        b.objetos << texto(QLatin1String(x.nome), 30.0, y + 1.0, 110.0, 4.5, x.rotulo, f)
                  << texto(QLatin1String(x.nome) + QStringLiteral("Valor"), 140.0, y + 1.0, 56.0,
                           4.5, lancamentos::textoDoValor(valor), f, kDireita);
        // The last object appended is the amount's text, so the amount itself is attached to it
        // beside its formatted text.
        b.objetos.last().valor = valor;
        y += 5.5;
    }
    for (Objeto& o : b.objetos)
        o.literal = true;  // names and amounts print as they stand
    b.altura = y + 3.0;
    return b;
}

Banda cabecalhoDePagamentos() {
    Banda b{QStringLiteral("Header1"), Banda::Tipo::Cabecalho, 11.0, {}, 0};
    b.objetos = {
        linha("Line2", 0, 196.0, 0),
        centrado("Memo3", 0.5, 80.0, 4.5, QStringLiteral("Pagamentos Recebidos no Período"), kT10b),
        texto("Memo4", 0, 6.0, 20.0, 4.0, "Data", kT8b),
        texto("Memo5", 20.0, 6.0, 30.0, 4.0, "Valor", kT8b, kDireita),
        texto("Memo6", 55.0, 6.0, 141.0, 4.0, "Observações", kT8b),
        linha("Line3", 0, 196.0, 10.5),
    };
    return b;
}

// The bracketed fields name the columns that pagamentosDoPeriodo selects, read through the
// frxPagamentos source.
Banda linhaDePagamento() {
    Banda b{QStringLiteral("MasterData1"), Banda::Tipo::Dados, 4.0, {}, 0};
    b.objetos = {
        texto("frxPagamentosDATA", 0, 0, 20.0, 3.5, "[DATA]", kT8),
        texto("frxPagamentosVALOR", 20.0, 0, 30.0, 3.5, "[VALOR]", kT8, kDireita),
        texto("frxPagamentosOBS", 55.0, 0, 141.0, 3.5, "[OBS]", kT8),
    };
    return b;
}

// Appended only when the period has no payments, so an empty list still says so.
Banda semPagamentos() {
    Banda b{QStringLiteral("SemPagamentos"), Banda::Tipo::Sumario, 5.0, {}};
    b.objetos = {texto("lbSemPagamentos", 0, 0.5, 196.0, 4.0,
                       QStringLiteral("Nenhum pagamento recebido no período."), kT8)};
    return b;
}

// The stages' part of the costs: a line per stage, then the sum of the lines, which is the
// statement's "Total dos custos".
Banda cabecalhoDeEtapas() {
    Banda b{QStringLiteral("HeaderEtapas"), Banda::Tipo::Cabecalho, 11.0, {}, 1};
    b.objetos = {
        linha("LineEtapas1", 0, 196.0, 0),
        centrado("MemoEtapas", 0.5, 80.0, 4.5, QStringLiteral("Gastos por Etapa no Período"),
                 kT10b),
        texto("MemoEtapa", 0, 6.0, 90.0, 4.0, "Etapa", kT8b),
        texto("MemoEtapaMateriais", 96.0, 6.0, 30.0, 4.0, "Materiais", kT8b, kDireita),
        texto("MemoEtapaServicos", 131.0, 6.0, 30.0, 4.0, "Serviços", kT8b, kDireita),
        texto("MemoEtapaTotal", 166.0, 6.0, 30.0, 4.0, "Total", kT8b, kDireita),
        linha("LineEtapas2", 0, 196.0, 10.5),
    };
    return b;
}

Banda linhaDeEtapa() {
    Banda b{QStringLiteral("DataEtapas"), Banda::Tipo::Dados, 4.0, {}, 1};
    b.objetos = {
        texto("frxEtapasETAPA", 0, 0, 95.0, 3.5, "[ETAPA]", kT8),
        texto("frxEtapasMATERIAIS", 96.0, 0, 30.0, 3.5, "[MATERIAIS]", kT8, kDireita),
        texto("frxEtapasSERVICOS", 131.0, 0, 30.0, 3.5, "[SERVICOS]", kT8, kDireita),
        texto("frxEtapasTOTAL", 166.0, 0, 30.0, 3.5, "[TOTAL]", kT8, kDireita),
    };
    return b;
}

// The total sums the stage lines themselves rather than taking the statement's costs. Because the
// lines are built to add up to the totals, this row equals "Total dos custos". With no lines it
// shows the no-spending text and zero sums.
Banda totalDasEtapas(const std::vector<LinhaDaEtapa>& etapas) {
    db::Numeric materiais{0, -2}, servicos{0, -2};
    for (const LinhaDaEtapa& l : etapas) {
        materiais += l.materiais;
        servicos += l.servicos;
    }
    Banda b{QStringLiteral("TotalEtapas"), Banda::Tipo::Sumario, 8.0, {}};
    b.objetos = {linha("LineEtapas3", 0, 196.0, 0.5),
                 texto("lbEtapasTotal", 0, 1.5, 95.0, 4.0,
                       etapas.empty() ? QStringLiteral("Nenhum gasto no período.")
                                      : QStringLiteral("Total dos custos"),
                       kT8b)};
    const std::pair<const char*, db::Numeric> somas[] = {
        {"MATERIAIS", materiais}, {"SERVICOS", servicos}, {"TOTAL", materiais + servicos}};
    // The three sums start at 96 mm and step 35 mm, under the Materiais, Serviços and Total
    // headers.
    double x = 96.0;
    for (const auto& [campo, soma] : somas) {
        const relatorio::Valor valor = relatorio::Valor::dinheiro(soma);
        b.objetos << texto(QStringLiteral("lbEtapasTotal") + QLatin1String(campo), x, 1.5, 30.0,
                           4.0, lancamentos::textoDoValor(valor), kT8b, kDireita);
        b.objetos.last().valor = valor;
        x += 35.0;
    }
    for (Objeto& o : b.objetos)
        o.literal = true;
    return b;
}

relatorio::FonteDeDados fonteDasEtapas(const std::vector<LinhaDaEtapa>& etapas) {
    const auto valor = [](const LinhaDaEtapa& l, const QString& campo) {
        if (campo == u"MATERIAIS")
            return relatorio::Valor::dinheiro(l.materiais);
        if (campo == u"SERVICOS")
            return relatorio::Valor::dinheiro(l.servicos);
        if (campo == u"TOTAL")
            return relatorio::Valor::dinheiro(l.gasto);
        return relatorio::Valor{};
    };
    return {QStringLiteral("frxEtapas"), [etapas] { return int(etapas.size()); },
            [etapas, valor](int linha, const QString& campo) {
                const LinhaDaEtapa& l = etapas.at(size_t(linha));
                return campo == u"ETAPA" ? l.nome : lancamentos::textoDoValor(valor(l, campo));
            },
            [etapas, valor](int linha, const QString& campo) {
                return valor(etapas.at(size_t(linha)), campo);
            }};
}

Banda graficoDaPrestacao(const QImage& grafico) {
    Banda b{QStringLiteral("Grafico"), Banda::Tipo::Sumario, 120.0, {}};
    Objeto figura;
    figura.nome = QStringLiteral("grafico");
    figura.tipo = Objeto::Tipo::Figura;
    figura.mm = QRectF(0, 8.0, 196.0, 110.0);
    figura.figura = grafico;
    b.objetos = {
        linha("Line4", 0, 196.0, 2.0),
        centrado("Memo7", 2.5, 70.0, 4.5, QStringLiteral("Gráfico de Custos"), kT10b),
        figura,
    };
    return b;
}

}  // namespace

// Payments with a null date or a null value are skipped. The others are rescaled to cents and
// summed into the month of their date.
DadosDoGrafico dadosDoGrafico(const lancamentos::ObraAberta& aberta, TdmPagamentos& dm,
                              const QDate& inicio, const QDate& fim) {
    const lancamentos::Obra& o = aberta.obra();
    DadosDoGrafico g;
    g.titulo = QStringLiteral("Custos da obra %1 / %2 — %3")
                   .arg(o.codigo, o.nome, descricaoDoPeriodo(inicio, fim));
    g.meses = dm.custos(o.id, inicio, fim);
    g.orcamento = dm.orcamento(o.id);
    const db::RowSet pagos = dm.pagamentos(o.id, inicio, fim);
    for (int i = 0; i < pagos.rowCount(); ++i)
        if (!pagos.isNull(i, 0) && !pagos.isNull(i, 1)) {
            const QDate d = pagos.date(i, 0);
            // try_emplace starts a month at zero cents the first time it appears, then adds to it.
            g.recebido.try_emplace(QDate(d.year(), d.month(), 1), 0, -2).first->second +=
                pagos.numeric(i, 1).rescaled(2);
        }
    // The months run over the payments too, so that the line reaches the last of them.
    if (!g.meses.empty() && !g.recebido.empty()) {
        const QDate de = std::min(g.meses.front().mes, g.recebido.begin()->first);
        const QDate ate = std::max(g.meses.back().mes, g.recebido.rbegin()->first);
        std::vector<CustoDoMes> meses;
        size_t j = 0;
        for (QDate m = de; m <= ate; m = m.addMonths(1)) {
            if (j < g.meses.size() && g.meses[j].mes == m)
                meses.push_back(g.meses[j++]);
            else
                meses.push_back(CustoDoMes{m});
        }
        g.meses = std::move(meses);
    }
    return g;
}

DadosDaPrestacao dadosDaPrestacao(const lancamentos::ObraAberta& aberta, TdmPagamentos& dm,
                                  const utilitarios::CabecalhoDosRelatorios& linhas,
                                  const QDate& inicio, const QDate& fim) {
    DadosDaPrestacao d;
    d.obra = lancamentos::cabecalhoDaObra(aberta, linhas);
    d.inicio = inicio;
    d.fim = fim;
    d.valores = dm.prestacao(aberta.id(), inicio, fim);
    d.pagamentos = dm.pagamentos(aberta.id(), inicio, fim);
    // Smaller than on screen, so that its texts print at a readable size across the page. A
    // period without entries has no chart.
    const DadosDoGrafico grafico = dadosDoGrafico(aberta, dm, inicio, fim);
    if (!grafico.meses.empty())
        d.grafico = imagemDoGrafico(grafico, {760, 430}, 2.5);
    return d;
}

QString descricaoDoPeriodo(const QDate& inicio, const QDate& fim) {
    if (inicio.isValid() && fim.isValid())
        return ptbr::formatDate(inicio) + QStringLiteral(" a ") + ptbr::formatDate(fim);
    if (inicio.isValid())
        return QStringLiteral("a partir de ") + ptbr::formatDate(inicio);
    if (fim.isValid())
        return QStringLiteral("até ") + ptbr::formatDate(fim);
    return QStringLiteral("todo o período");
}

// Bands print in the order appended: the page header, the summary, the stages (when detailed), the
// payments' header and rows, the no-payments note and the chart. The frxEtapas source is bound
// even when the report is not detailed, as an empty list.
relatorio::Documento relatorioDePrestacao(const DadosDaPrestacao& dados, const QDateTime& quando) {
    relatorio::Documento d;
    d.titulo = QStringLiteral("Prestação de Contas");
    d.bandas = {lancamentos::bandaDoCabecalho(d.titulo, 60.0), resumoDaPrestacao(dados)};
    if (dados.etapas)
        d.bandas << cabecalhoDeEtapas() << linhaDeEtapa() << totalDasEtapas(*dados.etapas);
    d.bandas << cabecalhoDePagamentos() << linhaDePagamento();
    if (dados.pagamentos.isEmpty())
        d.bandas << semPagamentos();
    if (!dados.grafico.isNull())
        d.bandas << graficoDaPrestacao(dados.grafico);
    lancamentos::preencheCabecalho(d, dados.obra, quando);
    d.fontes = {lancamentos::fonteDaLista(QStringLiteral("frxPagamentos"), dados.pagamentos),
                fonteDasEtapas(dados.etapas.value_or(std::vector<LinhaDaEtapa>{}))};
    d.pagina();
    return d;
}

}  // namespace contas
