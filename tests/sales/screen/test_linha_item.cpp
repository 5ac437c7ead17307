// Item line rules: the figures of the roundings, the discount pair and its limit, the description
// line, the quantity a paid amount buys, and the line relation over random lines.
#include "sales/screen/linha_item.h"
#include "support/valores.h"
#include "support/imprime_qstring.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace TelaVenda;

namespace {

// Runs item lines through RegraPostItem and compares the totals, discounts, numbers and requests
// for the manager that come back. Modo and Linha build the parameters and the line from short
// literals, and the rule returns a changed line instead of altering the one passed. Two further
// tests cover the printed description and the quantity a given amount buys. The last test drops
// fixed figures and checks the relation between gross value, discount and net total over random
// lines.
ParametrosLinha Modo(char m, int casasUn = 2)
{
    ParametrosLinha p;
    p.modo = ModoArredondamentoDe(QString(QLatin1Char(m)));
    p.casasValorUn = casasUn;
    return p;
}

// Sets both discount fields, of which the rule takes one as the source: the percentage when
// iniciarDescontoPorc is on, otherwise the amount. The total is not set here.
LinhaItem Linha(const char* un, const char* qtd, const char* desconto = "0", const char* porc = "0")
{
    LinhaItem l;
    l.valorUn = D(un);
    l.qtd = D(qtd);
    l.desconto = C(desconto);
    l.descontoPorc = D(porc);
    return l;
}

}  // namespace

TEST(LinhaItem, TotaisPeloModo)
{
    struct Caso {
        char modo;
        int casasUn;
        const char *un, *qtd, *total;
    } casos[] = {
        {'T', 3, "0.333", "3", "0.99"},
        {'A', 3, "0.333", "3", "1.00"},
        {'A', 3, "0.125", "1", "0.12"},  // exactly half, 2 is even
        {'A', 3, "0.125", "3", "0.38"},  // exactly half, 7 is odd
        {'T', 3, "0.125", "1", "0.12"},
        {'T', 3, "0.125", "3", "0.37"},
        {'A', 3, "0.125", "1.0000001", "0.13"},  // a hair above half is no tie
        {'A', 5, "0.00005", "100", "0.00"},      // 0.005: half, 0 is even
        {'A', 2, "1.2345", "1", "1.23"},         // price normalised to its decimals first
        {'A', 2, "1234.56", "2", "2469.12"},
        {'X', 2, "10.00", "2", "7.77"},          // unset mode keeps the line total
    };
    for (const auto& c : casos) {
        LinhaItem l = Linha(c.un, c.qtd);
        // A total that none of the calculated cases expects. Modes T and A have to overwrite it,
        // while the unset mode must hand it back unchanged.
        l.valorTotal = C("7.77");
        const auto r = RegraPostItem(l, Modo(c.modo, c.casasUn), {});
        EXPECT_EQ(r.linha.valorTotal, C(c.total)) << c.modo << " " << c.un << " x " << c.qtd;
    }
    // The price is rounded to its own decimals before it is multiplied: 1.2345 falls to 1.23, and
    // 1.235, exactly half, goes to 1.24, whose last digit is even.
    EXPECT_EQ(NormalizaValorUn(D("1.2345"), 2), D("1.23"));
    EXPECT_EQ(NormalizaValorUn(D("1.235"), 2), D("1.24"));
}

TEST(LinhaItem, NumeroDoItem)
{
    // Zero marks a line without a number, which then gets the highest number plus one, so an empty
    // sale starts at 1. A line that has a number keeps it: 5 stays 5 although 9 exists.
    struct Caso {
        int numItem, maior, esperado;
    } casos[] = {{0, 0, 1}, {0, 3, 4}, {0, 2, 3}, {5, 9, 5}};
    for (const auto& c : casos) {
        LinhaItem l = Linha("1", "1");
        l.numItem = c.numItem;
        ContextoPost ctx;
        ctx.maiorNumItem = c.maior;
        EXPECT_EQ(RegraPostItem(l, Modo('A'), ctx).linha.numItem, c.esperado);
    }
}

TEST(LinhaItem, ParDeDescontoELimite)
{
    ParametrosLinha porc = Modo('A');
    porc.iniciarDescontoPorc = true;
    // The percentage leads here: 10 % of 10.00 x 2 is 2.00, which leaves 18.00.
    auto r = RegraPostItem(Linha("10.00", "2", "0", "10"), porc, {});
    EXPECT_EQ(r.linha.desconto, C("2.00"));
    EXPECT_EQ(r.linha.valorTotal, C("18.00"));

    // By amount the percentage comes from the gross value: 0.10 off 0.999 (shown 1.00).
    r = RegraPostItem(Linha("0.333", "3", "0.10"), Modo('A', 3), {});
    EXPECT_EQ(r.linha.valorTotal, C("0.90"));
    // The unrounded gross value of 0.999 less the net total of 0.90 is 0.099, and that is 9.91 %
    // of 0.999. Dividing the typed 0.10 by 0.999 would give 10.01 instead.
    EXPECT_EQ(r.linha.descontoPorc, D("9.91"));

    // All cases ask for 30 % of 20.00 against a limit of 20 %. Over the limit the discount is
    // dropped, the line stays at 20.00 and the manager is requested. A release, a resumed sale or
    // a limit switched off lets the 6.00 through and gives 14.00.
    struct Caso {
        const char* nome;
        bool mostra, recuperando, liberou, pedir;
        const char* total;
    } casos[] = {
        {"acima do limite, sem gerente", true, false, false, true, "20.00"},
        {"liberado pelo gerente", true, false, true, false, "14.00"},
        {"venda retomada", true, true, false, false, "14.00"},
        {"limite desligado", false, false, false, false, "14.00"},
    };
    for (const auto& c : casos) {
        ParametrosLinha p = porc;
        p.mostraDescontoProduto = c.mostra;
        p.totalDescontoPermitido = D("20");
        ContextoPost ctx;
        ctx.recuperandoVenda = c.recuperando;
        ctx.gerenteLiberou = c.liberou;
        const auto s = RegraPostItem(Linha("10.00", "2", "0", "30"), p, ctx);
        EXPECT_EQ(s.pedirGerente, c.pedir) << c.nome;
        EXPECT_EQ(s.linha.valorTotal, C(c.total)) << c.nome;
        EXPECT_EQ(s.linha.desconto.isZero(), c.pedir) << c.nome;
    }

    // A line worth nothing, or a discount beyond the line, loses the discount.
    for (const auto& l : {Linha("10.00", "0", "1.00"), Linha("0", "3", "1.00"), Linha("10.00", "1", "15.00")}) {
        r = RegraPostItem(l, Modo('A'), {});
        EXPECT_TRUE(r.linha.desconto.isZero());
        EXPECT_TRUE(r.linha.descontoPorc.isZero());
        // The third line would end at 10.00 - 15.00 = -5.00 if its discount were kept.
        EXPECT_FALSE(r.linha.valorTotal.isNegative());
    }
}

TEST(LinhaItem, DescricaoDaLinha)
{
    LinhaItem l = Linha("1234.5", "2", "10.00");
    l.numItem = 7;
    l.valorTotal = C("2459.00");
    // The 2 and the 3 are the decimals of price and quantity, seen in "1.234,50 x 2,000".
    DescricaoLinha d{QStringLiteral("123"), QStringLiteral("ARROZ"), QStringLiteral("UN"), 2, 3, false};
    EXPECT_EQ(DescricaoCompletaLinha(l, d).value_or(QString()),
              QStringLiteral("007  000000000000123  ARROZ  \r1.234,50 x 2,000 UN = 2.469,00"
                             "\r-DESCONTO DE R$ 10,00\r-TOTAL DE R$ 2.459,00"));
    d.iniciarDescontoPorc = true;
    // The figures are chosen to agree: 5 % of 2469.00 is 123.45, which leaves 2345.55.
    l.descontoPorc = D("5");
    l.desconto = C("123.45");
    l.valorTotal = C("2345.55");
    EXPECT_EQ(DescricaoCompletaLinha(l, d).value_or(QString()),
              QStringLiteral("007  000000000000123  ARROZ  \r1.234,50 x 2,000 UN = 2.469,00"
                             "\r-DESCONTO DE 5,00 % = R$ 123,45\r-TOTAL DE R$ 2.345,55"));
    l.numItem = 0;
    // A line without a number has no description at all, which is not the same as an empty one.
    EXPECT_FALSE(DescricaoCompletaLinha(l, d));
}

// Dividing gives the quantity cut to its decimals: 50.00 / 5.799 is 8.62217, so 8.622. Business
// type 5 then takes the largest quantity whose value still rounds to the amount paid: 8.623 gives
// 50.0048 and stays at 50.00. A zero amount or price gives zero without dividing.
TEST(LinhaItem, QuantidadePeloValorTotal)
{
    struct Caso {
        const char *total, *preco;
        int casasUn, casasQtd, ramo;
        const char* qtd;
    } casos[] = {
        {"50.00", "5.799", 3, 3, 0, "8.622"},  // 8.622 x 5.799 rounds to 50.00
        {"50.00", "5.799", 3, 3, 5, "8.623"},  // fuel: 8.624 would give 50.01
        {"10.00", "3.00", 2, 2, 0, "3.33"},    // 3.34 would pass the total
        {"10.00", "3.00", 2, 3, 5, "3.335"},   // 10.005 is exactly half: stays 10.00
        {"10.00", "3.00", 2, 3, 0, "3.333"},
        {"0", "3.00", 2, 3, 0, "0"},
        {"10.00", "0", 2, 3, 5, "0"},
        {"10.00", "3.00", 2, 8, 5, "3.33333333"},  // decimals outside 2..7: no raise
    };
    for (const auto& c : casos)
        EXPECT_EQ(UFuncoesVendas::CalculaQtdPeloValorTotal(C(c.total), D(c.preco), c.casasUn, c.casasQtd, c.ramo),
                  D(c.qtd))
            << c.total << " a " << c.preco << " ramo " << c.ramo;
}

// For any line: the net total plus the stored discount is the gross value, neither is negative, and
// the stored discount is the exact one within the rounding of the mode.
TEST(LinhaItem, RelacaoDaLinha)
{
    // The fixed seed makes the same lines come up in every run, so the k printed on failure leads
    // back to the same line.
    QRandomGenerator g(615);
    for (int k = 0; k < 4000; ++k) {
        const bool truncar = g.bounded(2) == 1;
        ParametrosLinha p = Modo(truncar ? 'T' : 'A', 2 + static_cast<int>(g.bounded(4)));
        p.iniciarDescontoPorc = g.bounded(2) == 1;
        LinhaItem l;
        // The factor is widened before multiplying because the product exceeds 32 bits. Prices
        // reach 999.99999 and, below, quantities 9.9999999, so most products have far more
        // decimals than a cent.
        l.valorUn = Decimal::fromRaw(static_cast<__int128>(g.bounded(100000000)) * 100000);  // 5 places
        l.qtd = Decimal::fromRaw(static_cast<__int128>(g.bounded(100000000)) * 1000);        // 7 places
        l.descontoPorc = Decimal::fromRaw(static_cast<__int128>(g.bounded(10001)) * 100000000);
        l.desconto = Currency::fromRaw(static_cast<int64_t>(g.bounded(100000)) * 100);
        const auto r = RegraPostItem(l, p, {});
        // The gross value uses the price returned by the rule, already normalised, and not the one
        // drawn. As an exact fraction it is rounded only once, in the next step.
        const Fracao bruto = Fracao(r.linha.valorUn) * Fracao(l.qtd);
        const Currency g2 = truncar ? Trunca(2, bruto) : ABNT(bruto);
        ASSERT_FALSE(r.linha.valorTotal.isNegative());
        ASSERT_FALSE(r.linha.desconto.isNegative());
        ASSERT_EQ(r.linha.valorTotal + r.linha.desconto, g2) << k;
        // A discount that was dropped is zero and would not match its percentage, so such lines
        // are left out of this check.
        if (p.iniciarDescontoPorc && !r.linha.desconto.isZero()) {
            // Positive when the stored discount is above the exact one. Cutting the net total down
            // can only push the discount up, by less than a cent; rounding may miss by half a cent
            // in either direction.
            const Fracao erro = Fracao(r.linha.desconto) - bruto.porcento(l.descontoPorc);
            const Fracao meioCentavo = Fracao(C("0.005"));
            if (truncar)
                ASSERT_TRUE(!erro.negativo() && erro < Fracao(C("0.01"))) << k;
            else
                ASSERT_TRUE(!(erro > meioCentavo) && !(erro < -meioCentavo)) << k;
        }
    }
}
