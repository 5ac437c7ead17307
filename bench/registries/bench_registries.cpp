// The post-sale follow-up's "Todos" over 200,000 sales and 20,000 customers, and a line added to a
// packing list of 2,000 lines with the balance check, each beside the bare statements sent through
// libpq in the same run (the floor). Makes and drops a database of its own, cloned from
// QVR_TEST_TEMPLATE.
#include "apoio/curto.h"
#include "registries/vendas/posvenda.h"
#include "registries/vendas/romaneio.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Opens a connection registered with Qt under nome, so later code can look it up or remove it by
// that name. Failing to connect ends the process with status 2, so callers get an open handle or
// none at all.
QSqlDatabase conectaBench(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
    db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
    db.setPassword(qEnvironmentVariable("QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) {
        std::fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

// Takes the readings by value, so sorting leaves the caller's vector in run order. With seven
// readings, v.size() / 2 is 3, the fourth smallest; the vector must not be empty.
double medianaBench(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msDesde(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Every result from PQexec belongs to the caller, so even a BEGIN or INSERT needs its PQclear.
void exec(PGconn* pg, const char* sql)
{
    PGresult* r = PQexec(pg, sql);
    PQclear(r);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString banco = QStringLiteral("qvr_bench_registros");
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"));
    {
        // The administrative session sits on postgres because PostgreSQL refuses to drop the
        // database a session is connected to.
        QSqlDatabase adm = conectaBench(QStringLiteral("adm"), QStringLiteral("postgres"));
        QSqlQuery q(adm);
        // Clears what an earlier run left behind: the std::exit calls in this bench skip the final
        // DROP, and the CREATE below fails if the name is taken.
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
        if (!q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(banco, modelo))) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return 2;
        }
    }
    {
        // The handles of this connection live in this block, so that they are gone before
        // removeDatabase is called after it.
        QSqlDatabase db = conectaBench(QStringLiteral("bench"), banco);
        // The data beside the seeds (a new shop's walk-in customer is code 1): a statement that fails
        // ends the bench, which would otherwise time a list over nothing.
        QSqlQuery q(db);
        const auto executar = [&q](const QString& sql) {
            if (!q.exec(sql)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(120)), qPrintable(q.lastError().text()));
                std::exit(2);
            }
        };
        executar(QStringLiteral("INSERT INTO clientes (codigo, nome, telefone) SELECT g, 'CLIENTE ' || g, CASE WHEN g % 3 = 0 THEN '' "
                              "ELSE '(11)1111-' || g END FROM generate_series(2, 20001) g"));
        // Customer codes run from 2 to 20001, matching the customers just inserted: sale 19999
        // gets 20001 and sale 20000 wraps to 2. Issue dates spread over 600 days, and one sale in
        // ten is marked 'E'.
        executar(QStringLiteral("INSERT INTO vendas1 (numero, emissao, codigo_cliente, nome_cliente, lancado) SELECT g, current_date - "
                              "(g % 600), 2 + g % 20000, 'CLIENTE', CASE WHEN g % 10 = 0 THEN 'E' ELSE 'S' END FROM "
                              "generate_series(1, %1) g").arg(qvrbench::Curto(200000, 2000)));
        executar(QStringLiteral("INSERT INTO produtos (codigo, nome, un) VALUES (1, 'ITEM', 'UN')"));
        // The quantity of a million keeps the balance far above the single units added below. The
        // range reaches 2100 because the timed additions use the item lines of sales 2001 to 2007.
        executar(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, devolvido) SELECT g, 1, 'ITEM', 1000000, 'N' "
                              "FROM generate_series(1, 2100) g"));
        executar(QStringLiteral("INSERT INTO romaneio1 (numero, placa) VALUES (1, 'BENCH')"));
        // Fills list 1 with sales 1 to 2000, so the timed lines start at sale 2001 with nothing
        // packed for it yet.
        executar(QStringLiteral("INSERT INTO romaneio2 (numero, seq, numero_venda, codigo_produto, nome_produto, qtd) SELECT 1, g, g, 1, "
                              "'ITEM', 1 FROM generate_series(1, 2000) g"));
        // Refreshes the planner's statistics after the bulk inserts; otherwise plans could rest on
        // the row counts of the template's tables.
        executar(QStringLiteral("ANALYZE"));

        const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                        .arg(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")))
                                        .arg(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"))
                                        .arg(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")),
                                             qEnvironmentVariable("QVR_TEST_PGPASSWORD"), banco)
                                        .toUtf8();
        // A second session on the same database, which keeps Qt's SQL layer out of the floor. It
        // sees the rows above because they are already committed.
        PGconn* pg = PQconnectdb(conninfo.constData());

        // "Todos" of the follow-up.
        std::vector<double> nosso, piso;
        registries::FiltroPosVenda todos = registries::FiltroDaOpcao(5, true);
        const registries::ConsultaPesquisa k = registries::ConsultaPosVenda(todos);
        // The floor sends the very text the follow-up builds; PQexec passes no parameter values
        // with it.
        const QByteArray sqlPuro = QString(k.sql).toUtf8();
        int linhas = 0;
        // Both sides are timed in turn within each round, so a drift in cache or machine load
        // falls on both. Seven is odd, which gives the median a true middle reading.
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer t;
            t.start();
            linhas = int(registries::ListarPosVenda(todos, db).size());
            nosso.push_back(msDesde(t));
            t.restart();
            // PQexec returns once the whole result has been received, so the floor includes
            // transferring the rows; freeing them comes after the reading.
            PGresult* r = PQexec(pg, sqlPuro.constData());
            piso.push_back(msDesde(t));
            PQclear(r);
        }
        std::printf("pós-venda \"Todos\" em %d vendas (%d linhas): %.1f ms (mediana); comando puro pela libpq %.1f ms; razão %.2f\n",
                    qvrbench::Curto(200000, 2000), linhas, medianaBench(nosso), medianaBench(piso), medianaBench(nosso) / medianaBench(piso));

        // A line added with the balance check, the list already holding 2,000 lines.
        nosso.clear();
        // The vectors are reused, and leftover readings of the list would distort the medians of
        // the second measure.
        piso.clear();
        registries::Romaneio rom(db);
        rom.controlarSaldo = true;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer t;
            t.start();
            // Each round packs a different sale, 2001 to 2007, one unit of product 1, while the
            // floor below repeats sale 2001.
            rom.Adicionar(1, {2001 + i, 1, QStringLiteral("ITEM"), Decimal::fromInt(1)});
            nosso.push_back(msDesde(t));
            t.restart();
            exec(pg, "BEGIN ISOLATION LEVEL SERIALIZABLE");
            // Locks the list's header row and takes an advisory lock; both are held until COMMIT,
            // so another session taking them must wait its turn.
            exec(pg, "SELECT numero, pg_advisory_xact_lock(hashtext('qvr_romaneio_2001'), hashtext('1')) FROM romaneio1 WHERE "
                     "numero = 1 FOR UPDATE");
            // Reads the quantity sold and the quantity already packed in one round trip. Only the
            // cost matters here, so the two sums are fetched and not compared.
            exec(pg, "SELECT (SELECT SUM(v2.qtd) FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.numero = 2001 "
                     "AND v2.codigo_produto = 1), (SELECT COALESCE(SUM(qtd), 0) FROM romaneio2 WHERE numero = 1 AND numero_venda = "
                     "2001 AND codigo_produto = 1)");
            // The next seq is the highest in the list plus one: 2000 gives 2001, and COALESCE
            // makes an empty list start at 1.
            exec(pg, "INSERT INTO romaneio2 (numero, seq, numero_venda, codigo_produto, nome_produto, qtd) VALUES (1, (SELECT "
                     "COALESCE(MAX(seq), 0) + 1 FROM romaneio2 WHERE numero = 1), 2001, 1, 'ITEM', 1)");
            // The commit is inside the timed span, so the floor also pays for making the line
            // durable.
            exec(pg, "COMMIT");
            piso.push_back(msDesde(t));
        }
        std::printf("linha no romaneio de 2000 linhas com saldo: %.2f ms (mediana); comandos puros pela libpq %.2f ms; razão %.2f; "
                    "comandos por linha: 1 antes da transação e 3 nela, qualquer que seja o tamanho da lista\n",
                    medianaBench(nosso), medianaBench(piso), medianaBench(nosso) / medianaBench(piso));
        // The libpq session must be closed before the final DROP, which PostgreSQL refuses while
        // other sessions use the database.
        PQfinish(pg);
    }
    // Closes the Qt session on the bench database, for the same DROP. It has to follow the block,
    // since Qt warns of a connection still in use while handles or queries remain.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        // Leaving the first block destroyed only a handle; the connection stayed registered as
        // "adm" and is fetched again here.
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        QSqlQuery(adm).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
    }
    return 0;
}
