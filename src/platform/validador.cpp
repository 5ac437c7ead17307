#include "platform/validador.h"

#include "platform/virautil.h"

#include <initializer_list>

namespace {

// Strips ". / -" and blanks; false when another non-digit is found.
bool cleanDocument(const QString &in, QString &out)
{
    out.clear();
    for (QChar c : in) {
        ushort u = c.unicode();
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
    for (QChar c : d)
        if (c != d[0])
            return false;
    return true;
}

int digit(QChar c) { return c.unicode() - '0'; }

// Sum of digits times weights (weights given left to right).
int weightedSum(const QString &d, const int *weights, int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += digit(d[i]) * weights[i];
    return s;
}

int dv11(int sum)
{
    int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

namespace VIRaValidador {

int Modulo11(const QString &digits, int maxWeight)
{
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
    if (allSame(d))
        return QStringLiteral("CNPJ inválido");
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
    int dv = (10 - sum % 10) % 10;
    if (dv != digit(g[g.size() - 1]))
        return QStringLiteral("GTIN inválido: dígito verificador");
    return QString();
}

QString ValidarPrefixoGTIN(const QString &gtin)
{
    const QString g = gtin.trimmed();
    if (!VIRaUtil::StrIsNumber(g))
        return QStringLiteral("GTIN inválido: caracteres não numéricos");
    if (g.size() == 8) {
        // GTIN-8: 0 and 2 start restricted-circulation numbers
        if (g[0] == QLatin1Char('0') || g[0] == QLatin1Char('2'))
            return QStringLiteral("Prefixo do GTIN inválido");
        return QString();
    }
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
// State registration (Inscrição Estadual).
//
// Each state's rule works on the digits of the registration (the punctuation ". - /" removed). The
// usual check digit is the modulo-11 one: the digits times the weights, summed; 11 minus the remainder
// of the sum by 11, or 0 when the remainder is 0 or 1. The rules, by state:
//
//   AC  13 digits, "01" first; two modulo-11 digits, weights 4 3 2 9 8 7 6 5 4 3 2, then
//       5 4 3 2 9 8 7 6 5 4 3 2 (the first check digit included).
//   AL  9 digits, "24" first; modulo 11, weights 9..2 (the company-type digit is not checked).
//   AP  9 digits, "03" first; with n the first eight digits: n up to 03017000 p = 5, d = 0; up to
//       03019022 p = 9, d = 1; above p = 0, d = 0. The digit is 11 minus the remainder of
//       (p + the weighted sum, weights 9..2) by 11; 10 gives 0 and 11 gives d.
//   BA  8 or 9 digits. The first digit (8 digits) or the second (9 digits) chooses the modulus:
//       0-5 and 8 modulo 10 (10 minus the remainder, 0 for a remainder 0), 6, 7 and 9 modulo 11.
//       The last digit is computed first, over the digits before the two check digits (weights
//       7..2, or 8..2); then the one before it, over the same digits followed by the last one
//       (weights 8..2, or 9..2).
//   DF  13 digits; two modulo-11 digits with the weights of AC (the "07" series is not required).
//   GO  9 digits; modulo 11, weights 9..2, except that a remainder 1 gives 1 for the numbers
//       10103105 to 10119997 (first eight digits) and 0 for the others; 11094402 takes 0 or 1.
//   MA  9 digits, "12" first; modulo 11, weights 9..2.
//   MG  13 digits. First check digit (12th): the first eleven digits with a 0 put after the third,
//       weights 1 2 1 2 ... from the left, the digits of every product summed; the next multiple of
//       ten minus the sum. Second (13th): modulo 11 over the first twelve, weights
//       3 2 11 10 9 8 7 6 5 4 3 2.
//   MT  up to 11 digits, padded on the left with zeros to 11; modulo 11, weights 3 2 9 8 7 6 5 4 3 2.
//   PE  9 digits: two modulo-11 digits, weights 8..2, then 9..2 (the first included). The former
//       14 digits: weights 5 4 3 2 1 9 8 7 6 5 4 3 2, 11 minus the remainder, minus 10 when above 9.
//   PR  10 digits; two modulo-11 digits, weights 3 2 7 6 5 4 3 2, then 4 3 2 7 6 5 4 3 2.
//   RJ  8 digits; modulo 11, weights 2 7 6 5 4 3 2.
//   RN  9 or 10 digits, "20" first; modulo 11, weights 9..2 or 10..2.
//   RO  14 digits: weights 6 5 4 3 2 9 8 7 6 5 4 3 2, 11 minus the remainder, minus 10 when above
//       9. The former 9 digits (municipality, company, digit): the same over the five company
//       digits, weights 6 5 4 3 2.
//   RR  9 digits, "24" first; the digits times 1 2 3 4 5 6 7 8, summed, modulo 9.
//   RS  10 digits; modulo 11, weights 2 9 8 7 6 5 4 3 2.
//   SP  12 digits: the 9th is the remainder by 11 of the first eight times 1 3 4 5 6 7 8 10, and
//       the 12th that of the first eleven times 3 2 10 9 8 7 6 5 4 3 2 (in both only the units
//       digit of the remainder counts). A rural producer: "P" and 12 digits, the 9th checked as
//       the first above.
//   TO  9 digits, modulo 11, weights 9..2; or the former 11 digits, whose 3rd and 4th digits are
//       the type (01, 02, 03 or 99) and are left out of the modulo 11 (weights 9..2 over the others).
//   AM, CE, ES, MS, PA, PB, PI, SC, SE  9 digits; modulo 11, weights 9..2 (no series checked).
//
// A registration whose digits are all zero is refused for every state; "EX" (abroad) accepts any
// digits; an unknown state abbreviation is refused.

namespace {

enum class IeFalha { Nenhuma, Tamanho, Prefixo, Digito };

// Sum of the digits d[from], d[from + 1], ... times the weights, in order.
int somaPesos(const QString &d, int from, std::initializer_list<int> pesos)
{
    int s = 0, i = from;
    for (int p : pesos)
        s += digit(d[i++]) * p;
    return s;
}

IeFalha confere(bool ok) { return ok ? IeFalha::Nenhuma : IeFalha::Digito; }

// A 9-digit registration with one modulo-11 digit, weights 9..2.
IeFalha ieNoveMod11(const QString &d)
{
    if (d.size() != 9)
        return IeFalha::Tamanho;
    return confere(dv11(somaPesos(d, 0, {9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[8]));
}

IeFalha ieNoveMod11Prefixo(const QString &d, QLatin1String prefixo)
{
    if (d.size() != 9)
        return IeFalha::Tamanho;
    if (!d.startsWith(prefixo))
        return IeFalha::Prefixo;
    return ieNoveMod11(d);
}

// Two modulo-11 digits over 11 and 12 digits (AC, DF).
bool doisDigitos13(const QString &d)
{
    return dv11(somaPesos(d, 0, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[11]) &&
           dv11(somaPesos(d, 0, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[12]);
}

IeFalha ieAC(const QString &d)
{
    if (d.size() != 13)
        return IeFalha::Tamanho;
    if (!d.startsWith(QLatin1String("01")))
        return IeFalha::Prefixo;
    return confere(doisDigitos13(d));
}

IeFalha ieDF(const QString &d)
{
    if (d.size() != 13)
        return IeFalha::Tamanho;
    return confere(doisDigitos13(d));
}

IeFalha ieAP(const QString &d)
{
    if (d.size() != 9)
        return IeFalha::Tamanho;
    if (!d.startsWith(QLatin1String("03")))
        return IeFalha::Prefixo;
    const int n = d.left(8).toInt();
    int p = 0, dd = 0;
    if (n <= 3017000) {
        p = 5;
        dd = 0;
    } else if (n <= 3019022) {
        p = 9;
        dd = 1;
    }
    int dv = 11 - (p + somaPesos(d, 0, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = dd;
    return confere(dv == digit(d[8]));
}

IeFalha ieBA(const QString &d)
{
    const int n = int(d.size());
    if (n != 8 && n != 9)
        return IeFalha::Tamanho;
    const int seletor = digit(d[n == 8 ? 0 : 1]);
    const bool mod10 = seletor <= 5 || seletor == 8;
    auto dv = [mod10](int soma) {
        if (mod10)
            return (10 - soma % 10) % 10;
        return dv11(soma);
    };
    const int corpo = n - 2; // digits before the two check digits
    int soma2 = 0, soma1 = 0;
    for (int i = 0; i < corpo; ++i) {
        soma2 += digit(d[i]) * (corpo + 1 - i);
        soma1 += digit(d[i]) * (corpo + 2 - i);
    }
    const int dv2 = dv(soma2);
    if (dv2 != digit(d[n - 1]))
        return IeFalha::Digito;
    soma1 += dv2 * 2;
    return confere(dv(soma1) == digit(d[n - 2]));
}

IeFalha ieGO(const QString &d)
{
    if (d.size() != 9)
        return IeFalha::Tamanho;
    const int n = d.left(8).toInt();
    const int r = somaPesos(d, 0, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    const int informado = digit(d[8]);
    if (n == 11094402)
        return confere(informado == 0 || informado == 1);
    int dv;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    else
        dv = 11 - r;
    return confere(dv == informado);
}

IeFalha ieMG(const QString &d)
{
    if (d.size() != 13)
        return IeFalha::Tamanho;
    const QString x = d.left(3) + QLatin1Char('0') + d.mid(3, 8);
    int s = 0;
    for (int i = 0; i < 12; ++i) {
        const int p = digit(x[i]) * ((i % 2 == 0) ? 1 : 2);
        s += p / 10 + p % 10;
    }
    if ((10 - s % 10) % 10 != digit(d[11]))
        return IeFalha::Digito;
    return confere(dv11(somaPesos(d, 0, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[12]));
}

IeFalha ieMT(const QString &d)
{
    if (d.size() > 11)
        return IeFalha::Tamanho;
    const QString p = VIRaUtil::PadLeft(d, 11, QLatin1Char('0'));
    return confere(dv11(somaPesos(p, 0, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(p[10]));
}

// 11 minus the remainder, minus 10 when above 9 (PE's former form, RO).
int dvMenos10(int soma)
{
    const int dv = 11 - soma % 11;
    return dv > 9 ? dv - 10 : dv;
}

IeFalha iePE(const QString &d)
{
    if (d.size() == 9) {
        if (dv11(somaPesos(d, 0, {8, 7, 6, 5, 4, 3, 2})) != digit(d[7]))
            return IeFalha::Digito;
        return confere(dv11(somaPesos(d, 0, {9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[8]));
    }
    if (d.size() == 14)
        return confere(dvMenos10(somaPesos(d, 0, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[13]));
    return IeFalha::Tamanho;
}

IeFalha iePR(const QString &d)
{
    if (d.size() != 10)
        return IeFalha::Tamanho;
    return confere(dv11(somaPesos(d, 0, {3, 2, 7, 6, 5, 4, 3, 2})) == digit(d[8]) &&
                   dv11(somaPesos(d, 0, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == digit(d[9]));
}

IeFalha ieRJ(const QString &d)
{
    if (d.size() != 8)
        return IeFalha::Tamanho;
    return confere(dv11(somaPesos(d, 0, {2, 7, 6, 5, 4, 3, 2})) == digit(d[7]));
}

IeFalha ieRN(const QString &d)
{
    if (d.size() != 9 && d.size() != 10)
        return IeFalha::Tamanho;
    if (!d.startsWith(QLatin1String("20")))
        return IeFalha::Prefixo;
    if (d.size() == 9)
        return ieNoveMod11(d);
    return confere(dv11(somaPesos(d, 0, {10, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[9]));
}

IeFalha ieRO(const QString &d)
{
    if (d.size() == 9)
        return confere(dvMenos10(somaPesos(d, 3, {6, 5, 4, 3, 2})) == digit(d[8]));
    if (d.size() == 14)
        return confere(dvMenos10(somaPesos(d, 0, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[13]));
    return IeFalha::Tamanho;
}

IeFalha ieRR(const QString &d)
{
    if (d.size() != 9)
        return IeFalha::Tamanho;
    if (!d.startsWith(QLatin1String("24")))
        return IeFalha::Prefixo;
    return confere(somaPesos(d, 0, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == digit(d[8]));
}

IeFalha ieRS(const QString &d)
{
    if (d.size() != 10)
        return IeFalha::Tamanho;
    return confere(dv11(somaPesos(d, 0, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == digit(d[9]));
}

// The 9th digit of SP's registrations, over the first eight.
bool spPrimeiroDigito(const QString &d)
{
    return somaPesos(d, 0, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == digit(d[8]);
}

IeFalha ieSP(const QString &d)
{
    if (d.size() != 12)
        return IeFalha::Tamanho;
    return confere(spPrimeiroDigito(d) &&
                   somaPesos(d, 0, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == digit(d[11]));
}

IeFalha ieSPProdutor(const QString &d)
{
    if (d.size() != 12)
        return IeFalha::Tamanho;
    return confere(spPrimeiroDigito(d));
}

IeFalha ieTO(const QString &d)
{
    if (d.size() == 9)
        return ieNoveMod11(d);
    if (d.size() != 11)
        return IeFalha::Tamanho;
    const QStringView tipo = QStringView(d).mid(2, 2);
    if (tipo != u"01" && tipo != u"02" && tipo != u"03" && tipo != u"99")
        return IeFalha::Prefixo;
    const int soma = digit(d[0]) * 9 + digit(d[1]) * 8 + somaPesos(d, 4, {7, 6, 5, 4, 3, 2});
    return confere(dv11(soma) == digit(d[10]));
}

using RegraIE = IeFalha (*)(const QString &);

RegraIE regraDaUF(const QString &u)
{
    struct Item { const char *uf; RegraIE regra; };
    static const Item tabela[] = {
        {"AC", ieAC},
        {"AL", [](const QString &d) { return ieNoveMod11Prefixo(d, QLatin1String("24")); }},
        {"AM", ieNoveMod11},
        {"AP", ieAP},
        {"BA", ieBA},
        {"CE", ieNoveMod11},
        {"DF", ieDF},
        {"ES", ieNoveMod11},
        {"GO", ieGO},
        {"MA", [](const QString &d) { return ieNoveMod11Prefixo(d, QLatin1String("12")); }},
        {"MG", ieMG},
        {"MS", ieNoveMod11},
        {"MT", ieMT},
        {"PA", ieNoveMod11},
        {"PB", ieNoveMod11},
        {"PE", iePE},
        {"PI", ieNoveMod11},
        {"PR", iePR},
        {"RJ", ieRJ},
        {"RN", ieRN},
        {"RO", ieRO},
        {"RR", ieRR},
        {"RS", ieRS},
        {"SC", ieNoveMod11},
        {"SE", ieNoveMod11},
        {"SP", ieSP},
        {"TO", ieTO},
    };
    for (const Item &i : tabela)
        if (u == QLatin1String(i.uf))
            return i.regra;
    return nullptr;
}

// The digits of a registration without ". - /"; false when another character is found.
bool digitosIE(QStringView t, QString &out)
{
    out.clear();
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            out.append(c);
        else if (u != '.' && u != '-' && u != '/')
            return false;
    }
    return true;
}

} // namespace

QString ValidarIE(const QString &ie, const QString &uf)
{
    const QString t = VIRaUtil::TrimCtl(ie);
    if (t.isEmpty())
        return QStringLiteral("Inscrição Estadual não informada");
    if (t.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return QString();
    const QString u = VIRaUtil::UpperAscii(VIRaUtil::TrimCtl(uf));

    // SP's rural producers: "P" followed by the digits.
    const bool produtorSP =
        u == QLatin1String("SP") && (t[0] == QLatin1Char('P') || t[0] == QLatin1Char('p'));
    QString d;
    if (!digitosIE(produtorSP ? QStringView(t).mid(1) : QStringView(t), d) || d.isEmpty())
        return QStringLiteral("Inscrição Estadual inválida: caracteres não numéricos");

    if (u == QLatin1String("EX"))
        return QString();
    const RegraIE regra = produtorSP ? ieSPProdutor : regraDaUF(u);
    if (!regra)
        return QStringLiteral("Inscrição Estadual: UF \"%1\" inválida").arg(u);

    IeFalha f = regra(d);
    if (f == IeFalha::Nenhuma && d.count(QLatin1Char('0')) == d.size())
        f = IeFalha::Digito;
    switch (f) {
    case IeFalha::Nenhuma:
        return QString();
    case IeFalha::Tamanho:
        return QStringLiteral("Inscrição Estadual com tamanho inválido para %1").arg(u);
    case IeFalha::Prefixo:
        return QStringLiteral("Inscrição Estadual fora das séries de %1").arg(u);
    case IeFalha::Digito:
        break;
    }
    return QStringLiteral("Inscrição Estadual inválida para %1: dígito verificador").arg(u);
}

} // namespace VIRaValidador
