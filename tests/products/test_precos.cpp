// The price recomputations as a table of cases.
#include "products/grade.h"
#include "support/valores.h"
#include "products/precos.h"
#include "products/cadastro.h"

#include <gtest/gtest.h>

using namespace precos;

namespace {

TEST(Precos, ArredondamentosMeioParaPar)
{
    // Ties go to the even neighbour, not away from zero: 2.675 gives 2.68 but 2.665 gives 2.66,
    // and 2.5 gives 2 while 3.5 gives 4. The numbers are text because 2.675 as a binary double
    // lies slightly below the tie and would no longer test it.
    struct Caso { const char* x; const char* r2; const char* r0; } casos[] = {
        {"2.675", "2.68", "3"}, {"2.665", "2.66", "3"}, {"2.5", "2.5", "2"}, {"3.5", "3.5", "4"},
        {"-2.675", "-2.68", "-3"}, {"1.0049", "1", "1"}, {"0.125", "0.12", "0"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(R2(D(c.x)), D(c.r2)) << c.x;
        EXPECT_EQ(R0(D(c.x)), D(c.r0)) << c.x;
    }
}

TEST(Precos, RecalculosDoCadastro)
{
    struct Caso {
        const char* nome;
        // The event names the field just edited or left, and it decides which of the other prices
        // are recomputed from which.
        Evento e;
        // When true, cost and margin overwrite the cash and instalment prices. When false, they
        // fill only the suggested price: cost 10 with margin 30 suggests 13 while 20 and 21 stay.
        bool calcularMl;
        // Filled by position: cost, margin %, cash price, interest %, instalment price, suggested
        // price. In the first row 10 + 30% = 13 and 13 + 5% = 13.65. A zero cost or cash price
        // must not become a divisor, so the dependent margin or interest turns 0.
        Precos antes;
        Precos depois;
    } casos[] = {
        {"custo com margem e CALCULAR_ML", Evento::SaiuCusto, true, {D("10"), D("30"), D("0"), D("5"), D("0"), {}},
         {D("10"), D("30"), D("13"), D("5"), D("13.65"), D("13")}},
        {"custo sem CALCULAR_ML só sugere", Evento::SaiuCusto, false, {D("10"), D("30"), D("20"), D("5"), D("21"), {}},
         {D("10"), D("30"), D("20"), D("5"), D("21"), D("13")}},
        {"custo zero não muda nada", Evento::MudouMargem, true, {D("0"), D("30"), D("20"), D("5"), D("21"), {}},
         {D("0"), D("30"), D("20"), D("5"), D("21"), {}}},
        {"preço vista com juros 2,5 contado como 2", Evento::MudouPrecoVista, false,
         {D("80"), D("0"), D("100"), D("2.5"), D("0"), {}}, {D("80"), D("25"), D("100"), D("2.5"), D("102"), {}}},
        {"preço vista zero", Evento::MudouPrecoVista, false, {D("80"), D("10"), D("0"), D("5"), D("50"), {}},
         {D("80"), D("10"), D("0"), D("0"), D("0"), {}}},
        {"preço vista com custo zero: margem 0", Evento::MudouPrecoVista, false,
         {D("0"), D("10"), D("10"), D("0"), D("0"), {}}, {D("0"), D("0"), D("10"), D("0"), D("10"), {}}},
        {"prazo 110 sobre vista 100", Evento::MudouPrecoPrazo, false, {D("80"), D("25"), D("100"), D("0"), D("110"), {}},
         {D("80"), D("25"), D("100"), D("10"), D("110"), {}}},
        {"prazo com vista zero: juros 0", Evento::MudouPrecoPrazo, false, {D("80"), D("25"), D("0"), D("3"), D("110"), {}},
         {D("80"), D("25"), D("0"), D("0"), D("110"), {}}},
        {"mudar juros: prazo exato", Evento::MudouJuros, false, {D("80"), D("0"), D("100"), D("2.5"), D("0"), {}},
         {D("80"), D("25"), D("100"), D("2.5"), D("102.5"), {}}},
        {"sair de juros: juros inteiro", Evento::SaiuJuros, false, {D("80"), D("25"), D("100"), D("2.5"), D("102.5"), {}},
         {D("80"), D("25"), D("100"), D("2.5"), D("102"), {}}},
    };
    // Two events use the interest rounded to a whole number. With 2.5 on a cash price of 100,
    // changing the cash price or leaving the interest field gives 102, because 2.5 rounds to 2,
    // while changing the interest gives the exact 102.5. The stored interest stays 2.5 in each of
    // them.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Precos r = Recalcula(c.antes, c.e, c.calcularMl);
        EXPECT_EQ(r.custo, c.depois.custo);
        EXPECT_EQ(r.ml, c.depois.ml);
        EXPECT_EQ(r.precoVista, c.depois.precoVista);
        EXPECT_EQ(r.juros, c.depois.juros);
        EXPECT_EQ(r.precoPrazo, c.depois.precoPrazo);
        EXPECT_EQ(r.precoSugerido, c.depois.precoSugerido);
    }
}

TEST(Precos, ComponenteDeKit)
{
    // A component takes its interest unrounded: 6.67% of 7.5 is 0.50025, and the sum is then
    // rounded to 8. Rounded first to 7%, as some product events do, it would give 8.025.
    Precos p{D("5"), D("50"), D("0"), D("6.67"), D("0"), {}};
    p = RecalculaComponente(p, EventoKit::SaiuCustoMargemJurosPrazo);
    EXPECT_EQ(p.precoVista, D("7.5"));
    EXPECT_EQ(p.precoPrazo, D("8"));  // 7.5 + 0.50025 = 8.00025
    p.precoPrazo = D("0");
    // An instalment price of 0 means no interest, not the -100% that the plain ratio to 7.5 would
    // give.
    EXPECT_EQ(RecalculaComponente(p, EventoKit::MudouPrecoPrazo).juros, D("0"));
    p.precoVista = D("0");
    const Precos z = RecalculaComponente(p, EventoKit::MudouPrecoVista);
    EXPECT_EQ(z.precoPrazo, D("0"));
    EXPECT_EQ(z.juros, D("0"));
}

TEST(RegrasCadastro, SequenciaDaReferencia)
{
    // Works like an odometer over the first four letters: Z turns to A and carries, so ABZZ gives
    // ACAA. A short code is filled up with A before stepping, so AB gives ABAB. A last character
    // that is no letter carries like Z, and letters after the fourth stay, so ABCDEF gives ABCEEF.
    struct Caso { const char* de; const char* para; } casos[] = {
        {"", "AAAB"}, {"AAAA", "AAAB"}, {"AAAZ", "AABA"}, {"ABZZ", "ACAA"}, {"AZZZ", "BAAA"}, {"AB", "ABAB"},
        {"AAA1", "AABA"}, {"ABCDEF", "ABCEEF"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cadastro::Sequencia(QString::fromLatin1(c.de)).value_or(QStringLiteral("-")),
                  QString::fromLatin1(c.para)) << c.de;
    // No four-letter code follows ZZZZ, so the result is empty instead of wrapping round to AAAA.
    EXPECT_FALSE(cadastro::Sequencia(QStringLiteral("ZZZZ")).has_value());
}

TEST(RegrasCadastro, CodigosDeBarrasDaGradeNaoColidem)
{
    // The number is padded with zeros on the left to ten digits after GRA. Padding on the right
    // would turn 57 and 570 into the same barcode.
    EXPECT_EQ(grade::CodigoBarrasGrade(57), QStringLiteral("GRA0000000057"));
    EXPECT_EQ(grade::CodigoBarrasGrade(570), QStringLiteral("GRA0000000570"));
    EXPECT_EQ(grade::CodigoBarrasGrade(1234).length(), 13);
}

TEST(RegrasCadastro, VerificacoesDaGravacao)
{
    using cadastro::DadosVerificacao;
    cadastro::ParametrosCadastro fiscal;
    fiscal.validaFiscal = true;
    const cadastro::ParametrosCadastro normal;
    // Stands in for the database look-up: only code 5 is taken. The edit rows keep code 5 and
    // still pass, so the duplicate check concerns new records.
    const auto existe = [](const QString& c) { return c == QLatin1String("5"); };
    struct Caso {
        const char* nome;
        DadosVerificacao d;
        const cadastro::ParametrosCadastro* p;
        const char* mensagem;
    } casos[] = {
        {"tudo certo", {true, false, "9", "", "X", "UN", "1", "1", D("1")}, &normal, ""},
        {"nome e código vazios: só o código", {true, false, "", "", "", "UN", "", "", D("1")}, &normal,
         "Código não informado !"},
        {"nome vazio", {true, false, "9", "", " ", "UN", "", "", D("1")}, &normal, "Nome não foi informado, verifique!"},
        {"código automático vazio passa", {true, true, "", "", "X", "UN", "", "", D("1")}, &normal, ""},
        {"código existente", {true, false, "5", "", "X", "UN", "", "", D("1")}, &normal, "Código já cadastrado!"},
        {"alteração com nome vazio passa", {false, false, "5", "5", "", "UN", "", "", D("1")}, &normal, ""},
        {"custo zero na alteração", {false, false, "5", "5", "X", "UN", "", "", D("0")}, &normal,
         "Custo do produto não pode ser 0 (Zero) !"},
        {"custo zero vence o nome", {true, false, "9", "", "", "UN", "", "", D("0")}, &normal,
         "Custo do produto não pode ser 0 (Zero) !"},
        {"fiscal sem unidade", {true, false, "9", "", "X", "", "1", "1", D("1")}, &fiscal,
         "Unidade de medida  não informada!, Favor verifique"},
        {"fiscal sem NCM", {true, false, "9", "", "X", "UN", "", "1", D("1")}, &fiscal,
         "Código NCM  não informado!, Favor verifique"},
        {"fiscal sem perfil", {true, false, "9", "", "X", "UN", "1", "", D("1")}, &fiscal,
         "Perfil Fiscal  não informado!, Favor verifique"},
    };
    // Only the first failing rule is reported, so each row also fixes the order: code before name,
    // and zero cost before name. A name of blanks counts as missing.
    for (const Caso& c : casos)
        EXPECT_EQ(cadastro::VerificaGravacao(c.d, *c.p, existe).mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
    EXPECT_FALSE(cadastro::VerificaJustificativa(QStringLiteral("curta.")).vazia());
    EXPECT_TRUE(cadastro::VerificaJustificativa(QStringLiteral("contagem feita")).vazia());
}

}  // namespace
