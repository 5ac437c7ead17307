// The goods receipt's arithmetic: apportionment, unit conversion, average cost, grade and lot.
#include "products/entrada/calculos.h"
#include "support/valores.h"

#include <gtest/gtest.h>

using namespace Entrada;

namespace {

// Exercises the receipt's calculations on values built in memory. The apportionment tests make
// their lines with this helper, run Ratear, which updates header and lines in place, and then read
// both back. The remaining tests compare what the conversion, average, lot and instalment
// functions return. Input that a rule refuses is expected to raise ECalculoEntrada, except in the
// average cost, which answers with an empty optional. The helper derives custoTotal from unit cost
// and quantity, so a line starts out consistent.
ItemRateio itemRateio(const char* qtd, const char* custo, const char* ml = "0", const char* juros = "0",
                      const char* pv = "0")
{
    ItemRateio i;
    i.codigo = QStringLiteral("1");
    i.nome = QStringLiteral("ITEM");
    i.qtd = D(qtd);
    i.custoUn = C(custo);
    i.custoTotal = Vezes(C(custo), D(qtd));
    i.ml = C(ml);
    i.jurosPrazo = C(juros);
    i.precoVista = C(pv);
    return i;
}

}  // namespace

TEST(RateioEntrada, PartesDoCabecalho)
{
    struct Caso {
        const char* nome;
        const char* desconto;
        const char* frete;
        const char* transportadora;
        std::vector<const char*> bases;  // line values (quantity 1)
        std::vector<const char*> custos; // custo_total after
        const char* subTotal;
    };
    // Discount: 10 over a base of 100 takes 3 and 7, leaving 27 and 63. Freight: each share is
    // 33.33% of 10, or 3.333, and the last line takes 3.334 so that nothing is lost. The carrier's
    // 20 adds 10 to each cost, yet the subtotal stays 100.
    const Caso casos[] = {
        {"desconto 10 sobre 30 e 70", "10", "0", "0", {"30", "70"}, {"27", "63"}, "90"},
        {"frete em tres (percentual 33,33), o ultimo leva o resto", "0", "10", "0", {"10", "10", "10"}, {"13.333", "13.333", "13.334"}, "40"},
        {"transportadora entra nos custos e sai do subtotal", "0", "0", "20", {"50", "50"}, {"60", "60"}, "100"},
        {"item sem rateio mantem o custo", "0", "0", "0", {"12.5"}, {"12.5"}, "12.5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CabecalhoRateio cab;
        cab.desconto = C(c.desconto);
        cab.frete = C(c.frete);
        cab.valorTransportadora = C(c.transportadora);
        std::vector<ItemRateio> itens;
        for (const char* b : c.bases) itens.push_back(itemRateio("1", b));
        Ratear(cab, itens, false);
        Currency soma;
        for (size_t i = 0; i < itens.size(); ++i) {
            EXPECT_EQ(itens[i].custoTotal, C(c.custos[i])) << i;
            // With quantity 1 the unit cost must equal the line total, so one expected list serves
            // both checks.
            EXPECT_EQ(itens[i].custoUn, C(c.custos[i])) << i;
            soma += itens[i].desconto + itens[i].valorFrete;
        }
        // The shares must add up to the header's amounts exactly, whatever the rounding of each
        // line.
        EXPECT_EQ(soma, cab.desconto + cab.frete);
        EXPECT_EQ(cab.subTotal, C(c.subTotal));
        // The total equals the subtotal here even in the carrier case, so that amount stays out of
        // both.
        EXPECT_EQ(cab.total, C(c.subTotal));
    }
}

TEST(RateioEntrada, DescontoEPrecos)
{
    CabecalhoRateio cab;
    cab.desconto = C("10");
    std::vector<ItemRateio> itens{itemRateio("1", "30"), itemRateio("1", "70")};
    Ratear(cab, itens, false);
    EXPECT_EQ(itens[0].desconto, C("3"));
    EXPECT_EQ(itens[1].desconto, C("7"));

    // Prices from the margin: 10.00 at 35.50% gives 13.55; 5% more gives 14.23 (from 14.2275).
    CabecalhoRateio c2;
    std::vector<ItemRateio> i2{itemRateio("1", "10", "35.5", "5")};
    // With true as the last argument the prices are worked out from cost and margin; the term
    // price builds on the cash price.
    Ratear(c2, i2, true);
    EXPECT_EQ(i2[0].precoVista, C("13.55"));
    EXPECT_EQ(i2[0].precoPrazo, C("14.23"));
    // The margin from the price: 15.00 over 12.00 is 25.00.
    std::vector<ItemRateio> i3{itemRateio("1", "12", "0", "0", "15")};
    // With false the given price stands and the margin follows from it: (15 - 12) / 12. The header
    // c2 has no charges, so the cost remains 12.
    Ratear(c2, i3, false);
    EXPECT_EQ(i3[0].ml, C("25"));
}

TEST(RateioEntrada, ImportadaMantemOTotalERecusas)
{
    CabecalhoRateio cab;
    cab.xml = true;
    // Deliberately different from what the lines add up to, to show that an imported entry's total
    // is not recalculated.
    cab.total = C("123.45");
    cab.outrasDespesas = C("50");
    std::vector<ItemRateio> itens{itemRateio("2", "10")};
    // The line's IPI joins its cost: 2 x 10 + 1 = 21. It is also summed into the header's
    // valorIpi.
    itens[0].valorIpi = C("1");
    Ratear(cab, itens, false);
    EXPECT_EQ(itens[0].custoTotal, C("21"));  // other expenses stay out of an imported entry
    EXPECT_EQ(cab.total, C("123.45"));
    EXPECT_EQ(cab.valorIpi, C("1"));

    for (auto [qtd, custo, msg] : {std::tuple{"0", "5", "quantidade ZERO"}, std::tuple{"2", "0", "custo ZERO"}}) {
        // The invalid line comes second, after a valid one, so a refusal raised halfway through
        // the writing would leave the first line changed.
        std::vector<ItemRateio> v{itemRateio("1", "5"), itemRateio(qtd, custo)};
        const auto antes = v;
        CabecalhoRateio c;
        // A discount gives Ratear something to apportion; without it the first line's cost would
        // stay the same even if the refusal came too late.
        c.desconto = C("1");
        try {
            Ratear(c, v, false);
            ADD_FAILURE() << msg;
        } catch (const ECalculoEntrada& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(msg))) << e.Message().toStdString();
        }
        // A refusal must leave lines and header as they were, so validation has to come before the
        // first write.
        EXPECT_EQ(v[0].custoTotal, antes[0].custoTotal);
        EXPECT_TRUE(c.subTotal.isZero());
    }
}

TEST(ConversaoEntrada, LinhaMantemOCusto)
{
    struct Caso {
        const char* nome;
        const char* qtd;
        const char* custoUn;
        bool multiplica;
        const char* qtdEntrada;
        const char* qtdConv;
        const char* qtdFinal;
        const char* custoFinal;
        const char* semImposto;
    };
    // Multiplying gives 2 x 12 = 24 units and dividing gives 24 / 12 = 2. The line total is 48 in
    // both cases, so the unit cost becomes 48 / 24 = 2 or 48 / 2 = 24.
    const Caso casos[] = {
        {"2 CX a 24,00 viram 24 UN a 2,00", "2", "24", true, "1", "12", "24", "2", "2"},
        {"24 UN a 2,00 por 12 viram 2 a 24,00", "24", "2", false, "1", "12", "2", "24", "24"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The initializer is positional, so reordering the fields of ItemConvertido would silently
        // shift these values.
        ItemConvertido it{QStringLiteral("CX"), D(c.qtd), C(c.custoUn), Vezes(C(c.custoUn), D(c.qtd)), C(c.custoUn),
                          C(c.custoUn)};
        const ItemConvertido r = ConverterUnidade(it, {QStringLiteral("UN"), D(c.qtdEntrada), D(c.qtdConv), c.multiplica});
        EXPECT_EQ(r.un, QStringLiteral("UN"));
        EXPECT_EQ(r.qtd, D(c.qtdFinal));
        EXPECT_EQ(r.custoUn, C(c.custoFinal));
        EXPECT_EQ(r.custoTotal, it.custoTotal);
        EXPECT_EQ(r.custoSemImposto, C(c.semImposto));
    }
    // A line without cost comes back unconverted, still in its old unit.
    ItemConvertido semCusto{QStringLiteral("CX"), D("2"), Currency(), Currency(), Currency(), Currency()};
    EXPECT_EQ(ConverterUnidade(semCusto, {QStringLiteral("UN"), D("1"), D("12"), true}).un, QStringLiteral("CX"));
}

TEST(CustoMedioEntrada, Casos)
{
    // Weighted by quantity: (10 x 5 + 10 x 7) / 20 = 6.
    EXPECT_EQ(*CustoMedio(D("10"), C("5"), D("10"), C("7")), C("6"));
    EXPECT_EQ(*CustoMedio(D("0"), C("5"), D("0"), C("7")), C("5"));  // nothing to average: kept
    EXPECT_FALSE(CustoMedio(D("-1"), C("5"), D("10"), C("7")).has_value());  // negative stock refuses
}

TEST(GradeLoteEntrada, QuantidadeEControle)
{
    // The lot quantity 5 replaces the typed 3, and a grade quantity of zero leaves grade control
    // off.
    const auto r = QuantidadeGradeLote(QStringLiteral("1"), QStringLiteral("A"), D("3"), D("5"), D("0"));
    EXPECT_EQ(r.qtd, D("5"));
    EXPECT_TRUE(r.controlarLote);
    EXPECT_FALSE(r.controlarGrade);
    // When lot and grade are both given they must agree; a difference in either direction is
    // refused, as the next two calls show.
    const auto g = QuantidadeGradeLote(QStringLiteral("1"), QStringLiteral("A"), D("3"), D("4"), D("4"));
    EXPECT_TRUE(g.controlarLote && g.controlarGrade);
    EXPECT_THROW(QuantidadeGradeLote(QStringLiteral("1"), QStringLiteral("A"), D("3"), D("4"), D("6")), ECalculoEntrada);
    try {
        QuantidadeGradeLote(QStringLiteral("9"), QStringLiteral("CAMISA"), D("3"), D("6"), D("4"));
    } catch (const ECalculoEntrada& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Quantidade Lote superior que Grade, Verifique! Codigo\\Nome.: 9 \\ CAMISA"));
    }
    EXPECT_EQ(TotalDigitado(C("100"), C("10"), C("5"), C("3"), C("8")), C("110"));
    // The first digit of a CFOP separates in-state (5) from interstate (6) operations, and both
    // forms of the bonus code must be recognised.
    EXPECT_TRUE(CfopBonificacao(QStringLiteral("6910")));
    EXPECT_TRUE(CfopBonificacao(QStringLiteral("5910")));
    EXPECT_FALSE(CfopBonificacao(QStringLiteral("5102")));
}

TEST(ParcelasEntrada, CondicaoERedistribuicao)
{
    // The offsets that are not 0, in order: 30 and 60 (an empty second field is skipped).
    const auto p = ParcelasDaCondicao(C("100"), 30, {0, 60, 0, 0});
    // Fatal on purpose: the checks below index the vector and would read past its end if it were
    // shorter.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].dias, 30);
    EXPECT_EQ(p[1].dias, 60);
    EXPECT_EQ(p[0].valor + p[1].valor, C("100"));
    // Three times 33.33 is 99.99, which leaves one cent to place.
    const auto t = ParcelasDaCondicao(C("100"), 30, {60, 90});
    EXPECT_EQ(t[0].valor, C("33.34"));  // the cent left over goes to the first
    EXPECT_EQ(t[2].valor, C("33.33"));

    struct Caso {
        const char* nome;
        std::vector<const char*> antes;
        size_t editada;
        const char* novo;
        std::vector<const char*> depois;
    };
    // Lowering the first from 30 to 20 frees 10, so the two after it gain 5 each. The last has
    // none after it, so its 10 goes to the earlier ones. One cent cannot be split over three, so a
    // single instalment takes it whole.
    const Caso casos[] = {
        {"primeira: a diferenca vai para as seguintes", {"30", "30", "40"}, 0, "20", {"20", "35", "45"}},
        {"ultima: vai para todas as outras", {"30", "30", "40"}, 2, "30", {"35", "35", "30"}},
        {"resto de centavo na primeira das seguintes", {"10", "10", "10", "10"}, 0, "9.99", {"9.99", "10.01", "10", "10"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<Currency> v;
        for (const char* x : c.antes) v.push_back(C(x));
        const auto r = RedistribuirParcelas(v, c.editada, C(c.novo));
        Currency antes, depois;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i], C(c.depois[i])) << i;
            antes += v[i];
            depois += r[i];
        }
        // Editing one instalment moves money between them but never changes their sum.
        EXPECT_EQ(antes, depois);
    }
    // A lone instalment has no other to absorb the difference, so changing its value is refused.
    EXPECT_THROW(RedistribuirParcelas({C("50")}, 0, C("40")), ECalculoEntrada);
}
