// The receipt posting on a real database: what each kind of receipt writes (tables changed and the
// rows' figures), the answers taken before it, a failure at any step leaving the database as it was,
// and two stations on one title.
#include "apoio_recebimento.h"

#include "cash/funcoes_caixa.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/usuario_teste.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <latch>
#include <thread>

using namespace recebimentoteste;
using namespace RecebimentoConta;

namespace {

// The initializer runs while static objects are being set up, before the tests start. GoogleTest
// takes ownership of the environment, so the pointer is kept only to have the registration run and
// must never be deleted here.
const auto* const kAmbienteRec = ::testing::AddGlobalTestEnvironment(new AmbienteRec);

// The tables a change touched, by name.
QStringList tabelasMudadas(const qvrtest::RetratoBanco& antes)
{
    // The snapshot given as antes is compared with one taken now, so whatever changed between the
    // two counts, whoever wrote it. That is why each test takes antes directly before the receipt.
    // Names are not deduplicated or sorted here; the order is the one Diferencas gives.
    QStringList r;
    for (const QString& d : qvrtest::Diferencas(antes, qvrtest::Retratar(conexaoRec())))
        r << d.section(u':', 0, 0);
    return r;
}

// Flattens the result row by row into one list, so two rows of two columns give four entries.
// Queries that may return several rows need an ORDER BY to compare reliably. NULL becomes a null
// QString, which compares equal to "", so an expected "" stands for either.
QStringList linhaRec(const QString& sql)
{
    QSqlQuery q(conexaoRec());
    // Keeps NUMERIC values as text, so 103.00 is compared with its two decimals instead of passing
    // through a double. The policy applies to the next statement run, hence its place before
    // Executa.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql);
    QStringList r;
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i) r << (q.isNull(i) ? QString() : q.value(i).toString());
    return r;
}

}  // namespace

// Gives each test one open register, one customer holding 30,00 of purchase credit and two titles
// of document 501. The usual course is to open the account, mark titles on it, build the request,
// take a snapshot, receive, and compare tables and figures.
class RecebeContaTeste : public ::testing::Test {
protected:
    // Several tests call this again at the top of a loop to start each case afresh, so it must
    // work on a database that already holds an earlier case's rows. Each call also replaces the
    // numbers in caixa, t1 and t2.
    void SetUp() override
    {
        limparRec();
        caixa = caixaAberto();
        clienteRec(1, "30,00");
        // This title opens at 103,00, that is 100,00 plus 3,00 of charges, while the second one
        // stays at its 50,00. The 3,00 comes back in most of the expected figures below.
        t1 = tituloRec(1, 501, "1/2", "100,00", 10);
        t2 = tituloRec(1, 501, "2/2", "50,00", -20);
    }
    // The register's number, which the receipt stores in caimov1.numero, and the lancamento of the
    // two rows in receber.
    int caixa = 0, t1 = 0, t2 = 0;
};

TEST_F(RecebeContaTeste, TotalDeDoisTitulos)
{
    auto conta = contaRec(1);
    // Fatal on purpose: the lines below index both titles.
    ASSERT_EQ(conta.size(), 2u);
    EXPECT_EQ(conta[0].atual.valor, C("103,00"));
    BaixarTotal(conta[0]);
    BaixarTotal(conta[1]);
    const auto antes = qvrtest::Retratar(conexaoRec());
    // The returned number is the receipt's lancamento, the key its caimov2 lines carry.
    const int lanc = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
    EXPECT_EQ(tabelasMudadas(antes), (QStringList{"caimov1", "caimov2", "clientes", "receber"}));
    // 103,00 + 50,00 = 153,00 received, of which 150,00 is the titles' own value and 3,00 the
    // interest. The seller is NULL and so reads as "".
    EXPECT_EQ(linhaRec(QStringLiteral("SELECT operacao, numero, total, dinheiro, total_sem_juros, juro_recebimento, "
                                      "troco, credito_compra, estornado, antecipacao, codigo_vendedor FROM caimov1")),
              (QStringList{"R", QString::number(caixa), "153.00", "153.00", "150.00", "3.00", "0.00", "0.00", "N", "N",
                           ""}));
    // One line per title, numbered by flag from 1, with the amount received including interest:
    // 103.00, not 100.00. Without a discount the column stays NULL.
    EXPECT_EQ(linhaRec(QStringLiteral("SELECT lancamento, flag, abc, valor, desconto FROM caimov2 ORDER BY flag")),
              (QStringList{QString::number(lanc), "1", "1/2", "103.00", "", QString::number(lanc), "2", "2/2", "50.00",
                           ""}));
    EXPECT_EQ(linhaRec(QStringLiteral("SELECT recebido, valor_recebido FROM receber ORDER BY lancamento")),
              (QStringList{"S", "103.00", "S", "50.00"}));
    EXPECT_EQ(textoRec("SELECT ultimo_pagto::text FROM clientes WHERE codigo = 1"), QStringLiteral("2026-03-31"));
    // No credit was used, so the customer's 30,00 must survive although the clientes row was
    // updated for the last payment date.
    EXPECT_EQ(textoRec("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QStringLiteral("30.00"));
}

// Receives 40,00 of the 103,00 due, under each of the two partial modes. Both leave 63,00 on the
// title with the new due date; they differ in valor_parc, which is 40.00 under A and 37.00 under
// N, the 40,00 less the 3,00 of interest.
TEST_F(RecebeContaTeste, ParcialComNovoVencimentoPorModo)
{
    for (const char* modo : {"A", "N"}) {
        SetUp();
        // The mode is set both in the station's parameters and in the request below, so the two
        // agree whichever one is read.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET tipo_rec_parc = '%1'").arg(QLatin1String(modo)),
                            conexaoRec());
        auto conta = contaRec(1);
        ASSERT_TRUE(BaixarParcial(conta, 0, C("40,00"), QDate(2026, 4, 30)).ok());
        auto pedido = pedidoRec(caixa, 1, conta);
        pedido.tipoRecParc = QChar::fromLatin1(*modo);
        RecebeConta(conexaoRec(), pedido);
        // In a partial the whole 40,00 stands in total_sem_juros too, with the 3,00 recorded
        // beside it, unlike the full receipt, where the interest is taken out.
        EXPECT_EQ(linhaRec(QStringLiteral("SELECT total, total_sem_juros, juro_recebimento FROM caimov1")),
                  (QStringList{"40.00", "40.00", "3.00"}))
            << modo;
        // The title stays open (N) and its valor is overwritten with the rest, 103,00 - 40,00 =
        // 63,00, so the original 100,00 is no longer in that column.
        EXPECT_EQ(linhaRec(QStringLiteral("SELECT recebido, vencimento, valor, tmp_valor2, valor_parc FROM receber "
                                          "WHERE lancamento = %1")
                               .arg(t1)),
                  (QStringList{"N", "2026-04-30", "63.00", "63.00", *modo == 'A' ? "40.00" : "37.00"}))
            << modo;
        // The next opening: interest on the rest from today's partial, and no fine again.
        for (const auto& t : contaRec(1))
            if (t.lancamento == t1) EXPECT_EQ(t.atual.valor, C("63,00")) << modo;
    }
}

// A discount on the whole receipt is shared among its lines in proportion to their amounts: 10,00
// over 60,00 + 40,00 gives 6,00 and 4,00. The lines keep their gross amount in valor.
TEST_F(RecebeContaTeste, DescontoRateadoNasLinhas)
{
    // Removes the fixture's titles so that the two below are the whole account and the shares come
    // out exact.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM receber"), conexaoRec());
    tituloRec(1, 601, "1/2", "60,00", 0);
    tituloRec(1, 601, "2/2", "40,00", 0);
    auto conta = contaRec(1);
    BaixarTotal(conta[0]);
    BaixarTotal(conta[1]);
    auto pedido = pedidoRec(caixa, 1, conta);
    pedido.pagamento.desconto = C("10,00");
    // The total and the cash are set by hand to 100,00 - 10,00, so that the payment closes with
    // the discount.
    pedido.pagamento.total = C("90,00");
    pedido.pagamento.dinheiro = C("90,00");
    RecebeConta(conexaoRec(), pedido);
    EXPECT_EQ(linhaRec(QStringLiteral("SELECT valor, desconto FROM caimov2 ORDER BY flag")),
              (QStringList{"60.00", "6.00", "40.00", "4.00"}));
}

// Where the station asks for the manager's password to receive, and for a discount above the
// allowed share, the receipt itself refuses without a manager's checked session (none, or a user
// who is no manager), writing nothing, and with one posts and writes each release into the
// manager log.
TEST_F(RecebeContaTeste, GerenteLiberaRecebimentoEDescontoNoProprioLancamento)
{
    const int idGerente = qvrtest::UsuarioDeTeste(conexaoRec(), QStringLiteral("gerente1"), QStringLiteral("senha-g"));
    const int idCaixa = qvrtest::UsuarioDeTeste(conexaoRec(), QStringLiteral("caixa1"), QStringLiteral("senha-c"));
    // the audit trail is the owner's: the stations only add to it
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), conexaoRec());
    // ... and so are the sellers' manager marks and user links
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM vendedores WHERE codigo IN (81, 82); "
                                              "INSERT INTO vendedores (codigo, nome, gerente, ucuserid) VALUES (81, 'GERENTE', "
                                              "'S', %1), (82, 'CAIXA', 'N', %2)")
                                   .arg(idGerente)
                                   .arg(idCaixa),
                               conexaoRec());
    // Turns on both demands for station 1: a manager for the receipt itself, and one for discounts
    // over 5 per cent. The 10,00 asked for below is 10 per cent of the title, so both releases are
    // needed.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET pedir_senha_recebimento_conta = TRUE, "
                                       "total_desconto_permitido = 5 WHERE estacao = 1"),
                        conexaoRec());
    platform::ControleAcesso acesso(conexaoRec());
    const auto gerente = acesso.Conferir(QStringLiteral("gerente1"), QStringLiteral("senha-g"));
    const auto caixa1 = acesso.Conferir(QStringLiteral("caixa1"), QStringLiteral("senha-c"));
    // Both sessions must exist, or the refusals below would come from a failed login and not from
    // the missing manager's right.
    ASSERT_TRUE(gerente && caixa1);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM receber"), conexaoRec());
    tituloRec(1, 601, "1/1", "100,00", 0);
    auto conta = contaRec(1);
    BaixarTotal(conta[0]);
    auto pedido = pedidoRec(caixa, 1, conta);
    pedido.sessao = caixa1;
    pedido.pagamento.desconto = C("10,00");  // above 5% of 100,00
    pedido.pagamento.total = C("90,00");
    pedido.pagamento.dinheiro = C("90,00");
    // Each row spoils just one release, first by leaving it out and then by giving the cashier's
    // session, while the other stays a valid manager's. The expected message therefore tells which
    // of the two checks refused.
    const struct {
        std::optional<platform::SessaoUsuario> conta, desconto;
        QString mensagem;
    } recusas[] = {
        {std::nullopt, gerente, kRecebimentoSemGerente},
        {caixa1, gerente, kRecebimentoSemGerente},
        {gerente, std::nullopt, QStringLiteral("Usuário não tem permissão para continuar!")},
        {gerente, caixa1, QStringLiteral("Usuário não tem permissão para continuar!")},
    };
    // One snapshot serves all four refusals: since none may write, each is compared with the same
    // starting state.
    const auto antes = qvrtest::Retratar(conexaoRec());
    for (const auto& r : recusas) {
        pedido.gerente = r.conta;
        pedido.pagamento.gerenteDesconto = r.desconto;
        try {
            RecebeConta(conexaoRec(), pedido);
            ADD_FAILURE() << "recebido sem a liberação: " << r.mensagem.toStdString();
        } catch (const UFuncoesCaixa::ECaixa& e) {
            EXPECT_EQ(e.Message(), r.mensagem);
        }
        EXPECT_EQ(tabelasMudadas(antes), QStringList());
    }
    // The same request is used again with both releases in order, so only the sessions separate
    // the refusals from the posting.
    pedido.gerente = gerente;
    pedido.pagamento.gerenteDesconto = gerente;
    RecebeConta(conexaoRec(), pedido);
    // One log row per release. The user is written as id-login and the manager by login alone.
    // Sorting by acao puts the discount before the receipt.
    EXPECT_EQ(linhaRec(QStringLiteral("SELECT usuario || '|' || gerente || '|' || acao FROM logs_gerente ORDER BY acao")),
              (QStringList{QStringLiteral("%1-caixa1|gerente1|Efetuar Desconto no Recebimento de Contas").arg(idCaixa),
                           QStringLiteral("%1-caixa1|gerente1|RECEBER CONTA DE CLIENTE").arg(idCaixa)}));
    EXPECT_EQ(textoRec("SELECT recebido FROM receber"), QStringLiteral("S"));
    // Undoes what this test set up outside the usual fixture rows, so that later receipts at
    // station 1 ask for no manager again.
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente"), conexaoRec());
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendedores WHERE codigo IN (81, 82); UPDATE "
                                       "parametros_caixa SET pedir_senha_recebimento_conta = FALSE, total_desconto_permitido "
                                       "= NULL WHERE estacao = 1"),
                        conexaoRec());
}

// A title of 50,00 is paid with 30,00 in cash and 30,00 of credit, leaving 10,00 over. Keeping the
// change as credit records 20,00 used and 10,00 generated, no cash change, and the customer ends
// with 30,00 - 20,00 = 10,00. Otherwise all 30,00 is used, 10,00 goes back in cash and the credit
// ends at zero.
TEST_F(RecebeContaTeste, CreditoDeCompraComTroco)
{
    struct Caso {
        bool gerar;
        const char* usado, *gerado, *troco, *cliente;
    };
    for (const Caso& c : {Caso{true, "20.00", "10.00", "0.00", "10.00"}, Caso{false, "30.00", "0.00", "10.00", "0.00"}}) {
        SetUp();
        auto conta = contaRec(1);
        BaixarTotal(conta[1]);  // 50,00
        auto pedido = pedidoRec(caixa, 1, conta);
        pedido.pagamento.dinheiro = C("30,00");
        pedido.pagamento.creditoCompra = C("30,00");
        pedido.pagamento.usarCreditoCompra = true;
        pedido.pagamento.troco = C("10,00");
        // Makes sure this payment is one for which the question about the change arises; without
        // that, the answer set on the next line would prove nothing.
        ASSERT_TRUE(PerguntaCreditoTroco(pedido.pagamento));
        pedido.gerarCreditoComTroco = c.gerar;
        RecebeConta(conexaoRec(), pedido);
        EXPECT_EQ(linhaRec(QStringLiteral("SELECT credito_compra, credito_compra_gerado, troco FROM caimov1")),
                  (QStringList{c.usado, c.gerado, c.troco}));
        EXPECT_EQ(textoRec("SELECT credito_compra::text FROM clientes WHERE codigo = 1"), QString::fromLatin1(c.cliente));
    }
}

TEST_F(RecebeContaTeste, CreditoUsadoEmOutroCaixaNesseMeioTempoERecusado)
{
    auto conta = contaRec(1);
    BaixarTotal(conta[1]);
    auto pedido = pedidoRec(caixa, 1, conta);
    pedido.pagamento.dinheiro = C("20,00");
    pedido.pagamento.creditoCompra = C("30,00");
    pedido.pagamento.usarCreditoCompra = true;
    // The credit drops to 5,00 only after the request was built with 30,00, as if spent at another
    // register. The snapshot comes after this update, so the update is not counted as a change
    // made by the receipt.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 5 WHERE codigo = 1"), conexaoRec());
    const auto antes = qvrtest::Retratar(conexaoRec());
    EXPECT_THROW(RecebeConta(conexaoRec(), pedido), Financeiro::ETituloAlterado);
    EXPECT_EQ(tabelasMudadas(antes), QStringList());
}

// A title moved to another customer in the receivables maintenance while this customer's account
// is open at the counter: the receipt is refused by the title's name and nothing is written, instead
// of this customer's receipt settling the other customer's title.
TEST_F(RecebeContaTeste, TituloPassadoParaOutroClienteNesseMeioTempoERecusado)
{
    clienteRec(2);
    auto conta = contaRec(1);
    BaixarTotal(conta[0]);
    BaixarTotal(conta[1]);
    const auto pedido = pedidoRec(caixa, 1, conta);
    // Only the second of the two marked titles moves. The first is still good, so an empty list of
    // changed tables also shows that it was not received alone.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET codigo_cliente = 2 WHERE lancamento = %1").arg(t2), conexaoRec());
    const auto antes = qvrtest::Retratar(conexaoRec());
    try {
        RecebeConta(conexaoRec(), pedido);
        ADD_FAILURE() << "recebido o título de outro cliente";
    } catch (const Financeiro::ETituloAlterado& e) {
        // The name is the document number followed by the instalment: 501 and 2/2.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Documento 501/2/2"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("outro cliente"))) << e.Message().toStdString();
    }
    EXPECT_EQ(tabelasMudadas(antes), QStringList());
}

// A title with no sale behind it (a fixed revenue's: no document number, instalment "A") received at
// another register after the account was opened: the refusal names it by its posting number, as the
// grid's "Nº Lanc." shows it, not as a document 0 that no title has.
TEST_F(RecebeContaTeste, TituloSemDocumentoRecusadoPeloLancamento)
{
    // The insert leaves documento out, so it is NULL, and the placeholder :e fills both the issue
    // date and the due date. RETURNING hands back the number that the refusal must quote.
    const int fixa = valorRec(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, valor, "
                                             "recebido, abc, historico) VALUES (1, 'MARIA DAS DORES', :e, :e, 80, 'N', 'A', "
                                             "'RECEITA FIXA - MENSAL') RETURNING lancamento"),
                              {{QStringLiteral(":e"), kHojeRec}})
                         .toInt();
    auto conta = contaRec(1);
    for (auto& t : conta)
        if (t.lancamento == fixa) BaixarTotal(t);
    // Plays the other register: the title is marked as received after this account was opened and
    // the title marked on it.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET recebido = 'S' WHERE lancamento = %1").arg(fixa), conexaoRec());
    const auto antes = qvrtest::Retratar(conexaoRec());
    try {
        RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
        ADD_FAILURE() << "recebido duas vezes";
    } catch (const Financeiro::ETituloAlterado& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O título Nº Lanc. %1 já foi recebido em outro caixa. Abra a conta novamente.")
                                   .arg(fixa));
    }
    EXPECT_EQ(tabelasMudadas(antes), QStringList());
}

// Pays 103,00 as 3,00 cash, 50,00 card and 50,00 cheque, with and without card control. The
// header's card data and the cheque in cheques_pre with its caimov3 link are written either way;
// the instalments in caimov4 and caimov5 only with control on.
TEST_F(RecebeContaTeste, CartoesEChequesConformeControlarCartoes)
{
    for (bool controlar : {true, false}) {
        SetUp();
        auto conta = contaRec(1);
        BaixarTotal(conta[0]);  // 103,00
        auto pedido = pedidoRec(caixa, 1, conta);
        pedido.controlarCartoes = controlar;
        Pagamento& p = pedido.pagamento;
        p.dinheiro = C("3,00");
        p.cartao = C("50,00");
        p.chequePre = C("50,00");
        p.tipoCartao = QStringLiteral("C");
        p.tipoCartaoCredito = QStringLiteral("P");
        p.descricaoCartao = QStringLiteral("2");
        p.bandeira = QStringLiteral("V");
        p.antecipacao = true;
        // The instalments add up to 49,00, not to the 50,00 on the card, and caimov4 must hold
        // them exactly as given.
        p.parcelasCartao = {{QDate(2026, 4, 30), C("24,50"), 1}, {QDate(2026, 5, 31), C("24,50"), 2}};
        ParcelaCheque pc;
        pc.vencimento = QDate(2026, 4, 30);
        pc.valor = C("50,00");
        pc.titular = QStringLiteral("JOSE");
        pc.numeroBanco = 1;
        pc.dados = true;
        // The cheque is described twice: this list supplies the caimov5 row, while p.cheques
        // carries the cheque itself with its numbers.
        p.parcelasCheque = {pc};
        p.cheques = {{QStringLiteral("JOSE"), QStringLiteral("12345678909"), 1, 1234, 5678, 99, C("50,00"),
                      QDate(2026, 4, 30)}};
        const auto antes = qvrtest::Retratar(conexaoRec());
        const int lanc = RecebeConta(conexaoRec(), pedido);
        QStringList esperadas{"caimov1", "caimov2", "caimov3", "cheques_pre", "clientes", "receber"};
        if (controlar) esperadas = QStringList{"caimov1", "caimov2", "caimov3", "caimov4", "caimov5",
                                               "cheques_pre", "clientes", "receber"};
        EXPECT_EQ(tabelasMudadas(antes), esperadas) << controlar;
        EXPECT_EQ(linhaRec(QStringLiteral("SELECT tipo_cartao, tipo_cartao_credito, descricao_cartao, bandeira, "
                                          "antecipacao FROM caimov1")),
                  (QStringList{"C", "P", "2", "V", "S"}));
        // The join yields a row only if caimov3 points at an existing cheque, so the four values
        // show one link, under this receipt's number, to a cheque not yet cleared.
        EXPECT_EQ(linhaRec(QStringLiteral("SELECT c3.lancamento, c3.valor, c3.lanc_cheque = ch.lancamento, ch.baixado "
                                          "FROM caimov3 c3 JOIN cheques_pre ch ON ch.lancamento = c3.lanc_cheque")),
                  (QStringList{QString::number(lanc), "50.00", "true", "N"}));
        if (controlar) {
            EXPECT_EQ(linhaRec(QStringLiteral("SELECT vencimento, valor FROM caimov4 ORDER BY pk")),
                      (QStringList{"2026-04-30", "24.50", "2026-05-31", "24.50"}));
            EXPECT_EQ(linhaRec(QStringLiteral("SELECT titular, numero_banco, dados FROM caimov5")),
                      (QStringList{"JOSE", "1", "S"}));
        }
    }
}

TEST_F(RecebeContaTeste, FalhaEmQualquerPassoDeixaOBancoComoEstava)
{
    // The trigger function puts the table's name in its error, which lets the test check where the
    // receipt stopped. OR REPLACE lets the test run again on a database that already has it.
    qvrtest::comoAdministrador(QStringLiteral("CREATE OR REPLACE FUNCTION falha_recebimento_teste() RETURNS trigger AS $$ "
                                              "BEGIN RAISE EXCEPTION 'falha de teste em %', TG_TABLE_NAME; END $$ "
                                              "LANGUAGE plpgsql"),
                               conexaoRec());
    // The list holds the eight tables a receipt with card instalments and a cheque writes to. A
    // table the receipt did not touch would raise no error and end in ADD_FAILURE.
    for (const char* tabela : {"caimov1", "caimov4", "caimov5", "caimov2", "receber", "cheques_pre", "caimov3",
                               "clientes"}) {
        SetUp();
        auto conta = contaRec(1);
        BaixarTotal(conta[0]);
        // Marks a partial beside the full receipt, without a new due date: 103,00 + 10,00 =
        // 113,00, paid as 13,00 + 50,00 + 50,00.
        ASSERT_TRUE(BaixarParcial(conta, 1, C("10,00"), std::nullopt).ok());
        auto pedido = pedidoRec(caixa, 1, conta);
        pedido.pagamento.dinheiro = C("13,00");
        pedido.pagamento.cartao = C("50,00");
        pedido.pagamento.chequePre = C("50,00");
        pedido.pagamento.parcelasCartao = {{QDate(2026, 4, 30), C("50,00"), 1}};
        ParcelaCheque pc;
        pc.vencimento = QDate(2026, 4, 30);
        pc.valor = C("50,00");
        pedido.pagamento.parcelasCheque = {pc};
        pedido.pagamento.cheques = {{QStringLiteral("JOSE"), {}, {}, {}, {}, {}, C("50,00"), QDate(2026, 4, 30)}};
        const QString gatilho = QStringLiteral("CREATE TRIGGER falha_teste BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                                               "EXECUTE FUNCTION falha_recebimento_teste()")
                                    .arg(QLatin1String(tabela));
        // Created only after SetUp has filled the tables, since the trigger would refuse those
        // inserts as well. It fires on inserts and updates, so it also catches receber and
        // clientes, whose rows already exist.
        qvrtest::comoAdministrador(gatilho, conexaoRec());
        const auto antes = qvrtest::Retratar(conexaoRec());
        try {
            RecebeConta(conexaoRec(), pedido);
            ADD_FAILURE() << tabela;
        } catch (const EDatabaseError& e) {
            // The error must name the table under test; otherwise the receipt failed at some other
            // step and this case was not exercised.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(tabela), Qt::CaseInsensitive)) << e.what();
        }
        // Dropped before the next round, whose SetUp writes to some of these same tables.
        qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER falha_teste ON %1").arg(QLatin1String(tabela)),
                                   conexaoRec());
        EXPECT_EQ(tabelasMudadas(antes), QStringList()) << tabela;
    }
}

// Two registers with the same customer's account open receive the same instalment at once, whole
// or in part: one receipt posts, the other is refused naming the title, and the title moves once.
TEST_F(RecebeContaTeste, DuasEstacoesUmTitulo)
{
    for (const bool parcial : {false, true}) {
        SCOPED_TRACE(parcial ? "parcial" : "total");
        SetUp();
        // Both threads count here, hence the atomics. They are read only after the joins.
        std::atomic<int> recebidos{0}, recusados{0};
        std::latch contasAbertas(2);  // both stations show the title before either receives it
        std::vector<std::thread> th;
        // The station number is captured by value because the loop changes it while the threads
        // run. The rest is captured by reference and outlives them, as they are joined in the same
        // round.
        for (int e = 1; e <= 2; ++e)
            th.emplace_back([&, e] {
                // A Qt database connection belongs to the thread that opened it, so each station
                // opens its own under its own name. The inner block ends the life of db before
                // removeDatabase, which needs the connection to be out of use.
                const QString nome = QStringLiteral("recebimento_estacao%1").arg(e);
                {
                    QSqlDatabase db = qvrtest::openConnection(nome);
                    auto conta = contaRec(1, db);
                    for (size_t i = 0; i < conta.size(); ++i)
                        if (conta[i].lancamento == t1) {
                            // EXPECT and not ASSERT: a fatal check would return from the lambda
                            // before the latch, and the other station would wait there forever.
                            if (parcial) EXPECT_TRUE(BaixarParcial(conta, i, C("40,00"), QDate(2026, 4, 30)).ok());
                            else BaixarTotal(conta[i]);
                        }
                    contasAbertas.arrive_and_wait();
                    try {
                        RecebeConta(db, pedidoRec(caixa, 1, conta));
                        ++recebidos;
                    } catch (const Financeiro::ETituloAlterado& x) {
                        // Only a refusal naming this title is counted. Any other wording leaves
                        // the count at 0 and fails the check after the joins.
                        if (QString::fromUtf8(x.what()).contains(QStringLiteral("Documento 501/1/2"))) ++recusados;
                    }
                    db.close();
                }
                QSqlDatabase::removeDatabase(nome);
            });
        for (auto& x : th) x.join();
        EXPECT_EQ(recebidos.load(), 1);
        EXPECT_EQ(recusados.load(), 1);
        EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov2")).toInt(), 1);
        EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 1);
        // A partial taken once leaves 103,00 - 40,00 = 63,00; taken twice it would be lower. A
        // full receipt marks the title S and leaves valor at its original 100,00, the amount paid
        // being in valor_recebido.
        EXPECT_EQ(linhaRec(QStringLiteral("SELECT recebido, valor FROM receber WHERE lancamento = %1").arg(t1)),
                  (QStringList{parcial ? "N" : "S", parcial ? "63.00" : "100.00"}));
    }
}

TEST_F(RecebeContaTeste, CaixaFechadoRecusaORecebimento)
{
    auto conta = contaRec(1);
    BaixarTotal(conta[0]);
    // The register closes after the account was opened and marked, so the receipt has to find this
    // out by itself when posting.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S'"), conexaoRec());
    const auto antes = qvrtest::Retratar(conexaoRec());
    try {
        RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
        ADD_FAILURE();
    } catch (const UFuncoesCaixa::ECaixa& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), UFuncoesCaixa::kCaixaNaoAberto);
    }
    EXPECT_EQ(tabelasMudadas(antes), QStringList());
}

// The COMMIT's answer lost on the way (a relay cuts it): the receipt was committed, read back by its
// header and reported recorded, once; the connection is usable again.
TEST_F(RecebeContaTeste, RespostaDoCommitPerdidaEhConferida)
{
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams p = proxy.Parametros();
    const QString nome = QStringLiteral("recebimento_proxy");
    {
        QSqlDatabase db = qvrtest::openConnection(nome, &p);
        auto conta = contaRec(1, db);
        BaixarTotal(conta[0]);
        // Armed only after the account has been read, so that the cut falls on the receipt's own
        // COMMIT.
        proxy.CortarProximoCommit();
        int lanc = 0;
        EXPECT_NO_THROW(lanc = RecebeConta(db, pedidoRec(caixa, 1, conta)));
        // Proves that the answer really was cut; without this the test would also pass on an
        // undisturbed commit.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_GT(lanc, 0);
        EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1 WHERE lancamento = %1").arg(lanc)).toInt(), 1);
        // Counted without the number as well, so a second header posted by a repeated attempt
        // would show up.
        EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 1);
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT 1"), {}, db).toInt(), 1);
        // No transaction may be left counted as open, or the next one on this connection would
        // start as a nested one.
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
