/*
 * Builds the XML text of a document field by field and, when a TXT layout is loaded, fills a
 * parallel set of pipe-delimited records with the same values. The wCampo overloads turn a typed
 * value into text and settle whether it counts as empty, then meet in emitir, which pads, checks
 * lengths, records alerts and appends the element. Groups go through escreverGrupo, which also
 * keeps the tag path shown in alerts and the indentation level. Both outputs share the current
 * level id: wGrupo or gtNivel must set it before the fields, because gtCampo fills placeholders
 * only in records marked with that id. The layout has to be set before the first group, and
 * gtAjustarRegistros comes after the last field, since it strips the marks gtCampo searches by.
 */
#include "fiscal/framework/gerador.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/gravacao_inteira.h"
#include "platform/virautil.h"
#include "platform/cp1252.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"
#include "platform/exception.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <limits>

using VIRaUtil::OnlyNumber;
using VIRaUtil::PadLeft;
using VIRaUtil::UpperAscii;

namespace {

// A placeholder runs from a bar to this character, as in "|CEP¨". Matching both ends keeps a field
// from hitting another whose name merely begins with its own.
const QChar kTrema(0x00A8);
QString textoCurrency(const Currency &c); // "¨", the end mark of a TXT field placeholder

// A type listed here gets its length limits widened in emitir and is formatted straight from
// Currency or Decimal in wCampo. FormatarValor repeats the same list of cases, so a new decimal
// type has to be added in both places.
bool isDecimal(TpcnTipoCampo t)
{
    switch (t) {
    case tcDe1: case tcDe2: case tcDe3: case tcDe4: case tcDe5: case tcDe6: case tcDe7: case tcDe8: case tcDe10:
        return true;
    default:
        return false;
    }
}

// Types whose text emitir fills with zeros on the left up to the minimum length. tcNumStr is among
// them although it is text, so "7" with a minimum of 3 becomes "007".
bool isPadded(TpcnTipoCampo t)
{
    return t == tcInt || t == tcInt64 || t == tcNumStr || isDecimal(t);
}

// ---- exact decimal text ---------------------------------------------------------------------

struct DecimalTexto {
    // May stay true for a zero such as "-0.00"; formatDecimal leaves the sign out when no digit
    // other than zero remains.
    bool neg = false;
    QString intDigits;  // without leading zeros, possibly empty
    QString fracDigits; // possibly empty
    // Looks at digits only: two empty strings count as zero, and the sign plays no part.
    bool isZero() const
    {
        for (QChar c : intDigits) if (c != QLatin1Char('0')) return false;
        for (QChar c : fracDigits) if (c != QLatin1Char('0')) return false;
        return true;
    }
};

// Works on the characters alone, so no binary rounding enters. Either "." or "," may be the
// decimal mark, but not both, so "1.234,56" is refused. `out` is left untouched on failure.
// Example: "1.5e-3" gives the digits "15" with the point at 1 - 3 = -2; two zeros go in front, and
// the result is no integer digits and the fraction "0015".
bool parseDecimalText(const QString &in, DecimalTexto &out)
{
    // Static so that the expression is compiled once. Limiting the exponent to four digits also
    // bounds how many zeros the padding below can add.
    static const QRegularExpression re(
        QStringLiteral("^([+-])?([0-9]*)(?:[.,]([0-9]*))?(?:[eE]([+-]?[0-9]{1,4}))?$"));
    const QString s = in.trimmed();
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    QString ip = m.captured(2), fp = m.captured(3);
    // The expression accepts an empty text, a lone sign and a lone separator, since both digit
    // runs are optional; this test refuses them.
    if (ip.isEmpty() && fp.isEmpty())
        return false;
    int exp = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    QString all = ip + fp;
    qsizetype point = ip.size() + exp; // position of the decimal point in `all`
    // The point must fall inside `all` before the split, so zeros fill the gap on whichever side
    // it lies: "12e3" puts it at 5 and gives "12000".
    if (point < 0) {
        all = QString(-point, QLatin1Char('0')) + all;
        point = 0;
    } else if (point > all.size()) {
        all += QString(point - all.size(), QLatin1Char('0'));
    }
    out.neg = m.captured(1) == QLatin1String("-");
    out.intDigits = all.left(point);
    out.fracDigits = all.mid(point);
    // Removing all leading zeros makes "007" and "7" the same value; formatDecimal puts back a
    // single "0" when nothing is left.
    while (!out.intDigits.isEmpty() && out.intDigits[0] == QLatin1Char('0'))
        out.intDigits.remove(0, 1);
    return true;
}

// Brings each accepted type to text and lets parseDecimalText read it. Null values, non-finite
// numbers and other types, such as a boolean, return false, which FormatarValor turns into a fixed
// zero text.
bool variantToDecimal(const QVariant &v, DecimalTexto &out)
{
    if (!v.isValid() || v.isNull())
        return false;
    const QMetaType mt = v.metaType();
    // Currency and TDateTime are compared before the switch because the ids of registered types
    // are given at run time and can't be case labels.
    if (mt == QMetaType::fromType<Currency>())
        return parseDecimalText(v.value<Currency>().toString(4), out);
    if (mt == QMetaType::fromType<TDateTime>()) {
        return parseDecimalText(QString::number(v.value<TDateTime>().toDouble(), 'g', QLocale::FloatingPointShortest), out);
    }
    switch (mt.id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return parseDecimalText(v.toString(), out);
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        // The shortest text that reads back as the same double is used, so 0.1 is taken as "0.1"
        // and not as its long binary expansion.
        return parseDecimalText(QString::number(d, 'g', QLocale::FloatingPointShortest), out);
    }
    case QMetaType::QString: case QMetaType::QByteArray:
        return parseDecimalText(v.toString(), out);
    default:
        return false;
    }
}

// Rounded half away from zero to `n` decimals.
QString formatDecimal(const DecimalTexto &d, int n, QChar sep)
{
    // Integer and fraction digits are rounded as one string, so that a carry can cross the point.
    // With 9.995 and two places, "999" plus the carry becomes "1000", which is cut again two
    // digits from the right and gives "10.00".
    QString ip = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    QString fp = d.fracDigits;
    // Guarantees that position `n`, the digit that decides the rounding, exists even for a value
    // with fewer decimals.
    if (fp.size() < n + 1)
        fp += QString(n + 1 - fp.size(), QLatin1Char('0'));
    // Only the first dropped digit counts, and the sign is added later, so -1.25 at one place
    // becomes -1.3.
    const bool up = fp[n].unicode() >= '5';
    QString digits = ip + fp.left(n);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit, so every digit was a nine and the number grows by
        // one place.
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    QString ipart = digits.left(digits.size() - n), fpart = digits.right(n);
    while (ipart.size() > 1 && ipart[0] == QLatin1Char('0'))
        ipart.remove(0, 1);
    // The sign is decided after rounding: -0.004 at two places is written "0.00", not "-0.00".
    bool allZero = true;
    for (QChar c : digits) if (c != QLatin1Char('0')) { allZero = false; break; }
    QString out = (d.neg && !allZero) ? QStringLiteral("-") : QString();
    out += ipart;
    if (n > 0)
        out += sep + fpart;
    return out;
}

// ---- the value as text (Delphi's VarToStr) ----------------------------------------------------

QString variantToText(const QVariant &v)
{
    // A null value becomes an empty text, which the text formats of FormatarValor then count as an
    // empty field.
    if (!v.isValid() || v.isNull())
        return QString();
    const QMetaType mt = v.metaType();
    if (mt == QMetaType::fromType<Currency>())
        return textoCurrency(v.value<Currency>());
    if (mt == QMetaType::fromType<TDateTime>()) {
        // A date at exactly midnight is shown without its time.
        const TDateTime t = v.value<TDateTime>();
        return t.timePart().isZero() ? t.toString(QStringLiteral("dd/MM/yyyy"))
                                     : t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    switch (mt.id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Anything that can't be read as a date gives a default TDateTime instead of an error, so callers
// see no difference between a bad value and a missing one.
TDateTime variantToDateTime(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return TDateTime();
    const QMetaType mt = v.metaType();
    if (mt == QMetaType::fromType<TDateTime>())
        return v.value<TDateTime>();
    switch (mt.id()) {
    case QMetaType::QDateTime: return TDateTime::fromQDateTime(v.toDateTime());
    case QMetaType::QDate: return TDateTime::fromQDate(v.toDate());
    case QMetaType::QTime: return TDateTime::fromQTime(v.toTime());
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        return TDateTime::fromDouble(v.toDouble());
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // The formats with a time come before their date-only forms. Since the text is cut to the
        // length of each format, "yyyy-MM-dd" tried first would match a full date-time and lose
        // its hours. The same cut makes an offset after the seconds, as in
        // "2024-01-31T10:20:30-03:00", be dropped and not applied.
        static const char *const formats[] = {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd",
                                              "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"};
        for (const char *f : formats) {
            const QString fs = QLatin1String(f);
            const QDateTime dt = QDateTime::fromString(s.left(fs.size()), fs);
            if (dt.isValid())
                return TDateTime::fromQDateTime(dt);
        }
        // Reached only when no date format matched, for a text holding a time alone.
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (t.isValid())
            return TDateTime::fromQTime(t);
        return TDateTime();
    }
    default:
        return TDateTime();
    }
}

// `n` in `largura` digits, zeros to the left (as arg(n, largura, 10, '0') writes it), without a
// format string for the common case of a number that fits.
QString digitos(int n, int largura)
{
    // Becomes 10 to the power `largura`, the first number too wide for the field: 100 for two
    // digits.
    int limite = 1;
    for (int k = 0; k < largura; ++k)
        limite *= 10;
    // Negative or too wide numbers take the general way, which pads but does not cut: 123 in two
    // digits stays "123".
    if (n < 0 || n >= limite)
        return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
    QString s(largura, Qt::Uninitialized);
    QChar *d = s.data();
    // Filled from the last position backwards, with zeros coming out by themselves once `n` runs
    // out: 7 in two digits gives "07".
    for (int k = largura - 1; k >= 0; --k, n /= 10)
        d[k] = QLatin1Char(char('0' + n % 10));
    return s;
}
QString two(int n) { return digitos(n, 2); }
QString four(int n) { return digitos(n, 4); }

// TStringList.Text := s, keeping each line's terminator.
template <class Line>
QVector<Line> splitLines(const QString &text)
{
    // CR LF, a lone CR and a lone LF each close a line. A last line without a break keeps an empty
    // `term`, which gtNivelAberto relies on to join the next record to it. "a\r\nb" gives "a" with
    // CR LF and "b" with nothing; a text that ends in a break gets no extra empty line, and an
    // empty text gives no lines.
    QVector<Line> out;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            Line l;
            l.text = text.mid(start, i - start);
            // The pair is taken as one terminator by stepping over the LF; otherwise it would
            // produce an empty line between the two.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
                l.term = QStringLiteral("\r\n");
                ++i;
            } else {
                l.term = QString(c);
            }
            out.append(l);
            start = i + 1;
        }
    }
    if (start < n) {
        Line l;
        l.text = text.mid(start);
        out.append(l);
    }
    return out;
}


// A text FiltrarTextoXML gives back unchanged: printable ASCII, nothing to escape, no blank at either
// end nor two blanks together. Most field values are such texts.
bool textoXMLSeguro(QStringView t)
{
    const qsizetype n = t.size();
    if (n == 0)
        return true;
    if (t[0].unicode() == ' ' || t[n - 1].unicode() == ' ')
        return false;
    char16_t ant = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = t[i].unicode();
        // Accented letters and control characters fall outside this range too, so they go through
        // FiltrarTextoXML, which receives the options on accents and line breaks.
        if (u < 0x20 || u > 0x7E || u == '&' || u == '<' || u == '>' || u == '"' || u == '\'')
            return false;
        if (u == ' ' && ant == ' ')
            return false;
        ant = u;
    }
    return true;
}

// A non-negative number of `escala` decimals given as an integer (`u` = value * 10^escala), rounded half
// away from zero to `n` decimals, as formatDecimal writes it.
QString formatarEscalado(unsigned __int128 u, bool neg, int escala, int n, QChar sep)
{
    // Rounds in integers only. Example: 12.345 as a Currency is 123450 with four decimals; for two
    // places `div` is 100, (123450 + 50) / 100 is 1235, and the text is "12.35". When `n` exceeds
    // `escala` nothing is rounded and the missing places are filled with zeros at the end.
    unsigned __int128 q = u;
    int casas = escala;
    if (n < escala) {
        unsigned __int128 div = 1;
        for (int k = n; k < escala; ++k)
            div *= 10;
        q = (u + div / 2) / div;
        casas = n;
    }
    // An unsigned 128-bit number has at most 39 decimal digits. They are stored lowest first, so
    // the loops that write them run backwards.
    char buf[64];
    int len = 0;
    unsigned __int128 v = q;
    // The body runs at least once, so that zero still yields one digit.
    do {
        buf[len++] = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    // Ensures one digit before the point: 5 with two places is extended to three digits and reads
    // "0.05".
    while (len < casas + 1)
        buf[len++] = '0';
    QString out;
    out.reserve(len + (n - casas) + 2);
    // Tests the rounded value, so a small negative amount that rounds to zero loses its sign, as
    // in formatDecimal.
    if (neg && q != 0)
        out += QLatin1Char('-');
    for (int k = len - 1; k >= casas; --k)
        out += QLatin1Char(buf[k]);
    if (n > 0) {
        out += sep;
        for (int k = casas - 1; k >= 0; --k)
            out += QLatin1Char(buf[k]);
        for (int k = casas; k < n; ++k)
            out += QLatin1Char('0');
    }
    return out;
}

// A Currency in a decimal format: its exact value rounded to the format's places (none with
// SuprimirDecimais and no fraction); `vazio` as FormatarValor tells it.
QString formatarCurrency(const Currency &valor, TpcnTipoCampo tipo, int ocorrencias, const TGeradorOpcoes &o,
                         bool &vazio)
{
    const int64_t raw = valor.raw();
    const bool neg = raw < 0;
    // Widened to 128 bits before the sign is changed, because the smallest 64-bit integer has no
    // positive counterpart in 64 bits.
    const unsigned __int128 u = neg ? static_cast<unsigned __int128>(-static_cast<__int128>(raw))
                                    : static_cast<unsigned __int128>(raw);
    const bool semFracao = raw % Currency::kOne == 0;
    // The decimals go only when there is no fraction at all: under SuprimirDecimais a tcDe2 value
    // of 10.00 is written "10", while 10.50 stays "10.50".
    const int n = o.SuprimirDecimais && semFracao ? 0 : CasasDecimais(tipo);
    // Emptiness follows the exact amount and not the rounded text: 0.001 in two places reads
    // "0.00" and is still not empty.
    vazio = raw == 0 && ocorrencias == 0;
    return formatarEscalado(u, neg, 4, n, o.DecimalChar);
}

// Drops the zeros after the last significant decimal: 12.5000 gives "12.5" and 3.0000 gives "3".
// The test for a point protects the zeros of a whole number such as 100.
QString textoCurrency(const Currency &c)
{
    QString s = c.toString(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// The text of a date, date-time or time format; `vazio` as FormatarValor tells it.
QString textoDataHora(TpcnTipoCampo tipo, const TDateTime &t, bool &vazio)
{
    // A text is built for a zero date as well; it is `vazio` that tells the caller not to use it.
    // A type outside the three groups returns an empty text and leaves `vazio` as it came.
    QString c;
    switch (tipo) {
    case tcDat: case tcDatCFe: case tcDatVcto: case tcDatBol: {
        const QDate d = t.toQDate();
        if (tipo == tcDat) c = four(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day());
        else if (tipo == tcDatCFe) c = four(d.year()) + two(d.month()) + two(d.day());
        else if (tipo == tcDatVcto) c = two(d.day()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') + four(d.year());
        else c = two(d.day()) + two(d.month()) + four(d.year());
        vazio = t.isZeroDate();
        break;
    }
    case tcDatHor: case tcDatHorCFe: {
        const QDate d = t.toQDate();
        if (tipo == tcDatHor)
            c = four(d.year()) + QLatin1Char('-') + two(d.month()) + QLatin1Char('-') + two(d.day()) + QLatin1Char('T') +
                two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second());
        else
            c = four(d.year()) + two(d.month()) + two(d.day()) + two(t.hour()) + two(t.minute()) + two(t.second());
        vazio = t.isZeroDate();
        break;
    }
    case tcHor: case tcHorCFe:
        if (tipo == tcHor)
            c = two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second());
        else
            c = two(t.hour()) + two(t.minute()) + two(t.second());
        // A time alone has no separate sign for "not given", so 00:00:00 counts as empty.
        vazio = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
        break;
    default:
        break;
    }
    return c;
}

} // namespace

// =============================================================================================

TGerador::TGerador() = default;
TGerador::~TGerador() = default;

// A text that isn't empty replaces the XML as it stands; an empty one starts a new document. Only
// the XML is reset: the alerts, the tag path and the indentation level keep their values.
void TGerador::SetArquivoFormatoXML(const QString &texto)
{
    if (!texto.isEmpty()) {
        FArquivoFormatoXML = texto;
        return;
    }
    // Read before the text is released, because the last document's length is the guess for the
    // next: after 80000 characters room for 90000 is reserved, and never for fewer than 4096,
    // which spares repeated growth while elements are appended.
    const qsizetype anterior = FArquivoFormatoXML.size();
    FArquivoFormatoXML = QString();
    FArquivoFormatoXML.reserve(std::max<qsizetype>(anterior + anterior / 8, 4096));
}

QString TGerador::identacao() const
{
    // A level brought below zero gives no indentation instead of a negative length.
    const int n = FOpcoes.FNivelIdentacao * FOpcoes.TamanhoIdentacao;
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

// Gives the text of a value and sets `vazio`. For numbers emptiness depends on `ocorrencias`: zero
// in an optional field (0) is empty and will be left out, while zero in an obligatory one (1) is a
// value and is written. The wCampo overloads with their own short paths repeat these rules, so a
// change here must be made there too.
QString TGerador::FormatarValor(TpcnTipoCampo tipo, const QVariant &valor, int ocorrencias, bool &vazio,
                                QStringList *alertasEsp) const
{
    QString c;
    switch (tipo) {
    case tcStr:
        c = variantToText(valor).trimmed();
        vazio = c.isEmpty();
        break;
    // Not trimmed, unlike tcStr, so a text of blanks alone counts as content.
    case tcStrOrig:
        c = variantToText(valor);
        vazio = c.isEmpty();
        break;
    case tcNumStr:
        c = variantToText(valor).trimmed();
        vazio = c.isEmpty();
        break;
    case tcEsp:
        c = variantToText(valor).trimmed();
        vazio = c.isEmpty();
        // The text is kept even when it isn't a number; only an alert is collected, for emitir to
        // record with the field's tag.
        if (!VIRaUtil::StrIsNumber(c) && alertasEsp)
            alertasEsp->append(ERR_MSG_INVALIDO);
        break;
    case tcInt:
    case tcInt64: {
        const int mt = valor.metaType().id();
        if (mt == QMetaType::Int || mt == QMetaType::LongLong) {
            const qint64 v = valor.toLongLong();
            // Under tcInt a value beyond 32 bits becomes "0", the same result the conversion from
            // text below gives when it fails.
            const bool cabe = tipo == tcInt64 || (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max());
            c = cabe ? QString::number(v) : QStringLiteral("0");
            vazio = (!cabe || v == 0) && ocorrencias == 0;
            break;
        }
        // Other types are read through their text, so "12.5" is not an integer and is written as
        // "0".
        const QString t = variantToText(valor).trimmed();
        bool ok = false;
        qint64 n = 0;
        if (tipo == tcInt) {
            n = t.toInt(&ok);
        } else {
            n = t.toLongLong(&ok);
        }
        c = ok ? QString::number(n) : QStringLiteral("0");
        vazio = c == QLatin1String("0") && ocorrencias == 0;
        break;
    }
    case tcDe1: case tcDe2: case tcDe3: case tcDe4: case tcDe5: case tcDe6: case tcDe7: case tcDe8: case tcDe10: {
        // Taken apart from the general way because the amount is already an exact integer and
        // needs no text to be parsed.
        if (valor.metaType() == QMetaType::fromType<Currency>()) {
            c = formatarCurrency(valor.value<Currency>(), tipo, ocorrencias, FOpcoes, vazio);
            break;
        }
        DecimalTexto d;
        if (!variantToDecimal(valor, d)) {
            // A value that can't be read gets this fixed text whatever the number of places of the
            // type; it counts as empty when the field is optional.
            c = QStringLiteral("0.00");
            vazio = ocorrencias == 0;
            break;
        }
        vazio = d.isZero() && ocorrencias == 0;
        bool semFracao = true;
        for (QChar ch : d.fracDigits) if (ch != QLatin1Char('0')) { semFracao = false; break; }
        if (FOpcoes.SuprimirDecimais && semFracao)
            c = formatDecimal(d, 0, FOpcoes.DecimalChar);
        else
            c = formatDecimal(d, CasasDecimais(tipo), FOpcoes.DecimalChar);
        break;
    }
    case tcDat: case tcDatCFe: case tcDatVcto: case tcDatBol: case tcDatHor: case tcDatHorCFe: case tcHor: case tcHorCFe:
        c = textoDataHora(tipo, variantToDateTime(valor), vazio);
        break;
    // From a text, only "true", "1" and "-1" mean true, in upper or lower case; other texts mean
    // false. The field is never empty, so false is written even when it is optional.
    case tcBoolStr: {
        bool b = false;
        if (valor.metaType().id() == QMetaType::QString) {
            const QString s = valor.toString().trimmed().toLower();
            b = s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("-1");
        } else {
            b = valor.toBool();
        }
        c = b ? QStringLiteral("true") : QStringLiteral("false");
        vazio = false;
        break;
    }
    }
    return c;
}

void TGerador::wCampo(TpcnTipoCampo tipo, const QString &id, const QString &tag, int min, int max, int ocorrencias,
                      const Currency &valor, const QString &descricao, bool parseTextoXML, const QString &atributo)
{
    // The variant keeps the Currency type, which lets FormatarValor take the exact path instead of
    // going through a double.
    wCampo(tipo, id, tag, min, max, ocorrencias, QVariant::fromValue(valor), descricao, parseTextoXML, atributo);
}

void TGerador::wCampo(TpcnTipoCampo tipo, const QString &id, const QString &tag, int min, int max, int ocorrencias,
                      const TDateTime &valor, const QString &descricao, bool parseTextoXML, const QString &atributo)
{
    wCampo(tipo, id, tag, min, max, ocorrencias, QVariant::fromValue(valor), descricao, parseTextoXML, atributo);
}

void TGerador::wCampo(TpcnTipoCampo tipo, const QString &id, const QString &tag, int min, int max, int ocorrencias,
                      const QVariant &valor, const QString &descricao, bool parseTextoXML, const QString &atributo)
{
    // A negative `ocorrencias` switches the field off: no element, no TXT value and no alert.
    if (ocorrencias < 0)
        return;
    bool vazio = false;
    QStringList esp;
    QString conteudo = FormatarValor(tipo, valor, ocorrencias, vazio, &esp);
    // Description and original value are passed as functions, so their texts are built only if an
    // alert needs them.
    emitir(tipo, QStringView(id).trimmed(), QStringView(tag).trimmed(), min, max, ocorrencias, std::move(conteudo), vazio,
           esp, [&] { return descricao; }, [&] { return variantToText(valor); }, parseTextoXML,
           QStringView(atributo).trimmed());
}

void TGerador::wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                      const QString &valor, const char *descricao, bool parseTextoXML)
{
    if (ocorrencias < 0)
        return;
    // The short path covers the four text types; the others need a conversion and go through the
    // QVariant overload.
    if (tipo != tcStr && tipo != tcStrOrig && tipo != tcNumStr && tipo != tcEsp) {
        wCampo(tipo, QString(id), QString(tag), min, max, ocorrencias, QVariant(valor), QString::fromUtf8(descricao),
               parseTextoXML);
        return;
    }
    // Same trimming, emptiness and tcEsp check as FormatarValor, without wrapping the text in a
    // variant.
    QString conteudo = tipo == tcStrOrig ? valor : valor.trimmed();
    const bool vazio = conteudo.isEmpty();
    QStringList esp;
    if (tipo == tcEsp && !VIRaUtil::StrIsNumber(conteudo))
        esp.append(ERR_MSG_INVALIDO);
    emitir(tipo, id.trimmed(), tag.trimmed(), min, max, ocorrencias, std::move(conteudo), vazio, esp,
           [&] { return QString::fromUtf8(descricao); }, [&] { return valor; }, parseTextoXML, QStringView());
}

void TGerador::wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                      qint64 valor, const char *descricao)
{
    if (ocorrencias < 0)
        return;
    if (tipo != tcInt && tipo != tcInt64) {
        wCampo(tipo, QString(id), QString(tag), min, max, ocorrencias, QVariant(valor), QString::fromUtf8(descricao));
        return;
    }
    // Mirrors the integer case of FormatarValor, including the "0" for a number that doesn't fit
    // tcInt; the alert function still shows the value as it was given.
    const bool cabe = tipo == tcInt64 || (valor >= std::numeric_limits<int>::min() && valor <= std::numeric_limits<int>::max());
    QString conteudo = cabe ? QString::number(valor) : QStringLiteral("0");
    const bool vazio = (!cabe || valor == 0) && ocorrencias == 0;
    emitir(tipo, id.trimmed(), tag.trimmed(), min, max, ocorrencias, std::move(conteudo), vazio, QStringList(),
           [&] { return QString::fromUtf8(descricao); }, [&] { return QString::number(valor); }, true, QStringView());
}

void TGerador::wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                      const Currency &valor, const char *descricao)
{
    if (ocorrencias < 0)
        return;
    // A Currency asked for in a non-decimal format, such as an integer or text one, is left to the
    // general conversion.
    if (!isDecimal(tipo)) {
        wCampo(tipo, QString(id), QString(tag), min, max, ocorrencias, QVariant::fromValue(valor),
               QString::fromUtf8(descricao));
        return;
    }
    bool vazio = false;
    QString conteudo = formatarCurrency(valor, tipo, ocorrencias, FOpcoes, vazio);
    emitir(tipo, id.trimmed(), tag.trimmed(), min, max, ocorrencias, std::move(conteudo), vazio, QStringList(),
           [&] { return QString::fromUtf8(descricao); }, [&] { return textoCurrency(valor); }, true, QStringView());
}

void TGerador::wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                      const Decimal &valor, const char *descricao)
{
    if (ocorrencias < 0)
        return;
    if (!isDecimal(tipo)) {
        // Passed as text rather than as a double, so that no digit is changed by binary rounding
        // on the way.
        wCampo(tipo, QString(id), QString(tag), min, max, ocorrencias, QVariant(valor.toString(10)),
               QString::fromUtf8(descricao));
        return;
    }
    const __int128 raw = valor.raw();
    const bool neg = raw < 0;
    const unsigned __int128 u = neg ? static_cast<unsigned __int128>(-raw) : static_cast<unsigned __int128>(raw);
    // One unit at the scale of Decimal, 10 to the power kScale; a remainder against it shows
    // whether the value has a fraction, as kOne does for Currency.
    __int128 um = 1;
    for (int k = 0; k < Decimal::kScale; ++k)
        um *= 10;
    const bool semFracao = raw % um == 0;
    const int n = FOpcoes.SuprimirDecimais && semFracao ? 0 : CasasDecimais(tipo);
    QString conteudo = formatarEscalado(u, neg, Decimal::kScale, n, FOpcoes.DecimalChar);
    const bool vazio = raw == 0 && ocorrencias == 0;
    emitir(tipo, id.trimmed(), tag.trimmed(), min, max, ocorrencias, std::move(conteudo), vazio, QStringList(),
           [&] { return QString::fromUtf8(descricao); }, [&] { return valor.toString(10); }, true, QStringView());
}

void TGerador::wCampo(TpcnTipoCampo tipo, QLatin1String id, QLatin1String tag, int min, int max, int ocorrencias,
                      const TDateTime &valor, const char *descricao)
{
    if (ocorrencias < 0)
        return;
    // Only the date and time formats are handled here; the others need the variant's conversion to
    // text or number.
    switch (tipo) {
    case tcDat: case tcDatCFe: case tcDatVcto: case tcDatBol: case tcDatHor: case tcDatHorCFe: case tcHor: case tcHorCFe:
        break;
    default:
        wCampo(tipo, QString(id), QString(tag), min, max, ocorrencias, QVariant::fromValue(valor),
               QString::fromUtf8(descricao));
        return;
    }
    bool vazio = false;
    QString conteudo = textoDataHora(tipo, valor, vazio);
    emitir(tipo, id.trimmed(), tag.trimmed(), min, max, ocorrencias, std::move(conteudo), vazio, QStringList(),
           [&] { return QString::fromUtf8(descricao); }, [&] { return variantToText(QVariant::fromValue(valor)); }, true,
           QStringView());
}

namespace {
// Two overloads under one name let the emitir template turn either kind of `Nome` into a QString.
QString textoDe(QStringView v) { return v.toString(); }
QString textoDe(QLatin1String v) { return QString(v); }
} // namespace

// The common end of all wCampo overloads. The order matters: padding comes before the length
// checks, the checks come before the stop for validation only, and the lengths are those of the
// plain text, before any escaping makes it longer.
template <class Nome, class Descricao, class TextoValor>
void TGerador::emitir(TpcnTipoCampo tipo, Nome id, Nome tag, int min, int max, int ocorrencias,
                      QString conteudo, bool vazio, const QStringList &esp, const Descricao &descricao,
                      const TextoValor &textoValor, bool parseTextoXML, QStringView atributo)
{
    int nMin = min, nMax = max;
    // The limits count digits, so the decimal separator needs a place of its own: a tcDe2 field of
    // 1 to 15 accepts 2 to 16 characters. With SuprimirDecimais the limits stay as given.
    if (isDecimal(tipo) && !FOpcoes.SuprimirDecimais) {
        ++nMin;
        ++nMax;
    }
    auto TAG = [&] { QString t = FPrefixo; t += tag; return t; };
    for (const QString &e : esp)
        wAlerta(textoDe(id), TAG(), descricao(), e);
    // An empty tcNumStr is filled with zeros as well, but `vazio` was settled earlier, so the
    // field is still treated as empty below.
    if (isPadded(tipo) && conteudo.size() < nMin)
        conteudo = PadLeft(conteudo, nMin, QLatin1Char('0'));

    QString alerta;
    // An obligatory field left empty raises an alert only if it has a minimum length; a minimum of
    // 0 lets the empty element pass in silence.
    if (ocorrencias == 1 && vazio && nMin > 0)
        alerta = ERR_MSG_VAZIO;
    if (alerta.isEmpty() && !conteudo.isEmpty() && conteudo.size() < nMin)
        alerta = ERR_MSG_MENOR;
    // Tested last and without looking at the earlier result, so being too long replaces another
    // alert.
    if (conteudo.size() > nMax)
        alerta = ERR_MSG_MAIOR;
    if (!alerta.isEmpty()) {
        // Shows the value as the caller gave it, not the padded or formatted text; an empty field
        // has nothing to show.
        if (alerta != ERR_MSG_VAZIO && !vazio)
            alerta += QStringLiteral(" [") + textoValor() + QLatin1Char(']');
        wAlerta(textoDe(id), TAG(), descricao(), alerta);
    }

    // For validation only, the alerts above are the whole result and nothing of the field is
    // written.
    if (FOpcoes.SomenteValidar)
        return;

    // The TXT receives the plain text without XML escaping. An empty value is passed on too, so
    // that its placeholder becomes an empty field.
    if (!FLayoutArquivoTXT.isEmpty())
        gtCampo(TAG(), vazio ? QString() : conteudo);

    QString &x = FArquivoFormatoXML;
    // "<" or "</", then the tag; with the attribute when asked
    auto marca = [&](QLatin1String inicio, bool comAtributo) {
        x += inicio;
        x += FPrefixo;
        x += tag;
        if (comAtributo && !atributo.isEmpty()) {
            x += QLatin1Char(' ');
            x += atributo;
        }
    };
    if (ocorrencias == 1 && vazio) {
        // the empty element; indented output leaves the attribute out
        if (FOpcoes.IdentarXML)
            x += identacao();
        marca(QLatin1String("<"), !FOpcoes.IdentarXML);
        // Chooses between "<tag/>" and "<tag></tag>" for an obligatory field without a value.
        if (FOpcoes.TagVaziaNoFormatoResumido) {
            x += QLatin1String("/>");
        } else {
            x += QLatin1Char('>');
            marca(QLatin1String("</"), false);
            x += QLatin1Char('>');
        }
        if (FOpcoes.IdentarXML)
            x += QLatin1String("\r\n");
        return;
    }
    // An optional field without a value leaves no element.
    if (vazio)
        return;

    if (FOpcoes.IdentarXML)
        x += identacao();
    // With parseTextoXML off the content is appended as it is, so the caller must already hand
    // over valid XML text.
    const bool seguro = !parseTextoXML || textoXMLSeguro(conteudo);
    if (seguro && atributo.isEmpty()) {
        // the common element in one append
        x += QLatin1Char('<') % FPrefixo % tag % QLatin1Char('>') % conteudo % QLatin1String("</") % FPrefixo % tag %
             QLatin1Char('>');
    } else {
        marca(QLatin1String("<"), true);
        x += QLatin1Char('>');
        if (seguro)
            x += conteudo;
        else
            x += FiltrarTextoXML(FOpcoes.RetirarEspacos, conteudo, FOpcoes.RetirarAcentos, true, FOpcoes.QuebraLinha);
        marca(QLatin1String("</"), false);
        x += QLatin1Char('>');
    }
    if (FOpcoes.IdentarXML)
        x += QLatin1String("\r\n");
}

// Fills the alert format and stores the result. FTagNivel, the path of open groups kept by
// escreverGrupo, says where in the document the field stood.
void TGerador::wAlerta(const QString &id, const QString &tag, const QString &descricao, const QString &alerta)
{
    if (alerta.trimmed().isEmpty())
        return;
    // The marks are replaced one after another on the same text, so whatever one step inserts is
    // searched again by the following ones.
    QString s = FOpcoes.FormatoAlerta;
    s.replace(QLatin1String("%TAGNIVEL%"), FTagNivel);
    s.replace(QLatin1String("%TAG%"), tag);
    s.replace(QLatin1String("%ID%"), id);
    s.replace(QLatin1String("%MSG%"), alerta);
    s.replace(QLatin1String("%DESCRICAO%"), descricao.trimmed());
    FListaDeAlertas.append(s);
}

// Splits on bars and drops empty items, so "|a||b|" gives "a" and "b". The function ignorada reads
// the first character of each item and depends on none being empty.
QStringList TGerador::itensDaLista(const QString &lista)
{
    QStringList itens = lista.split(QLatin1Char('|'));
    itens.removeAll(QString());
    return itens;
}

// SubStrEmSubStr(tag, lista) over the list split once: "|" + tag holds "|" + an item.
bool TGerador::ignorada(const QString &tag, const QStringList &itens) const
{
    // the items are never empty (the lists are split without empty items)
    for (const QString &item : itens)
        if (!tag.isEmpty() && tag.front() == item.front() && tag.startsWith(item))
            return true;
    // Items match as prefixes: "det" also takes "detPag". Without a bar inside the tag, its start
    // is the only place where an item can match, and the loop above has tested that.
    if (itens.isEmpty() || !tag.contains(QLatin1Char('|')))
        return false;
    const QString barraTag = QLatin1Char('|') + tag;
    for (const QString &item : itens)
        if (barraTag.contains(QLatin1Char('|') + item))
            return true;
    return false;
}

namespace {
// Lets definirNivel skip the upper-case conversion for ids that have no letter from a to z.
bool temMinuscula(QStringView t)
{
    for (QChar c : t)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            return true;
    return false;
}
bool temMinuscula(QLatin1String t)
{
    for (char c : t)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}
} // namespace

// The level id is kept in upper case because the layout's markers are indexed in upper case. An
// empty id clears the level, and gtNivelAberto then adds no records.
void TGerador::definirNivel(const QString &id)
{
    if (id.isEmpty())
        FIDNivel = QString();
    else if (temMinuscula(QStringView(id)))
        FIDNivel = UpperAscii(id);
    else
        FIDNivel = id;
}

void TGerador::definirNivel(QLatin1String id)
{
    if (id.isEmpty())
        FIDNivel = QString();
    else if (temMinuscula(id))
        FIDNivel = UpperAscii(QString(id));
    else if (FIDNivel != id)
        FIDNivel = QString(id);
}

// The level is set and its layout records are added before the tag is written, because
// escreverGrupo may already put an attribute's value into those records. Closing tags pass through
// here too, so the id given with one becomes the current level.
void TGerador::wGrupo(const QString &tag, const QString &id, bool identar)
{
    definirNivel(id);
    gtNivelAberto(true);
    escreverGrupo(tag, identar);
}

void TGerador::wGrupo(const QString &tag, QLatin1String id, bool identar)
{
    definirNivel(id);
    gtNivelAberto(true);
    escreverGrupo(tag, identar);
}

void TGerador::escreverGrupo(const QString &tag, bool identar)
{
    const bool fechamento = tag.startsWith(QLatin1Char('/'));
    // The prefix goes after the slash of a closing tag: with the prefix "ns:", "/det" becomes
    // "/ns:det".
    const QString TAG = FPrefixo.isEmpty() ? tag
                        : fechamento ? QLatin1Char('/') + FPrefixo + tag.mid(1) : FPrefixo + tag;

    if (!FLayoutArquivoTXT.isEmpty() &&
        (TAG.contains(QLatin1String("=\"")) || TAG.contains(QLatin1String("= \"")))) {
        // Takes the first attribute out of the tag text for the TXT: from `det nItem="1"` the name
        // between the blank and the "=" is nItem and the value between the first two quotes is 1.
        // Further attributes are not passed on.
        const qsizetype q1 = TAG.indexOf(QLatin1Char('"'));
        const qsizetype q2 = TAG.indexOf(QLatin1Char('"'), q1 + 1);
        const qsizetype b = TAG.indexOf(QLatin1Char(' '));
        const qsizetype eq = b >= 0 ? TAG.indexOf(QLatin1Char('='), b) : -1;
        if (q1 >= 0 && q2 > q1 && b >= 0 && eq > b)
            gtCampo(TAG.mid(b + 1, eq - b - 1), TAG.mid(q1 + 1, q2 - q1 - 1));
    }

    // both ignore lists are matched against the tag text as written, prefix included
    if (!ignorada(TAG, FIgnorarNivelItens)) {
        if (!fechamento) {
            FTagNivel += QLatin1Char('<') % TAG % QLatin1Char('>');
        } else {
            // the path loses the first "<name>" of the group closed, in place
            const QStringView nome = QStringView(TAG).mid(1);
            // Such a group may be opened with an attribute, as in `<det nItem="1">`, so "<det>"
            // might not be found; the path is cut at the first "<det" instead, along with
            // everything deeper. The test is on the beginning of the name, so "detEvento" comes
            // here too.
            if (nome.startsWith(QLatin1String("det"))) {
                const qsizetype p = FTagNivel.indexOf(QLatin1String("<det"));
                FTagNivel.truncate(p >= 0 ? p : 0);
            } else {
                const QChar *d = FTagNivel.constData();
                const qsizetype n = FTagNivel.size(), m = nome.size();
                // The bound keeps the closing bracket at i + m + 1 inside the text, and comparing
                // both brackets first leaves few places where the whole name must be compared.
                for (qsizetype i = 0; i + m + 2 <= n; ++i) {
                    if (d[i] == QLatin1Char('<') && d[i + m + 1] == QLatin1Char('>') && QStringView(d + i + 1, m) == nome) {
                        FTagNivel.remove(i, m + 2);
                        break;
                    }
                }
            }
        }
    }

    // The level drops before a closing tag is written and rises after an opening one, so that both
    // stand in the same column with the children one step further in.
    if (identar && fechamento)
        --FOpcoes.FNivelIdentacao;
    // An opening tag on this list is written one level to the left, and the increment below then
    // puts its children in the column it would have had. A closing tag is compared with its slash,
    // so an item without one doesn't apply to it.
    if (ignorada(TAG, FIgnorarIdentacaoItens))
        --FOpcoes.FNivelIdentacao;

    if (FOpcoes.IdentarXML)
        FArquivoFormatoXML += identacao();
    FArquivoFormatoXML += QLatin1Char('<') % TAG % (FOpcoes.IdentarXML ? QLatin1String(">\r\n") : QLatin1String(">"));

    if (identar && !fechamento)
        ++FOpcoes.FNivelIdentacao;
}

// Chooses the element by the number of digits: 1 to 11 make a CPF, and anything else, an empty
// document included, goes out as CNPJ. With preencheZeros the 10 digits "1234567890" become
// "01234567890" before the check digits are verified.
void TGerador::wCampoCNPJCPF(const QString &id1, const QString &id2, const QString &cnpjcpf, bool obrigatorio,
                             bool preencheZeros)
{
    QString doc = OnlyNumber(cnpjcpf.trimmed());
    int L = static_cast<int>(doc.size());
    const int ocorrencia = obrigatorio ? 1 : 0;
    if (L >= 1 && L <= 11) {
        if (preencheZeros && L != 11) {
            doc = PadLeft(doc, 11, QLatin1Char('0'));
            L = 11;
        }
        // The minimum of 0 keeps emitir from reporting a short document; the length test at the
        // end does that.
        wCampo(tcStr, id2, QStringLiteral("CPF"), 0, 11, ocorrencia, doc);
        if (!ValidarCPF(doc))
            wAlerta(id2, QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO);
    } else {
        // An empty document is filled with fourteen zeros only when it is obligatory; an optional
        // one stays empty and is left out.
        if (preencheZeros && (obrigatorio || L > 0) && L != 14) {
            doc = PadLeft(doc, 14, QLatin1Char('0'));
            L = 14;
        }
        wCampo(tcStr, id1, QStringLiteral("CNPJ"), 0, 14, ocorrencia, doc);
        if (L > 0 && !ValidarCNPJ(doc))
            wAlerta(id1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), ERR_MSG_INVALIDO);
    }
    // Catches lengths that fit neither document, such as 10 digits without zero filling; both ids
    // are named because it isn't known which was meant.
    if (L != 0 && L != 11 && L != 14)
        wAlerta(id1 + QLatin1Char('-') + id2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"), ERR_MSG_INVALIDO);
}

// The number is written only for codPais 1058. Other codes give an empty CNPJ element, without an
// alert since its minimum length is 0.
void TGerador::wCampoCNPJ(const QString &id, const QString &cnpj, int codPais, bool obrigatorio)
{
    if (codPais == 1058) {
        const QString doc = OnlyNumber(cnpj.trimmed());
        wCampo(tcEsp, id, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, doc, QStringLiteral("CNPJ(MF)"));
        if (!ValidarCNPJ(doc))
            wAlerta(id, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO);
    } else {
        wCampo(tcStr, id, QStringLiteral("CNPJ"), 0, 0, 1, QString());
    }
}

// Follows the same country rule as wCampoCNPJ, with eleven digits.
void TGerador::wCampoCPF(const QString &id, const QString &cpf, int codPais, bool obrigatorio)
{
    if (codPais == 1058) {
        const QString doc = OnlyNumber(cpf.trimmed());
        wCampo(tcEsp, id, QStringLiteral("CPF"), 11, 11, obrigatorio ? 1 : 0, doc, QStringLiteral("CPF"));
        if (!ValidarCPF(doc))
            wAlerta(id, QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO);
    } else {
        wCampo(tcStr, id, QStringLiteral("CPF"), 0, 0, 1, QString());
    }
}

// =============================================================================================
// TXT mode

QStringList TGerador::markersOf(const QString &upperText)
{
    // Collects the names between "<" and ">" of a line: "<A><B>" gives A and B. The text must
    // already be in upper case, since the names are compared with level ids as they are. A "<"
    // that is never closed ends the search.
    QStringList out;
    qsizetype i = upperText.indexOf(QLatin1Char('<'));
    while (i >= 0) {
        const qsizetype j = upperText.indexOf(QLatin1Char('>'), i + 1);
        if (j < 0)
            break;
        out.append(upperText.mid(i + 1, j - i - 1));
        i = upperText.indexOf(QLatin1Char('<'), i + 1);
    }
    // A name repeated in one line must appear once, or SetLayoutArquivoTXT would index that line
    // twice and gtNivelAberto would add it twice.
    out.removeDuplicates();
    return out;
}

// Indexes the layout by marker, so that opening a level finds its lines without a search. The
// record of levels already written starts again, but the TXT text built so far is not touched.
void TGerador::SetLayoutArquivoTXT(const QStringList &layout)
{
    FLayoutArquivoTXT = layout;
    FTxtNiveisEscritos.clear();
    FLayoutMarkers.clear();
    FLayoutIndex.clear();
    for (int i = 0; i < layout.size(); ++i) {
        FLayoutMarkers.append(markersOf(UpperAscii(layout[i])));
        for (const QString &m : FLayoutMarkers.last())
            FLayoutIndex[m].append(i);
    }
}

// Enters a line in the index under each of its markers; `upper` must already match the text.
void TGerador::txtIndexLine(int i)
{
    TxtLine &l = FTxt[i];
    l.markers = markersOf(l.upper);
    for (const QString &m : l.markers) {
        QVector<int> &v = FTxtIndex[m];
        // The insertion point is searched so that the line numbers stay sorted and unique, which
        // makes gtCampo visit the records in text order.
        auto it = std::lower_bound(v.begin(), v.end(), i);
        if (it == v.end() || *it != i)
            v.insert(it, i);
    }
}

// Works from the markers stored when the line was indexed, not from its present text, so it still
// removes the right entries after the text has changed.
void TGerador::txtUnindexLine(int i)
{
    for (const QString &m : FTxt[i].markers) {
        auto it = FTxtIndex.find(m);
        if (it != FTxtIndex.end())
            it->removeOne(i);
    }
    FTxt[i].markers.clear();
}

// Needed whenever lines are replaced as a whole, because the index holds line positions. It also
// fills `upper`, so lines may be built with text and terminator alone.
void TGerador::txtRebuildIndex()
{
    FTxtIndex.clear();
    for (int i = 0; i < FTxt.size(); ++i) {
        FTxt[i].upper = UpperAscii(FTxt[i].text);
        txtIndexLine(i);
    }
}

QString TGerador::ArquivoFormatoTXT() const
{
    QString out;
    // Lines below the FTxtCrlf watermark end with CR LF whatever terminator they hold; the others
    // use their own.
    for (int i = 0; i < FTxt.size(); ++i)
        out += FTxt[i].text + (i < FTxtCrlf ? QStringLiteral("\r\n") : FTxt[i].term);
    return out;
}

void TGerador::SetArquivoFormatoTXT(const QString &texto)
{
    FTxt = splitLines<TxtLine>(texto);
    // After the split each line holds its real terminator again, so the watermark returns to zero.
    // The levels written are forgotten only for an empty text, because gtCampo passes the current
    // text back through here in the middle of a document.
    FTxtCrlf = 0;
    if (texto.isEmpty())
        FTxtNiveisEscritos.clear();
    txtRebuildIndex();
}

void TGerador::gtNivel(const QString &id)
{
    // Selects a level without opening it again: its records are added only if they haven't been
    // written yet.
    gtNivel(id, false);
}

void TGerador::gtNivel(const QString &id, bool abrindo)
{
    definirNivel(id);
    gtNivelAberto(abrindo);
}

void TGerador::gtNivelAberto(bool abrindo)
{
    if (FLayoutArquivoTXT.isEmpty() || FIDNivel.isEmpty())
        return;
    // Coming from wGrupo this test is skipped, so a group that repeats gets a fresh set of records
    // each time it is opened.
    if (!abrindo && FTxtNiveisEscritos.contains(FIDNivel))
        return;
    const auto it = FLayoutIndex.constFind(FIDNivel);
    // A level the layout doesn't have adds nothing and isn't marked as written.
    if (it == FLayoutIndex.constEnd())
        return;
    FTxtNiveisEscritos.insert(FIDNivel);
    for (int li : *it) {
        const QString &layoutLine = FLayoutArquivoTXT[li];
        // The comparison with the watermark matters: a line below it counts as ended by CR LF even
        // if its own `term` is empty.
        if (!FTxt.isEmpty() && FTxtCrlf < FTxt.size() && FTxt.last().term.isEmpty()) {
            // the text ended without a line break: the record joins the last line
            const int last = static_cast<int>(FTxt.size()) - 1;
            txtUnindexLine(last);
            FTxt[last].text += layoutLine;
            FTxt[last].upper = UpperAscii(FTxt[last].text);
            FTxt[last].term = QStringLiteral("\r");
            txtIndexLine(last);
            continue;
        }
        TxtLine l;
        l.text = layoutLine;
        l.upper = UpperAscii(layoutLine);
        // A provisional ending; once gtCampo runs, the watermark makes the line end with CR LF.
        l.term = QStringLiteral("\r");
        FTxt.append(l);
        txtIndexLine(static_cast<int>(FTxt.size()) - 1);
    }
}

// Puts a value into its placeholder in the records of the current level: "|CEP¨|UF¨" with 123 for
// CEP becomes "|123|UF¨". A placeholder once filled is gone, so records from an earlier opening of
// the level keep their values; one still unfilled there takes the new value.
void TGerador::gtCampo(const QString &tag, const QString &conteudo)
{
    if (FLayoutArquivoTXT.isEmpty())
        return;
    // Sought in the upper-case copy of the line, while `alvo` is sought in the line itself; a
    // placeholder is therefore replaced only if the layout writes it in upper case.
    const QString procura = QLatin1Char('|') + UpperAscii(tag) + kTrema;
    const QString alvo = QLatin1Char('|') + UpperAscii(tag.trimmed()) + kTrema;
    const QString novo = QLatin1Char('|') + conteudo;
    // Only angle brackets can change a line's markers; without them the index stays valid and the
    // line needn't be indexed again.
    const bool mudaMarcas = novo.contains(QLatin1Char('<')) || novo.contains(QLatin1Char('>')) ||
                            alvo.contains(QLatin1Char('<')) || alvo.contains(QLatin1Char('>'));
    const bool quebra = conteudo.contains(QLatin1Char('\r')) || conteudo.contains(QLatin1Char('\n'));

    // A copy of the list, because indexing a line again inside the loop changes the entry it came
    // from.
    const QVector<int> linhas = FTxtIndex.value(FIDNivel);
    for (int i : linhas) {
        TxtLine &l = FTxt[i];
        if (!l.upper.contains(procura))
            continue;
        const qsizetype p = l.text.indexOf(alvo);
        if (p < 0)
            continue;
        l.text.replace(p, alvo.size(), novo);
        l.upper = UpperAscii(l.text);
        if (mudaMarcas) {
            txtUnindexLine(i);
            txtIndexLine(i);
        }
    }
    // The record set is rejoined with CR LF after every field, as the old per-field re-split did: every line
    // present now ends with CR LF (a watermark, not a pass over the lines).
    FTxtCrlf = static_cast<int>(FTxt.size());
    if (quebra) {
        // a value holding a line break splits its record in two, as the re-split would
        SetArquivoFormatoTXT(ArquivoFormatoTXT());
    }
}

// Turns the working records into the final TXT: records with nothing filled in are dropped, "^ID^"
// gets the id, remaining placeholders become empty fields and the level mark at the start is
// removed. gtCampo finds its lines by that mark, so this belongs after the last field.
void TGerador::gtAjustarRegistros(const QString &id)
{
    if (FLayoutArquivoTXT.isEmpty())
        return;
    QSet<QString> vazios;
    QHash<QString, int> marcadores; // placeholder -> times it stands in the layout
    for (const QString &l : FLayoutArquivoTXT) {
        // A record still equal to one of these lines had no placeholder replaced. Layout lines
        // without placeholders are fixed text and are kept.
        if (l.contains(kTrema))
            vazios.insert(l);
        qsizetype j = l.indexOf(kTrema);
        qsizetype inicio = 0;
        while (j >= 0) {
            const qsizetype bar = l.lastIndexOf(QLatin1Char('|'), j);
            // The bar must lie after the previous end mark; otherwise that mark has no placeholder
            // of its own and is passed over.
            if (bar >= inicio && bar >= 0)
                ++marcadores[l.mid(bar, j - bar + 1)];
            inicio = j + 1;
            j = l.indexOf(kTrema, j + 1);
        }
    }

    QStringList saida;
    for (const TxtLine &tl : FTxt) {
        QString l = tl.text;
        if (vazios.contains(l))
            continue;
        const qsizetype pid = l.indexOf(QLatin1String("^ID^"));
        if (pid > 0)
            l.replace(pid, 4, id);
        // unfilled placeholders become empty fields
        QHash<QString, int> usados;
        qsizetype j = l.indexOf(kTrema);
        qsizetype inicio = 0;
        while (j >= 0) {
            const qsizetype bar = l.lastIndexOf(QLatin1Char('|'), j);
            if (bar >= inicio && bar >= 0) {
                const QString ph = l.mid(bar, j - bar + 1);
                const auto it = marcadores.constFind(ph);
                // Clears a placeholder at most as often as the layout holds it, so a similar
                // sequence that came in with a value stays as content.
                if (it != marcadores.constEnd() && usados.value(ph) < it.value()) {
                    ++usados[ph];
                    l.replace(bar, ph.size(), QStringLiteral("|"));
                    // The line has become shorter, so the search goes on right after the bar that
                    // was kept; "|CEP¨|UF¨" ends as "||".
                    inicio = bar + 1;
                    j = l.indexOf(kTrema, inicio);
                    continue;
                }
            }
            inicio = j + 1;
            j = l.indexOf(kTrema, j + 1);
        }
        const qsizetype gt = l.indexOf(QLatin1Char('>'));
        if (gt >= 0) {
            // Everything up to the first ">" is the level mark; what remains is the record with
            // its name first.
            l = VIRaUtil::TrimCtl(QStringView(l).mid(gt + 1));
            const qsizetype bar = l.indexOf(QLatin1Char('|'));
            const QString nome = bar >= 0 ? l.left(bar) : l;
            // The last letter of a record name longer than two characters is written in lower
            // case: "C02A" becomes "C02a", while "C02", which ends in a digit, and "NOTA FISCAL"
            // stay as they are.
            if (nome.size() > 2 && UpperAscii(nome) != QLatin1String("NOTA FISCAL")) {
                const QChar ult = nome[nome.size() - 1];
                if (!(ult.unicode() >= '0' && ult.unicode() <= '9'))
                    l[nome.size() - 1] = ult.toLower();
            }
        }
        saida.append(l);
    }
    FTxt.clear();
    for (const QString &l : saida) {
        TxtLine t;
        t.text = l;
        t.term = QStringLiteral("\r\n");
        FTxt.append(t);
    }
    // Each line now holds its own CR LF, so the watermark isn't needed; the index must be rebuilt
    // because lines were dropped and their positions moved.
    FTxtCrlf = 0;
    txtRebuildIndex();
}

// Writes the TXT for fgTXT and the XML for any other format, with one CR LF added at the end and
// the text encoded in code page 1252. A failed write throws, so a return means success and the
// result is always true.
bool TGerador::SalvarArquivo(const QString &caminho, TpcnFormatoGravacao formato)
{
    const QString texto = (formato == fgTXT ? ArquivoFormatoTXT() : FArquivoFormatoXML) + QStringLiteral("\r\n");
    if (!platform::GravarInteiro(caminho, Cp1252::encode(texto)))
        throw Exception(QStringLiteral("Erro ao gravar o arquivo %1: verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(caminho));
    return true;
}
