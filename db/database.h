#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The statements of the schema, in order (comments and blank lines removed).
QStringList schemaStatements();
// Splits an SQL script at the semicolons that end its statements.
QStringList splitScript(const QString& script);

// Creates a new database file at `path` (WIN1252, dialect 3) with the whole schema. Throws
// DbError when the file exists or cannot be created. A local database is made under a
// temporary name and renamed when complete, so `path` holds a whole database or nothing, even
// when the process is killed half-way; an existing file is never replaced.
// `wireCrypt`, when given, is the wire encryption asked of a server (see db/wirecrypt.h).
void createDatabase(const QString& library, const QString& path, const QString& user,
                    const QString& password, const QString& wireCrypt = {});

// An empty database (WIN1252, dialect 3) at `path`, owned by `user`: no schema, nothing in it.
void createEmptyDatabase(const QString& library, const QString& path, const QString& user,
                         const QString& password, const QString& wireCrypt = {});

class Connection;

// Brings a database made by an older program up to today's schema: what is missing is added,
// what is there is left alone, so running it twice, or from two stations at once, changes
// nothing more. A step that fails (the user may not alter the schema, or another station holds
// the table) is left for the next start. Gives the names of the steps it made.
QStringList atualizaEsquema(Connection& c);

}  // namespace db
