/*
 * Three write helpers over Connection, each passing a statement only the params it names through
 * paramsUsedBy. gravaLinhaUnica opens a transaction of its own, while the other two run in
 * whatever transaction the caller holds.
 */
#include "db/writes.h"

#include "db/connection.h"
#include "db/dberror.h"

namespace db {

bool insertChild(Connection& c, const QString& insert, const Params& params) {
    try {
        const RowSet r = c.query(insert, paramsUsedBy(insert, params));
        // An empty result and a null returned id both count as no row written.
        return !r.isEmpty() && !r.isNull(0, 0);
    } catch (const DbError& e) {
        if (e.missingReference())
            return false;
        throw;
    }
}

void gravaLinhaUnica(Connection& c, const QString& update, const QString& insert,
                     const Params& params) {
    Transaction t(c);
    if (c.execute(update, paramsUsedBy(update, params)) == 0)
        c.execute(insert, paramsUsedBy(insert, params));
    t.commit();
}

Alteracao alteraSeNaoMudou(Connection& c, const QString& update, const Params& params,
                           const QString& exists) {
    if (c.execute(update, paramsUsedBy(update, params)) > 0)
        return Alteracao::Feita;
    return c.query(exists, paramsUsedBy(exists, params)).isEmpty() ? Alteracao::NaoEncontrada
                                                                   : Alteracao::Mudou;
}

}  // namespace db
