// What a typed cell of the item grid derives: line cost, prices, margin, interest, tax values.
#include "products/entrada/itens.h"
#include "support/valores.h"

#include <gtest/gtest.h>

using namespace Entrada;

namespace {

Item itemGrade(const char* custo, const char* qtd, const char* ml, const char* juros, const char* pv = "0")
{
    Item it;
    it.custoUn = it.custoSemImposto = C(custo);
    it.qtd = D(qtd);
    it.ml = C(ml);
    it.jurosPrazo = C(juros);
    it.precoVista = C(pv);
    return it;
}

}  // namespace

TEST(GradeItensEntrada, PrecosMargemEJuros)
{
    enum class Edicao { CustoSim, CustoNao, Margem, Juros, Vista2, Vista3, Prazo2, Prazo3 };
    struct Caso {
        const char* nome;
        Item it;
        Edicao edicao;
        const char* valor;
        const char* ml;
        const char* vista;
        const char* juros;
        const char* prazo;
    };
    const Caso casos[] = {
        // The interest with its decimals after a cost: 13.50 + 0.6075.
        {"custo, sim", itemGrade("0", "1", "35", "4.5"), Edicao::CustoSim, "10", "35", "13.50", "4.5", "14.11"},
        // A margin typed: the interest as a whole number, 4.5 to the even 4.
        {"margem", itemGrade("10", "1", "0", "4.5"), Edicao::Margem, "35", "35", "13.50", "4.5", "14.04"},
        {"custo, não", itemGrade("0", "1", "35", "0", "15"), Edicao::CustoNao, "10", "50", "15", "0", "15"},
        {"juros 0", itemGrade("10", "1", "0", "0", "13.456"), Edicao::Juros, "0", "0", "13.456", "0", "13.46"},
        {"juros 5,5", itemGrade("10", "1", "0", "0", "10"), Edicao::Juros, "5.5", "0", "10", "5.5", "10.60"},
        {"vista, 2 casas", itemGrade("3", "1", "0", "10"), Edicao::Vista2, "10", "233.33", "10", "10", "11"},
        // More decimals: cut, not rounded.
        {"vista, 3 casas", itemGrade("3", "1", "0", "0"), Edicao::Vista3, "10", "233.333", "10", "0", "10"},
        {"prazo, 2 casas", itemGrade("3", "1", "0", "0", "3"), Edicao::Prazo2, "4", "0", "3", "33.33", "4"},
        {"prazo, 3 casas", itemGrade("3", "1", "0", "0", "3"), Edicao::Prazo3, "4", "0", "3", "33.333", "4"},
    };
    for (const Caso& c : casos) {
        Item it = c.it;
        const Currency v = C(c.valor);
        switch (c.edicao) {
        case Edicao::CustoSim: DefinirCusto(it, v); PrecosPeloCusto(it, true); break;
        case Edicao::CustoNao: DefinirCusto(it, v); PrecosPeloCusto(it, false); break;
        case Edicao::Margem: DefinirMargem(it, v); break;
        case Edicao::Juros: DefinirJuros(it, v); break;
        case Edicao::Vista2: DefinirPrecoVista(it, v, 2); break;
        case Edicao::Vista3: DefinirPrecoVista(it, v, 3); break;
        case Edicao::Prazo2: DefinirPrecoPrazo(it, v, 2); break;
        case Edicao::Prazo3: DefinirPrecoPrazo(it, v, 3); break;
        }
        EXPECT_EQ(it.ml, C(c.ml)) << c.nome;
        EXPECT_EQ(it.precoVista, C(c.vista)) << c.nome;
        EXPECT_EQ(it.jurosPrazo, C(c.juros)) << c.nome;
        EXPECT_EQ(it.precoPrazo, C(c.prazo)) << c.nome;
    }
}

TEST(GradeItensEntrada, LinhaEImpostos)
{
    // A new item (quantity 1, no cost): the line cost waits for both.
    Item it = itemGrade("0", "1", "0", "0");
    DefinirQuantidade(it, D("3"));
    EXPECT_TRUE(it.custoTotal.isZero());
    DefinirCusto(it, C("11.1111"));
    EXPECT_EQ(it.custoSemImposto, C("11.1111"));
    EXPECT_EQ(it.custoTotal, C("33.33"));
    // 18 % of 33.3333: 5.999994, to two decimals 6.00; and the value back to its rate.
    DefinirPercentual(it, ImpostoItem::Icms, C("18"));
    EXPECT_EQ(it.valorIcms, C("6"));
    DefinirValorImposto(it, ImpostoItem::Ipi, C("3.3333"));
    EXPECT_EQ(it.ipi, C("10"));
    EXPECT_EQ(it.valorIpi, C("3.3333"));
    // The item's expense keeps its rate and value the same way.
    DefinirPercentual(it, ImpostoItem::Despesa, C("5"));
    EXPECT_EQ(it.valorDespesa, C("1.67"));
    DefinirValorImposto(it, ImpostoItem::Despesa, C("2"));
    EXPECT_EQ(it.baseDespesa, C("6"));
    // Without a base the rate stays.
    Item sem = itemGrade("0", "1", "0", "0");
    sem.pis = C("1.65");
    DefinirValorImposto(sem, ImpostoItem::Pis, C("2"));
    EXPECT_EQ(sem.pis, C("1.65"));
    // A zero cost leaves the prices.
    Item zero = itemGrade("0", "1", "30", "0", "9");
    PrecosPeloCusto(zero, false);
    EXPECT_EQ(zero.ml, C("30"));
    EXPECT_EQ(zero.precoVista, C("9"));
}
