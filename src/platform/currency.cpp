/*
 * Reads, prints, rounds and multiplies amounts held as 64-bit counts of ten-thousandths, widening
 * products, quotients and rounded values to 128 bits and narrowing them only after a range check.
 * Both text readers go through lerTexto and differ only in how they report a refusal. The two
 * quotients and the product share currencyDivRound, while printing and roundTo share roundToStep.
 * toStringBR only rearranges what toString has already rounded.
 */
#include "platform/currency.h"

#include <stdexcept>

namespace {

// Indexed by kScale - decimals, this gives the step of a rounding: two decimals use 100
// ten-thousandths, none uses 10000. Callers must first bring decimals into 0..4.
constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

}  // namespace

void currencyOutOfRange()
{
    throw ECurrencyRange(QStringLiteral("Valor fora do limite dos valores monetários (de -922.337.203.685.477,5807 "
                                        "a 922.337.203.685.477,5807)."));
}

// The work is done on magnitudes and the sign put back last, so halves move away from zero on both
// sides: -25 / 10 gives 2 remainder 5, becomes 3, returns -3.
int64_t currencyDivRound(__int128 num, __int128 den)
{
    if (den == 0)
        throw std::domain_error("divisão por zero");
    if (den < 0) { num = -num; den = -den; }
    const bool neg = num < 0;
    __int128 a = neg ? -num : num;
    __int128 q = a / den;
    __int128 r = a % den;
    if (r * 2 >= den)
        ++q;
    // Tested on the magnitude, so INT64_MIN is refused too and the range stays symmetric.
    if (q > INT64_MAX)
        currencyOutOfRange();
    return static_cast<int64_t>(neg ? -q : q);
}

namespace {

// n / step rounded half away from zero, times step, without leaving 128 bits.
__int128 roundToStep(__int128 n, int64_t step)
{
    const bool neg = n < 0;
    const __int128 a = neg ? -n : n;
    __int128 q = a / step;
    if ((a % step) * 2 >= step) ++q;
    return (neg ? -q : q) * step;
}

}  // namespace

Currency Currency::fromString(QStringView text, bool* ok)
{
    Currency c;
    const bool lido = lerTexto(text, c) == Leitura::Ok;
    if (ok) *ok = lido;
    return lido ? c : Currency();
}

// Writes `out` only on Ok. A separator that occurs alone is decimal, so "1.234" is 1.2340, and
// "1.234.567" is invalid because its first dot is no digit.
Currency::Leitura Currency::lerTexto(QStringView text, Currency& out)
{
    QStringView s = text.trimmed();
    if (s.isEmpty())
        return Leitura::Invalido;
    bool neg = false;
    qsizetype i = 0;
    if (s[0] == u'-' || s[0] == u'+') { neg = s[0] == u'-'; i = 1; }
    const qsizetype lastDot = s.lastIndexOf(u'.');
    const qsizetype lastComma = s.lastIndexOf(u',');
    qsizetype sep = -1;
    QChar group;
    if (lastDot >= 0 && lastComma >= 0) {
        sep = std::max(lastDot, lastComma);
        // Group marks are skipped wherever they stand before the decimal separator; the groups
        // need not have three digits.
        group = sep == lastDot ? u',' : u'.';
    } else if (lastDot >= 0) {
        sep = lastDot;
    } else if (lastComma >= 0) {
        sep = lastComma;
    }
    __int128 units = 0;
    int digits = 0;
    // Only noted here, so that the rest of the text is still checked: a long number followed by a
    // letter is Invalido, not ForaDoLimite.
    bool foraDoLimite = false;
    for (qsizetype k = i; k < (sep >= 0 ? sep : s.size()); ++k) {
        const QChar c = s[k];
        if (!group.isNull() && c == group) continue;
        // isDigit also accepts the decimal digits of other scripts, which the subtraction of '0'
        // would turn into wrong values.
        if (!c.isDigit() || c.unicode() > '9') return Leitura::Invalido;
        units = units * 10 + (c.unicode() - '0');
        ++digits;
        if (units > (__int128)922337203685477LL) foraDoLimite = true;
        if (units > (__int128)1000000000000000000LL) units = 1000000000000000000LL;  // only the verdict matters now
    }
    __int128 frac = 0;
    int fracDigits = 0;
    // The first dropped decimal alone decides the rounding: 1.00005 gives 10001, 1.000049 gives
    // 10000.
    int roundDigit = -1;
    if (sep >= 0) {
        for (qsizetype k = sep + 1; k < s.size(); ++k) {
            const QChar c = s[k];
            if (!c.isDigit() || c.unicode() > '9') return Leitura::Invalido;
            if (fracDigits < kScale) { frac = frac * 10 + (c.unicode() - '0'); ++fracDigits; }
            else if (roundDigit < 0) roundDigit = c.unicode() - '0';
            ++digits;
        }
    }
    // Refuses a lone sign or separator, while ".5" and "5." pass.
    if (digits == 0) return Leitura::Invalido;
    while (fracDigits < kScale) { frac *= 10; ++fracDigits; }
    __int128 v = units * kOne + frac;
    if (roundDigit >= 5) ++v;
    // The whole part can be within its limit and the fraction still push the total over:
    // 922337203685477.5808 is stopped here, before the cast.
    if (foraDoLimite || v > kMaxRaw) return Leitura::ForaDoLimite;
    out = fromRaw(static_cast<int64_t>(neg ? -v : v));
    return Leitura::Ok;
}

Currency Currency::parse(QStringView text)
{
    Currency c;
    switch (lerTexto(text, c)) {
    case Leitura::Ok: return c;
    case Leitura::ForaDoLimite:
        throw ECurrencyRange(QStringLiteral("O valor \"%1\" está fora do limite dos valores monetários (de "
                                            "-922.337.203.685.477,5807 a 922.337.203.685.477,5807).")
                                 .arg(text.trimmed().toString()));
    case Leitura::Invalido: break;
    }
    throw EConvertError(QStringLiteral("\"%1\" não é um valor monetário válido.").arg(text.toString()));
}

Currency Currency::fromDouble(double value)
{
    // Through the shortest decimal text of the double, so 0.29 stays 0.2900 and not 0.2899.
    return fromString(QString::number(value, 'f', 6));
}

QString Currency::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > kScale) decimals = kScale;
    // Rounded in 128 bits: the largest amounts print as they are, without wrapping.
    const __int128 r = roundToStep(v_, kPow10[kScale - decimals]);
    const __int128 a = r < 0 ? -r : r;
    // written backwards into a buffer, then one string: amounts are formatted per line of a sale
    char texto[48];
    char* const fim = texto + sizeof texto;
    char* p = fim;
    if (decimals > 0) {
        int64_t frac = static_cast<int64_t>(a % kOne) / kPow10[kScale - decimals];
        for (int i = 0; i < decimals; ++i, frac /= 10) *--p = static_cast<char>('0' + frac % 10);
        *--p = '.';
    }
    qulonglong inteiro = static_cast<qulonglong>(a / kOne);
    // Runs at least once, so amounts below one unit print a leading 0.
    do {
        *--p = static_cast<char>('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro > 0);
    // The sign comes from the rounded value: -0.0040 at two decimals prints "0.00", without a
    // minus.
    if (r < 0) *--p = '-';
    return QString::fromLatin1(p, fim - p);
}

QString Currency::toStringBR(int decimals, bool grouped) const
{
    QString s = toString(decimals);
    const qsizetype dot = s.indexOf(u'.');
    QString intPart = dot >= 0 ? s.left(dot) : s;
    const QString fracPart = dot >= 0 ? s.mid(dot + 1) : QString();
    if (grouped) {
        // The minus is set aside, or "-123456" would be grouped as "-.123.456".
        const bool neg = intPart.startsWith(u'-');
        QString digits = neg ? intPart.mid(1) : intPart;
        // Going from right to left keeps the remaining positions valid: 1234567 gets its dots at
        // 4, then at 1.
        for (qsizetype p = digits.size() - 3; p > 0; p -= 3)
            digits.insert(p, u'.');
        intPart = neg ? u'-' + digits : digits;
    }
    return fracPart.isEmpty() ? intPart : intPart + u',' + fracPart;
}

Currency Currency::roundTo(int decimals) const
{
    if (decimals >= kScale) return *this;
    if (decimals < 0) decimals = 0;
    // Rounding up near the limit can leave the range, and then raises ECurrencyRange.
    return checked(roundToStep(v_, kPow10[kScale - decimals]));
}

Currency Currency::truncateTo(int decimals) const
{
    if (decimals >= kScale) return *this;
    if (decimals < 0) decimals = 0;
    const int64_t step = kPow10[kScale - decimals];
    // Integer division drops the remainder towards zero, so -1.2399 at two decimals gives -1.23.
    // The magnitude never grows, so no range check is needed.
    return fromRaw((v_ / step) * step);
}

Currency Currency::roundABNT(int decimals) const
{
    if (decimals >= kScale) return *this;
    if (decimals < 0) decimals = 0;
    const int64_t step = kPow10[kScale - decimals];
    const bool neg = v_ < 0;
    const int64_t a = neg ? -v_ : v_;
    int64_t q = a / step;
    const int64_t r = a % step;
    // Greater than half rounds up, less than half down; exactly half rounds to the even digit.
    if (r * 2 > step || (r * 2 == step && (q % 2) == 1))
        ++q;
    const __int128 out = static_cast<__int128>(q) * step;
    return checked(neg ? -out : out);
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries the scale twice, and dividing by kOne removes one: 1.5 * 2.25 is
    // 15000 * 22500 / 10000 = 33750, that is 3.3750.
    return checked(currencyDivRound(static_cast<__int128>(v_) * o.v_, kOne));
}

Currency Currency::operator/(Currency o) const
{
    // The dividend is scaled up first because the two scales cancel: 1 / 3 is 10000 * 10000 /
    // 30000 = 3333, that is 0.3333.
    return checked(currencyDivRound(static_cast<__int128>(v_) * kOne, o.v_));
}

Currency Currency::operator/(int64_t n) const
{
    // `n` is a plain number without scale, so the raw value is divided directly: 10.00 / 3 gives
    // 33333, that is 3.3333.
    return checked(currencyDivRound(v_, n));
}
