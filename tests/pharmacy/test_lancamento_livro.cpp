// The controlled-medicine book's postings on a real database: one table of cases (kind, post or
// reverse, stock enough or short, line present or absent, a pair held twice) each compared with a
// snapshot of the whole database; a failure between two items leaves nothing; two connections on
// one lot queue; a posted loss is not deleted; a second line of one pair is refused.
#include "apoio_farmacia.h"
#include "pharmacy/livro/itens_livro.h"
#include "pharmacy/livro/lancamento_livro.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using farmacia::Movimento;

using namespace farmaciatest;

namespace {


// Empties the movement and stock tables that these tests write to. Items go before their headers,
// the order a foreign key from item to header would need. Launch numbers are not reset here, so
// the tests use the number that movimento returns and never assume one.
void limpar()
{
    sql(QStringLiteral("DELETE FROM entrada2_sngpc; DELETE FROM entrada1_sngpc; DELETE FROM vendas2_sngpc; "
                       "DELETE FROM vendas1_sngpc; DELETE FROM perdas; DELETE FROM inventario"));
}

// Drops or restores the unique key on (nrm, lote), so that a test can hold a pair twice. Both
// directions can be repeated: the drop uses IF EXISTS and the add first asks whether the key is
// there. PostgreSQL refuses to add the key while repeated pairs exist, so a caller deletes them
// before passing false.
void semChave(bool sem)
{
    if (sem)
        qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE inventario DROP CONSTRAINT IF EXISTS inventario_nrm_lote_key"),
                                   conexao());
    else if (!funcoes::ConstraintExiste(QStringLiteral("inventario"), QStringLiteral("inventario_nrm_lote_key"), conexao()))
        qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE inventario ADD CONSTRAINT inventario_nrm_lote_key UNIQUE (nrm, lote)"),
                                   conexao());
}

// Inserts one stock line. The quantity travels as text and is cast by the server, so no binary
// floating point touches it. Everything but the pair and the quantity is fixed, and
// data_inventario is left unset.
void linha(const QString& nrm, const QString& lote, const QString& qtd)
{
    sql(QStringLiteral("INSERT INTO inventario (codigo_barra, nrm, descricao, quantidade, lote, classe_terapeutica, un, "
                       "apresentacao, validade) VALUES (789, :n, 'AMOXICILINA 500', CAST(:q AS NUMERIC), :l, 1, 1, 'CX 21', "
                       "'2027-05-31')"),
        {{QStringLiteral(":n"), nrm}, {QStringLiteral(":l"), lote}, {QStringLiteral(":q"), qtd}});
}

// A movement of the kind with items (nrm, lot, quantity); its launch number.
int movimento(Movimento tipo, const char* lancado, const QList<std::tuple<QString, QString, QString>>& itens)
{
    // The flag is written straight into the row and no stock moves. A movement created with "S"
    // therefore counts as posted while inventario still holds just what linha put there, which is
    // the starting point of the reversal cases.
    const QString l = QString::fromLatin1(lancado);
    // A loss is header and item in one row, so only the first tuple is used and the list must not
    // be empty.
    if (tipo == Movimento::Perda) {
        const auto& [n, lo, q] = itens.first();
        return valor(QStringLiteral("INSERT INTO perdas (nrm, lote, qtd, data_perda, motivo_perda, lancado, un) VALUES "
                                    "(:n, :l, CAST(:q AS NUMERIC), '2026-12-01', 2, :s, 1) RETURNING lancamento"),
                     {{QStringLiteral(":n"), n}, {QStringLiteral(":l"), lo}, {QStringLiteral(":q"), q}, {QStringLiteral(":s"), l}})
            .toInt();
    }
    // For an entry or a sale the header is inserted first, because each item row carries the
    // launch number that RETURNING gives back.
    int lanc = 0;
    if (tipo == Movimento::Entrada) {
        lanc = valor(QStringLiteral("INSERT INTO entrada1_sngpc (numeronotafiscal, datanotafiscal, cnpj, dta_recebe, lancado) "
                                    "VALUES (123, '2026-12-01', '11.222.333/0001-81', '2026-12-02', :s) RETURNING lancamento"),
                     {{QStringLiteral(":s"), l}})
                   .toInt();
        for (const auto& [n, lo, q] : itens)
            sql(QStringLiteral("INSERT INTO entrada2_sngpc (lancamento, codigo_barra, nrm, quantidade, validade, lote, "
                               "classe_terapeutica, un, nome_produto, apresentacao) VALUES (:c, 789, :n, CAST(:q AS NUMERIC), "
                               "'2027-05-31', :l, 1, 1, 'AMOXICILINA 500', 'CX 21')"),
                {{QStringLiteral(":c"), lanc}, {QStringLiteral(":n"), n}, {QStringLiteral(":l"), lo}, {QStringLiteral(":q"), q}});
    } else {
        lanc = valor(QStringLiteral("INSERT INTO vendas1_sngpc (tipo_receita, numero_receita, data_prescricao, data_venda, "
                                    "lancado, uso_medicamento) VALUES (5, 'R1', '2026-12-01', '2026-12-02', :s, 1) "
                                    "RETURNING lancamento"),
                     {{QStringLiteral(":s"), l}})
                   .toInt();
        for (const auto& [n, lo, q] : itens)
            sql(QStringLiteral("INSERT INTO vendas2_sngpc (lancamento, nrm, lote, qtd, uso_prolongado, un, descricao) VALUES "
                               "(:c, :n, :l, CAST(:q AS NUMERIC), 'N', 1, 'AMOXICILINA 500')"),
                {{QStringLiteral(":c"), lanc}, {QStringLiteral(":n"), n}, {QStringLiteral(":l"), lo}, {QStringLiteral(":q"), q}});
    }
    return lanc;
}

// Joins the quantities of all lines of the pair in pk order, so a repeated pair would show as
// "5.00,5.00" instead of passing for one line. An aggregate over no rows still returns one row
// holding null, hence the null test that turns it into "-".
QString estoque(const QString& nrm = QStringLiteral("1000"), const QString& lote = QStringLiteral("L1"))
{
    QSqlQuery q(conexao());
    funcoes::Executa(q, QStringLiteral("SELECT string_agg(quantidade::text, ',' ORDER BY pk) FROM inventario "
                                       "WHERE nrm = :n AND lote = :l"),
                     {{QStringLiteral(":n"), nrm}, {QStringLiteral(":l"), lote}});
    return q.next() && !q.value(0).isNull() ? q.value(0).toString() : QStringLiteral("-");
}

// Reads the flag back from the movement's own table. The table name comes from Descricao and is
// put into the text with arg, since SQL cannot bind an identifier; the launch number is bound.
QString lancado(Movimento tipo, int lanc)
{
    return valor(QStringLiteral("SELECT lancado FROM %1 WHERE lancamento = :l").arg(QString::fromLatin1(farmacia::Descricao(tipo).tabela)),
                 {{QStringLiteral(":l"), lanc}})
        .toString();
}

// The stock found before the call. Duplo is possible only while the unique key is dropped.
enum Saldo { Suficiente, Curto, SemLinha, Duplo };

// One row of the table. Exactly one of fim and recusa is set: a non-null recusa sends the case
// down the refusal branch, where fim is not read.
struct Caso {
    Movimento tipo;
    bool lancar;
    Saldo saldo;      // the line holds 5 (enough for 3), 2 (short), no line, or two lines of 5
    const char* fim;  // the stock afterwards ("-": no line), or nullptr when refused
    // The full text of the expected refusal, or nullptr when the call must succeed.
    const char* recusa;
};

// Refusals are compared as whole strings, accents and spacing included, so a change of wording in
// the posting code must be repeated here.
const char* const kSemSaldoVenda = "Impossível lançar, quantidade de saída maior que a do inventário!";
// Expected when an entry's reversal would take out more than the stock holds, 2 - 3 for example,
// and also when the pair has no line at all.
const char* const kSaidaEntrada = "Impossivel prosseguir! Já existe uma saida deste medicamento, verifique!";
const char* const kDuplo = "O medicamento de registro 1000, lote L1, tem 2 linhas no inventário. "
                           "Deixe uma só linha deste lote no inventário antes de prosseguir.";

// Every item moves 3 of the pair (1000, L1).
const Caso kCasos[] = {
    {Movimento::Entrada, true, Suficiente, "8.00", nullptr},
    {Movimento::Entrada, true, Curto, "5.00", nullptr},
    {Movimento::Entrada, true, SemLinha, "3.00", nullptr},
    {Movimento::Entrada, true, Duplo, nullptr, kDuplo},
    {Movimento::Entrada, false, Suficiente, "2.00", nullptr},
    {Movimento::Entrada, false, Curto, nullptr, kSaidaEntrada},
    {Movimento::Entrada, false, SemLinha, nullptr, kSaidaEntrada},
    {Movimento::Entrada, false, Duplo, nullptr, kDuplo},
    {Movimento::Venda, true, Suficiente, "2.00", nullptr},
    {Movimento::Venda, true, Curto, nullptr, kSemSaldoVenda},
    {Movimento::Venda, true, SemLinha, nullptr, kSemSaldoVenda},
    {Movimento::Venda, true, Duplo, nullptr, kDuplo},
    {Movimento::Venda, false, Suficiente, "8.00", nullptr},
    {Movimento::Venda, false, Curto, "5.00", nullptr},
    {Movimento::Venda, false, SemLinha, "-", nullptr},
    {Movimento::Venda, false, Duplo, nullptr, kDuplo},
    {Movimento::Perda, true, Suficiente, "2.00", nullptr},
    {Movimento::Perda, true, Curto, "-1.00", nullptr},
    {Movimento::Perda, true, SemLinha, "-", nullptr},
    {Movimento::Perda, true, Duplo, nullptr, kDuplo},
    {Movimento::Perda, false, Suficiente, "8.00", nullptr},
    {Movimento::Perda, false, Curto, "5.00", nullptr},
    {Movimento::Perda, false, SemLinha, "-", nullptr},
    {Movimento::Perda, false, Duplo, nullptr, kDuplo},
};

// Each case builds its stock and movement, calls Lancar or Estornar once and checks message,
// stock, flag and untouched tables. Posting an entry or reversing a sale adds 3 (5 becomes 8.00);
// the opposite directions subtract (5 becomes 2.00). A short sale is refused, while a short loss
// goes through and leaves 2 - 3 = -1.00. With no line, an entry creates one of 3.00, whereas a
// loss, or a sale's reversal, succeeds and creates none.
TEST(LivroControlados, TabelaDeCasos)
{
    int n = 0;
    for (const Caso& c : kCasos) {
        // Cases count from 0 in table order, so a failure message leads to its row in kCasos.
        SCOPED_TRACE(testing::Message() << "caso " << n++);
        // The rows must go before the key is touched: a Duplo case leaves two equal pairs behind,
        // and restoring the key over them would fail.
        limpar();
        semChave(c.saldo == Duplo);
        if (c.saldo == Suficiente || c.saldo == Duplo) linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
        // The second line of the same pair, accepted only because semChave(true) ran just before.
        if (c.saldo == Duplo) linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
        if (c.saldo == Curto) linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("2"));
        // the entry and the sale carry the 3 as two items of one pair
        const QList<std::tuple<QString, QString, QString>> itens =
            c.tipo == Movimento::Perda
                ? QList<std::tuple<QString, QString, QString>>{{QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("3")}}
                : QList<std::tuple<QString, QString, QString>>{{QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("1")},
                                                                {QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("2")}};
        // A posting starts from "N" and a reversal from "S"; with the opposite flag the call would
        // be refused as changed at another station before the stock was looked at.
        const int lanc = movimento(c.tipo, c.lancar ? "N" : "S", itens);
        // Taken after the setup, so that any difference found later comes from the call under test
        // alone.
        const auto antes = qvrtest::Retratar(conexao());
        QString msg;
        try {
            msg = c.lancar ? farmacia::Lancar(conexao(), c.tipo, lanc) : farmacia::Estornar(conexao(), c.tipo, lanc);
        } catch (const farmacia::ERecusaLivro& e) {
            msg = QStringLiteral("recusa: ") + e.Message();
        }
        const auto depois = qvrtest::Retratar(conexao());
        if (c.recusa) {
            EXPECT_EQ(msg, QStringLiteral("recusa: ") + QString::fromUtf8(c.recusa));
            // A refusal must leave every table in the snapshot as it was, the movement's flag
            // included.
            EXPECT_EQ(qvrtest::Diferencas(antes, depois), QStringList());
            continue;
        }
        // A loss answers with the same text for posting and reversal; entry and sale have a
        // separate text for the reversal.
        EXPECT_EQ(msg, QString::fromUtf8(c.lancar ? "Lancado com sucesso!"
                                                  : (c.tipo == Movimento::Perda ? "Lancado com sucesso!" : "Estornado com sucesso!")));
        EXPECT_EQ(estoque(), QString::fromLatin1(c.fim));
        EXPECT_EQ(lancado(c.tipo, lanc), c.lancar ? QStringLiteral("S") : QStringLiteral("N"));
        // The stock and the movement's header table are expected to change and are left out of the
        // comparison. Everything else, the item tables of entry and sale included, must be
        // identical.
        EXPECT_EQ(qvrtest::Diferencas(antes, depois, {QStringLiteral("inventario"),
                                                     QString::fromLatin1(farmacia::Descricao(c.tipo).tabela)}),
                  QStringList());
    }
    // Same order as inside the loop: the last case is a Duplo, so its lines are deleted before the
    // key returns for the tests that follow.
    limpar();
    semChave(false);
}

// When the pair has no stock line, posting an entry builds one from the item, so bar code,
// description, class, unit, presentation and expiry are compared one by one with what movimento
// wrote.
TEST(LivroControlados, NovaLinhaDaEntradaLevaOItem)
{
    limpar();
    const int lanc = movimento(Movimento::Entrada, "N", {{QStringLiteral("1000"), QStringLiteral("L9"), QStringLiteral("4")}});
    farmacia::Lancar(conexao(), Movimento::Entrada, lanc);
    QSqlQuery q(conexao());
    funcoes::Executa(q, QStringLiteral("SELECT codigo_barra, descricao, quantidade::text, classe_terapeutica, un, apresentacao, "
                                       "validade, data_inventario FROM inventario WHERE nrm = '1000' AND lote = 'L9'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 789);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("AMOXICILINA 500"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("4.00"));
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("CX 21"));
    EXPECT_EQ(q.value(6).toDate(), QDate(2027, 5, 31));
    // The new line gets no inventory date; a posting does not fill it in.
    EXPECT_TRUE(q.value(7).isNull());
    // a second entry of the pair adds to the line
    const int outra = movimento(Movimento::Entrada, "N", {{QStringLiteral("1000"), QStringLiteral("L9"), QStringLiteral("1.5")}});
    // 4 + 1.5 = 5.50 in a single string, which also proves that no second line was made: that
    // would read "4.00,1.50".
    farmacia::Lancar(conexao(), Movimento::Entrada, outra);
    EXPECT_EQ(estoque(QStringLiteral("1000"), QStringLiteral("L9")), QStringLiteral("5.50"));
}

// Each refusal is checked four ways: the exception type, its exact text, an unchanged database and
// no transaction left open. One stock line of 5 serves all the rows, which works because no row
// may move it.
TEST(LivroControlados, RecusasAntesDeQualquerMudanca)
{
    limpar();
    linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
    // The flag is the state stored in the database and lancar the operation asked for; a pair that
    // does not fit together, such as posting what is already "S", gives the "changed at another
    // station" rows.
    struct Recusa {
        Movimento tipo;
        const char* lancado;
        bool lancar;
        QList<std::tuple<QString, QString, QString>> itens;
        QString msg;
    };
    // In the two-item sale, 1000/L1 has 5 and could give 1, but 2000/L2 has no line, so the whole
    // sale is refused. The long lot has 21 characters, one above the limit of 20, and its valid
    // first item must not be posted either.
    const Recusa recusas[] = {
        // posted elsewhere since the list read it
        {Movimento::Venda, "S", true, {{"1000", "L1", "1"}}, farmacia::kMsgAlteradoOutraEstacao},
        {Movimento::Entrada, "N", false, {{"1000", "L1", "1"}}, farmacia::kMsgAlteradoOutraEstacao},
        {Movimento::Perda, "S", true, {{"1000", "L1", "1"}}, farmacia::kMsgAlteradoOutraEstacao},
        // no items
        {Movimento::Entrada, "N", true, {}, QStringLiteral("Está entrada não contem  nenhum produto!")},
        {Movimento::Venda, "N", true, {}, QStringLiteral("Está entrada não contem  nenhum produto!")},
        // the second item is short: the first moved nothing
        {Movimento::Venda, "N", true, {{"1000", "L1", "1"}, {"2000", "L2", "1"}},
         QStringLiteral("Impossível lançar, quantidade de saída maior que a do inventário!")},
        // a lot the agency refuses
        {Movimento::Entrada, "N", true, {{"1000", "L1", "1"}, {"1000", "LOTE-DE-VINTE-E-UM-CA", "1"}},
         QStringLiteral("O lote LOTE-DE-VINTE-E-UM-CA tem mais de 20 caracteres, o que o SNGPC não aceita!")},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.msg.toStdString());
        int lanc = 0;
        // For a movement without items, one placeholder item is inserted with the header and then
        // deleted through the item table that Descricao names, which leaves the bare header.
        if (r.itens.isEmpty()) {
            lanc = movimento(r.tipo, r.lancado, {{"x", "x", "1"}});
            sql(QStringLiteral("DELETE FROM %1 WHERE lancamento = :l").arg(QString::fromLatin1(farmacia::Descricao(r.tipo).tabelaItens)),
                {{QStringLiteral(":l"), lanc}});
        } else {
            lanc = movimento(r.tipo, r.lancado, r.itens);
        }
        const auto antes = qvrtest::Retratar(conexao());
        try {
            r.lancar ? farmacia::Lancar(conexao(), r.tipo, lanc) : farmacia::Estornar(conexao(), r.tipo, lanc);
            // Reached only when the call returns, that is, when the refusal did not happen.
            ADD_FAILURE() << "aceito";
        } catch (const farmacia::ERecusaLivro& e) {
            EXPECT_EQ(e.Message(), r.msg);
        }
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexao())), QStringList());
        // The connection is shared by all rows. A transaction left open by one refusal would
        // swallow the setup of the next row.
        EXPECT_EQ(funcoes::ProfundidadeTransacao(conexao()), 0);
    }
}

// A database failure on the second item (a new line refused by the server) undoes the first item's update.
TEST(LivroControlados, FalhaEntreDoisItensNaoDeixaNada)
{
    limpar();
    linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
    // The trigger fires on INSERT alone and only for nrm 'FALHA'. The first item updates an
    // existing line and passes; the second has no line, needs an insert and fails inside the
    // server.
    qvrtest::comoAdministrador(QStringLiteral("CREATE OR REPLACE FUNCTION livro_teste_falha() RETURNS trigger AS $$ BEGIN "
                                              "RAISE EXCEPTION 'falha de teste'; END $$ LANGUAGE plpgsql; CREATE TRIGGER "
                                              "livro_teste_falha BEFORE INSERT ON inventario FOR EACH ROW WHEN (NEW.nrm = "
                                              "'FALHA') EXECUTE FUNCTION livro_teste_falha()"),
                               conexao());
    // Without a rollback the first item would leave 5 + 2 = 7 in stock.
    const int lanc = movimento(Movimento::Entrada, "N", {{"1000", "L1", "2"}, {"FALHA", "L1", "2"}});
    const auto antes = qvrtest::Retratar(conexao());
    // A server failure comes out as EDatabaseError, not as ERecusaLivro, which is kept for
    // refusals by the book's own rules.
    EXPECT_THROW(farmacia::Lancar(conexao(), Movimento::Entrada, lanc), EDatabaseError);
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexao())), QStringList());
    // The checks above are EXPECTs, so a mismatch still reaches this cleanup. The trigger goes
    // first because it depends on the function.
    qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER livro_teste_falha ON inventario; DROP FUNCTION livro_teste_falha()"),
                               conexao());
}

// Another station holds the lot's line: the sale waits for it and then moves the stock it left.
TEST(LivroControlados, DuasConexoesNumLoteUmaEspera)
{
    limpar();
    linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
    const int lanc = movimento(Movimento::Venda, "N", {{"1000", "L1", "3"}});
    // Tells the main thread that the row lock is held. It is atomic because both threads touch it
    // without any other synchronisation.
    std::atomic<bool> travada{false};
    std::thread outra([&] {
        {
            // Qt allows a connection to be used only in the thread that created it, so the thread
            // opens its own. The inner block destroys query and handle before removeDatabase,
            // which must not run while either is alive.
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("livro_outra"));
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN"));
            q.exec(QStringLiteral("SELECT pk FROM inventario WHERE nrm = '1000' AND lote = 'L1' FOR UPDATE"));
            // Set only after the SELECT ... FOR UPDATE has returned; set earlier, the sale could
            // reach the line first and there would be no wait to measure.
            travada = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            q.exec(QStringLiteral("UPDATE inventario SET quantidade = quantidade - 1 WHERE nrm = '1000' AND lote = 'L1'"));
            q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("livro_outra"));
    });
    while (!travada) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(farmacia::Lancar(conexao(), Movimento::Venda, lanc), QStringLiteral("Lancado com sucesso!"));
    // The lock lasts about 600 ms from the flag, and the main thread may notice it some
    // milliseconds late. The bound of 400 leaves room for that and still tells a real wait from an
    // immediate return.
    EXPECT_GE(t.elapsed(), 400);
    outra.join();
    // 5 - 1 by the other station, then - 3 by the sale. A sale working from the quantity before
    // the wait would have left 2.00.
    EXPECT_EQ(estoque(), QStringLiteral("1.00"));
}

// A posting or a reversal whose commit's answer is lost is read back and told as done, the stock
// moved once: told as failed, the clerk would post again and be refused as "changed at another
// station", or reverse what was posted.
TEST(LivroControlados, RespostaDoCommitPerdida)
{
    // Setup and checks go through conexao(); only Lancar and Estornar use the connection that runs
    // through the proxy, so what is read back does not depend on the cut link.
    limpar();
    linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
    const int venda = movimento(Movimento::Venda, "N", {{QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("3")}});
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("livro_proxy"), [&](QSqlDatabase db) {
        // The steps build on each other: the sale takes 5 to 2.00 and sets "S", and the reversal
        // needs that "S" to bring back 5.00 and "N".
        const std::tuple<bool, const char*, const char*, const char*> passos[] = {
            {true, "Lancado com sucesso!", "S", "2.00"}, {false, "Estornado com sucesso!", "N", "5.00"}};
        for (const auto& [lancar, mensagem, flag, saldo] : passos) {
            SCOPED_TRACE(mensagem);
            const int cortes = proxy.Cortes();
            // Armed anew for each step, since it concerns the next commit only.
            proxy.CortarProximoCommit();
            QString dito;
            EXPECT_NO_THROW(dito = lancar ? farmacia::Lancar(db, Movimento::Venda, venda) : farmacia::Estornar(db, Movimento::Venda, venda));
            // Proves that the commit really was cut, exactly once. Without this check the step
            // would also pass on an undisturbed connection.
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            EXPECT_EQ(dito, QString::fromUtf8(mensagem));
            EXPECT_EQ(lancado(Movimento::Venda, venda), QString::fromLatin1(flag));
            EXPECT_EQ(estoque(), QString::fromLatin1(saldo));
        }
    });
}

// Walks one loss through posting (5 to 3), a refused deletion, reversal (back to 5) and an
// accepted deletion. The stock of 5.00 at the end shows that the deletion itself moves nothing.
TEST(LivroControlados, ExclusaoSoDoQueNaoFoiLancado)
{
    limpar();
    linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
    const int perda = movimento(Movimento::Perda, "N", {{"1000", "L1", "2"}});
    farmacia::Lancar(conexao(), Movimento::Perda, perda);
    try {
        farmacia::Excluir(conexao(), Movimento::Perda, perda);
        ADD_FAILURE() << "excluída";
    } catch (const farmacia::ERecusaLivro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Perda lançada, impossivel excluir! Estorne-a antes de excluir."));
    }
    farmacia::Estornar(conexao(), Movimento::Perda, perda);
    farmacia::Excluir(conexao(), Movimento::Perda, perda);
    // No row gives an invalid QVariant, so this asserts that the loss is gone.
    EXPECT_FALSE(valor(QStringLiteral("SELECT 1 FROM perdas WHERE lancamento = :l"), {{QStringLiteral(":l"), perda}}).isValid());
    EXPECT_EQ(estoque(), QStringLiteral("5.00"));

    // This entry is posted by its flag alone, so the flag is set back with plain SQL; Estornar
    // would also take 2 out of a stock that never received them.
    const int entrada = movimento(Movimento::Entrada, "S", {{"1000", "L1", "2"}});
    EXPECT_THROW(farmacia::Excluir(conexao(), Movimento::Entrada, entrada), farmacia::ERecusaLivro);
    sql(QStringLiteral("UPDATE entrada1_sngpc SET lancado = 'N'"));
    farmacia::Excluir(conexao(), Movimento::Entrada, entrada);
    // Deleting an entry takes its items along with the header.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM entrada2_sngpc")).toInt(), 0);
}

// Covers the rule at both levels: the key in the database, and the check that gives a readable
// refusal before a line is saved.
TEST(LivroControlados, UmaLinhaPorParDeRegistroELote)
{
    limpar();
    // Also depends on the tests that drop the key having put it back.
    EXPECT_TRUE(funcoes::ConstraintExiste(QStringLiteral("inventario"), QStringLiteral("inventario_nrm_lote_key"), conexao()));
    linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("5"));
    const int pk = valor(QStringLiteral("SELECT pk FROM inventario")).toInt();
    EXPECT_EQ(farmacia::RecusaLinhaInventario(conexao(), QStringLiteral("1000"), QStringLiteral("L1"), 0),
              QStringLiteral("O lote L1 do medicamento de registro 1000 já está no inventário!"));
    // The last argument is the pk of the line being saved. A line does not collide with itself, so
    // its own pk passes, while 0, which matches no existing line here, is refused for the same
    // pair.
    EXPECT_EQ(farmacia::RecusaLinhaInventario(conexao(), QStringLiteral("1000"), QStringLiteral("L1"), pk), QString());
    EXPECT_EQ(farmacia::RecusaLinhaInventario(conexao(), QStringLiteral("1000"), QStringLiteral("L2"), 0), QString());
    semChave(true);
    linha(QStringLiteral("1000"), QStringLiteral("L1"), QStringLiteral("1"));
    // The pair is held twice but listed once, as "nrm / lote".
    EXPECT_EQ(farmacia::ParesRepetidos(conexao()), QStringList{QStringLiteral("1000 / L1")});
    // Removes the copy with quantity 1 and keeps the line of 5; with the pair unique again, the
    // key can be restored.
    sql(QStringLiteral("DELETE FROM inventario WHERE quantidade = 1"));
    semChave(false);
}

}  // namespace

// An item is added or deleted only while its movement is unposted: a movement posted by another
// station meanwhile refuses both and keeps its items as they were.
TEST(LivroControlados, ItensSoEmMovimentoAberto)
{
    // Adds an item to an open entry, then sets the flag by SQL as another station would and
    // expects both changes to be refused, and finally reopens the entry and deletes an item.
    limpar();
    const int entrada = movimento(Movimento::Entrada, "N", {{"1000", "L1", "2"}});
    const std::vector<farmacia::ValorItem> item = {{QStringLiteral("codigo_barra"), 789, false},
                                                   {QStringLiteral("nrm"), QStringLiteral("1000"), false},
                                                   {QStringLiteral("lote"), QStringLiteral("L2"), false},
                                                   {QStringLiteral("quantidade"), QStringLiteral("3.5"), true}};
    farmacia::IncluirItem(conexao(), Movimento::Entrada, entrada, item);
    const auto itens = farmacia::ItensDoMovimento(conexao(), Movimento::Entrada, {QStringLiteral("lote"), QStringLiteral("quantidade")},
                                                  entrada);
    // An ASSERT, because the lines below index the second item. The values come in the order of
    // the columns asked for: 0 is lote, 1 is quantidade.
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[1].valores[0].toString(), QStringLiteral("L2"));
    EXPECT_EQ(itens[1].valores[1].toString(), QStringLiteral("3.5"));

    sql(QStringLiteral("UPDATE entrada1_sngpc SET lancado = 'S'"));
    for (const bool incluir : {true, false}) {
        try {
            if (incluir) farmacia::IncluirItem(conexao(), Movimento::Entrada, entrada, item);
            else farmacia::ExcluirItem(conexao(), Movimento::Entrada, entrada, itens[0].pk);
            ADD_FAILURE() << (incluir ? "incluído" : "excluído");
        } catch (const farmacia::ERecusaLivro& e) {
            EXPECT_EQ(e.Message(), farmacia::kMsgAlteradoOutraEstacao);
        }
    }
    // Still 2: the refused inclusion added no third row and the refused deletion took none away.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM entrada2_sngpc WHERE lancamento = :l"), {{QStringLiteral(":l"), entrada}}).toInt(), 2);
    sql(QStringLiteral("UPDATE entrada1_sngpc SET lancado = 'N'"));
    // The same deletion that was refused a moment ago passes once the flag is "N" again. It
    // removes the L1 item, so only L2 remains.
    farmacia::ExcluirItem(conexao(), Movimento::Entrada, entrada, itens[0].pk);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(lote, ',') FROM entrada2_sngpc")).toString(), QStringLiteral("L2"));
}
