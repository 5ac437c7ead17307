/*
 * Turns text into plainer forms for the rest of the program: digits only, fixed width, ASCII case,
 * trimmed, unaccented, XML-escaped, or read as a number. The functions are independent and keep no
 * state, and each returns a new value and leaves its argument as it was. Character tests go by
 * code value, not by locale, so only ASCII digits and letters count. Failure shows in the result
 * itself: an empty text, zero, false or the caller's default.
 */
#include "platform/virautil.h"

#include <QHash>

namespace VIRaUtil {

QString OnlyNumber(QStringView text)
{
    QString out;
    out.reserve(text.size());
    if (text.isEmpty()) return out;
    // Written in place (a field of a return read a line at a time): a character appended at a time
    // cost a call each.
    out.resize(text.size());
    // The pointer stays good through the loop because the text is not resized until the final
    // truncate, and n cannot pass the input's length.
    QChar *p = out.data();
    qsizetype n = 0;
    for (QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9') p[n++] = c;
    out.truncate(n);
    return out;
}

// Without cut a longer text comes back whole, so width is only a minimum. With cut the rightmost
// characters stay: "12345" at width 3 gives "345".
QString PadLeft(const QString &text, int width, QChar fill, bool cut)
{
    if (text.size() >= width)
        return cut ? text.right(width) : text;
    return QString(width - text.size(), fill) + text;
}

QString PadRight(const QString &text, int width, QChar fill, bool cut)
{
    if (text.size() >= width)
        return cut ? text.left(width) : text;
    return text + QString(width - text.size(), fill);
}

QString UpperAscii(QStringView text)
{
    QString out = text.toString();
    QChar *d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        ushort u = d[i].unicode();
        if (u >= 'a' && u <= 'z')
            d[i] = QChar(u - 32);
    }
    return out;
}

QString LowerAscii(QStringView text)
{
    QString out = text.toString();
    QChar *d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        ushort u = d[i].unicode();
        if (u >= 'A' && u <= 'Z')
            d[i] = QChar(u + 32);
    }
    return out;
}

QString TrimCtl(QStringView text)
{
    return TrimCtlView(text).toString();
}

// Drops code 32 and everything below it, so tabs and line breaks go too, while a no-break space
// (160) stays.
QString TrimCtlLeft(QStringView text)
{
    qsizetype b = 0;
    while (b < text.size() && text[b].unicode() <= 32)
        ++b;
    return text.mid(b).toString();
}

QString TrimCtlRight(QStringView text)
{
    qsizetype e = text.size();
    while (e > 0 && text[e - 1].unicode() <= 32)
        --e;
    return text.left(e).toString();
}

namespace {
QChar plainLetter(QChar c)
{
    switch (c.unicode()) {
    case 0x00AA: return QLatin1Char('a'); // ª
    case 0x00BA: return QLatin1Char('o'); // º
    case 0x00B0: return QLatin1Char('o'); // °
    case 0x00C6: return QLatin1Char('A'); // Æ (no decomposition)
    case 0x00E6: return QLatin1Char('a');
    case 0x00D8: return QLatin1Char('O'); // Ø
    case 0x00F8: return QLatin1Char('o');
    case 0x0110: return QLatin1Char('D'); // Đ
    case 0x0111: return QLatin1Char('d');
    case 0x0141: return QLatin1Char('L'); // Ł
    case 0x0142: return QLatin1Char('l');
    default: break;
    }
    // Only canonical decompositions count, and one level of them: é gives e, but ế gives ê first,
    // which is no ASCII letter, so the result is null.
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty()) {
            ushort b = d[0].unicode();
            if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
                return d[0];
        }
    }
    return QChar();
}
} // namespace

// Each UTF-16 unit yields exactly one, so length and positions are kept. What has no plain letter,
// a tab included, becomes a space.
QString TiraAcentos(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        ushort u = c.unicode();
        if ((u >= 32 && u <= 126) || u == 8 || u == 10 || u == 13) {
            out.append(c);
            continue;
        }
        QChar p = plainLetter(c);
        out.append(p.isNull() ? QLatin1Char(' ') : p);
    }
    return out;
}

QString EscapeXml(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    // A single pass keeps the inserted ampersands from being escaped again, but text that is
    // already escaped gets escaped twice.
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out.append(c);
        }
    }
    return out;
}

bool StrIsNumber(QStringView text)
{
    // Empty text is no number, so callers may index the first digit after a true result.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

int PosLast(QStringView sub, QStringView text)
{
    if (sub.isEmpty())
        return 0;
    // The position counts from 1, and a missing sub turns -1 into 0.
    return static_cast<int>(text.lastIndexOf(sub)) + 1;
}

QString RetornarConteudoEntre(const QString &text, const QString &start, const QString &end)
{
    qsizetype i = text.indexOf(start);
    if (i < 0)
        return QString();
    i += start.size();
    // Searching from past the start marker ignores an earlier end marker: "][x]" between "[" and
    // "]" gives "x".
    qsizetype j = text.indexOf(end, i);
    if (j < 0)
        return QString();
    return text.mid(i, j - i);
}

double StringToFloatDef(const QString &text, double def)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return def;
    // The last point or comma is taken as the decimal mark and the others are dropped: "1.234,56"
    // gives 1234.56, but "1.234" gives 1.234.
    qsizetype lastSep = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))
            lastSep = i;
    QString norm;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')) {
            if (i == lastSep)
                norm.append(QLatin1Char('.'));
            continue;
        }
        norm.append(t[i]);
    }
    bool ok = false;
    double d = norm.toDouble(&ok);
    return ok ? d : def;
}

} // namespace VIRaUtil
