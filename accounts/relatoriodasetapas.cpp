/*
 * Builds the "Orçamento por Etapas" report from an OrcamentoPorEtapas. dadosDasEtapas renders the
 * stages chart and the curve as images. relatorioDasEtapas stacks the header, one data row per
 * stage drawn from frxEtapas, the totals and the charts. kColunas drives the column titles, the
 * data fields and where the totals sit, so a column moves by editing that table alone. textoDe and
 * valorDe answer the data source field by field.
 */
#include "accounts/relatoriodasetapas.h"

#include "accounts/relatoriodaprestacao.h"
#include "accounts/relatoriodoresumo.h"
#include "accounts/tforcamentoetapas.h"
#include "report/modelo.h"
#include "ui/ptbr.h"

namespace contas {

namespace {

using namespace relatorio;  // the template's builders and fonts

constexpr double kLargura = 196.0;

// The table's columns, left to right.
const QList<Coluna> kColunas = {
    {"ETAPA", "Etapa", 0, 36.0, false},
    {"MESES", "Meses Previstos", 37.0, 26.0, false},
    {"ORCAMENTO", "Orçamento", 63.0, 23.0, true},
    {"MATERIAIS", "Materiais", 87.0, 23.0, true},
    {"SERVICOS", "Serviços", 111.0, 23.0, true},
    {"GASTO", "Gasto", 135.0, 23.0, true},
    {"DIFERENCA", "Diferença", 158.0, 22.0, true},
    {"USO", "% Orçam.", 181.0, 15.0, true},
};

// A name missing from kColunas falls back to the first column instead of failing.
const Coluna& coluna(const char* campo) {
    const Coluna* c = colunaDe(kColunas, campo);
    return c ? *c : kColunas.first();
}

Banda cabecalhoDasEtapas(const OrcamentoPorEtapas& v) {
    Banda b{QStringLiteral("Header1"), Banda::Tipo::Cabecalho, 16.0, {}, 0};
    b.objetos = {
        linha("Line1", 0, kLargura, 0),
        centrado("Memo2", 0.5, 90.0, 4.5, QStringLiteral("Orçado x Gasto por Etapa"), kT10b),
        texto("lbPeriodo", 0, 5.5, kLargura, 4.0,
              QStringLiteral("Período: ") + descricaoDoPeriodo(v.inicio, v.fim), kT8b),
    };
    b.objetos.last().literal = true;
    b.objetos << titulos(kColunas, 10.5, kT8b);
    b.objetos << linha("Line2", 0, kLargura, 15.0);
    return b;
}

Banda linhaDeEtapa() {
    Banda b{QStringLiteral("MasterData1"), Banda::Tipo::Dados, 4.2, {}, 0};
    b.objetos << camposDaLinha(kColunas, QStringLiteral("frxEtapas"), 0.3, 3.5, kT8);
    return b;
}

// A money figure on the totals' lines: its text and what it stands for.
Objeto figura(const QString& nome, double x, double y, double w, const db::Numeric& v, Fonte f) {
    const Valor valor = Valor::dinheiro(v);
    Objeto o = texto(nome, x, y, w, 4.0, lancamentos::textoDoValor(valor), f, Qt::AlignRight);
    o.valor = valor;
    return o;
}

// Totals that are absent, such as the budget and the difference when no stage has a budget, leave
// their cells blank. The usage percentage is always written, since textoDoUso takes the optional
// itself. An overrun note is added when any stage overran. Then come the payments received and, if
// set, the work's budget. Example: no overrun and a work budget give y = 8, then 17, for a height
// of 19.
Banda totais(const OrcamentoPorEtapas& v) {
    Banda b{QStringLiteral("Totais"), Banda::Tipo::Sumario, 0, {}};
    b.objetos = {linha("Line3", 0, kLargura, 0.5),
                 texto("lbTotal", 0, 1.5, 60.0, 4.0, QStringLiteral("Total"), kT8b)};
    const std::pair<const char*, std::optional<db::Numeric>> somas[] = {
        {"ORCAMENTO", v.orcamento}, {"MATERIAIS", v.materiais}, {"SERVICOS", v.servicos},
        {"GASTO", v.gasto},         {"DIFERENCA", v.diferenca},
    };
    for (const auto& [campo, soma] : somas)
        if (soma) {
            const Coluna& c = coluna(campo);
            b.objetos << figura(QStringLiteral("lbTotal") + QLatin1String(campo), c.x, 1.5, c.w,
                                *soma, kT8b);
        }
    const Coluna& uso = coluna("USO");
    b.objetos << texto("lbTotalUSO", uso.x, 1.5, uso.w, 4.0, textoDoUso(v.usoDoOrcamento), kT8b,
                       Qt::AlignRight);
    double y = 7.0;
    bool estouro = false;
    for (const LinhaDaEtapa& l : v.etapas)
        estouro = estouro || l.estourada;
    if (estouro) {
        b.objetos << texto("lbNotaEstouro", 0, y, kLargura, 4.0, kNotaDeEstouro, kT8);
        y += 5.0;
    }
    y += 1.0;
    // Each label spans from the Materiais column (87 mm) and its amount sits in the Gasto column
    // (135 mm, 23 mm wide). Every pair moves y down by 4.5 mm.
    const auto par = [&](const char* nome, const QString& rotulo, const db::Numeric& valor) {
        b.objetos << texto(QLatin1String(nome), 87.0, y, 71.0, 4.0, rotulo, kT8b)
                  << figura(QLatin1String(nome) + QStringLiteral("Valor"), 135.0, y, 23.0, valor,
                            kT8b);
        y += 4.5;
    };
    par("lbRecebido", QStringLiteral("Recebido do cliente no período"), v.recebido);
    if (v.orcamentoDaObra)
        par("lbOrcamentoObra", QStringLiteral("Orçamento previsto da obra"), *v.orcamentoDaObra);
    for (Objeto& o : b.objetos)
        o.literal = true;
    b.altura = y + 2.0;
    return b;
}

// A chart under a rule; its title is its own.
Banda figuraDe(const QString& nome, const QImage& imagem) {
    Banda b{nome, Banda::Tipo::Sumario, 114.0, {}};
    Objeto f;
    f.nome = nome + QStringLiteral("Figura");
    f.tipo = Objeto::Tipo::Figura;
    f.mm = QRectF(0, 4.0, kLargura, 108.0);
    f.figura = imagem;
    b.objetos = {linha(nome + QStringLiteral("Linha"), 0, kLargura, 2.0), f};
    return b;
}

// Only the money columns have values; an unset budget or difference, and the text columns ETAPA,
// MESES and USO, give an empty Valor.
Valor valorDe(const LinhaDaEtapa& l, const QString& campo) {
    const auto dinheiro = [](const std::optional<db::Numeric>& v) {
        return v ? Valor::dinheiro(*v) : Valor{};
    };
    if (campo == u"ORCAMENTO")
        return dinheiro(l.orcamento);
    if (campo == u"MATERIAIS")
        return dinheiro(l.materiais);
    if (campo == u"SERVICOS")
        return dinheiro(l.servicos);
    if (campo == u"GASTO")
        return dinheiro(l.gasto);
    if (campo == u"DIFERENCA")
        return dinheiro(l.diferenca);
    return {};
}

QString textoDe(const LinhaDaEtapa& l, const QString& campo) {
    if (campo == u"ETAPA")
        return l.estourada ? l.nome + kMarcaDeEstouro : l.nome;
    if (campo == u"MESES")
        return textoDosMeses(l);
    if (campo == u"USO")
        return textoDoUso(l.usoDoOrcamento);
    // A value of type Texto prints as an empty cell instead of being formatted as money.
    const Valor v = valorDe(l, campo);
    return v.tipo == Valor::Tipo::Texto ? QString() : lancamentos::textoDoValor(v);
}

}  // namespace

// The stages chart is drawn only when there are lines, and the curve only when it has months;
// otherwise the images stay null and relatorioDasEtapas omits their bands.
DadosDasEtapas dadosDasEtapas(const lancamentos::CabecalhoDaObra& obra,
                              const OrcamentoPorEtapas& valores) {
    DadosDasEtapas d;
    d.obra = obra;
    d.valores = valores;
    // Smaller than on screen, so that their texts print at a readable size across the page.
    if (!valores.etapas.empty())
        d.grafico = imagemDasEtapas(valores, {760, 420}, 2.5);
    if (!valores.curva.empty())
        d.curva = imagemDaCurva(valores, {760, 420}, 2.5);
    return d;
}

relatorio::Documento relatorioDasEtapas(const DadosDasEtapas& dados, const QDateTime& quando) {
    relatorio::Documento d;
    d.titulo = QStringLiteral("Orçamento por Etapas");
    const OrcamentoPorEtapas& v = dados.valores;
    d.bandas = {cabecalhoDasEtapas(v), linhaDeEtapa(), totais(v)};
    if (!dados.grafico.isNull())
        d.bandas << figuraDe(QStringLiteral("GraficoEtapas"), dados.grafico);
    if (!dados.curva.isNull())
        d.bandas << figuraDe(QStringLiteral("GraficoCurva"), dados.curva);
    lancamentos::poeCabecalho(d, dados.obra, quando);
    // The lambdas capture this copy of the lines, so the source keeps working after dados is gone.
    const std::vector<LinhaDaEtapa> linhas = v.etapas;
    d.fontes = {{QStringLiteral("frxEtapas"), [linhas] { return int(linhas.size()); },
                 [linhas](int linha, const QString& campo) {
                     return textoDe(linhas.at(size_t(linha)), campo);
                 },
                 [linhas](int linha, const QString& campo) {
                     return valorDe(linhas.at(size_t(linha)), campo);
                 }}};
    d.pagina();
    return d;
}

}  // namespace contas
