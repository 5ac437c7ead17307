/*
 * Turns values into the fixed-width, spelled-out or checked text that screens and documents need,
 * and back into plain characters. The public functions are thin: number padding goes through
 * zerosAEsquerda, words through palavrasInteiro and palavrasAteMil, and CPF and CNPJ checks
 * through one modulo-11 routine. Nothing is remembered between calls; text functions return a new
 * string, and only the key filter and the two colour functions change a widget. Bad or empty input
 * is answered with an empty text, 0, false or a null character rather than an exception thrown
 * here.
 */
#include "shell/funcoes_texto.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

namespace funcoes {

namespace {

// Only the ASCII digits count. QChar::isDigit would also accept digits of other scripts, which the
// "minus '0'" arithmetic of the check digits could not handle.
bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString semCaractere(QString texto, QChar c)
{
    return texto.remove(c);
}

QString trocaCaractere(QString texto, QChar de, QChar para)
{
    return texto.replace(de, para);
}

// The digits of a number with its sign in front, padded with '0' to width. A longer text gives
// width asterisks (asteriscos) or is returned as it is.
QString zerosAEsquerda(const QString& digitos, bool negativo, int largura, bool asteriscos)
{
    // The sign takes one place of the width: -5 in 4 places gives "-005", while -5 in 1 place is
    // already too long.
    const QString sinal = negativo ? QStringLiteral("-") : QString();
    if (sinal.size() + digitos.size() > largura)
        return asteriscos ? QString(qMax(largura, 0), u'*') : sinal + digitos;
    return sinal + digitos.rightJustified(largura - sinal.size(), u'0');
}

// The whole units and the first `decimais` decimal digits (0..4) of a non-negative value.
QString digitosDe(Currency valor, int decimais)
{
    QString s = QString::number(valor.wholeUnits());
    if (decimais > 0) {
        // The fraction is padded on the left before it is cut, or its leading zeros would be lost:
        // 0.05 is 500 ten-thousandths, "0500", and two decimals give "05". Digits beyond
        // `decimais` are dropped, so the caller rounds first.
        const int fracao = valor.fractionTenThousandths();
        s += QString::number(fracao).rightJustified(Currency::kScale, u'0').left(decimais);
    }
    return s;
}

// ---- Words of numbers ----

constexpr std::array<const char16_t*, 10> kUnidades = {
    u"", u"UM", u"DOIS", u"TRÊS", u"QUATRO", u"CINCO", u"SEIS", u"SETE", u"OITO", u"NOVE"};
// Indexed by the units digit when the tens digit is 1: 15 takes entry 5, "QUINZE".
constexpr std::array<const char16_t*, 10> kDezAdezenove = {
    u"DEZ", u"ONZE", u"DOZE", u"TREZE", u"QUATORZE", u"QUINZE", u"DEZESSEIS", u"DEZESSETE",
    u"DEZOITO", u"DEZENOVE"};
constexpr std::array<const char16_t*, 10> kDezenas = {
    u"", u"DEZ", u"VINTE", u"TRINTA", u"QUARENTA", u"CINQUENTA", u"SESSENTA", u"SETENTA",
    u"OITENTA", u"NOVENTA"};
// "CENTO" serves 101 to 199 only; exactly 100 is "CEM", which palavrasAteMil answers before it
// reaches this table.
constexpr std::array<const char16_t*, 10> kCentenas = {
    u"", u"CENTO", u"DUZENTOS", u"TREZENTOS", u"QUATROCENTOS", u"QUINHENTOS", u"SEISCENTOS",
    u"SETECENTOS", u"OITOCENTOS", u"NOVECENTOS"};

// The name of a group of three digits; the position in kGrupos is the power of one thousand, the
// same index palavrasInteiro uses for its groups.
struct NomeGrupo {
    const char16_t* singular;
    const char16_t* plural;
};
// Units, thousands, millions, billions, trillions.
constexpr std::array<NomeGrupo, 5> kGrupos = {{{u"", u""},
                                               {u"MIL", u"MIL"},
                                               {u"MILHÃO", u"MILHÕES"},
                                               {u"BILHÃO", u"BILHÕES"},
                                               {u"TRILHÃO", u"TRILHÕES"}}};

constexpr qint64 kMilhao = 1000000;

// 0 to 999 in capitals, words joined by single blanks ("CENTO E VINTE E TRÊS").
QString palavrasAteMil(int n)
{
    // Zero has no word here: callers leave out an empty group or part instead of naming it.
    if (n == 0)
        return {};
    if (n == 100)
        return QStringLiteral("CEM");
    const int c = n / 100;
    const int d = (n / 10) % 10;
    const int u = n % 10;
    QStringList partes;
    if (c > 0)
        partes << QString::fromUtf16(kCentenas[c]);
    // 10 to 19 are one word that covers both tens and units, so 115 becomes "CENTO E QUINZE" and
    // the units are not added again.
    if (d == 1)
        partes << QString::fromUtf16(kDezAdezenove[u]);
    else {
        if (d > 0)
            partes << QString::fromUtf16(kDezenas[d]);
        if (u > 0)
            partes << QString::fromUtf16(kUnidades[u]);
    }
    return partes.join(QStringLiteral(" E "));
}

// A whole number from 1 to 999 999 999 999 999 in capitals. Groups are joined by a blank, and
// by "E" before the last group when that group is below one hundred or whole hundreds
// ("MIL E DUZENTOS", "MIL DUZENTOS E TRINTA", "UM MILHÃO E QUINHENTOS MIL").
QString palavrasInteiro(qint64 n)
{
    std::array<int, kGrupos.size()> grupos{};
    // Splits from the units upwards: 1 234 567 gives 567, 234, 1, 0, 0. Five groups are kept, so
    // anything above the trillions would be lost.
    for (int &g : grupos) {
        g = static_cast<int>(n % 1000);
        n /= 1000;
    }
    // Finds the lowest group that isn't zero, the last one to be spoken, since the "E" rule
    // applies to it alone. The bound stops the search inside the array when n is 0.
    int ultimo = 0;
    while (grupos[ultimo] == 0 && ultimo + 1 < static_cast<int>(grupos.size()))
        ++ultimo;
    QString texto;
    for (int i = static_cast<int>(grupos.size()) - 1; i >= 0; --i) {
        const int g = grupos[i];
        if (g == 0)
            continue;
        QString palavras;
        // One thousand is said "MIL", without the "UM" that a million or a billion takes.
        if (i == 1 && g == 1)
            palavras = QStringLiteral("MIL");
        else {
            palavras = palavrasAteMil(g);
            if (i > 0)
                palavras += u' ' + QString::fromUtf16(g == 1 ? kGrupos[i].singular : kGrupos[i].plural);
        }
        // In 1 001 the last group is 1, below one hundred, giving "MIL E UM"; in 1 234 it is 234,
        // neither below one hundred nor whole hundreds, so only a blank joins it.
        if (!texto.isEmpty())
            texto += (i == ultimo && (g < 100 || g % 100 == 0)) ? QStringLiteral(" E ") : QStringLiteral(" ");
        texto += palavras;
    }
    return texto;
}

// Each word with its first letter in capitals and the rest in small letters; the connector "E"
// in small letters when conectorMinusculo is set.
QString capitaliza(const QString& texto, bool conectorMinusculo)
{
    // Runs of blanks collapse into one, because empty parts are skipped before the words are
    // joined again.
    QStringList palavras = texto.split(u' ', Qt::SkipEmptyParts);
    for (QString& p : palavras) {
        if (conectorMinusculo && p.compare(u"E", Qt::CaseInsensitive) == 0)
            p = QStringLiteral("e");
        else
            p = p.left(1).toUpper() + p.mid(1).toLower();
    }
    return palavras.join(u' ');
}

// ---- Check digits ----

// Modulo-11 check digit of the digits: weights 2, 3, ... from the right, back to 2 after
// pesoMaximo; a remainder below 2 gives 0.
int digitoModulo11(QStringView digitos, int pesoMaximo)
{
    int soma = 0;
    int peso = 2;
    // Walks from the right. With pesoMaximo 9, twelve digits get the weights 2 to 9 and then 2 to
    // 5; with 11, nine digits get 2 to 10 without wrapping.
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    // For 123456789 and pesoMaximo 11 the sum is 210 and the remainder 1, so the digit is 0; a
    // remainder of 2 would give 9. Without the special case, remainders 0 and 1 would give 11 and
    // 10, which are not single digits.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// True when the last two of the digits are the modulo-11 check digits of the others.
bool digitosModulo11Certos(const QString& digitos, int tamanho, int pesoMaximo)
{
    // Length and digits are tested first: the code below indexes from `tamanho` and subtracts '0'
    // from each character, which holds only for a text of that size made of digits.
    if (digitos.size() != tamanho || !VerificaNumero(digitos))
        return false;
    const QStringView v(digitos);
    // The second check digit is computed over the first one too, hence the two different lengths.
    return digitoModulo11(v.left(tamanho - 2), pesoMaximo) == v[tamanho - 2].unicode() - u'0'
           && digitoModulo11(v.left(tamanho - 1), pesoMaximo) == v[tamanho - 1].unicode() - u'0';
}

// Anything but a line edit, a null pointer included, gives the default state, which the callers
// treat as an empty text.
CaixaNumerica estadoDe(const QWidget* w)
{
    if (const auto* caixa = qobject_cast<const QLineEdit*>(w))
        return {caixa->text(), caixa->cursorPosition()};
    return {};
}

// A null pointer fails every cast, so pintaFundo can be called with one and does nothing.
bool recebeCorDeEntrada(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w);
}

void pintaFundo(QWidget* controle, const QColor& cor)
{
    if (!recebeCorDeEntrada(controle))
        return;
    // Works on a copy of the palette and changes only Base, the background role of entry widgets;
    // the other colours stay as they were.
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    controle->setPalette(p);
}

}  // namespace

// ---- Filling and alignment ---------------------------------------------------------------------

QString Space(int n)
{
    return QString(qMax(n, 0), u' ');
}

QString Replicate(const QString& texto, int n)
{
    if (texto.isEmpty() || n <= 0)
        return {};
    // Repeats once more than the whole division and cuts the excess: "ab" to 5 makes three copies,
    // "ababab", and returns "ababa".
    return texto.repeated(n / texto.size() + 1).left(n);
}

QString TextoAEsquerda(const QString& texto, int largura)
{
    const int l = qMax(largura, 0);
    // The final true also cuts, so the result has exactly the asked width whatever the text's
    // length.
    return texto.trimmed().leftJustified(l, u' ', true);
}

QString TextoADireita(const QString& texto, int largura) { return TextoADireita(texto, largura, false); }

QString TextoADireita(const QString& texto, int largura, bool inteiro)
{
    const int l = qMax(largura, 0);
    // With `inteiro` a text wider than the column is returned whole; otherwise its first
    // characters are kept, "ABCDE" in 3 giving "ABC".
    return texto.trimmed().rightJustified(l, u' ', !inteiro);
}

QString TextoAoCentro(const QString& texto, int largura)
{
    const int l = qMax(largura, 0);
    const QString t = texto.trimmed();
    if (t.size() >= l)
        return t.left(l);
    // An odd blank goes to the right: "abc" in 8 gets two blanks before and three after.
    return (Space(static_cast<int>((l - t.size()) / 2)) + t).leftJustified(l, u' ');
}

QString substrall(const QString& texto, int inicio, int quantidade)
{
    if (quantidade <= 0)
        return {};
    // `inicio` counts from 1, and anything lower is taken as 1. The result always has `quantidade`
    // characters: "ABC" from 2 for 4 gives "BC" and two blanks.
    return texto.mid(qMax(inicio, 1) - 1, quantidade).leftJustified(quantidade, u' ');
}

QString StrZero(qint64 numero, int largura)
{
    // Negating in unsigned arithmetic keeps the lowest qint64 valid; its positive value does not
    // fit a qint64.
    const quint64 absoluto = numero < 0 ? 0ULL - static_cast<quint64>(numero) : static_cast<quint64>(numero);
    return zerosAEsquerda(QString::number(absoluto), numero < 0, largura, true);
}

QString StrZeroString(const QString& texto, int largura)
{
    // The text is padded as it stands, so a sign is not moved to the front ("-5" in 4 gives
    // "00-5"), and a longer text is returned whole.
    return texto.rightJustified(qMax(largura, 0), u'0');
}

QString StrZerof(int largura, Currency valor)
{
    const Currency v = valor.roundTo(2);
    // Three places of the width belong to the comma and the cents: 12.50 in 8 gives "00012,50".
    // The sign comes from the value itself, as the whole part of -0.50 is 0 and could not carry
    // it. When the whole part doesn't fit, only that part turns into asterisks.
    const QString inteiro = zerosAEsquerda(QString::number(v.abs().wholeUnits()), v.isNegative(),
                                           largura - 3, true);
    const int centavos = v.fractionTenThousandths() / 100;
    return inteiro + u',' + QString::number(centavos).rightJustified(2, u'0');
}

QString StrZeroff(int largura, int decimais, Currency valor)
{
    const int d = qMax(decimais, 0);
    // Currency holds kScale decimals; places asked beyond them are filled with zeros. No separator
    // is written: 12.50 in 8 with 2 decimals gives "00001250". A value too wide is returned whole,
    // not as asterisks.
    const int exatos = qMin(d, Currency::kScale);
    const Currency v = valor.roundTo(exatos);
    const QString digitos = digitosDe(v.abs(), exatos) + QString(d - exatos, u'0');
    return zerosAEsquerda(digitos, v.isNegative(), largura, false);
}

// ---- Character filters -------------------------------------------------------------------------

QString TiraPonto(const QString& texto)
{
    return semCaractere(texto, u'.');
}

QString TiraLetra(const QString& texto, const QString& caracteres)
{
    QString r;
    r.reserve(texto.size());
    // Case is ignored here, unlike in RetirarCaracteres: asking for "a" also removes "A".
    for (const QChar c : texto)
        if (!caracteres.contains(c, Qt::CaseInsensitive))
            r += c;
    return r;
}

QString RetornaSomenteNumeros(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        // A null character ends the reading; digits after it are not taken.
        if (c.isNull())
            break;
        if (ehDigito(c))
            r += c;
    }
    return r;
}

bool IsAphaNumerico(const QString& texto)
{
    // True as soon as one character is not a digit, blanks and signs included. An empty text gives
    // false, and so passes VerificaNumero as a number.
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return !ehDigito(c); });
}

bool VerificaNumero(const QString& texto)
{
    return !IsAphaNumerico(texto);
}

QString BuscaTroca(const QString& texto, QChar caractere, QChar troca)
{
    static constexpr std::array<std::pair<char16_t, char16_t>, 5> kTrocas = {
        {{u'º', u'o'}, {u'Ã', u'A'}, {u'Í', u'I'}, {u'É', u'E'}, {u'€', u'C'}}};
    QString r = texto;
    for (QChar& c : r) {
        // The fixed replacements come first and `caractere` is compared with their result: asking
        // for 'A' also catches an original 'Ã', while asking for 'Ã' finds nothing.
        for (const auto& [de, para] : kTrocas)
            if (c == QChar(de))
                c = QChar(para);
        if (c == caractere)
            c = troca;
    }
    return r;
}

QString MovimentaTexto(const QString& texto)
{
    // Rotates the text by one place, "ABC" to "BCA"; called repeatedly it makes the text scroll.
    return texto.mid(1) + texto.left(1);
}

QString TiraTraco(const QString& texto)
{
    return semCaractere(texto, u'-');
}

QString TiraEcomercial(const QString& texto)
{
    return semCaractere(texto, u'&');
}

QString TrocaVigulaPonto(const QString& texto)
{
    // Points are left alone, so a text with thousands separators must go through TiraPonto first:
    // "1.234,50" would otherwise become "1.234.50".
    return trocaCaractere(texto, u',', u'.');
}

QString TiraUnderline(const QString& texto)
{
    return trocaCaractere(texto, u'_', u' ');
}

QString ColocaUnderline(const QString& texto)
{
    return trocaCaractere(texto, u' ', u'_');
}

QString PrimeiraLetraMaiscula(const QString& texto)
{
    QString r = texto;
    bool inicio = true;
    for (QChar& c : r) {
        if (c == u' ') {
            inicio = true;
            continue;
        }
        // Only A to Z change case, and only a blank starts a new word. An accented letter keeps
        // its case yet still counts as the word's first letter: "JOÃO" gives "JoÃo".
        if (inicio && c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        else if (!inicio && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
        inicio = false;
    }
    return r;
}

QString PrimeiraLetraMinuscula(const QString& texto)
{
    QString r = texto;
    bool inicio = true;
    for (QChar& c : r) {
        // Only the first letter of each word is touched; the rest keeps its case, unlike in
        // PrimeiraLetraMaiscula.
        if (inicio && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
        inicio = c == u' ';
    }
    return r;
}

QString CaracteresPadrao()
{
    // The blank is not in the list, so RetirarCaracteres keeps blanks unless the caller names
    // them.
    return QStringLiteral("~`!@#$%^&*()_-+=|\\<>,.?/æ:\"'");
}

QString RetirarCaracteres(const QString& texto, const QString& caracteres, bool comPadrao)
{
    const QString lista = comPadrao ? CaracteresPadrao() + caracteres : caracteres;
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!lista.contains(c))
            r += c;
    return r;
}

// ---- Numbers -----------------------------------------------------------------------------------

Currency Truncar(int decimais, bool truncar, Currency valor)
{
    // roundABNT is a separate rounding from the roundTo that Extenso and the StrZero functions
    // use.
    return truncar ? valor.truncateTo(decimais) : valor.roundABNT(decimais);
}

QString Extenso(Currency valor)
{
    // Rounding comes before the test, so an amount that rounds to zero cents gives an empty text,
    // as zero and negative amounts do.
    const Currency v = valor.roundTo(2);
    if (v <= Currency())
        return {};
    const qint64 inteiro = v.wholeUnits();
    const int centavos = v.fractionTenThousandths() / 100;
    QString texto;
    if (inteiro > 0) {
        texto = palavrasInteiro(inteiro);
        // "Um Milhão De Reais", but "Dois Mil Reais" and "Um Milhão E Um Reais".
        if (inteiro % kMilhao == 0)
            texto += QStringLiteral(" DE");
        texto += inteiro == 1 ? QStringLiteral(" REAL") : QStringLiteral(" REAIS");
    }
    // Below one real the text starts with the cents, without "E": 0.01 gives "Um Centavo", and
    // 1.50 gives "Um Real E Cinquenta Centavos".
    if (centavos > 0) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" E ");
        texto += palavrasAteMil(centavos) + (centavos == 1 ? QStringLiteral(" CENTAVO") : QStringLiteral(" CENTAVOS"));
    }
    return capitaliza(texto, false);
}

QString ExtCem(const QString& tresDigitos)
{
    bool ok = false;
    const int n = tresDigitos.toInt(&ok);
    // Text that isn't a number and numbers outside 0 to 999 give an empty text, the range
    // palavrasAteMil can index; "000" is empty as well.
    if (!ok || n < 0 || n > 999)
        return {};
    return palavrasAteMil(n);
}

QString NumeroExtenso(double numero)
{
    // Like Extenso but without currency names, and with the connector in small letters: 12.5 gives
    // "Doze e Cinquenta".
    const Currency v = Currency::fromDouble(numero).roundTo(2);
    if (v <= Currency())
        return {};
    const qint64 inteiro = v.wholeUnits();
    const int decimais = v.fractionTenThousandths() / 100;
    QStringList partes;
    if (inteiro > 0)
        partes << palavrasInteiro(inteiro);
    if (decimais > 0)
        partes << palavrasAteMil(decimais);
    return capitaliza(partes.join(QStringLiteral(" E ")), true);
}

qint64 ian13(qint64 dozeDigitos)
{
    const QString digitos = QString::number(dozeDigitos);
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        soma += (digitos[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    // Weights 1 and 3 alternate from the left of a twelve-digit number. 123456789012 sums to 92,
    // so 8 is appended: 1234567890128. The outer % 10 turns the 10 of a sum that is a multiple of
    // ten into 0.
    return dozeDigitos * 10 + (10 - soma % 10) % 10;
}

qint64 GerarCodigo(qint64 anterior, const QDate& hoje)
{
    const QString dia = DataTexto(hoje);
    qint64 contador = 0;
    if (anterior != 0) {
        const QString codigo = QString::number(anterior);
        // The code is the day's eight digits followed by a counter. A previous code of the same
        // day ending in 0007 gives 0008; one of another day, or 0, starts again at 0001.
        if (codigo.left(8) == dia)
            contador = codigo.mid(8).toLongLong();
    }
    // Four digits is a minimum: after 9999 the counter takes five, and mid(8) still reads it whole
    // on the next call.
    return (dia + QString::number(contador + 1).rightJustified(4, u'0')).toLongLong();
}

int UFToInt(const QString& uf)
{
    struct Estado {
        const char16_t* sigla;
        int codigo;
    };
    static constexpr std::array<Estado, 27> kEstados = {{
        {u"RO", 11}, {u"AC", 12}, {u"AM", 13}, {u"RR", 14}, {u"PA", 15}, {u"AP", 16}, {u"TO", 17},
        {u"MA", 21}, {u"PI", 22}, {u"CE", 23}, {u"RN", 24}, {u"PB", 25}, {u"PE", 26}, {u"AL", 27},
        {u"SE", 28}, {u"BA", 29}, {u"MG", 31}, {u"ES", 32}, {u"RJ", 33}, {u"SP", 35}, {u"PR", 41},
        {u"SC", 42}, {u"RS", 43}, {u"MS", 50}, {u"MT", 51}, {u"GO", 52}, {u"DF", 53},
    }};
    // The match is exact, so small letters or a trailing blank find nothing and give 0, a code no
    // state in the table has.
    for (const Estado& e : kEstados)
        if (uf == QStringView(e.sigla))
            return e.codigo;
    return 0;
}

QVariant Coalesce(const QVariant& valor, const QVariant& padrao)
{
    // Only null falls back to `padrao`; a zero is a value and is kept.
    return valor.isNull() ? padrao : valor;
}

// ---- Validation and edit helpers ---------------------------------------------------------------

bool ValidaCPF(const QString& texto)
{
    // Weights run up to 11, so the ten digits under the second check digit never wrap; the CNPJ
    // uses 9 and does wrap.
    return digitosModulo11Certos(RetirarCaracteres(texto, QStringLiteral(".-"), true), 11, 11);
}

bool ValidaCNPJ(const QString& texto)
{
    if (texto.size() < 12)
        return false;
    return digitosModulo11Certos(RetirarCaracteres(texto, QStringLiteral(".-/"), true), 14, 9);
}

bool ValidarData(const QString& texto)
{
    // The calendar is checked as well as the format: 31/02 is refused in any year.
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid();
}

bool ValidaQuebrado(const CaixaNumerica& caixa)
{
    // Answers whether a comma may be typed now: there must be something before it and no comma
    // yet. An unknown cursor does not refuse it.
    const bool foraDoInicio = !caixa.cursor || *caixa.cursor > 0;
    return !caixa.texto.trimmed().isEmpty() && foraDoInicio && !caixa.texto.contains(u',');
}

bool ValidaQuebrado(const QWidget* caixa)
{
    return ValidaQuebrado(estadoDe(caixa));
}

QChar ValidaQuebrado2(CaixaNumerica& caixa, QChar tecla)
{
    // With no cursor known both conditions hold, so a key is never refused for its position alone.
    const bool noInicio = !caixa.cursor || *caixa.cursor == 0;
    const bool foraDoInicio = !caixa.cursor || *caixa.cursor > 0;
    if (tecla == u'\b' || ehDigito(tecla))
        return tecla;
    if (tecla == u'.' || tecla == u',') {
        // In an empty box a point or comma writes "0," itself and returns a null character, so
        // that the key is not inserted a second time.
        if (caixa.texto.isEmpty()) {
            caixa.texto = QStringLiteral("0,");
            if (caixa.cursor)
                caixa.cursor = static_cast<int>(caixa.texto.size());
            return {};
        }
        // A point is accepted as a comma, once and never at the very start.
        return foraDoInicio && !caixa.texto.contains(u',') ? QChar(u',') : QChar();
    }
    if (tecla == u'-')
        return noInicio && !caixa.texto.contains(u'-') ? tecla : QChar();
    return {};
}

QChar ValidaQuebrado2(QWidget* caixa, QChar tecla)
{
    CaixaNumerica estado = estadoDe(caixa);
    const QChar r = ValidaQuebrado2(estado, tecla);
    // The widget is written only when the filter changed the text, since setText clears the undo
    // history and the selection. The cursor is placed afterwards because setText moves it.
    if (auto* edit = qobject_cast<QLineEdit*>(caixa); edit && estado.texto != edit->text()) {
        edit->setText(estado.texto);
        edit->setCursorPosition(estado.cursor.value_or(0));
    }
    return r;
}

void CorEntrada(QWidget* controle)
{
    pintaFundo(controle, QColor(0, 0, 255));
}

void CorSaida(QWidget* controle)
{
    if (controle)
        pintaFundo(controle, QApplication::palette(controle).color(QPalette::Base));
}

// ---- Dates -------------------------------------------------------------------------------------

int UltimoDiaMes(const QDate& data)
{
    return data.daysInMonth();
}

QString DataTexto(const QDate& data)
{
    // Eight digits with the year first, so the texts sort in date order; GerarCodigo relies on
    // that length. An invalid date gives an empty text.
    return data.toString(QStringLiteral("yyyyMMdd"));
}

QString DiaExtenso2(const QDate& data)
{
    static constexpr std::array<const char16_t*, 7> kDias = {
        u"Domingo", u"Segunda", u"Terça", u"Quarta", u"Quinta", u"Sexta", u"Sábado"};
    if (!data.isValid())
        return {};
    // Qt numbers Monday as 1 and Sunday as 7; the remainder brings Sunday to 0, the head of the
    // table, and leaves the others in place.
    return QString::fromUtf16(kDias[data.dayOfWeek() % 7]);
}

QString MesExtenso(int mes)
{
    static constexpr std::array<const char16_t*, 12> kMeses = {
        u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho",
        u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    // The range is tested before mes - 1 is used as an index.
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromUtf16(kMeses[mes - 1]);
}

QString ListaEmPortugues(const QStringList& itens)
{
    // No item gives an empty text and a single one is returned alone; from two on, the last is
    // joined by "e", as in "a, b e c".
    if (itens.size() < 2) return itens.join(QString());
    return itens.mid(0, itens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

int Dia(const QDate& data)
{
    // Like Mes and Ano, gives 0 for an invalid date, as QDate does.
    return data.day();
}

int Mes(const QDate& data)
{
    return data.month();
}

int Ano(const QDate& data)
{
    return data.year();
}

}  // namespace funcoes
