#pragma once
// Exact decimal for quantities, unit prices and rates: a 128-bit count of 10^-10 units (ten decimal
// places). No binary floating point holds a value; rounding works on the decimal digits (half away
// from zero, truncation, or ABNT NBR 5891), and the conversions to and from Currency are exact.

#include "platform/currency.h"

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>

class Decimal {
public:
    static constexpr int kScale = 10;

    enum class Rounding { HalfUp, Truncate, ABNT };

    constexpr Decimal() = default;
    static Decimal fromInt(int64_t units);
    // Raw count of 10^-10 units.
    static constexpr Decimal fromRaw(__int128 raw) { Decimal d; d.v_ = raw; return d; }
    // Parses like Currency::fromString ("-12.5", "1.234,5678", blanks around ignored); more than ten
    // decimals are rounded half away from zero. Zero and *ok = false on anything else.
    static Decimal fromString(QStringView text, bool *ok = nullptr);
    // A double from outside (a driver, a widget) through its shortest round-trip text.
    static Decimal fromDouble(double value);
    static Decimal fromCurrency(Currency c) { return fromRaw(static_cast<__int128>(c.raw()) * 1000000); }

    constexpr __int128 raw() const { return v_; }
    // To money with the chosen rounding on the fifth decimal (Currency keeps four).
    Currency toCurrency(Rounding mode = Rounding::HalfUp) const;
    // '.' as separator, exactly `decimals` places (0..10) rounded half away from zero.
    QString toString(int decimals = kScale) const;
    // For widgets and drivers that want a double; never for arithmetic.
    double toDouble() const;
    // Shown the Brazilian way: ',' as the decimal mark, '.' between thousands when grouped.
    QString toStringBR(int decimals, bool grouped = false) const;
    // The shortest text that holds the value exactly ("0.5", "12", "-0.0001").
    QString toShortString(QChar separator = QLatin1Char('.')) const;

    Decimal round(int decimals, Rounding mode) const;
    Decimal roundTo(int decimals) const { return round(decimals, Rounding::HalfUp); }
    Decimal truncateTo(int decimals) const { return round(decimals, Rounding::Truncate); }
    Decimal roundABNT(int decimals) const { return round(decimals, Rounding::ABNT); }

    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }
    // Whole units towards zero.
    __int128 wholeUnits() const;

    constexpr Decimal operator-() const { return fromRaw(-v_); }
    constexpr Decimal operator+(Decimal o) const { return fromRaw(v_ + o.v_); }
    constexpr Decimal operator-(Decimal o) const { return fromRaw(v_ - o.v_); }
    Decimal &operator+=(Decimal o) { v_ += o.v_; return *this; }
    Decimal &operator-=(Decimal o) { v_ -= o.v_; return *this; }
    // Products and quotients keep ten decimals, rounded half away from zero; a result beyond the
    // range (about 1.7e28 units) throws std::overflow_error, division by zero std::domain_error.
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const;
    Decimal operator*(int64_t n) const { return *this * fromInt(n); }
    Decimal operator/(int64_t n) const { return *this / fromInt(n); }

    constexpr auto operator<=>(const Decimal &) const = default;

private:
    __int128 v_ = 0;
};

// Money times a rate or quantity, rounded half away from zero to the four places of Currency.
Currency operator*(Currency c, Decimal d);

Q_DECLARE_METATYPE(Decimal)
