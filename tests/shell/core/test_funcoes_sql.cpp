#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "platform/pg/pgdireto.h"
#include "platform/pg/escuta.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace funcoes;

namespace {

// These tests build their own small tables: they run on an empty database, not on the migrated copy.
const qvrtest::DbParams& bancoVazio()
{
    static const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("vazio"), false);
    return p;
}

class FuncoesSql : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("sql"), &bancoVazio());
        ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS produtos (codigo BIGINT PRIMARY KEY, nome VARCHAR(60), "
                                  "preco NUMERIC(14,2), loja INTEGER)"), db);
        ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS os (custo6 NUMERIC(14,6), custo2 NUMERIC(14,2), "
                                  "custo15 NUMERIC(15,6), obs VARCHAR(60), obs96 VARCHAR(96), qtd INTEGER)"), db);
        ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS caimov2 (pk SERIAL PRIMARY KEY, lanc_receber INTEGER, "
                                  "CONSTRAINT caimov2_lanc_receber_fkey UNIQUE (lanc_receber))"), db);
        ExecuteSQL(QStringLiteral("CREATE OR REPLACE VIEW vw_produtos AS SELECT * FROM produtos"), db);
    }
    QSqlDatabase db() { return QSqlDatabase::database(QStringLiteral("sql")); }
    int count(const QString& sql) { return ValorSQL(sql, {}, db()).toInt(); }
};

TEST_F(FuncoesSql, TableAndColumnProbes)
{
    EXPECT_TRUE(TabelaExiste(QStringLiteral(" PRODUTOS "), db()));
    EXPECT_TRUE(TabelaExiste(QStringLiteral("produtos"), db()));
    EXPECT_FALSE(TabelaExiste(QString(), db()));
    EXPECT_FALSE(TabelaExiste(QStringLiteral("vw_produtos"), db()));  // a view is not a base table
    EXPECT_FALSE(TabelaExiste(QStringLiteral("nao_existe"), db()));
    EXPECT_FALSE(TabelaExiste(QStringLiteral("x'; drop table produtos; --"), db()));
    EXPECT_TRUE(TabelaExiste(QStringLiteral("produtos"), db()));

    EXPECT_TRUE(CampoExiste(QStringLiteral("PRODUTOS"), QStringLiteral("Preco"), db()));
    EXPECT_FALSE(CampoExiste(QStringLiteral("produtos"), QStringLiteral("custo"), db()));
    EXPECT_FALSE(CampoExiste(QStringLiteral("nao_existe"), QStringLiteral("x"), db()));
    EXPECT_FALSE(CampoExiste(QStringLiteral("produtos where 1=1; drop table produtos; --"), QStringLiteral("x"), db()));
    EXPECT_TRUE(TabelaExiste(QStringLiteral("produtos"), db()));

    EXPECT_TRUE(ConstraintExiste(QStringLiteral("CAIMOV2"), QStringLiteral("CAIMOV2_LANC_RECEBER_FKEY"), db()));
    EXPECT_TRUE(ConstraintExiste(QStringLiteral("caimov2"), QStringLiteral("caimov2_lanc_receber_fkey"), db()));
    EXPECT_FALSE(ConstraintExiste(QStringLiteral("caimov2"), QStringLiteral("outra"), db()));
}

TEST_F(FuncoesSql, ColumnTypeComparison)
{
    struct Case { const char* col; const char* tipo; int tam; int esc; bool difere; } cases[] = {
        {"custo6", "NUMERIC", 14, 6, false}, {"custo2", "NUMERIC", 14, 6, true}, {"custo15", "NUMERIC", 14, 6, true},
        {"nao_ha", "NUMERIC", 14, 6, false}, {"obs", "character varying", 96, 0, true},
        {"obs96", "character varying", 96, 0, false}, {"qtd", "INTEGER", 0, 0, false}, {"qtd", "integer", 99, 9, false},
        {"obs", "integer", 0, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsultaTipoColunas(QStringLiteral("OS"), QString::fromLatin1(c.col), QString::fromLatin1(c.tipo), c.tam,
                                      c.esc, db()),
                  c.difere)
            << c.col << " " << c.tipo;
    // The short form compares the scale with 1.
    EXPECT_TRUE(ConsultaTipoColunas(QStringLiteral("os"), QStringLiteral("custo6"), QStringLiteral("numeric"), 14, db()));
}

TEST_F(FuncoesSql, ProbesNeverAbortTheCallersTransaction)
{
    AbreTransaction(db());
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome) VALUES (900, 'X')"), db());
    EXPECT_FALSE(CampoExiste(QStringLiteral("nao_existe"), QStringLiteral("x"), db()));
    EXPECT_FALSE(TabelaExiste(QStringLiteral("nao_existe"), db()));
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome) VALUES (901, 'Y')"), db());
    SalvaTransaction(db());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo IN (900, 901)")), 2);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo IN (900, 901)"), db());
}

TEST_F(FuncoesSql, RealErrorsReachTheCaller)
{
    QSqlDatabase fechada = qvrtest::openConnection(QStringLiteral("fechada"), &bancoVazio());
    fechada.close();
    EXPECT_THROW(CampoExiste(QStringLiteral("produtos"), QStringLiteral("nome"), fechada), EDatabaseError);
    EXPECT_THROW(ExecuteSQL(QStringLiteral("SELEC 1"), db()), EDatabaseError);
    try {
        ExecuteSQL(QStringLiteral("SELECT * FROM tabela_que_nao_existe"), db());
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.SqlState(), "42P01");
        EXPECT_TRUE(e.Message().contains(QStringLiteral("tabela_que_nao_existe")));
    }
}

TEST_F(FuncoesSql, NestedTransactionsCommitOnlyAtTheOutermostLevel)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra"), &bancoVazio());
    auto visivel = [&](int codigo) {
        return ValorSQL(QStringLiteral("SELECT 1 FROM produtos WHERE codigo = :c"), {{":c", codigo}}, outra).isValid();
    };
    AbreTransaction(db());
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (1)"), db());
    AbreTransaction(db());
    EXPECT_EQ(ProfundidadeTransacao(db()), 2);
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (2)"), db());
    SalvaTransaction(db());
    EXPECT_FALSE(visivel(1));  // the inner save did not commit the outer posting
    EXPECT_FALSE(visivel(2));
    SalvaTransaction(db());
    EXPECT_TRUE(visivel(1));
    EXPECT_TRUE(visivel(2));
    SalvaTransaction(db());  // nothing open: nothing happens
    EXPECT_EQ(ProfundidadeTransacao(db()), 0);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

TEST_F(FuncoesSql, TheSerializableLevelIsThePostingsOwn)
{
    auto nivel = [&] { return ValorSQL(QStringLiteral("SHOW transaction_isolation"), {}, db()).toString(); };
    const QString padrao = nivel();
    ASSERT_NE(padrao, "serializable");
    AbreTransaction(db());
    EXPECT_EQ(nivel(), "serializable");
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (7)"), db());
    SalvaTransaction(db());
    EXPECT_EQ(nivel(), padrao);  // outside a transaction
    ASSERT_TRUE(db().transaction());
    EXPECT_EQ(nivel(), padrao);  // the next transaction of the connection
    ASSERT_TRUE(db().rollback());
    AbreTransaction(db());
    CancelaTransaction(db());
    EXPECT_EQ(nivel(), padrao);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

// A posting that locks its rows asks for read committed: the level holds for its inner levels and a
// connection reopened inside it, and the next posting is serializable again.
TEST_F(FuncoesSql, ReadCommittedPostingKeepsItsLevel)
{
    auto nivel = [&] { return ValorSQL(QStringLiteral("SHOW transaction_isolation"), {}, db()).toString(); };
    AbreTransaction(db(), Isolamento::LeituraConfirmada);
    EXPECT_EQ(nivel(), "read committed");
    AbreTransaction(db());  // joins: the outermost chose
    EXPECT_EQ(nivel(), "read committed");
    SalvaTransaction(db());
    SalvaTransaction(db());
    int vezes = 0;
    EmTransacao(db(), [&] {
        ++vezes;
        EXPECT_EQ(nivel(), "read committed");
    }, 3, Isolamento::LeituraConfirmada);
    EXPECT_EQ(vezes, 1);
    AbreTransaction(db());
    EXPECT_EQ(nivel(), "serializable");
    CancelaTransaction(db());
}

TEST_F(FuncoesSql, InnerCancelRollsBackTheWholePosting)
{
    AbreTransaction(db());
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (10)"), db());
    AbreTransaction(db());
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (11)"), db());
    CancelaTransaction(db());
    // The outer level carries on, but whatever it writes now is not committed either.
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (12)"), db());
    EXPECT_THROW(SalvaTransaction(db()), EDatabaseError);
    EXPECT_EQ(ProfundidadeTransacao(db()), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo BETWEEN 10 AND 12")), 0);

    // A failed statement inside the posting: the caller cancels, nothing stays.
    AbreTransaction(db());
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (20)"), db());
    EXPECT_THROW(ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (20)"), db()), EDatabaseError);
    CancelaTransaction(db());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 20")), 0);

    EmTransacao(db(), [&] { ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (30)"), db()); });
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 30")), 1);
    EXPECT_THROW(EmTransacao(db(), [&] {
                     ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (31)"), db());
                     throw std::runtime_error("falha");
                 }),
                 std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 31")), 0);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

// The connection falls inside a posting (a statement's answer lost on the way): the posting fails,
// and once the connection is opened again the next posting on it is a posting of its own, committed,
// not a part of the one the server already undid.
TEST_F(FuncoesSql, APostingWhoseConnectionFellLeavesNoneOpenBehind)
{
    qvrtest::ProxyCommit proxy;
    qvrtest::DbParams p = bancoVazio();
    p.host = proxy.Parametros().host;
    p.port = proxy.Parametros().port;
    const QString nome = QStringLiteral("sql_pela_rede");
    {
        QSqlDatabase rede = qvrtest::openConnection(nome, &p);
        proxy.CortarRespostaCom("9104");
        EXPECT_THROW(EmTransacao(rede, [&] { ValorSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (:c) RETURNING codigo"),
                                                      {{QStringLiteral(":c"), 9104}}, rede); }),
                     EDatabaseError);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_TRUE(ConexaoDeVolta(rede));
        EXPECT_EQ(ProfundidadeTransacao(rede), 0);
        EmTransacao(rede, [&] { ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo) VALUES (9105)"), rede); });
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo IN (9104, 9105)")), 1);
        rede.close();
    }
    QSqlDatabase::removeDatabase(nome);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

// A queue lock is held from before BEGIN until after the commit or rollback: by the object's life,
// or (for the locks a failed attempt asked for) by the retries of the posting.
TEST_F(FuncoesSql, QueueLocksSpanTheRetriesAndGoAfterTheEnd)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("sql_fila"), &bancoVazio());
    const auto mantidas = [&](int classe) {
        return ValorSQL(QStringLiteral("SELECT string_agg(objid::text, ' ' ORDER BY objid) FROM pg_locks WHERE "
                                       "locktype = 'advisory' AND classid = :c AND objsubid = 2 AND granted"),
                        {{":c", classe}}, outra)
            .toString();
    };
    {
        FilaPostagem fila(db(), 71, {9, 3, 9});
        EXPECT_EQ(mantidas(71), QStringLiteral("3 9"));
        EmTransacao(db(), [&] { EXPECT_EQ(mantidas(71), QStringLiteral("3 9")); });
        fila.Liberar();
        EXPECT_EQ(mantidas(71), QString());
    }
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma);
        int tentativa = 0;
        std::vector<QString> vistas;
        const auto posting = [&] {
            EmTransacao(db(), [&] {
                vistas.push_back(mantidas(72));
                if (++tentativa == 1) {
                    ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(72, 5)"), db());
                    FilaNaNovaTentativa(db(), 72, 5);
                    throw EDatabaseError(QStringLiteral("could not serialize access"), QStringLiteral("40001"));
                }
                if (!confirma) throw EDatabaseError(QStringLiteral("could not serialize access"), QStringLiteral("40001"));
            }, 3);
        };
        if (confirma)
            posting();
        else
            EXPECT_THROW(posting(), EDatabaseError);
        // The first attempt held no queue; the retries held the lock the first one asked for.
        ASSERT_GE(vistas.size(), 2u);
        EXPECT_EQ(vistas[0], QString());
        for (size_t i = 1; i < vistas.size(); ++i) EXPECT_EQ(vistas[i], QStringLiteral("5")) << i;
        EXPECT_EQ(vistas.size(), confirma ? 2u : 3u);
        EXPECT_EQ(mantidas(72), QString());
    }
}

// A posting whose BEGIN travels with its first statements: the BEGIN, the queue's locks (the
// transaction's own, held to its end) and the first statements in one trip; the level asked for, the
// rows undone by a failure after them, and a body that never sends its lot failing before the commit.
TEST_F(FuncoesSql, TheBeginTravelsWithTheFirstStatementsAndTheQueueEndsWithTheTransaction)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("sql_lote"), &bancoVazio());
    const auto mantidas = [&] {
        return ValorSQL(QStringLiteral("SELECT string_agg(objid::text, ' ' ORDER BY objid) FROM pg_locks WHERE "
                                       "locktype = 'advisory' AND classid = 73 AND objsubid = 2 AND granted"),
                        {}, outra)
            .toString();
    };
    QString nivel, durante;
    const int viagens = qvrtest::Viagens(db(), [&] {
        EmTransacao(
            db(),
            [&](pgdireto::Lote& inicio) {
                FilaNoLote(inicio, 73, {8, 2, 8});
                inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (40)"));
                inicio.Adicionar(QStringLiteral("SELECT current_setting('transaction_isolation')"), {},
                                 [&](const pgdireto::Resultado& r) { nivel = r.linhas.at(0).at(0).value_or(QString()); });
                inicio.Enviar();
                durante = mantidas();
            },
            3, Isolamento::LeituraConfirmada);
    });
    EXPECT_EQ(viagens, 2);  // the first trip and the COMMIT
    EXPECT_EQ(nivel, QStringLiteral("read committed"));
    EXPECT_EQ(durante, QStringLiteral("2 8"));
    EXPECT_EQ(mantidas(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 40")), 1);

    struct Caso {
        const char* nome;
        bool envia;
    } casos[] = {{"a failure after the lot", true}, {"the lot never sent", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_ANY_THROW(EmTransacao(db(), [&](pgdireto::Lote& inicio) {
            FilaNoLote(inicio, 73, {5});
            inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (41)"));
            if (!c.envia) return;
            inicio.Enviar();
            throw std::runtime_error("falha");
        }));
        EXPECT_EQ(ProfundidadeTransacao(db()), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 41")), 0);
        EXPECT_EQ(mantidas(), QString());
    }
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

// A posting whose COMMIT travels with its last trip: one trip for all, the rows committed; a refusal
// made on the server by a statement of that trip ends it there, the COMMIT skipped, nothing left, the
// refusal's key and value read back from the error; a statement after it never runs.
TEST_F(FuncoesSql, TheCommitTravelsWithTheLastTripAndARefusalOnTheServerSkipsIt)
{
    const QString guarda = QStringLiteral("SELECT CASE WHEN count(*) > 0 THEN %1 END FROM produtos WHERE codigo = 50")
                               .arg(SqlRecusa(QStringLiteral("repetido"), QStringLiteral("min(codigo)")));
    bool confirmou = false;
    const int viagens = qvrtest::Viagens(db(), [&] {
        EmTransacao(
            db(),
            [&](pgdireto::Lote& inicio) {
                inicio.Adicionar(guarda);
                inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (50)"));
                confirmou = ConfirmarNoLote(db(), inicio);
                EXPECT_TRUE(ConfirmacaoNoLote(db()));
                inicio.Enviar();
            },
            3, Isolamento::LeituraConfirmada);
    });
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(viagens, 1);
    EXPECT_FALSE(ConfirmacaoNoLote(db()));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 50")), 1);

    std::optional<std::pair<QString, QString>> recusa;
    EXPECT_THROW(EmTransacao(
                     db(),
                     [&](pgdireto::Lote& inicio) {
                         inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (51)"));
                         inicio.Adicionar(guarda);
                         inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (52)"));
                         ASSERT_TRUE(ConfirmarNoLote(db(), inicio));
                         try {
                             inicio.Enviar();
                         } catch (const EDatabaseError& e) {
                             recusa = RecusaDoServidor(e);
                             throw;
                         }
                     },
                     3, Isolamento::LeituraConfirmada),
                 EDatabaseError);
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->first, QStringLiteral("repetido"));
    EXPECT_EQ(recusa->second, QStringLiteral("50"));
    EXPECT_EQ(ProfundidadeTransacao(db()), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo IN (51, 52)")), 0);
    EXPECT_FALSE(RecusaDoServidor(EDatabaseError(QStringLiteral("outro erro"), QStringLiteral("23505"))).has_value());

    // inside an inner level the commit is the outermost's: nothing is queued
    EmTransacao(db(), [&] {
        EmTransacao(
            db(),
            [&](pgdireto::Lote& inicio) {
                EXPECT_FALSE(ConfirmarNoLote(db(), inicio));
                inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (53)"));
                inicio.Enviar();
            },
            3, Isolamento::LeituraConfirmada);
    });
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 53")), 1);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

// Statements a posting's lot sends ahead run on the server while the caller queues the rest, all in
// one trip with its COMMIT, the answers handed over in order (also after the lot moved); one of them
// that fails fails the trip there, nothing kept; a lot that goes without being sent (the caller
// failed) ends its trip and the transaction is undone; a statement sent meanwhile on the connection
// has the lot sent first.
TEST_F(FuncoesSql, StatementsSentAheadRunWhileTheRestIsQueuedInTheSameTrip)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("sql_adiantado"), &bancoVazio());
    const auto mantida = [&](int chave) {
        return ValorSQL(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 74 "
                                       "AND objid = %1 AND granted").arg(chave),
                        {}, outra)
            .toInt();
    };
    const auto esperarMantida = [&](int chave) {
        for (int i = 0; i < 250 && mantida(chave) == 0; ++i) QThread::msleep(20);
        return mantida(chave);
    };
    QStringList respostas;
    int vistaAntes = 0;
    bool confirmou = false;
    const int viagens = qvrtest::Viagens(db(), [&] {
        EmTransacao(
            db(),
            [&](pgdireto::Lote& inicio) {
                FilaNoLote(inicio, 74, {9});
                inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (60) RETURNING codigo::text"), {},
                                 [&](const pgdireto::Resultado& r) { respostas << r.linhas.at(0).at(0).value_or(QString()); });
                inicio.Adiantar();
                EXPECT_TRUE(inicio.Adiantado());
                vistaAntes = esperarMantida(9);  // the server took the queue's lock before the rest left
                pgdireto::Lote lote = std::move(inicio);
                EXPECT_FALSE(inicio.Adiantado());
                lote.AdicionarPreparado(QStringLiteral("INSERT INTO produtos (codigo) VALUES ($1::bigint) RETURNING codigo::text"),
                                        {QStringLiteral("61")},
                                        [&](const pgdireto::Resultado& r) { respostas << r.linhas.at(0).at(0).value_or(QString()); });
                confirmou = ConfirmarNoLote(db(), lote);
                lote.Enviar();
                EXPECT_FALSE(lote.Adiantado());
            },
            3, Isolamento::LeituraConfirmada);
    });
    EXPECT_EQ(vistaAntes, 1);
    EXPECT_TRUE(confirmou);
    EXPECT_EQ(viagens, 1);
    EXPECT_EQ(respostas, (QStringList{QStringLiteral("60"), QStringLiteral("61")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo IN (60, 61)")), 2);
    EXPECT_EQ(mantida(9), 0);

    const QString guarda = QStringLiteral("SELECT CASE WHEN count(*) > 0 THEN %1 END FROM produtos WHERE codigo = 60")
                               .arg(SqlRecusa(QStringLiteral("repetido"), QStringLiteral("min(codigo)")));
    struct Caso {
        const char* nome;
        bool guardaAdiantada, falhaDoChamador, outraInstrucao;
    } casos[] = {{"a statement sent ahead is refused", true, false, false},
                 {"the caller fails after sending ahead", false, true, false},
                 {"another statement on the connection meanwhile", false, true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        int vista = -1;
        std::optional<std::pair<QString, QString>> recusa;
        try {
            EmTransacao(
                db(),
                [&](pgdireto::Lote& inicio) {
                    inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (62)"));
                    if (c.guardaAdiantada) inicio.Adicionar(guarda);
                    inicio.Adiantar();
                    inicio.Adicionar(QStringLiteral("INSERT INTO produtos (codigo) VALUES (63)"));
                    if (c.outraInstrucao)
                        // the lot leaves first, whole: this one sees what it wrote
                        vista = pgdireto::Executa(db(), QStringLiteral("SELECT count(*) FROM produtos WHERE codigo IN (62, 63)"))
                                    .linhas.at(0).at(0).value_or(QString()).toInt();
                    if (c.falhaDoChamador) throw std::runtime_error("falha do chamador");
                    ConfirmarNoLote(db(), inicio);
                    try {
                        inicio.Enviar();
                    } catch (const EDatabaseError& e) {
                        recusa = RecusaDoServidor(e);
                        throw;
                    }
                },
                3, Isolamento::LeituraConfirmada);
            ADD_FAILURE() << "a posting that failed went through";
        } catch (const std::exception&) {
        }
        if (c.guardaAdiantada) {
            ASSERT_TRUE(recusa.has_value());
            EXPECT_EQ(recusa->first, QStringLiteral("repetido"));
        }
        if (c.outraInstrucao) EXPECT_EQ(vista, 2);
        EXPECT_EQ(ProfundidadeTransacao(db()), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo IN (62, 63)")), 0);
    }
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

TEST_F(FuncoesSql, ScratchTablesTakeTheFirstFreeName)
{
    ExecuteSQL(QStringLiteral("CREATE TABLE temp1 (a INTEGER); CREATE TABLE temp2 (a INTEGER)"), db());
    EXPECT_EQ(TabelaTempZeosPG(QStringLiteral("a INTEGER, b VARCHAR(10)"), db()), "temp3");
    EXPECT_TRUE(CampoExiste(QStringLiteral("temp3"), QStringLiteral("b"), db()));
    ExecuteSQL(QStringLiteral("DROP TABLE temp1; DROP TABLE temp2; DROP TABLE temp3"), db());
}

TEST_F(FuncoesSql, AuditCopiesTheRowOrNulls)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, preco) VALUES (7, 'CAFÉ', 12.34)"), db());
    // the copy is the migration's: missing, it is named, never made by a station
    ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS tab_produtos_audit"), db());
    try {
        AuditTabelas(QStringLiteral("produtos"), QStringLiteral("codigo"), 7, QStringLiteral("Produtos"), {}, QStringLiteral("U"),
                     db(), 3);
        ADD_FAILURE() << "auditou sem a cópia de auditoria";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("tab_produtos_audit não existe"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(TabelaExiste(QStringLiteral("tab_produtos_audit"), db()));
    ExecuteSQL(QStringLiteral("CREATE TABLE tab_produtos_audit AS (SELECT * FROM produtos WHERE 1 = -1);"
                              "ALTER TABLE tab_produtos_audit ADD COLUMN ID_AUDIT SERIAL PRIMARY KEY, ADD COLUMN DATA_AUDIT "
                              "TIMESTAMP NOT NULL DEFAULT NOW(), ADD COLUMN ACAO_AUDIT CHAR(1) NOT NULL, ADD COLUMN "
                              "DETALHE_AUDIT VARCHAR(250) NOT NULL, ADD COLUMN FORM_AUDIT VARCHAR(100) NOT NULL, ADD COLUMN "
                              "ID_USUARIO_AUDIT INTEGER NOT NULL"),
               db());
    AuditTabelas(QStringLiteral("produtos"), QStringLiteral("codigo"), 7, QStringLiteral("Produtos"),
                 QStringLiteral("Alteração PRODUTO"), QStringLiteral("U"), db(), 3);
    AuditTabelas(QStringLiteral("produtos"), QStringLiteral("codigo"), 999, QStringLiteral("Produtos"),
                 QStringLiteral("DELETAR PRODUTO"), QStringLiteral("D"), db(), 3);
    QSqlQuery q(db());
    Executa(q, QStringLiteral("SELECT codigo, nome, preco, acao_audit, detalhe_audit, form_audit, id_usuario_audit "
                              "FROM tab_produtos_audit ORDER BY id_audit"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("CAFÉ"));
    EXPECT_EQ(q.value(2).toString(), "12.34");
    EXPECT_EQ(q.value(3).toString(), "U");
    EXPECT_EQ(q.value(6).toInt(), 3);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(q.value(4).toString(), "DELETAR PRODUTO");
    EXPECT_THROW(AuditTabelas(QStringLiteral("produtos; drop table x"), QStringLiteral("codigo"), 1, {}, {}, {}, db(), 0),
                 EDatabaseError);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos"), db());
}

}  // namespace

namespace {

TEST(FuncoesSqlLote, AFailureAnywhereInABatchIsReportedAndUndoesTheBatch)
{
    const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("lote"), false);
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("lote"), &p);
    ExecuteSQL(QStringLiteral("CREATE TABLE lote_a (x INTEGER)"), db);
    EXPECT_THROW(ExecuteSQL(QStringLiteral("INSERT INTO lote_a VALUES (1); INSERT INTO lote_nao_existe VALUES (2); "
                                           "INSERT INTO lote_a VALUES (3)"), db),
                 EDatabaseError);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM lote_a"), {}, db).toInt(), 0);
    // the same through the form that takes values, given none
    EXPECT_THROW(ExecuteSQL(QStringLiteral("INSERT INTO lote_a VALUES (1); INSERT INTO lote_nao_existe VALUES (2)"), {}, db),
                 EDatabaseError);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM lote_a"), {}, db).toInt(), 0);
    ExecuteSQL(QStringLiteral("INSERT INTO lote_a VALUES (1); INSERT INTO lote_a VALUES (2)"), db);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM lote_a"), {}, db).toInt(), 2);
    // A batch run while a forward-only query is still open goes through the SQL layer, which owns
    // the connection then, and still runs.
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT generate_series(1, 1000)")));
        ASSERT_TRUE(q.next());
        EXPECT_NO_THROW(ExecuteSQL(QStringLiteral("INSERT INTO lote_a VALUES (7); INSERT INTO lote_a VALUES (8)"), db));
    }
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM lote_a WHERE x IN (7, 8)"), {}, db).toInt(), 2);
    ExecuteSQL(QStringLiteral("DELETE FROM lote_a WHERE x IN (7, 8)"), db);
    // Inside a posting the batch joins it: the failure aborts the posting, which the caller cancels.
    AbreTransaction(db);
    EXPECT_THROW(ExecuteSQL(QStringLiteral("INSERT INTO lote_a VALUES (5); SELECT 1/0"), db), EDatabaseError);
    CancelaTransaction(db);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM lote_a"), {}, db).toInt(), 2);
}

// The caller's work given to a lot runs once, while the server runs the trip (the statement is
// seen running from another connection meanwhile); what it raises comes out of Enviar once the
// trip's answers are in, the connection idle for the next statement; an empty lot runs it too.
TEST(FuncoesSqlLote, TheWorkGivenForTheWaitRunsWhileTheServerAnswers)
{
    const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("lote_espera"), false);
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("lote_espera"), &p);
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("lote_espera_outra"), &p);
    const QString pid = ValorSQL(QStringLiteral("SELECT pg_backend_pid()"), {}, db).toString();
    const QString ativa = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND state = 'active' "
                                         "AND query LIKE '%pg_sleep(0.3)%'").arg(pid);
    int vezes = 0, ativasDurante = -1;
    QString resposta;
    {
        pgdireto::Lote l(db);
        l.AdicionarPreparado(QStringLiteral("SELECT pg_sleep(0.3), 'fim'::text"), {},
                             [&](const pgdireto::Resultado& r) { resposta = r.linhas.at(0).at(1).value_or(QString()); });
        l.EnquantoEspera([&] {
            ++vezes;
            // the server may take a moment to begin it; sent only after the answers, never seen
            for (int i = 0; i < 100 && ativasDurante != 1; ++i) {
                ativasDurante = ValorSQL(ativa, {}, outra).toInt();
                if (ativasDurante != 1)
                    QThread::msleep(20);
            }
        });
        l.Enviar();
        l.Adicionar(QStringLiteral("SELECT 1"));
        l.Enviar();  // the work was for the first sending only
    }
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(ativasDurante, 1);
    EXPECT_EQ(resposta, QStringLiteral("fim"));
    {
        pgdireto::Lote l(db);
        bool retorno = false;
        l.Adicionar(QStringLiteral("SELECT 2"), {}, [&](const pgdireto::Resultado&) { retorno = true; });
        l.EnquantoEspera([] { throw std::runtime_error("trabalho falhou"); });
        EXPECT_THROW(l.Enviar(), std::runtime_error);
        EXPECT_FALSE(retorno);
    }
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT 3"), {}, db).toInt(), 3);
    {
        pgdireto::Lote l(db);
        bool rodou = false;
        l.EnquantoEspera([&] { rodou = true; });
        l.Enviar();
        EXPECT_TRUE(rodou);
    }
}

// A listener hears the other station's notifications on every session its connection is opened
// into again, also where the new connection lands at the closed one's address (which happens
// often) and so looks like the old one.
TEST_F(FuncoesSql, AListenerHearsEverySessionItsConnectionIsOpenedInto)
{
    QSqlDatabase propria = qvrtest::openConnection(QStringLiteral("escuta_propria"), &bancoVazio());
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("escuta_outra"), &bancoVazio());
    QStringList ouvidas;
    {
        pgdireto::Escuta escuta(propria, QStringLiteral("qvr_teste_escuta"), [&](const QString& carga, bool minha) {
            if (!minha) ouvidas << carga;
        });
        ASSERT_TRUE(escuta.Ativa());
        for (int i = 0; i < 6; ++i) {
            if (i > 0) {
                propria.close();
                ASSERT_TRUE(propria.open());
                escuta.Retomar();
            }
            pgdireto::Executa(outra, QStringLiteral("SELECT pg_notify('qvr_teste_escuta', $1)"), {QString::number(i)});
            for (int k = 0; k < 300 && ouvidas.size() <= i; ++k) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                QThread::msleep(10);
            }
            ASSERT_EQ(ouvidas.size(), i + 1) << "sessão " << i;
        }
    }
    EXPECT_EQ(ouvidas.join(u','), QStringLiteral("0,1,2,3,4,5"));
}

}  // namespace

