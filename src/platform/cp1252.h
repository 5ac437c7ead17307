// Windows-1252 code page, pinned explicitly (never the locale).
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same value, as Windows itself does, so every byte 0x00-0xFF survives a
// round trip bytes -> text -> bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// The Unicode character of one byte.
char16_t toUnicode(unsigned char byte);

// The byte of one Unicode character, or -1 when the code page cannot hold it.
int fromUnicode(char32_t codePoint);

// Bytes to text.
QString decode(const QByteArray &bytes);

// Text to bytes; every character the code page cannot hold becomes `replacement` (one byte per
// code point, a surrogate pair counts as one). `ok`, when given, is false when any was replaced.
QByteArray encode(const QString &text, char replacement = '?', bool *ok = nullptr);

// True when every character of the text has a byte in the code page.
bool canEncode(const QString &text);

// The text as it comes out of the code page: characters it cannot hold become `replacement`.
QString passThrough(const QString &text, QChar replacement = QLatin1Char('?'));

// Text for a fixed-width field of a single-byte file: one character per code point, each one the
// code page holds. A control character (CR, LF, tab ...) becomes a blank; a character outside the
// code page becomes its plain letter (the base of its decomposition) or a blank. Its length is then
// the number of bytes it is written with.
QString singleByteText(QStringView text);

} // namespace Cp1252
