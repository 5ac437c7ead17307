// The receivables maintenance on a real database: the listing by period and state, a cell written
// only over the row as read, "Recebido" back to 'N', and deletes refused while a receipt or a live
// bank slip names the receivable.
#include "finance/payables/categorias.h"
#include "finance/receivables/manutencao.h"
#include "platform/interlocutor.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

using namespace ContasReceber;

namespace {

// One connection for the fixtures, the checks and the direct calls. A transaction begun on a copy
// of this handle is therefore seen by the helpers too, while the other stations and the proxied
// calls use connections of their own.
QSqlDatabase conexaoManut()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("manutencao_teste"));
    return db;
}

// Goes over the direct connection even while a test works through the proxy, so it tells what the
// server holds and not what the cut connection was told.
QVariant valorManut(const QString& sql) { return funcoes::ValorSQL(sql, {}, conexaoManut()); }

// The row of `tabela` (receber, pagar) as a list would read it now.
LinhaManutencao linhaAtual(const char* tabela, int lancamento)
{
    // The version is the md5 of the whole row as text: a change in any column, made by any
    // station, gives another version.
    return {lancamento, valorManut(QStringLiteral("SELECT md5(%1::text) FROM %1 WHERE lancamento = %2")
                                       .arg(QLatin1String(tabela))
                                       .arg(lancamento))
                            .toString()};
}

// Runs the listing the maintenance uses and keeps its order. The row version is read by position,
// as the first column of the query, and the key by name.
std::vector<LinhaManutencao> listar(const std::optional<QDate>& ini, const std::optional<QDate>& fim, FiltroReceber f)
{
    const ConsultaManutencao c = SqlListagem(ini, fim, f);
    QSqlQuery q(conexaoManut());
    funcoes::Executa(q, c.sql, c.parametros);
    std::vector<LinhaManutencao> r;
    while (q.next()) r.push_back({q.value(QStringLiteral("lancamento")).toInt(), q.value(0).toString()});
    return r;
}

// Three receivables: 1 open and due in March, 2 received and due in March, 3 open and due in May.
// The receipts and the slips are emptied too, so nothing holds a receivable until a test says so.
// The table pagar is not touched here; tests that need payables clear their own keys.
void fixtureManut()
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM receber; DELETE FROM boletos; "
                                       "INSERT INTO receber (lancamento, codigo_cliente, vencimento, documento_vendas, "
                                       "abc, valor, recebido, data_recebimento, valor_recebido) VALUES "
                                       "(1, 1, '2026-03-01', 10, '1/2', 50, 'N', NULL, NULL), "
                                       "(2, 1, '2026-03-15', 10, '2/2', 50, 'S', '2026-03-20', 50), "
                                       "(3, 1, '2026-05-01', 11, '1/1', 70, 'N', NULL, NULL)"),
                        conexaoManut());
}

}  // namespace

// Checks the number of rows listed for each pairing of period and state.
TEST(ManutencaoReceber, ListagemPorPeriodoEEstado)
{
    fixtureManut();
    const QDate ini(2026, 3, 1), fim(2026, 3, 31);
    // March holds receivables 1 and 2, one of each state, which gives 2, 1 and 1. With no start
    // date the end is not applied either: the count is 3 although receivable 3 is due on 1 May,
    // after fim, and the open ones are 1 and 3.
    const std::tuple<std::optional<QDate>, std::optional<QDate>, FiltroReceber, size_t> casos[] = {
        {ini, fim, FiltroReceber::Todas, 2},       {ini, fim, FiltroReceber::Receber, 1},
        {ini, fim, FiltroReceber::Recebidas, 1},   {std::nullopt, fim, FiltroReceber::Todas, 3},
        {std::nullopt, fim, FiltroReceber::Receber, 2}};
    for (const auto& [a, b, f, n] : casos) EXPECT_EQ(listar(a, b, f).size(), n) << static_cast<int>(f);
}

// Follows one row through an accepted edit, a change from elsewhere and a stale edit. A stale row
// comes back as an empty result, while a column that may not be written throws.
TEST(ManutencaoReceber, CelulaSoGravaSobreALinhaComoFoiLida)
{
    fixtureManut();
    // The steps below rely on the listing's order: positions 0, 1 and 2 are receivables 1, 2 and
    // 3. Versions go by row, so what happens to the first does not make the others stale.
    auto linhas = listar(std::nullopt, std::nullopt, FiltroReceber::Todas);
    ASSERT_EQ(linhas.size(), 3u);
    const auto nova = GravarCelula(conexaoManut(), linhas[0], QStringLiteral("historico"), QStringLiteral("AJUSTE"));
    ASSERT_TRUE(nova);
    // The accepted write changed the row and with it the md5. Unless the new version is carried
    // on, the next edit would be refused because of the test's own write and not because of the
    // one at the counter.
    linhas[0].versao = nova->versao;
    // Received at the counter meanwhile: the edit made on the old picture is refused, nothing written.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET recebido = 'S' WHERE lancamento = 1"), conexaoManut());
    EXPECT_FALSE(GravarCelula(conexaoManut(), linhas[0], QStringLiteral("valor"), QStringLiteral("10")));
    // The value keeps its 50.00 and the text of the earlier, accepted edit is still there, so the
    // refused write left no part behind.
    EXPECT_EQ(valorManut(QStringLiteral("SELECT valor::text FROM receber WHERE lancamento = 1")).toString(),
              QStringLiteral("50.00"));
    EXPECT_EQ(valorManut(QStringLiteral("SELECT historico FROM receber WHERE lancamento = 1")).toString(),
              QStringLiteral("AJUSTE"));
    // "Recebido" back to 'N' clears the date and amount of the receipt.
    ASSERT_TRUE(GravarCelula(conexaoManut(), linhas[1], QStringLiteral("recebido"), QStringLiteral("N")));
    EXPECT_TRUE(valorManut(QStringLiteral("SELECT data_recebimento FROM receber WHERE lancamento = 2")).isNull());
    EXPECT_TRUE(valorManut(QStringLiteral("SELECT valor_recebido FROM receber WHERE lancamento = 2")).isNull());
    // The amount received is not typed by hand on this open receivable, even over a row that is up
    // to date.
    EXPECT_THROW(GravarCelula(conexaoManut(), linhas[2], QStringLiteral("valor_recebido"), 1), EManutencaoRecusada);
}

// The column recebido opens with the first flag alone and stays closed when just the second is
// given; data_recebimento needs the second one besides the first. The columns valor_recebido and
// lancamento stay closed even with both.
TEST(ManutencaoReceber, ColunasEditaveis)
{
    EXPECT_TRUE(ColunaEditavel(QStringLiteral("valor"), false, false));
    EXPECT_FALSE(ColunaEditavel(QStringLiteral("recebido"), false, true));
    EXPECT_TRUE(ColunaEditavel(QStringLiteral("recebido"), true, false));
    EXPECT_FALSE(ColunaEditavel(QStringLiteral("data_recebimento"), true, false));
    EXPECT_TRUE(ColunaEditavel(QStringLiteral("data_recebimento"), true, true));
    EXPECT_FALSE(ColunaEditavel(QStringLiteral("valor_recebido"), true, true));
    EXPECT_FALSE(ColunaEditavel(QStringLiteral("lancamento"), true, true));
}

TEST(ManutencaoReceber, ExclusaoRecusadaComRecebimentoOuBoleto)
{
    fixtureManut();
    // Receivable 2 is on receipt 70, which is valid, and receivable 1 on receipt 71, already
    // reversed. Receivable 3 is on no receipt but refers to slip 5, which is live.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caimov1 (lancamento, operacao, estornado) VALUES (70, 'R', 'N'), "
                                       "(71, 'R', 'S'); INSERT INTO caimov2 (lancamento, lanc_receber) VALUES (70, 2), "
                                       "(71, 1); INSERT INTO boletos (lancamento, excluido) VALUES (5, false); UPDATE "
                                       "receber SET boleto_referencia = 5 WHERE lancamento = 3"),
                        conexaoManut());
    try {
        ExcluirReceber(conexaoManut(), linhaAtual("receber", 2));
        // Reached only if the delete came back without an exception, which is the failure looked
        // for.
        ADD_FAILURE();
    } catch (const EManutencaoRecusada& e) {
        // The document is written as the sale number followed by the instalment: 10 and '2/2' give
        // "10/2/2".
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O lançamento 2 (documento 10/2/2) está no recebimento 70 e não pode ser excluído."));
    }
    EXPECT_THROW(ExcluirReceber(conexaoManut(), linhaAtual("receber", 3)), EManutencaoRecusada);
    // A receipt that was reversed no longer holds the receivable.
    ExcluirReceber(conexaoManut(), linhaAtual("receber", 1));
    // One of the three is gone; the two refused above are still in the table.
    EXPECT_EQ(valorManut(QStringLiteral("SELECT count(*) FROM receber")).toInt(), 2);
    // Marking the slip as deleted is enough to free receivable 3, which still carries the
    // reference to it.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE boletos SET excluido = true"), conexaoManut());
    ExcluirReceber(conexaoManut(), linhaAtual("receber", 3));
    EXPECT_EQ(valorManut(QStringLiteral("SELECT count(*) FROM receber")).toInt(), 1);
}

// A receivable on a slip the bank registered keeps the amount and due date the bank collects (a
// reprint would carry others): its amount and due date are refused while the slip is live and sent;
// before the remittance, on a deleted slip, or in another column, the write goes through.
TEST(ManutencaoReceber, ValorEVencimentoDeUmBoletoJaEnviadoSaoRecusados)
{
    // One write on receivable 3, tied to a slip in the given state, and whether it must be
    // refused.
    struct Caso {
        const char* nome;
        bool excluido;
        const char* remessaGerada;
        const char* boletoGerado;
        const char* coluna;
        QVariant valor;
        bool recusa;
    };
    // The first two cases are the refused columns on a live slip already sent. The other three
    // each leave one condition out: another column, a slip not sent yet, a deleted slip.
    const std::vector<Caso> casos = {
        {"valor, boleto enviado", false, "S", "S", "valor", QStringLiteral("80"), true},
        {"vencimento, boleto enviado", false, "S", "S", "vencimento", QDate(2026, 6, 1), true},
        {"histórico, boleto enviado", false, "S", "S", "historico", QStringLiteral("AJUSTE"), false},
        {"valor, boleto ainda não enviado", false, "N", "N", "valor", QStringLiteral("80"), false},
        {"valor, boleto excluído", true, "S", "S", "valor", QStringLiteral("80"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rebuilt for each case, because an accepted write changes receivable 3 and slip 6 is
        // inserted anew every time.
        fixtureManut();
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO boletos (lancamento, excluido, remessa_gerada, numero_remessa) VALUES "
                                           "(6, :pE, :pR, 12)"),
                            {{QStringLiteral(":pE"), c.excluido}, {QStringLiteral(":pR"), QLatin1String(c.remessaGerada)}},
                            conexaoManut());
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET boleto_referencia = 6, gerar_boleto = 'S', boleto_gerado = :pG "
                                           "WHERE lancamento = 3"),
                            {{QStringLiteral(":pG"), QLatin1String(c.boletoGerado)}}, conexaoManut());
        // Listed after the slip was tied to the receivable: that update changes the row, and an
        // older version would be turned away as stale before showing anything about the slip.
        const std::vector<LinhaManutencao> linhas = listar(std::nullopt, std::nullopt, FiltroReceber::Todas);
        const auto l = std::find_if(linhas.begin(), linhas.end(), [](const LinhaManutencao& x) { return x.lancamento == 3; });
        ASSERT_NE(l, linhas.end());
        // Amount and due date are taken together, so one comparison after the refusal covers
        // whichever of the two the case tried to change.
        const QString antes = valorManut(QStringLiteral("SELECT valor::text || ' ' || vencimento::text FROM receber WHERE "
                                                        "lancamento = 3")).toString();
        if (c.recusa) {
            try {
                GravarCelula(conexaoManut(), *l, QString::fromLatin1(c.coluna), c.valor);
                ADD_FAILURE() << "gravado";
            } catch (const EManutencaoRecusada& e) {
                // The message has to name both the slip and the remittance that carried it, as
                // inserted above: 6 and 12.
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("boleto 6, já enviado ao banco na remessa 12")))
                    << e.what();
            }
            EXPECT_EQ(valorManut(QStringLiteral("SELECT valor::text || ' ' || vencimento::text FROM receber WHERE "
                                                "lancamento = 3")).toString(),
                      antes);
        } else {
            // A non-empty result means the row was written; an empty one would mean it was taken
            // as stale.
            EXPECT_TRUE(GravarCelula(conexaoManut(), *l, QString::fromLatin1(c.coluna), c.valor));
        }
    }
    // The slip of the last case is removed so that it does not stay for the tests that follow.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM boletos"), conexaoManut());
}

// A delete waiting on the row a receipt of another station holds: once the receipt commits, its line
// names the receivable and the delete is refused, the receivable kept.
TEST(ManutencaoReceber, ExclusaoQueEsperouORecebimentoDeOutraEstacaoERecusada)
{
    fixtureManut();
    // Read before the receipt begins, so the delete carries the picture of a receivable still
    // open.
    const LinhaManutencao listada = linhaAtual("receber", 1);
    // A second handle on the direct connection, not a new session: from here to the commit,
    // whatever runs on that connection belongs to the receipt's transaction.
    QSqlDatabase caixa = conexaoManut();
    ASSERT_TRUE(caixa.transaction());
    // The lock on the row comes first and is held until the commit, so the delete cannot get past
    // it while the receipt and its line are being written.
    for (const char* sql : {"SELECT 1 FROM receber WHERE lancamento = 1 FOR UPDATE",
                            "UPDATE receber SET recebido = 'S', data_recebimento = '2026-03-31', valor_recebido = 50 "
                            "WHERE lancamento = 1",
                            "INSERT INTO caimov1 (lancamento, operacao, estornado) VALUES (72, 'R', 'N')",
                            "INSERT INTO caimov2 (lancamento, lanc_receber) VALUES (72, 1)"})
        funcoes::ExecuteSQL(QString::fromLatin1(sql), caixa);
    // This text stays if the delete goes through, and the comparison at the end then shows what
    // happened.
    QString recusa = QStringLiteral("(excluído)");
    std::thread manutencao([&] {
        // The thread opens its own connection, since a Qt connection is to be used only in the
        // thread that created it, and a wait for the lock needs a second session anyway.
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("manutencao_outra_estacao"));
        try {
            ExcluirReceber(outra, listada);
        } catch (const EManutencaoRecusada& e) {
            recusa = QString::fromUtf8(e.what());
        }
        outra.close();
    });
    // The commit must come after the delete has started to wait. Committed earlier, the receipt
    // would already be visible when the delete began and the wait would not be tested.
    EXPECT_TRUE(qvrtest::EsperaBloqueio(conexaoManut()));
    ASSERT_TRUE(caixa.commit());
    // The thread writes recusa, so it is read only after the join, with no lock needed.
    manutencao.join();
    // The row listed is stale by now as well, since the receipt changed it. The refusal expected
    // is still the one that names receipt 72, which tells the clerk more than a changed row would.
    EXPECT_EQ(recusa, QStringLiteral("O lançamento 1 (documento 10/1/2) está no recebimento 72 e não pode ser excluído."));
    EXPECT_EQ(valorManut(QStringLiteral("SELECT count(*) FROM receber WHERE lancamento = 1")).toInt(), 1);
}

// A new account (the F2 window of either maintenance) whose answer is lost on the way: the server
// wrote it, the clerk is told nothing or an error and confirms once more. Either way one account
// stands, and the call that ends without error gives its key.
TEST(ManutencaoReceber, NovaContaCujaRespostaSePerdeFicaUmaVez)
{
    // The fixtures insert receivables with explicit keys, which do not advance the sequence.
    // Setting it to 5000 makes the new accounts take keys from 5001 on, clear of those.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo = 81; INSERT INTO clientes (codigo, nome) VALUES "
                                       "(81, 'RITA PELA REDE'); DELETE FROM fornecedores WHERE codigo = 82; INSERT INTO "
                                       "fornecedores (codigo, nome) VALUES (82, 'FORNECEDOR PELA REDE'); SELECT "
                                       "setval(pg_get_serial_sequence('receber', 'lancamento'), 5000)"),
                        conexaoManut());
    // Gives the two maintenances one signature, so the same loop serves both; the additional
    // argument of the receivable's function is fixed in its lambda.
    struct Tipo {
        const char* tabela;
        const char* pessoa;
        std::function<int(QSqlDatabase, const ManutencaoPagar::NovaConta&)> incluir;
    };
    const Tipo tipos[] = {
        {"receber", "81", [](QSqlDatabase db, const ManutencaoPagar::NovaConta& c) { return IncluirContaReceber(db, c, 1); }},
        {"pagar", "82", ManutencaoPagar::IncluirContaPagar}};
    qvrtest::ProxyCommit proxy;
    for (const Tipo& t : tipos)
        for (const bool noCommit : {false, true}) {
            SCOPED_TRACE(std::string(t.tabela) + (noCommit ? ": commit" : ": insert"));
            const QString tabela = QString::fromLatin1(t.tabela);
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE historico = 'CONTA PELA REDE'").arg(tabela), conexaoManut());
            // One proxy serves every run and its count goes on growing, so each run compares with
            // the count it started from.
            const int cortesAntes = proxy.Cortes();
            proxy.ComConexao(QStringLiteral("nova_conta_proxy"), [&](QSqlDatabase rede) {
                // The history is typed in lower case and looked for in capitals below, so the row
                // is found only if the inclusion stored it in capitals.
                ManutencaoPagar::NovaConta c{QString::fromLatin1(t.pessoa), QStringLiteral("321"), QDate(2026, 3, 1),
                                             QDate(2026, 4, 1), QStringLiteral("75,40"), QStringLiteral("conta pela rede")};
                // Set inside the callback, with the connection already open, so the cut falls on
                // the inclusion. The insert is recognised by the history it carries.
                if (noCommit) proxy.CortarProximoCommit();
                else proxy.CortarRespostaCom("CONTA PELA REDE");
                int chave = 0;
                // Plays the clerk: the same account is confirmed again if the first try ended in
                // an error, and not again once a key has come back.
                for (int tentativa = 0; tentativa < 2 && chave == 0; ++tentativa) {
                    try {
                        chave = t.incluir(rede, c);
                    } catch (const std::exception&) {
                        // The cut took the connection down, so it has to be up again before the
                        // second try.
                        ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
                    }
                }
                // Exactly one cut proves that an answer was really lost and that the second try,
                // if there was one, ran undisturbed.
                EXPECT_EQ(proxy.Cortes(), cortesAntes + 1);
                EXPECT_EQ(valorManut(QStringLiteral("SELECT count(*) FROM %1 WHERE historico = 'CONTA PELA REDE'").arg(tabela))
                              .toInt(),
                          1);
                // This also fails if both tries ended in an error, because chave would still be 0.
                EXPECT_EQ(valorManut(QStringLiteral("SELECT lancamento FROM %1 WHERE historico = 'CONTA PELA REDE'").arg(tabela))
                              .toInt(),
                          chave);
            });
        }
}

// A new category whose answer is lost on the way, the insert's own or its commit's: the clerk is
// told an error or nothing and includes once more. Either way one empty category more stands, and
// the call that ends without error gives its code.
TEST(ManutencaoReceber, NovaCategoriaCujaRespostaSePerdeFicaUmaVez)
{
    qvrtest::ProxyCommit proxy;
    for (const bool noCommit : {false, true}) {
        SCOPED_TRACE(noCommit ? "commit" : "insert");
        // The categories of earlier runs are not deleted, so the expectation is one more than
        // before and not a fixed number.
        const int antes = valorManut(QStringLiteral("SELECT count(*) FROM despesas")).toInt();
        const int cortesAntes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("nova_categoria_proxy"), [&](QSqlDatabase rede) {
            // A new category carries no typed text by which to recognise its insert. The
            // PostgreSQL driver of Qt runs prepared statements with EXECUTE, and that word is what
            // the proxy waits for.
            if (noCommit) proxy.CortarProximoCommit();
            else proxy.CortarRespostaCom("EXECUTE ");
            int codigo = 0;
            for (int tentativa = 0; tentativa < 2 && codigo == 0; ++tentativa) {
                try {
                    codigo = Categorias::IncluirCategoria(rede, Categorias::Despesas());
                } catch (const std::exception&) {
                    ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
                }
            }
            EXPECT_EQ(proxy.Cortes(), cortesAntes + 1);
            EXPECT_EQ(valorManut(QStringLiteral("SELECT count(*) FROM despesas")).toInt(), antes + 1);
            // The new category has no name yet, so the highest code among the unnamed ones must be
            // the code returned.
            EXPECT_EQ(valorManut(QStringLiteral("SELECT max(codigo) FROM despesas WHERE nome IS NULL")).toInt(), codigo);
        });
    }
}

// A cell whose answer is lost on the way, the statement's own or its commit's: what the grid is told
// is what the row holds (told written, it is; told failed, it is not, and typed again it is written
// over the row as listed, not refused as changed at another station).
TEST(ManutencaoReceber, CelulaCujaRespostaSePerdeDizOQueALinhaGuarda)
{
    qvrtest::ProxyCommit proxy;
    for (const bool noCommit : {false, true}) {
        SCOPED_TRACE(noCommit ? "commit" : "instrução");
        // Both rounds write the same text to receivable 1, so it has to start empty again or the
        // second round would prove nothing.
        fixtureManut();
        auto linhas = listar(std::nullopt, std::nullopt, FiltroReceber::Todas);
        ASSERT_EQ(linhas.size(), 3u);
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("celula_proxy"), [&](QSqlDatabase rede) {
            if (noCommit) proxy.CortarProximoCommit();
            else proxy.CortarRespostaCom("HISTORICO PELA REDE");
            // Keeps three outcomes apart: an exception sets falhou, a stale row leaves nova empty,
            // and a written row fills it.
            std::optional<Financeiro::LinhaGravada> nova;
            bool falhou = false;
            try {
                nova = GravarCelula(rede, linhas[0], QStringLiteral("historico"), QStringLiteral("HISTORICO PELA REDE"));
            } catch (const std::exception&) {
                falhou = true;
            }
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            const QString gravado = valorManut(QStringLiteral("SELECT COALESCE(historico, '-') FROM receber WHERE lancamento = 1")).toString();
            // A null history is read as "-", so a row left unwritten gives a value that can be
            // compared.
            EXPECT_EQ(gravado, falhou ? QStringLiteral("-") : QStringLiteral("HISTORICO PELA REDE"));
            // The two cuts end differently. When the commit's answer is lost, the call still
            // reports success, as the row was written; when the statement's own answer is lost,
            // nothing was committed and the call reports the error.
            EXPECT_EQ(falhou, !noCommit);
            if (!falhou) {
                ASSERT_TRUE(nova);
                // The version handed back must be that of the row as it now stands, or the grid's
                // next edit of it would be refused as stale.
                EXPECT_EQ(nova->versao, valorManut(QStringLiteral("SELECT md5(receber::text) FROM receber WHERE lancamento = 1")).toString());
                // Leaves only the callback; the loop goes on with the next round.
                return;
            }
            ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
            // The version sent is still the one first listed. It is valid because the failed try
            // changed nothing in the row.
            EXPECT_TRUE(GravarCelula(rede, linhas[0], QStringLiteral("historico"), QStringLiteral("HISTORICO PELA REDE")));
        });
    }
}

// A title received at the counter, or a payable paid by the cash or a batch, is not set open by hand
// in the maintenance (it would stand open beside its receipt or payment, to be received or paid
// again): refused naming that receipt or payment, nothing written; once it is reversed, or when only
// a goods receipt names the payable, the hand's 'N' is written.
TEST(ManutencaoReceber, ReabrirAMaoSoSemRecebimentoOuPagamentoValido)
{
    fixtureManut();
    // Each title is held in its own way: receivable 2 by receipt 80, payable 9381 by cash entry
    // 81, payable 9382 by batch 82. Payable 9383 is named by goods receipt 9390 alone. The cash
    // tables were emptied by the fixture just before, so 80 and 81 are free.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM pagamentos2; DELETE FROM pagamentos1; DELETE FROM entrad1 WHERE numero = 9390; "
                                       "DELETE FROM pagar WHERE lancamento BETWEEN 9381 AND 9383; "
                                       "INSERT INTO caimov1 (lancamento, operacao, estornado) VALUES (80, 'R', 'N'), (81, 'G', 'N'); "
                                       "INSERT INTO caimov2 (lancamento, lanc_receber) VALUES (80, 2); "
                                       "INSERT INTO caimov2 (lancamento, lanc_pagar) VALUES (81, 9381); "
                                       "INSERT INTO pagamentos1 (lancamento, data, total, estornado) VALUES (82, '2026-03-20', 40, 'N'); "
                                       "INSERT INTO pagamentos2 (lancamento, lanc_pagar, valor, tipo_rec_parc) VALUES (82, 9382, 40, 'T'); "
                                       "INSERT INTO pagar (lancamento, codigo_fornecedor, documento, vencimento, valor, pago, data_pagto, "
                                       "valor_pago) VALUES (9381, 1, 1, '2026-03-10', 30, 'S', '2026-03-20', 30), (9382, 1, 2, "
                                       "'2026-03-10', 40, 'S', '2026-03-20', 40), (9383, 1, 3, '2026-03-10', 50, 'S', '2026-03-20', 50); "
                                       "INSERT INTO entrad1 (numero, pagar) VALUES (9390, 9383)"),
                        conexaoManut());
    const auto linhaDe = [](const char* tabela, int lancamento) {
        return LinhaManutencao{lancamento, valorManut(QStringLiteral("SELECT md5(%1::text) FROM %1 WHERE lancamento = %2")
                                                          .arg(QLatin1String(tabela))
                                                          .arg(lancamento))
                                               .toString()};
    };
    // When recusa is null the title is expected to open at once, and the refusal and the reversal
    // are both skipped.
    struct Caso {
        const char* tabela;
        int lancamento;
        const char* coluna;
        const char* recusa;  // nullptr: written
        const char* estorno; // the reversal that frees it
    };
    const Caso casos[] = {
        {"receber", 2, "recebido", "recebimento 80", "UPDATE caimov1 SET estornado = 'S' WHERE lancamento = 80"},
        {"pagar", 9381, "pago", "caixa (lançamento 81)", "UPDATE caimov1 SET estornado = 'S' WHERE lancamento = 81"},
        {"pagar", 9382, "pago", "lote 82", "UPDATE pagamentos1 SET estornado = 'S' WHERE lancamento = 82"},
        {"pagar", 9383, "pago", nullptr, nullptr}};
    // Writes 'N' through the maintenance the table belongs to; receivables and payables each have
    // their own GravarCelula.
    const auto gravar = [](const Caso& c, const LinhaManutencao& l) {
        return QLatin1String(c.tabela) == QLatin1String("receber")
                   ? GravarCelula(conexaoManut(), l, QString::fromLatin1(c.coluna), QStringLiteral("N"))
                   : ManutencaoPagar::GravarCelula(conexaoManut(), l, QString::fromLatin1(c.coluna), QStringLiteral("N"));
    };
    const auto estado = [](const Caso& c) {
        return valorManut(QStringLiteral("SELECT %1 FROM %2 WHERE lancamento = %3")
                              .arg(QLatin1String(c.coluna), QLatin1String(c.tabela))
                              .arg(c.lancamento))
            .toString();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lancamento);
        // A held title goes through the whole path: refused, found unchanged, its receipt or
        // payment reversed, then written by the same call that was refused.
        if (c.recusa) {
            try {
                gravar(c, linhaDe(c.tabela, c.lancamento));
                ADD_FAILURE() << "aceito";
            } catch (const EManutencaoRecusada& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.recusa))) << e.what();
            }
            EXPECT_EQ(estado(c), QStringLiteral("S"));
            // The reversal marks just the receipt or payment. The title itself stays 'S' until the
            // write that follows.
            funcoes::ExecuteSQL(QString::fromLatin1(c.estorno), conexaoManut());
        }
        // The row is read again right before the write, so a refusal here could not be put down to
        // an old version.
        EXPECT_TRUE(gravar(c, linhaDe(c.tabela, c.lancamento)));
        EXPECT_EQ(estado(c), QStringLiteral("N"));
    }
}

// A delete whose commit's answer is lost (a receivable, a payable, an expense category): the row is
// gone and the delete is told done, not failed.
TEST(ManutencaoReceber, ExclusaoCujoCommitSePerdeEDitaFeita)
{
    fixtureManut();
    // The fixture covers receivables only, so the payable and the category with no use are
    // prepared here, under keys of their own.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM pagar WHERE lancamento = 9301; INSERT INTO pagar (lancamento, valor, pago) "
                                       "VALUES (9301, 10, 'N'); DELETE FROM despesas WHERE codigo = 9302; INSERT INTO despesas "
                                       "(codigo, nome) VALUES (9302, 'SEM USO')"),
                        conexaoManut());
    // Besides the delete, each case gives the table, the key column and the key by which the row
    // is looked for afterwards.
    struct Caso {
        const char* tabela;
        const char* chave;
        int valor;
        std::function<void(QSqlDatabase)> excluir;
    };
    const Caso casos[] = {
        {"receber", "lancamento", 1,
         [](QSqlDatabase db) { ExcluirReceber(db, linhaAtual("receber", 1)); }},
        {"pagar", "lancamento", 9301,
         [](QSqlDatabase db) { ManutencaoPagar::ExcluirPagar(db, linhaAtual("pagar", 9301)); }},
        {"despesas", "codigo", 9302, [](QSqlDatabase db) { Categorias::ExcluirCategoria(db, Categorias::Despesas(), 9302); }}};
    qvrtest::ProxyCommit proxy;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("exclusao_proxy"), [&](QSqlDatabase rede) {
            proxy.CortarProximoCommit();
            // The commit did its work and only its answer was lost, so the delete must find that
            // out for itself; letting the connection error through would tell the clerk the row is
            // still there.
            EXPECT_NO_THROW(c.excluir(rede));
            // Without this check an ordinary delete, with no answer lost, would pass as well.
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
        });
        EXPECT_EQ(valorManut(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                                 .arg(QLatin1String(c.tabela), QLatin1String(c.chave))
                                 .arg(c.valor))
                      .toInt(),
                  0);
    }
}

// A receivable or payable deleted from a list read before another station corrected it (a new
// amount) is not deleted with that correction: refused naming it, nothing deleted; read again, it is.
TEST(ManutencaoReceber, ExclusaoDeUmaListaAntigaNaoApagaOQueOutraEstacaoMudou)
{
    struct Caso {
        const char* tabela;
        int lancamento;
        const char* nome;  // how the refusal names it
        std::function<void(QSqlDatabase, const LinhaManutencao&)> excluir;
    };
    // The two refusals word the record differently, so each case carries the beginning of its own
    // message.
    const Caso casos[] = {
        {"receber", 3, "O lançamento 3 (documento 11/1/1) foi alterado em outra estação",
         [](QSqlDatabase db, const LinhaManutencao& l) { ExcluirReceber(db, l); }},
        {"pagar", 9311, "A conta 9311 foi alterada em outra estação",
         [](QSqlDatabase db, const LinhaManutencao& l) { ManutencaoPagar::ExcluirPagar(db, l); }}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        fixtureManut();
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM pagar WHERE lancamento = 9311; INSERT INTO pagar (lancamento, "
                                           "codigo_fornecedor, documento, vencimento, valor, pago) VALUES (9311, 1, 5, "
                                           "'2026-05-01', 70, 'N')"),
                            conexaoManut());
        const QString tabela = QString::fromLatin1(c.tabela);
        // The list as this station read it, taken before the other one changes the amount.
        const LinhaManutencao listada = linhaAtual(c.tabela, c.lancamento);
        // A second session plays the other station. Its update is committed at once and the
        // connection closed, so the delete meets a changed row and not a locked one.
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("manutencao_outra_estacao_valor"));
        funcoes::ExecuteSQL(QStringLiteral("UPDATE %1 SET valor = 95 WHERE lancamento = %2").arg(tabela).arg(c.lancamento),
                            outra);
        outra.close();
        try {
            c.excluir(conexaoManut(), listada);
            ADD_FAILURE() << "excluído";
        } catch (const EManutencaoRecusada& e) {
            // The beginning must name the record and the end must say that nothing was deleted;
            // what stands between them is left free.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.nome))) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QStringLiteral("Nada foi excluído."))) << e.what();
        }
        // The other station's 95.00 is still there: the refusal kept both the row and its
        // correction.
        EXPECT_EQ(valorManut(QStringLiteral("SELECT valor::text FROM %1 WHERE lancamento = %2").arg(tabela).arg(c.lancamento))
                      .toString(),
                  QStringLiteral("95.00"));
        // The same call on the same row, with the version read again: the old version was the sole
        // obstacle.
        c.excluir(conexaoManut(), linhaAtual(c.tabela, c.lancamento));
        EXPECT_EQ(valorManut(QStringLiteral("SELECT count(*) FROM %1 WHERE lancamento = %2").arg(tabela).arg(c.lancamento))
                      .toInt(),
                  0);
    }
}

// The customer's code typed in its cell: the name follows it; an unknown code writes nothing and is
// named; a blank code clears both.
TEST(ManutencaoReceber, CodigoDoClienteLevaONome)
{
    fixtureManut();
    // Code 72 is deleted and not inserted again, which makes it the unknown code of this test; 71
    // is the one that exists.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo IN (71, 72); INSERT INTO clientes (codigo, nome) "
                                       "VALUES (71, 'JOANA PRADO')"),
                        conexaoManut());
    auto linhas = listar(std::nullopt, std::nullopt, FiltroReceber::Todas);
    ASSERT_EQ(linhas.size(), 3u);
    // Nulls are shown as "-", since joining a null with || would make the whole text null and hide
    // which of the two was blank.
    const auto nomeDe1 = [] {
        return valorManut(QStringLiteral("SELECT COALESCE(codigo_cliente::text, '-') || '|' || COALESCE(nome_cliente, '-') "
                                         "FROM receber WHERE lancamento = 1"))
            .toString();
    };
    const QString antes = nomeDe1();
    try {
        GravarCelula(conexaoManut(), linhas[0], QStringLiteral("codigo_cliente"), QStringLiteral("72"));
        ADD_FAILURE();
    } catch (const EManutencaoRecusada& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kCodigoNaoEncontrado);
    }
    // Neither the code nor the name changed, so the code is looked up before anything is written.
    EXPECT_EQ(nomeDe1(), antes);
    // The listed version still serves, because the refused code left the row as it was.
    const auto nova = GravarCelula(conexaoManut(), linhas[0], QStringLiteral("codigo_cliente"), QStringLiteral("71"));
    ASSERT_TRUE(nova);
    EXPECT_EQ(nomeDe1(), QStringLiteral("71|JOANA PRADO"));
    // The write of code 71 changed the row, so the next one needs the version it returned.
    linhas[0].versao = nova->versao;
    ASSERT_TRUE(GravarCelula(conexaoManut(), linhas[0], QStringLiteral("codigo_cliente"), QString()));
    EXPECT_EQ(nomeDe1(), QStringLiteral("-|-"));
    EXPECT_FALSE(ColunaEditavel(QStringLiteral("nome_cliente"), true, false)) << "filled from the code";
}

// A typed cell the grid refuses is told to the interlocutor the form handed it, and nothing is written.
TEST(ManutencaoReceber, GradeDizARecusaAQuemAFormaDeu)
{
    // The columns of the grid are numbered in this order, from 0 to 2, and the cases below use
    // those numbers. The caption is what the messages quote.
    Financeiro::ModeloGradeVersao m(conexaoManut(), QStringLiteral("receber"),
                                    {{"Vencimento", "vencimento", Financeiro::TipoColunaGrade::Data},
                                     {"Valor", "valor", Financeiro::TipoColunaGrade::Valor},
                                     {"Parcela", "parcela", Financeiro::TipoColunaGrade::Inteiro}});
    platform::InterlocutorRoteiro quem;
    m.usarInterlocutor(quem);
    int gravacoes = 0;
    bool recusar = false;
    // Takes the place of the write: it counts the calls that get through, or refuses as the
    // maintenance does. No table is touched in this test.
    m.gravar = [&](const Financeiro::LinhaVersao&, const QString&, const QVariant&) -> std::optional<Financeiro::LinhaGravada> {
        if (recusar) throw Financeiro::EManutencaoRecusada(QStringLiteral("Lançamento 7 já recebido."));
        ++gravacoes;
        return std::nullopt;
    };
    // One row made of constants. The version and the key come along with the three columns shown,
    // as in the real listings.
    m.Carregar(QStringLiteral("SELECT 'x' AS versao_linha, 7 AS lancamento, DATE '2026-03-01' AS vencimento, "
                              "50 AS valor, 1 AS parcela"),
               {});
    ASSERT_EQ(m.rowCount(), 1);
    struct Caso {
        int coluna;
        const char* digitado;
        bool recusa;
        const char* dito;
    };
    // The first three are stopped by the column's type, before any write is tried; 31 February
    // looks like a date but does not exist. The last is a good amount, so it reaches the write,
    // whose refusal must be told in its own words.
    const Caso casos[] = {
        {0, "31/02/2026", false, "Data inválida em \"Vencimento\" !"},
        {1, "dez", false, "Valor inválido em \"Valor\" !"},
        {2, "1a", false, "Digite apenas números em \"Parcela\" !"},
        {1, "10,00", true, "Lançamento 7 já recebido."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Cleared for each case, so that the single line expected below belongs to the cell just
        // typed.
        quem.limpar();
        recusar = c.recusa;
        // The refusal thrown by the write must not leave setData: it becomes a false result and an
        // alert.
        EXPECT_FALSE(m.setData(m.index(0, c.coluna), QString::fromUtf8(c.digitado), Qt::EditRole));
        ASSERT_EQ(quem.falas().size(), 1u);
        EXPECT_EQ(quem.falas()[0].tipo, platform::Interlocutor::Tipo::Alerta);
        EXPECT_EQ(quem.falas()[0].texto, QString::fromUtf8(c.dito));
    }
    // The count goes up only after the refusal has been passed, so 0 means that no typed value was
    // accepted for writing.
    EXPECT_EQ(gravacoes, 0);
}
