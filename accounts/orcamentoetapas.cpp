/*
 * Computes a work's budget by stage over a period. It sums materials and services entries by stage
 * and month in the database. It rounds each stage's part to the cent so the lines add up to the
 * rounded totals, and compares each stage with its budget. It totals the client's payments by
 * month and spreads each budgeted stage over its months. It then builds a cumulative monthly curve
 * of planned, spent and received, keeping the last kMesesNoGrafico months. TdmOrcamentoEtapas only
 * holds the connection.
 */
#include "accounts/orcamentoetapas.h"

#include <QSet>
#include <map>

#include "accounts/graficodecustos.h"
#include "accounts/prestacao.h"
#include "accounts/resumoobras.h"
#include "entries/etapas.h"

namespace contas {

namespace {

// Flips the sign of the raw value and keeps the scale, so the result is exact.
db::Numeric negativo(const db::Numeric& v) {
    return {-v.value, v.scale};
}

db::Numeric menos(const db::Numeric& a, const db::Numeric& b) {
    return a + negativo(b);
}

// Materials and services apart, exact.
struct Somas {
    db::SomaExata materiais, servicos;
};

// Each part rounded to the cent, the cents that keep them from adding up to the total (rounded
// once) given one each to the parts the rounding moved the most the other way.
std::vector<db::Numeric> arredondadas(const std::vector<db::SomaExata>& partes,
                                      const db::SomaExata& total) {
    std::vector<db::Numeric> out;
    std::vector<db::Numeric> sobras;  // exact - rounded
    db::Numeric soma{0, -2};
    for (const db::SomaExata& p : partes) {
        out.push_back(p.arredondada(2));
        // The leftover is taken at five decimals, so parts rounded by different fractions of a
        // cent can be ranked.
        sobras.push_back(menos(p.maisPrecisa(5), out.back()));
        soma += out.back();
    }
    // Missing cents are positive and extra cents negative. For example, three parts of 0,333…
    // against a total of 1,00 round to 0,99, giving 1 cent.
    qint64 centavos = menos(total.arredondada(2), soma).scaledTo(2);
    std::vector<bool> mexida(out.size(), false);
    while (centavos != 0) {
        const bool falta = centavos > 0;
        size_t escolhida = out.size();
        for (size_t i = 0; i < out.size(); ++i) {
            if (mexida[i])
                continue;
            // The first part not yet moved starts as the candidate.
            if (escolhida == out.size()) {
                escolhida = i;
                continue;
            }
            const int c = sobras[i].compare(sobras[escolhida]);
            // When cents are missing, the part rounded down the most wins; when there are extra
            // cents, the part rounded up the most wins. On a tie the earlier part stays, so in the
            // 0,333… example the first part becomes 0,34.
            if (falta ? c > 0 : c < 0)
                escolhida = i;
        }
        if (escolhida == out.size())
            break;  // cannot happen: each part is off by half a cent at most
        out[escolhida] += db::Numeric{falta ? 1 : -1, -2};
        // Each part moves by one cent at most.
        mexida[escolhida] = true;
        centavos += falta ? -1 : 1;
    }
    return out;
}

int mesesEntre(const QDate& de, const QDate& ate) {
    return (ate.year() - de.year()) * 12 + ate.month() - de.month();
}

QDate mesDe(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

}  // namespace

// Splits the value into whole cents, giving the remainder one cent each to the first months. For
// example, 100,00 over 3 months gives 33,34, 33,33 and 33,33. A negative value gets the same split
// with its sign. Zero or fewer months give an empty list.
std::vector<db::Numeric> rateioMensal(const db::Numeric& orcamento, int meses) {
    std::vector<db::Numeric> out;
    if (meses <= 0)
        return out;
    const qint64 centavos = orcamento.scaledTo(2);
    const qint64 sinal = centavos < 0 ? -1 : 1;
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    const qint64 cota = absoluto / meses;
    const qint64 resto = absoluto % meses;
    out.reserve(size_t(meses));
    for (int i = 0; i < meses; ++i)
        out.push_back({sinal * (cota + (i < resto ? 1 : 0)), -2});
    return out;
}

OrcamentoPorEtapas orcamentoPorEtapas(db::Connection& c, qint64 idObra, const QDate& inicio,
                                      const QDate& fim) {
    OrcamentoPorEtapas o;
    o.idObra = idObra;
    o.inicio = inicio;
    o.fim = fim;
    const QList<lancamentos::Etapa> etapas = lancamentos::TdmEtapas(c).daObra(idObra);
    // Ids of this work's stages; any other stage id found on an entry is counted as 0.
    QSet<qint64> daObra;
    for (const lancamentos::Etapa& e : etapas)
        daObra.insert(e.id);

    // The entries' sums by stage and month, in the database; an entry without a stage, or with
    // one that is not this work's, counts under "Sem etapa" (0).
    const db::Params params = {
        {QStringLiteral("idobra"), idObra},
        {QStringLiteral("inicio"), inicio.isValid() ? inicio : QDate(1, 1, 1)},
        {QStringLiteral("fim"), fim.isValid() ? fim : QDate(9999, 12, 31)}};
    std::map<qint64, Somas> porEtapa;
    std::map<QDate, Somas> porMes;
    Somas total;
    // One pass per table. The pointer to member picks which half of Somas receives the sums, so
    // materials and services go through the same code.
    for (const auto& [tabela, parte] :
         {std::pair{QStringLiteral("materiaisobras"), &Somas::materiais},
          std::pair{QStringLiteral("servicosobras"), &Somas::servicos}}) {
        // Invalid period bounds were replaced by the widest dates, so BETWEEN then covers every
        // entry. Rows come grouped by stage, year and month, with the sum in column 3.
        const db::RowSet r = c.query(
            QStringLiteral("SELECT idetapa, EXTRACT(YEAR FROM data), EXTRACT(MONTH FROM data), %1 "
                           "FROM %2 WHERE idobra = :idobra AND data BETWEEN :inicio AND :fim "
                           "GROUP BY 1, 2, 3")
                .arg(kSomaDosLancamentos, tabela),
            params);
        for (int i = 0; i < r.rowCount(); ++i) {
            const qint64 etapa = r.isNull(i, 0) ? 0 : r.integer(i, 0);
            const db::SomaExata soma = somaLida(r, i, 3);
            porEtapa[daObra.contains(etapa) ? etapa : 0].*parte += soma;
            // Months are keyed by their first day, as in every map below.
            porMes[QDate(int(r.integer(i, 1)), int(r.integer(i, 2)), 1)].*parte += soma;
            total.*parte += soma;
        }
    }

    // The lines: the work's stages in its order, then "Sem etapa" when it has entries.
    for (const lancamentos::Etapa& e : etapas) {
        LinhaDaEtapa& l = o.etapas.emplace_back();
        l.idEtapa = e.id;
        l.nome = e.nome;
        if (e.orcamento)
            l.orcamento = e.orcamento->rescaled(2);
        l.inicio = e.inicio;
        l.fim = e.fim;
    }
    // A "Sem etapa" line is added only when some entry fell under stage 0.
    if (porEtapa.count(0)) {
        LinhaDaEtapa& l = o.etapas.emplace_back();
        l.nome = lancamentos::kSemEtapa;
    }
    std::vector<db::SomaExata> materiais, servicos;
    for (const LinhaDaEtapa& l : o.etapas) {
        const auto it = porEtapa.find(l.idEtapa);
        // A stage with no entries gets empty sums.
        const Somas s = it != porEtapa.end() ? it->second : Somas{};
        materiais.push_back(s.materiais);
        servicos.push_back(s.servicos);
    }
    // Materials and services are rounded apart, each against its own total, so each column adds up
    // to the total beneath it.
    const std::vector<db::Numeric> m = arredondadas(materiais, total.materiais);
    const std::vector<db::Numeric> s = arredondadas(servicos, total.servicos);
    for (size_t i = 0; i < o.etapas.size(); ++i) {
        LinhaDaEtapa& l = o.etapas[i];
        l.materiais = m[i];
        l.servicos = s[i];
        l.gasto = l.materiais + l.servicos;
        if (l.orcamento) {
            l.diferenca = menos(*l.orcamento, l.gasto);
            // A stage is over budget only when it spent strictly more than its budget.
            l.estourada = l.gasto.compare(*l.orcamento) > 0;
            // The total budget stays empty unless at least one stage has a budget.
            o.orcamento = o.orcamento.value_or(db::Numeric{0, -2}) + *l.orcamento;
        }
        l.usoDoOrcamento = usoDoOrcamento(l.gasto, l.orcamento);
    }
    // The totals are rounded once from the exact sums; arredondadas made the lines match them.
    o.materiais = total.materiais.arredondada(2);
    o.servicos = total.servicos.arredondada(2);
    o.gasto = o.materiais + o.servicos;
    if (o.orcamento)
        o.diferenca = menos(*o.orcamento, o.gasto);
    o.usoDoOrcamento = usoDoOrcamento(o.gasto, o.orcamento);
    o.orcamentoDaObra = orcamentoDaObra(c, idObra);

    // What the client paid, by month.
    std::map<QDate, db::Numeric> recebidoPorMes;
    const db::RowSet pagos = pagamentosDoPeriodo(c, idObra, inicio, fim);
    for (int i = 0; i < pagos.rowCount(); ++i) {
        // Payments without a date or a value are skipped.
        if (pagos.isNull(i, 0) || pagos.isNull(i, 1))
            continue;
        const db::Numeric v = pagos.numeric(i, 1).rescaled(2);
        o.recebido += v;
        db::Numeric& mes = recebidoPorMes.try_emplace(mesDe(pagos.date(i, 0)), 0, -2).first->second;
        mes += v;
    }

    // What was planned, by month, within the period.
    QDate primeiroMes;  // of the work, for a budget without months
    // The earliest month in which any stage starts or ends.
    for (const lancamentos::Etapa& e : etapas)
        for (const QDate& d : {e.inicio, e.fim})
            if (d.isValid() && (!primeiroMes.isValid() || mesDe(d) < primeiroMes))
                primeiroMes = mesDe(d);
    bool semMeses = false;
    for (const lancamentos::Etapa& e : etapas)
        semMeses = semMeses || (e.orcamento && !e.inicio.isValid() && !e.fim.isValid());
    // Only when a budgeted stage has no dates and no stage has any date, the work's earliest
    // material, service or payment date is used. This lookup ignores the period. Failing that, the
    // period's start is used.
    if (semMeses && !primeiroMes.isValid()) {
        const db::RowSet r = c.query(
            QStringLiteral("SELECT (SELECT MIN(data) FROM materiaisobras WHERE idobra = :idobra), "
                           "(SELECT MIN(data) FROM servicosobras WHERE idobra = :idobra), "
                           "(SELECT MIN(data) FROM pagamentos WHERE idobra = :idobra) "
                           "FROM rdb$database"),
            {{QStringLiteral("idobra"), idObra}});
        for (int col = 0; col < 3; ++col)
            if (!r.isNull(0, col) &&
                (!primeiroMes.isValid() || mesDe(r.date(0, col)) < primeiroMes))
                primeiroMes = mesDe(r.date(0, col));
        if (!primeiroMes.isValid() && inicio.isValid())
            primeiroMes = mesDe(inicio);
    }
    // A month counts when it starts by fim and ends after inicio. For example, with inicio 15/03,
    // March counts because 01/04 is after it.
    const auto noPeriodo = [&](const QDate& mes) {
        return (!fim.isValid() || mes <= fim) && (!inicio.isValid() || mes.addMonths(1) > inicio);
    };
    std::map<QDate, db::Numeric> previstoPorMes;
    for (const lancamentos::Etapa& e : etapas) {
        if (!e.orcamento)
            continue;
        QDate de = e.inicio.isValid() ? mesDe(e.inicio) : QDate();
        QDate ate = e.fim.isValid() ? mesDe(e.fim) : QDate();
        // A missing start takes the end's month or, failing that, the work's first month. A
        // missing end takes the start's month, and reversed dates are swapped. For example, 10/02
        // to 20/04 spreads over 3 months.
        if (!de.isValid())
            de = ate.isValid() ? ate : primeiroMes;
        if (!ate.isValid())
            ate = de;
        if (!de.isValid())
            continue;
        if (ate < de)
            std::swap(de, ate);
        const std::vector<db::Numeric> cotas =
            rateioMensal(e.orcamento->rescaled(2), mesesEntre(de, ate) + 1);
        for (size_t i = 0; i < cotas.size(); ++i) {
            const QDate mes = de.addMonths(int(i));
            // Quotas outside the period are dropped, so the planned curve can total less than the
            // stages' budgets.
            if (noPeriodo(mes))
                previstoPorMes.try_emplace(mes, 0, -2).first->second += cotas[i];
        }
    }

    // The months from the first with anything to the last, cumulative; the last
    // kMesesNoGrafico of them.
    QDate primeiro, ultimo;
    const auto inclui = [&](const QDate& mes) {
        if (!primeiro.isValid() || mes < primeiro)
            primeiro = mes;
        if (!ultimo.isValid() || mes > ultimo)
            ultimo = mes;
    };
    for (const auto& m : previstoPorMes)
        inclui(m.first);
    for (const auto& m : porMes)
        inclui(m.first);
    for (const auto& m : recebidoPorMes)
        inclui(m.first);
    // With no month having anything, the curve stays empty.
    if (!primeiro.isValid())
        return o;
    // A span of 120 months or more keeps the last 120. For example, January 2000 to December 2015
    // is shown from January 2006.
    const QDate mostrado = mesesEntre(primeiro, ultimo) >= kMesesNoGrafico
                               ? ultimo.addMonths(1 - kMesesNoGrafico)
                               : primeiro;
    db::Numeric previsto{0, -2}, recebido{0, -2};
    Somas gasto;
    // Accumulation still starts at the first month, so the months left out are carried into the
    // shown values.
    for (QDate mes = primeiro; mes <= ultimo; mes = mes.addMonths(1)) {
        MesDaCurva m;
        m.mes = mes;
        if (const auto it = previstoPorMes.find(mes); it != previstoPorMes.end())
            m.previsto = it->second;
        if (const auto it = porMes.find(mes); it != porMes.end()) {
            gasto.materiais += it->second.materiais;
            gasto.servicos += it->second.servicos;
        }
        if (const auto it = recebidoPorMes.find(mes); it != recebidoPorMes.end())
            recebido += it->second;
        previsto += m.previsto;
        m.previstoAcumulado = previsto;
        // Rounding the running exact sums, rather than adding rounded months, keeps the curve from
        // drifting by a cent per month.
        m.gastoAcumulado = gasto.materiais.arredondada(2) + gasto.servicos.arredondada(2);
        m.recebidoAcumulado = recebido;
        if (mes >= mostrado)
            o.curva.push_back(m);
    }
    return o;
}

// Keeps a reference to the connection, which must outlive this object.
TdmOrcamentoEtapas::TdmOrcamentoEtapas(db::Connection& connection, QObject* parent)
    : QObject(parent), connection_(connection) {
    setObjectName(QStringLiteral("TdmOrcamentoEtapas"));
}

}  // namespace contas
