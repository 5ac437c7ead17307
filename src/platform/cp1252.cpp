#include "platform/cp1252.h"

#include <QHash>

namespace {

// 0x80 .. 0x9F; the undefined positions carry the C1 control of the same value.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

const QHash<char32_t, unsigned char> &reverseHigh()
{
    static const QHash<char32_t, unsigned char> table = [] {
        QHash<char32_t, unsigned char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

namespace Cp1252 {

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

int fromUnicode(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    auto it = reverseHigh().constFind(cp);
    if (it != reverseHigh().constEnd())
        return it.value();
    return -1;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray encode(const QString &text, char replacement, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        int b = fromUnicode(cp);
        if (b < 0) {
            all = false;
            out.append(replacement);
        } else {
            out.append(static_cast<char>(b));
        }
    }
    if (ok)
        *ok = all;
    return out;
}

bool canEncode(const QString &text)
{
    bool ok = true;
    encode(text, '?', &ok);
    return ok;
}

QString passThrough(const QString &text, QChar replacement)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (cp < 0x80) { // fast path
            out.append(text[i]);
            continue;
        }
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        int b = fromUnicode(cp);
        out.append(b < 0 ? replacement : QChar(toUnicode(static_cast<unsigned char>(b))));
    }
    return out;
}

QString singleByteText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (cp >= 0x20 && cp < 0x7F) { // fast path
            out.append(text[i]);
            continue;
        }
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) {
            out.append(QLatin1Char(' '));
            continue;
        }
        if (fromUnicode(cp) >= 0) {
            out.append(QChar(static_cast<char16_t>(cp)));
            continue;
        }
        QChar plain(u' ');
        const QString d = QChar::decomposition(cp);
        if (!d.isEmpty()) {
            const char16_t base = d[0].unicode();
            if ((base >= u'A' && base <= u'Z') || (base >= u'a' && base <= u'z') || (base >= u'0' && base <= u'9'))
                plain = QChar(base);
        }
        out.append(plain);
    }
    return out;
}

} // namespace Cp1252
