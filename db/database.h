#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The statements of the schema, in order (comments and blank lines removed).
QStringList schemaStatements();
// Splits an SQL script at the semicolons that end its statements.
QStringList splitScript(const QString& script);

// Creates a new database file at `path` (WIN1252, dialect 3) with the whole schema. Throws
// DbError when the file exists or cannot be created, leaving no half-made database behind.
void createDatabase(const QString& library, const QString& path, const QString& user,
                    const QString& password);

}  // namespace db
