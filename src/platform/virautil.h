#pragma once

// Text helpers that the fiscal layer and the bank slips rely on. Pure functions over QString;
// upper-casing here is ASCII-only, so that lengths and positions never change.

#include <QString>
#include <QStringView>

namespace VIRaUtil {

// Only the digits 0-9 of the text.
QString OnlyNumber(QStringView text);
// Left-padded with `fill` to `width` (longer texts are kept whole unless `cut`, which keeps the
// rightmost `width` characters).
QString PadLeft(const QString &text, int width, QChar fill = QLatin1Char(' '), bool cut = false);
QString PadRight(const QString &text, int width, QChar fill = QLatin1Char(' '), bool cut = false);
// ASCII upper / lower case (other characters unchanged).
QString UpperAscii(QStringView text);
QString LowerAscii(QStringView text);
// Trim of both ends, the left or the right: blanks and control characters (<= U+0020).
QString TrimCtl(QStringView text);
// TrimCtl as a view into the text (no copy).
inline QStringView TrimCtlView(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}
QString TrimCtlLeft(QStringView text);
QString TrimCtlRight(QStringView text);
// Each accented Latin letter becomes its plain letter; any other character outside printable ASCII
// (32-126), line feed, carriage return and backspace becomes a blank (TiraAcentos).
QString TiraAcentos(QStringView text);
// The five XML special characters escaped (& < > " ').
QString EscapeXml(QStringView text);
// True when the text is not empty and holds only digits.
bool StrIsNumber(QStringView text);
// Position of the last occurrence, 1-based; 0 when absent.
int PosLast(QStringView sub, QStringView text);
// The text between the first `start` and the first `end` after it; empty when either is missing.
QString RetornarConteudoEntre(const QString &text, const QString &start, const QString &end);
// A decimal number with "." or "," as decimal mark (with both, the last one is the mark); `def`
// when empty or invalid.
double StringToFloatDef(const QString &text, double def);

} // namespace VIRaUtil
