/*
 * Validates Brazilian taxpayer numbers, state registrations and GTIN product codes. The Validar
 * functions return an empty string for an accepted value and a Portuguese message for a refused
 * one. Text is first reduced to plain digits or refused, then its length is checked, and only then
 * do the digit helpers index into it; that order must be kept. ValidarIE chooses the rule by
 * state, and most rules share the modulo 11 digit of dv11.
 */
#include "fiscal/framework/validador.h"

#include "fiscal/framework/virautil.h"

namespace {

// Strips ". / -" and blanks; false when another non-digit is found.
bool cleanDocument(const QString &in, QString &out)
{
    // Text made only of separators returns true with an empty result, so callers must still check
    // the length. On false, out holds the digits found so far.
    out.clear();
    for (QChar c : in) {
        ushort u = c.unicode();
        // Only ASCII digits are taken, because digit() subtracts '0' and would give nonsense for
        // digits of other scripts.
        if (u >= '0' && u <= '9')
            out.append(c);
        else if (u == '.' || u == '/' || u == '-' || u == ' ')
            continue;
        else
            return false;
    }
    return true;
}

bool allSame(const QString &d)
{
    // An empty string returns true without d[0] being read.
    for (QChar c : d)
        if (c != d[0])
            return false;
    return true;
}

int digit(QChar c) { return c.unicode() - '0'; }

// Sum of digits times weights (weights given left to right).
int weightedSum(const QString &d, const int *weights, int n)
{
    // The caller guarantees that d has at least n characters; there is no check here.
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += digit(d[i]) * weights[i];
    return s;
}

int dv11(int sum)
{
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A
    // sum of 102 leaves 3 and gives 8.
    int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

namespace VIRaValidador {

int Modulo11(const QString &digits, int maxWeight)
{
    // Weights start at 2 on the rightmost digit and return to 2 after maxWeight. For "123" the sum
    // is 3*2 + 2*3 + 1*4 = 16, the remainder 5 and the digit 6.
    int sum = 0, w = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digit(digits[i]) * w;
        w = (w >= maxWeight) ? 2 : w + 1;
    }
    return dv11(sum);
}

QString ValidarCNPJ(const QString &cnpj)
{
    QString d;
    if (!cleanDocument(cnpj, d))
        return QStringLiteral("CNPJ inválido: caracteres não numéricos");
    if (d.size() != 14)
        return QStringLiteral("CNPJ deve ter 14 dígitos");
    // Fourteen zeros would pass the check digits, since both sums are 0, so repeated digits are
    // refused separately.
    if (allSame(d))
        return QStringLiteral("CNPJ inválido");
    // Weights 2 to 9 cycling from the right, written out left to right; the second row also covers
    // the first check digit. For 11222333000181 the sums are 102 and 120, the remainders 3 and 10,
    // and the digits 8 and 1.
    static const int w1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    if (dv11(weightedSum(d, w1, 12)) != digit(d[12]) || dv11(weightedSum(d, w2, 13)) != digit(d[13]))
        return QStringLiteral("CNPJ inválido: dígito verificador");
    return QString();
}

QString ValidarCPF(const QString &cpf)
{
    QString d;
    if (!cleanDocument(cpf, d))
        return QStringLiteral("CPF inválido: caracteres não numéricos");
    if (d.size() != 11)
        return QStringLiteral("CPF deve ter 11 dígitos");
    // Repeated digits satisfy the arithmetic: for eleven ones the sums are 54 and 65, both leave
    // 10 and both give 1.
    if (allSame(d))
        return QStringLiteral("CPF inválido");
    static const int w1[9] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[10] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    if (dv11(weightedSum(d, w1, 9)) != digit(d[9]) || dv11(weightedSum(d, w2, 10)) != digit(d[10]))
        return QStringLiteral("CPF inválido: dígito verificador");
    return QString();
}

QString ValidarGTIN(const QString &gtin)
{
    const QString g = gtin.trimmed();
    if (!VIRaUtil::StrIsNumber(g))
        return QStringLiteral("GTIN inválido: caracteres não numéricos");
    if (g.size() != 8 && g.size() != 12 && g.size() != 13 && g.size() != 14)
        return QStringLiteral("GTIN com tamanho inválido");
    int sum = 0;
    // weights 3, 1, 3, ... from the right, the check digit excluded
    for (qsizetype i = g.size() - 2, k = 0; i >= 0; --i, ++k)
        sum += digit(g[i]) * ((k % 2 == 0) ? 3 : 1);
    // The outer remainder turns 10 into 0. For 12345670 the sum is 21 + 6 + 15 + 4 + 9 + 2 + 3 =
    // 60, so the digit is 0. Weighting from the right lets one loop serve the four lengths.
    int dv = (10 - sum % 10) % 10;
    if (dv != digit(g[g.size() - 1]))
        return QStringLiteral("GTIN inválido: dígito verificador");
    return QString();
}

QString ValidarPrefixoGTIN(const QString &gtin)
{
    // Only the prefix is judged here; the check digit is left to ValidarGTIN.
    const QString g = gtin.trimmed();
    if (!VIRaUtil::StrIsNumber(g))
        return QStringLiteral("GTIN inválido: caracteres não numéricos");
    if (g.size() == 8) {
        // GTIN-8: 0 and 2 start restricted-circulation numbers
        if (g[0] == QLatin1Char('0') || g[0] == QLatin1Char('2'))
            return QStringLiteral("Prefixo do GTIN inválido");
        return QString();
    }
    // Brought to thirteen digits so the prefix is the first three: a GTIN-12 gains a leading zero
    // and a GTIN-14 loses its first digit.
    QString g13;
    if (g.size() == 12)
        g13 = QLatin1Char('0') + g;
    else if (g.size() == 13)
        g13 = g;
    else if (g.size() == 14)
        g13 = g.mid(1);
    else
        return QStringLiteral("GTIN com tamanho inválido");
    const int p = g13.left(3).toInt();
    // GS1 prefixes assigned to member organisations (country prefixes), ISSN and ISBN.
    struct Range { int lo, hi; };
    // Both ends are inclusive, and a single prefix is written as an equal pair. A code starting
    // with 789 is found in {789, 790}.
    static const Range valid[] = {
        {0, 19}, {30, 39}, {60, 139}, {300, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390},
        {400, 440}, {450, 459}, {460, 471}, {474, 490}, {491, 499}, {500, 509}, {520, 521}, {528, 531},
        {535, 535}, {539, 549}, {560, 560}, {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 604},
        {608, 609}, {611, 611}, {613, 613}, {615, 631}, {640, 649}, {680, 681}, {690, 709}, {729, 746},
        {750, 750}, {754, 755}, {759, 771}, {773, 773}, {775, 775}, {777, 780}, {784, 784}, {786, 786},
        {789, 790}, {800, 839}, {840, 850}, {858, 860}, {865, 865}, {867, 880}, {883, 885}, {888, 888},
        {890, 890}, {893, 893}, {896, 896}, {899, 919}, {930, 949}, {955, 955}, {958, 958}, {977, 979},
    };
    for (const Range &r : valid)
        if (p >= r.lo && p <= r.hi)
            return QString();
    return QStringLiteral("Prefixo do GTIN inválido");
}

// ---------------------------------------------------------------------------------------------
// State registration.

namespace {

bool ieSP(const QString &d)
{
    if (d.size() != 12)
        return false;
    // Here the check digit is the remainder itself, with 10 written as 0, unlike dv11. It stands
    // in the ninth place, and the second one in the twelfth. For 110042490114 the sums are 164 and
    // 125, the remainders 10 and 4, and the digits 0 and 4.
    static const int w1[8] = {1, 3, 4, 5, 6, 7, 8, 10};
    int s1 = weightedSum(d, w1, 8) % 11;
    if (s1 % 10 != digit(d[8]))
        return false;
    static const int w2[11] = {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    int s2 = weightedSum(d, w2, 11) % 11;
    return s2 % 10 == digit(d[11]);
}

// Single modulo-11 check digit, weights from the right 2..maxWeight.
bool simpleMod11(const QString &d, int len, int maxWeight = 9)
{
    if (d.size() != len)
        return false;
    // The last digit is compared with the one computed from those before it.
    return VIRaValidador::Modulo11(d.left(len - 1), maxWeight) == digit(d[len - 1]);
}

bool ieRJ(const QString &d)
{
    if (d.size() != 8)
        return false;
    // The cycle stops at 7 here, so the leftmost digit gets weight 2 again.
    static const int w[7] = {2, 7, 6, 5, 4, 3, 2};
    return dv11(weightedSum(d, w, 7)) == digit(d[7]);
}

bool iePR(const QString &d)
{
    if (d.size() != 10)
        return false;
    // Also a cycle of 2 to 7 from the right; the second row includes the first check digit.
    static const int w1[8] = {3, 2, 7, 6, 5, 4, 3, 2};
    static const int w2[9] = {4, 3, 2, 7, 6, 5, 4, 3, 2};
    return dv11(weightedSum(d, w1, 8)) == digit(d[8]) && dv11(weightedSum(d, w2, 9)) == digit(d[9]);
}

bool ieRS(const QString &d)
{
    if (d.size() != 10)
        return false;
    static const int w[9] = {2, 9, 8, 7, 6, 5, 4, 3, 2};
    return dv11(weightedSum(d, w, 9)) == digit(d[9]);
}

bool ieDF(const QString &d)
{
    if (d.size() != 13 || !d.startsWith(QLatin1String("07")))
        return false;
    // The second digit is computed over twelve digits, the first check digit among them.
    return VIRaValidador::Modulo11(d.left(11)) == digit(d[11]) &&
           VIRaValidador::Modulo11(d.left(12)) == digit(d[12]);
}

bool ieMG(const QString &d)
{
    if (d.size() != 13)
        return false;
    // first digit: the municipality code and order number with "0" inserted after the third digit,
    // weights 1,2 alternating, the digits of the products summed, next multiple of ten minus the sum
    const QString x = d.left(3) + QLatin1Char('0') + d.mid(3, 8);
    int s = 0;
    for (int i = 0; i < 12; ++i) {
        // A product of two digits counts as their sum, so 18 adds 9. For 0623079040081 the
        // expanded number is 062030790400, the sum 32 and the digit 8.
        int p = digit(x[i]) * ((i % 2 == 0) ? 1 : 2);
        s += p / 10 + p % 10;
    }
    int dv1 = (10 - s % 10) % 10;
    if (dv1 != digit(d[11]))
        return false;
    // The second digit uses weights 2 to 11 from the right; in the same example the sum is 219,
    // the remainder 10 and the digit 1.
    static const int w2[12] = {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return dv11(weightedSum(d, w2, 12)) == digit(d[12]);
}

} // namespace

QString ValidarIE(const QString &ie, const QString &uf)
{
    const QString t = ie.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Inscrição Estadual não informada");
    // Tested before cleaning, which would refuse the letters; the state is not looked at for an
    // exempt taxpayer.
    if (t.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return QString();
    QString d;
    if (!cleanDocument(t, d) || d.isEmpty())
        return QStringLiteral("Inscrição Estadual inválida: caracteres não numéricos");
    const QString u = VIRaUtil::UpperAscii(uf.trimmed());
    bool ok;
    // The state picks the rule. MT numbers are padded with zeros to eleven digits first, which
    // leaves the weighted sum unchanged, and EX accepts any digits.
    if (u == QLatin1String("SP")) ok = ieSP(d);
    else if (u == QLatin1String("RJ")) ok = ieRJ(d);
    else if (u == QLatin1String("PR")) ok = iePR(d);
    else if (u == QLatin1String("RS")) ok = ieRS(d);
    else if (u == QLatin1String("DF")) ok = ieDF(d);
    else if (u == QLatin1String("MG")) ok = ieMG(d);
    else if (u == QLatin1String("SC") || u == QLatin1String("ES") || u == QLatin1String("PB") ||
             u == QLatin1String("CE") || u == QLatin1String("PI") || u == QLatin1String("MS") ||
             u == QLatin1String("SE") || u == QLatin1String("AM"))
        ok = simpleMod11(d, 9);
    else if (u == QLatin1String("MT"))
        ok = simpleMod11(VIRaUtil::PadLeft(d, 11, QLatin1Char('0')), 11);
    else if (u == QLatin1String("EX"))
        ok = true;
    else
        ok = d.size() >= 2 && d.size() <= 14; // length only for the states this unit does not check
    return ok ? QString() : QStringLiteral("Inscrição Estadual inválida para %1").arg(u);
}

} // namespace VIRaValidador
