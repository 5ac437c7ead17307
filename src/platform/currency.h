#pragma once
// Exact money type: a 64-bit count of ten-thousandths (four decimal places), the
// money type of every amount in the system. No binary floating point ever holds an amount.
// Its range is ±922337203685477.5807: a value or a result beyond it is never wrapped, it raises
// ECurrencyRange.

#include "platform/exception.h"

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>

// A value or a result outside the range of Currency.
class ECurrencyRange : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void currencyOutOfRange();

class Currency {
public:
    static constexpr int kScale = 4;
    static constexpr int64_t kOne = 10000;
    static constexpr int64_t kMaxRaw = INT64_MAX;  // the range is symmetric: -kMaxRaw .. kMaxRaw

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.v_ = tenThousandths; return c; }
    static constexpr Currency fromInt(int64_t units) { return checked(static_cast<__int128>(units) * kOne); }
    // The value of a 128-bit count of ten-thousandths; ECurrencyRange when it does not fit.
    static constexpr Currency checked(__int128 tenThousandths)
    {
        if (tenThousandths > kMaxRaw || tenThousandths < -kMaxRaw) currencyOutOfRange();
        return fromRaw(static_cast<int64_t>(tenThousandths));
    }
    // Parses "-1234.5678", "1234,56", "+0.5", " 12 " (blanks around are ignored). Both '.' and ','
    // are taken as the decimal separator when only one of them occurs; with both, the last one is the
    // decimal separator and the other groups thousands. More than four decimals round half away from zero.
    // Returns zero and sets *ok = false on anything else (a value beyond the range included).
    static Currency fromString(QStringView text, bool* ok = nullptr);
    // The same, raising EConvertError that names the text when it is not an amount, and
    // ECurrencyRange when it is beyond the range.
    static Currency parse(QStringView text);
    // For values that arrive as binary floating point from outside (never for arithmetic):
    // the nearest ten-thousandth.
    static Currency fromDouble(double value);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return static_cast<double>(v_) / kOne; }
    // Fixed number of decimals (0..4), '.' as separator, rounded half away from zero.
    QString toString(int decimals = 2) const;
    // Same with ',' as the decimal separator and '.' grouping thousands when grouped is set (pt_BR).
    QString toStringBR(int decimals = 2, bool grouped = false) const;

    // Rounding to n decimals (0..4).
    Currency roundTo(int decimals) const;      // half away from zero
    Currency truncateTo(int decimals) const;   // towards zero
    Currency roundABNT(int decimals) const;    // ABNT NBR 5891 (half to even on the dropped digits)

    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }
    constexpr Currency abs() const { return checked(v_ < 0 ? -static_cast<__int128>(v_) : v_); }
    constexpr int64_t wholeUnits() const { return v_ / kOne; }          // truncated
    constexpr int fractionTenThousandths() const { return static_cast<int>((v_ < 0 ? -v_ : v_) % kOne); }

    // Sums, differences, products and quotients raise ECurrencyRange when the result is beyond the range.
    constexpr Currency operator-() const { return checked(-static_cast<__int128>(v_)); }
    constexpr Currency operator+(Currency o) const { return checked(static_cast<__int128>(v_) + o.v_); }
    constexpr Currency operator-(Currency o) const { return checked(static_cast<__int128>(v_) - o.v_); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Products and quotients are exact to the fourth decimal, rounded half away from zero.
    Currency operator*(Currency o) const;
    Currency operator*(int64_t n) const { return checked(static_cast<__int128>(v_) * n); }
    // Division by zero throws std::domain_error.
    Currency operator/(Currency o) const;
    Currency operator/(int64_t n) const;
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    enum class Leitura { Ok, Invalido, ForaDoLimite };
    static Leitura lerTexto(QStringView text, Currency& out);

    int64_t v_ = 0;
};

// Integer division of a 128-bit value, rounded half away from zero (shared by the decimal helpers).
// ECurrencyRange when the quotient does not fit in 64 bits.
int64_t currencyDivRound(__int128 num, __int128 den);
