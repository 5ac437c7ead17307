// The marks of the choice of payables kept in memory: the full, partial and toggled marks, the
// spread of one amount in list order, the totals, and the cash remainder spread over the payment
// fields.
#include "finance/payables/escolha_pagar.h"
#include "finance/payables/pagamento_contas.h"
#include "support/imprime_qstring.h"
#include "support/valores.h"

#include <gtest/gtest.h>

using namespace PagamentoContas;

namespace {

// Exercises the marking of payables and the split of a cash remainder purely in memory, with no
// database or window. The helper builds a choice from a list of amounts, numbering the payables
// from 1 and their documents from 101. Cases then mark by index or by amount and read marks,
// partial amounts and totals back. A mark is T for full, P for partial and a space for none.
EscolhaPagar escolhaDe(std::initializer_list<const char*> valores)
{
    EscolhaPagar e;
    int n = 0;
    for (const char* v : valores) {
        Financeiro::ContaMarcada c;
        c.lancamento = ++n;
        c.documento = 100 + n;
        c.valor = C(v);
        e.Contas().push_back(c);
    }
    return e;
}

}  // namespace

// The 100 is covered in full, the 20 left goes to the second payable and nothing reaches the
// third. Of the 230 in the list, 110 stays to pay.
TEST(EscolhaPagarMarcas, BaixarValorEspalhaNaOrdemDaLista)
{
    auto e = escolhaDe({"100", "50", "80"});
    e.BaixarValor(C("120"));
    EXPECT_EQ(e.Contas()[0].marca, u'T');
    EXPECT_EQ(e.Contas()[1].marca, u'P');
    EXPECT_EQ(e.Contas()[1].parcial, C("20"));
    EXPECT_EQ(e.Contas()[2].marca, u' ');
    EXPECT_EQ(e.Totais().pago, C("120"));
    EXPECT_EQ(e.Totais().aPagar, C("110"));
}

// With 30 of 100 already marked, 70 is open. Giving 70 turns the mark to T while parcial keeps its
// 30; giving 60 adds up to a partial of 90, and 69,99 to 99,99, still partial by one cent.
TEST(EscolhaPagarMarcas, BaixarValorSobreUmaParcial)
{
    struct Caso {
        const char* valor;
        QChar marca;
        const char* parcial;
    } casos[] = {{"70", u'T', "30"}, {"60", u'P', "90"}, {"69,99", u'P', "99,99"}};
    for (const auto& k : casos) {
        auto e = escolhaDe({"100"});
        e.BaixarParcial(0, C("30"));
        e.BaixarValor(C(k.valor));
        EXPECT_EQ(e.Contas()[0].marca, k.marca) << k.valor;
        EXPECT_EQ(e.Contas()[0].parcial, C(k.parcial)) << k.valor;
    }
}

// The limits are exclusive for a partial mark, so the full 100 is refused as one, and inclusive
// for a spread, refused only above the open 150. Toggling a partial mark clears it together with
// its amount and new due date.
TEST(EscolhaPagarMarcas, RecusasEAlternancia)
{
    auto e = escolhaDe({"100", "50"});
    EXPECT_THROW(e.BaixarValor(C("150,01")), EEscolha);
    EXPECT_THROW(e.BaixarValor(C("0")), EEscolha);
    EXPECT_THROW(e.BaixarParcial(0, C("100")), EEscolha);
    EXPECT_THROW(e.BaixarParcial(0, C("0")), EEscolha);
    e.Alternar(1);
    EXPECT_EQ(e.Contas()[1].marca, u'T');
    e.BaixarParcial(0, C("40"), QDate(2026, 5, 10));
    e.Alternar(0);
    EXPECT_EQ(e.Contas()[0].marca, u' ');
    EXPECT_EQ(e.Contas()[0].parcial, Currency());
    EXPECT_FALSE(e.Contas()[0].novoVencimento);
    EXPECT_EQ(e.Totais().pago, C("50"));
    e.LimparMarcas();
    EXPECT_EQ(e.Totais().pago, Currency());
    EXPECT_EQ(e.Totais().aPagar, C("150"));
}

TEST(RestoDoCaixa, PassesNaOrdemDasFormas)
{
    struct Caso {
        const char* nome;
        const char* resto;
        Formas campos;
        const char *preBanco, *bomBanco;
        Formas esperado;
    };
    // The arguments follow the order of the fields in Formas: card, ticket, others, cheque,
    // pre-dated cheque, cash.
    auto f = [](const char* cartao, const char* ticket, const char* outros, const char* bom, const char* pre,
                const char* dinheiro) { return Formas{C(cartao), C(ticket), C(outros), C(bom), C(pre), C(dinheiro)}; };
    // An exact match wins over a field that merely covers: for 40, the cash of 40 is taken and the
    // 60 in outros is left. The bank's part comes off first, so a pre-dated 80 with 50 from the
    // bank gives 30. In "inteiros, resta debito", 30 and 20 are taken whole and the cash of 60,
    // larger than the 50 left, gets nothing.
    const Caso casos[] = {
        {"troco cobre", "90", f("0", "0", "0", "0", "0", "100"), "0", "0", f("0", "0", "0", "0", "0", "90")},
        {"cartao exato", "90", f("90", "0", "0", "0", "0", "0"), "0", "0", f("90", "0", "0", "0", "0", "0")},
        {"debito restante", "100", f("0", "0", "0", "0", "0", "60"), "0", "0", f("0", "0", "0", "0", "0", "60")},
        {"exato antes de cobrir", "40", f("0", "0", "60", "0", "0", "40"), "0", "0",
         f("0", "0", "0", "0", "0", "40")},
        {"cheque pre do banco", "30", f("0", "0", "0", "0", "80", "0"), "50", "0", f("0", "0", "0", "0", "30", "0")},
        {"inteiros, resta debito", "100", f("30", "20", "0", "0", "0", "60"), "0", "0",
         f("30", "20", "0", "0", "0", "0")},
        {"inteiros somados", "50", f("30", "20", "0", "0", "0", "0"), "0", "0", f("30", "20", "0", "0", "0", "0")},
    };
    for (const auto& k : casos) {
        const Formas r = AlocarRestoCaixa(C(k.resto), k.campos, C(k.preBanco), C(k.bomBanco));
        EXPECT_EQ(r.cartao, k.esperado.cartao) << k.nome;
        EXPECT_EQ(r.ticket, k.esperado.ticket) << k.nome;
        EXPECT_EQ(r.outros, k.esperado.outros) << k.nome;
        EXPECT_EQ(r.chequeBom, k.esperado.chequeBom) << k.nome;
        EXPECT_EQ(r.chequePre, k.esperado.chequePre) << k.nome;
        EXPECT_EQ(r.dinheiro, k.esperado.dinheiro) << k.nome;
    }
}
