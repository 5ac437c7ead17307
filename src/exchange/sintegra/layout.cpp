/*
 * Turns one typed value into the characters of a fixed-width field and appends them to the
 * caller's line. AcrescentarCodificado is the way in: it replaces text holding surrogates first,
 * then acrescentar picks the conversion by encoding. The helpers hand each other views over stack
 * buffers, so a field reaches the line without a string of its own in most encodings. Nothing is
 * kept between calls, and fields land in the order in which they are appended.
 */
#include "exchange/sintegra/layout.h"

#include "platform/cp1252.h"

#include <QVarLengthArray>

namespace sintegra {

namespace {

// The blank counts as punctuation, so stripping also closes inner gaps: "RUA A, 10" becomes
// "RUAA10". Tabs and other control characters are not matched here.
bool pontuacao(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
        return true;
    default:
        return false;
    }
}

// blanks and control characters at both ends
QStringView aparado(QStringView s)
{
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i).unicode() <= 0x20) ++i;
    while (f > i && s.at(f - 1).unicode() <= 0x20) --f;
    return s.mid(i, f - i);
}

// A field's text is put together in place, at the end of the line: no string of its own.
void brancos(QString& saida, qsizetype n)
{
    if (n > 0) saida.resize(saida.size() + n, QLatin1Char(' '));
}

void texto(QString& saida, QStringView s, int largura)
{
    if (s.size() >= largura) {
        saida.append(s.left(largura));
        return;
    }
    saida.append(s);
    brancos(saida, largura - s.size());
}

void preencherZeros(QString& saida, qsizetype n)
{
    if (n > 0) saida.resize(saida.size() + n, QLatin1Char('0'));
}

// A value longer than the width makes the count negative, so no zeros are added and it goes out
// whole: "12345" in width 3 stays five characters and shifts the fields after it.
void zeros(QString& saida, QStringView s, int largura)
{
    preencherZeros(saida, largura - s.size());
    saida.append(s);
}

// The cut keeps the leftmost characters, so a long number loses its low digits: "12345" in width 3
// gives "123".
void zerosCortado(QString& saida, QStringView s, int largura)
{
    if (s.size() >= largura) {
        saida.append(s.left(largura));
        return;
    }
    zeros(saida, s, largura);
}

// The text without the layout's punctuation, in a buffer of the caller.
using Buffer = QVarLengthArray<char16_t, 128>;
// The view returned points into `b`: it holds only until the buffer is reused or goes out of
// scope.
QStringView semPontuacao(QStringView s, Buffer& b)
{
    b.clear();
    for (QChar c : s)
        if (!pontuacao(c)) b.append(c.unicode());
    return QStringView(b.constData(), b.size());
}

// The integer's decimal digits (a minus sign first when negative), as QString::number writes them.
QStringView numero(int64_t n, char16_t (&b)[24])
{
    // Digits come out lowest first, so the buffer is filled from its end backwards; the longest
    // int64_t takes 20 characters with its sign.
    char16_t* fim = b + 24;
    char16_t* p = fim;
    const bool negativo = n < 0;
    // Negating in unsigned arithmetic keeps the smallest int64_t from overflowing.
    uint64_t u = negativo ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (negativo) *--p = u'-';
    return QStringView(p, fim - p);
}

// |value| rounded half away from zero to `casas` places, its digits without the point: the integer
// part's digits (a zero when it has none), then the places.
QStringView digitosDecimais(Decimal d, int casas, char16_t (&b)[48])
{
    __int128 a = d.raw();
    if (a < 0) a = -a;
    __int128 passo = 1;
    // `passo` is the number of raw units in one unit of the last place kept; with `casas` equal to
    // kScale it stays 1 and nothing is rounded.
    for (int i = casas; i < Decimal::kScale; ++i) passo *= 10;
    __int128 q = a / passo;
    if ((a % passo) * 2 >= passo) ++q;
    char16_t* fim = b + 48;
    char16_t* p = fim;
    int escritos = 0;
    // the digits below 2^64 (every amount of a shop's file) without 128-bit divisions
    for (; q > __int128(UINT64_MAX); ++escritos) {
        *--p = char16_t(u'0' + int(q % 10));
        q /= 10;
    }
    // `escritos` carries on from the loop above, and at least casas + 1 digits are written: 0.05
    // at two places has q = 5 and gives "005".
    for (uint64_t u = uint64_t(q); u > 0 || escritos <= casas; ++escritos) {
        *--p = char16_t(u'0' + int(u % 10));
        u /= 10;
    }
    return QStringView(p, fim - p);
}

// Ignores the field width: a null or four-digit-year date takes eight characters, which the layout
// has to declare.
void data(QString& saida, const QDate& d)
{
    if (!d.isValid()) {
        saida.append(QLatin1String("18991230"));
        return;
    }
    const int ano = d.year();
    if (ano < 1000 || ano > 9999) {
        saida.append(d.toString(QStringLiteral("yyyyMMdd")));
        return;
    }
    const int mes = d.month(), dia = d.day();
    const char16_t b[8] = {char16_t(u'0' + ano / 1000),     char16_t(u'0' + ano / 100 % 10), char16_t(u'0' + ano / 10 % 10),
                           char16_t(u'0' + ano % 10),       char16_t(u'0' + mes / 10),       char16_t(u'0' + mes % 10),
                           char16_t(u'0' + dia / 10),       char16_t(u'0' + dia % 10)};
    saida.append(QStringView(b, 8));
}

// A code from 1 to 4 in the integer wins over the text; otherwise the text's length decides.
// Integer 3 with 8 characters gives "13", integer 0 with 12 characters gives "12".
const char* versaoEan(const Valor& v)
{
    switch (v.inteiro) {
    case 1:
        return "08";
    case 2:
        return "12";
    case 3:
        return "13";
    case 4:
        return "14";
    default:
        break;
    }
    switch (v.texto.size()) {
    case 8:
        return "08";
    case 12:
        return "12";
    case 14:
        return "14";
    default:
        return "13";
    }
}

}  // namespace

QString SemPontuacao(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!pontuacao(c)) r += c;
    return r;
}

namespace {

// A character beyond the basic plane is two UTF-16 units but one byte in the file: it would count
// twice in the field's width and be written once, moving every field after it.
bool temParSubstituto(QStringView s)
{
    for (QChar c : s)
        if (c.isSurrogate()) return true;
    return false;
}

// Expects text without surrogates. D, D0, IR, R, T, N1 and G do not look at `largura`, so their
// layout entries must declare the width they really produce.
void acrescentar(QString& saida, Cod cod, int largura, const char* constante, const Valor& v)
{
    // Both buffers live until the function returns, because the views made from them are read
    // while appending.
    Buffer b;
    char16_t n[24];
    switch (cod) {
    case Cod::C:
        texto(saida, QString::fromUtf8(constante), largura);
        return;
    case Cod::X:
        texto(saida, v.texto, largura);
        return;
    case Cod::XT:
        texto(saida, aparado(v.texto), largura);
        return;
    case Cod::XP:
        texto(saida, semPontuacao(v.texto, b), largura);
        return;
    // Blanks are already gone when the trim runs, so it removes only control characters left at
    // the ends.
    case Cod::XPT:
        texto(saida, aparado(semPontuacao(v.texto, b)), largura);
        return;
    case Cod::Z:
        zeros(saida, v.texto, largura);
        return;
    case Cod::ZP:
        zeros(saida, semPontuacao(v.texto, b), largura);
        return;
    case Cod::ZPL:
        zerosCortado(saida, semPontuacao(v.texto, b), largura);
        return;
    case Cod::ZR:
        zeros(saida, QStringView(v.texto).right(6), largura);
        return;
    case Cod::ZL:
        zerosCortado(saida, v.texto, largura);
        return;
    case Cod::I:
        zeros(saida, numero(v.inteiro, n), largura);
        return;
    case Cod::IL:
        zerosCortado(saida, numero(v.inteiro, n), largura);
        return;
    case Cod::IR: {
        const QStringView d = numero(v.inteiro, n);
        if (d.size() >= 6) saida.append(d.right(6));
        else zeros(saida, d, 6);
        return;
    }
    case Cod::IU:
        zeros(saida, numero(v.inteiro < 0 ? -v.inteiro : v.inteiro, n), largura);
        return;
    case Cod::V2:
    case Cod::V3: {
        char16_t d[48];
        zeros(saida, digitosDecimais(v.numero, cod == Cod::V2 ? 2 : 3, d), largura);
        return;
    }
    case Cod::D:
        data(saida, v.data);
        return;
    case Cod::D0:
        // The base date itself becomes zeros here, while D writes it as 18991230.
        if (v.data.isValid() && v.data > QDate(1899, 12, 30)) data(saida, v.data);
        else saida.append(QLatin1String("00000000"));
        return;
    case Cod::B:
        brancos(saida, largura);
        return;
    case Cod::R:
        saida.append(v.texto);
        return;
    case Cod::T:
        // The position is zero-based: 0 is written as "1".
        saida.append(numero(v.inteiro + 1, n));
        return;
    case Cod::N1:
        saida.append(numero(v.inteiro, n));
        return;
    case Cod::G:
        saida.append(QLatin1String(versaoEan(v)));
        return;
    }
}

}  // namespace

void AcrescentarCodificado(QString& saida, Cod cod, int largura, const char* constante, const Valor& v)
{
    if (!temParSubstituto(v.texto)) {
        acrescentar(saida, cod, largura, constante, v);
        return;
    }
    // The value is copied only on this rare path; ordinary text is encoded straight from the
    // caller's value.
    Valor u = v;
    u.texto = Cp1252::singleByteText(v.texto);
    acrescentar(saida, cod, largura, constante, u);
}

QString Codificar(Cod cod, int largura, const char* constante, const Valor& v)
{
    QString s;
    AcrescentarCodificado(s, cod, largura, constante, v);
    return s;
}

}  // namespace sintegra
