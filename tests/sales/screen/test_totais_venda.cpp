// Sale totals, re-pricing by sale type, cashback and the payment command's checks and amounts.
#include "sales/screen/totais_venda.h"
#include "support/valores.h"
#include "support/imprime_qstring.h"

#include <gtest/gtest.h>

using namespace TelaVenda;

namespace {

}  // namespace

// Checks the sale's money rules as plain calculations on small structures, with no screen or
// database: totals, new prices when the sale type changes, cashback, and the conditions for
// opening the payment. The expected values are worked out by hand, mostly so that each amount
// entering a rule changes the result. Where a rule depends on several flags, the tests switch them
// one after another on the same objects, so the order of those lines matters.
TEST(TotaisVenda, TotalizaVenda)
{
    // The second amount, 2.00, is the part paid by Datasus and comes off the subtotal: 10.00 +
    // 5.00 + 3.00 of services - 2.00 = 16.00. The discounts of 1.00 and 0.50 are only added up for
    // the header and not taken off again.
    const std::vector<ItemTotal> itens = {{C("10.00"), C("2.00"), C("1.00"), D("10")},
                                          {C("5.00"), C("0"), C("0.50"), D("5")}};
    const std::vector<Currency> servicos = {C("3.00")};
    CabecalhoTotais cab;
    ParametrosTotais p;
    p.ramoAtividade = 4;
    TotalizaVenda(itens, servicos, p, cab);
    EXPECT_EQ(cab.subTotal, C("16.00"));
    EXPECT_EQ(cab.total, C("16.00"));
    EXPECT_EQ(cab.totalDatasus, C("2.00"));
    EXPECT_EQ(cab.desconto, C("1.50"));
    // The header shows the plain average of the item percentages, (10 + 5) / 2, not one weighted
    // by value.
    EXPECT_EQ(cab.descontoPorc, D("7.5"));

    // A table's screen adds the service percentage and surcharge and takes the discount off.
    CabecalhoTotais mesa;
    mesa.comissao = D("10");
    mesa.juros = C("1.00");
    mesa.desconto = C("0.55");
    ParametrosTotais pm;
    pm.telaDeMesa = true;
    TotalizaVenda({{C("16.45"), {}, {}, {}}}, {}, pm, mesa);
    EXPECT_EQ(mesa.total, C("18.54"));  // 16.45 + 1.645 + 1.00 - 0.55 = 18.545, half to the even cent
    EXPECT_EQ(mesa.desconto, C("0.55"));  // no item discounts: the header's stays
    // No item brings a Datasus part here, so the header's amount is zero.
    EXPECT_TRUE(mesa.totalDatasus.isZero());
}

TEST(TotaisVenda, ReprecoPorTipo)
{
    // Cash price, credit price and promotional price, then the first and last day of the
    // promotion. The final flag is usaTabelaPreco, switched on at the end of this test.
    PrecoProduto preco{D("10.00"), D("12.00"), D("8.00"), QDate(2026, 3, 1), QDate(2026, 3, 31), false};
    // The last day still belongs to the promotion, and the day after it no longer does.
    const QDate dentro(2026, 3, 31), fora(2026, 4, 1);
    // The old price tells whether a line may be changed: 10.00 and 12.00 are the product's own
    // prices and get replaced, while 9.995 is none of them and stays. Its total of 30.00 is 3 x
    // 10.00, the price at two decimals; 29.985 rounded directly would give 29.98.
    struct Caso {
        const char* nome;
        const char* un;
        TipoVenda tipo;
        bool somenteAVista;
        QDate hoje;
        const char *novoUn, *total;
    } casos[] = {
        {"à vista na promoção", "12.00", TipoVenda::Vista, false, dentro, "8.00", "24.00"},
        {"à vista fora dela", "12.00", TipoVenda::Vista, false, fora, "10.00", "30.00"},
        {"a prazo nunca promove", "10.00", TipoVenda::Prazo, false, dentro, "12.00", "36.00"},
        {"a prazo promove com 'S'", "10.00", TipoVenda::Prazo, true, dentro, "8.00", "24.00"},
        {"a prazo com 'S' fora", "10.00", TipoVenda::Prazo, true, fora, "12.00", "36.00"},
        {"preço digitado fica", "9.995", TipoVenda::Prazo, false, dentro, "9.995", "30.00"},
    };
    for (const auto& c : casos) {
        ParametrosRepreco p;
        p.linha.modo = ModoArredondamento::Arredondamento;
        p.promocaoSomenteAVista = c.somenteAVista;
        LinhaItem l;
        l.valorUn = D(c.un);
        l.qtd = D("3");
        const LinhaItem r = ReprecaLinha(l, preco, c.tipo, p, c.hoje);
        EXPECT_EQ(r.valorUn, D(c.novoUn)) << c.nome;
        EXPECT_EQ(r.valorTotal, C(c.total)) << c.nome;
    }
    // Price tables, and an open payment dialog without recalcula_valor_venda, keep the price.
    ParametrosRepreco p;
    p.pagamentoAberto = true;
    LinhaItem l;
    l.valorUn = D("10.00");
    l.qtd = D("1");
    // The date is outside the promotion, so a change would lead to the credit price of 12.00. The
    // three checks build on each other: the open payment blocks it, recalculaValorVenda allows it,
    // and a price table blocks it again although that flag stays on.
    EXPECT_EQ(ReprecaLinha(l, preco, TipoVenda::Prazo, p, fora).valorUn, D("10.00"));
    p.recalculaValorVenda = true;
    EXPECT_EQ(ReprecaLinha(l, preco, TipoVenda::Prazo, p, fora).valorUn, D("12.00"));
    preco.usaTabelaPreco = true;
    EXPECT_EQ(ReprecaLinha(l, preco, TipoVenda::Prazo, p, fora).valorUn, D("10.00"));

    // A customer barred from credit is moved to a cash sale with a warning. With the last flag on,
    // the credit sale goes through.
    EXPECT_EQ(EscolheTipoVenda(TipoVenda::Prazo, true, false).tipo, TipoVenda::Vista);
    EXPECT_EQ(EscolheTipoVenda(TipoVenda::Prazo, true, false).alerta,
              QStringLiteral("Proibida Venda a Prazo para este Cliente!"));
    EXPECT_EQ(EscolheTipoVenda(TipoVenda::Prazo, true, true).tipo, TipoVenda::Prazo);
}

TEST(TotaisVenda, CashBack)
{
    const QDateTime agora(QDate(2026, 5, 10), QTime(12, 0));
    const QDateTime ontem = agora.addDays(-1), amanha = agora.addDays(1);
    // Each item holds its key, product, group, subgroup and value. Item 4 is in group 9, which no
    // campaign names, so only a general one can reach it.
    std::vector<ItemCashBack> itens = {
        {1, 100, 1, 1, C("50.00")}, {2, 200, 1, 2, C("20.00")}, {3, 300, 2, 0, C("10.00")}, {4, 400, 9, 9, C("5.00")}};
    // A zero in product, group or subgroup leaves that level open. The most specific match wins
    // over a higher percentage: item 1 gets 10 % by product, not the 50 % of its group and
    // subgroup.
    std::vector<CampanhaCashBack> campanhas = {
        {10, 100, 0, 0, D("10"), 30, ontem, amanha, true},   // product 100
        {11, 0, 1, 1, D("50"), 0, ontem, amanha, true},      // group 1 subgroup 1: item 1 already has its own
        {12, 0, 1, 0, D("5"), 0, ontem, amanha, true},       // group 1: item 2
        {13, 0, 0, 0, D("1"), 0, ontem, amanha, true},       // general: items 3 and 4
        {14, 0, 0, 0, D("99"), 0, amanha, amanha, true},     // not yet valid
        {15, 300, 0, 0, D("99"), 0, ontem, amanha, false},   // inactive
    };
    // The 10.00 is spread evenly over the four items, 2.50 each whatever their value, and added
    // before the percentage: (50.00 + 2.50) x 10 % = 5.25 and (20.00 + 2.50) x 5 % = 1.125.
    const CashBack cb = CalcularCashBack(C("10.00"), itens, campanhas, agora);
    struct Esperado {
        int pk, campanha;
        const char* gerar;
    } esperado[] = {{1, 10, "5.25"}, {2, 12, "1.125"}, {3, 13, "0.125"}, {4, 13, "0.075"}};
    // The loop below indexes both lists by the same number, so the test stops here if their sizes
    // differ.
    ASSERT_EQ(cb.linhas.size(), std::size(esperado));
    Currency soma;
    for (size_t i = 0; i < cb.linhas.size(); ++i) {
        EXPECT_EQ(cb.linhas[i].pkVendas2, esperado[i].pk);
        EXPECT_EQ(cb.linhas[i].codigoCashBack, esperado[i].campanha);
        EXPECT_EQ(cb.linhas[i].valorRateio, C("2.50"));
        EXPECT_EQ(cb.linhas[i].valorGerarTotal, C(esperado[i].gerar)) << i;
        soma += cb.linhas[i].valorGerarTotal;
    }
    EXPECT_EQ(cb.total, soma);
    EXPECT_EQ(cb.linhas[0].diasLiberar, 30);
    // The lines keep their fractions of a cent and add up to 6.575; rounding happens only in the
    // text.
    EXPECT_EQ(TextoCashBack(cb.total).value_or(QString()), QStringLiteral("Valor CashBack a ser gerado R$ 6,58"));
    // Nothing earned means no text, instead of one announcing zero.
    EXPECT_FALSE(TextoCashBack(Currency()));
    // Four places, exactly half going to the even digit: (0.25 / 2) x 1 % = 0.00125.
    const std::vector<CampanhaCashBack> geral = {{1, 0, 0, 0, D("1"), 0, ontem, amanha, true}};
    const CashBack meio = CalcularCashBack(C("0.25"), {{1, 1, 0, 0, C("0")}, {2, 2, 0, 0, C("0")}}, geral, agora);
    EXPECT_EQ(meio.linhas[0].valorRateio, C("0.125"));
    EXPECT_EQ(meio.linhas[0].valorGerarTotal, C("0.0012"));
    const CashBack terco = CalcularCashBack(C("1.00"), {{1, 1, 0, 0, C("0")}, {2, 2, 0, 0, C("0")}, {3, 3, 0, 0, C("0")}},
                                            geral, agora);
    // A third of 1.00 is held at four places, so the three shares add up to 0.9999. One percent of
    // 0.3333 is 0.003333, stored as 0.0033.
    EXPECT_EQ(terco.linhas[0].valorRateio, C("0.3333"));
    EXPECT_EQ(terco.linhas[0].valorGerarTotal, C("0.0033"));
}

TEST(TotaisVenda, ComandoDePagamento)
{
    // The smallest payment that passes every check. Each case below spoils one thing in a copy of
    // it, so the message can come only from that change.
    DadosPagamento ok;
    ok.codigoCliente = QStringLiteral("1");
    ok.codigoVendedor = QStringLiteral("2");
    ok.itens = 1;
    ok.subTotal = C("10.00");
    EXPECT_FALSE(VerificaPagamento(ok));
    struct Caso {
        // A plain function pointer is enough because the lambdas capture nothing. The cases also
        // fix some limits: a code made of blanks counts as missing, and a subtotal of 0.004, less
        // than a cent, counts as no value.
        void (*muda)(DadosPagamento&);
        const char* mensagem;
    } casos[] = {
        {[](DadosPagamento& d) { d.codigoCliente = QStringLiteral("  "); },
         "Cliente não informado! Favor informe o cliente\r(F6 no código do cliente pesquisa; os clientes são cadastrados em "
         "Cadastro > Clientes > Cadastro De Clientes, e o cliente inicial da venda nos parâmetros de vendas)"},
        {[](DadosPagamento& d) { d.codigoVendedor.clear(); },
         "Vendedor não informado! Favor informe o Vendedor\r(F6 no código do vendedor pesquisa; os vendedores são "
         "cadastrados em Cadastro > Vendedores > Cadastro De Vendedores, onde se vincula o vendedor ao usuário)"},
        {[](DadosPagamento& d) { d.mecanicoVisivel = true; }, "Mecânico não informado! Favor informe o imecânico"},
        {[](DadosPagamento& d) { d.exigeObs = true; },
         "As observações não foram preenchidas! Favor preencher as observações!"},
        {[](DadosPagamento& d) { d.itens = 0; }, "Venda Sem Produtos ou Serviços!"},
        {[](DadosPagamento& d) { d.subTotal = C("0.004"); }, "Venda Sem Valor !"},
        {[](DadosPagamento& d) {
             // One item without authorisation is enough to stop the payment, even beside an
             // authorised one.
             d.ramoAtividade = 4;
             d.farmaciaPopular = {{true, QStringLiteral("123")}, {true, QStringLiteral("Não Autorizado")}};
         },
         "Existe um Produto Que não foi autorizado no programa Farmacia popular\rFavor verificar e Tentar  novamente"},
    };
    for (const auto& c : casos) {
        DadosPagamento d = ok;
        c.muda(d);
        const auto r = VerificaPagamento(d);
        // Stops before the result is read, since a passed check returns nothing to dereference.
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
    }
    // a shop that registered no seller: none is asked
    DadosPagamento semVendedor = ok;
    semVendedor.codigoVendedor.clear();
    semVendedor.vendedorDispensado = true;
    EXPECT_FALSE(VerificaPagamento(semVendedor));

    // The debt and the new sale are added: 450.00 + 100.00 passes 500.00, while 400.00 + 100.00
    // reaches it exactly and is accepted. A limit of zero means that no limit applies.
    EXPECT_TRUE(UltrapassaLimite(C("500.00"), C("450.00"), C("100.00")));
    EXPECT_FALSE(UltrapassaLimite(C("500.00"), C("400.00"), C("100.00")));
    EXPECT_FALSE(UltrapassaLimite(C("0"), C("450.00"), C("100.00")));

    // The smaller of the two amounts is used, so the cashback taken exceeds neither of them.
    EXPECT_EQ(CashBackUsado(C("50.00"), C("80.00")), C("50.00"));
    EXPECT_EQ(CashBackUsado(C("50.00"), C("30.00")), C("30.00"));
    EXPECT_TRUE(CashBackUsado(C("50.00"), C("0")).isZero());

    // Without items there is nothing to average, and the percentage is zero.
    const DescontoItens semItens = DescontoDosItens({});
    EXPECT_FALSE(semItens.descontoUN);
    EXPECT_TRUE(semItens.descontoPorc.isZero());
    // 5 % of 33.33 is kept at four places, 1.6665, and not rounded to cents.
    EXPECT_EQ(DescontoDoGrupo(C("33.33"), D("5"), false).desconto.value_or(Currency()), C("1.6665"));
    const DescontoGrupo comUN = DescontoDoGrupo(C("33.33"), D("5"), true);
    // When items already carry a unit discount, the group discount is refused: there is no amount,
    // and a notice says so.
    EXPECT_FALSE(comUN.desconto);
    EXPECT_FALSE(comUN.aviso.isEmpty());
}
