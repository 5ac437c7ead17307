// The label rules that need no database, as tables of cases.
#include "products/etiquetas/modelos.h"
#include "products/etiquetas/regras.h"

#include <gtest/gtest.h>

using namespace etiquetas;

namespace {
Decimal decRegras(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
}  // namespace

TEST(RegrasEtiqueta, NomeDivididoEm45_30_15)
{
    // B lands on index 45 and C on index 75, the first characters the second and third pieces
    // should hold. Of the 100 characters the last 10 fall away, as the pieces take 45 + 30 + 15 =
    // 90.
    const QString nome = QString(100, QLatin1Char('A')).replace(45, 1, QLatin1Char('B')).replace(75, 1, QLatin1Char('C'));
    const auto p = DividirNome(nome);
    EXPECT_EQ(p[0].size(), 45);
    EXPECT_EQ(p[1].size(), 30);
    EXPECT_EQ(p[2].size(), 15);
    EXPECT_TRUE(p[1].startsWith(QLatin1Char('B')));
    EXPECT_TRUE(p[2].startsWith(QLatin1Char('C')));
    EXPECT_EQ(DividirNome(QStringLiteral("CURTO"))[1], QString());
}

TEST(RegrasEtiqueta, PrecoComPromocao)
{
    const QDate hoje(2026, 5, 10);
    struct Caso {
        std::optional<QDate> ini, fim;
        bool prazo;
        const char* esperado;
    } casos[] = {
        {hoje.addDays(-3), hoje, false, "8"},          // started before today, ends today: promotion
        {hoje.addDays(-3), std::nullopt, false, "10"}, // no end date: regular price
        {std::nullopt, hoje.addDays(1), true, "8"},    // no start date counts as the earliest
        {hoje.addDays(1), hoje.addDays(5), true, "12"},
        {hoje.addDays(-9), hoje.addDays(-1), false, "10"},
    };
    for (const Caso& c : casos) {
        // Cash price 10, term price 12, promotional price 8. The promotion replaces either price,
        // its last day still counts, and without an end date it doesn't apply.
        PrecosProduto p{decRegras("10"), decRegras("12"), decRegras("8"), c.ini, c.fim};
        EXPECT_EQ(PrecoEtiqueta(p, c.prazo, hoje), decRegras(c.esperado));
    }
}

TEST(RegrasEtiqueta, CodigoDePrecoInteiro)
{
    // Rounds halves up to a whole number and pads to six digits: 0.49 gives 0 and 0.5 gives 1. A
    // seven-digit result is kept whole.
    const std::pair<const char*, const char*> casos[] = {
        {"12.40", "000012"}, {"1234.60", "001235"}, {"999999.60", "1000000"}, {"0.49", "000000"}, {"0.5", "000001"}};
    for (const auto& [preco, esperado] : casos) EXPECT_EQ(CodigoPreco(decRegras(preco)), QLatin1String(esperado)) << preco;
}

TEST(RegrasEtiqueta, CodigoDaBalancaRecusaOQueNaoCabe)
{
    const BalancaEtiqueta b{QStringLiteral("2"), 4, 5};
    // The price goes in as cents: 12.40 becomes 01240 after the code 0012 and two zeros. Code 9999
    // and price 999.99 are the largest that fit the widths 4 and 5.
    EXPECT_EQ(CodigoBarraBalanca(b, 12, decRegras("12.4")), QStringLiteral("2001200012400"));
    EXPECT_EQ(CodigoBarraBalanca(b, 9999, decRegras("999.99")), QStringLiteral("299990099999") + QStringLiteral("0"));
    try {
        CodigoBarraBalanca(b, 12345, decRegras("1"));
        FAIL();
    } catch (const EEtiqueta& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("12345"))) << e.Message().toStdString();
    }
    try {
        // 1000.00 is 100000 cents, six digits for five places. It's refused rather than cut, since
        // a cut price would scan as another amount.
        CodigoBarraBalanca(b, 1, decRegras("1000"));
        FAIL();
    } catch (const EEtiqueta& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("1.000,00"))) << e.Message().toStdString();
    }
}

TEST(RegrasEtiqueta, EtiquetasPuladasDaFolha)
{
    // Full rows before the start plus the columns before it: (2 - 1) * 7 + (3 - 1) = 9.
    EXPECT_EQ(EtiquetasPuladas(2, 3, 7), 9);
    EXPECT_EQ(EtiquetasPuladas(1, 1, 7), 0);
    EXPECT_EQ(EtiquetasPuladas(1, 4, 5), 3);
    // the models the layouts decide: 9, 10, 14, 15 by their layouts' 2, 8, 4, 6; 13 on 12's fold
    const std::pair<int, int> folhas[] = {{9, 2}, {10, 8}, {14, 4}, {15, 6}, {13, 2}};
    for (const auto& [n, porLinha] : folhas) {
        const ModeloFolha* m = ModeloFolhaNumero(n);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->porLinha, porLinha) << n;
        // The number across is kept both in the sheet model and in its layout, and the two must
        // agree.
        EXPECT_EQ(m->layout.porLinha, porLinha) << n;
    }
    EXPECT_EQ(ModeloFolhaNumero(13)->layout.itens, ModeloFolhaNumero(12)->layout.itens);
    EXPECT_EQ(ModelosEtiqueta().size(), 32u);
    EXPECT_EQ(ModelosFolha().size(), 17u);
}
