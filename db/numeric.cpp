/*
 * Implements Numeric's exact decimal arithmetic on a 64-bit integer and a power-of-ten scale.
 * Sums, products and comparisons widen to 128 bits so an intermediate cannot wrap, and checked
 * narrows the result back or throws std::overflow_error. SomaExata accumulates in 128 bits at a
 * fixed nine decimals and rounds only when read.
 */
#include "db/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace db {

namespace {
template <typename T = qint64>
T pow10(int n) {
    // Repeated multiplication. An n of zero or less gives 1.
    T p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
}  // namespace

double Numeric::toDouble() const {
    // A positive scale multiplies: {7, 6} gives 7000000.0.
    return scale < 0 ? double(value) / double(pow10(-scale)) : double(value) * double(pow10(scale));
}

QString Numeric::toString() const {
    if (scale >= 0)
        return QString::number(value * pow10(scale));
    const qint64 p = pow10(-scale);
    // Negating value + 1 and adding one in unsigned arithmetic gives the magnitude even of the
    // most negative qint64.
    const quint64 magnitude = value < 0 ? quint64(-(value + 1)) + 1 : quint64(value);
    // Example {-5, -2}: magnitude 5, integer part 0, fraction "05", giving "-0.05". The sign is
    // added on its own because the integer part 0 carries none.
    QString frac = QString::number(magnitude % quint64(p)).rightJustified(-scale, u'0');
    return QStringLiteral("%1%2.%3")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / quint64(p))
        .arg(frac);
}

qint64 Numeric::scaledTo(int decimals) const {
    // Example {12345, -3} to 2 decimals: shift -1, p 10, q 1234, r 5. Since 5*2 >= 10 the result
    // is 1235. For {-12345, -3}, q is -1234 and r is -5, giving -1235.
    const int shift = scale + decimals;  // > 0: multiply, < 0: divide with rounding
    if (shift >= 0)
        return value * pow10(shift);
    const qint64 p = pow10(-shift);
    const qint64 q = value / p;
    const qint64 r = value % p;
    if (std::llabs(r) * 2 >= p)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

namespace {
Numeric checked(__int128 v, int scale) {
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw std::overflow_error("numeric value out of range");
    return {qint64(v), scale};
}
}  // namespace

Numeric operator+(const Numeric& a, const Numeric& b) {
    // Both operands are brought to the finer scale: {15, -1} + {3, -2} is 150 + 3 at scale -2,
    // giving {153, -2}.
    const int scale = std::min(a.scale, b.scale);
    const __int128 x = __int128(a.value) * pow10(a.scale - scale);
    const __int128 y = __int128(b.value) * pow10(b.scale - scale);
    return checked(x + y, scale);
}

Numeric operator*(const Numeric& a, const Numeric& b) {
    // Values multiply and scales add: {15, -1} * {3, -2} is {45, -3}.
    return checked(__int128(a.value) * b.value, a.scale + b.scale);
}

int Numeric::compare(const Numeric& b) const {
    const int s = std::min(scale, b.scale);
    const __int128 x = __int128(value) * pow10(scale - s);
    const __int128 y = __int128(b.value) * pow10(b.scale - s);
    return x < y ? -1 : x > y ? 1 : 0;
}

namespace {
constexpr int kDecimaisDaSoma = 9;
}  // namespace

void SomaExata::soma(const Numeric& v) {
    // shift is how many places v needs to reach nine decimals: {123450, -2} is multiplied by 10^7.
    const int shift = v.scale + kDecimaisDaSoma;
    if (shift < 0)
        throw std::invalid_argument("more decimals than an exact sum keeps");
    total_ += __int128(v.value) * pow10<__int128>(shift);
}

Numeric SomaExata::arredondada(int decimals) const {
    // Example: a total of 1234500000 (1.2345) to 3 decimals gives p 10^6, q 1234 and r 500000,
    // which rounds up to {1235, -3}.
    const __int128 p = pow10<__int128>(kDecimaisDaSoma - decimals);
    __int128 q = total_ / p;
    const __int128 r = total_ % p;
    if ((r < 0 ? -r : r) * 2 >= p)
        q += total_ < 0 ? -1 : 1;
    return checked(q, -decimals);
}

Numeric SomaExata::maisPrecisa(int decimals) const {
    // Tries the most places first and drops one each time the result overflows. Zero places comes
    // last and may still throw.
    for (; decimals > 0; --decimals)
        try {
            return arredondada(decimals);
        } catch (const std::overflow_error&) {
        }
    return arredondada(0);
}

}  // namespace db
