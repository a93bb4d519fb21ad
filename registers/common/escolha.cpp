/*
 * Reads one result row into a typed pick. Each column is taken only where the result has it, and
 * the defaults stay otherwise.
 */
#include "registers/common/escolha.h"

#include "db/rowset.h"

namespace registros {

Escolha escolhaDe(const db::RowSet& rows, int row) {
    const auto text = [&](const char* column) {
        const int c = rows.columnIndex(QLatin1String(column));
        return c < 0 ? QString() : rows.text(row, c);
    };
    Escolha e;
    if (const int c = rows.columnIndex(QStringLiteral("ID")); c >= 0)
        e.id = rows.integer(row, c);
    // A NULL VALOR leaves the default Numeric in place.
    if (const int c = rows.columnIndex(QStringLiteral("VALOR")); c >= 0 && !rows.isNull(row, c))
        e.valor = rows.numeric(row, c);
    e.codigo = text("CODIGO");
    // A result without a DESCRICAO column gives its NOME instead.
    e.descricao =
        rows.columnIndex(QStringLiteral("DESCRICAO")) >= 0 ? text("DESCRICAO") : text("NOME");
    e.unidade = text("UNIDADE");
    // Only an exact "I" marks a record as inactive. A missing AI column counts as active.
    e.inativo = text("AI") == u"I";
    e.responsavel = text("RESPONSAVEL");
    e.fone = text("FONE");
    return e;
}

}  // namespace registros
