/*
 * Pins down a money type's parsing, rounding, arithmetic and range, mostly through tables of
 * decimal text and expected results. Amounts are whole numbers of ten-thousandths, so 12 is stored
 * as 120000. Text becomes an amount through one small helper, and the stored integer or the
 * printed text is then compared. The last test works at both ends of the range, where a result
 * that does not fit must throw.
 */
#include "platform/currency.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// EXPECT rather than ASSERT, because ASSERT macros need a function returning void; bad text is
// reported and the test goes on.
Currency C(const char* s)
{
    bool ok = false;
    Currency c = Currency::fromString(QString::fromLatin1(s), &ok);
    EXPECT_TRUE(ok) << s;
    return c;
}

TEST(Currency, ParsesBothSeparatorsAndRoundsExtraDecimals)
{
    // When both separators appear, the last one is the decimal mark: 1.234,56 and 1,234.56 both
    // give 12345600. Digits past the fourth place round half away from zero: 0.00005 becomes 1 and
    // 0.00004 becomes 0.
    struct Case { const char* in; int64_t raw; } cases[] = {
        {"0", 0}, {"12", 120000}, {"-12", -120000}, {"+0.5", 5000}, {"0,29", 2900},
        {"1.234,56", 12345600}, {"1,234.56", 12345600}, {" 7.1 ", 71000},
        {"0.00005", 1}, {"0.00004", 0}, {"-0.00005", -1}, {"2.99995", 30000},
        {"922337203685477.5807", INT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C(c.in).raw(), c.raw) << c.in;
    for (const char* bad : {"", "-", "abc", "1.2.3x", "1e5", "12a", "922337203685478"}) {
        // Starts true, so a parse that fails without clearing it is caught.
        bool ok = true;
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(bad), &ok).raw(), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Currency, FormatsAndRounds)
{
    EXPECT_EQ(C("1234.5").toString(2), "1234.50");
    EXPECT_EQ(C("-0.005").toString(2), "-0.01");
    EXPECT_EQ(C("0.0049").toString(2), "0.00");
    EXPECT_EQ(C("1234567.891").toStringBR(2, true), "1.234.567,89");
    EXPECT_EQ(C("-1234.5").toStringBR(2, true), "-1.234,50");
    EXPECT_EQ(C("12.5").toString(0), "13");
    EXPECT_EQ(Currency::fromDouble(0.29).raw(), 2900);

    // half rounds ties away from zero, trunc drops the extra digits, abnt sends ties to the even
    // digit. So 2.665 gives 2.67, 2.66 and 2.66, while 2.6651 is past the tie and gives 2.67 under
    // abnt.
    struct Case { const char* in; int dec; const char* half; const char* trunc; const char* abnt; } cases[] = {
        {"0.29", 2, "0.29", "0.29", "0.29"},
        {"2.675", 2, "2.68", "2.67", "2.68"},
        {"2.665", 2, "2.67", "2.66", "2.66"},
        {"2.6651", 2, "2.67", "2.66", "2.67"},
        {"-2.665", 2, "-2.67", "-2.66", "-2.66"},
        {"9.9999", 1, "10.0", "9.9", "10.0"},
        {"1.5", 0, "2", "1", "2"},
        {"2.5", 0, "3", "2", "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(C(c.in).roundTo(c.dec).toString(c.dec), c.half) << c.in;
        EXPECT_EQ(C(c.in).truncateTo(c.dec).toString(c.dec), c.trunc) << c.in;
        EXPECT_EQ(C(c.in).roundABNT(c.dec).toString(c.dec), c.abnt) << c.in;
    }
}

TEST(Currency, ArithmeticIsExact)
{
    Currency sum;
    // Ten additions of 1000 raw units give exactly 10000; binary doubles would end just short of
    // 1.
    for (int i = 0; i < 10; ++i) sum += C("0.1");
    EXPECT_EQ(sum, Currency::fromInt(1));
    EXPECT_EQ((C("19.99") * C("3")).toString(2), "59.97");
    EXPECT_EQ((C("10") / C("3")).raw(), 33333);
    EXPECT_EQ((C("-10") / int64_t(3)).raw(), -33333);
    EXPECT_EQ((C("0.0001") * C("0.5")).raw(), 1);  // 0.00005 rounds away from zero
    EXPECT_THROW((void)(C("1") / Currency()), std::domain_error);
    EXPECT_LT(C("-1"), C("0.5"));
}

TEST(Currency, NothingWrapsAtTheLimits)
{
    const Currency max = Currency::fromRaw(Currency::kMaxRaw);
    // The range is symmetric: min is one raw unit above INT64_MIN, which has no positive
    // counterpart in 64 bits.
    const Currency min = -max;
    const Currency um = Currency::fromRaw(1);
    // The largest amounts print as they are.
    EXPECT_EQ(max.toString(4), "922337203685477.5807");
    EXPECT_EQ(max.toString(2), "922337203685477.58");
    // Only the text is rounded here, so it may pass the limit; max.roundTo(0) would have to hold
    // 922337203685478 as an amount and throws.
    EXPECT_EQ(max.toString(0), "922337203685478");
    EXPECT_EQ(min.toString(0), "-922337203685478");
    EXPECT_EQ(min.toString(2), "-922337203685477.58");
    EXPECT_EQ(max.toStringBR(0, true), "922.337.203.685.478");

    // Results beyond the range are refused, never wrapped.
    struct Caso { const char* nome; std::function<Currency()> f; } foraDoLimite[] = {
        {"max + 0.0001", [&] { return max + um; }},
        {"min - 0.0001", [&] { return min - um; }},
        {"max += 0.0001", [&] { Currency c = max; c += um; return c; }},
        {"min -= 0.0001", [&] { Currency c = min; c -= um; return c; }},
        {"max * 2", [&] { return max * Currency::fromInt(2); }},
        {"max * int 2", [&] { return max * int64_t(2); }},
        {"max / 0.5", [&] { return max / C("0.5"); }},
        {"fromInt", [&] { return Currency::fromInt(INT64_MAX / 1000); }},
        {"-fromRaw(INT64_MIN)", [&] { return -Currency::fromRaw(INT64_MIN); }},
        {"max rounded to units", [&] { return max.roundTo(0); }},
        {"max rounded ABNT", [&] { return max.roundABNT(0); }},
    };
    // Each operation sits in a lambda so that it runs inside EXPECT_THROW, not while the table is
    // being built.
    for (const auto& c : foraDoLimite)
        EXPECT_THROW((void)c.f(), ECurrencyRange) << c.nome;

    // Right at the limits everything still works.
    EXPECT_EQ((max - um + um), max);
    EXPECT_EQ((min + um - um), min);
    EXPECT_EQ((max / Currency::fromInt(1)), max);
    EXPECT_EQ((max * Currency::fromInt(-1)), min);
    EXPECT_EQ(max.truncateTo(2).toString(2), "922337203685477.58");
    EXPECT_EQ(min.abs(), max);

    // Checked parse: a clear error naming the text.
    EXPECT_EQ(Currency::parse(u"922337203685477.5807"), max);
    EXPECT_EQ(Currency::parse(u"-922337203685477.5807"), min);
    for (const char* t : {"922337203685477.5808", "-922337203685478", "99999999999999999999999", "1.000.000.000.000.000,00"}) {
        try {
            (void)Currency::parse(QString::fromLatin1(t));
            // Reached only when parse returns without throwing; the explicit try lets the handler
            // read the message.
            ADD_FAILURE() << t;
        } catch (const ECurrencyRange& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(t))) << e.Message().toStdString();
        }
        bool ok = true;
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(t), &ok).raw(), 0) << t;
        EXPECT_FALSE(ok) << t;
    }
    for (const char* t : {"", "abc", "1e5"})
        EXPECT_THROW((void)Currency::parse(QString::fromLatin1(t)), EConvertError) << t;
}

}  // namespace
