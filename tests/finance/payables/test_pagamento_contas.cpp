// The payment of payables on a real database: the batch, its bank lines and debits, the cash
// movement and the settles for the cases of the payment dialog, refusals that leave nothing, a
// payable paid or changed since shown, two stations on one payable, and the bank ledger's walk.
#include "cash/contas/razao_banco.h"
#include "cash/funcoes_caixa.h"
#include "finance/payables/escolha_pagar.h"
#include "finance/payables/pagamento_contas.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace PagamentoContas;

namespace {

// The dates in these cases hang from this day: 1/2 falls due on 13/04/2026, two days late, and 2/2
// on 13/05/2026. Moving it breaks the expected texts that spell a date out, such as 2026-04-15 and
// 2026-04-25.
const QDate kHojePag(2026, 4, 15);

// One connection, opened on the first call and kept until the program ends. It belongs to the
// thread of the test body, since Qt allows a connection only in the thread that created it, so the
// two-station case opens others by name.
QSqlDatabase conexaoPag()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("pagamento_teste"));
    return db;
}

// Also runs the inserts that end in RETURNING, which is how the helpers get the key of the row
// they have just created.
QVariant valorPag(const QString& sql, const funcoes::Parametros& p = {})
{
    return funcoes::ValorSQL(sql, p, conexaoPag());
}

// The first row of a query, its columns as text joined by '|'.
QString linhaPag(const QString& sql)
{
    QSqlQuery q(conexaoPag());
    // Numeric columns come as text with their scale under this policy. Read as double, 90.00 would
    // come out as "90" and fail the comparisons.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, {});
    QStringList r;
    // No row gives an empty string, and a null column gives an empty piece between the bars. The
    // expectations therefore ask for IS NULL as a column of its own, which reads "true" or
    // "false".
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i) r << q.value(i).toString();
    return r.join(u'|');
}

// Creates an open payable of supplier 7, issued 30 days before it falls due, and returns its
// posting number. The amount goes into both valor and tmp_valor, so a partial payment can be told
// from the original amount afterwards.
int contaPagar(int documento, const char* abc, const char* valor, const QDate& vencimento)
{
    return valorPag(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, "
                                   "documento, valor, pago, abc, tmp_valor) VALUES (7, 'DISTRIBUIDORA SOL', :e, :v, :d, "
                                   ":x, 'N', :a, :x) RETURNING lancamento"),
                    {{QStringLiteral(":e"), vencimento.addDays(-30)},
                     {QStringLiteral(":v"), vencimento},
                     {QStringLiteral(":d"), documento},
                     {QStringLiteral(":x"), C(valor).toString(2)},
                     {QStringLiteral(":a"), QString::fromLatin1(abc)}})
        .toInt();
}

// Amounts come in the order cash, card, others, good cheque, post-dated cheque. The ones left out
// are zero, so formasPag("0", "0", "100") puts the 100 wholly under others.
Formas formasPag(const char* dinheiro, const char* cartao = "0", const char* outros = "0", const char* bom = "0",
                 const char* pre = "0")
{
    Formas f;
    f.dinheiro = C(dinheiro);
    f.cartao = C(cartao);
    f.outros = C(outros);
    f.chequeBom = C(bom);
    f.chequePre = C(pre);
    return f;
}

// The line is drawn on account 1, the one SetUp creates with a balance of 1000. An empty cheque
// text means a debit without a cheque, which the cases expect stored as null, and baixar decides
// whether the debit moves the balance at once.
LinhaBancaria linhaBancaria(const char* valor, bool baixar, const char* cheque = "", QDate data = kHojePag)
{
    return {1, QStringLiteral("CONTA MOVIMENTO"), data, QString::fromLatin1(cheque), baixar,
            QStringLiteral("FORNECEDOR"), C(valor)};
}

}  // namespace

// Gives a case supplier 7, bank account 1, an open till and two open payables of document 301. The
// state lives in committed rows plus the three keys below, so SetUp can be called again in the
// middle of a test to start another case from the same point.
class PagamentoContasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing happens at the start and not at the end, so rows left by a case that failed
        // halfway cannot reach the next one. Many checks count whole tables or read the first row
        // without a filter, and rely on these tables being empty.
        funcoes::ExecuteSQL(
            QStringLiteral("DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM lancamentos_banco; DELETE FROM "
                           "pagamentos3; DELETE FROM pagamentos2; DELETE FROM pagamentos1; DELETE FROM pagar; DELETE "
                           "FROM contas; DELETE FROM caixa; DELETE FROM fornecedores WHERE codigo = 7"),
            conexaoPag());
        // Opening and current balance start equal at 1000, the figure from which the expected
        // ledger balances are worked out: a settled debit of 100 must read 1000.00 before and
        // 900.00 after.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (7, 'DISTRIBUIDORA SOL'); "
                                           "INSERT INTO contas (codigo, nome_conta, saldo_incial, saldo_atual) VALUES "
                                           "(1, 'CONTA MOVIMENTO', 1000, 1000)"),
                            conexaoPag());
        // The open till of station 1, whose number goes into the requests. The payment needs it
        // open when money leaves the drawer.
        caixa = valorPag(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES (:d, "
                                        "1, 'N', 1, 0) RETURNING numero"),
                         {{QStringLiteral(":d"), kHojePag}})
                    .toInt();
        // The cases choose by position in the opened list: position 0 is 1/2 with 100 and position
        // 1 is 2/2 with 50.
        p100 = contaPagar(301, "1/2", "100", kHojePag.addDays(-2));
        p50 = contaPagar(301, "2/2", "50", kHojePag.addDays(28));
    }

    // The supplier's account as the window opens it.
    EscolhaPagar aberta()
    {
        // The rows are read here and kept in the choice. Whatever changes in the database after
        // this call is a difference that the payment has to find by itself.
        EscolhaPagar e;
        e.AbrirFornecedor(conexaoPag(), 7);
        return e;
    }

    // Builds a request from the marks the choice holds at this moment, so BaixarTotal or
    // BaixarParcial must come first. The discount stays at its default, and the cases that need
    // one set it on the result.
    PedidoPagamento pedido(const EscolhaPagar& e, Formas formas, std::vector<LinhaBancaria> linhas = {})
    {
        PedidoPagamento p;
        p.estacao = 1;
        p.numeroCaixa = caixa;
        p.hoje = kHojePag;
        p.hora = QTime(10, 30);
        p.codigoFornecedor = 7;
        p.nomeFornecedor = QStringLiteral("DISTRIBUIDORA SOL");
        p.codigoUsuario = 1;
        p.nomeUsuario = QStringLiteral("ADMIN");
        p.formas = formas;
        p.linhas = std::move(linhas);
        // The list goes in whole, with chosen and unchosen payables together. A request from a
        // list without marks is therefore valid to build and is refused only when paid.
        p.contas = e.Contas();
        return p;
    }

    int caixa = 0, p100 = 0, p50 = 0;
};

TEST_F(PagamentoContasTeste, CasosDoPagamento)
{
    // One way of paying 1/2, with the questions the dialog would put to the user and the rows the
    // payment must leave behind.
    struct Caso {
        const char* nome;
        const char* desconto;
        Formas formas;
        std::vector<LinhaBancaria> linhas;
        std::vector<Pergunta> perguntas;
        // Each query is read through linhaPag, so the second text is the first row with its
        // columns joined by '|'.
        std::vector<std::pair<const char*, const char*>> linhas_esperadas;  // query, first row
    };
    // With 10 off, 100 in cash pays 90.00 and gives 10.00 back, and the till records the net
    // 90.00. Cash of 60 against 100 raises a question, puts the difference of 40.00 in troco and
    // still settles the payable in full. The till receives only what the bank does not cover: 100
    // by bank leaves no movement, 60 of 100 leaves 40.00, and 50 of 80 leaves 30.00. A bank line
    // not settled keeps 1000.00 on both sides, and two settled lines chain, 1000.00 to 970.00 to
    // 900.00.
    const Caso casos[] = {
        {"troco", "10", formasPag("100"), {}, {},
         {{"SELECT total, dinheiro, troco, historico FROM pagamentos1", "90.00|100.00|10.00|PAGAMENTO DE CONTAS"},
          {"SELECT operacao, dinheiro, total, lancamento_pagamento IS NOT NULL FROM caimov1", "G|90.00|90.00|true"},
          {"SELECT count(*) FROM lancamentos_banco", "0"}}},
        {"cartao exato", "10", formasPag("0", "90"), {}, {},
         {{"SELECT cartao, dinheiro, total FROM caimov1", "90.00|0.00|90.00"}}},
        {"debito restante", "0", formasPag("60"), {}, {Pergunta::DebitoRestante},
         {{"SELECT troco FROM pagamentos1", "40.00"},
          {"SELECT dinheiro, total FROM caimov1", "60.00|60.00"},
          {"SELECT pago, valor_pago, data_pagto FROM pagar WHERE documento = 301 AND abc = '1/2'",
           "S|100.00|2026-04-15"}}},
        {"so banco", "0", formasPag("0", "0", "100"), {linhaBancaria("100", true)}, {},
         {{"SELECT count(*) FROM caimov1", "0"},
          {"SELECT count(*) FROM caimov2", "0"},
          {"SELECT debito_credito, baixa, saldo_anterior, saldo_contabil, saldo_bancario, data_cheque, cheque IS NULL, "
           "data_baixa IS NOT NULL FROM lancamentos_banco",
           "D|S|1000.00|900.00|900.00|2026-04-15|true|true"},
          {"SELECT saldo_atual FROM contas WHERE codigo = 1", "900.00"},
          {"SELECT cheque IS NULL, baixa, valor FROM pagamentos3", "true|S|100.00"},
          {"SELECT count(*), sum(valor) FROM pagamentos2", "1|100.00"}}},
        {"banco e dinheiro", "0", formasPag("40", "0", "60"), {linhaBancaria("60", false)}, {Pergunta::BancoMenor},
         {{"SELECT dinheiro, outros, total FROM caimov1", "40.00|0.00|40.00"},
          {"SELECT baixa, saldo_anterior, saldo_contabil, data_baixa IS NULL FROM lancamentos_banco",
           "N|1000.00|1000.00|true"},
          {"SELECT saldo_atual FROM contas", "1000.00"}}},
        {"cheque pre do banco", "20", formasPag("0", "0", "0", "0", "80"),
         {linhaBancaria("50", true, "123456", kHojePag.addDays(10))}, {Pergunta::BancoMenor},
         {{"SELECT cheque_pre, total FROM caimov1", "30.00|30.00"},
          {"SELECT cheque, data_cheque FROM lancamentos_banco", "123456|2026-04-25"},
          {"SELECT cheque FROM pagamentos3", "123456"}}},
        {"duas linhas numa conta", "0", formasPag("0", "0", "100"),
         {linhaBancaria("30", true), linhaBancaria("70", true)}, {},
         {{"SELECT string_agg(saldo_anterior || '>' || saldo_contabil, ',' ORDER BY codigo) FROM lancamentos_banco",
           "1000.00>970.00,970.00>900.00"},
          {"SELECT saldo_atual FROM contas", "900.00"}}},
    };
    for (const auto& k : casos) {
        // Puts the case's name in the failure messages, as the same lines run for the whole table.
        SCOPED_TRACE(k.nome);
        // The framework has run SetUp only once for this test. Without this call the second case
        // would find 1/2 already paid, the balance lowered and the first case's rows in the
        // counts.
        SetUp();
        auto e = aberta();
        // Only 1/2 is chosen, in full; 2/2 stays in the request without a mark.
        e.BaixarTotal(0);
        auto p = pedido(e, k.formas, k.linhas);
        // The discount has to be in place before the analysis as well as the payment, since both
        // work the total out from the same request.
        p.desconto = C(k.desconto);
        // The questions are compared as a list, so their order counts too. They do not stop the
        // payment below, which goes ahead as if the user had agreed.
        EXPECT_EQ(AnalisarPagamento(p).perguntas, k.perguntas);
        // The return value is the batch number, the key of the row in pagamentos1.
        const int lote = PagarContas(conexaoPag(), p);
        EXPECT_GT(lote, 0);
        for (const auto& [sql, esperado] : k.linhas_esperadas)
            EXPECT_EQ(linhaPag(QString::fromUtf8(sql)), QString::fromUtf8(esperado)) << sql;
        // The instalment that was shown but not chosen must stay open, whatever way the other one
        // was paid.
        EXPECT_EQ(linhaPag(QStringLiteral("SELECT pago FROM pagar WHERE documento = 301 AND abc = '2/2'")),
                  QStringLiteral("N"));
    }
}

// A partial payment keeps the same payable open with less to pay and a new due date, and creates
// no second payable for the rest.
TEST_F(PagamentoContasTeste, ParcialComNovoVencimento)
{
    auto e = aberta();
    // Pays 30 of the 100 and moves the rest to 20/05/2026.
    e.BaixarParcial(0, C("30"), QDate(2026, 5, 20));
    PagarContas(conexaoPag(), pedido(e, formasPag("30")));
    // 100.00 less 30.00 leaves 70.00 in valor. The tmp_ columns keep the part paid and the new
    // date.
    EXPECT_EQ(linhaPag(QStringLiteral("SELECT valor, vencimento, pago, tmp_parcial, tmp_venc_parcial FROM pagar WHERE "
                                      "lancamento = %1")
                           .arg(p100)),
              QStringLiteral("70.00|2026-05-20|N|30.00|2026-05-20"));
    // The batch line carries the part paid, not the amount of the payable, and the type P tells it
    // from a full settlement.
    EXPECT_EQ(linhaPag(QStringLiteral("SELECT valor, tipo_rec_parc, abc FROM pagamentos2")),
              QStringLiteral("30.00|P|1/2"));
    // The till's detail line shows '*' in place of the instalment, points to the same payable and
    // keeps the 100.00 it was worth before this payment.
    EXPECT_EQ(linhaPag(QStringLiteral("SELECT valor, abc, lanc_pagar = %1, tmp_valor FROM caimov2").arg(p100)),
              QStringLiteral("30.00|*|true|100.00"));
}

// Four requests that break one rule each, paid one after the other against a single snapshot of
// the database.
TEST_F(PagamentoContasTeste, RecusasNaoDeixamNada)
{
    auto e = aberta();
    e.BaixarTotal(0);
    struct Caso {
        const char* nome;
        PedidoPagamento pedido;
        QString mensagem;
    };
    // The bank line of 120 is more than the 100 to be paid.
    auto bancoMaior = pedido(e, formasPag("100"), {linhaBancaria("120", true)});
    // The bank line names cheque 55, but both cheque amounts are zero and the 100 is in cash.
    auto chequeSemValor = pedido(e, formasPag("100"), {linhaBancaria("100", true, "55")});
    // A newly opened list with no marks, so there is nothing to settle although 100 is offered.
    auto nada = pedido(aberta(), formasPag("100"));
    auto zero = pedido(e, formasPag("0"));
    // The discount equals the chosen 100, which brings the total to zero.
    zero.desconto = C("100");
    const Caso casos[] = {{"banco maior", bancoMaior, kBancoMaior},
                          {"cheque sem valor", chequeSemValor, kChequeSemValor},
                          {"nada escolhido", nada, QStringLiteral("Nenhuma Conta Baixada !")},
                          {"total zero", zero, kValorInvalido}};
    // Taken once the requests are built, so a difference found later can come only from the
    // payments tried below.
    const auto antes = qvrtest::Retratar(conexaoPag());
    for (const auto& k : casos) {
        try {
            PagarContas(conexaoPag(), k.pedido);
            // Reached only when the payment was accepted. An exception of a type not caught here
            // leaves the test and fails it too.
            ADD_FAILURE() << k.nome;
        } catch (const EPagamento& x) {
            EXPECT_EQ(QString::fromUtf8(x.what()), k.mensagem) << k.nome;
        }
    }
    // One comparison after the loop is enough, as a row left by any of the four refusals would
    // still be there.
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexaoPag())), QStringList());
}

// The payable is changed between being shown and being paid, and the whole batch must be refused
// with a message that says what happened to it.
TEST_F(PagamentoContasTeste, ContaAlteradaOuPagaDesdeQueMostrada)
{
    // mudanca is the statement the other station would have run, and trecho the part of the
    // message that tells one reason from another.
    struct Caso {
        const char* nome;
        const char* mudanca;
        const char* trecho;
    } casos[] = {{"paga", "UPDATE pagar SET pago = 'S' WHERE documento = 301 AND abc = '1/2'", "já foi paga"},
                 {"valor", "UPDATE pagar SET valor = 90 WHERE documento = 301 AND abc = '1/2'", "foi alterada"},
                 {"vencimento", "UPDATE pagar SET vencimento = vencimento + 1 WHERE documento = 301 AND abc = '1/2'",
                  "foi alterada"},
                 {"apagada", "DELETE FROM pagar WHERE documento = 301 AND abc = '1/2'", "não existe mais"},
                 // moved to another supplier in the maintenance: the batch would pay it as this one's
                 {"fornecedor", "UPDATE pagar SET codigo_fornecedor = 8, nome_fornecedor = 'ATACADO LUA' WHERE documento = "
                  "301 AND abc = '1/2'", "passou para outro fornecedor"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        SetUp();
        auto e = aberta();
        e.BaixarTotal(0);
        // 2/2 is chosen too and nobody changes it. It shows that a batch is refused as a whole,
        // because a payment that skipped only the changed payable would still settle this one.
        e.BaixarTotal(1);
        // Runs after the list was read and is committed at once, as a change from another station
        // would be.
        funcoes::ExecuteSQL(QString::fromUtf8(k.mudanca), conexaoPag());
        // The snapshot follows the change, otherwise the change itself would count as something
        // the refused payment left.
        const auto antes = qvrtest::Retratar(conexaoPag());
        try {
            // 150 covers both payables, 100 and 50, and the bank line gives the batch a debit and
            // a balance that must not remain either.
            PagarContas(conexaoPag(), pedido(e, formasPag("150"), {linhaBancaria("50", true)}));
            ADD_FAILURE();
        } catch (const Financeiro::ETituloAlterado& x) {
            const QString m = QString::fromUtf8(x.what());
            // The payable is named by document and instalment: 301, then 1/2.
            EXPECT_TRUE(m.contains(QStringLiteral("Documento 301/1/2")) && m.contains(QString::fromUtf8(k.trecho)))
                << m.toStdString();
        }
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexaoPag())), QStringList());
        // A transaction left open would swallow the next case's SetUp, as the connection is the
        // same one.
        EXPECT_EQ(funcoes::ProfundidadeTransacao(conexaoPag()), 0);
    }
}

// A fixed expense (no document number, no instalment) paid at another station after it was shown:
// the refusal names it by its posting number, as the grid's "Nº Lanc." shows it, not as a document 0.
TEST_F(PagamentoContasTeste, ContaSemDocumentoRecusadaPeloLancamento)
{
    // documento and abc are not given, so the message has no document to quote. The payable falls
    // due on the payment day.
    const int fixa = valorPag(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, "
                                             "valor, pago, historico) VALUES (7, 'DISTRIBUIDORA SOL', :e, :e, 40, 'N', "
                                             "'DESPESA FIXA - MENSAL') RETURNING lancamento"),
                              {{QStringLiteral(":e"), kHojePag}})
                         .toInt();
    auto e = aberta();
    // Found by its posting number, because its position depends on how the list sorts it among the
    // two instalments.
    for (size_t i = 0; i < e.Contas().size(); ++i)
        if (e.Contas()[i].lancamento == fixa) e.BaixarTotal(i);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE pagar SET pago = 'S' WHERE lancamento = %1").arg(fixa), conexaoPag());
    // Taken after the other station's payment, which therefore does not count as a difference.
    const auto antes = qvrtest::Retratar(conexaoPag());
    try {
        PagarContas(conexaoPag(), pedido(e, formasPag("40")));
        ADD_FAILURE() << "paga duas vezes";
    } catch (const Financeiro::ETituloAlterado& x) {
        // Compared whole and not by a fragment, so a message that also quoted an empty or zero
        // document would fail.
        EXPECT_EQ(QString::fromUtf8(x.what()),
                  QStringLiteral("A conta Nº Lanc. %1 já foi paga em outra estação. Abra a conta novamente.").arg(fixa));
    }
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexaoPag())), QStringList());
}

// The same payable is tried twice with the till closed: in cash it is refused, and through the
// bank it is paid.
TEST_F(PagamentoContasTeste, CaixaFechadoRecusaQuandoODinheiroSaiDaGaveta)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S'"), conexaoPag());
    auto e = aberta();
    e.BaixarTotal(0);
    // 100 in cash needs a till movement, and a closed till takes none.
    EXPECT_THROW(PagarContas(conexaoPag(), pedido(e, formasPag("100"))), UFuncoesCaixa::ECaixa);
    // The batch header must not survive the refusal.
    EXPECT_EQ(valorPag(QStringLiteral("SELECT count(*) FROM pagamentos1")).toInt(), 0);
    // Paid wholly by bank, nothing leaves the drawer.
    PagarContas(conexaoPag(), pedido(e, formasPag("0", "0", "100"), {linhaBancaria("100", true)}));
    // The same choice serves for the second attempt: the refusal left the payable as it was shown,
    // so it still matches and is now settled.
    EXPECT_EQ(valorPag(QStringLiteral("SELECT pago FROM pagar WHERE lancamento = :l"), {{QStringLiteral(":l"), p100}})
                  .toString(),
              QStringLiteral("S"));
}

// Two connections pay the same payable at the same time. Exactly one may succeed, and the other
// must get the refusal for a changed payable, not a second debit.
TEST_F(PagamentoContasTeste, DuasEstacoesUmaConta)
{
    std::atomic<int> pagos{0}, recusados{0};
    // Holds both threads until each has read the payable as open. Without it one could finish
    // before the other opened the list, where position 0 would then be a different payable.
    std::latch abertas(2);
    std::vector<std::thread> th;
    for (int n = 1; n <= 2; ++n)
        th.emplace_back([&, n] {
            const QString nome = QStringLiteral("pagamento_estacao%1").arg(n);
            {
                // Each thread needs its own connection, for Qt's rule on threads and because the
                // contest takes two database sessions.
                QSqlDatabase db = qvrtest::openConnection(nome);
                EscolhaPagar e;
                e.AbrirFornecedor(db, 7);
                e.BaixarTotal(0);
                auto p = pedido(e, formasPag("0", "0", "100"), {linhaBancaria("100", true)});
                abertas.arrive_and_wait();
                // Only the expected refusal is caught. Any other exception would leave the
                // thread's function and end the whole program.
                try {
                    PagarContas(db, p);
                    ++pagos;
                } catch (const Financeiro::ETituloAlterado& x) {
                    // A refusal that does not name this payable is not counted, so the totals
                    // after the join would show it.
                    if (QString::fromUtf8(x.what()).contains(QStringLiteral("Documento 301/1/2"))) ++recusados;
                }
                db.close();
            }
            // Comes after the inner block so that the connection's last handle is gone; Qt warns
            // when a connection still in use is removed.
            QSqlDatabase::removeDatabase(nome);
        });
    // The counters and the latch are locals captured by reference, so the threads must end before
    // they are read or go out of scope.
    for (auto& t : th) t.join();
    EXPECT_EQ(pagos.load(), 1);
    EXPECT_EQ(recusados.load(), 1);
    EXPECT_EQ(valorPag(QStringLiteral("SELECT count(*) FROM pagamentos2")).toInt(), 1);
    EXPECT_EQ(valorPag(QStringLiteral("SELECT count(*) FROM lancamentos_banco")).toInt(), 1);
    // One debit of 100 from 1000. Had both gone through, this would read 800.00.
    EXPECT_EQ(linhaPag(QStringLiteral("SELECT saldo_atual FROM contas")), QStringLiteral("900.00"));
}

// Entries are inserted without balances, and the recalculation from a given date must fill them
// in, in the order of date and then code, and carry the last one to the account.
TEST_F(PagamentoContasTeste, RazaoDoBancoCaminhaDaPrimeiraData)
{
    // Returns the entry's code. With baixa 'N' the entry is in the ledger but does not move the
    // balance.
    auto lancar = [](const QDate& d, const char* dc, const char* valor, const char* baixa = "S") {
        return valorPag(QStringLiteral("INSERT INTO lancamentos_banco (codigo_conta, nome_conta, data, data_cheque, "
                                       "debito_credito, baixa, valor) VALUES (1, 'CONTA MOVIMENTO', :d, :d, :dc, :b, :v) "
                                       "RETURNING codigo"),
                        {{QStringLiteral(":d"), d},
                         {QStringLiteral(":dc"), QString::fromLatin1(dc)},
                         {QStringLiteral(":b"), QString::fromLatin1(baixa)},
                         {QStringLiteral(":v"), C(valor).toString(2)}})
            .toInt();
    };
    // Puts the walk in one text: each entry as before>after, in ledger order, then a space and the
    // account's current balance. Entries marked as excluded are left out.
    auto razao = [] {
        return linhaPag(QStringLiteral("SELECT string_agg(saldo_anterior || '>' || saldo_contabil, ',' ORDER BY data, "
                                       "codigo) || ' ' || (SELECT saldo_atual FROM contas WHERE codigo = 1) FROM "
                                       "lancamentos_banco WHERE NOT COALESCE(excluido, FALSE)"));
    };
    const QDate d1(2026, 4, 10), d2(2026, 4, 12);
    // The code is kept because this entry is excluded at the end of the test.
    const int c200 = lancar(d1, "C", "200");
    Financeiro::RecalcularRazao(conexaoPag(), 1, d1);
    EXPECT_EQ(razao(), QStringLiteral("1000.00>1200.00 1200.00"));
    lancar(d2, "D", "50");
    lancar(d2, "D", "10", "N");
    // Starting from the second date, the walk must pick up the 1200.00 left by the entry before it
    // and not the opening balance. The debit of 50 gives 1150.00, and the unsettled 10 repeats it.
    Financeiro::RecalcularRazao(conexaoPag(), 1, d2);
    EXPECT_EQ(razao(), QStringLiteral("1000.00>1200.00,1200.00>1150.00,1150.00>1150.00 1150.00"));
    // Back-dated, and a same-day entry after the others of its day: every later balance moves.
    lancar(d1.addDays(-1), "C", "100");
    lancar(d1, "D", "1");
    // The credit of 100 now comes first: 1000 to 1100, then 1300 with the 200, 1299 with the debit
    // of 1, which follows by its higher code, and 1249 after the 50.
    Financeiro::RecalcularRazao(conexaoPag(), 1, d1.addDays(-1));
    EXPECT_EQ(razao(), QStringLiteral("1000.00>1100.00,1100.00>1300.00,1300.00>1299.00,1299.00>1249.00,"
                                      "1249.00>1249.00 1249.00"));
    EXPECT_EQ(Financeiro::SaldoConta(conexaoPag(), 1), C("1249"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE lancamentos_banco SET excluido = TRUE WHERE codigo = :c"),
                        {{QStringLiteral(":c"), c200}}, conexaoPag());
    // The walk starts from the 1100.00 of the day before and passes over the excluded 200: 1099,
    // then 1049, and the unsettled entry stays at 1049.
    Financeiro::RecalcularRazao(conexaoPag(), 1, d1);
    EXPECT_EQ(razao(), QStringLiteral("1000.00>1100.00,1100.00>1099.00,1099.00>1049.00,1049.00>1049.00 1049.00"));
}

// The COMMIT's answer lost on the way (a relay cuts it): the payment was committed, read back by its
// batch and reported recorded, once.
TEST_F(PagamentoContasTeste, RespostaDoCommitPerdidaEhConferida)
{
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams params = proxy.Parametros();
    const QString nome = QStringLiteral("pagamento_proxy");
    {
        // Only this connection goes through the relay. The checks on the tables use the direct
        // one, so they see what the database really holds.
        QSqlDatabase db = qvrtest::openConnection(nome, &params);
        EscolhaPagar e;
        e.AbrirFornecedor(db, 7);
        e.BaixarTotal(0);
        // Armed after the list is open and the payable chosen, so the next commit to pass is the
        // payment's.
        proxy.CortarProximoCommit();
        int lote = 0;
        // The assignment sits inside the macro because the batch number is needed by the checks
        // that follow.
        EXPECT_NO_THROW(lote = PagarContas(db, pedido(e, formasPag("0", "0", "100"), {linhaBancaria("100", true)})));
        // Shows that the answer really was cut. Without this check the test would also pass on an
        // ordinary payment.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_GT(lote, 0);
        // The number returned must be that of a stored batch, and the single row in pagamentos2
        // shows the payment was not made again.
        EXPECT_EQ(valorPag(QStringLiteral("SELECT count(*) FROM pagamentos1 WHERE lancamento = %1").arg(lote)).toInt(), 1);
        EXPECT_EQ(valorPag(QStringLiteral("SELECT count(*) FROM pagamentos2")).toInt(), 1);
        // The connection that lost its answer must be usable again when the payment returns.
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT 1"), {}, db).toInt(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

TEST_F(PagamentoContasTeste, ListasDaJanelaContasDoPeriodoNomesEProdutos)
{
    ModeloContasPeriodo periodo;
    // The period runs from 10/04 to 20/04/2026, which takes in 1/2, due on 13/04.
    periodo.Carregar(conexaoPag(), kHojePag.addDays(-5), kHojePag.addDays(5));
    ASSERT_EQ(periodo.rowCount(), 1);  // the one due in the period; the other falls due later
    // Column 6 holds the posting number, the key by which a row leads back to its payable.
    EXPECT_EQ(periodo.data(periodo.index(0, 6)).toInt(), p100);
    EXPECT_EQ(periodo.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Nº Lanc."));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE pagar SET pago = 'S' WHERE lancamento = :l"), {{QStringLiteral(":l"), p100}},
                        conexaoPag());
    periodo.Carregar(conexaoPag(), kHojePag.addDays(-5), kHojePag.addDays(5));
    EXPECT_EQ(periodo.rowCount(), 0);  // a paid one is no longer open

    // The code arrives as typed text, and blanks around it are ignored.
    EXPECT_EQ(NomeDoCodigo(conexaoPag(), QStringLiteral("fornecedores"), QStringLiteral("nome"), QStringLiteral(" 7 ")),
              std::optional<QString>(QStringLiteral("DISTRIBUIDORA SOL")));
    EXPECT_FALSE(NomeDoCodigo(conexaoPag(), QStringLiteral("fornecedores"), QStringLiteral("nome"), QStringLiteral("8")));
    // Text that only begins with a number finds nothing; it must not be read as 7.
    EXPECT_FALSE(NomeDoCodigo(conexaoPag(), QStringLiteral("fornecedores"), QStringLiteral("nome"), QStringLiteral("7a")));

    // a payable no goods receipt created shows no products, nor does no payable at all
    ModeloProdutosConta produtos;
    // The return value tells whether there is anything to show, and the model must be left empty
    // when there is not.
    EXPECT_FALSE(produtos.Carregar(conexaoPag(), p50));
    EXPECT_FALSE(produtos.Carregar(conexaoPag(), 0));
    EXPECT_EQ(produtos.rowCount(), 0);
}
