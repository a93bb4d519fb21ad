#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace db {

// Named parameters with typed values: QString (text), int/qlonglong (integer), Numeric (exact
// decimal), double (floating-point), QDate (date); an invalid QVariant is NULL.
using Params = std::vector<std::pair<QString, QVariant>>;

// The values of `values` that `sql` names (a statement refuses a value it has no place for).
Params paramsUsedBy(const QString& sql, const Params& values);

}  // namespace db
