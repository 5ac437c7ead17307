#include "platform/base64hex.h"

QByteArray EncodeBase64(const QByteArray &bytes, bool breakLines)
{
    QByteArray b64 = bytes.toBase64();
    if (!breakLines)
        return b64;
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 64 + 1);
    for (qsizetype i = 0; i < b64.size(); i += 64) {
        if (i)
            out.append('\n');
        out.append(b64.mid(i, 64));
    }
    return out;
}

QByteArray DecodeBase64(const QByteArray &text, bool *ok)
{
    QByteArray clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t')
            continue;
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '+' || c == '/' || c == '=';
        if (!valid) {
            if (ok)
                *ok = false;
            return QByteArray();
        }
        clean.append(c);
    }
    auto r = QByteArray::fromBase64Encoding(clean, QByteArray::AbortOnBase64DecodingErrors);
    if (ok)
        *ok = static_cast<bool>(r);
    return r ? *r : QByteArray();
}

QString BinToHex(const QByteArray &bytes, bool upperCase)
{
    QString h = QString::fromLatin1(bytes.toHex());
    return upperCase ? h.toUpper() : h;
}

QByteArray HexToBin(const QString &hex, bool *ok)
{
    QByteArray digits;
    digits.reserve(hex.size());
    for (QChar c : hex) {
        if (c.isSpace())
            continue;
        const ushort u = c.unicode();
        const bool isHex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!isHex) {
            if (ok)
                *ok = false;
            return QByteArray();
        }
        digits.append(static_cast<char>(u));
    }
    if (digits.size() % 2) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    if (ok)
        *ok = true;
    return QByteArray::fromHex(digits);
}
