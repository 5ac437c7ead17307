// Spreading a header amount over the item lines: figures of the rule and random properties.
#include "sales/posting/rateio.h"
#include "support/valores.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace UFuncoesVendas;

namespace {

// Marks each line as in the base; a case with a line outside it has to build its vector by hand.
std::vector<LinhaRateio> linhas(std::initializer_list<const char*> v)
{
    std::vector<LinhaRateio> r;
    for (const char* s : v) r.push_back({C(s), true});
    return r;
}

}  // namespace

// The last share is what the earlier rounded ones leave: 1.00 over three equal lines gives 0.33,
// 0.33 and 1.00 - 0.66 = 0.34, while 2.00 rounds up to 0.67 twice and leaves 0.66.
TEST(Rateio, FigurasDaRegra)
{
    struct Caso {
        const char* nome;
        std::vector<LinhaRateio> linhas;
        const char* subTotal;
        const char* valor;
        std::vector<const char*> partes;
    } casos[] = {
        {"proporcional", linhas({"3.00", "3.00", "4.00"}), "10.00", "1.00", {"0.30", "0.30", "0.40"}},
        {"sobra no último", linhas({"1.00", "1.00", "1.00"}), "3.00", "1.00", {"0.33", "0.33", "0.34"}},
        {"linhas quebradas", linhas({"3.33", "3.33", "3.34"}), "10.00", "1.00", {"0.33", "0.33", "0.34"}},
        {"excesso cortado", linhas({"1.00", "1.00", "1.00"}), "3.00", "2.00", {"0.67", "0.67", "0.66"}},
        {"fora da base sem parte",
         {{C("5.00"), true}, {C("2.00"), false}, {C("5.00"), true}},
         "12.00",
         "1.00",
         {"0.50", "0.00", "0.50"}},
    };
    for (const auto& c : casos) {
        const auto p = RatearValor(c.linhas, C(c.subTotal), C(c.valor));
        // Stops the test on a size mismatch, since the loop below indexes partes by the size of p.
        ASSERT_EQ(p.size(), c.partes.size()) << c.nome;
        for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i], C(c.partes[i])) << c.nome << " linha " << i;
    }
}

TEST(Rateio, DescontoDoItemImpedeODoCabecalho)
{
    const auto r = Ratear(linhas({"3.00", "7.00"}), C("10.00"), C("1.00"), true, Currency(), Currency());
    EXPECT_FALSE(r[0].aplicado);
    EXPECT_EQ(r[1].desconto, Currency());
    const auto s = Ratear(linhas({"3.00", "7.00"}), C("10.00"), C("1.00"), false, C("0.50"), C("2.00"));
    for (size_t i = 0; i < s.size(); ++i) EXPECT_TRUE(s[i].aplicado);
    // Ties the total to the line's own shares, so it holds whatever cents the rounding gave them.
    EXPECT_EQ(s[0].totalRateado, C("3.00") - s[0].desconto + s[0].acrescimo + s[0].frete);
}

TEST(Rateio, PartesSomamOValorExatoSemNegativas)
{
    // The fixed seed repeats the same draws, so a failing "caso" number can be reproduced.
    QRandomGenerator g(20260316);
    for (int k = 0; k < 2000; ++k) {
        std::vector<LinhaRateio> ls;
        Currency base;
        const int n = 1 + static_cast<int>(g.bounded(12));
        for (int i = 0; i < n; ++i) {
            const Currency v = Currency::fromRaw(static_cast<int64_t>(1 + g.bounded(50000)) * 100);
            ls.push_back({v, g.bounded(5) != 0});
        }
        // Ascending order puts the largest base line after the other base lines, so the
        // no-negative property is tried for this order only. Sorting comes before the split
        // because p[i] is matched to ls[i].
        std::sort(ls.begin(), ls.end(), [](const auto& a, const auto& b) { return a.valorTotal < b.valorTotal; });
        for (const auto& l : ls)
            if (l.naBase) base = base + l.valorTotal;
        // With each line drawn outside the base there is nothing to share over, and the draw below
        // would get a bound of zero.
        if (base.isZero()) continue;
        // The bound is exclusive, so the amount runs from zero to one step below the base.
        const Currency valor = Currency::fromRaw(static_cast<int64_t>(g.bounded(static_cast<quint32>(base.raw() / 100))) * 100);
        const auto p = RatearValor(ls, base, valor);
        Currency soma;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_FALSE(p[i].isNegative());
            if (!ls[i].naBase) {
                EXPECT_TRUE(p[i].isZero());
            }
            soma = soma + p[i];
        }
        EXPECT_EQ(soma, valor) << "caso " << k;
    }
}

// Lines of 10.00 plus 2.00 freight make 12.00, with 2.00 x 7/10 = 1.40 on the last line. A total
// of 11.98 takes 0.02 off it; 10.00 would take 2.00, more than the 1.40 there, so it stops at
// zero.
TEST(Rateio, BalanceamentoFinalNoFreteDaUltimaLinha)
{
    struct Caso {
        const char* total;
        const char* freteUltima;  // the last line's freight share afterwards
    } casos[] = {
        {"12.00", "1.40"},  // the totals already agree: nothing moves
        {"12.01", "1.41"},
        {"11.98", "1.38"},
        {"10.00", "0.00"},  // never below zero
    };
    for (const auto& c : casos) {
        const auto ls = linhas({"3.00", "7.00"});
        // Built anew for each case because Balancear changes the shares in place.
        auto p = Ratear(ls, C("10.00"), Currency(), false, Currency(), C("2.00"));
        Balancear(p, ls, C(c.total));
        EXPECT_EQ(p[1].frete, C(c.freteUltima)) << c.total;
        // Moving the freight must also update totalRateado, or this sum breaks on the last line.
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_EQ(p[i].totalRateado, ls[i].valorTotal - p[i].desconto + p[i].acrescimo + p[i].frete) << c.total;
    }
    // Without a freight share on the last line the shares stay as they are.
    const auto ls = linhas({"3.00", "7.00"});
    auto p = Ratear(ls, C("10.00"), C("1.00"), false, Currency(), Currency());
    Balancear(p, ls, C("9.50"));
    EXPECT_EQ(p[1].desconto, C("0.70"));
}
