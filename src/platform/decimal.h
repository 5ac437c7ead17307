#pragma once
// Exact decimal for quantities, unit prices and rates: a 128-bit count of 10^-10 (ten decimal
// places), the type beside Currency for every value that the layouts carry with more than four
// decimals. No binary floating point ever holds the value; a double from outside is read through its
// shortest round-trip text.

#include "platform/currency.h"

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>

class Decimal {
public:
    static constexpr int kScale = 10;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(__int128 v) { Decimal d; d.v_ = v; return d; }
    static Decimal fromInt(qint64 units);
    // "-12.5", "0,123456" (blanks around ignored, '.' or ',' as the decimal mark); digits beyond the
    // tenth decimal round half away from zero. Zero and *ok = false on anything else.
    static Decimal fromString(QStringView text, bool *ok = nullptr);
    static Decimal fromDouble(double value);
    static Decimal fromCurrency(Currency c) { return fromRaw(static_cast<__int128>(c.raw()) * 1000000); }

    constexpr __int128 raw() const { return v_; }
    // Fixed number of decimals (0..10), '.' as separator, rounded half away from zero.
    QString toString(int decimals = 10) const;
    // Rounded half away from zero to four decimals.
    Currency toCurrency() const;
    double toDouble() const;

    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }

    constexpr Decimal operator-() const { return fromRaw(-v_); }
    constexpr Decimal operator+(Decimal o) const { return fromRaw(v_ + o.v_); }
    constexpr Decimal operator-(Decimal o) const { return fromRaw(v_ - o.v_); }
    constexpr auto operator<=>(const Decimal &) const = default;

private:
    __int128 v_ = 0;
};

Q_DECLARE_METATYPE(Decimal)
