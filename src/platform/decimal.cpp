/*
 * Keeps decimal values as 128-bit integer counts of 10^-10 units and parses, prints, rounds,
 * multiplies and divides them. Arithmetic rounding goes through divRounded, which sees magnitudes
 * only: the sign is taken off before and put back after, so negative values round as mirror images
 * of positive ones. toString rounds first and then hands the magnitude to texto, which writes the
 * digits backwards into a buffer.
 */
#include "platform/decimal.h"

#include <QLocale>

#include <stdexcept>

namespace {

// n must lie between 0 and 38, as 10^38 is the largest power of ten a signed 128-bit integer
// holds.
constexpr __int128 pow10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

constexpr __int128 kOne = pow10(Decimal::kScale);
// Beyond this an intermediate product could overflow 128 bits.
constexpr __int128 kLimit = pow10(38);

__int128 abs128(__int128 v) { return v < 0 ? -v : v; }

// q = a / step with the rounding rule on the dropped digits (a >= 0, step > 0).
__int128 divRounded(__int128 a, __int128 step, Decimal::Rounding mode)
{
    __int128 q = a / step;
    const __int128 r = a % step;
    switch (mode) {
    case Decimal::Rounding::Truncate:
        break;
    case Decimal::Rounding::HalfUp:
        if (r * 2 >= step) ++q;
        break;
    // 25 / 10 stays at 2 here, because 2 is even, and 35 / 10 goes to 4; HalfUp would give 3 and
    // 4.
    case Decimal::Rounding::ABNT:
        // Above half up, below half down, exactly half to the even last digit.
        if (r * 2 > step || (r * 2 == step && (q % 2) == 1)) ++q;
        break;
    }
    return q;
}

__int128 signedDiv(__int128 num, __int128 den, Decimal::Rounding mode)
{
    if (den == 0) throw std::domain_error("divisão por zero");
    // Moves the divisor's sign into the dividend, so the single test on num gives the sign of the
    // quotient.
    if (den < 0) { num = -num; den = -den; }
    const bool neg = num < 0;
    const __int128 q = divRounded(abs128(num), den, mode);
    return neg ? -q : q;
}

// The digits of a (>= 0) written backwards, ending at `fim`; returns where they begin.
char* digitosAte(__int128 a, char* fim)
{
    while (a > static_cast<__int128>(UINT64_MAX)) {
        *--fim = static_cast<char>('0' + static_cast<int>(a % 10));
        a /= 10;
    }
    uint64_t b = static_cast<uint64_t>(a);
    // Runs at least once, so zero still writes a digit and the text is "0.5", not ".5".
    do {
        *--fim = static_cast<char>('0' + b % 10);
        b /= 10;
    } while (b > 0);
    return fim;
}

// [-]whole.fraction of |a| with `decimals` digits of its fraction (a scaled by kOne); with
// `semZeros` the fraction's trailing zeros (and a point left alone) are dropped.
QString texto(bool negativo, __int128 a, int decimals, bool semZeros)
{
    char buf[96];
    char* const fim = buf + sizeof buf;
    char* p = fim;
    // Cuts the surplus digits without rounding; a caller wanting fewer than ten decimals rounds
    // first.
    uint64_t frac = static_cast<uint64_t>((a % kOne) / pow10(Decimal::kScale - decimals));
    if (semZeros)
        while (decimals > 0 && frac % 10 == 0) {
            frac /= 10;
            --decimals;
        }
    if (decimals > 0) {
        // Counts places rather than the digits of frac, so leading zeros survive: 0.05 with two
        // decimals has frac = 5 and writes "05".
        for (int i = 0; i < decimals; ++i, frac /= 10) *--p = static_cast<char>('0' + frac % 10);
        *--p = '.';
    }
    p = digitosAte(a / kOne, p);
    if (negativo) *--p = '-';
    return QString::fromLatin1(p, fim - p);
}

}  // namespace

Decimal Decimal::fromInt(int64_t units)
{
    return fromRaw(static_cast<__int128>(units) * kOne);
}

Decimal Decimal::fromString(QStringView text, bool *ok)
{
    if (ok) *ok = false;
    QStringView s = text.trimmed();
    if (s.isEmpty()) return {};
    bool neg = false;
    qsizetype i = 0;
    if (s[0] == u'-' || s[0] == u'+') { neg = s[0] == u'-'; i = 1; }
    const qsizetype lastDot = s.lastIndexOf(u'.');
    const qsizetype lastComma = s.lastIndexOf(u',');
    qsizetype sep = -1;
    QChar group;
    // With both marks present the later one is the decimal mark and the other groups: "1.234,56"
    // and "1,234.56" both give 1234.56. With one kind its last occurrence is the decimal mark, so
    // "1.234" is 1.234 and "1.234.567" is refused at its first dot.
    if (lastDot >= 0 && lastComma >= 0) {
        sep = std::max(lastDot, lastComma);
        group = sep == lastDot ? u',' : u'.';
    } else {
        sep = std::max(lastDot, lastComma);
    }
    __int128 units = 0;
    int digits = 0;
    for (qsizetype k = i; k < (sep >= 0 ? sep : s.size()); ++k) {
        const QChar c = s[k];
        if (!group.isNull() && c == group) continue;
        if (c < u'0' || c > u'9') return {};
        units = units * 10 + (c.unicode() - '0');
        ++digits;
        // Tested after each digit, so neither the next multiplication by ten nor units * kOne
        // below can overflow.
        if (units > pow10(27)) return {};
    }
    __int128 frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    if (sep >= 0) {
        for (qsizetype k = sep + 1; k < s.size(); ++k) {
            const QChar c = s[k];
            if (c < u'0' || c > u'9') return {};
            // The eleventh decimal alone decides a half-up rounding; later ones are only checked
            // to be digits.
            if (fracDigits < kScale) { frac = frac * 10 + (c.unicode() - '0'); ++fracDigits; }
            else if (roundDigit < 0) roundDigit = c.unicode() - '0';
            ++digits;
        }
    }
    // Refuses a lone sign or mark, while "5." and ".5" pass.
    if (digits == 0) return {};
    while (fracDigits < kScale) { frac *= 10; ++fracDigits; }
    __int128 v = units * kOne + frac;
    // The carry reaches the whole part by itself: 0.99999999995 leaves ten nines in frac, and
    // adding one makes v 10^10, which is 1.
    if (roundDigit >= 5) ++v;
    if (ok) *ok = true;
    return fromRaw(neg ? -v : v);
}

Currency Decimal::toCurrency(Rounding mode) const
{
    // 1.23445 is 12344.5 steps of 10^-4, so HalfUp gives 1.2345 and ABNT 1.2344.
    const __int128 q = signedDiv(v_, pow10(kScale - Currency::kScale), mode);
    if (q > INT64_MAX || q < INT64_MIN) throw std::overflow_error("valor fora do alcance da moeda");
    return Currency::fromRaw(static_cast<int64_t>(q));
}

Decimal Decimal::round(int decimals, Rounding mode) const
{
    if (decimals >= kScale) return *this;
    if (decimals < 0) decimals = 0;
    const __int128 step = pow10(kScale - decimals);
    // Multiplying back restores the scale: 2.345 to two places is 234.5 steps, giving 2.35 with
    // HalfUp and 2.34 with ABNT.
    return fromRaw(signedDiv(v_, step, mode) * step);
}

__int128 Decimal::wholeUnits() const
{
    return v_ / kOne;
}

QString Decimal::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > kScale) decimals = kScale;
    const Decimal r = roundTo(decimals);
    // The sign comes from the rounded value, so -0.001 with two decimals prints "0.00".
    return texto(r.v_ < 0, abs128(r.v_), decimals, false);
}

QString Decimal::toShortString(QChar separator) const
{
    QString s = texto(v_ < 0, abs128(v_), kScale, true);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    if (separator != u'.') s.replace(u'.', separator);
    return s;
}

Decimal Decimal::operator*(Decimal o) const
{
    const __int128 a = abs128(v_), b = abs128(o.v_);
    // Split one factor so no partial product leaves 128 bits.
    const __int128 bHigh = b / kOne, bLow = b % kOne;
    if (bHigh != 0 && a > kLimit / bHigh) throw std::overflow_error("produto fora do alcance");
    if (bLow != 0 && a > kLimit / bLow) {
        // a * bLow could overflow: scale a down first (keeps ten decimals).
        const __int128 aHigh = a / kOne, aLow = a % kOne;
        // Splits a as well: a * bLow / kOne equals aHigh * bLow + aLow * bLow / kOne, and only the
        // last term has digits to round.
        __int128 r = a * bHigh + aHigh * bLow + divRounded(aLow * bLow, kOne, Rounding::HalfUp);
        return fromRaw(((v_ < 0) != (o.v_ < 0)) ? -r : r);
    }
    // For 2.5 * 1.5, a * bHigh is 25000000000 and the rounded part adds 12500000000, together
    // 3.75.
    const __int128 r = a * bHigh + divRounded(a * bLow, kOne, Rounding::HalfUp);
    return fromRaw(((v_ < 0) != (o.v_ < 0)) ? -r : r);
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.v_ == 0) throw std::domain_error("divisão por zero");
    const __int128 a = abs128(v_);
    // The dividend is scaled by 10^10 before the division, so it may be at most 10^18 units,
    // whatever the divisor.
    if (a > kLimit / kOne) throw std::overflow_error("quociente fora do alcance");
    const __int128 q = divRounded(a * kOne, abs128(o.v_), Rounding::HalfUp);
    return fromRaw(((v_ < 0) != (o.v_ < 0)) ? -q : q);
}

Currency operator*(Currency c, Decimal d)
{
    return (Decimal::fromCurrency(c) * d).toCurrency(Decimal::Rounding::HalfUp);
}

Decimal Decimal::fromDouble(double value)
{
    QString t = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // fromString takes no exponent, so such values are written out in full, with one digit beyond
    // the scale for its rounding. Text it refuses, such as that of NaN or infinity, ends as zero.
    if (t.contains(u'e') || t.contains(u'E'))
        t = QString::number(value, 'f', kScale + 1);
    return fromString(t);
}

double Decimal::toDouble() const { return toString(kScale).toDouble(); }

QString Decimal::toStringBR(int decimals, bool grouped) const
{
    QString s = toString(decimals);
    const qsizetype ponto = s.indexOf(QLatin1Char('.'));
    if (ponto >= 0)
        s[ponto] = QLatin1Char(',');
    if (grouped) {
        const qsizetype inicio = s.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Works from right to left, so an insertion does not shift the positions still to come.
        // Stopping above inicio keeps a dot from landing before the first digit: "-123456,00"
        // becomes "-123.456,00".
        for (qsizetype i = (ponto >= 0 ? ponto : s.size()) - 3; i > inicio; i -= 3)
            s.insert(i, QLatin1Char('.'));
    }
    return s;
}
