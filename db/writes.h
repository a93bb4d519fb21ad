#pragma once

#include <QString>

#include "db/params.h"

namespace db {

class Connection;

// Inserts a row that belongs to another (an entry to its work) only while that other row is
// there: `insert` is an INSERT ... SELECT from the other row, found by its key, ending in
// RETURNING a column the new row always has (its id), so finding and writing, and telling whether
// a row was written, are one statement and one exchange with a server. Runs in the caller's
// transaction, or alone. False, with nothing stored, when the other row is gone before the save
// or goes during it (a foreign key refuses the row).
bool insertChild(Connection& c, const QString& insert, const Params& params);

// What became of the update of a record read before.
enum class Alteracao {
    Feita,
    NaoEncontrada,  // another station deleted the record
    Mudou,          // another station changed it after it was read: nothing was stored
};

// Writes the one row of a settings table: `update`, or `insert` when it changed no row (the
// table has lost its row), in a transaction of its own; each takes the values it names.
void gravaLinhaUnica(Connection& c, const QString& update, const QString& insert,
                     const Params& params);

// Runs `update`, whose WHERE ends in "AND rdb$record_version = :versao" (Firebird's record
// version, read with the record: the transaction that wrote what is stored now), in the
// caller's transaction. When it changes no row, `exists` (a query on the record's id) tells a
// record deleted from one another station changed since it was read. Each statement takes the
// values of `params` it names.
Alteracao alteraSeNaoMudou(Connection& c, const QString& update, const Params& params,
                           const QString& exists);

}  // namespace db
