// Rounding, amounts and numbers in words, check digits, codes and state codes.
#include "casos.h"
#include "shell/funcoes_texto.h"

#include <QMetaType>

using namespace funcoes;

namespace {

// Holds the number helpers to exact results: rounding, amounts in words, check digits, daily
// codes, state codes and null replacement. Amounts are mostly written as decimal text and
// converted by valor, so a row means the digits it shows; only NumeroExtenso is fed a double.
// Input that cannot be used is expected to come back as an empty string, 0 or false, depending on
// the function.
TEST(Numeros, Truncar)
{
    // A tie is judged on all the remaining digits, not just the next one: 1.125 lies exactly
    // halfway and goes to the even 1.12, while 1.1251 is past halfway and gives 1.13.
    const struct { int decimais; bool truncar; const char* valor; const char* esperado; } casos[] = {
        // cut towards zero, on decimal digits (0.29 stays 0.29)
        {2, true, "0.29", "0.29"}, {2, true, "1.999", "1.99"}, {2, true, "-1.999", "-1.99"},
        {1, true, "0.29", "0.2"}, {0, true, "7.99", "7"}, {2, true, "3.3333", "3.33"},
        {2, true, "1.1", "1.1"}, {4, true, "1.2345", "1.2345"}, {6, true, "1.2345", "1.2345"},
        // rounded, halves to the even neighbour
        {2, false, "1.125", "1.12"}, {2, false, "1.135", "1.14"}, {2, false, "1.1251", "1.13"},
        {2, false, "-1.125", "-1.12"}, {0, false, "2.5", "2"}, {0, false, "3.5", "4"},
        {2, false, "0.285", "0.28"}, {2, false, "0.2851", "0.29"}, {3, false, "2.0005", "2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Truncar(c.decimais, c.truncar, valor(c.valor)), valor(c.esperado))
            << c.valor << " " << c.decimais << " " << c.truncar;
}

TEST(Numeros, ExtCem)
{
    // The input is a group of three digits, padded with zeros. 100 alone is CEM, but with anything
    // after it the hundred becomes CENTO; 000 gives no words.
    const struct { QString digitos; QString esperado; } casos[] = {
        {"000", ""}, {"001", "UM"}, {"002", "DOIS"}, {"003", "TRÊS"}, {"010", "DEZ"},
        {"011", "ONZE"}, {"014", "QUATORZE"}, {"016", "DEZESSEIS"}, {"019", "DEZENOVE"},
        {"020", "VINTE"}, {"021", "VINTE E UM"}, {"050", "CINQUENTA"}, {"099", "NOVENTA E NOVE"},
        {"100", "CEM"}, {"101", "CENTO E UM"}, {"110", "CENTO E DEZ"}, {"115", "CENTO E QUINZE"},
        {"200", "DUZENTOS"}, {"305", "TREZENTOS E CINCO"}, {"999", "NOVECENTOS E NOVENTA E NOVE"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExtCem(c.digitos), c.esperado) << c.digitos.toStdString();
}

TEST(Numeros, Extenso)
{
    // "E" joins the last group of three digits when it is 1 or a round hundred (1200 is "Mil E
    // Duzentos"), but not when it has its own "E" inside (1234 is "Mil Duzentos E Trinta E
    // Quatro"). "De" comes before the currency only when nothing but zeros follows the millions or
    // a higher group, so 1001000 goes without it. Cents are rounded before the test for zero:
    // 0.0049 becomes 0.00 and gives no text.
    const struct { const char* valor; QString esperado; } casos[] = {
        {"1.01", "Um Real E Um Centavo"},
        {"0.50", "Cinquenta Centavos"},
        {"0.01", "Um Centavo"},
        {"1", "Um Real"},
        {"2", "Dois Reais"},
        {"3", "Três Reais"},
        {"10", "Dez Reais"},
        {"14", "Quatorze Reais"},
        {"21", "Vinte E Um Reais"},
        {"100", "Cem Reais"},
        {"101", "Cento E Um Reais"},
        {"115.30", "Cento E Quinze Reais E Trinta Centavos"},
        {"999.99", "Novecentos E Noventa E Nove Reais E Noventa E Nove Centavos"},
        {"1000", "Mil Reais"},
        {"1001", "Mil E Um Reais"},
        {"1100", "Mil E Cem Reais"},
        {"1200", "Mil E Duzentos Reais"},
        {"1234.56", "Mil Duzentos E Trinta E Quatro Reais E Cinquenta E Seis Centavos"},
        {"2000", "Dois Mil Reais"},
        {"21000", "Vinte E Um Mil Reais"},
        {"100000", "Cem Mil Reais"},
        {"101000.03", "Cento E Um Mil Reais E Três Centavos"},
        {"1000000", "Um Milhão De Reais"},
        {"2000000", "Dois Milhões De Reais"},
        {"1000000.50", "Um Milhão De Reais E Cinquenta Centavos"},
        {"1000001", "Um Milhão E Um Reais"},
        {"1001000", "Um Milhão E Mil Reais"},
        {"1500000", "Um Milhão E Quinhentos Mil Reais"},
        {"2350000.10", "Dois Milhões Trezentos E Cinquenta Mil Reais E Dez Centavos"},
        {"1000000000", "Um Bilhão De Reais"},
        {"3000000000.05", "Três Bilhões De Reais E Cinco Centavos"},
        {"1000200000", "Um Bilhão E Duzentos Mil Reais"},
        {"1000000000000.01", "Um Trilhão De Reais E Um Centavo"},
        {"2000000000000", "Dois Trilhões De Reais"},
        {"922337203685477.58",
         "Novecentos E Vinte E Dois Trilhões Trezentos E Trinta E Sete Bilhões Duzentos E Três Milhões "
         "Seiscentos E Oitenta E Cinco Mil Quatrocentos E Setenta E Sete Reais E Cinquenta E Oito Centavos"},
        // two decimals, half away from zero
        {"0.005", "Um Centavo"}, {"1.999", "Dois Reais"}, {"0.0049", ""},
        {"0", ""}, {"-5", ""}, {"-0.01", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Extenso(valor(c.valor)), c.esperado) << c.valor;
    // The largest raw value stands for 922337203685477.5807, which rounds up to .58. Adding half a
    // cent to the raw integer before cutting would overflow int64_t here.
    EXPECT_EQ(Extenso(Currency::fromRaw(std::numeric_limits<int64_t>::max())),
              Extenso(valor("922337203685477.58")));
}

TEST(Numeros, NumeroExtenso)
{
    // The fraction is read as a whole count of hundredths, so .5 is "Cinquenta" and .05 is
    // "Cinco". 0.29 guards the conversion: as a double, 0.29 * 100 falls just below 29, and plain
    // cutting would give 28.
    const struct { double numero; QString esperado; } casos[] = {
        {12.5, "Doze e Cinquenta"}, {3, "Três"}, {1000, "Mil"}, {25, "Vinte e Cinco"},
        {0.5, "Cinquenta"}, {0.07, "Sete"}, {1200.05, "Mil e Duzentos e Cinco"}, {2e6, "Dois Milhões"},
        {101, "Cento e Um"}, {0.29, "Vinte e Nove"}, {0, ""}, {-1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroExtenso(c.numero), c.esperado) << c.numero;
}

TEST(Numeros, Ian13)
{
    // The check digit brings the sum, weighted 1, 3, 1, 3 from the left, up to a multiple of ten.
    // 789100000001 sums to 16 + 3 * 10 = 46, hence 4; 100000000003 sums to 10 already, so its
    // digit is 0 and not 10.
    const struct { qint64 doze; qint64 treze; } casos[] = {
        {789100000001, 7891000000014}, {400638133393, 4006381333931}, {590123412345, 5901234123457},
        {100000000000, 1000000000009}, {100000000003, 1000000000030}, {999999999999, 9999999999994},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ian13(c.doze), c.treze) << c.doze;
}

TEST(Numeros, GerarCodigo)
{
    const QDate hoje(2024, 3, 5);
    // A code is the date as yyyymmdd followed by a four-digit counter. The counter goes on only if
    // the whole date matches hoje; the same day of another year starts again at 0001.
    const struct { qint64 anterior; qint64 esperado; } casos[] = {
        {0, 202403050001}, {202403050041, 202403050042}, {202403050001, 202403050002},
        {202403040099, 202403050001}, {202303050007, 202403050001}, {202403059998, 202403059999},
    };
    for (const auto& c : casos)
        EXPECT_EQ(GerarCodigo(c.anterior, hoje), c.esperado) << c.anterior;
    EXPECT_EQ(QString::number(GerarCodigo(0)), DataTexto(QDate::currentDate()) + "0001");
}

TEST(Numeros, UFToInt)
{
    // The match is exact, with no trimming or change of case, and 0 means that no state was found.
    const struct { QString uf; int codigo; } casos[] = {
        {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
        {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
        {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
        {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53},
        {"sp", 0}, {"Sp", 0}, {"XX", 0}, {"", 0}, {" SP", 0}, {"EX", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(UFToInt(c.uf), c.codigo) << c.uf.toStdString();
}

TEST(Numeros, Coalesce)
{
    const QVariant padrao(7);
    // Only a null is replaced; 0 and an empty text are values in their own right and are kept.
    const struct { QVariant valor; QVariant esperado; } casos[] = {
        {QVariant(), padrao},
        {QVariant(QMetaType::fromType<int>()), padrao},   // a NULL column as the database gives it
        {QVariant(0), QVariant(0)},
        {QVariant(QString("")), QVariant(QString(""))},
        {QVariant(QString("x")), QVariant(QString("x"))},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Coalesce(c.valor, padrao), c.esperado) << c.valor.typeName();
}

TEST(Validacao, CPF)
{
    // Both check digits are tested, so each has a row where it alone is wrong. For 529982247 the
    // weights 10 to 2 give 295, which leaves 9 modulo 11, so the first digit is 11 - 9 = 2. In
    // 123456789 the remainder is 1, and the resulting 10 is written as 0.
    const struct { QString texto; bool valido; } casos[] = {
        {"529.982.247-25", true}, {"52998224725", true}, {"111.444.777-35", true},
        {"123.456.789-09", true}, {"529/982/247-25", true},
        {"529.982.247-24", false}, {"529.982.247-15", false}, {"5299822472", false},
        {"529982247250", false}, {"529.982.247-2a", false}, {"", false}, {" 52998224725", false},
        {"___.___.___-__", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaCPF(c.texto), c.valido) << c.texto.toStdString();
}

TEST(Validacao, CNPJ)
{
    // For 112223330001 the weights 5 to 2, then 9 to 2, give 102, which leaves 3 modulo 11, so the
    // first check digit is 8; the second, computed with that 8 included, is 1.
    const struct { QString texto; bool valido; } casos[] = {
        {"11.222.333/0001-81", true}, {"11222333000181", true}, {"00.000.000/0001-91", true},
        {"11.222.333/0001-80", false}, {"11.222.333/0001-71", false}, {"11.222.333/0001-8x", false},
        {"11222333000", false},            // eleven characters: not looked at
        {"112223330001", false}, {"112223330001811", false}, {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaCNPJ(c.texto), c.valido) << c.texto.toStdString();
}

}  // namespace
