// State registration (Inscrição Estadual) check of the 27 states: the worked examples of the states'
// published rules, and registrations generated here by a second, plain transcription of each rule
// (it does not call the code under test), each of which must be accepted while every change of one of
// its check digits must be refused.
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/validador.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Turns the validator's answer into a yes or no: VIRaValidador::ValidarIE returns a message, and
// an empty one means the registration was accepted. The tests also call the free ValidarIE, which
// answers with a bool directly.
bool aceitaIe(const std::string &ie, const char *uf)
{
    return VIRaValidador::ValidarIE(QString::fromStdString(ie), QLatin1String(uf)).isEmpty();
}

// ---------------------------------------------------------------------------------------------
// The rules written out once more, plainly.

int digIe(const std::string &s, size_t i) { return s[i] - '0'; }

// s[0]*w[0] + s[1]*w[1] + ... over the weights given.
int somaIe(const std::string &s, const std::vector<int> &w, size_t inicio = 0)
{
    // The number of weights, not the length of s, decides how many digits are added, so s needs at
    // least inicio + w.size() characters and anything after them is ignored. Indexes are not
    // checked.
    int t = 0;
    for (size_t k = 0; k < w.size(); ++k)
        t += digIe(s, inicio + k) * w[k];
    return t;
}

// 11 - remainder; a result of 10 or 11 becomes 0.
int onzeIe(int t)
{
    // Remainders 0 and 1 give 11 and 10, and both end as 0; remainder 2 gives 9 and remainder 10
    // gives 1. Since two remainders share the digit 0, a changed body can still carry a right
    // digit.
    int r = 11 - t % 11;
    if (r >= 10)
        r = 0;
    return r;
}

// 11 - remainder; above 9, minus 10.
int onzeMenosDezIe(int t)
{
    // Differs from onzeIe just for remainder 0, where 11 becomes 1 instead of 0; remainder 1 gives
    // 10 and so 0 in both.
    int r = 11 - t % 11;
    if (r > 9)
        r -= 10;
    return r;
}

// Expects 0 to 9; a larger value would yield a character that is not a digit, so callers reduce
// the result first.
char cIe(int v) { return char('0' + v); }

// Eight weights, so somaIe with this table reads exactly the first eight digits from its starting
// position.
const std::vector<int> w9a2Ie = {9, 8, 7, 6, 5, 4, 3, 2};

// A generated registration and the positions of its check digits.
struct GeradaIe {
    std::string ie;
    // Zero-based positions within ie, counting a leading letter when there is one. The change test
    // overwrites these characters one at a time.
    std::vector<size_t> dvs;
};

using Gerador = std::function<GeradaIe(std::mt19937 &)>;

// Draws n digits from g, and gives an empty string when n is zero or less. Each draw advances g,
// so adding or reordering draws changes the registrations generated afterwards from the same seed.
std::string aleatorioIe(std::mt19937 &g, int n)
{
    std::uniform_int_distribution<int> d(0, 9);
    std::string s;
    for (int i = 0; i < n; ++i)
        s += cIe(d(g));
    return s;
}

// Both bounds are included in the draw.
int entreIe(std::mt19937 &g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }

// 9 digits: 8 of body (the prefix first) and the modulo-11 digit, weights 9..2.
GeradaIe noveIe(std::mt19937 &g, const std::string &prefixo = std::string())
{
    // The prefix may hold at most eight digits, and random digits fill the rest of the body.
    std::string s = prefixo + aleatorioIe(g, 8 - int(prefixo.size()));
    // For the body 24000004 the sum is 2*9 + 4*8 + 4*2 = 58, remainder 3, digit 8, which gives the
    // published AL example 240000048.
    s += cIe(onzeIe(somaIe(s, w9a2Ie)));
    return {s, {8}};
}

GeradaIe geraACIe(std::mt19937 &g)
{
    std::string s = "01" + aleatorioIe(g, 9);
    // The first digit must be appended before the second is computed, because the second sum
    // covers it. For 01004823001 the first sum is 120, remainder 10, digit 1; the second, over
    // twelve digits, is 141, remainder 9, digit 2, as in 01.004.823/001-12.
    s += cIe(onzeIe(somaIe(s, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    s += cIe(onzeIe(somaIe(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {11, 12}};
}

GeradaIe geraDFIe(std::mt19937 &g)
{
    // Same weights as AC with another series. The 07 is a choice of this generator;
    // SeriesAndTypeDigits shows a DF number starting with 02 being accepted.
    std::string s = "07" + aleatorioIe(g, 9);
    s += cIe(onzeIe(somaIe(s, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    s += cIe(onzeIe(somaIe(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {11, 12}};
}

GeradaIe geraAPIe(std::mt19937 &g)
{
    // the three ranges in turn
    static int vez = 0;
    int n;
    // The counter lives across calls, so successive calls walk through the ranges and the narrow
    // middle one, with 2022 numbers, is exercised as often as the others.
    switch (vez++ % 3) {
    case 0: n = entreIe(g, 3000001, 3017000); break;
    case 1: n = entreIe(g, 3017001, 3019022); break;
    default: n = entreIe(g, 3019023, 3999999); break;
    }
    std::string s = std::to_string(n);
    // The drawn number has seven digits, so the padding adds one zero and yields the 03 series.
    s.insert(0, 8 - s.size(), '0');
    // p is added to the weighted sum and d is the digit used when the subtraction gives 11. The
    // last range keeps both at 0.
    int p = 0, d = 0;
    if (n >= 3000001 && n <= 3017000) {
        p = 5;
    } else if (n >= 3017001 && n <= 3019022) {
        p = 9;
        d = 1;
    }
    // onzeIe does not fit here, because a result of 11 depends on the range. For 03012345 the sum
    // is 74, plus 5 is 79, remainder 2, digit 9, as in 030123459. In the middle range a remainder
    // of 0 gives 1 instead of 0.
    int dv = 11 - (p + somaIe(s, w9a2Ie)) % 11;
    if (dv == 10)
        dv = 0;
    if (dv == 11)
        dv = d;
    s += cIe(dv);
    return {s, {8}};
}

GeradaIe geraBAIe(std::mt19937 &g, int tamanho)
{
    std::string corpo = aleatorioIe(g, tamanho - 2);
    // The digit that selects the modulus is the first of an eight-digit registration and the
    // second of a nine-digit one. With 6, 7 or 9 the modulus is 11; with the others it is 10.
    const int chave = digIe(corpo, tamanho == 8 ? 0 : 1);
    const bool modulo10 = !(chave == 6 || chave == 7 || chave == 9);
    auto calc = [&](int t) {
        if (modulo10) {
            int r = t % 10;
            return r == 0 ? 0 : 10 - r;
        }
        return onzeIe(t);
    };
    // w2 runs from tamanho - 1 down to 2 and matches the body's length; w1 starts one higher and
    // has one weight more, for the digit appended to the body.
    std::vector<int> w2, w1;
    for (int k = tamanho - 1; k >= 2; --k)
        w2.push_back(k);
    for (int k = tamanho; k >= 2; --k)
        w1.push_back(k);
    // The last digit is computed first, from the body alone, and the one before it then covers the
    // body plus that last digit. For 123456 the key digit 1 selects modulo 10: the sum 77 gives 3,
    // then 104 over 1234563 gives 6, so the registration ends in 63.
    const int segundo = calc(somaIe(corpo, w2));
    const int primeiro = calc(somaIe(corpo + cIe(segundo), w1));
    // Written in the reverse of the order of computation.
    std::string s = corpo + cIe(primeiro) + cIe(segundo);
    return {s, {size_t(tamanho - 2), size_t(tamanho - 1)}};
}

GeradaIe geraGOIe(std::mt19937 &g)
{
    static int vez = 0;
    std::string s;
    // Even calls draw from the exception range and odd ones from the three series, so both
    // treatments of remainder 1 come up.
    if (vez++ % 2 == 0) {
        s = std::to_string(entreIe(g, 10103105, 10119997));
    } else {
        static const char *series[] = {"10", "11", "15"};
        s = std::string(series[entreIe(g, 0, 2)]) + aleatorioIe(g, 6);
    }
    // PublishedExamples has this body accepted with either 0 or 1 as its digit. The change test
    // demands that every other digit be refused, so the body is replaced by its neighbour.
    if (s == "11094402")
        s = "11094403";
    const int n = std::stoi(s);
    const int r = somaIe(s, w9a2Ie) % 11;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    // Decided by the number and not by the branch that drew it, since a random body of series 10
    // may also fall inside the range. The usual case is plain: 10987654 sums to 202, remainder 4,
    // digit 7.
    if (r == 1)
        dv = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    s += cIe(dv);
    return {s, {8}};
}

GeradaIe geraMGIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 11);
    // The zero inserted after the third digit exists just for the first check digit; the second is
    // computed over s, without it.
    std::string x = s.substr(0, 3) + "0" + s.substr(3);
    std::string produtos;
    // The products are written side by side so that their decimal digits are added, not their
    // values: 6 * 2 = 12 contributes 1 + 2.
    for (size_t i = 0; i < x.size(); ++i)
        produtos += std::to_string(digIe(x, i) * (i % 2 == 0 ? 1 : 2));
    int t = 0;
    for (char ch : produtos)
        t += ch - '0';
    // Rounds up to a multiple of ten, and a sum already on one stays there, so the digit is 0 and
    // not 10. For 06230790400 the digits add to 32, the ten is 40 and the digit 8; the second sum
    // is then 219, remainder 10, digit 1.
    const int dezena = (t + 9) / 10 * 10;
    s += cIe(dezena - t);
    s += cIe(onzeIe(somaIe(s, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {11, 12}};
}

GeradaIe geraMTIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 10);
    // For 0013000001 the sum is 9 + 24 + 2 = 35, remainder 2, digit 9.
    s += cIe(onzeIe(somaIe(s, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {10}};
}

GeradaIe geraPEIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 7);
    // For 0321418 the sum 73 leaves 7 and gives 4; the second digit, over eight digits, has sum
    // 100, remainder 1, so 0.
    s += cIe(onzeIe(somaIe(s, {8, 7, 6, 5, 4, 3, 2})));
    s += cIe(onzeIe(somaIe(s, w9a2Ie)));
    return {s, {7, 8}};
}

GeradaIe geraPEAntigaIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 13);
    // The weights fall to 1 at the fifth digit before restarting at 9. For 1810010000004 the sum
    // is 57, remainder 2, digit 9.
    s += cIe(onzeMenosDezIe(somaIe(s, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {13}};
}

GeradaIe geraPRIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 8);
    // The weights restart at 7, not 9. For 12345678 the sums are 138 and then 166, which give 5
    // and 0.
    s += cIe(onzeIe(somaIe(s, {3, 2, 7, 6, 5, 4, 3, 2})));
    s += cIe(onzeIe(somaIe(s, {4, 3, 2, 7, 6, 5, 4, 3, 2})));
    return {s, {8, 9}};
}

GeradaIe geraRJIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 7);
    s += cIe(onzeIe(somaIe(s, {2, 7, 6, 5, 4, 3, 2})));
    return {s, {7}};
}

GeradaIe geraRN10Ie(std::mt19937 &g)
{
    std::string s = "20" + aleatorioIe(g, 7);
    // The ten-digit form starts one weight higher than the nine-digit one. For 200040040 the sum
    // is 56, remainder 1, digit 0.
    s += cIe(onzeIe(somaIe(s, {10, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {9}};
}

GeradaIe geraROIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 13);
    s += cIe(onzeMenosDezIe(somaIe(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {13}};
}

GeradaIe geraROAntigaIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 8);
    // The first three digits stay out of the sum, so they may be anything: 101.62521-3 uses 62521,
    // with sum 74, remainder 8, digit 3. The long form with 62521 padded by zeros reaches the same
    // sum.
    s += cIe(onzeMenosDezIe(somaIe(s, {6, 5, 4, 3, 2}, 3)));
    return {s, {8}};
}

GeradaIe geraRRIe(std::mt19937 &g)
{
    std::string s = "24" + aleatorioIe(g, 6);
    // The remainder itself is the digit, so it never is 9. For 24006628 the sum is 154, which
    // leaves 1.
    s += cIe(somaIe(s, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
    return {s, {8}};
}

GeradaIe geraRSIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 9);
    s += cIe(onzeIe(somaIe(s, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return {s, {9}};
}

GeradaIe geraSPIe(std::mt19937 &g)
{
    std::string s = aleatorioIe(g, 8);
    // The remainder is used directly, with 10 reduced to 0: 11004249 sums to 164, remainder 10,
    // digit 0. This check digit sits in the ninth place, followed by two free digits that enter
    // the second sum along with it.
    s += cIe(somaIe(s, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10);
    s += aleatorioIe(g, 2);
    s += cIe(somaIe(s, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10);
    return {s, {8, 11}};
}

GeradaIe geraSPProdutorIe(std::mt19937 &g)
{
    std::string s = "0" + aleatorioIe(g, 7);
    s += cIe(somaIe(s, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10);
    s += aleatorioIe(g, 3);
    // The position is 9 and not 8 because the P counts. The last three digits are covered by no
    // check digit.
    return {"P" + s, {9}};
}

GeradaIe geraTO11Ie(std::mt19937 &g)
{
    static const char *tipos[] = {"01", "02", "03", "99"};
    const std::string a = aleatorioIe(g, 2), b = aleatorioIe(g, 6);
    const std::string semTipo = a + b;
    // The two type digits go into the text but not into the sum. 29010227836 is checked over
    // 29022783: sum 170, remainder 5, digit 6.
    const std::string s = a + tipos[entreIe(g, 0, 3)] + b + cIe(onzeIe(somaIe(semTipo, w9a2Ie)));
    return {s, {10}};
}

struct CasoIe {
    const char *uf;
    Gerador gera;
};

// A state with two accepted forms has one row for each. To cover a further form, add a row here;
// the generated test picks it up without other changes.
std::vector<CasoIe> casosIe()
{
    // The lambda is needed because noveIe takes two parameters, and its default argument is not
    // applied when it is stored in a std::function.
    auto noveSem = [](std::mt19937 &g) { return noveIe(g); };
    return {
        {"AC", geraACIe},
        {"AL", [](std::mt19937 &g) { return noveIe(g, "24"); }},
        {"AM", noveSem},
        {"AP", geraAPIe},
        {"BA", [](std::mt19937 &g) { return geraBAIe(g, 8); }},
        {"BA", [](std::mt19937 &g) { return geraBAIe(g, 9); }},
        {"CE", noveSem},
        {"DF", geraDFIe},
        {"ES", noveSem},
        {"GO", geraGOIe},
        {"MA", [](std::mt19937 &g) { return noveIe(g, "12"); }},
        {"MG", geraMGIe},
        {"MS", [](std::mt19937 &g) { return noveIe(g, "28"); }},
        {"MT", geraMTIe},
        {"PA", [](std::mt19937 &g) { return noveIe(g, "15"); }},
        {"PB", noveSem},
        {"PE", geraPEIe},
        {"PE", geraPEAntigaIe},
        {"PI", noveSem},
        {"PR", geraPRIe},
        {"RJ", geraRJIe},
        {"RN", [](std::mt19937 &g) { return noveIe(g, "20"); }},
        {"RN", geraRN10Ie},
        {"RO", geraROIe},
        {"RO", geraROAntigaIe},
        {"RR", geraRRIe},
        {"RS", geraRSIe},
        {"SC", noveSem},
        {"SE", noveSem},
        {"SP", geraSPIe},
        {"SP", geraSPProdutorIe},
        {"TO", noveSem},
        {"TO", geraTO11Ie},
    };
}

// Also true for zeros after a P. Such numbers satisfy many of the sums, yet an all-zero
// registration is expected to be refused, so the generated test skips them.
bool soZerosIe(const std::string &s) { return s.find_first_not_of("0P") == std::string::npos; }

// "123.456.789" style: a dot after every three characters.
std::string pontuadaIe(const std::string &s)
{
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        // The dot goes before a character, never after the last one, so 12345678 becomes
        // 123.456.78.
        if (i > 0 && i % 3 == 0)
            r += '.';
        r += s[i];
    }
    return r;
}

} // namespace

TEST(InscricaoEstadual, PublishedExamples)
{
    struct E { const char *uf; const char *ie; };
    const E exemplos[] = {
        {"AC", "01.004.823/001-12"}, {"AL", "240000048"},        {"AP", "030123459"},
        {"BA", "123456-63"},         {"BA", "1000003-06"},       {"CE", "06000001-5"},
        {"DF", "07300001001-09"},    {"ES", "99999999-0"},       {"GO", "10.987.654-7"},
        {"MA", "12000038-5"},        {"MG", "062.307.904/0081"}, {"MT", "0013000001-9"},
        {"PA", "15-999999-5"},       {"PB", "06000001-5"},       {"PE", "0321418-40"},
        {"PE", "18.1.001.0000004-9"}, {"PI", "012345679"},       {"PR", "123.45678-50"},
        {"RJ", "99.999.99-3"},       {"RN", "20.040.040-1"},     {"RN", "20.0.040.040-0"},
        {"RO", "101.62521-3"},       {"RO", "0000000062521-3"},  {"RR", "24006628-1"},
        {"RR", "24001755-6"},        {"RS", "224/3658792"},      {"SC", "251.040.852"},
        {"SP", "110.042.490.114"},   {"SP", "P-01100424.3/002"}, {"SE", "27123456-3"},
        {"TO", "29010227836"},       {"TO", "29022783-6"},       {"MT", "130000019"},
        {"GO", "11094402-0"},        {"GO", "11094402-1"},
    };
    // Both entry points are checked, the one returning a message and the one returning a bool, so
    // that they cannot drift apart.
    for (const E &e : exemplos) {
        EXPECT_EQ(VIRaValidador::ValidarIE(QLatin1String(e.ie), QLatin1String(e.uf)), QString())
            << e.uf << " " << e.ie;
        EXPECT_TRUE(ValidarIE(QLatin1String(e.ie), QLatin1String(e.uf))) << e.uf << " " << e.ie;
    }
    // the same registrations with a wrong last digit
    const E errados[] = {
        {"AC", "0100482300113"}, {"AL", "240000049"},   {"AP", "030123458"},      {"BA", "12345664"},
        {"BA", "100000307"},     {"CE", "060000016"},   {"DF", "0730000100108"},  {"GO", "109876548"},
        {"MA", "120000386"},     {"MG", "0623079040082"}, {"MT", "00130000018"},  {"PA", "159999994"},
        {"PE", "032141841"},     {"PE", "18100100000048"}, {"PI", "012345678"},   {"PR", "1234567851"},
        {"RJ", "99999994"},      {"RN", "200400402"},   {"RN", "2000400401"},     {"RO", "101625214"},
        {"RO", "00000000625214"}, {"RR", "240066282"},  {"RS", "2243658793"},     {"SC", "251040853"},
        {"SP", "110042490115"},  {"SP", "P011004244002"}, {"SE", "271234564"},    {"TO", "29010227837"},
        {"TO", "290227837"},     {"GO", "110944022"},
    };
    // The last GO entry ends in 2 because both 0 and 1 are accepted for 11094402.
    for (const E &e : errados)
        EXPECT_FALSE(ValidarIE(QLatin1String(e.ie), QLatin1String(e.uf))) << e.uf << " " << e.ie;
}

TEST(InscricaoEstadual, GeneratedRegistrationsAndEveryCheckDigitChange)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 g(20240611u);
    for (const CasoIe &caso : casosIe()) {
        for (int n = 0; n < 400; ++n) {
            const GeradaIe x = caso.gera(g);
            if (soZerosIe(x.ie))
                continue;
            // Stops at the first refusal, since altering digits of a number that is already
            // refused would prove nothing.
            ASSERT_TRUE(aceitaIe(x.ie, caso.uf)) << caso.uf << " " << x.ie;
            // pontuadaIe would count the P as part of the first group of three; punctuation of
            // that form is covered by a fixed example.
            if (x.ie[0] != 'P') {
                EXPECT_TRUE(aceitaIe(pontuadaIe(x.ie), caso.uf)) << caso.uf << " " << pontuadaIe(x.ie);
            }
            // Just check digits are altered. A changed body digit could leave the number valid,
            // because more than one remainder can lead to the same digit.
            for (size_t pos : x.dvs) {
                for (char outro = '0'; outro <= '9'; ++outro) {
                    if (outro == x.ie[pos])
                        continue;
                    std::string m = x.ie;
                    m[pos] = outro;
                    EXPECT_FALSE(aceitaIe(m, caso.uf)) << caso.uf << " " << x.ie << " -> " << m;
                }
            }
        }
    }
}

TEST(InscricaoEstadual, GeneratedByTheStateOfTheOtherRule)
{
    // A registration right for one rule is, as a rule, wrong for a state of the same length with
    // other weights: SP's numbers are not RS's, PR's are not RS's.
    std::mt19937 g(7u);
    int aceitasRS = 0;
    for (int n = 0; n < 200; ++n)
        aceitasRS += aceitaIe(geraPRIe(g).ie, "RS") ? 1 : 0;
    // Both forms have ten digits, so chance alone matches about one in ten, around 20 of 200. The
    // limit of 60 leaves wide room for that and still fails if RS took PR's rule.
    EXPECT_LT(aceitasRS, 60);
}

TEST(InscricaoEstadual, ExemptAndPunctuation)
{
    // The exemption word is expected to hold for each of these, including EX and a state in lower
    // case.
    for (const char *uf : {"SP", "AC", "MG", "TO", "EX", "rs"}) {
        EXPECT_TRUE(ValidarIE(QStringLiteral("ISENTO"), QLatin1String(uf))) << uf;
        EXPECT_TRUE(ValidarIE(QStringLiteral("isento"), QLatin1String(uf))) << uf;
        EXPECT_TRUE(ValidarIE(QStringLiteral(" Isento "), QLatin1String(uf))) << uf;
    }
    EXPECT_FALSE(ValidarIE(QStringLiteral("ISENTA"), QStringLiteral("SP")));
    // Punctuation is dropped from numbers but not from the exemption word.
    EXPECT_FALSE(ValidarIE(QStringLiteral("ISENTO."), QStringLiteral("SP")));
    // dots, dashes and slashes anywhere; blanks around
    EXPECT_TRUE(ValidarIE(QStringLiteral("110042490114"), QStringLiteral("SP")));
    EXPECT_TRUE(ValidarIE(QStringLiteral(" 110.042.490.114 "), QStringLiteral("sp")));
    EXPECT_TRUE(ValidarIE(QStringLiteral("110-042/490.114"), QStringLiteral("SP")));
    EXPECT_TRUE(ValidarIE(QStringLiteral("p011004243002"), QStringLiteral("SP")));
    EXPECT_TRUE(ValidarIE(QStringLiteral("P-01100424.3/002"), QStringLiteral("sp")));
    EXPECT_TRUE(ValidarIE(QStringLiteral("0100482300112"), QStringLiteral("AC")));
    EXPECT_TRUE(ValidarIE(QStringLiteral("0623079040081"), QStringLiteral("MG")));
}

TEST(InscricaoEstadual, RefusedWithoutRaising)
{
    struct R { const char *ie; const char *uf; };
    const R recusadas[] = {
        {"", "SP"},
        {"   ", "SP"},
        {"110 042 490 114", "SP"},   // inner blanks
        {"110,042,490,114", "SP"},   // commas
        {"110042490114A", "SP"},
        {"P-01100424.3/002", "MG"},  // the producer form is SP's only
        {"PP011004243002", "SP"},
        {"P", "SP"},
        {"01100424.3/002P", "SP"},
        {"...", "SP"},
        {"11004249011", "SP"},       // lengths
        {"1100424901140", "SP"},
        {"P01100424300", "SP"},
        {"24000004", "AL"},
        {"0100482300", "AC"},
        {"123456789012", "MT"},
        {"06000001", "CE"},
        {"0600000150", "CE"},
        {"1234567", "BA"},
        {"0321418400", "PE"},
        {"2004004", "RN"},
        {"1016252", "RO"},
        {"000000000", "SC"},         // all zeros
        {"0", "MT"},
        {"00000000000000", "RO"},
        {"110042490114", "XX"},      // unknown state
        {"110042490114", ""},
        {"\xd9\xa1\xd9\xa1", "SP"},  // digits of another script
    };
    for (const R &r : recusadas) {
        // Decoded as UTF-8 so that the last row arrives as two non-ASCII digits and not as four
        // Latin-1 characters. QChar::isDigit is true for such digits, so a test by Unicode class
        // alone would let them through.
        const QString ie = QString::fromUtf8(r.ie);
        // Bad input must come back as a message or as false, never as an exception; the three
        // checks pin that for both entry points.
        EXPECT_NO_THROW(VIRaValidador::ValidarIE(ie, QLatin1String(r.uf))) << r.ie;
        EXPECT_FALSE(VIRaValidador::ValidarIE(ie, QLatin1String(r.uf)).isEmpty()) << r.uf << " " << r.ie;
        EXPECT_FALSE(ValidarIE(ie, QLatin1String(r.uf))) << r.uf << " " << r.ie;
    }
}

TEST(InscricaoEstadual, SeriesAndTypeDigits)
{
    // fixed series: AC 01, AL 24, AP 03, MA 12, RN 20, RR 24 (right check digits, wrong series)
    std::mt19937 g(99u);
    // Gives the body its correct digit so that the series is the reason for the refusal. For
    // 25000004 the sum is 66, remainder 0, digit 0.
    auto comDigito = [](std::string corpo) { return corpo + cIe(onzeIe(somaIe(corpo, w9a2Ie))); };
    EXPECT_FALSE(aceitaIe(comDigito("25000004"), "AL"));
    EXPECT_FALSE(aceitaIe(comDigito("13000003"), "MA"));
    EXPECT_FALSE(aceitaIe(comDigito("21040040"), "RN"));
    EXPECT_FALSE(aceitaIe(comDigito("04012345"), "AP"));
    {
        std::string s = "25006628";
        s += cIe(somaIe(s, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
        EXPECT_FALSE(aceitaIe(s, "RR"));
    }
    {
        // AC and DF share their weights, so one number serves both: its digits are right, and AC
        // refuses it just for not starting with 01.
        std::string s = "02" + aleatorioIe(g, 9);
        s += cIe(onzeIe(somaIe(s, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
        s += cIe(onzeIe(somaIe(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
        EXPECT_FALSE(aceitaIe(s, "AC")) << s;
        EXPECT_TRUE(aceitaIe(s, "DF")) << s; // DF's series is not required
    }
    // TO's former form: the type digits must be 01, 02, 03 or 99, and do not enter the digit
    EXPECT_TRUE(aceitaIe("29020227836", "TO"));
    EXPECT_TRUE(aceitaIe("29990227836", "TO"));
    // The digit 6 is still right here, as the type digits do not enter the sum; the type alone
    // causes the refusal.
    EXPECT_FALSE(aceitaIe("29040227836", "TO"));
    EXPECT_FALSE(aceitaIe("29000227836", "TO"));
    // MT: shorter registrations are padded on the left with zeros
    EXPECT_TRUE(aceitaIe("130000019", "MT"));
    EXPECT_TRUE(aceitaIe("0130000019", "MT"));
    EXPECT_FALSE(aceitaIe("130000018", "MT"));
    // GO's exception range: a remainder 1 gives 1 inside 10103105-10119997, 0 outside
    {
        int dentro = 0, fora = 0;
        // The first number already qualifies: 10103105 sums to 45, remainder 1, so its digit must
        // be 1.
        for (int n = 10103105; n <= 10119997 && dentro < 5; ++n) {
            const std::string s = std::to_string(n);
            if (somaIe(s, w9a2Ie) % 11 == 1) {
                EXPECT_TRUE(aceitaIe(s + "1", "GO")) << s;
                EXPECT_FALSE(aceitaIe(s + "0", "GO")) << s;
                ++dentro;
            }
        }
        // No upper bound is needed: within a run of ten numbers that differ in the last digit, the
        // remainders are all different, so remainder 1 keeps turning up.
        for (int n = 10120000; fora < 5; ++n) {
            const std::string s = std::to_string(n);
            if (somaIe(s, w9a2Ie) % 11 == 1) {
                EXPECT_TRUE(aceitaIe(s + "0", "GO")) << s;
                EXPECT_FALSE(aceitaIe(s + "1", "GO")) << s;
                ++fora;
            }
        }
        // The first loop can also end by leaving the range, so its count has to be checked; the
        // second ends just when its count is reached.
        EXPECT_EQ(dentro, 5);
    }
    // EX accepts any digits
    EXPECT_TRUE(aceitaIe("123", "EX"));
    EXPECT_FALSE(aceitaIe("12a", "EX"));
}
