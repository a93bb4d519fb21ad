/*
 * Lays out the landscape summary of works as four bands: the page header, the filter with the
 * column titles, one line per work and a totals line. The kColunas table places the titles, the
 * line fields and the sums alike, so a column's field name must match the strings that valorDe,
 * textoDe and the totals test. The lines are not filled here: the document's source frxResumo asks
 * textoDe and valorDe for each cell by row and field name. The totals are worked out once by
 * totaisDoResumo and printed as fixed text.
 */
#include "accounts/relatoriodoresumo.h"

#include "entries/relatorio.h"
#include "report/modelo.h"
#include "ui/ptbr.h"

namespace contas {

namespace {

using namespace relatorio;  // the template's builders and fonts

// Landscape: the width between the margins.
constexpr double kLargura = 304.8 - 20.0;

// The columns of the list, left to right.
const QList<Coluna> kColunas = {
    {"CODIGO", "Cód.Obra", 0, 14.0, false},        {"NOME", "Nome da Obra", 15.0, 50.0, false},
    {"CLIENTE", "Cliente", 66.0, 45.0, false},     {"ORCAMENTO", "Orçamento", 112.0, 23.5, true},
    {"GASTO", "Gasto", 136.0, 23.5, true},         {"TAXA", "Taxa Adm.", 160.0, 18.5, true},
    {"DEVIDO", "Valor Devido", 179.0, 23.5, true}, {"RECEBIDO", "Recebido", 203.0, 23.5, true},
    {"SALDO", "Saldo", 227.0, 23.5, true},         {"USO", "% Orçam.", 251.0, 15.0, true},
    {"ULTIMO", "Últ.Lançam.", 267.0, 17.8, true},
};

// Eleven high: the rule at 0, the filter from 1 to 5, the titles at 5.5 and the closing rule at
// 10, all inside the band.
Banda cabecalhoDasObras() {
    Banda b{QStringLiteral("Header1"), Banda::Tipo::Cabecalho, 11.0, {}, 0};
    b.objetos = {linha("Line1", 0, kLargura, 0),
                 texto("lbFiltro", 0, 1.0, kLargura, 4.0, "lbFiltro", kT8b)};
    b.objetos << titulos(kColunas, 5.5, kT8b);
    b.objetos << linha("Line2", 0, kLargura, 10.0);
    return b;
}

Banda linhaDeObra() {
    Banda b{QStringLiteral("MasterData1"), Banda::Tipo::Dados, 4.0, {}, 0};
    // The fields are named from kColunas and bound to frxResumo, the source name relatorioDoResumo
    // registers, so the two names must stay equal.
    b.objetos << camposDaLinha(kColunas, QStringLiteral("frxResumo"), 0.2, 3.5, kT8);
    return b;
}

Banda totais(const TotaisDoResumo& t) {
    Banda b{QStringLiteral("Totais"), Banda::Tipo::Sumario, 6.0, {}};
    // Singular only for exactly one work: three give "Total de 3 obras", and none gives "Total de
    // 0 obras".
    b.objetos = {linha("Line3", 0, kLargura, 0.5),
                 texto("lbTotalObras", 0, 1.5, 111.0, 4.0,
                       t.obras == 1 ? QStringLiteral("Total de 1 obra")
                                    : QStringLiteral("Total de %1 obras").arg(t.obras),
                       kT8b)};
    // Only the six money columns are summed; USO and ULTIMO get no total.
    const std::pair<const char*, db::Numeric> somas[] = {
        {"ORCAMENTO", t.orcamento}, {"GASTO", t.custos},  {"TAXA", t.taxa},
        {"DEVIDO", t.devido},       {"RECEBIDO", t.pago}, {"SALDO", t.saldo},
    };
    // A field missing from kColunas has no column, so its sum is skipped.
    for (const auto& [campo, soma] : somas)
        if (const Coluna* c = colunaDe(kColunas, campo)) {
            // Regular weight: the large sums fit their columns as the lines above do.
            const Valor v = Valor::dinheiro(soma);
            b.objetos << texto(QStringLiteral("lbTotal") + QLatin1String(campo), c->x, 1.5, c->w,
                               4.0, lancamentos::textoDoValor(v), kT8, Qt::AlignRight);
            // The label keeps the amount it shows as well as its text.
            b.objetos.last().valor = v;
        }
    // Every object of the band is flagged literal, the rule and the count label included, as their
    // texts are final here.
    for (Objeto& o : b.objetos)
        o.literal = true;
    return b;
}

// A field of a work's line: its text and what it stands for.
Valor valorDe(const ResumoDaObra& o, const QString& campo) {
    // Gives what a cell stands for: money for the amounts and a date for the last entry. A work
    // without a budget, a work with no entry yet and the text columns give an empty Valor.
    const Prestacao& v = o.valores;
    if (campo == u"ORCAMENTO")
        return v.orcamento ? Valor::dinheiro(*v.orcamento) : Valor{};
    if (campo == u"GASTO")
        return Valor::dinheiro(v.custos);
    if (campo == u"TAXA")
        return Valor::dinheiro(v.taxa);
    if (campo == u"DEVIDO")
        return Valor::dinheiro(v.devido);
    if (campo == u"RECEBIDO")
        return Valor::dinheiro(v.pago);
    if (campo == u"SALDO")
        return Valor::dinheiro(v.saldo);
    if (campo == u"ULTIMO" && o.ultimoLancamento.isValid())
        return Valor::emData(o.ultimoLancamento);
    return {};
}

QString textoDe(const ResumoDaObra& o, const QString& campo) {
    if (campo == u"CODIGO")
        return o.codigo;
    if (campo == u"NOME")
        return o.nome;
    if (campo == u"CLIENTE")
        return o.cliente;
    if (campo == u"USO")
        return textoDoUso(o.usoDoOrcamento);
    if (campo == u"ULTIMO")
        return textoDaData(o.ultimoLancamento);
    // The amount fields get their text from their Valor, so the lines and the totals share one
    // format.
    const Valor v = valorDe(o, campo);
    return v.tipo == Valor::Tipo::Texto ? QString() : lancamentos::textoDoValor(v);
}

}  // namespace

QString textoDoUso(const std::optional<db::Numeric>& uso) {
    // No figure, as for a work without a budget, gives an empty text.
    return uso ? ptbr::formatNumber(*uso, 2) + QStringLiteral(" %") : QString();
}

QString textoDaData(const QDate& data) {
    return data.isValid() ? ptbr::formatDate(data) : QString();
}

relatorio::Documento relatorioDoResumo(const DadosDoResumo& dados, const QDateTime& quando) {
    relatorio::Documento d;
    d.titulo = QStringLiteral("Resumo das Obras");
    // Twelve by eight and a half inches in millimetres, wider than high; kLargura takes 20 from
    // this width for the margins.
    d.papel = QSizeF(304.8, 215.9);
    d.bandas = {lancamentos::bandaDoCabecalho(d.titulo, 60.0, false, kLargura), cabecalhoDasObras(),
                linhaDeObra(), totais(totaisDoResumo(dados.obras))};
    lancamentos::preencheCabecalho(d, lancamentos::cabecalhoDaEmpresa(dados.linhas), quando);
    // An empty filter prints as "Todas as obras".
    d.defineTexto(QStringLiteral("lbFiltro"),
                  dados.filtro.isEmpty() ? QStringLiteral("Todas as obras") : dados.filtro);
    // The lambdas hold their own copy of the pointers, not of the works, so the works must outlive
    // the document until it is drawn.
    const std::vector<const ResumoDaObra*> obras = dados.obras;
    // The source answers the row count, a cell's text and a cell's value; at() throws on a row
    // past the end instead of reading outside it.
    d.fontes = {{QStringLiteral("frxResumo"), [obras] { return int(obras.size()); },
                 [obras](int linha, const QString& campo) {
                     return textoDe(*obras.at(size_t(linha)), campo);
                 },
                 [obras](int linha, const QString& campo) {
                     return valorDe(*obras.at(size_t(linha)), campo);
                 }}};
    d.pagina();
    return d;
}

}  // namespace contas
