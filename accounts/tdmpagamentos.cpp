/*
 * Serves one work's payments: a dataset that lists them by date, their total, and single payments
 * read, inserted, altered or deleted against the pagamentos table. An alteration checks the record
 * version read with the payment, so a change made elsewhere in between is refused instead of
 * overwritten.
 */
#include "accounts/tdmpagamentos.h"

namespace contas {

TdmPagamentos::TdmPagamentos(db::Connection& connection, QObject* parent)
    : QObject(parent), cdsPagamentos(connection), connection_(connection) {
    setObjectName(QStringLiteral("TdmPagamentos"));
    // Starts open on work 0, an empty list until abre is called for a work.
    abre(0);
}

void TdmPagamentos::abre(qint64 idObra) {
    cdsPagamentos.open(QStringLiteral("SELECT id, data, valor, obs FROM pagamentos "
                                      "WHERE idobra = :idobra ORDER BY data, id"),
                       {{QStringLiteral("idobra"), idObra}});
}

db::Numeric TdmPagamentos::total() const {
    db::Numeric soma{0, -2};
    // An empty list gives 0,00 without looking up the column.
    if (cdsPagamentos.isEmpty())
        return soma;
    const int col = cdsPagamentos.rows().requireColumn(QStringLiteral("VALOR"));
    // Each listed row is mapped to its row in the underlying set before its value is read.
    for (int r = 0; r < cdsPagamentos.rowCount(); ++r)
        soma += cdsPagamentos.rows().numeric(cdsPagamentos.sourceRow(r), col);
    return soma;
}

// Reads the record version with the payment, since altera needs it back. An unknown id gives none.
std::optional<Pagamento> TdmPagamentos::pagamento(qint64 id) {
    const db::RowSet r =
        connection_.query(QStringLiteral("SELECT idobra, data, valor, obs, rdb$record_version "
                                         "FROM pagamentos WHERE id = :id"),
                          {{QStringLiteral("id"), id}});
    if (r.isEmpty())
        return std::nullopt;
    return Pagamento{r.integer(0, 0), r.date(0, 1), r.numeric(0, 2), r.text(0, 3), r.integer(0, 4)};
}

bool TdmPagamentos::insere(const Pagamento& p) {
    // The insert selects from obras, so a work deleted meanwhile yields no row to store.
    return db::insertChild(connection_,
                           QStringLiteral("INSERT INTO pagamentos (idobra, data, valor, obs) "
                                          "SELECT id, :data, :valor, :obs FROM obras "
                                          "WHERE id = :idobra RETURNING id"),
                           {{QStringLiteral("idobra"), p.idObra},
                            {QStringLiteral("data"), p.data},
                            {QStringLiteral("valor"), QVariant::fromValue(p.valor)},
                            {QStringLiteral("obs"), p.obs}});
}

db::Alteracao TdmPagamentos::altera(qint64 id, const Pagamento& p) {
    db::Transaction t(connection_);
    // With the version in the WHERE clause, the update matches nothing when the row has changed.
    // The follow-up query lets the result tell a deleted payment from a changed one.
    const db::Alteracao feito = db::alteraSeNaoMudou(
        connection_,
        QStringLiteral("UPDATE pagamentos SET data = :data, valor = :valor, obs = :obs "
                       "WHERE id = :id AND rdb$record_version = :versao"),
        {{QStringLiteral("data"), p.data},
         {QStringLiteral("valor"), QVariant::fromValue(p.valor)},
         {QStringLiteral("obs"), p.obs},
         {QStringLiteral("id"), id},
         {QStringLiteral("versao"), p.versao}},
        QStringLiteral("SELECT 1 FROM pagamentos WHERE id = :id"));
    t.commit();
    return feito;
}

bool TdmPagamentos::exclui(qint64 id) {
    db::Transaction t(connection_);
    const qint64 linhas = connection_.execute(
        QStringLiteral("DELETE FROM pagamentos WHERE id = :id"), {{QStringLiteral("id"), id}});
    t.commit();
    // No row affected means the payment was already gone.
    return linhas > 0;
}

}  // namespace contas
