/*
 * Builds a work's statement for a period. prestacaoDaObra sums the period's material line totals,
 * service line totals and payments in the database, and reads the work's fee percentage.
 * calculaPrestacao then rounds each sum to the cent before it derives the costs, the fee, the
 * amount owed and the balance.
 */
#include "entries/prestacao.h"

namespace lancamentos {

Prestacao calculaPrestacao(const db::Numeric& materiais, const db::Numeric& servicos,
                           const db::Numeric& taxaPercentual, const db::Numeric& pagamentos) {
    Prestacao p;
    p.materiais = materiais.rescaled(2);
    p.servicos = servicos.rescaled(2);
    p.custos = p.materiais + p.servicos;
    // costs x percent / 100: the product is exact; dividing by 100 is two more decimals.
    const db::Numeric produto = p.custos * taxaPercentual;
    // With scale -6 the product is divided by 100. For example, costs of 1234.56 at 10.00 percent
    // give a product of 12345.6000. Read as 123.456000, it rounds to 123.46.
    p.taxa = db::Numeric{produto.value, produto.scale - 2}.rescaled(2);
    p.devido = p.custos + p.taxa;
    p.pago = pagamentos.rescaled(2);
    // Subtraction works by negating the paid value at the same scale. For example, 1358.02 owed
    // and 1500.00 paid give -141.98, which is a credit.
    p.saldo = p.devido + db::Numeric{-p.pago.value, p.pago.scale};
    return p;
}

Prestacao prestacaoDaObra(db::Connection& c, qint64 idObra, const QDate& inicio, const QDate& fim) {
    // The period's bounds as parameters; an open side takes a date no entry has.
    const db::Params params{{QStringLiteral("idobra"), idObra},
                            {QStringLiteral("inicio"), inicio.isValid() ? inicio : QDate(1, 1, 1)},
                            {QStringLiteral("fim"), fim.isValid() ? fim : QDate(9999, 12, 31)}};
    const auto soma = [&](const QString& sql) {
        const db::RowSet r = c.query(sql, params);
        // SUM over no rows is NULL, so a zero with five decimals stands in for it, at the scale of
        // the line totals.
        return r.isNull(0, 0) ? db::Numeric{0, -5} : r.numeric(0, 0);
    };
    const db::Numeric materiais =
        soma(QStringLiteral("SELECT SUM(valor * quant) FROM materiaisobras WHERE idobra = :idobra "
                            "AND data BETWEEN :inicio AND :fim"));
    const db::Numeric servicos =
        soma(QStringLiteral("SELECT SUM(valor * quant) FROM servicosobras WHERE idobra = :idobra "
                            "AND data BETWEEN :inicio AND :fim"));
    const db::Numeric pagos =
        soma(QStringLiteral("SELECT SUM(valor) FROM pagamentos WHERE idobra = :idobra "
                            "AND data BETWEEN :inicio AND :fim"));
    const db::RowSet taxa = c.query(QStringLiteral("SELECT taxaadm FROM obras WHERE id = :idobra"),
                                    {{QStringLiteral("idobra"), idObra}});
    const db::Numeric percentual =
        taxa.isEmpty() || taxa.isNull(0, 0) ? db::Numeric{0, -2} : taxa.numeric(0, 0);
    return calculaPrestacao(materiais, servicos, percentual, pagos);
}

}  // namespace lancamentos
