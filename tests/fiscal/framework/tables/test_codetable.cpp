// The generic converter: matching rules shared by every code table.

#include "fiscal/framework/codetable.h"

#include "codetable_casos.h"

#include <gtest/gtest.h>

namespace {

enum Cor : std::uint8_t { corAzul, corVerde, corVermelha, corAmarela };

// The first row is not ordinal 0; corVerde stands in two rows; "x" stands in two rows; the empty text
// is a code; corAmarela stands in no row; 255 stands for "no colour".
constexpr CodeRow<Cor> kCores[] = {
    {corVermelha, u"V"},
    {corVerde, u"G"},
    {corAzul, u"x"},
    {corVerde, u"GR"},
    {kAusente<Cor>, u""},
    {corVermelha, u"X"},
};

QString CorToStr(Cor c) { return EnumeradoToStr<Cor>(c, kCores); }
Cor StrToCor(bool& ok, const QString& s) { return StrToEnumerado<Cor>(ok, s, kCores); }

TEST(CodeTable, ValueToTextTakesTheLastRowOfTheValue)
{
    EXPECT_EQ(CorToStr(corVerde), QString("GR"));
    EXPECT_EQ(CorToStr(corVermelha), QString("X"));
    EXPECT_EQ(CorToStr(corAzul), QString("x"));
}

TEST(CodeTable, ValueInNoRowGivesTheEmptyText)
{
    EXPECT_TRUE(CorToStr(corAmarela).isEmpty());
    EXPECT_TRUE(CorToStr(static_cast<Cor>(200)).isEmpty());
}

TEST(CodeTable, OrdinalAbsentIsAValueOfItsOwn)
{
    EXPECT_EQ(kAusente<Cor>, static_cast<Cor>(255));
    EXPECT_EQ(CorToStr(kAusente<Cor>), QString());
    bool ok = false;
    EXPECT_EQ(StrToCor(ok, QString()), kAusente<Cor>);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(StrToCor(ok, QStringLiteral("")), kAusente<Cor>);
    EXPECT_TRUE(ok);
}

TEST(CodeTable, TextToValue)
{
    struct Caso {
        const char* texto;
        Cor valor;
        bool ok;
    };
    const Caso casos[] = {
        {"V", corVermelha, true},  {"v", corVermelha, true}, // letter case ignored
        {"G", corVerde, true},     {"gr", corVerde, true},   {"gR", corVerde, true},
        {"x", corVermelha, true},  {"X", corVermelha, true}, // two rows match: the last wins
        {" V", corVermelha, false}, {"V ", corVermelha, false}, {" ", corVermelha, false}, // no trimming
        {"Azul", corVermelha, false}, {"GRR", corVermelha, false}, // unknown: the FIRST row's value
    };
    for (const Caso& c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(StrToCor(ok, QString::fromUtf8(c.texto)), c.valor) << '"' << c.texto << '"';
        EXPECT_EQ(ok, c.ok) << '"' << c.texto << '"';
    }
}

// Outside ASCII the comparison is Qt's, whichever unit of the text or of the code it meets first.
TEST(CodeTable, TextToValueOutsideAscii)
{
    enum Medida : std::uint8_t { medKelvin, medGrau, medOutra };
    static constexpr CodeRow<Medida> kMedidas[] = {{medOutra, u"?"}, {medKelvin, u"kz"}, {medGrau, u"g\u00E9"}};
    struct Caso {
        const char16_t *texto;
        Medida valor;
        bool ok;
    };
    const Caso casos[] = {
        {u"KZ", medKelvin, true},      {u"\u212Az", medKelvin, true}, // the Kelvin sign folds to 'k'
        {u"k\u212A", medOutra, false}, {u"G\u00C9", medGrau, true},   // folded by Qt
        {u"g\u00E8", medOutra, false}, {u"ge", medOutra, false},
    };
    for (const Caso &c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(StrToEnumerado<Medida>(ok, QStringView(c.texto), kMedidas), c.valor) << QStringView(c.texto).toString().toStdString();
        EXPECT_EQ(ok, c.ok) << QStringView(c.texto).toString().toStdString();
    }
}

TEST(CodeTable, TextByPosition)
{
    constexpr QStringView textos[] = {u"zero", u"um", u"dois"};
    EXPECT_EQ(EnumeradoToStr2(0, textos), QString("zero"));
    EXPECT_EQ(EnumeradoToStr2(2, textos), QString("dois"));
    EXPECT_TRUE(EnumeradoToStr2(3, textos).isEmpty());
    EXPECT_TRUE(EnumeradoToStr2(-1, textos).isEmpty());
}

} // namespace
