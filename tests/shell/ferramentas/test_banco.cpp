// The SQL console on its own connection, and the sequence repair, on PostgreSQL.
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include "platform/messagebox.h"
#include "shell/consulta_sql.h"
#include "shell/sequencias.h"
#include "shell/ui/frmarrumasequencia.h"
#include "shell/ui/frmsql.h"
#include "shell/ui/tgrade.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Runs the SQL console and the sequence repair against a live PostgreSQL server, first as plain
// objects and then through their windows. Two small helpers run statements and read single values
// directly, so results are checked apart from the code under test. The console tests compare
// backend process ids to tell one session from another. The sequence tests build tables in a known
// state, run the repair, then draw nextval or read the message box to see the outcome.
QSqlDatabase programa() { return qvrtest::openConnection(QStringLiteral("programa")); }

// Gives the first column of the first row, or an invalid QVariant when there is no row. A failed
// statement is recorded as a test failure but does not stop the caller, which then also gets an
// invalid value.
QVariant valorNoBanco(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

// ASSERT_TRUE returns from this helper only. The calling test is marked failed yet goes on with
// its next statement, so later failures may just follow from the first one.
void executar(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
}

TEST(ConsultaSQL, SoASelecaoRodaEErrosVaoParaAResposta)
{
    QSqlDatabase db = programa();
    ConsultaSQL c(db);
    QStringList log;
    c.log = [&](const QString& s) { log << s; };
    EXPECT_EQ(ConsultaSQL::TextoAExecutar(QStringLiteral("  SELECT 1  "), QString()), QStringLiteral("SELECT 1"));

    // The second argument is the selected text and wins over the full text. It is trimmed before
    // it runs, as the log check below confirms.
    ConsultaSQL::Resultado r = c.executar(QStringLiteral("SELECT 1 AS um\nSELECT 2 AS dois"), QStringLiteral(" SELECT 2 AS dois "));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(r.temLinhas);
    EXPECT_EQ(c.modelo()->record().fieldName(0), QStringLiteral("dois"));
    EXPECT_EQ(c.modelo()->rowCount(), 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("SELECT 2 AS dois")});

    // This runs after a query that filled the model, so the zero row count below proves that a
    // failure also clears the earlier result.
    r = c.executar(QStringLiteral("SELECT * FROM tabela_que_nao_existe"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("tabela_que_nao_existe"))) << r.erro.toStdString();
    EXPECT_EQ(c.modelo()->rowCount(), 0);
}

TEST(ConsultaSQL, BeginDigitadoNaoMexeNaConexaoDoPrograma)
{
    QSqlDatabase db = programa();
    // Read before the console runs its own SET, to be compared with the value found afterwards.
    const QString caminho = valorNoBanco(db, QStringLiteral("SHOW search_path")).toString();
    ConsultaSQL c(db);
    // Each PostgreSQL session has its own backend process, so different ids prove that the console
    // does not share the program's connection.
    EXPECT_NE(valorNoBanco(c.conexao(), QStringLiteral("SELECT pg_backend_pid()")), valorNoBanco(db, QStringLiteral("SELECT pg_backend_pid()")));
    // The division by zero fails inside the transaction opened by BEGIN. PostgreSQL then refuses
    // the CREATE and the later SELECT 1 until that transaction is ended.
    for (const char* s : {"BEGIN", "SET search_path TO pg_catalog", "SELECT 1/0", "CREATE TEMP TABLE tmp_console (a int)"})
        c.executar(QString::fromUtf8(s));
    // The console's own transaction failed (until the user ends it there).
    EXPECT_FALSE(c.executar(QStringLiteral("SELECT 1")).ok);
    // The program's connection is outside any transaction, with its own settings.
    QSqlQuery q(db);
    // SAVEPOINT is accepted only inside a transaction block, so its failure shows that none is
    // open here. Outside a block the error leaves nothing to roll back, and SELECT 7 still works.
    EXPECT_FALSE(q.exec(QStringLiteral("SAVEPOINT s")));
    EXPECT_EQ(valorNoBanco(db, QStringLiteral("SHOW search_path")).toString(), caminho);
    EXPECT_EQ(valorNoBanco(db, QStringLiteral("SELECT 7")).toInt(), 7);
}

TEST(ConsultaSQL, JanelaMostraLinhasOuAResposta)
{
    QSqlDatabase db = programa();
    TFrmSQL j(db);
    j.codigo->setPlainText(QStringLiteral("SELECT 1 AS a\nSELECT 'x' AS b"));
    QTextCursor cur = j.codigo->textCursor();
    // Selects the second statement: "SELECT 1 AS a" takes positions 0 to 12 and the line break 13,
    // so it starts at 14, and its 15 characters end at 29.
    cur.setPosition(14);
    cur.setPosition(29, QTextCursor::KeepAnchor);
    j.codigo->setTextCursor(cur);
    j.executar();
    EXPECT_EQ(j.abas->currentIndex(), 0);
    EXPECT_EQ(j.tabela->proxy()->rowCount(), 1);
    EXPECT_EQ(j.tabela->caption(0), QStringLiteral("b"));
    // Replacing the text also drops the selection, so the whole new text is what runs.
    j.codigo->setPlainText(QStringLiteral("SELEC 1"));
    j.executar();
    EXPECT_EQ(j.abas->tabText(j.abas->currentIndex()), QStringLiteral("Resposta"));
    EXPECT_TRUE(j.respostas->toPlainText().contains(QStringLiteral("SELEC"))) << j.respostas->toPlainText().toStdString();
}

// The server ended the console's session (a restart, an administrator): the console says so in
// Portuguese and the next F5 runs on a new connection, in the window as it stands.
TEST(ConsultaSQL, ConexaoQueCaiuEDitaEFeitaDeNovo)
{
    QSqlDatabase db = programa();
    TFrmSQL j(db);
    const QVariant pid = valorNoBanco(j.consulta().conexao(), QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(pid.isValid());
    // Ends the console's session from the program's connection. The second argument makes the
    // server wait up to 5000 ms for the process to exit, so the next command does not race with
    // its end.
    valorNoBanco(db, QStringLiteral("SELECT pg_terminate_backend(%1, 5000)").arg(pid.toInt()));

    j.codigo->setPlainText(QStringLiteral("SELECT 41 AS n"));
    // This command meets the dead session. It is reported and not repeated, so no row with 41 is
    // expected; only the next command gets the new connection.
    j.executar();
    EXPECT_EQ(j.abas->tabText(j.abas->currentIndex()), QStringLiteral("Resposta"));
    const QString dito = j.respostas->toPlainText();
    EXPECT_TRUE(dito.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida."))) << dito.toStdString();
    EXPECT_TRUE(dito.contains(QStringLiteral("refeita no próximo comando"))) << dito.toStdString();

    j.codigo->setPlainText(QStringLiteral("SELECT 42 AS n"));
    j.executar();
    EXPECT_EQ(j.abas->currentIndex(), 0) << j.respostas->toPlainText().toStdString();
    // Fatal on purpose: without a row, the model read below would have no valid index.
    ASSERT_EQ(j.tabela->proxy()->rowCount(), 1);
    EXPECT_EQ(j.consulta().modelo()->data(j.consulta().modelo()->index(0, 0)).toInt(), 42);
    // A new process id shows that the session was really replaced.
    EXPECT_NE(valorNoBanco(j.consulta().conexao(), QStringLiteral("SELECT pg_backend_pid()")), pid);
}

// ---- sequence repair ----

struct Seq {
    const char* tabela;      // as created (quoted when mixed-case)
    const char* sequencia;   // regclass text
    int linhas;              // rows inserted through the default
    int apagarAcimaDe;       // delete rows above this id (0: none)
    int avancarPara;         // setval before the repair (0: none)
    // 0 leaves the case out of the final loop; seq_atrasada has its own check because its rows are
    // added after the setup loop.
    int proximo;             // nextval after the repair
};

TEST(Sequencias, AtrasadaTopoApagadoVaziaNomesMistosEFalhaNomeada)
{
    QSqlDatabase db = programa();
    const Seq casos[] = {
        {"seq_atrasada", "seq_atrasada_id_seq", 0, 0, 0, 0},   // rows put in by hand (below): the sequence is behind
        {"seq_topo", "seq_topo_id_seq", 10, 6, 0, 11},         // top rows deleted: never backwards
        {"seq_vazia", "seq_vazia_id_seq", 0, 0, 0, 1},          // empty: unchanged
        {"\"Seq Mista\"", "\"Seq Mista_ID_seq\"", 4, 0, 0, 5},
        {"seq_adiante", "seq_adiante_id_seq", 3, 0, 50, 51},
    };
    for (const Seq& s : casos) {
        const QString t = QString::fromUtf8(s.tabela);
        // Only the mixed-case table is quoted, and its key is "ID" in quotes. PostgreSQL names a
        // serial's sequence after table and column, which gives "Seq Mista_ID_seq".
        const QString col = t.startsWith(u'"') ? QStringLiteral("\"ID\"") : QStringLiteral("id");
        executar(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));
        // A serial column owns its sequence, so the DROP above removed both and numbering starts
        // again at 1 on every run.
        executar(db, QStringLiteral("CREATE TABLE %1 (%2 serial PRIMARY KEY, nome text)").arg(t, col));
        for (int i = 0; i < s.linhas; ++i)
            executar(db, QStringLiteral("INSERT INTO %1 (nome) VALUES ('x')").arg(t));
        // For seq_topo, 10 rows are inserted and ids above 6 deleted. The highest id is then 6
        // while the sequence stands at 10, so the next value must be 11 and not 7.
        if (s.apagarAcimaDe)
            executar(db, QStringLiteral("DELETE FROM %1 WHERE %2 > %3").arg(t, col).arg(s.apagarAcimaDe));
        // setval marks the value as used: after 50 the next is 51, although the highest id in the
        // table is 3.
        if (s.avancarPara)
            executar(db, QStringLiteral("SELECT setval('%1', %2)").arg(QString::fromUtf8(s.sequencia)).arg(s.avancarPara));
    }
    // Behind: ids 1..7 put in by hand, the sequence never called.
    executar(db, QStringLiteral("INSERT INTO seq_atrasada (id, nome) SELECT g, 'm' FROM generate_series(1, 7) g"));
    // A column whose default draws from a sequence but holds text that is no number.
    executar(db, QStringLiteral("DROP TABLE IF EXISTS seq_falha"));
    // No column owns this sequence, so dropping the table leaves it behind and a second run finds
    // it already there.
    executar(db, QStringLiteral("CREATE SEQUENCE IF NOT EXISTS seq_falha_seq"));
    executar(db, QStringLiteral("CREATE TABLE seq_falha (codigo text DEFAULT nextval('seq_falha_seq'))"));
    executar(db, QStringLiteral("INSERT INTO seq_falha VALUES ('abc')"));

    // One call covers all the tables. The bad column must be reported without keeping the others
    // from being repaired, which the nextval checks below confirm.
    const ResultadoSequencias r = ArrumarSequencias(db);
    ASSERT_EQ(r.falhas.size(), 1) << r.falhas.join(u'\n').toStdString();
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("seq_falha.codigo: "))) << r.falhas[0].toStdString();

    // With ids 1 to 7 present, the next free number is 8.
    EXPECT_EQ(valorNoBanco(db, QStringLiteral("SELECT nextval('seq_atrasada_id_seq')")).toInt(), 8);
    for (const Seq& s : casos) {
        if (!s.proximo)
            continue;
        // The name goes inside a single-quoted literal, so single quotes would have to be doubled.
        // The double quotes stay, since they keep the mixed case when the text is read as a
        // regclass.
        const QString seq = QString::fromUtf8(s.sequencia).replace(u'\'', QStringLiteral("''"));
        EXPECT_EQ(valorNoBanco(db, QStringLiteral("SELECT nextval('%1')").arg(seq)).toInt(), s.proximo) << s.tabela;
    }
    // The repair runs again without harm.
    EXPECT_EQ(ArrumarSequencias(db).falhas.size(), 1);
}

TEST(Sequencias, JanelaNomeiaAsFalhasOuAvisaDoSucesso)
{
    QSqlDatabase db = programa();
    platform::ScriptedMessageBox caixas;
    executar(db, QStringLiteral("DROP TABLE IF EXISTS seq_falha"));
    executar(db, QStringLiteral("CREATE SEQUENCE IF NOT EXISTS seq_falha_seq"));
    executar(db, QStringLiteral("CREATE TABLE seq_falha (codigo text DEFAULT nextval('seq_falha_seq'))"));
    executar(db, QStringLiteral("INSERT INTO seq_falha VALUES ('abc')"));
    {
        // The inner block destroys this window before the bad table is dropped and a second window
        // is opened.
        TFrmArrumaSequencia j(db);
        j.show();
        j.BtnIniciar->click();
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("seq_falha.codigo"))) << caixas.last().text.toStdString();
        EXPECT_EQ(caixas.last().kind, platform::MessageKind::Error);
        EXPECT_EQ(j.BtnIniciar->text(), QStringLiteral("&Corrigir Selecionadas"));
        EXPECT_TRUE(j.BtnIniciar->isEnabled());
        // After a failure the window stays open with its button enabled, so the user can start
        // again; after success, at the end of this test, it closes itself.
        EXPECT_TRUE(j.isVisible());
    }
    executar(db, QStringLiteral("DROP TABLE seq_falha"));
    TFrmArrumaSequencia j(db);
    j.show();
    j.BtnIniciar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Sequências atualizadas com sucesso!"));
    EXPECT_FALSE(j.isVisible());
}

}  // namespace
