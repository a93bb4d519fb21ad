/*
 * Computes a work's statement for a period from the database. calculaPrestacao turns summed costs,
 * the fee percent and the payments into cent figures. prestacaoDaObra reads those inputs through
 * queries that share the parameters built by periodo. Entry costs are always requested as the two
 * columns of kSomaDosLancamentos and joined by somaLida into an exact sum before any rounding.
 * custosPorMes reuses the same split sums grouped by year and month, then fills the gaps so that
 * it returns one element per calendar month from the first month with entries to the last.
 */
#include "accounts/prestacao.h"

#include <map>

namespace contas {

Prestacao calculaPrestacao(const db::Numeric& materiais, const db::Numeric& servicos,
                           const db::Numeric& taxaPercentual, const db::Numeric& pagamentos) {
    Prestacao p;
    p.materiais = materiais.rescaled(2);
    p.servicos = servicos.rescaled(2);
    p.custos = p.materiais + p.servicos;
    // costs x percent / 100: the product is exact; dividing by 100 is two more decimals.
    const db::Numeric produto = p.custos * taxaPercentual;
    // Lowering the scale by two divides by 100 without losing digits; only the rescale to cents
    // rounds. Example: costs 1234.56 at 10.00 percent give the product 12345.6000, then
    // 123.456000, then a fee of 123.46.
    p.taxa = db::Numeric{produto.value, produto.scale - 2}.rescaled(2);
    p.devido = p.custos + p.taxa;
    p.taxaPercentual = taxaPercentual;
    p.pago = pagamentos.rescaled(2);
    // Subtracting by adding the negated payments keeps the balance signed. Example: owed 1358.02
    // and paid 1500.00 give -141.98, a credit to the client.
    p.saldo = p.devido + db::Numeric{-p.pago.value, p.pago.scale};
    return p;
}

namespace {

// The work and the period's bounds as parameters; an open side takes a date no entry has.
db::Params periodo(qint64 idObra, const QDate& inicio, const QDate& fim) {
    // Filling an open side with a far date lets one BETWEEN clause serve a closed, half-open or
    // fully open period alike.
    return {{QStringLiteral("idobra"), idObra},
            {QStringLiteral("inicio"), inicio.isValid() ? inicio : QDate(1, 1, 1)},
            {QStringLiteral("fim"), fim.isValid() ? fim : QDate(9999, 12, 31)}};
}

}  // namespace

// Whole millions and the rest apart: a work's total passes 92 trillion at five decimals long
// before any of its lines could.
const QString kSomaDosLancamentos = QStringLiteral(
    "SUM(FLOOR(valor * quant / 1000000)), "
    "SUM(valor * quant - FLOOR(valor * quant / 1000000) * 1000000)");

// The first column holds whole millions as an integer, put back at scale 6 (times a million); the
// second holds the remainder. Example: a line total of 2500000.12345 reads as 2 and 500000.12345.
// SQL's SUM over no rows is NULL, so a period without entries gives an empty sum.
db::SomaExata somaLida(const db::RowSet& r, int row, int col) {
    db::SomaExata soma;
    if (!r.isNull(row, col))
        soma.soma(db::Numeric{r.integer(row, col), 6});
    if (!r.isNull(row, col + 1))
        soma.soma(r.numeric(row, col + 1));
    return soma;
}

Prestacao prestacaoDaObra(db::Connection& c, qint64 idObra, const QDate& inicio, const QDate& fim) {
    const db::Params params = periodo(idObra, inicio, fim);
    const auto custos = [&](const QString& tabela) {
        return somaLida(c.query(QStringLiteral("SELECT %1 FROM %2 WHERE idobra = :idobra AND "
                                               "data BETWEEN :inicio AND :fim")
                                    .arg(kSomaDosLancamentos, tabela),
                                params),
                        0, 0)
            .arredondada(2);  // each rounded once, as the statement always did
    };
    const db::Numeric materiais = custos(QStringLiteral("materiaisobras"));
    const db::Numeric servicos = custos(QStringLiteral("servicosobras"));
    const db::RowSet recebido =
        c.query(QStringLiteral("SELECT SUM(valor) FROM pagamentos WHERE idobra = :idobra "
                               "AND data BETWEEN :inicio AND :fim"),
                params);
    // SUM over no payments is NULL, which reads here as zero cents.
    const db::Numeric pagos = recebido.isNull(0, 0) ? db::Numeric{0, -2} : recebido.numeric(0, 0);
    const db::RowSet obra =
        c.query(QStringLiteral("SELECT taxaadm, orcamento FROM obras WHERE id = :idobra"),
                {{QStringLiteral("idobra"), idObra}});
    const db::Numeric percentual =
        obra.isEmpty() || obra.isNull(0, 0) ? db::Numeric{0, -2} : obra.numeric(0, 0);
    Prestacao p = calculaPrestacao(materiais, servicos, percentual, pagos);
    if (!obra.isEmpty() && !obra.isNull(0, 1))
        p.orcamento = obra.numeric(0, 1);
    return p;
}

std::optional<db::Numeric> orcamentoDaObra(db::Connection& c, qint64 idObra) {
    const db::RowSet r = c.query(QStringLiteral("SELECT orcamento FROM obras WHERE id = :idobra"),
                                 {{QStringLiteral("idobra"), idObra}});
    if (r.isEmpty() || r.isNull(0, 0))
        return std::nullopt;
    return r.numeric(0, 0);
}

db::RowSet pagamentosDoPeriodo(db::Connection& c, qint64 idObra, const QDate& inicio,
                               const QDate& fim) {
    return c.query(QStringLiteral("SELECT data, valor, obs FROM pagamentos WHERE idobra = :idobra "
                                  "AND data BETWEEN :inicio AND :fim ORDER BY data, id"),
                   periodo(idObra, inicio, fim));
}

std::vector<CustoDoMes> custosPorMes(db::Connection& c, qint64 idObra, const QDate& inicio,
                                     const QDate& fim) {
    const db::Params params = periodo(idObra, inicio, fim);
    // Keyed by each month's first day, the map keeps months sorted, so begin and rbegin are the
    // first and last month. It also lets materials and services of the same month share one
    // element.
    std::map<QDate, CustoDoMes> meses;
    const auto soma = [&](const QString& tabela, db::Numeric CustoDoMes::*parte) {
        const db::RowSet r =
            c.query(QStringLiteral("SELECT EXTRACT(YEAR FROM data), EXTRACT(MONTH FROM data), "
                                   "%2 FROM %1 WHERE idobra = :idobra "
                                   "AND data BETWEEN :inicio AND :fim GROUP BY 1, 2")
                        .arg(tabela, kSomaDosLancamentos),
                    params);
        for (int i = 0; i < r.rowCount(); ++i) {
            const QDate mes(int(r.integer(i, 0)), int(r.integer(i, 1)), 1);
            CustoDoMes& m = meses[mes];
            m.mes = mes;
            // The month's exact sum is stored here, not rounded to the cent.
            m.*parte = somaLida(r, i, 2).maisPrecisa(5);
        }
    };
    soma(QStringLiteral("materiaisobras"), &CustoDoMes::materiais);
    soma(QStringLiteral("servicosobras"), &CustoDoMes::servicos);
    std::vector<CustoDoMes> out;
    if (meses.empty())
        return out;
    // Months between the first and last that have no entries are added at zero. Example: entries
    // in January and April give January, February (0), March (0) and April.
    for (QDate m = meses.begin()->first; m <= meses.rbegin()->first; m = m.addMonths(1)) {
        const auto it = meses.find(m);
        out.push_back(it != meses.end() ? it->second : CustoDoMes{m});
    }
    return out;
}

}  // namespace contas
