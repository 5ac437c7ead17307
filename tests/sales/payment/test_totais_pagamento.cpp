// Payment totals: payment-form rows, change, entry, discounts and their limit, surcharge.
#include "sales/payment/totais_pagamento.h"
#include "support/valores.h"
#include "support/imprime_qstring.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

using namespace PagamentoVenda;

namespace {

// Each pair is a method id followed by its group id. Groups 2 and 3 both feed CARTAO, group 1
// feeds DINHEIRO and group 5 feeds OUTROS. No entry feeds TICKET, which the cases below rely on.
const std::vector<FormaPagamento> kFormas = {{1, 1}, {2, 3}, {3, 3}, {4, 2}, {5, 5}};

// Keeps the amounts in row order, so a deleted row shows up as a shorter vector. Ids are not
// compared through this helper.
std::vector<Currency> Valores(const std::vector<LinhaForma>& ls)
{
    std::vector<Currency> v;
    for (const auto& l : ls) v.push_back(l.valor);
    return v;
}

}  // namespace

TEST(TotaisPagamento, LinhasDasFormas)
{
    const auto QS = [](const char* s) { return QString::fromLatin1(s); };
    // The column name is the field name without its leading E, in upper case; a name without that
    // prefix is just upper-cased, and inner underscores stay.
    EXPECT_EQ(ColunaDoCampo(QS("ECartao")), QS("CARTAO"));
    EXPECT_EQ(ColunaDoCampo(QS("dinheiro")), QS("DINHEIRO"));
    EXPECT_EQ(ColunaDoCampo(QS("EVale_Compra")), QS("VALE_COMPRA"));

    // Two CARTAO rows from different groups, 30.00 and 20.00, hence the previous value of 50.00 in
    // the card cases. The 5.00 row belongs to DINHEIRO and must come through the card cases
    // unchanged.
    const std::vector<LinhaForma> cartoes = {{7, 3, 2, C("30.00"), 0}, {8, 2, 4, C("20.00"), 0}, {9, 1, 1, C("5.00"), 0}};
    // The difference between `novo` and `anterior` is spread from the first row of the column on.
    // From 50.00 to 35.00, the 15.00 comes off the first row, leaving 15.00. From 50.00 to 10.00,
    // the first row's 30.00 goes and the row with it, and the other 10.00 comes off the second. An
    // increase goes wholly to the first row.
    struct Caso {
        const char* nome;
        std::vector<LinhaForma> linhas;
        const char *coluna, *novo, *anterior;
        std::vector<Currency> esperado;
    } casos[] = {
        {"diferença tirada da primeira", cartoes, "CARTAO", "35.00", "50.00", {C("15.00"), C("20.00"), C("5.00")}},
        {"primeira esvaziada e apagada", cartoes, "CARTAO", "10.00", "50.00", {C("10.00"), C("5.00")}},
        {"acréscimo na primeira", cartoes, "CARTAO", "60.00", "50.00", {C("40.00"), C("20.00"), C("5.00")}},
        {"uma linha: novo valor", cartoes, "DINHEIRO", "8.00", "5.00", {C("30.00"), C("20.00"), C("8.00")}},
        {"uma linha: zero apaga", cartoes, "DINHEIRO", "0", "5.00", {C("30.00"), C("20.00")}},
        {"nenhuma linha: nova", {}, "OUTROS", "12.00", "0", {C("12.00")}},
        {"nenhuma linha e zero: nada", {}, "OUTROS", "0", "0", {}},
        {"coluna sem forma ativa", {}, "TICKET", "12.00", "0", {}},
    };
    for (const auto& c : casos) {
        const auto r = AdicionarAlterarValoresFormasPagamentos(kFormas, QS(c.coluna), c.linhas, C(c.novo), C(c.anterior));
        EXPECT_EQ(Valores(r), c.esperado) << c.nome;
    }
    // With no row to change, a new one must pick a method. Methods 2, 3 and 4 all feed CARTAO, so
    // this pins which one is taken.
    const auto nova = AdicionarAlterarValoresFormasPagamentos(kFormas, QS("CARTAO"), {}, C("9.00"), C("0"));
    ASSERT_EQ(nova.size(), 1u);
    EXPECT_EQ(nova[0].idForma, 4);  // the column's last method
    EXPECT_EQ(nova[0].idGrupo, 2);

    Pagos atuais;
    atuais.ticket = C("7.00");  // no active method feeds it: kept
    // The card total adds rows of two groups: 30.00 + 20.00 = 50.00.
    const Pagos caixa = ColunasDasLinhas(cartoes, kFormas, atuais, C("3.00"), false);
    EXPECT_EQ(caixa.cartao, C("50.00"));
    EXPECT_EQ(caixa.dinheiro, C("5.00"));
    EXPECT_EQ(caixa.ticket, C("7.00"));
    Pagos entrada;
    entrada.valeCompra = C("4.00");
    // OUTROS has an active method but no row here, so this 1.00 is not carried over and the column
    // comes out zero, unlike the 4.00 of the voucher.
    entrada.outros = C("1.00");
    const Pagos prazo = ColunasDasLinhas(cartoes, kFormas, entrada, C("3.00"), true);
    EXPECT_EQ(prazo.cartao, C("50.00"));
    EXPECT_EQ(prazo.valeCompra, C("4.00"));
    EXPECT_TRUE(prazo.outros.isZero());
}

TEST(TotaisPagamento, TrocoEEntrada)
{
    // The change is what was paid minus what is owed, and the voucher counts just when `usarVale`
    // is set: 80.00 + 30.00 - 100.00 = 10.00 with it, -20.00 without it.
    struct Caso {
        const char *dinheiro, *cartao, *vale;
        bool usarVale;
        const char *devido, *troco, *rotulo;
    } casos[] = {
        {"50.00", "60.00", "0", false, "100.00", "10.00", "Troco"},
        {"80.00", "0", "0", false, "100.00", "-20.00", "Débito"},
        {"80.00", "0", "30.00", true, "100.00", "10.00", "Troco"},
        {"80.00", "0", "30.00", false, "100.00", "-20.00", "Débito"},
        {"99.996", "0", "0", false, "100.00", "-0.004", "Troco"},  // owes less than half a cent
    };
    for (const auto& c : casos) {
        Pagos p;
        p.dinheiro = C(c.dinheiro);
        p.cartao = C(c.cartao);
        p.valeCompra = C(c.vale);
        const Troco t = CalculaTroco(p, c.usarVale, C(c.devido));
        EXPECT_EQ(t.troco, C(c.troco)) << c.dinheiro;
        // `trocoX` is the amount without its sign; whether it is change or a debt is told by the
        // label alone. For -0.004 the sign and the label differ on purpose, as the label looks at
        // cents.
        EXPECT_EQ(t.trocoX, C(c.troco).abs());
        EXPECT_EQ(t.rotulo, QString::fromUtf8(c.rotulo));
    }
    Pagos p;
    p.dinheiro = C("5.00");
    // The cashback of 30.00 is capped at the 25.00 entry and goes into `outros`. With 5.00 in cash
    // that makes 30.00 paid against 25.00, so 5.00 of change.
    const Entrada com = CalculaEntrada(p, false, C("25.00"), C("30.00"));
    EXPECT_EQ(com.outros.value_or(Currency()), C("25.00"));
    EXPECT_EQ(com.rotuloOutros, QStringLiteral("CashBack"));
    EXPECT_EQ(com.troco.troco, C("5.00"));
    // Here the cashback is the smaller side, so all of its 10.00 is used.
    EXPECT_EQ(CalculaEntrada(p, false, C("25.00"), C("10.00")).outros.value_or(Currency()), C("10.00"));
    // Without cashback `outros` stays empty instead of holding zero, the label goes back to its
    // plain name, and 5.00 against 25.00 leaves a debt.
    const Entrada sem = CalculaEntrada(p, false, C("25.00"), C("0"));
    EXPECT_FALSE(sem.outros);
    EXPECT_EQ(sem.rotuloOutros, QStringLiteral("Outros"));
    EXPECT_EQ(sem.troco.rotulo, QStringLiteral("Débito"));
    EXPECT_EQ(DicaValeCompra(true), QStringLiteral("Desmarque para não utilizar o Vale Compra!"));

    Pagos e;
    e.dinheiro = C("20.00");
    e.cartao = C("-1.00");
    e.chequeBom = C("9.00");
    e.valeCompra = C("15.00");
    // The header takes the cash as it is, turns the negative card amount into zero, drops the
    // cheque column and takes the voucher just when the last argument is true. The change is
    // passed through.
    const ColunasEntrada h = CabecalhoDaEntrada(e, C("2.00"), false);
    EXPECT_EQ(h.pagos.dinheiro, C("20.00"));
    EXPECT_TRUE(h.pagos.cartao.isZero());
    EXPECT_TRUE(h.pagos.chequeBom.isZero());
    EXPECT_TRUE(h.pagos.valeCompra.isZero());
    EXPECT_EQ(h.troco, C("2.00"));
    EXPECT_EQ(CabecalhoDaEntrada(e, C("0"), true).pagos.valeCompra, C("15.00"));
}

// A column's rows always add up to the amount typed, none at zero or below, other columns untouched.
TEST(TotaisPagamento, LinhasSomamOValor)
{
    // The fixed seed gives the same sequence on each run, so the `k` printed by a failure
    // identifies the same case again.
    QRandomGenerator g(7102);
    for (int k = 0; k < 3000; ++k) {
        std::vector<LinhaForma> linhas;
        Currency soma;
        // From 0 to 4 card rows; 0 exercises the path that has to create a row.
        const int n = static_cast<int>(g.bounded(5));
        for (int i = 0; i < n; ++i) {
            // The 1 + keeps each starting row above zero, so a zero row in the result can only
            // come from the function under test.
            const Currency v = Currency::fromRaw(static_cast<int64_t>(1 + g.bounded(10000)) * 100);
            // Groups 3 and 2 alternate, both CARTAO. The method id does not always match its group
            // in `kFormas` (the first row has method 1 with group 3), so the row's column has to
            // come from its group.
            linhas.push_back({10 + i, i % 2 ? 2 : 3, i + 1, v, 0});
            soma += v;
        }
        linhas.push_back({99, 1, 1, C("7.00"), 0});
        // Ranges from zero to beyond the sum of most row sets, which covers clearing the column,
        // lowering it and raising it.
        const Currency novo = Currency::fromRaw(static_cast<int64_t>(g.bounded(30000)) * 100);
        // `soma` must be the exact sum of the card rows: the function works from the difference,
        // so another previous value would break the total checked below.
        const auto r = AdicionarAlterarValoresFormasPagamentos(kFormas, QStringLiteral("CARTAO"), linhas, novo, soma);
        Currency cartao, dinheiro;
        for (const auto& l : r) {
            ASSERT_TRUE(l.valor > Currency()) << k;
            (ColunaDoGrupo(l.idGrupo) == QLatin1String("CARTAO") ? cartao : dinheiro) += l.valor;
        }
        // When `novo` is zero this passes only if no card row is left, since zero rows are refused
        // in the loop above.
        ASSERT_EQ(cartao, novo) << k;
        ASSERT_EQ(dinheiro, C("7.00")) << k;
    }
}

TEST(TotaisPagamento, DescontosETotais)
{
    // The limit is 10 % of 200.00. Exactly 20.00 is still within it; one cent more needs the
    // manager.
    EXPECT_FALSE(DescontoPrecisaGerente(C("200.00"), C("0"), C("0"), D("10"), C("20.00")));
    EXPECT_TRUE(DescontoPrecisaGerente(C("200.00"), C("0"), C("0"), D("10"), C("20.01")));
    EXPECT_TRUE(DescontoPrecisaGerente(C("200.00"), C("5.00"), C("0"), D("10"), C("16.00")));  // 20.50 < 21.00
    // The 50.00 already given is above 10 % of 250.00, yet a new discount of zero asks for nobody.
    EXPECT_FALSE(DescontoPrecisaGerente(C("200.00"), C("50.00"), C("0"), D("10"), C("0")));
    EXPECT_EQ(PorcentagemDoValor(C("20.00"), C("200.00")), D("10"));
    // A zero base gives zero instead of a division by zero.
    EXPECT_TRUE(PorcentagemDoValor(C("20.00"), C("0")).isZero());
    EXPECT_EQ(ValorDaPorcentagem(C("33.33"), D("10")), C("3.33"));
    // The 50.00 item does not allow a discount, so the base is 100.00 + 0.25.
    EXPECT_EQ(AjustarDescontoPorItensPermitidos({{C("100.00"), true}, {C("50.00"), false}, {C("0.25"), true}}, D("10")),
              C("10.02"));  // 10.025: half, 2 is even

    // Without commission: 100.00 + 5.00 + 3.00 - 10.00 = 98.00, and 96.00 after the discount. With
    // `descontoUN` the discount is already in the items, so the surcharge rule stops at 98.00. The
    // percentage rule with commission ends 3.00 below the value rule, which is the freight.
    CamposTotal c;
    c.subTotal = C("100.00");
    c.juros = C("5.00");
    c.frete = C("3.00");
    c.adiantamento = C("10.00");
    c.desconto = C("2.00");
    struct Caso {
        const char* nome;
        bool comissao, descontoUN;
        RegraTotal regra;
        const char* total;
    } casos[] = {
        {"valor", false, false, RegraTotal::DescontoPorValor, "96.00"},
        {"valor com comissão", true, false, RegraTotal::DescontoPorValor, "108.12"},  // ABNT(110.125) - 2
        {"porcentagem com comissão", true, false, RegraTotal::DescontoPorPorcentagem, "105.12"},
        {"acréscimo", false, false, RegraTotal::Acrescimo, "96.00"},
        {"acréscimo com desconto nos itens", false, true, RegraTotal::Acrescimo, "98.00"},
        {"sem rodar o desconto", false, false, RegraTotal::CalculaDesconto, "96.00"},
    };
    for (const auto& k : casos) {
        // A fresh copy per case keeps one case's flags out of the next.
        CamposTotal t = c;
        t.comissaoVisivel = k.comissao;
        // Set in every case, though it changes the total just where `comissaoVisivel` is true.
        t.comissao = D("12.125");
        t.descontoUN = k.descontoUN;
        EXPECT_EQ(TotalDoPagamento(t, k.regra), C(k.total)) << k.nome;
    }

    // The focused surcharge box leads; a change elsewhere (the freight) clears it.
    const Acrescimo porc = CalculaAcrescimo(C("200.00"), C("0"), D("2.5"), FocoAcrescimo::Porcentagem);
    EXPECT_EQ(porc.juros, C("5.00"));
    const Acrescimo valor = CalculaAcrescimo(C("200.00"), C("5.00"), D("0"), FocoAcrescimo::Valor);
    EXPECT_EQ(valor.jurosPorc, D("2.5"));
    const Acrescimo outro = CalculaAcrescimo(C("200.00"), C("5.00"), D("2.5"), FocoAcrescimo::Outro);
    EXPECT_TRUE(outro.juros.isZero());
    EXPECT_TRUE(outro.jurosPorc.isZero());

    // Either flag clears the header discount, provided there is one: with zero there is nothing to
    // clear, even with both flags set.
    EXPECT_TRUE(LimpaDescontoDoCabecalho(true, false, C("1.00")));
    EXPECT_TRUE(LimpaDescontoDoCabecalho(false, true, C("1.00")));
    EXPECT_FALSE(LimpaDescontoDoCabecalho(true, true, C("0")));
    EXPECT_FALSE(LimpaDescontoDoCabecalho(false, false, C("1.00")));
}

// A non-fiscal sale paid by card or PIX on a fiscal station: converted by the station's settings or
// by the cashier's answers, the questions asked in their order and only where they decide.
TEST(TotaisPagamento, ModoFiscalDoPagamento)
{
    // Must match the program's text exactly, because the asked questions are compared as strings.
    const QString kCartao = QStringLiteral("Venda no cartão, deseja gerar venda fiscal?");
    const QString kPix = QStringLiteral("Venda no PIX, deseja gerar venda fiscal?");
    struct Caso {
        const char* np;
        const char* cartao;
        const char* pix;
        bool sat, nfce, autoCartao, autoPix;
        std::vector<bool> respostas;  // in the order asked
        const char* esperado;
        int perguntas;  // 1 card, 2 PIX, 3 both
    };
    // "P" is the one mode that gets converted; "C" and "S" come back as they were. The result is
    // "S" with SAT, even when NFC-e is on too, and "N" with NFC-e alone. In the row with `autoPix`
    // and a card payment, the card question is asked and refused, and the PIX setting still
    // converts the sale.
    const Caso casos[] = {
        {"P", "10", "0", true, false, false, false, {true}, "S", 1},
        {"P", "10", "0", false, true, false, false, {true}, "N", 1},
        {"P", "10", "0", true, true, false, false, {true}, "S", 1},
        {"P", "10", "0", true, false, false, false, {false}, "P", 1},
        {"P", "10", "5", true, false, false, false, {false, true}, "S", 3},  // PIX after a No to the card
        {"P", "10", "5", true, false, false, false, {true}, "S", 1},
        {"P", "0", "5", false, true, false, false, {false}, "P", 2},
        {"P", "0", "5", false, true, true, false, {}, "N", 0},  // the card setting, whatever the split
        {"P", "10", "0", true, false, false, true, {false}, "S", 1},
        {"P", "10", "0", false, false, false, false, {}, "P", 0},  // no device
        {"P", "0", "0", true, false, true, true, {}, "P", 0},     // cash only
        {"C", "10", "0", true, false, true, false, {}, "C", 0},
        {"S", "10", "0", true, false, false, false, {}, "S", 0},
    };
    for (const Caso& c : casos) {
        QStringList perguntas;
        size_t i = 0;
        const QString r = ModoFiscalDoPagamento(QString::fromLatin1(c.np), Currency::fromString(QString::fromLatin1(c.cartao)),
                                                Currency::fromString(QString::fromLatin1(c.pix)),
                                                {c.sat, c.nfce, c.autoCartao, c.autoPix}, [&](const QString& t) {
                                                    // The question is recorded before it is answered.
                                                    // Past the end of the script the answer is No, so an
                                                    // unexpected question shows up in the list compared
                                                    // below.
                                                    perguntas << t;
                                                    return i < c.respostas.size() && c.respostas[i++];
                                                });
        QStringList esperadas;
        // Bit 1 is the card and bit 2 is PIX, added in that order, so the comparison checks the
        // order of the questions as well as their number.
        if (c.perguntas & 1) esperadas << kCartao;
        if (c.perguntas & 2) esperadas << kPix;
        EXPECT_EQ(r, QString::fromLatin1(c.esperado)) << c.np << " " << c.cartao << " " << c.pix;
        EXPECT_EQ(perguntas, esperadas) << c.np << " " << c.cartao << " " << c.pix;
    }
}
