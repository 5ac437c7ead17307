// Filling and alignment of receipt columns and fixed-width file fields.
#include "casos.h"
#include "shell/funcoes_texto.h"

#include <limits>

using namespace funcoes;

namespace {

struct CasoLargura {
    QString texto;
    int largura;
    QString esperado;
};

void confere(QString (*rotina)(const QString&, int), std::initializer_list<CasoLargura> casos)
{
    for (const auto& c : casos)
        EXPECT_EQ(rotina(c.texto, c.largura), c.esperado) << c.texto.toStdString() << " " << c.largura;
}

TEST(Alinhamento, Space)
{
    const struct { int n; QString esperado; } casos[] = {
        {3, "   "}, {1, " "}, {0, ""}, {-2, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Space(c.n), c.esperado) << c.n;
}

TEST(Alinhamento, Replicate)
{
    confere(Replicate, {
        {"-=", 5, "-=-=-"}, {"ab", 1, "a"}, {"abc", 3, "abc"}, {"*", 4, "****"},
        {"x", 0, ""}, {"x", -1, ""}, {"", 3, ""},
    });
}

TEST(Alinhamento, TextoAEsquerda)
{
    confere(TextoAEsquerda, {
        {" ab ", 5, "ab   "}, {"abcdef", 3, "abc"}, {"", 2, "  "}, {"ab", 0, ""}, {"ab", 2, "ab"},
        {"\tab\n", 3, "ab "},
    });
}

TEST(Alinhamento, TextoADireita)
{
    confere(TextoADireita, {
        {"12345", 3, "123"}, {"12", 5, "   12"}, {"  7 ", 3, "  7"}, {"", 2, "  "}, {"ab", 0, ""},
    });
}

TEST(Alinhamento, TextoAoCentro)
{
    confere(TextoAoCentro, {
        {"ab", 7, "  ab   "}, {"abc", 7, "  abc  "}, {" ab ", 6, "  ab  "}, {"ab", 3, "ab "},
        {"abcdefgh", 5, "abcde"}, {"abc", 3, "abc"}, {"", 4, "    "},
    });
}

TEST(Alinhamento, Substrall)
{
    const struct { QString texto; int inicio; int quantidade; QString esperado; } casos[] = {
        {"abc", 2, 5, "bc   "}, {"abcdef", 2, 3, "bcd"}, {"abc", 5, 2, "  "}, {"abc", 1, 0, ""},
        {"abc", 0, 2, "ab"}, {"abc", 3, 1, "c"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(substrall(c.texto, c.inicio, c.quantidade), c.esperado) << c.inicio << " " << c.quantidade;
}

TEST(Alinhamento, StrZero)
{
    const struct { qint64 numero; int largura; QString esperado; } casos[] = {
        {123, 2, "**"}, {5, 3, "005"}, {42, 2, "42"}, {0, 1, "0"}, {0, 0, ""}, {7, 0, ""},
        // the sign goes in front of the zeros and counts in the width
        {-5, 4, "-005"}, {-12, 3, "-12"}, {-123, 3, "***"}, {-1, 2, "-1"},
        {std::numeric_limits<qint64>::min(), 20, "-9223372036854775808"},
        {std::numeric_limits<qint64>::max(), 19, "9223372036854775807"},
        {1, 255, QString(254, u'0') + u'1'},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StrZero(c.numero, c.largura), c.esperado) << c.numero << " " << c.largura;
}

TEST(Alinhamento, StrZeroString)
{
    confere(StrZeroString, {
        {"12", 5, "00012"}, {"12345", 3, "12345"}, {"", 2, "00"}, {"ab", 4, "00ab"}, {"1", 0, "1"},
    });
}

TEST(Alinhamento, StrZerof)
{
    const struct { int largura; const char* valor; QString esperado; } casos[] = {
        {10, "1234.5", "0001234,50"}, {6, "0", "000,00"}, {6, "12345.67", "***,67"},
        {8, "0.005", "00000,01"},   // half away from zero
        {8, "0.0049", "00000,00"}, {8, "1.999", "00002,00"}, {5, "99.99", "99,99"},
        {10, "-1234.5", "-001234,50"}, {8, "-0.5", "-0000,50"}, {6, "-100", "***,00"},
        {18, "123456789012345.67", "123456789012345,67"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StrZerof(c.largura, valor(c.valor)), c.esperado) << c.valor;
}

TEST(Alinhamento, StrZeroff)
{
    const struct { int largura; int decimais; const char* valor; QString esperado; } casos[] = {
        {10, 2, "1234.5", "0000123450"}, {5, 0, "12.5", "00013"}, {6, 3, "1.2345", "001235"},
        {8, 6, "1.5", "01500000"}, {6, 4, "0.0001", "000001"}, {3, 2, "1234.5", "123450"},
        {6, 2, "0", "000000"}, {8, 2, "-12.34", "-0001234"}, {13, 2, "0.29", "0000000000029"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StrZeroff(c.largura, c.decimais, valor(c.valor)), c.esperado) << c.valor;
}

}  // namespace
