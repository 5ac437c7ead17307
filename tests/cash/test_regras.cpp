// The headless rules of the cash register on a real database: the shift and the open register, the
// totals of one station's day, the card money due today and the simple closing.
#include "apoio_caixa.h"

#include "cash/lancamentos_caixa.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "support/proxy_commit.h"

using namespace cashtest;
using namespace UFuncoesCaixa;

namespace {

// GoogleTest has to know its global environments before the run starts, so the registration
// happens while this namespace-scope constant is initialised; the framework owns the object
// afterwards and the pointer is not used again. The tests share one database, one clock and the
// globals vTurno and vNumeroCaixa, so a test clears or sets what it relies on instead of counting
// on the order of the run.
const auto* const kAmbiente_regras = ::testing::AddGlobalTestEnvironment(new Ambiente);


// One station's day: opening 100,00 and every kind of sale and movement, with rows of other
// registers and stations, reversed rows and unposted sales that must count nowhere.
int diaDeCaixa()
{
    // The rows below must be the only ones, because the totals are compared as exact amounts and a
    // row left by an earlier test would shift them.
    limpar();
    const int n = registro(kHoje, 1, "N", 1, "100");
    // The second register belongs to station 2 and is open on the same day, so a query that
    // filters by date but forgets the register or the station shows up as 777, 300 or 50 too much.
    const int outro = registro(kHoje, 1, "N", 2, "0");
    // The common columns go in first and the case's own amounts are appended, so a call names just
    // what it tests. The key that comes back links instalments and returned items to their sale.
    auto venda = [&](int caixa, int estacao, const char* tipo, const char* lancado, funcoes::Parametros extra) {
        funcoes::Parametros p{{s("emissao"), kHoje},         {s("tipo"), s(tipo)},     {s("lancado"), s(lancado)},
                              {s("numero_caixa"), caixa},    {s("estacao"), estacao}};
        p.insert(p.end(), extra.begin(), extra.end());
        return inserir(s("vendas1"), s("numero"), p).toInt();
    };
    // The customer handed over 60 for a sale of 50 and got 10 back, so the cash of this sale must
    // total 50. Discount, interest and the credit generated each get a different amount, so that
    // two columns swapped by mistake cannot cancel out.
    const int s1 = venda(n, 1, "V", "S",
                         {{s("total"), s("50")}, {s("dinheiro"), s("60")}, {s("troco"), s("10")},
                          {s("desconto"), s("2")}, {s("juros"), s("1.50")}, {s("credito_compra_gerado"), s("3")}});
    venda(n, 1, "V", "S", {{s("total"), s("80")}, {s("cartao"), s("80")}, {s("tipo_cartao"), s("D")}, {s("bandeira"), s("V")}});
    // This one sale feeds two figures: the 40 in a post-dated cheque, whose due row follows in
    // vendas5, and the 5 of store credit used, expected in venda_credito_compra_utilizado.
    const int s3 = venda(n, 1, "V", "S", {{s("total"), s("40")}, {s("cheque_pre"), s("40")}, {s("vale_compra"), s("5")}});
    // A sale of type P counts in total_venda_prazo and stays out of venda_total, which is 50 + 80
    // + 40 = 170; the two together give the 370 of total_venda_prazo_vista.
    const int s4 = venda(n, 1, "P", "S", {{s("total"), s("200")}});
    // A sale not posted (lancado N) gets a conspicuous 999, so that counting it would be plain in
    // the failing figure.
    venda(n, 1, "V", "N", {{s("total"), s("999")}, {s("dinheiro"), s("999")}});
    venda(outro, 2, "V", "S", {{s("total"), s("777")}, {s("dinheiro"), s("777")}});
    const int s8 = venda(outro, 2, "P", "S", {{s("total"), s("300")}});
    inserir(s("vendas5"), s("numero"), {{s("numero"), s3}, {s("vencimento"), kHoje}, {s("valor"), s("40")}});
    // two equal card instalments due today both count
    inserir(s("vendas4"), s("numero"), {{s("numero"), s4}, {s("vencimento"), kHoje}, {s("valor"), s("100")}});
    inserir(s("vendas4"), s("numero"), {{s("numero"), s4}, {s("vencimento"), kHoje}, {s("valor"), s("100")}});
    // This instalment of the same sale falls due in 30 days and must stay out of today's card
    // money: 100 + 100 from vendas4 and 10 from caimov4 make the 210 expected in total_cartao_cai.
    inserir(s("vendas4"), s("numero"), {{s("numero"), s4}, {s("vencimento"), kHoje.addDays(30)}, {s("valor"), s("100")}});
    // Due today as well, but its sale is of station 2, so the station has to be checked through
    // the sale and not by the due date alone.
    inserir(s("vendas4"), s("numero"), {{s("numero"), s8}, {s("vencimento"), kHoje}, {s("valor"), s("300")}});
    // The returned item carries a credit of 7 while its sale's header carries 3. The expected
    // credit generated is 10, so both places have to be read.
    inserir(s("vendas2"), s("numero"), {{s("numero"), s1}, {s("devolvido"), s("S")}, {s("data_devolucao"), kHoje},
                                        {s("credito_compra_gerado"), s("7")}, {s("estacao"), 1}});

    // The operation letter decides which totals a movement feeds: U the suprim_ columns, G the
    // sangria_ ones, R the receb_ ones, D total_devolucao and A adiantamento. The reversed flag is
    // a parameter so that each kind can be given a row that must not count.
    auto mov = [&](int caixa, int estacao, const char* op, const char* estornado, funcoes::Parametros extra) {
        funcoes::Parametros p{{s("numero"), caixa},   {s("data"), kHoje},        {s("operacao"), s(op)},
                              {s("estacao"), estacao}, {s("estornado"), s(estornado)}};
        p.insert(p.end(), extra.begin(), extra.end());
        return inserir(s("caimov1"), s("lancamento"), p).toInt();
    };
    mov(n, 1, "U", "N", {{s("total"), s("30")}, {s("dinheiro"), s("30")}});
    mov(n, 1, "U", "S", {{s("total"), s("500")}, {s("dinheiro"), s("500")}});
    // The withdrawal takes 20 in cash and 5 in cheques, and no cheque of that kind came in, so
    // cheque_bom is expected at -5: a kind may go negative and is not held at zero.
    mov(n, 1, "G", "N", {{s("total"), s("25")}, {s("dinheiro"), s("20")}, {s("cheque_bom"), s("5")}});
    mov(n, 1, "G", "S", {{s("total"), s("1000")}, {s("dinheiro"), s("1000")}});
    // The receipt's cash is net of change, 30 - 5 = 25, like a sale's. Its card is of type C, so
    // the 10 goes to total_cartao_credito, apart from the 80 of the debit sale.
    const int m4 = mov(n, 1, "R", "N",
                       {{s("total"), s("35")}, {s("dinheiro"), s("30")}, {s("troco"), s("5")}, {s("cartao"), s("10")},
                        {s("tipo_cartao"), s("C")}, {s("tipo_cartao_credito"), s("P")}, {s("desconto"), s("1")},
                        {s("juros"), s("2")}, {s("credito_compra"), s("4")}});
    inserir(s("caimov4"), s("pk"), {{s("lancamento"), m4}, {s("vencimento"), kHoje}, {s("valor"), s("10")}});
    mov(n, 1, "D", "N", {{s("total"), s("12")}, {s("dinheiro"), s("12")}});
    // The advance adds to the drawer by kind, 15 to cash and 5 to card. Its card has no type, so
    // the 5 is in cartao (80 + 10 + 5 = 95) but in neither the credit nor the debit total.
    mov(n, 1, "A", "N", {{s("total"), s("20")}, {s("dinheiro"), s("15")}, {s("cartao"), s("5")}});
    // another station's withdrawal of card money in the window is not this station's
    mov(outro, 2, "G", "N", {{s("total"), s("50")}, {s("cartao"), s("50")}});
    return n;
}

}  // namespace

// The clock read without a QDateTime gives the same day and time of day as Agora(): from the
// system (its zone's offset kept), from an injected source, with the date override.
TEST(RelogioNegocio, TheLocalMomentIsAgorasDayAndTime)
{
    using UFuncoesCaixa::RelogioNegocio;
    // An empty source puts the clock back on the system, which the loop needs; the environment's
    // fixed time would make the comparison trivial.
    RelogioNegocio::DefinirFonte({});
    for (int i = 0; i < 3; ++i) {
        // The local moment is read between two readings of Agora(), so it can be checked without
        // knowing the time: it must be neither before the first nor after the second. A reading in
        // the wrong zone would fall hours outside.
        const QDateTime antes = RelogioNegocio::Agora();
        const RelogioNegocio::Momento m = RelogioNegocio::AgoraLocal();
        const QDateTime depois = RelogioNegocio::Agora();
        const QDateTime lido(m.data, m.hora);
        EXPECT_GE(lido.msecsTo(depois), 0);
        EXPECT_GE(antes.msecsTo(lido), 0);
        // The bracket has to be narrow for the two checks above to mean much; with a long pause
        // between the readings a wrong moment could still fall inside it.
        EXPECT_LE(antes.msecsTo(depois), 1000);
    }
    RelogioNegocio::DefinirFonte([] { return QDateTime(QDate(2026, 3, 4), QTime(23, 59, 58)); });
    EXPECT_EQ(RelogioNegocio::AgoraLocal().data, QDate(2026, 3, 4));
    EXPECT_EQ(RelogioNegocio::AgoraLocal().hora, QTime(23, 59, 58));
    // The forced date replaces the day and leaves the source's time of day alone, hence 1 March
    // with the same 23:59:58.
    RelogioNegocio::DefinirDataForcada(QDate(2026, 3, 1));
    EXPECT_EQ(RelogioNegocio::AgoraLocal().data, QDate(2026, 3, 1));
    EXPECT_EQ(RelogioNegocio::AgoraLocal().hora, QTime(23, 59, 58));
    // the program's clock, as its environment set it, for the tests after this one
    cashtest::relogio();
}

TEST(TotalizaCaixa, EveryColumnOfOneStationsDay)
{
    // The drawer's cash can be followed by hand: opening 100, sales 50, supply 30, withdrawal -20,
    // receipt 25, return -12 and advance 15 give 188. The closing expected, 183, is that cash with
    // the -5 of cheque_bom; post-dated cheques and cards are not in it.
    const int n = diaDeCaixa();
    ASSERT_TRUE(TotalizaCaixa(conexao(), n, 1));
    const std::map<QString, const char*> esperado{
        {s("suprim_total"), "30"},        {s("suprim_dinheiro"), "30"},      {s("sangria_total"), "25"},
        {s("sangria_dinheiro"), "20"},    {s("sangria_cheque_bom"), "5"},    {s("receb_total"), "35"},
        {s("receb_dinheiro"), "25"},      {s("receb_cartao"), "10"},         {s("receb_troco"), "5"},
        {s("receb_credito_compra_utilizado"), "4"},                          {s("venda_total"), "170"},
        {s("venda_dinheiro"), "50"},      {s("venda_cheque_pre"), "40"},     {s("venda_cartao"), "80"},
        {s("venda_troco"), "10"},         {s("venda_credito_compra_gerado"), "10"},
        {s("venda_credito_compra_utilizado"), "5"},                          {s("dinheiro"), "188"},
        {s("cheque_bom"), "-5"},          {s("cheque_pre"), "40"},           {s("cartao"), "95"},
        {s("troco"), "15"},               {s("fechamento"), "183"},          {s("adiantamento"), "20"},
        {s("total_devolucao"), "12"},     {s("juros"), "3.5"},               {s("desconto"), "3"},
        {s("credito_compra_gerado"), "10"},                                  {s("credito_compra_utilizado"), "9"},
        {s("total_cartao_credito"), "10"},                                   {s("total_cartao_debito"), "80"},
        {s("total_venda_prazo"), "200"},  {s("total_venda_prazo_vista"), "370"},
        {s("total_movimentacao"), "193"}, {s("total_cartao_cai"), "210"},    {s("total_cheque_pre_cai"), "40"},
    };
    const auto reg = LerRegistro(conexao(), n, 1);
    ASSERT_TRUE(reg);
    // The loop goes over the program's own list of columns and takes a column absent from the map
    // as zero, so an amount that leaks into an unexpected column fails too. A new total column
    // needs an entry in the map as soon as this day gives it a value.
    for (const QString& c : ColunasTotais()) {
        const auto it = esperado.find(c);
        EXPECT_EQ(reg->valores[c], R(it == esperado.end() ? "0" : it->second)) << c.toStdString();
    }
    // Totalling only writes the figures; the register stays open and can be totalled again.
    EXPECT_EQ(reg->fechado, s("N"));
    EXPECT_EQ(reg->valores[s("abertura_total")], R("100"));
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM tab_caixa_sincronizar WHERE numero = :n"), {{s(":n"), n}}).toInt(), 1);
    // a second run updates the one row of the list
    ASSERT_TRUE(TotalizaCaixa(conexao(), n, 1));
    // This count has no filter by number, so it also shows that totalling this register put no
    // other register on the list.
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM tab_caixa_sincronizar")).toInt(), 1);
}

// A card sale returned for store credit: the credit is on the item and on the sale's header; the
// closing counts it once, and its total is the sales' and the receipts' figures added. The return's
// refund reversed at the register took the credit back (off the customer and the header; the returned
// row stays, marked reversed): the closing counts none of it.
TEST(TotalizaCaixa, CardCreditOfAReturnCountsOnce)
{
    // In the first case header and item both say 24.90 and the answer is 24.90, not 49.80. In the
    // second the item still says 24.90, but its reversed mark and the header's 0 must bring the
    // answer to 0.
    const struct {
        const char* estornado;  // the returned row, its refund reversed at the register
        const char* cabecalho;  // the sale header's credit then
        const char* conta;
    } casos[] = {{"N", "24.90", "24.90"}, {"S", "0", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estornado);
        limpar();
        const int n = registro(kHoje, 1, "N", 1, "100");
        const int venda = inserir(s("vendas1"), s("numero"),
                                  {{s("emissao"), kHoje}, {s("tipo"), s("V")}, {s("lancado"), s("S")}, {s("numero_caixa"), n},
                                   {s("estacao"), 1}, {s("total"), s("24.90")}, {s("cartao"), s("24.90")},
                                   {s("tipo_cartao"), s("C")}, {s("credito_compra_gerado"), s(c.cabecalho)}})
                              .toInt();
        // Unlike the returned item in diaDeCaixa, this one has credito_cartao_gerado filled in;
        // that marks the credit as the one the header already holds, where the 7 there was added
        // to the header's 3.
        inserir(s("vendas2"), s("numero"), {{s("numero"), venda}, {s("devolvido"), s("S")}, {s("data_devolucao"), kHoje},
                                            {s("credito_compra_gerado"), s("24.90")}, {s("credito_cartao_gerado"), s("24.90")},
                                            {s("estacao"), 1}, {s("estornado"), s(c.estornado)}});
        ASSERT_TRUE(TotalizaCaixa(conexao(), n, 1));
        const auto reg = LerRegistro(conexao(), n, 1);
        ASSERT_TRUE(reg);
        EXPECT_EQ(reg->valores[s("venda_credito_compra_gerado")], R(c.conta));
        // The receipts' figure must stay 0, so that the combined column checked next can come from
        // the sale alone and a credit counted on both sides would show.
        EXPECT_EQ(reg->valores[s("receb_credito_compra_gerado")], R("0"));
        EXPECT_EQ(reg->valores[s("credito_compra_gerado")], R(c.conta));
        // The column is read straight from the table as well, to check what was stored and not
        // just what LerRegistro hands back.
        EXPECT_EQ(Moeda(valor(s("SELECT credito_compra_gerado FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R(c.conta));
    }
}

TEST(TotalizaCaixa, ClosedOrMissingRegisterIsNotWritten)
{
    limpar();
    platform::ScriptedMessageBox caixas;
    // The register is already closed (fechado S), the state in which its stored figures must no
    // longer change.
    const int n = registro(kHoje, 1, "S", 1, "100");
    EXPECT_FALSE(TotalizaCaixa(conexao(), n, 1));
    // Register number 0 is what StatusCaixaOk leaves in vNumeroCaixa when it finds none, so this
    // call can really come about; it must answer false and not fail.
    EXPECT_FALSE(TotalizaCaixa(conexao(), 0, 1));
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
    // The closing amount is still NULL, not 0, which shows that nothing was written to the row; a
    // total of zero would look like a real closing.
    EXPECT_TRUE(valor(s("SELECT fechamento FROM caixa WHERE numero = :n"), {{s(":n"), n}}).isNull());
    // The refusal is told by the return value alone; a message is left to the caller.
    EXPECT_EQ(caixas.count(), 0);
}

// The refusal goes to the interlocutor the caller hands, as a warning; no box is raised.
TEST(StatusCaixaOk, RefusalToldToTheCallersInterlocutor)
{
    // The cases cover the two refusals and one acceptance. An accepted request must say nothing,
    // so its list of messages is empty.
    struct Caso {
        bool aberto;
        bool abrindo;
        bool resposta;
        std::vector<QString> ditos;
    };
    const Caso casos[] = {
        {false, false, false, {s("O caixa não está aberto, verifique!")}},
        {true, true, false, {s("O caixa já está aberto!")}},
        {true, false, true, {}},
    };
    platform::ScriptedMessageBox caixas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.abrindo);
        limpar();
        if (c.aberto) registro(kHoje, 1, "N");
        platform::InterlocutorRoteiro quem;
        EXPECT_EQ(StatusCaixaOk(c.abrindo, true, conexao(), quem), c.resposta);
        EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta), c.ditos);
        // The check before this one looks at warnings only. Comparing the number of all utterances
        // makes sure that nothing was said as another kind of message.
        EXPECT_EQ(quem.falas().size(), c.ditos.size());
    }
    EXPECT_EQ(caixas.count(), 0);
}

TEST(StatusCaixaOk, TableOfRegistersAndShifts)
{
    // One register to create before the call; its place in the list is what Caso::encontrado
    // refers to.
    struct Reg {
        int dias;  // days before today
        int turno;
        const char* fechado;
    };
    struct Caso {
        const char* nome;
        std::vector<Reg> registros;
        bool reabriu;
        bool abrindo;
        bool resposta;
        const char* mensagem;  // nullptr: no box
        int encontrado;        // index into registros, -1 none
        int turno;             // vTurno afterwards
    };
    // An open register of an earlier day normally counts, so a shift running past midnight or a
    // forgotten closing is still found. With the day reopened only today's counts: the register
    // open for three days is found in one row and ignored in the other. Opening turns the answer
    // round, as an open register is then the reason to refuse.
    const Caso casos[] = {
        {"none, for a movement", {}, false, false, false, "O caixa não está aberto, verifique!", -1, 1},
        {"none, for opening", {}, false, true, true, nullptr, -1, 1},
        {"open today", {{0, 1, "N"}}, false, false, true, nullptr, 0, 1},
        {"open today, opening again", {{0, 1, "N"}}, false, true, false, "O caixa já está aberto!", 0, 1},
        {"yesterday's shift 2 after a restart", {{1, 1, "S"}, {1, 2, "N"}}, false, false, true, nullptr, 1, 2},
        {"open since three days", {{3, 1, "N"}}, false, false, true, nullptr, 0, 1},
        {"closed today", {{0, 1, "S"}}, false, false, false, "O caixa não está aberto, verifique!", -1, 1},
        {"reopened day: an older open register does not count", {{3, 1, "N"}}, true, false, false,
         "O caixa não está aberto, verifique!", -1, 1},
        {"reopened day: today's open register", {{0, 3, "N"}}, true, false, true, nullptr, 0, 3},
    };
    // Stands in for the program around the register and answers just the one question these cases
    // vary, whether the day was reopened.
    struct Reabre : HostCaixa {
        bool valor = false;
        bool Reabriu() override { return valor; }
    } host;
    // The host is a local object registered by its address, so it has to be withdrawn before the
    // test returns, or later calls would reach a destroyed object.
    DefinirHost(&host);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpar();
        std::vector<int> numeros;
        for (const Reg& r : c.registros) numeros.push_back(registro(kHoje.addDays(-r.dias), r.turno, r.fechado));
        host.valor = c.reabriu;
        // Both globals start from values the call has to correct: 99 is no register created here
        // and must become the number found or 0, and shift 1 must become 2 when yesterday's second
        // shift is the open one.
        vTurno = 1;
        vNumeroCaixa = 99;
        platform::ScriptedMessageBox caixas;
        EXPECT_EQ(StatusCaixaOk(c.abrindo, true, conexao()), c.resposta);
        // The register found is reported even when the answer is no: opening again over an open
        // register is refused, yet vNumeroCaixa holds that register.
        EXPECT_EQ(vNumeroCaixa, c.encontrado < 0 ? 0 : numeros[c.encontrado]);
        EXPECT_EQ(vTurno, c.turno);
        if (c.mensagem) {
            // This is an ASSERT because the next lines read the last box, which has to exist.
            ASSERT_EQ(caixas.count(), 1);
            EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(caixas.last().caption, s("Atenção"));
        } else {
            EXPECT_EQ(caixas.count(), 0);
        }
        // the silent form answers the same without a box
        caixas.clear();
        EXPECT_EQ(StatusCaixaOk(c.abrindo, false, conexao()), c.resposta);
        EXPECT_EQ(caixas.count(), 0);
    }
    // Takes the local host out again, so the tests that follow run with none.
    DefinirHost(nullptr);
}

// The next shift is one above the highest closed today, or 1 when none was closed today. In the
// last case today's shift 2 gives 3, and yesterday's shift 5 does not turn it into 6.
TEST(GerarTurno, NextShiftAfterTheHighestClosedToday)
{
    struct Caso {
        std::vector<std::pair<int, int>> fechados;  // (days before today, shift)
        int turno;
    } casos[] = {{{}, 1}, {{{0, 1}}, 2}, {{{0, 1}, {0, 2}}, 3}, {{{1, 1}, {1, 2}}, 1}, {{{0, 2}, {1, 5}}, 3}};
    for (const Caso& c : casos) {
        limpar();
        for (auto [d, t] : c.fechados) registro(kHoje.addDays(-d), t, "S");
        // It dates from today and has a shift above all the others, so counting it would give 10
        // in every case.
        registro(kHoje, 9, "N", 2);  // another station
        EXPECT_EQ(GerarTurno(conexao()), c.turno);
    }
}

TEST(CalculaCartao, TableOfOperations)
{
    limpar();
    // The card settings are deleted by hand because limpar() does not touch them: the loop below
    // calls it for each case and still needs the settings inserted here.
    funcoes::ExecuteSQL(s("DELETE FROM parametros_cartao"), conexao());
    // Master's 30 days come before Visa's 31, so a search that stops at the first period found
    // would answer 30. The other brands' period is NULL, to check that it neither fails nor wipes
    // out the maximum.
    funcoes::ExecuteSQL(s("INSERT INTO parametros_cartao (estacao, visa_debito_juro, visa_debito_dias_reembolso, "
                          "visa_credito_juro_avista, master_credito_reembolso, visa_credito_reembolso, "
                          "outro_credito_reembolso, antecipacao_juro) VALUES (1, 2, 3, 3, 30, 31, NULL, 3)"),
                        conexao());
    // Station 2 has a longer period of 90 days, which must not widen the window of station 1.
    funcoes::ExecuteSQL(s("INSERT INTO parametros_cartao (estacao, outro_credito_reembolso) VALUES (2, 90)"), conexao());
    // NULL counts as 0; the window is the largest period, not the first larger one
    EXPECT_EQ(JanelaCartao(conexao(), 1), 31);
    funcoes::ExecuteSQL(s("UPDATE parametros_cartao SET outro_credito_reembolso = 60 WHERE estacao = 1"), conexao());
    // The window is now 60 days, which the cases below need: the other brand's sale is due on day
    // 60 and the one on day 61 lies just outside.
    EXPECT_EQ(JanelaCartao(conexao(), 1), 60);
    // A station without settings gets a window of 0 and no error.
    EXPECT_EQ(JanelaCartao(conexao(), 7), 0);

    struct Caso {
        const char* nome;
        bool movimento;
        int dias;  // days before today
        const char* tipo;
        const char* credito;
        const char* bandeira;
        const char* antecipacao;
        const char* estornado;
        int estacao;
        const char* esperado;
    };
    // Money is due on one day only, the sale's date plus the period: with 3 days for Visa debit, 3
    // days back gives 98, while 2 and 4 give 0. An anticipated credit is due the day after and
    // pays both fees, 100 less 3% = 97, and 97 less 3% = 94.09. The 3.8% behind 96.20 is not among
    // the columns inserted above.
    const Caso casos[] = {
        {"debit due today", false, 3, "D", "", "V", "N", "N", 1, "98"},
        {"debit not due yet", false, 2, "D", "", "V", "N", "N", 1, "0"},
        {"debit already paid", false, 4, "D", "", "V", "N", "N", 1, "0"},
        {"anticipated credit the day after", false, 1, "C", "V", "V", "S", "N", 1, "94.09"},
        {"anticipated credit two days after", false, 2, "C", "V", "V", "S", "N", 1, "0"},
        {"single credit on its period", false, 31, "C", "V", "V", "N", "N", 1, "97"},
        {"other brand at the window's edge", false, 60, "C", "V", "O", "N", "N", 1, "96.20"},
        {"outside the window", false, 61, "C", "V", "O", "N", "N", 1, "0"},
        {"credit with no kind of payment", false, 31, "C", "", "V", "N", "N", 1, "0"},
        {"instalments never count", false, 31, "C", "P", "V", "N", "N", 1, "0"},
        {"no brand", false, 3, "D", "", "", "N", "N", 1, "0"},
        {"another station", false, 3, "D", "", "V", "N", "N", 2, "0"},
        {"receipt movement", true, 3, "D", "", "V", "N", "N", 1, "98"},
        {"reversed movement", true, 3, "D", "", "V", "N", "S", 1, "0"},
        {"anticipated receipt", true, 1, "C", "V", "V", "S", "N", 1, "94.09"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpar();
        // The date of the sale is moved back while the day asked about stays kHoje, so the number
        // of days in the case is the age of the card money.
        const QDate d = kHoje.addDays(-c.dias);
        funcoes::Parametros p{{s("cartao"), s("100")},         {s("tipo_cartao"), s(c.tipo)},
                              {s("tipo_cartao_credito"), s(c.credito)}, {s("bandeira"), s(c.bandeira)},
                              {s("antecipacao"), s(c.antecipacao)},     {s("estacao"), c.estacao}};
        // The same card data goes either into a receipt movement or into a posted sale, and the
        // two tables name their date and state columns differently, so only those columns depend
        // on the branch.
        if (c.movimento) {
            p.insert(p.end(), {{s("data"), d}, {s("operacao"), s("R")}, {s("estornado"), s(c.estornado)}, {s("numero"), 1}});
            inserir(s("caimov1"), s("lancamento"), p);
        } else {
            p.insert(p.end(), {{s("emissao"), d}, {s("tipo"), s("V")}, {s("lancado"), s("S")}});
            inserir(s("vendas1"), s("numero"), p);
        }
        EXPECT_EQ(CalculaCartao(c.movimento, JanelaCartao(conexao(), 1), conexao(), 1, kHoje), R(c.esperado));
        // The other source must give nothing for the same row: a caller adds sales and movements
        // together, and a row seen by both would be counted twice.
        EXPECT_EQ(CalculaCartao(!c.movimento, JanelaCartao(conexao(), 1), conexao(), 1, kHoje), Currency());
    }
    // no card settings: nothing is due
    limpar();
    inserir(s("vendas1"), s("numero"), {{s("cartao"), s("100")}, {s("tipo_cartao"), s("D")}, {s("bandeira"), s("V")},
                                       {s("estacao"), 3}, {s("emissao"), kHoje.addDays(-3)}, {s("tipo"), s("V")},
                                       {s("lancado"), s("S")}});
    // The window is passed as 10 instead of being read, so the 3-day-old sale is inside it and the
    // zero comes from the lack of settings, not from an empty window.
    EXPECT_EQ(CalculaCartao(false, 10, conexao(), 3, kHoje), Currency());
    funcoes::ExecuteSQL(s("DELETE FROM parametros_cartao"), conexao());
}

// Two roundings are in use and they part only at an exact half cent. LiquidoTaxa rounds the half
// up; LiquidoTaxaABNT rounds it to the even digit, so 0.495 becomes 0.50 but 0.485 becomes 0.48.
// Using one for the other would go unnoticed in most amounts.
TEST(CalculaCartao, FeeArithmetic)
{
    EXPECT_EQ(LiquidoTaxa(R("100"), R("2")), R("98"));
    EXPECT_EQ(LiquidoTaxa(R("10.05"), R("3.8")), R("9.67"));  // 9.6681
    EXPECT_EQ(LiquidoTaxa(R("0.50"), R("1")), R("0.50"));     // 0.495 rounds up
    // This is the second step of an anticipated credit: 97 is what the first fee left of 100, and
    // the result is the 94.09 of the table above.
    EXPECT_EQ(LiquidoTaxaABNT(R("97"), R("3")), R("94.09"));
    EXPECT_EQ(LiquidoTaxaABNT(R("0.50"), R("1")), R("0.50"));   // 0.495: the 9 before the 5 is odd
    EXPECT_EQ(LiquidoTaxaABNT(R("0.50"), R("3")), R("0.48"));   // 0.485: even stays
    EXPECT_EQ(LiquidoTaxaABNT(R("0.51"), R("3")), R("0.49"));   // 0.4947
}

TEST(FechamentoSimples, TheFoundRegisterWithoutReversedRowsAndWithChangeDeducted)
{
    limpar();
    // a register open since yesterday is closed too
    const int n = registro(kHoje.addDays(-1), 1, "N", 1, "100");
    // A closed register of the same station, day and shift. Its sale of 70 must not enter the
    // totals, so rows have to be picked by register number and not by date or shift.
    const int antigo = registro(kHoje.addDays(-1), 1, "S", 1, "0");
    inserir(s("vendas1"), s("numero"), {{s("emissao"), kHoje}, {s("tipo"), s("V")}, {s("lancado"), s("S")},
                                       {s("numero_caixa"), n}, {s("estacao"), 1}, {s("total"), s("50")},
                                       {s("dinheiro"), s("60")}, {s("troco"), s("10")}});
    inserir(s("vendas1"), s("numero"), {{s("emissao"), kHoje}, {s("tipo"), s("V")}, {s("lancado"), s("S")},
                                       {s("numero_caixa"), antigo}, {s("estacao"), 1}, {s("total"), s("70")},
                                       {s("dinheiro"), s("70")}});
    // A type P sale goes to total_venda_prazo only; its 30 is neither in venda_total nor in the
    // closing.
    inserir(s("vendas1"), s("numero"), {{s("emissao"), kHoje}, {s("tipo"), s("P")}, {s("lancado"), s("S")},
                                       {s("numero_caixa"), n}, {s("estacao"), 1}, {s("total"), s("30")}});
    // The reversed withdrawal of 40 stands beside a valid one of 15, so sangria_total must be 15
    // and not 55. Only the receipt (R) has change and a discount, which makes it the sole source
    // of the 1.25 returned later.
    for (auto [op, est, total] : {std::tuple{"G", "S", "40"}, std::tuple{"G", "N", "15"}, std::tuple{"U", "N", "5"},
                                  std::tuple{"R", "N", "20"}})
        inserir(s("caimov1"), s("lancamento"),
                {{s("numero"), n}, {s("data"), kHoje}, {s("operacao"), s(op)}, {s("estacao"), 1},
                 {s("estornado"), s(est)}, {s("total"), s(total)}, {s("dinheiro"), s(total)},
                 {s("troco"), s(*op == 'R' ? "2" : "0")}, {s("desconto"), s(*op == 'R' ? "1.25" : "0")}});
    // These three columns are not among those the simple closing recomputes. They get recognisable
    // values so that the checks further down can tell whether they were overwritten.
    funcoes::ExecuteSQL(s("UPDATE caixa SET turno = 7, hora = '2026-03-09 08:00', adiantamento = 3 WHERE numero = :n"),
                        {{s(":n"), n}}, conexao());
    vTurno = 1;
    ASSERT_TRUE(StatusCaixaOk(false, false, conexao()));
    // The rest of the test totals n, so it stops here if the status check picked another register;
    // the closed one of the same day is the likely mistake.
    ASSERT_EQ(vNumeroCaixa, n);
    // The return value is the discount given on receipts, which the simple closing reports apart
    // from the columns it writes.
    EXPECT_EQ(TotalizarCaixaSimples(conexao(), n, 1), R("1.25"));
    auto reg = LerRegistro(conexao(), n, 1);
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->valores[s("sangria_total")], R("15"));
    EXPECT_EQ(reg->valores[s("suprim_total")], R("5"));
    // The receipt's cash is net of its change, 20 - 2 = 18.
    EXPECT_EQ(reg->valores[s("receb_dinheiro")], R("18"));
    EXPECT_EQ(reg->valores[s("venda_dinheiro")], R("50"));
    EXPECT_EQ(reg->valores[s("venda_total")], R("50"));
    // The change of the sale and of the receipt are added, 10 + 2 = 12.
    EXPECT_EQ(reg->valores[s("troco")], R("12"));
    EXPECT_EQ(reg->valores[s("total_venda_prazo")], R("30"));
    // 100 + 60 + 5 - 15 + 20 - 12 of change
    EXPECT_EQ(reg->valores[s("dinheiro")], R("158"));
    // 100 + 5 - 15 + 20 + 50
    EXPECT_EQ(reg->valores[s("fechamento")], R("160"));
    // columns outside the field list keep their values (cleared by name, not by position)
    EXPECT_EQ(valor(s("SELECT turno FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toInt(), 7);
    EXPECT_EQ(Moeda(valor(s("SELECT adiantamento FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("3"));
    EXPECT_TRUE(valor(s("SELECT hora FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toDateTime().isValid());

    TotaisCaixa atuais;
    Currency desconto;
    // The figures just stored are handed in as the ones the cashier saw. Nothing was posted in
    // between, so they agree with the recount and the register closes.
    EXPECT_EQ(LancarFechamentoSimples(conexao(), n, 1, reg->valores, &atuais, &desconto), ResultadoFechamento::Fechado);
    EXPECT_EQ(desconto, R("1.25"));
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
    // Closing twice is refused with an exception rather than one of the ResultadoFechamento
    // answers.
    EXPECT_THROW(LancarFechamentoSimples(conexao(), n, 1, atuais, &atuais, &desconto), ECaixa);
}

TEST(Lancamentos, OpeningMovementsAndClosing)
{
    limpar();
    DadosAbertura a;
    a.data = kHoje;
    a.turno = 2;
    a.valores[0] = R("100");
    // Position 4 of the values is the ticket column. The half cent must be rounded up to 10.01
    // when stored, in step with the total of 110.01 the caller worked out.
    a.valores[4] = R("10.005");
    a.total = R("110.01");
    a.codigoVendedor = 4;
    a.nomeVendedor = s("ANA");
    const int n = LancarAbertura(conexao(), a);
    ASSERT_GT(n, 0);
    EXPECT_EQ(valor(s("SELECT abertura_ticket FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("10.01"));
    EXPECT_EQ(valor(s("SELECT turno FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toInt(), 2);
    // The message is compared as well as the type, because ECaixa also reports other refusals and
    // a different one must not pass for this.
    try {
        LancarAbertura(conexao(), a);
        ADD_FAILURE() << "a second open register";
    } catch (const ECaixa& e) {
        EXPECT_EQ(e.Message(), kCaixaAberto);
    }

    DadosMovimento m;
    m.operacao = u'G';
    m.numeroCaixa = n;
    m.turno = 2;
    m.data = kHoje;
    m.valores[0] = R("20");
    m.total = R("20");
    // The text has 53 characters and 45 are left after storing, in capitals. The accented letter
    // is there to check that it is upper-cased too and counts as one character, not two bytes.
    m.historico = s("pagamento do gás de cozinha e outras despesas da loja");
    m.codigoConta = s("3");
    m.nomeConta = s("GAS");
    m.nomeUsuario = s("ana");
    const int l = LancarMovimento(conexao(), m);
    EXPECT_EQ(valor(s("SELECT historico FROM caimov1 WHERE lancamento = :l"), {{s(":l"), l}}).toString(),
              QStringLiteral("PAGAMENTO DO GÁS DE COZINHA E OUTRAS DESPESAS"));
    // The account code arrives as text and is stored as a number, for a withdrawal in the expense
    // column.
    EXPECT_EQ(valor(s("SELECT codigo_despesa FROM caimov1 WHERE lancamento = :l"), {{s(":l"), l}}).toInt(), 3);
    // The time is that of the business clock fixed by the test environment, so it can be compared
    // to the second.
    EXPECT_EQ(valor(s("SELECT hora FROM caimov1 WHERE lancamento = :l"), {{s(":l"), l}}).toTime(), QTime(14, 30, 5));
    // The same data is reused as a supply with no account, whose code must be stored as NULL, not
    // as 0.
    m.operacao = u'U';
    m.codigoConta.clear();
    m.nomeConta.clear();
    const int u = LancarMovimento(conexao(), m);
    EXPECT_TRUE(valor(s("SELECT codigo_receita FROM caimov1 WHERE lancamento = :l"), {{s(":l"), u}}).isNull());

    const auto reg = LerRegistro(conexao(), n, 1);
    TotaisCaixa mostrados = CalcularTotais(conexao(), *reg, kHoje);
    // a movement after the totals were shown: the closing shows them again
    LancarMovimento(conexao(), m);
    TotaisCaixa atuais;
    // The totals shown had one supply of 20 and the recount finds 40, so nothing is closed and
    // atuais receives the new figures. The cashier thus never closes on amounts that were not on
    // the screen.
    EXPECT_EQ(LancarFechamento(conexao(), n, 1, mostrados, 2, &atuais), ResultadoFechamento::Alterado);
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("N"));
    EXPECT_EQ(atuais[s("suprim_total")], R("40"));
    // The second try passes the refreshed totals, which now match. The same object is both the
    // totals shown and the output, a use the function has to keep supporting.
    EXPECT_EQ(LancarFechamento(conexao(), n, 1, atuais, 2, &atuais), ResultadoFechamento::Fechado);
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
    // The closing is 100 of opening cash + 40 of supplies - 20 withdrawn = 120; the 10.01 opened
    // in tickets is not part of it.
    EXPECT_EQ(valor(s("SELECT fechamento FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("120"));
    // a late movement into the closed register writes nothing
    const int antes = valor(s("SELECT COUNT(*) FROM caimov1")).toInt();
    try {
        LancarMovimento(conexao(), m);
        ADD_FAILURE() << "a movement into a closed register";
    } catch (const ECaixa& e) {
        EXPECT_EQ(e.Message(), kCaixaNaoAberto);
    }
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caimov1")).toInt(), antes);
    // the next opening of the day is possible again
    a.turno = 3;
    // The one-open-register rule looks at registers still open, so a closed one of the same day
    // does not block shift 3.
    EXPECT_GT(LancarAbertura(conexao(), a), n);
}

// The connection falls as the opening's, a withdrawal's or the closing's commit is answered, the
// server having committed it: the posting is read back and reported done, so that the cashier does
// not do it again (a second withdrawal of the same money, an opening or a closing told failed), the
// detailed closing in the first round, the simple one in the second.
TEST(Lancamentos, APostingWhoseCommitsAnswerIsLostIsReadBack)
{
    limpar();
    qvrtest::ProxyCommit proxy;
    // These parameters lead the connection through the proxy. The checks with valor() are not
    // given that connection, so they look at what the server really holds.
    const qvrtest::DbParams p = proxy.Parametros();
    const QString nome = QStringLiteral("caixa_proxy");
    {
        // The handle lives in its own block because Qt wants no copy of a connection left when
        // removeDatabase() is called on its name.
        QSqlDatabase db = qvrtest::openConnection(nome, &p);
        for (const bool simples : {false, true}) {
            SCOPED_TRACE(simples);
            // The proxy counts its cuts over the whole test, so each round compares with the count
            // it started from.
            const int cortes = proxy.Cortes();
            DadosAbertura a;
            a.data = kHoje;
            a.turno = simples ? 2 : 1;
            a.valores[0] = R("100");
            a.total = R("100");
            // Arms a single cut for the next commit only, so it has to be called again before each
            // of the three postings.
            proxy.CortarProximoCommit();
            int n = 0;
            EXPECT_NO_THROW(n = LancarAbertura(db, a));
            EXPECT_GT(n, 0);
            // The global must be set on the recovered path too, because later postings rely on it
            // to find the open register.
            EXPECT_EQ(vNumeroCaixa, n);
            // Joining the numbers of all open registers checks two things at once: the opening
            // exists, and it was not made a second time. A repeated one would read as two numbers
            // with a comma.
            EXPECT_EQ(valor(s("SELECT string_agg(numero::text, ',') FROM caixa WHERE fechado = 'N'")).toString(),
                      QString::number(n));

            proxy.CortarProximoCommit();
            int l = 0;
            EXPECT_NO_THROW(l = LancarMovimento(db, sangria(n, "20")));
            EXPECT_GT(l, 0);
            EXPECT_EQ(valor(s("SELECT string_agg(lancamento::text, ',') FROM caimov1 WHERE numero = :n"), {{s(":n"), n}})
                          .toString(),
                      QString::number(l));

            const RegistroCaixa reg = *LerRegistro(db, n, 1);
            Currency desconto;
            // The totals shown must come from the calculation that belongs to the closing used,
            // since the closing compares them with its own recount and would answer Alterado on a
            // difference.
            const TotaisCaixa mostrados = simples ? CalcularTotaisSimples(db, reg, &desconto) : CalcularTotais(db, reg, kHoje);
            proxy.CortarProximoCommit();
            // Starts from the wrong answer, so a call that throws before assigning cannot look
            // like a success.
            ResultadoFechamento r = ResultadoFechamento::Alterado;
            EXPECT_NO_THROW(r = simples ? LancarFechamentoSimples(db, n, 1, mostrados, nullptr, &desconto)
                                        : LancarFechamento(db, n, 1, mostrados, 1, nullptr));
            EXPECT_EQ(r, ResultadoFechamento::Fechado);
            // The cash is 100 - 20 = 80; a withdrawal posted twice would leave 60.
            EXPECT_EQ(valor(s("SELECT fechado || '|' || dinheiro FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(),
                      s("S|80.00"));
            // Proves that all three commits of the round really were cut; without it the test
            // would also pass if the proxy had let them through.
            EXPECT_EQ(proxy.Cortes(), cortes + 3);
            // The nesting count must be back at zero after the lost connection, or the next
            // round's posting would take itself for an inner step of a transaction and not commit.
            EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

TEST(Lancamentos, APostingInsideACallersTransactionHoldsNoLockAfterIt)
{
    limpar();
    const int n = registro(kHoje, 1, "N", 1, "10");
    DadosMovimento m;
    m.operacao = u'U';
    m.numeroCaixa = n;
    m.data = kHoje;
    m.valores[0] = R("1");
    m.total = R("1");
    LancarMovimento(conexao(), m);
    funcoes::EmTransacao(conexao(), [&] { LancarMovimento(conexao(), m); });
    // The three postings cover the ways a lock can end: with the posting's own transaction, with
    // the caller's commit and with the caller's rollback.
    EXPECT_THROW(funcoes::EmTransacao(conexao(), [&] {
                     LancarMovimento(conexao(), m);
                     throw ECaixa(s("desistiu"));
                 }),
                 ECaixa);
    // The query looks at advisory locks of its own session, so it must run on the connection that
    // posted. A lock taken for the session instead of the transaction would still be listed here
    // and hold up other stations.
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()")).toInt(), 0);
    // The first two movements stay and the third went with the rollback of its caller.
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caimov1 WHERE numero = :n"), {{s(":n"), n}}).toInt(), 2);
}

TEST(Lancamentos, AnAdvanceKeepsItsAmountsPerKindItsTotalAndCustomerWithNoAccountInsideTheCallersTransaction)
{
    limpar();
    const int n = registro(kHoje, 1, "N", 1, "10");
    DadosMovimento m;
    m.operacao = u'A';
    m.numeroCaixa = n;
    m.data = kHoje;
    m.valores[0] = R("30");
    // Position 3 of the values is the card; the check below expects it in cartao as 12.50.
    m.valores[3] = R("12.5");
    m.total = R("42.5");  // shown in the register's list; the closing counts the amounts per kind
    m.codigoCliente = 7;
    m.nomeCliente = s("ANA");
    // An account is filled in on purpose: an advance has to drop both its code and its name, which
    // the two dashes in the expected text stand for.
    m.codigoConta = s("3");
    m.nomeConta = s("GAS");
    int l = 0;
    funcoes::EmTransacao(conexao(), [&] { l = LancarMovimento(conexao(), m); });
    const funcoes::Parametros k{{s(":l"), l}};
    EXPECT_EQ(valor(s("SELECT operacao || '|' || dinheiro || '|' || cartao || '|' || total || '|' || "
                      "COALESCE(codigo_receita::text, '-') || COALESCE(nome_receita, '-') || '|' || codigo_cliente || "
                      "nome_cliente FROM caimov1 "
                      "WHERE lancamento = :l"),
                    k)
                  .toString(),
              s("A|30.00|12.50|42.50|--|7ANA"));
    // the register closed by another connection before the caller's transaction: nothing written
    funcoes::ExecuteSQL(s("UPDATE caixa SET fechado = 'S' WHERE numero = :n"), {{s(":n"), n}}, conexao());
    // The open state has to be checked again at posting time, inside the caller's transaction,
    // because the register may have been closed since the caller last looked.
    EXPECT_THROW(funcoes::EmTransacao(conexao(), [&] { LancarMovimento(conexao(), m); }), ECaixa);
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caimov1 WHERE numero = :n"), {{s(":n"), n}}).toInt(), 1);
}

TEST(Lancamentos, AnAdvanceCarriesItsKindsNoAccountAndJoinsTheCallersTransaction)
{
    limpar();
    const int n = registro(kHoje, 1, "N", 1, "10");
    DadosMovimento m;
    m.operacao = u'A';
    m.numeroCaixa = n;
    m.data = kHoje;
    // The total is left unset and must be stored as 0.00; the posting does not add up the kinds by
    // itself.
    m.valores[0] = R("20");
    m.valores[3] = R("10");
    m.historico = s("ADIANTAMENTO MESA");
    m.codigoConta = s("7");  // ignored: an advance books into no account
    int l = 0;
    // the caller's own write and the movement commit or roll back together
    EXPECT_THROW(funcoes::EmTransacao(conexao(), [&] {
                     l = LancarMovimento(conexao(), m);
                     throw ECaixa(s("desistiu"));
                 }),
                 ECaixa);
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caimov1 WHERE numero = :n"), {{s(":n"), n}}).toInt(), 0);
    funcoes::EmTransacao(conexao(), [&] { l = LancarMovimento(conexao(), m); });
    EXPECT_EQ(valor(s("SELECT operacao || ' ' || dinheiro || ' ' || cartao || ' ' || total || ' ' || "
                      "COALESCE(codigo_receita::text, '-') FROM caimov1 WHERE lancamento = :l"),
                    {{s(":l"), l}})
                  .toString(),
              s("A 20.00 10.00 0.00 -"));
}

TEST(Lancamentos, AnOpeningStartsFromTheStationsLastClosedRegisterWithNoCardMoney)
{
    limpar();
    // The four registers leave one right answer: the first is older, the third is of another
    // station and the fourth is still open.
    const int antigo = registro(kHoje.addDays(-3), 1, "S", 1);
    const int ultimo = registro(kHoje.addDays(-1), 1, "S", 1);
    registro(kHoje.addDays(-1), 1, "S", 2);
    registro(kHoje, 1, "N", 1);  // open: not a closing
    // Both closings get the same amounts per kind and differ in the closing total, so 11 or 116
    // tells which register was read.
    const auto fechar = [](int n, const char* total) {
        funcoes::ExecuteSQL(s("UPDATE caixa SET fechamento = :t, dinheiro = 60, cheque_bom = 5, cheque_pre = 7, cartao = 40, "
                              "ticket = 3, outros = 1 WHERE numero = :n"),
                            {{s(":t"), s(total)}, {s(":n"), n}}, conexao());
    };
    fechar(antigo, "11");
    fechar(ultimo, "116");
    const std::optional<FechamentoAnterior> f = UltimoFechamento(conexao(), 1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fechamento, R("116"));
    // The order is cash, cheque_bom, cheque_pre, card, ticket and others, the same positions an
    // opening uses. The 40 in cards becomes zero because it is not in the drawer, while the
    // closing total of 116 is still reported whole.
    const Currency esperados[6] = {R("60"), R("5"), R("7"), Currency(), R("3"), R("1")};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f->valores[i], esperados[i]) << i;
    // A station that never closed a register gives an empty result, which the caller must tell
    // apart from a closing of zero.
    EXPECT_FALSE(UltimoFechamento(conexao(), 3));
}

TEST(Lancamentos, TheAccountLookUpReadsOnlyExpensesOrRevenuesByTheNamesStart)
{
    // Only the rows of this test are removed, by their prefix; other accounts may be in the table,
    // so the searches below all use that prefix too.
    funcoes::ExecuteSQL(s("DELETE FROM despesas WHERE nome LIKE 'TESTE %'"), conexao());
    const int gas = inserir(s("despesas"), s("codigo"), {{s("nome"), s("TESTE GAS")}}).toInt();
    inserir(s("despesas"), s("codigo"), {{s("nome"), s("TESTE AGUA")}});
    // The search is in lower case and the names in capitals, so the match must ignore case; "teste
    // g" is the start of one of the two names only.
    const auto contas = ContasCaixaPorNome(conexao(), s("despesas"), s("teste g"));
    ASSERT_EQ(contas.size(), 1u);
    EXPECT_EQ(contas[0], std::make_pair(QString::number(gas), s("TESTE GAS")));
    EXPECT_EQ(ContasCaixaPorNome(conexao(), s("despesas"), s("TESTE")).size(), 2u);
    // any other table, whatever its text, reads nothing
    EXPECT_TRUE(ContasCaixaPorNome(conexao(), s("clientes"), QString()).empty());
    // The table name would end up in the text of the query, where it cannot be bound as a value,
    // so it must be matched against the two accepted names before any SQL is built.
    EXPECT_TRUE(ContasCaixaPorNome(conexao(), s("despesas; DELETE FROM caixa"), QString()).empty());
}
