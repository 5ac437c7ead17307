/*
 * Checks a decimal number kept to ten places: reading and printing, three ways of rounding, exact
 * arithmetic, and conversion to and from the four-place money type. Values mostly enter as text
 * through one helper and are compared as short text, which drops trailing zeros, so 10.00 reads as
 * 10. Where digits are lost, the default is to round ties away from zero.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

namespace {

Decimal D(const char *s)
{
    bool ok = false;
    Decimal d = Decimal::fromString(QString::fromLatin1(s), &ok);
    EXPECT_TRUE(ok) << s;
    return d;
}

TEST(Decimal, ParsesAndPrintsTenPlaces)
{
    // The eleventh decimal decides the rounding: 0.00000000005 is half of the last place and
    // becomes 0.0000000001, while 0.00000000004 becomes 0.
    struct Case { const char *in; const char *out; } cases[] = {
        {"0", "0"}, {"12", "12"}, {"-12.5", "-12.5"}, {"0,0000000001", "0.0000000001"},
        {"1.234,5678", "1234.5678"}, {"1,234.5", "1234.5"}, {" +7 ", "7"},
        {"0.00000000005", "0.0000000001"}, {"0.00000000004", "0"}, {"-0.00000000005", "-0.0000000001"},
        {"123456789012345678.9", "123456789012345678.9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(D(c.in).toShortString(), QString::fromLatin1(c.out)) << c.in;
    for (const char *bad : {"", "-", "1e3", "abc", "1.2x", "nan"}) {
        bool ok = true;
        EXPECT_TRUE(Decimal::fromString(QString::fromLatin1(bad), &ok).isZero()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
    EXPECT_EQ(D("2.5").toShortString(u','), "2,5");
    EXPECT_EQ(D("1.005").toString(2), "1.01");
    EXPECT_EQ(D("-1.005").toString(2), "-1.01");
    // grupo puts a point between thousands, counted over the digits only: -123456 prints as
    // -123.456, with no point after the sign.
    struct Br { const char *in; int casas; bool grupo; const char *out; } br[] = {
        {"1234567.125", 3, true, "1.234.567,125"}, {"-1234.5", 2, true, "-1.234,50"}, {"123", 0, true, "123"},
        {"-123456", 0, true, "-123.456"}, {"1234.5", 1, false, "1234,5"}, {"0.4567", 3, true, "0,457"},
    };
    for (const auto &c : br)
        EXPECT_EQ(D(c.in).toStringBR(c.casas, c.grupo), QString::fromLatin1(c.out)) << c.in;
}

TEST(Decimal, RoundsOnDecimalDigits)
{
    // A tie under abnt goes to the even digit: 10.005 gives 10 and 10.015 gives 10.02. The last
    // row has eleven decimals, so parsing first makes it 0.1234567891; the digit then dropped is
    // 1, no longer a tie.
    struct Case { const char *in; int places; const char *up, *trunc, *abnt; } cases[] = {
        {"10.005", 2, "10.01", "10", "10"},
        {"10.015", 2, "10.02", "10.01", "10.02"},
        {"10.0051", 2, "10.01", "10", "10.01"},
        {"10.0049999999", 2, "10", "10", "10"},
        {"-2.675", 2, "-2.68", "-2.67", "-2.68"},
        {"-2.665", 2, "-2.67", "-2.66", "-2.66"},
        {"0.5", 0, "1", "0", "0"},
        {"1.5", 0, "2", "1", "2"},
        {"0.12345678905", 9, "0.123456789", "0.123456789", "0.123456789"},
    };
    for (const auto &c : cases) {
        const Decimal d = D(c.in);
        EXPECT_EQ(d.roundTo(c.places).toShortString(), QString::fromLatin1(c.up)) << c.in;
        EXPECT_EQ(d.truncateTo(c.places).toShortString(), QString::fromLatin1(c.trunc)) << c.in;
        EXPECT_EQ(d.roundABNT(c.places).toShortString(), QString::fromLatin1(c.abnt)) << c.in;
    }
}

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ((D("0.1") + D("0.2")).toShortString(), "0.3");
    EXPECT_EQ((D("1.1") * D("1.1")).toShortString(), "1.21");
    EXPECT_EQ((D("3") * D("0.3333333333")).toShortString(), "0.9999999999");
    EXPECT_EQ((D("1") / D("3")).toShortString(), "0.3333333333");
    EXPECT_EQ((D("2") / D("3")).toShortString(), "0.6666666667");
    EXPECT_EQ((D("-7.5") / 2).toShortString(), "-3.75");
    EXPECT_EQ((D("123456789.123") * D("1000000")).toShortString(), "123456789123000");
    EXPECT_EQ((D("0.0000000001") * D("0.5")).toShortString(), "0.0000000001");
    EXPECT_THROW(D("1") / D("0"), std::domain_error);
    // Both factors parse; it is their product, 1e40, that is out of range and must throw instead
    // of wrapping.
    EXPECT_THROW(D("100000000000000000000") * D("100000000000000000000"), std::overflow_error);
    EXPECT_LT(D("-1"), D("0.0000000001"));
}

TEST(Decimal, ConvertsToAndFromCurrency)
{
    bool ok = false;
    const Currency c = Currency::fromString(u"1234.5678", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Decimal::fromCurrency(c).toShortString(), "1234.5678");
    // Money holds ten-thousandths, so 0.00015 is 1.5 units: 2 by default, 1 when truncated. Under
    // ABNT 0.00025 is 2.5 units and goes to the even 2.
    EXPECT_EQ(D("0.00015").toCurrency().raw(), 2);
    EXPECT_EQ(D("0.00015").toCurrency(Decimal::Rounding::Truncate).raw(), 1);
    EXPECT_EQ(D("0.00025").toCurrency(Decimal::Rounding::ABNT).raw(), 2);
    EXPECT_EQ(D("-0.00015").toCurrency().raw(), -2);
    // 3 units at 1.3333333333 each: the product is rounded once, to the money's places.
    EXPECT_EQ((Currency::fromInt(3) * D("1.3333333333")).raw(), 40000);
    EXPECT_EQ((Currency::fromRaw(10000) * D("0.015")).raw(), 150);
    // 1e15 fits a Decimal but is above the largest Currency, 922337203685477.5807.
    EXPECT_THROW(D("1000000000000000").toCurrency(), std::overflow_error);
}

}  // namespace
