#pragma once

#include <QByteArray>
#include <QString>

// The database speaks WIN1252. Qt has no built-in codec for it, so the table lives here.
namespace db::win1252 {

// Throws DbError naming the first character that WIN1252 cannot hold: such a text must not
// reach the database as a silent "?".
QByteArray encode(const QString& text);
QString decode(const char* bytes, int length);

}  // namespace db::win1252
