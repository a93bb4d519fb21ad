/*
 * Parses and formats Brazilian-style numbers, amounts, percentages and dates. Text becomes a
 * Decimal (sign, integer digits with no leading zeros, fraction digits) through the strict
 * parseDecimal or the looser parseAmount. rounded cuts a Decimal to fixed decimals and a budget of
 * significant digits. body groups thousands with points and adds the decimals after a comma, and
 * the format functions add the sign, "R$ " or "%". fromNumeric and toNumeric convert between
 * Decimal and db::Numeric.
 */
#include "ui/ptbr.h"

#include <QRegularExpression>
#include <algorithm>

namespace ptbr {

namespace {

const QString kCurrency = QStringLiteral("R$ ");

// n - i is the number of digits still to come, so a point goes wherever that count is a multiple
// of three: "1234567" gives "1.234.567".
QString group(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits.at(i);
    }
    return out;
}

// Rounds to `decimals` places and `precision` significant digits; gives the integer digits and
// exactly `decimals` fraction digits.
std::pair<QString, QString> rounded(const Decimal& v, int decimals, int precision) {
    // Worked number: integer "123456", no fraction, 2 decimals, precision 4. keepDecimals is -2
    // and keep is 4. "1234" rounds up on the next digit 5 to "1235", and the two cut positions
    // come back as zeros, giving "123500" and "00". With no integer digits, precision is not
    // applied.
    const int intDigits = int(v.integer.size());
    int keepDecimals = decimals;
    if (intDigits > 0)
        keepDecimals = std::min(decimals, precision - intDigits);

    QString digits = v.integer + v.fraction;
    const int point = intDigits;
    const int keep = point + keepDecimals;  // digits kept from the left
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), u'0');

    QString kept = keep > 0 ? digits.left(keep) : QString();
    // A carry through nines can lengthen the kept digits. "9,995" to 2 decimals keeps "999",
    // carries to "1000" and splits into "10" and "00".
    const bool roundUp = keep >= 0 && keep < digits.size() && digits.at(keep) >= u'5';
    if (roundUp) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept.at(i) == u'9')
            kept[i--] = u'0';
        if (i >= 0)
            kept[i] = QChar(kept.at(i).unicode() + 1);
        else
            kept.prepend(u'1');
    }
    // Back to integer and fraction, with zeros where precision cut digits off.
    const int keptPoint = int(kept.size()) - keepDecimals;
    QString integer = keptPoint > 0 ? kept.left(keptPoint) : QString();
    QString fraction =
        keepDecimals > 0 ? kept.right(keepDecimals).rightJustified(keepDecimals, u'0') : QString();
    if (keepDecimals < 0)
        integer += QString(-keepDecimals, u'0');
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    // A value below one has no integer digits, so "0" is written for it.
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    fraction = fraction.leftJustified(decimals, u'0');
    return {integer, fraction};
}

QString body(const Decimal& v, int decimals, int precision, bool* negative) {
    const auto [integer, fraction] = rounded(v, decimals, precision);
    // A value that rounds to zero loses its sign: -0,004 with 2 decimals shows "0,00", not
    // "-0,00".
    const bool zero = integer == u"0" && std::all_of(fraction.begin(), fraction.end(),
                                                     [](QChar c) { return c == u'0'; });
    *negative = v.negative && !zero;
    QString out = group(integer);
    if (decimals > 0)
        out += u',' + fraction;
    return out;
}

}  // namespace

std::optional<Decimal> parseDecimal(const QString& text) {
    // Only a sign, plain digits and one decimal comma are accepted, with no thousand points. "
    // -12,5 " gives negative, "12" and "5".
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:,(\\d*))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Decimal d;
    d.negative = m.captured(1) == u"-";
    d.integer = m.captured(2);
    d.fraction = m.captured(3);
    // A lone sign or comma has no digits and is refused.
    if (d.integer.isEmpty() && d.fraction.isEmpty())
        return std::nullopt;
    // Zeros are stripped after the emptiness check, so "0" becomes a value with no digits at all,
    // which the formatters write as 0.
    while (d.integer.startsWith(u'0'))
        d.integer.remove(0, 1);
    return d;
}

// Looser than parseDecimal: it takes a sign before or after "R$", a trailing "%", and points or
// commas as thousand separators. Two minus signs stay negative; they do not cancel.
std::optional<Decimal> parseAmount(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    const auto takeSign = [&] {
        if (t.startsWith(u'-') || t.startsWith(u'+')) {
            negative = negative || t.startsWith(u'-');
            t = t.mid(1).trimmed();
        }
    };
    takeSign();
    if (t.startsWith(QStringLiteral("R$"), Qt::CaseInsensitive))
        t = t.mid(2).trimmed();
    takeSign();
    if (t.endsWith(u'%'))
        t.chop(1);
    t = t.trimmed();

    static const QRegularExpression shape(QStringLiteral("^[0-9]*(?:[.,][0-9]*)*$"));
    if (t.isEmpty() || !shape.match(t).hasMatch())
        return std::nullopt;
    static const QRegularExpression separator(QStringLiteral("[.,]"));
    const QStringList groups = t.split(separator);
    const qsizetype points = t.count(u'.');
    const qsizetype commas = t.count(u',');

    // Groups of thousands: the first of one to three digits, every other of exactly three.
    const auto thousands = [](const QStringList& g) {
        if (g.first().isEmpty() || g.first().size() > 3)
            return false;
        return std::all_of(g.begin() + 1, g.end(), [](const QString& x) { return x.size() == 3; });
    };
    QString integer, fraction;
    if (points + commas == 0) {
        integer = t;
    } else if (points > 0) {
        // Points group; at most one comma, after them, marks the decimals.
        if (commas > 1 || (commas == 1 && t.lastIndexOf(u'.') > t.indexOf(u',')))
            return std::nullopt;
        QStringList whole = groups;
        if (commas == 1)
            fraction = whole.takeLast();
        // Each group after the first must have three digits. "1.23" is refused, while "1.234,5"
        // gives 1234 and 5.
        if (!thousands(whole))
            return std::nullopt;
        integer = whole.join(QString());
    } else if (commas == 1) {
        // A single comma with no points always marks the decimals: "12,5", or ",5" with no integer
        // digits.
        integer = groups.at(0);
        fraction = groups.at(1);
    } else {
        // Typed points turned commas: "1,234,567" groups, "1,234,567,89" has decimals.
        QStringList whole = groups;
        // "1,234,567" passes as thousands. "1,234,567,89" fails on its last group of two, so "89"
        // becomes the fraction and "1234567" the integer.
        if (!thousands(whole)) {
            fraction = whole.takeLast();
            if (!thousands(whole))
                return std::nullopt;
        }
        integer = whole.join(QString());
    }
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    Decimal d;
    d.negative = negative;
    d.integer = integer;
    d.fraction = fraction;
    while (d.integer.startsWith(u'0'))
        d.integer.remove(0, 1);
    return d;
}

QString formatNumber(const Decimal& value, int decimals, int precision) {
    bool negative = false;
    const QString b = body(value, decimals, precision, &negative);
    return negative ? u'-' + b : b;
}

QString formatCurrency(const Decimal& value, int decimals) {
    bool negative = false;
    const QString b = body(value, decimals, 14, &negative);
    return (negative ? QStringLiteral("-") : QString()) + kCurrency + b;
}

QString formatPercent(const Decimal& value, int decimals) {
    return formatNumber(value, decimals, 10) + u'%';
}

// Money is "0,00" whatever the decimals. A plain number or percentage has a zero text only up to
// four decimals.
std::optional<QString> zeroText(bool currency, bool percent, int decimals) {
    if (currency)
        return QStringLiteral("0,00");
    if (decimals > 4)
        return std::nullopt;
    QString zero =
        decimals == 0 ? QStringLiteral("0") : QStringLiteral("0,") + QString(decimals, u'0');
    return percent ? zero + u'%' : zero;
}

std::optional<QDate> parseDate(const QString& text) {
    // The day and month take one or two digits and the year four. QDate then refuses a day the
    // month lacks, such as 31 in February.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString formatDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

Decimal fromNumeric(const db::Numeric& value) {
    QString plain = value.toString();  // "-1234.50"
    Decimal d;
    d.negative = plain.startsWith(u'-');
    if (d.negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    d.integer = point < 0 ? plain : plain.left(point);
    d.fraction = point < 0 ? QString() : plain.mid(point + 1);
    // A stored "0.50" leaves no integer digits, the same shape the parsers give.
    while (d.integer.startsWith(u'0'))
        d.integer.remove(0, 1);
    return d;
}

std::optional<db::Numeric> toNumeric(const Decimal& value, int decimals) {
    // Precision 40 keeps every digit. More than 18 digits would not fit a qint64, so such a value
    // is refused. "1234,5" with 2 decimals gives {123450, -2}.
    const auto [integer, fraction] = rounded(value, decimals, 40);
    const QString digits = integer + fraction;
    if (digits.size() > 18)
        return std::nullopt;
    const qint64 magnitude = digits.toLongLong();
    return db::Numeric{value.negative ? -magnitude : magnitude, -decimals};
}

QString formatCurrency(const db::Numeric& value, int decimals) {
    bool negative = false;  // every digit of a stored amount counts: no precision cut
    const QString b = body(fromNumeric(value), decimals, 40, &negative);
    return (negative ? QStringLiteral("-") : QString()) + kCurrency + b;
}

QString formatNumber(const db::Numeric& value, int decimals) {
    return formatNumber(fromNumeric(value), decimals, 40);
}

std::optional<double> toDouble(const QString& text) {
    const auto d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    bool ok = false;
    const QString plain = (d->negative ? QStringLiteral("-") : QString()) +
                          (d->integer.isEmpty() ? QStringLiteral("0") : d->integer) + u'.' +
                          (d->fraction.isEmpty() ? QStringLiteral("0") : d->fraction);
    const double v = plain.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace ptbr

// Keeps only digits, commas and minus signs: "R$ -1.234,50" becomes "-1234,50".
QString SomenteNumeros(const QString& text) {
    QString out;
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'-')
            out += c;
    return out;
}
