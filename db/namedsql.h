#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement written with named parameters (":codigo"), turned into Firebird's positional form.
// Names inside quoted literals, quoted identifiers and comments are left alone.
struct NamedSql {
    QString positional;     // the statement with each parameter replaced by "?"
    QStringList positions;  // parameter name of each "?", in order (a name may repeat)

    static NamedSql parse(const QString& sql);
};

}  // namespace db
