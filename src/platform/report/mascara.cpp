/*
 * Formats numbers, dates and integers by picture strings, with Brazilian separators and names
 * whatever the system locale is. A number picture is split at ";" into sections, each analysed
 * once into a Secao and cached per thread; formatarNumero picks the section by the value's sign
 * and aplicar writes the digits. Date pictures are read afresh on each call, letter run by letter
 * run. The short and long date and time forms are themselves pictures passed through the same
 * reader.
 */
#include "mascara.h"

#include <QLocale>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <vector>

namespace report {

// Returns nullopt for null, for text that does not parse and for types such as dates and booleans,
// which lets formatarNumero fall back to the value's plain text.
std::optional<Decimal> decimalDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::Long:
        return Decimal::fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Decimal::fromDouble(v.toDouble());
    case QMetaType::QString: case QMetaType::QByteArray: {
        bool ok = false;
        const Decimal d = Decimal::fromString(v.toString(), &ok);
        if (!ok) return std::nullopt;
        return d;
    }
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- number pictures

namespace {

// One analysed section. "R$ #,##0.00" gives prefixo "R$ ", agrupa true, minInteiros 1 and both
// decimal counts 2, so 1234.5 prints as "R$ 1.234,50". A "#" in the whole part reserves no digit.
struct Secao {
    QString prefixo, meio, sufixo;
    bool agrupa = false;
    int minInteiros = 0;
    int minDecimais = 0;
    int maxDecimais = 0;
    bool temMarcadores = false;
};

// A ";" inside quotes is text, not a separator. Quotes stay in the pieces because analisar reads
// them again. The result has at least one element, even for an empty picture, and formatarNumero
// relies on that when it takes section 0.
std::vector<QString> dividirSecoes(const QString& m)
{
    std::vector<QString> r;
    QString atual;
    QChar aspa;
    for (QChar c : m) {
        if (!aspa.isNull()) {
            atual += c;
            if (c == aspa) aspa = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') { aspa = c; atual += c; continue; }
        if (c == u';') { r.push_back(atual); atual.clear(); continue; }
        atual += c;
    }
    r.push_back(atual);
    return r;
}

// Needs two passes: whether a character belongs to the middle or the suffix depends on where the
// last placeholder is, which is known only after reading the whole section.
Secao analisar(const QString& s)
{
    Secao sec;
    // first pass: where the placeholders are
    int primeiro = -1, ultimo = -1, ponto = -1;
    {
        QChar aspa;
        for (int i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            if (!aspa.isNull()) { if (c == aspa) aspa = QChar(); continue; }
            if (c == u'\'' || c == u'"') { aspa = c; continue; }
            if (c == u'0' || c == u'#') { if (primeiro < 0) primeiro = i; ultimo = i; }
            else if (c == u'.' && ponto < 0) ponto = i;
            else if (c == u',') sec.agrupa = true;
        }
    }
    sec.temMarcadores = primeiro >= 0;
    // A point ahead of the first placeholder starts the number, as in ".00", so the prefix ends
    // before the point.
    const int inicioNumero = (ponto >= 0 && (primeiro < 0 || ponto < primeiro)) ? ponto : primeiro;
    QChar aspa;
    int decimaisVistos = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!aspa.isNull()) {
            if (c == aspa) { aspa = QChar(); continue; }
            (inicioNumero < 0 || i < inicioNumero ? sec.prefixo : i > std::max(ultimo, ponto) ? sec.sufixo : sec.meio) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') { aspa = c; continue; }
        const bool fracao = ponto >= 0 && i > ponto;
        if (c == u'0' || c == u'#') {
            if (fracao) {
                // Decimals are counted by position: the last "0" sets the fixed places and the
                // last placeholder of either kind sets the maximum. "0.0##" gives 1 fixed and 3 at
                // most.
                ++decimaisVistos;
                sec.maxDecimais = decimaisVistos;
                if (c == u'0') sec.minDecimais = decimaisVistos;
            } else if (c == u'0') {
                ++sec.minInteiros;
            }
            continue;
        }
        // Unquoted commas only switch grouping on and are never printed, wherever they stand. A
        // point after the first one is ordinary text.
        if (c == u',' || (c == u'.' && i == ponto)) continue;
        if (inicioNumero < 0 || i < inicioNumero) sec.prefixo += c;
        else if (i > std::max(ultimo, ponto)) sec.sufixo += c;
        else sec.meio += c;
    }
    return sec;
}

// The value's digits straight into one buffer: the whole part (grouped by thousands with '.'
// when asked, padded to the picture's zeros, none when it is zero), the picture's middle text, the
// decimals kept by the picture (rounded half up to its last place, trailing zeros dropped down to
// its fixed ones) after ','. A report formats every number cell of every row: no text is built
// per digit.
QString aplicar(const Secao& sec, const Decimal& absoluto)
{
    // A section without placeholders is fixed text that replaces the value, such as '-' as the
    // zero section.
    if (!sec.temMarcadores) return sec.prefixo + sec.meio + sec.sufixo;
    const int casas = std::min(sec.maxDecimais, Decimal::kScale);
    // Rounding comes before the split so that a carry reaches the whole part: 9.999 with two
    // places becomes 10,00. The value must not be negative, as the casts to unsigned below assume;
    // formatarNumero passes the absolute value.
    const __int128 v = absoluto.roundTo(casas).raw();
    constexpr int64_t kUm = 10000000000LL;  // 10^kScale
    unsigned __int128 inteiro = static_cast<unsigned __int128>(v) / kUm;
    int64_t fracao = static_cast<int64_t>(static_cast<unsigned __int128>(v) % kUm);
    // the decimals: the first `casas` of the ten, trailing zeros dropped down to the fixed ones
    char16_t dec[Decimal::kScale];
    // Filled from the last place backwards, so leading zeros of the fraction are kept: .05 becomes
    // "0500000000".
    for (int i = Decimal::kScale - 1; i >= 0; --i) {
        dec[i] = char16_t(u'0' + fracao % 10);
        fracao /= 10;
    }
    // With "0.0##", 2.5 starts from "500" and drops to "5", printing "2,5".
    int nDec = casas;
    while (nDec > sec.minDecimais && dec[nDec - 1] == u'0') --nDec;
    // the whole part's digits, last first
    char16_t dig[48];
    // 48 places are enough for any 128-bit value, which has at most 39 digits. The picture's
    // padding zeros are written on output and never enter this buffer.
    int nDig = 0;
    while (inteiro > 0) {
        dig[nDig++] = char16_t(u'0' + int(inteiro % 10));
        inteiro /= 10;
    }
    const int nInt = std::max(nDig, sec.minInteiros);
    // One separator for each full group of three after the first: 3 digits take 0, 4 take 1, 7
    // take 2. Padding zeros are grouped too, so "0,000" prints 12 as "0.012".
    const int pontos = sec.agrupa && nInt > 0 ? (nInt - 1) / 3 : 0;
    QString r;
    r.reserve(sec.prefixo.size() + nInt + pontos + sec.meio.size() + 1 + nDec + sec.sufixo.size());
    r += sec.prefixo;
    {
        const qsizetype base = r.size();
        // The space is sized exactly for the digits and separators written through the raw pointer
        // below, so this count and the loop must change together.
        r.resize(base + nInt + pontos);
        QChar* out = r.data() + base;
        for (int i = nInt - 1; i >= 0; --i) {
            *out++ = QChar(i < nDig ? dig[i] : u'0');
            if (pontos && i > 0 && i % 3 == 0) *out++ = QLatin1Char('.');
        }
    }
    r += sec.meio;
    // The comma belongs to the decimals: "0.##" prints 5 as "5", with no trailing comma.
    if (nDec > 0) {
        r += QLatin1Char(',');
        r.append(reinterpret_cast<const QChar*>(dec), nDec);
        // fixed places past the ten kept
        for (int i = nDec; i < sec.minDecimais; ++i) r += QLatin1Char('0');
    }
    r += sec.sufixo;
    return r;
}

// The two lists run in parallel, one entry per section. The raw texts are kept because an empty
// section means "use the first one", which the analysed form does not tell.
struct MascaraAnalisada {
    std::vector<QString> textos;
    std::vector<Secao> secoes;
};

// The caches are per thread, so no lock is needed. Entries are never removed, so the returned
// reference stays good while the thread lives, even after other pictures are analysed.
const MascaraAnalisada& analisada(const QString& mascara)
{
    // a report formats with the same few pictures over and over, each one the same shared text:
    // the last one is taken again without hashing it
    thread_local QString ultima;
    thread_local std::shared_ptr<const MascaraAnalisada> ultimaAnalisada;
    // Compares the address and size, not the characters. That works because `ultima` shares the
    // buffer: it stays allocated, and a QString that is changed while shared moves to a new one.
    // Equal text in another buffer just goes on to the hash.
    if (ultimaAnalisada && mascara.constData() == ultima.constData() && mascara.size() == ultima.size()) return *ultimaAnalisada;
    thread_local QHash<QString, std::shared_ptr<const MascaraAnalisada>> cache;
    auto it = cache.find(mascara);
    if (it == cache.end()) {
        auto m = std::make_shared<MascaraAnalisada>();
        m->textos = dividirSecoes(mascara);
        for (const QString& s : m->textos) m->secoes.push_back(analisar(s));
        it = cache.insert(mascara, std::move(m));
    }
    ultima = mascara;
    ultimaAnalisada = *it;
    return *ultimaAnalisada;
}

}  // namespace

// Zero is tested before the sign, so a negative value that rounds away loses its minus. An empty
// or absent second or third section falls back to the first.
QString formatarNumero(const Decimal& valor, const QString& mascara)
{
    if (mascara.isEmpty()) return valor.toShortString(QLatin1Char(','));
    const MascaraAnalisada& ma = analisada(mascara);
    const std::vector<QString>& secoes = ma.textos;
    const Secao& positiva = ma.secoes[0];
    const Decimal absoluto = valor.isNegative() ? -valor : valor;
    // Judged after rounding to the first section's places: -0.004 with "0.00" counts as zero and
    // prints "0,00", not "-0,00".
    const bool zero = absoluto.roundTo(std::min(positiva.maxDecimais, Decimal::kScale)).isZero();
    if (zero) {
        if (secoes.size() >= 3 && !secoes[2].isEmpty()) return aplicar(ma.secoes[2], absoluto);
        return aplicar(positiva, absoluto);
    }
    if (valor.isNegative()) {
        // The negative section brings its own sign: -5 with "0.00;(0.00)" prints "(5,00)". Without
        // one, the minus goes before the prefix, as in "-R$ 5,00".
        if (secoes.size() >= 2 && !secoes[1].isEmpty()) return aplicar(ma.secoes[1], absoluto);
        return QLatin1Char('-') + aplicar(positiva, absoluto);
    }
    return aplicar(positiva, absoluto);
}

QString formatarNumero(Currency valor, const QString& mascara)
{
    return formatarNumero(Decimal::fromCurrency(valor), mascara);
}

QString formatarNumero(const QVariant& valor, const QString& mascara)
{
    // A value that is not a number prints as its own text and the picture is ignored.
    if (auto d = decimalDe(valor)) return formatarNumero(*d, mascara);
    return valor.toString();
}

// ---------------------------------------------------------------- dates

namespace {

const QLocale& brasil()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

QString dois(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// formatarDataHora calls these four back for the c, ddddd, dddddd, t and tt tokens. Their pictures
// must not contain those tokens, or the calls would never end.
QString dataCurta(const QDateTime& t) { return formatarDataHora(t, QStringLiteral("dd/mm/yyyy")); }
QString horaCurta(const QDateTime& t) { return formatarDataHora(t, QStringLiteral("hh:nn")); }
QString dataLonga(const QDateTime& t) { return formatarDataHora(t, QStringLiteral("dddd, d 'de' mmmm 'de' yyyy")); }
QString horaLonga(const QDateTime& t) { return formatarDataHora(t, QStringLiteral("hh:nn:ss")); }

QString formatarDataHora(const QDateTime& valor, const QString& mascara)
{
    const QDate d = valor.date();
    const QTime h = valor.time();
    QString r;
    // Tells minutes from months for "m": in "dd/mm/yyyy hh:mm" the second mm follows an hour and
    // prints minutes. Separators and quoted text leave it set; the d, m, y, n and s tokens clear
    // it.
    bool depoisDeHora = false;
    const int n = mascara.size();
    auto conta = [&](int i, QChar c) {
        int k = 0;
        while (i + k < n && mascara[i + k].toLower() == c) ++k;
        return k;
    };
    for (int i = 0; i < n;) {
        const QChar c = mascara[i];
        const QChar l = c.toLower();
        if (c == u'\'' || c == u'"') {
            // An unclosed quote takes the rest of the picture as text.
            const int fim = mascara.indexOf(c, i + 1);
            r += mascara.mid(i + 1, (fim < 0 ? n : fim) - i - 1);
            i = fim < 0 ? n : fim + 1;
            continue;
        }
        // Tested before the letters, or the "m" of "am/pm" would be read as a month or a minute.
        if (mascara.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            r += h.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        // The number of picture characters consumed. It must end up at least 1, or the loop would
        // not advance.
        int k = 1;
        switch (l.unicode()) {
        case 'c':
            r += dataCurta(valor) + QLatin1Char(' ') + horaLonga(valor);
            break;
        case 'd':
            // Six is the longest token, so a longer run starts a new one after the sixth letter.
            k = conta(i, u'd');
            if (k == 1) r += QString::number(d.day());
            else if (k == 2) r += dois(d.day());
            else if (k == 3) r += brasil().dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (k == 4) r += brasil().dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (k == 5) r += dataCurta(valor);
            else { r += dataLonga(valor); k = 6; }
            depoisDeHora = false;
            break;
        case 'm':
            k = conta(i, u'm');
            // Only m and mm can be minutes. Three or more letters are a month name even right
            // after an hour.
            if (depoisDeHora && k <= 2) {
                r += k == 1 ? QString::number(h.minute()) : dois(h.minute());
            } else if (k == 1) r += QString::number(d.month());
            else if (k == 2) r += dois(d.month());
            else if (k == 3) r += brasil().monthName(d.month(), QLocale::ShortFormat);
            else { r += brasil().monthName(d.month(), QLocale::LongFormat); k = 4; }
            depoisDeHora = false;
            break;
        case 'y':
            k = conta(i, u'y');
            // One or two letters give the year's last two digits, 2024 as "24"; three or more give
            // at least four digits.
            r += k <= 2 ? dois(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            depoisDeHora = false;
            break;
        case 'h':
            k = std::min(conta(i, u'h'), 2);
            r += k == 1 ? QString::number(h.hour()) : dois(h.hour());
            depoisDeHora = true;
            break;
        case 'n':
            k = std::min(conta(i, u'n'), 2);
            r += k == 1 ? QString::number(h.minute()) : dois(h.minute());
            depoisDeHora = false;
            break;
        case 's':
            k = std::min(conta(i, u's'), 2);
            r += k == 1 ? QString::number(h.second()) : dois(h.second());
            depoisDeHora = false;
            break;
        case 'z':
            k = conta(i, u'z');
            // For 7 ms, zzz gives "007" and z gives "7".
            r += k >= 3 ? QStringLiteral("%1").arg(h.msec(), 3, 10, QLatin1Char('0')) : QString::number(h.msec());
            k = k >= 3 ? 3 : 1;
            break;
        case 't':
            k = std::min(conta(i, u't'), 2);
            r += k == 1 ? horaCurta(valor) : horaLonga(valor);
            break;
        default:
            r += c;
        }
        i += k;
    }
    return r;
}

// Replaces each %d form in the text with the same value and copies everything else through, so a
// format without one comes back unchanged.
QString formatarInteiroC(const QString& formato, qint64 valor)
{
    // The groups are the left-align flag, the zero flag, the width and the precision. In "%05d"
    // the 0 is taken as the flag and 5 as the width.
    static const QRegularExpression re(QStringLiteral("%(-?)(0?)(\\d*)(?:\\.(\\d+))?d"));
    QString r;
    int pos = 0;
    auto it = re.globalMatch(formato);
    while (it.hasNext()) {
        const auto m = it.next();
        r += formato.mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const bool esquerda = !m.captured(1).isEmpty();
        const bool zeros = !m.captured(2).isEmpty();
        const int largura = m.captured(3).toInt();
        const int precisao = m.captured(4).isEmpty() ? 1 : m.captured(4).toInt();
        QString digitos = QString::number(valor < 0 ? -valor : valor);
        while (digitos.size() < precisao) digitos.prepend(QLatin1Char('0'));
        // The sign is added after the precision zeros, so it does not count as a digit: "%.3d"
        // gives -7 as "-007". It does count towards the width.
        if (valor < 0) digitos.prepend(QLatin1Char('-'));
        // As in C, left alignment or an explicit precision cancels zero fill: "%05.3d" gives 7 as
        // two spaces and "007".
        const QChar enche = (zeros && !esquerda && m.captured(4).isEmpty()) ? u'0' : u' ';
        // Zeros go in after the sign and spaces before it: -42 gives "-0042" with "%05d" and "
        // -42" with "%5d".
        while (digitos.size() < largura) {
            if (esquerda) digitos.append(u' ');
            else if (enche == u'0' && valor < 0) digitos.insert(1, enche);
            else digitos.prepend(enche);
        }
        r += digitos;
    }
    return r + formato.mid(pos);
}

}  // namespace report
