#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace db {

// An exact NUMERIC/DECIMAL value as Firebird stores it: an integer and a (negative) scale.
// 1234.50 in NUMERIC(15,2) is {123450, -2}. Money is formatted from here, never through double.
struct Numeric {
    qint64 value = 0;
    int scale = 0;

    double toDouble() const;
    // Plain text with a point as decimal separator and every stored decimal ("1234.50").
    QString toString() const;
    // The value rounded (halves away from zero) to `decimals` places, as a scaled integer.
    qint64 scaledTo(int decimals) const;

    friend bool operator==(const Numeric& a, const Numeric& b) {
        return a.value == b.value && a.scale == b.scale;
    }
};

}  // namespace db

Q_DECLARE_TYPEINFO(db::Numeric, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(db::Numeric)
