// The budget line's pricing and the budget's totals as exact recomputations.
#include "orders/budgets/lancamento_orcamento.h"
#include "orders/budgets/precos_orcamento.h"
#include "sales/drafts/situacao_cliente.h"
#include "support/imprime_qstring.h"

#include <gtest/gtest.h>


namespace teste_precos {

using namespace orders::orcamentos;

Currency M(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Each row multiplies quantity by cash price, takes the discount off the line once and brings the
// result to cents. With T, 3 x 1.15 must give exactly 3.45, where a binary product just below it
// would be cut to 3.44. With A the tie 0.125 goes to 0.12, and 2 x 0.125 gives 0.25, so the unit
// price is not rounded before the product.
TEST(PrecosOrcamento, RegraDaLinhaPorModoDeArredondamento)
{
    struct Caso {
        const char *q, *v, *d;
        const char* modo;
        const char* total;  // "-": left as it was
    } casos[] = {
        {"3", "0.35", "0", "T", "1.05"},      {"3", "1.15", "0", "T", "3.45"},  {"0.5", "0.25", "0", "A", "0.12"},
        {"1", "0.125", "0", "A", "0.12"},     {"2", "0.125", "0", "A", "0.25"}, {"10", "5", "6", "A", "44.00"},
        {"2", "3", "0", "X", "-"},
    };
    for (const Caso& c : casos) {
        LinhaPreco l;
        l.q = D(c.q);
        l.v = M(c.v);
        l.p = M(c.v);
        l.d = M(c.d);
        // A value that no row computes: mode X must leave it standing, and a T or A row that
        // skipped the recalculation would fail on it.
        l.totalVista = M("9.99");
        RecalcularLinha(l, ModoArredondamento(QString::fromLatin1(c.modo)));
        const QString esperado = QLatin1String(c.total) == QLatin1String("-") ? QStringLiteral("9.99") : QString::fromLatin1(c.total);
        EXPECT_EQ(l.totalVista.toString(2), esperado) << c.q << " x " << c.v << " " << c.modo;
    }
}

TEST(PrecosOrcamento, PromocaoJurosEMargem)
{
    const QDate hoje(2026, 3, 10);
    EXPECT_TRUE(PromocaoVale(hoje, QDate(2026, 3, 1), hoje));
    EXPECT_TRUE(PromocaoVale(hoje, std::nullopt, hoje));
    // The end day counts as valid and a missing start sets no lower bound, but a missing end means
    // the promotion does not hold.
    EXPECT_FALSE(PromocaoVale(hoje, QDate(2026, 3, 1), std::nullopt));
    EXPECT_FALSE(PromocaoVale(hoje, QDate(2026, 3, 11), QDate(2026, 3, 20)));
    EXPECT_EQ(PrecoVista(M("12"), M("9"), hoje, std::nullopt, hoje).toString(2), QStringLiteral("9.00"));
    EXPECT_EQ(PrecoPrazo(M("10"), D("5")).toString(2), QStringLiteral("10.50"));
    EXPECT_EQ(Margem(M("15"), M("10")).toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(Margem(M("15"), Currency()).toString(2), QStringLiteral("0.00"));
    LinhaPreco l;
    l.q = D("2");
    l.c = M("10");
    l.d = M("1");
    l.totalVista = M("99");
    // Cost 10 plus 20% gives 12.00 cash, and 5% on that gives 12.60 on term. With 2 units and a
    // discount of 1, the totals are 2 x 12.00 - 1 = 23.00 and 2 x 12.60 - 1 = 24.20.
    AplicarMargem(l, M("20"), D("5"), Arredondamento::Arredonda);
    EXPECT_EQ(l.v.toString(2), QStringLiteral("12.00"));
    EXPECT_EQ(l.p.toString(2), QStringLiteral("12.60"));
    // Both totals follow: the cash total is not left from before the change.
    EXPECT_EQ(l.totalVista.toString(2), QStringLiteral("23.00"));
    EXPECT_EQ(l.totalPrazo.toString(2), QStringLiteral("24.20"));
}

TEST(PrecosOrcamento, ComprimentoEDesconto)
{
    EXPECT_EQ(QtdComprimento(D("2.5"), D("4")).toShortString(), QStringLiteral("10"));
    EXPECT_EQ(PecasPorQtd(D("12"), D("2.5")).toShortString(), QStringLiteral("4.8"));
    EXPECT_EQ(SufixoComprimento(D("2.5"), D("4")), QStringLiteral(" - *(2,50x4,00)*"));
    EXPECT_EQ(SufixoComprimento(D("1234.5"), D("1")), QStringLiteral(" - *(1.234,50x1,00)*"));
    // The discount keeps its four decimals, 9.9990; rounding it to cents is a separate step for
    // the caller.
    EXPECT_EQ(DescontoDoPercentual(M("99.99"), M("10")).toString(4), QStringLiteral("9.9990"));
    EXPECT_EQ(DescontoDoPercentual(M("99.99"), M("10")).roundTo(2).toString(2), QStringLiteral("10.00"));
    EXPECT_EQ(PercentualDesconto(M("10"), Currency()).toString(4), QStringLiteral("0.0000"));
}

TEST(PrecosOrcamento, TotaisEMargensDoOrcamento)
{
    std::vector<LinhaPreco> ls(2);
    ls[0].q = D("2");
    ls[0].v = M("30");
    ls[0].p = M("33");
    ls[0].c = M("20");
    ls[1].q = D("1.5");
    ls[1].v = M("0");
    ls[1].p = M("0");
    // The lines bring 60 cash and 66 on term, and the services add 30 to each. The margins leave
    // the services out: (60 - 40) / 40 is 50% over cost, and (66 - 60) / 60 is 10% of term over
    // cash.
    const TotaisOrcamento t = Totalizar(ls, M("30"), Currency());
    EXPECT_EQ(t.totalVista.toString(2), QStringLiteral("90.00"));
    EXPECT_EQ(t.totalPrazo.toString(2), QStringLiteral("96.00"));
    EXPECT_EQ(t.mlVista.toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(t.mlPrazo.toString(2), QStringLiteral("10.00"));
    // Services only, or lines without value: the margins are 0, never a division by zero.
    const TotaisOrcamento s = Totalizar({}, M("30"), Currency());
    EXPECT_EQ(s.mlVista.toString(2) + s.mlPrazo.toString(2), QStringLiteral("0.000.00"));
    std::vector<LinhaPreco> zero(1);
    zero[0].q = D("1");
    zero[0].c = M("5");
    // There is a cost here but no price, so the cash total that divides the term margin is 0.
    EXPECT_EQ(Totalizar(zero, Currency(), Currency()).mlPrazo.toString(2), QStringLiteral("0.00"));
}

TEST(SituacaoCliente, FaceDoDebito)
{
    const Currency limites[4] = {M("0"), M("100"), M("500"), M("1000")};
    // The result is the 1-based position of the first limit the debt does not exceed, so a debt
    // equal to a limit still belongs to it: 100 gives 2, 100.01 gives 3. Above the last limit it
    // is 0.
    EXPECT_EQ(orders::FaceDebito(M("0"), limites), 1);
    EXPECT_EQ(orders::FaceDebito(M("100"), limites), 2);
    EXPECT_EQ(orders::FaceDebito(M("100.01"), limites), 3);
    EXPECT_EQ(orders::FaceDebito(M("1000"), limites), 4);
    EXPECT_EQ(orders::FaceDebito(M("1000.01"), limites), 0);
}

}  // namespace teste_precos
