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
    // The same value with `decimals` places, rounded halves away from zero.
    Numeric rescaled(int decimals) const { return {scaledTo(decimals), -decimals}; }

    // Exact arithmetic. A result that does not fit 64 bits throws std::overflow_error.
    // The sum has the finer scale of the two; the product the sum of the scales.
    friend Numeric operator+(const Numeric& a, const Numeric& b);
    friend Numeric operator*(const Numeric& a, const Numeric& b);
    Numeric& operator+=(const Numeric& b) { return *this = *this + b; }
    int compare(const Numeric& b) const;  // <0, 0, >0 by value, whatever the scales
    bool isPositive() const { return value > 0; }

    friend bool operator==(const Numeric& a, const Numeric& b) {
        return a.value == b.value && a.scale == b.scale;
    }
};

// The largest amount a money column, NUMERIC(15,2), holds: R$ 9.999.999.999.999,99.
inline constexpr Numeric kMaiorValor{999999999999999, -2};

// A sum of many exact values that may pass 64 bits on the way (a work's entries near R$ 92
// trillion at five decimals): kept in 128 bits at nine decimals, rounded once when read.
class SomaExata {
  public:
    SomaExata() = default;
    explicit SomaExata(const Numeric& v) { soma(v); }
    // Any value of at most nine decimals; a positive scale multiplies ({7, 6} is 7 million).
    void soma(const Numeric& v);
    SomaExata& operator+=(const SomaExata& b) {
        total_ += b.total_;
        return *this;
    }
    friend SomaExata operator+(SomaExata a, const SomaExata& b) { return a += b; }
    // With `decimals` places (at most nine), halves away from zero; std::overflow_error when
    // even that does not fit 64 bits.
    Numeric arredondada(int decimals) const;
    // Exact with up to `decimals` places when that fits 64 bits, with fewer when not.
    Numeric maisPrecisa(int decimals) const;

  private:
    __int128 total_ = 0;  // in units of 10^-9
};

}  // namespace db

Q_DECLARE_TYPEINFO(db::Numeric, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(db::Numeric)
