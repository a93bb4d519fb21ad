/*
 * Builds the summary of all works from four grouped queries: entry sums and last dates per work
 * from materials and from services, then payment sums and last dates, then the works with their
 * clients. The per-work figures meet in a hash keyed by work id before the works are walked, so a
 * work with nothing recorded falls back to zero sums and invalid dates. Beside this sit the
 * budget-use percentage, worked in integers, the totals of a list and the twelve-month activity
 * test.
 */
#include "accounts/resumoobras.h"

#include <QHash>

namespace contas {

bool obraAtiva(const ResumoDaObra& obra, const QDate& hoje) {
    // addMonths keeps the day where it can. Any date on or after that day counts, future dates
    // too.
    const QDate desde = hoje.addMonths(-12);
    return (obra.ultimoLancamento.isValid() && obra.ultimoLancamento >= desde) ||
           (obra.ultimoPagamento.isValid() && obra.ultimoPagamento >= desde);
}

std::optional<db::Numeric> usoDoOrcamento(const db::Numeric& custos,
                                          const std::optional<db::Numeric>& orcamento) {
    // A budget of zero is refused as well, which keeps the division below defined.
    if (!orcamento || !orcamento->isPositive())
        return std::nullopt;
    // Both in cents; the percentage with two decimals is cents x 10000 / cents, rounded once.
    __int128 n = __int128(custos.scaledTo(2)) * 10000;
    const __int128 d = orcamento->scaledTo(2);
    // Integer division cuts towards zero, so the sign is set aside and put back afterwards; halves
    // then round away from zero on either side.
    const bool negativo = n < 0;
    if (negativo)
        n = -n;
    // (2n + d) / 2d is n/d plus one half, floored. For 1.234,56 spent of 2.000,00: n = 1234560000,
    // d = 200000, q = 2469320000 / 400000 = 6173, that is 61,73 %.
    __int128 q = (2 * n + d) / (2 * d);
    if (negativo)
        q = -q;
    return db::Numeric{qint64(q), -2};
}

TotaisDoResumo totaisDoResumo(const std::vector<const ResumoDaObra*>& obras) {
    TotaisDoResumo t;
    for (const ResumoDaObra* o : obras) {
        const Prestacao& v = o->valores;
        ++t.obras;
        if (v.orcamento)
            t.orcamento += v.orcamento->rescaled(2);
        t.custos += v.custos;
        t.taxa += v.taxa;
        t.devido += v.devido;
        t.pago += v.pago;
        t.saldo += v.saldo;
    }
    return t;
}

TdmResumoObras::TdmResumoObras(db::Connection& connection, QObject* parent)
    : QObject(parent), connection_(connection) {
    setObjectName(QStringLiteral("TdmResumoObras"));
}

std::vector<ResumoDaObra> TdmResumoObras::obras() {
    struct Somas {
        db::SomaExata materiais, servicos;
        db::Numeric pago{0, -2};
        QDate ultimoLancamento, ultimoPagamento;
    };
    QHash<qint64, Somas> somas;
    for (const char* tabela : {"materiaisobras", "servicosobras"}) {
        const bool materiais = qstrcmp(tabela, "materiaisobras") == 0;
        const db::RowSet r =
            connection_.query(QStringLiteral("SELECT idobra, MAX(data), %1 FROM %2 GROUP BY idobra")
                                  .arg(kSomaDosLancamentos, QLatin1String(tabela)));
        for (int i = 0; i < r.rowCount(); ++i) {
            // Entries with no work id are left out.
            if (r.isNull(i, 0))
                continue;
            Somas& s = somas[r.integer(i, 0)];
            (materiais ? s.materiais : s.servicos) = somaLida(r, i, 2);
            // The later of the two tables' dates is kept, so the last entry may be of either kind.
            if (!r.isNull(i, 1) &&
                (!s.ultimoLancamento.isValid() || r.date(i, 1) > s.ultimoLancamento))
                s.ultimoLancamento = r.date(i, 1);
        }
    }
    const db::RowSet pagos = connection_.query(
        QStringLiteral("SELECT idobra, MAX(data), SUM(valor) FROM pagamentos GROUP BY idobra"));
    for (int i = 0; i < pagos.rowCount(); ++i) {
        // A work with payments but no entries gets its hash entry here.
        Somas& s = somas[pagos.integer(i, 0)];
        if (!pagos.isNull(i, 1))
            s.ultimoPagamento = pagos.date(i, 1);
        if (!pagos.isNull(i, 2))
            s.pago = pagos.numeric(i, 2);
    }

    // Ordered by code, then id, so works that share a code keep a fixed order.
    const db::RowSet r = connection_.query(
        QStringLiteral("SELECT o.id, o.codigo, o.nome, c.nome, o.taxaadm, o.orcamento FROM obras o "
                       "LEFT OUTER JOIN clientes c ON c.id = o.idcli ORDER BY o.codigo, o.id"));
    std::vector<ResumoDaObra> out;
    out.reserve(size_t(r.rowCount()));
    for (int i = 0; i < r.rowCount(); ++i) {
        ResumoDaObra& o = out.emplace_back();
        o.id = r.integer(i, 0);
        o.codigo = r.text(i, 1);
        o.nome = r.text(i, 2);
        o.cliente = r.text(i, 3);
        // value() gives a default Somas for a work with no rows: zero sums and invalid dates.
        const Somas s = somas.value(o.id);
        // A missing fee counts as 0 %.
        const db::Numeric percentual = r.isNull(i, 4) ? db::Numeric{0, -2} : r.numeric(i, 4);
        // The statement's own figures: each list rounded once, then its fee and balance.
        o.valores = calculaPrestacao(s.materiais.arredondada(2), s.servicos.arredondada(2),
                                     percentual, s.pago);
        if (!r.isNull(i, 5))
            o.valores.orcamento = r.numeric(i, 5);
        o.usoDoOrcamento = usoDoOrcamento(o.valores.custos, o.valores.orcamento);
        o.ultimoLancamento = s.ultimoLancamento;
        o.ultimoPagamento = s.ultimoPagamento;
    }
    return out;
}

}  // namespace contas
