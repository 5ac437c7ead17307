// Number, date and integer masks: one table of masks and values, run under the C and the Brazilian
// locale (the output never depends on the machine).
#include "platform/report/mascara.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>

using namespace report;

namespace {

// Values are kept as text so that a number reaches Decimal without passing through a binary
// double. The date table leaves valor empty, since its instant is built in the test.
struct Caso {
    const char* mascara;
    const char* valor;
    const char* esperado;
};

// Halves round away from zero: 0.005 gives 0,01 and -0.125 gives (0,13). The section is chosen
// after rounding, so -0.004 prints as a plain 0,00 without its sign, and 0.001 under two places
// takes the third section, 'zero'. With no third section, zero uses the first. A comma anywhere in
// the mask turns grouping on, even after the point: 0.00#,## means two to five places, grouped.
const Caso kNumeros[] = {
    {"R$ #,##0.00", "1234567.891", "R$ 1.234.567,89"},
    {"R$ #,##0.00", "-1234.5", "-R$ 1.234,50"},
    {"R$ #,##0.00", "0", "R$ 0,00"},
    {"R$ #,##0.00", "0.005", "R$ 0,01"},
    {"R$ #,##0.00", "-0.004", "R$ 0,00"},
    {"000,000,000", "1234567.891", "001.234.568"},
    {"000,000,000", "-1234.5", "-000.001.235"},
    {"000,000,000", "0", "000.000.000"},
    {"000,000,000", "0.5", "000.000.001"},
    {" ,0.00;(,0.00)", "1234567.891", " 1.234.567,89"},
    {" ,0.00;(,0.00)", "-1234.5", "(1.234,50)"},
    {" ,0.00;(,0.00)", "0", " 0,00"},
    {" ,0.00;(,0.00)", "-0.125", "(0,13)"},
    {"Média: ,0.00 ;-Média: ,0.00", "1234567.891", "Média: 1.234.567,89 "},
    {"Média: ,0.00 ;-Média: ,0.00", "-1234.5", "-Média: 1.234,50"},
    {"Média: ,0.00 ;-Média: ,0.00", "0", "Média: 0,00 "},
    {"Média: ,0.00 ;-Média: ,0.00", "2.675", "Média: 2,68 "},
    {"#.00", "1234567.891", "1234567,89"},
    {"#.00", "-1234.5", "-1234,50"},
    {"#.00", "0", ",00"},
    {"#.00", "0.005", ",01"},
    {"0.00#,##", "1234567.891", "1.234.567,891"},
    {"0.00#,##", "-1234.5", "-1.234,50"},
    {"0.00#,##", "0", "0,00"},
    {"0.00#,##", "0.0000051", "0,00001"},
    {"#,##0.00", "999.995", "1.000,00"},
    {",0.0000000000", "1234.5678901234", "1.234,5678901234"},
    {"0.00;-0.00;'zero'", "0.001", "zero"},
    {"", "1234.50", "1234,5"},
    {"'R$' 0", "12.5", "R$ 13"},
};

// The precision in %2.2d pads with zeros and leaves the sign outside the count, so -3 gives -03,
// and longer numbers are not cut. A bare width, as in %3d, pads with blanks.
const Caso kInteiros[] = {
    {"%2.2d", "7", "07"},
    {"%2.2d", "-3", "-03"},
    {"%2.2d", "0", "00"},
    {"%2.2d", "123", "123"},
    {"Pág. %3d", "5", "Pág.   5"},
};

// The meaning of mm depends on its place: after hh it is minutes (09:05), elsewhere the month
// (12), while nn is minutes. Quoted text is copied as it stands, so the d in 'de' is not read as a
// day.
const Caso kDatas[] = {
    {"dd/mm/yyyy", "", "16/12/2026"},
    {"dd/mm/yyyy hh:nn:ss", "", "16/12/2026 09:05:03"},
    {"hh:mm", "", "09:05"},
    {"d/m/yy", "", "16/12/26"},
    {"dddd, d 'de' mmmm 'de' yyyy", "", "quarta-feira, 16 de dezembro de 2026"},
    {"ddd mmm", "", "qua. dez."},
};

class Mascaras : public ::testing::TestWithParam<const char*> {};

TEST_P(Mascaras, TabelaInteira)
{
    // The C library and Qt keep separate locales, so both are switched; a formatter leaning on
    // either would print differently in one of the two runs.
    std::setlocale(LC_ALL, GetParam());
    QLocale::setDefault(QString::fromLatin1(GetParam()).startsWith(QLatin1String("pt")) ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                                                     : QLocale::c());
    for (const Caso& c : kNumeros) {
        bool ok = false;
        const Decimal v = Decimal::fromString(QString::fromUtf8(c.valor), &ok);
        // Stops at a value that does not parse, since the comparison after it would then say
        // nothing about the mask.
        ASSERT_TRUE(ok) << c.valor;
        EXPECT_EQ(formatarNumero(v, QString::fromUtf8(c.mascara)).toStdString(), c.esperado)
            << "mascara \"" << c.mascara << "\" valor " << c.valor;
    }
    for (const Caso& c : kInteiros)
        EXPECT_EQ(formatarInteiroC(QString::fromUtf8(c.mascara), QString::fromUtf8(c.valor).toLongLong()).toStdString(),
                  c.esperado) << c.mascara << " " << c.valor;
    const QDateTime t(QDate(2026, 12, 16), QTime(9, 5, 3));
    for (const Caso& c : kDatas) {
        const QString r = formatarDataHora(t, QString::fromUtf8(c.mascara));
        if (QString::fromUtf8(c.mascara) == QLatin1String("ddd mmm"))
            EXPECT_TRUE(r.startsWith(QLatin1String("qua"))) << r.toStdString();  // abbreviations vary by CLDR release
        else
            EXPECT_EQ(r.toStdString(), c.esperado) << c.mascara;
    }
    // The Qt default is shared by the whole process, so it is put back to C whichever parameter
    // ran.
    QLocale::setDefault(QLocale::c());
}

// The prefix names this suite Locais/Mascaras, apart from the plain Mascaras tests below, which
// run once and without a parameter.
INSTANTIATE_TEST_SUITE_P(Locais, Mascaras, ::testing::Values("C", "pt_BR.UTF-8"));

TEST(Mascaras, ValoresDeCadaOrigem)
{
    // Currency, integers, NUMERIC text and doubles read the same way
    EXPECT_EQ(formatarNumero(Currency::fromString(u"2.675"), QStringLiteral("0.00")), QStringLiteral("2,68"));
    EXPECT_EQ(formatarNumero(Currency::fromString(u"-0.005"), QStringLiteral("0.00")), QStringLiteral("-0,01"));
    EXPECT_EQ(formatarNumero(QVariant(qint64(1234567)), QStringLiteral("#,##0")), QStringLiteral("1.234.567"));
    EXPECT_EQ(formatarNumero(QVariant(QStringLiteral("10.5000")), QStringLiteral("#,##0.00")), QStringLiteral("10,50"));
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1,00. Getting 1,01 means that the number is rounded from its decimal text.
    EXPECT_EQ(formatarNumero(QVariant(1.005), QStringLiteral("0.00")), QStringLiteral("1,01"));
    // Text that is no number comes back unchanged instead of turning into zero; decimalDe reports
    // the same case as an empty result, and it refuses exponents too.
    EXPECT_EQ(formatarNumero(QVariant(QStringLiteral("abc")), QStringLiteral("0.00")), QStringLiteral("abc"));
    EXPECT_FALSE(decimalDe(QVariant(QStringLiteral("1e3"))));
    EXPECT_FALSE(decimalDe(QVariant(QStringLiteral("Rua 1"))));
    EXPECT_EQ(formatarNumero(QVariant::fromValue(Decimal::fromString(u"0.0000000001")), QStringLiteral("0.0000000000")),
              QStringLiteral("0,0000000001"));
    // An empty mask gives the shortest form: outer blanks, leading zeros and trailing zeros go,
    // and the sign stays.
    EXPECT_EQ(formatarNumero(QVariant(QStringLiteral(" -007.50 ")), QString()), QStringLiteral("-7,5"));
}

TEST(Mascaras, PicturesTakenInTurn)
{
    // pictures of the same length built apart, alternated as a report's columns do, and one with
    // more fixed places than a value keeps
    const Decimal v = Decimal::fromString(u"1234.5");
    // Both masks have eight characters but different buffers. Asking for them alternately would
    // expose a parsed mask remembered by length alone, or one kept from the previous call.
    const QString a = QStringLiteral("#,##0.00"), b = QString::fromLatin1("0000.000");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(formatarNumero(v, a), QStringLiteral("1.234,50"));
        EXPECT_EQ(formatarNumero(v, b), QStringLiteral("1234,500"));
    }
    EXPECT_EQ(formatarNumero(Decimal::fromString(u"0.25"), QStringLiteral("0.000000000000")), QStringLiteral("0,250000000000"));
}

TEST(Mascaras, ValoresDoRelatorio)
{
    // One-digit parts show the padding: the short date and both times fill up to two digits, while
    // the long date writes the day as a bare 2.
    const QDateTime t(QDate(2026, 1, 2), QTime(7, 8, 9));
    EXPECT_EQ(dataCurta(t), QStringLiteral("02/01/2026"));
    EXPECT_EQ(horaCurta(t), QStringLiteral("07:08"));
    EXPECT_EQ(horaLonga(t), QStringLiteral("07:08:09"));
    EXPECT_EQ(dataLonga(t), QStringLiteral("sexta-feira, 2 de janeiro de 2026"));
}

}  // namespace
