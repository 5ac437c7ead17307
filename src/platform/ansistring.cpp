#include "platform/ansistring.h"

#include "platform/cp1252.h"

AnsiString AnsiString::fromCp1252(const QString &text, bool *ok)
{
    return AnsiString(Cp1252::encode(text, '?', ok));
}

AnsiString AnsiString::fromRawChars(const QString &chars)
{
    QByteArray out;
    out.resize(chars.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        ushort u = chars[i].unicode();
        out[i] = u <= 0xFF ? static_cast<char>(u) : '?';
    }
    return AnsiString(std::move(out));
}

QString AnsiString::toCp1252Text() const
{
    return Cp1252::decode(m_bytes);
}

QString AnsiString::toRawChars() const
{
    return QString::fromLatin1(m_bytes);
}

bool AnsiString::isValidUtf8() const
{
    const auto *p = reinterpret_cast<const unsigned char *>(m_bytes.constData());
    const qsizetype n = m_bytes.size();
    qsizetype i = 0;
    while (i < n) {
        unsigned char c = p[i];
        int extra;
        char32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) return false;
            unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // overlong forms, surrogates and values past U+10FFFF are invalid
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000))
            return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
