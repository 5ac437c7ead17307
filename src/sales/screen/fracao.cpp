#include "sales/screen/fracao.h"

#include <stdexcept>

namespace TelaVenda {

namespace {

[[noreturn]] void estouro() { throw std::overflow_error("valor intermediário fora do alcance"); }

__int128 abs128(__int128 v) { return v < 0 ? -v : v; }

__int128 mdc(__int128 a, __int128 b)
{
    a = abs128(a);
    b = abs128(b);
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

__int128 mul(__int128 a, __int128 b)
{
    __int128 r;
    if (__builtin_mul_overflow(a, b, &r)) estouro();
    return r;
}

__int128 add(__int128 a, __int128 b)
{
    __int128 r;
    if (__builtin_add_overflow(a, b, &r)) estouro();
    return r;
}

__int128 pot10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// n / d rounded to a whole number by the mode (d > 0).
__int128 divide(__int128 n, __int128 d, Arredondamento modo)
{
    const bool neg = n < 0;
    const __int128 a = abs128(n);
    __int128 q = a / d;
    const __int128 r = a % d;
    // r < d, so 2r fits whenever d does not sit at the very top of the range
    const __int128 r2 = mul(r, 2);
    switch (modo) {
    case Arredondamento::Truncate: break;
    case Arredondamento::HalfUp:
        if (r2 >= d) ++q;
        break;
    case Arredondamento::ABNT:
        if (r2 > d || (r2 == d && q % 2 == 1)) ++q;
        break;
    }
    return neg ? -q : q;
}

// The value times 10^casas, rounded. The whole part is split off first so n x 10^casas need not fit;
// with casas >= 1 it adds a multiple of ten, which leaves the parity of the last digit to the rest.
__int128 escalado(__int128 n, __int128 d, int casas, Arredondamento modo)
{
    if (casas == 0) return divide(n, d, modo);
    const __int128 p = pot10(casas);
    const __int128 q = n / d, r = n % d;  // r carries n's sign
    return add(mul(q, p), divide(mul(r, p), d, modo));
}

}  // namespace

Fracao Fracao::de(__int128 n, __int128 d)
{
    if (d == 0) throw std::domain_error("divisão por zero");
    if (d < 0) { n = -n; d = -d; }
    const __int128 g = mdc(n, d);
    Fracao f;
    f.n_ = g > 1 ? n / g : n;
    f.d_ = g > 1 ? d / g : d;
    return f;
}

Fracao::Fracao(Currency c) : Fracao(de(c.raw(), Currency::kOne)) {}

Fracao::Fracao(Decimal x) : Fracao(de(x.raw(), pot10(Decimal::kScale))) {}

Fracao Fracao::inteiro(int64_t n) { return de(n, 1); }

Fracao Fracao::operator+(const Fracao& o) const
{
    const __int128 g = mdc(d_, o.d_);
    const __int128 a = d_ / g, b = o.d_ / g;
    return de(add(mul(n_, b), mul(o.n_, a)), mul(d_, b));
}

Fracao Fracao::operator-() const { return de(-n_, d_); }

Fracao Fracao::operator-(const Fracao& o) const { return *this + (-o); }

Fracao Fracao::operator*(const Fracao& o) const
{
    // Cross-reduced first so the products stay small; denominators are never zero, so neither gcd is.
    const __int128 g1 = mdc(n_, o.d_), g2 = mdc(o.n_, d_);
    return de(mul(n_ / g1, o.n_ / g2), mul(d_ / g2, o.d_ / g1));
}

Fracao Fracao::operator/(const Fracao& o) const
{
    if (o.n_ == 0) throw std::domain_error("divisão por zero");
    return *this * de(o.d_, o.n_);
}

std::strong_ordering Fracao::operator<=>(const Fracao& o) const
{
    const __int128 esq = (*this - o).n_;
    return esq <=> __int128(0);
}

Currency Fracao::moeda(int casas, Arredondamento modo) const
{
    if (casas < 0) casas = 0;
    if (casas > Currency::kScale) casas = Currency::kScale;
    const __int128 v = escalado(n_, d_, casas, modo);
    return Currency::checked(mul(v, pot10(Currency::kScale - casas)));
}

Decimal Fracao::decimal(int casas, Arredondamento modo) const
{
    if (casas < 0) casas = 0;
    if (casas > Decimal::kScale) casas = Decimal::kScale;
    const __int128 v = escalado(n_, d_, casas, modo);
    return Decimal::fromRaw(mul(v, pot10(Decimal::kScale - casas)));
}

}  // namespace TelaVenda
