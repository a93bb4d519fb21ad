#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "db/numeric.h"

// Brazilian Portuguese texts of numbers, money, percentages and dates: comma as decimal
// separator, point between thousands, "R$ " before money, dd/mm/yyyy. Pure functions, so the
// edit field and the screens only call them.
namespace ptbr {

// A number as typed: sign, integer digits and fraction digits, exactly as written.
struct Decimal {
    bool negative = false;
    QString integer;   // without leading zeros; empty for zero
    QString fraction;  // as typed, may be empty
};

// Optional sign, digits, at most one comma and its digits; blanks around are allowed.
// Anything else (a point, a second comma, letters, no digit at all) is not a number.
std::optional<Decimal> parseDecimal(const QString& text);

// An amount as people write or paste it: "1.234.567,89", "R$ -1.234,5", "12,5%", "1234,5".
// Points group thousands (groups of three); a comma is the decimal separator. The fields turn a
// typed point into a comma, so several commas in groups of three read as thousands too
// ("1,234,567,89"). Whatever could mean two different values ("1.5", "12.34") is not an amount.
std::optional<Decimal> parseAmount(const QString& text);

// With thousands points and exactly `decimals` decimals, after rounding to `decimals` places
// (halves away from zero) and to `precision` significant digits.
QString formatNumber(const Decimal& value, int decimals, int precision = 14);
QString formatCurrency(const Decimal& value, int decimals);  // "R$ 1.234,57"
QString formatPercent(const Decimal& value, int decimals);   // "12,5%"

// The text a numeric field falls back to when its text is not a number; none above 4 decimals
// when it is neither currency nor percentage.
std::optional<QString> zeroText(bool currency, bool percent, int decimals);

// dd/mm/yyyy (day and month may have one digit; the year has four). Impossible dates are none.
std::optional<QDate> parseDate(const QString& text);
QString formatDate(const QDate& date);

// Exact values of the database as typed numbers and back. toNumeric rounds to `decimals` places
// (halves away from zero) and gives none for a value beyond 18 digits.
Decimal fromNumeric(const db::Numeric& value);
std::optional<db::Numeric> toNumeric(const Decimal& value, int decimals);
// "R$ 1.234,56" and "1.234,500", straight from the stored value.
QString formatCurrency(const db::Numeric& value, int decimals = 2);
QString formatNumber(const db::Numeric& value, int decimals);

// Reads a number typed with the comma as decimal separator, after SomenteNumeros.
std::optional<double> toDouble(const QString& text);

}  // namespace ptbr

// Keeps only the digits, the comma and the minus sign, in their order: "R$ -12,50" -> "-12,50".
QString SomenteNumeros(const QString& text);
