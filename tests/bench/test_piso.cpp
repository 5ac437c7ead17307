#include "apoio/apoio_bench.h"
#include "piso_venda.h"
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

namespace {

// What a sale writes, as one line: the sales, their lines (and those that belong to a sale of
// vendas1), the receivables (and the sales they are linked back to), the stock history of sales,
// the units taken from the products and the rows left in the station's work tables.
QString Contagens(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t)
{
    QString abertas;
    for (const QString* n : t.Todas()) abertas += QStringLiteral(" + (SELECT count(*) FROM %1)").arg(*n);
    // through libpq, so that the posting after it finds the connection free (a query of the SQL layer
    // may leave its rows to be read later, and the posting would then go through that layer)
    return pgdireto::Executa(
               db,
               QStringLiteral("SELECT concat_ws(' ', (SELECT count(*) FROM vendas1), (SELECT count(*) FROM vendas2), "
                              "(SELECT count(*) FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero), (SELECT "
                              "count(*) FROM receber), (SELECT count(*) FROM vendas1 v1 JOIN receber r ON r.lancamento "
                              "= v1.receber), (SELECT count(*) FROM produtos_estoque WHERE cupom IS NOT NULL), (SELECT "
                              "sum(1000000 - estoque)::bigint FROM produtos), 0") +
                   abertas + QStringLiteral(")"))
        .linhas.at(0)
        .at(0)
        .value_or(QString());
}

QStringList Diferenca(const QString& antes, const QString& depois)
{
    const QStringList a = antes.split(QLatin1Char(' ')), d = depois.split(QLatin1Char(' '));
    QStringList r;
    for (int i = 0; i < a.size() && i < d.size(); ++i) r << QString::number(d[i].toLongLong() - a[i].toLongLong());
    return r;
}

}  // namespace

// The sale posting's floor replays the posting's statements over the same open sale: its replay
// writes the rows one posting of that sale writes (the header, each line under the header, the
// receivable linked to it, a stock move per line, the work tables emptied), in the posting's
// round trips, and what it wrote goes afterwards.
TEST(PisoVenda, ReplayWritesTheRowsOfThePosting)
{
    const qvrtest::DbParams banco = qvrtest::createDatabase(QStringLiteral("piso_venda"));
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("piso_venda"), &banco);
    qvrbench::venda::Semear(db);
    const UFuncoesVendas::TabelasVenda t(1);
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = 1;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("BENCH");
    constexpr int kItens = 3;

    // the statements prepared on the connection by a first posting, as the bench's first one does
    qvrbench::venda::AbrirVenda(db, t, kItens);
    ASSERT_TRUE(UFuncoesVendas::Lancar(db, p).lancado);
    qvrbench::venda::AbrirVenda(db, t, kItens);
    const QString antesDoLancamento = Contagens(db, t);
    bool lancada = false;
    const int viagensLancamento = qvrtest::Viagens(db, [&] { lancada = UFuncoesVendas::Lancar(db, p).lancado; });
    ASSERT_TRUE(lancada);
    const QStringList lancamento = Diferenca(antesDoLancamento, Contagens(db, t));
    // sale, lines, lines of a sale, receivable, receivable of a sale, stock moves, units, work rows
    EXPECT_EQ(lancamento, QStringList({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"),
                                       QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3"),
                                       QString::number(-(1 + kItens))}));

    const qvrbench::venda::Gravada g = qvrbench::venda::Gravar(db, p, kItens);
    ASSERT_GT(g.numero, 0);
    bool comando = false;
    for (const auto& i : g.instrucoes)
        if (i.sql.contains(QLatin1String("DELETE FROM ") + t.vendas2)) comando = true;
    EXPECT_TRUE(comando) << "the emptying of the work tables was not recorded";
    std::map<QString, QByteArray> preparadas;
    ASSERT_GE(qvrbench::venda::Repetir(db, g, t, kItens, &preparadas), 0);  // prepares them

    qvrbench::venda::AbrirVenda(db, t, kItens);
    const QString antesDoPiso = Contagens(db, t);
    QStringList piso;
    int viagensPiso = 0;
    ASSERT_GE(qvrbench::venda::Repetir(db, g, t, kItens, &preparadas, &viagensPiso,
                                       [&] { piso = Diferenca(antesDoPiso, Contagens(db, t)); }),
              0);
    EXPECT_EQ(piso, lancamento);
    EXPECT_EQ(viagensPiso, viagensLancamento);
    EXPECT_EQ(pgdireto::Executa(db, QStringLiteral("SELECT count(*) FROM vendas1 WHERE numero = %1").arg(g.numero))
                  .linhas.at(0)
                  .at(0),
              QStringLiteral("0"))
        << "the replay's sale was left";
    // the least a posting of the same rows sends: the same rows, in two trips, committed durably
    const qvrbench::venda::Gravada minima = qvrbench::venda::Minima(g);
    std::map<QString, QByteArray> preparadasMinima;
    ASSERT_GE(qvrbench::venda::Repetir(db, minima, t, kItens, &preparadasMinima), 0);
    qvrbench::venda::AbrirVenda(db, t, kItens);
    const QString antesDaMinima = Contagens(db, t);
    QStringList pisoMinimo;
    int viagensMinima = 0;
    ASSERT_GE(qvrbench::venda::Repetir(db, minima, t, kItens, &preparadasMinima, &viagensMinima, [&] {
                  pisoMinimo = Diferenca(antesDaMinima, Contagens(db, t));
              }),
              0);
    EXPECT_EQ(pisoMinimo, lancamento);
    EXPECT_EQ(viagensMinima, 2);
    // one transaction, its commit durable: none of its statements lets the commit go without the disk
    for (const auto& i : minima.instrucoes) EXPECT_FALSE(i.sql.contains(QLatin1String("synchronous_commit"))) << i.sql.toStdString();
    // the sales' numbers go on from where the postings left them
    qvrbench::venda::AbrirVenda(db, t, kItens);
    const auto depois = UFuncoesVendas::Lancar(db, p);
    ASSERT_TRUE(depois.lancado) << depois.mensagem.toStdString();
    EXPECT_GT(depois.numero, g.numero);
}
