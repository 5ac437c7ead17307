#include "platform/decimal.h"

#include <QLocale>

namespace {
constexpr __int128 kOne = 10000000000LL;
// 38 digits fit in the count; keep the integer part to 25 digits.
constexpr __int128 kLimiteInteiro = static_cast<__int128>(1000000000000000000LL) * 10000000;
} // namespace

Decimal Decimal::fromInt(qint64 units) { return fromRaw(static_cast<__int128>(units) * kOne); }

Decimal Decimal::fromString(QStringView text, bool *ok)
{
    if (ok)
        *ok = false;
    QStringView s = text.trimmed();
    if (s.isEmpty())
        return {};
    bool neg = false;
    qsizetype i = 0;
    if (s[0] == u'-' || s[0] == u'+') {
        neg = s[0] == u'-';
        i = 1;
    }
    __int128 inteiro = 0, frac = 0;
    int casas = 0, digitos = 0;
    bool arredonda = false, depois = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'.' || c == u',') {
            if (depois)
                return {};
            depois = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return {};
        ++digitos;
        if (!depois) {
            inteiro = inteiro * 10 + (c - u'0');
            if (inteiro >= kLimiteInteiro)
                return {};
        } else if (casas < kScale) {
            frac = frac * 10 + (c - u'0');
            ++casas;
        } else if (casas == kScale) {
            arredonda = c >= u'5';
            ++casas;
        }
    }
    if (digitos == 0)
        return {};
    for (int k = casas; k < kScale; ++k)
        frac *= 10;
    __int128 v = inteiro * kOne + frac + (arredonda ? 1 : 0);
    if (ok)
        *ok = true;
    return fromRaw(neg ? -v : v);
}

Decimal Decimal::fromDouble(double value)
{
    QString t = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (t.contains(u'e') || t.contains(u'E'))
        t = QString::number(value, 'f', kScale + 1);
    return fromString(t);
}

QString Decimal::toString(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > kScale)
        decimals = kScale;
    __int128 passo = 1;
    for (int k = decimals; k < kScale; ++k)
        passo *= 10;
    const bool neg = v_ < 0;
    __int128 a = neg ? -v_ : v_;
    __int128 q = a / passo;
    if ((a % passo) * 2 >= passo && passo > 1)
        ++q;
    __int128 div = 1;
    for (int k = 0; k < decimals; ++k)
        div *= 10;
    __int128 ip = q / div, fp = q % div;
    QString ints;
    do {
        ints.prepend(QChar(u'0' + static_cast<int>(ip % 10)));
        ip /= 10;
    } while (ip > 0);
    QString out = (neg && q != 0) ? QStringLiteral("-") : QString();
    out += ints;
    if (decimals > 0) {
        QString fs(decimals, u'0');
        for (int k = decimals - 1; k >= 0; --k) {
            fs[k] = QChar(u'0' + static_cast<int>(fp % 10));
            fp /= 10;
        }
        out += u'.' + fs;
    }
    return out;
}

Currency Decimal::toCurrency() const
{
    const bool neg = v_ < 0;
    __int128 a = neg ? -v_ : v_;
    __int128 q = a / 1000000;
    if ((a % 1000000) * 2 >= 1000000)
        ++q;
    return Currency::fromRaw(static_cast<int64_t>(neg ? -q : q));
}

double Decimal::toDouble() const { return toString(kScale).toDouble(); }
