// Base64 and hexadecimal helpers over byte strings.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/ansistring.h"

// Standard alphabet, padded; with breakLines a line break (LF) after every 64 characters.
QByteArray EncodeBase64(const QByteArray &bytes, bool breakLines = false);
inline AnsiString EncodeBase64(const AnsiString &bytes, bool breakLines = false)
{
    return AnsiString(EncodeBase64(bytes.bytes(), breakLines));
}
// Blanks and line breaks are ignored; `ok`, when given, is false for any other character outside
// the alphabet (the result is then empty).
QByteArray DecodeBase64(const QByteArray &text, bool *ok = nullptr);
inline AnsiString DecodeBase64(const AnsiString &text, bool *ok = nullptr)
{
    return AnsiString(DecodeBase64(text.bytes(), ok));
}

// Two hexadecimal digits per byte, upper case unless told otherwise.
QString BinToHex(const QByteArray &bytes, bool upperCase = true);
// Pairs of hexadecimal digits (either case, blanks ignored); `ok` false (result empty) on an odd
// count or a non-hexadecimal character.
QByteArray HexToBin(const QString &hex, bool *ok = nullptr);
