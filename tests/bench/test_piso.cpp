#include "apoio/apoio_bench.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kContador = QStringLiteral(
    "INSERT INTO piso_contador (serie, valor) SELECT 'PROTOCOLO', 1 FROM (SELECT set_config('synchronous_commit', 'off', "
    "true)) AS sem_espera ON CONFLICT (serie) DO UPDATE SET valor = piso_contador.valor + 1");
const QString kVenda = QStringLiteral(
    "INSERT INTO piso_venda (nivel, lsn) SELECT current_setting('transaction_isolation'), pg_current_wal_insert_lsn()");

qint64 SincronizacoesDoWal(QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT wal_sync FROM pg_stat_wal"), {}, db).toLongLong();
}

}  // namespace

// The shape of the sale posting: the day counters in a short transaction of their own whose commit
// does not wait for the disk, then the posting in a READ COMMITTED transaction. Its floor keeps those
// two transactions apart, at the posting's level, and its COMMIT is durable: the WAL is flushed past
// the posting's row when the floor returns (and synced, on a cluster with fsync on).
TEST(PisoInstrucoes, ReplaysTheProgramsTransactionsAndPaysADurableCommit)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("piso"), &qvrtest::bancoVazio());
    funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE piso_contador (serie text PRIMARY KEY, valor integer); "
                                       "CREATE TABLE piso_venda (n serial PRIMARY KEY, nivel text, lsn pg_lsn)"),
                        db);
    // the test cluster does not wait for the disk; the session asks for it, as a shop's server does
    funcoes::ExecuteSQL(QStringLiteral("SET synchronous_commit = on; SET stats_fetch_consistency = none"), db);

    const auto gravadas = qvrbench::Gravar([&] {
        pgdireto::Executa(db, kContador);
        funcoes::EmTransacao(db, [&] { pgdireto::Executa(db, kVenda); }, 1, funcoes::Isolamento::LeituraConfirmada);
    });
    QStringList textos;
    for (const auto& i : gravadas) textos << i.sql;
    EXPECT_EQ(textos, QStringList({kContador, QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"), kVenda,
                                   QStringLiteral("COMMIT")}));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM piso_venda"), db);

    const bool fsync = funcoes::ValorSQL(QStringLiteral("SELECT current_setting('fsync')"), {}, db).toString() ==
                       QLatin1String("on");
    if (fsync) funcoes::ExecuteSQL(QStringLiteral("SELECT pg_stat_force_next_flush()"), db);
    const qint64 antes = fsync ? SincronizacoesDoWal(db) : 0;
    ASSERT_GE(qvrbench::PisoInstrucoes(db, gravadas, qvrbench::FimPiso::Confirma), 0);
    // the first statement after the floor: a commit that did not wait would leave the flush behind
    EXPECT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT bool_and(pg_current_wal_flush_lsn() >= lsn) FROM piso_venda"), {}, db)
                    .toBool());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(nivel, ',') FROM piso_venda"), {}, db).toString(),
              QStringLiteral("read committed"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT valor FROM piso_contador"), {}, db).toInt(), 2);
    if (fsync) {
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_stat_force_next_flush()"), db);
        EXPECT_GT(SincronizacoesDoWal(db), antes);
    }
}

// A floor that leaves nothing sends the program's COMMIT as ROLLBACK; a list made by hand, holding no
// transaction statement, runs in one transaction at the server's default level.
TEST(PisoInstrucoes, UndoesOrWrapsAsAsked)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("piso"), &qvrtest::bancoVazio());
    funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS piso_venda (n serial PRIMARY KEY, nivel text, lsn pg_lsn); "
                                       "DELETE FROM piso_venda"),
                        db);
    const auto gravadas = qvrbench::Gravar([&] {
        funcoes::EmTransacao(db, [&] { pgdireto::Executa(db, kVenda); });
    });
    ASSERT_EQ(gravadas.front().sql, QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE"));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM piso_venda"), db);
    ASSERT_GE(qvrbench::PisoInstrucoes(db, gravadas, qvrbench::FimPiso::Desfaz), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM piso_venda"), {}, db).toInt(), 0);
    ASSERT_GE(qvrbench::PisoInstrucoes(db, gravadas, qvrbench::FimPiso::Confirma), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(nivel, ',') FROM piso_venda"), {}, db).toString(),
              QStringLiteral("serializable"));

    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM piso_venda"), db);
    const QString transacao = QStringLiteral(
        "INSERT INTO piso_venda (nivel) SELECT current_setting('transaction_isolation') || ' ' || txid_current()");
    const std::vector<qvrbench::Instrucao> aMao{{transacao, {}, false}, {transacao, {}, false}};
    ASSERT_GE(qvrbench::PisoInstrucoes(db, aMao, qvrbench::FimPiso::Confirma), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) || ' ' || count(DISTINCT nivel) || ' ' || "
                                               "bool_and(nivel LIKE 'read committed %') FROM piso_venda"),
                                {}, db)
                  .toString(),
              QStringLiteral("2 1 true"));
}
