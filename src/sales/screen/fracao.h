#pragma once
// Exact intermediate value of a money rule: a fraction of two 128-bit integers, kept reduced.
// Products, quotients and sums of amounts, quantities, prices and rates stay exact in it, and the
// rule rounds once, at the end, into Currency or Decimal. It never holds a stored value; a result
// beyond 128 bits throws std::overflow_error, one beyond money ECurrencyRange, a division by zero
// std::domain_error.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <compare>
#include <cstdint>

namespace TelaVenda {

using Arredondamento = Decimal::Rounding;  // HalfUp, Truncate, ABNT (exactly half to the even digit)

class Fracao {
public:
    Fracao() = default;
    Fracao(Currency c);  // NOLINT: amounts enter rules as they stand
    Fracao(Decimal d);   // NOLINT
    static Fracao inteiro(int64_t n);
    // n / d
    static Fracao de(__int128 n, __int128 d);

    Fracao operator+(const Fracao& o) const;
    Fracao operator-(const Fracao& o) const;
    Fracao operator*(const Fracao& o) const;
    Fracao operator/(const Fracao& o) const;
    Fracao operator-() const;
    // Percent of: *this x p / 100.
    Fracao porcento(const Fracao& p) const { return *this * p / inteiro(100); }

    bool negativo() const { return n_ < 0; }
    bool zero() const { return n_ == 0; }
    std::strong_ordering operator<=>(const Fracao& o) const;
    bool operator==(const Fracao& o) const { return n_ == o.n_ && d_ == o.d_; }

    // The one rounding of a rule, to `casas` places (0..4 for money, 0..10 for Decimal).
    Currency moeda(int casas, Arredondamento modo) const;
    Decimal decimal(int casas, Arredondamento modo) const;

private:
    __int128 n_ = 0;
    __int128 d_ = 1;  // always > 0, gcd(n, d) = 1
};

// Rounded to cents: ABNT NBR 5891, a value exactly halfway goes to the even cent.
inline Currency ABNT(const Fracao& f) { return f.moeda(2, Arredondamento::ABNT); }
// Cut toward zero to `casas` places.
inline Currency Trunca(int casas, const Fracao& f) { return f.moeda(casas, Arredondamento::Truncate); }

}  // namespace TelaVenda
