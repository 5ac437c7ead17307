// Speed of the product returns and of the sale maintenance list.
//   bench_sale_returns [--repeticoes N]
// Makes a database from the migrated template (QVR_TEST_TEMPLATE, default qvr_template) of the
// server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD, and drops it at
// the end. For returns of 1 and 10 items (cash refunds, the answers given): the time from the last
// answer to the commit (the locked part), and the longest time another connection waited for a
// product look-up meanwhile; the floor is the same row writes as single statements in one libpq
// transaction. Then the list of a 31-day period of 1,000 sales a day beside the bare statement.
#include "apoio/apoio_bench.h"
#include "cash/contexto_caixa.h"
#include "products/estoque.h"
#include "sales/maintenance/devolucao.h"
#include "sales/maintenance/lista_vendas.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Turns a UTF-8 literal into a QString, so that accented text in the SQL and the messages
// survives.
QString B(const char* t) { return QString::fromUtf8(t); }

// Registers the connection under `nome`, by which main later fetches or removes it. A server that
// cannot be reached ends the whole process with status 2, so callers get an open connection and
// test nothing.
QSqlDatabase conecta(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(B("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", B("127.0.0.1")));
    db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("QVR_TEST_PGUSER", B("postgres")));
    db.setPassword(qEnvironmentVariable("QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) {
        std::fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

// The QPSQL driver's handle is a QVariant that stores a PGconn pointer, so constData gives the
// address of that pointer and one more dereference is needed. The connection still belongs to Qt:
// never PQfinish it, nor keep it past removeDatabase.
PGconn* handle(QSqlDatabase db) { return *static_cast<PGconn* const*>(db.driver()->handle().constData()); }

// The answers of a cash refund, noting when the last one was given.
struct AtendenteBench : UFuncoesVendas::AtendenteDevolucao {
    // Borrowed, and null until main sets it; it must point to a started timer before the return is
    // called, since both answers read it.
    QElapsedTimer* relogio;
    // Nanoseconds on `relogio` at the last answer; it stays 0 if nothing is asked, and the whole
    // call then counts as locked time.
    qint64 ultima = 0;
    bool Pergunta(const QString& p) override
    {
        // Noted before the answer is chosen, so a question answered no moves the mark as well.
        ultima = relogio->nsecsElapsed();
        // Yes to this one question, matched by its opening words; whatever else is asked gets no.
        return p.startsWith(B("Deseja realmente"));
    }
    void Informa(const QString&) override {}
    std::optional<UFuncoesVendas::DivisaoReembolso> Reembolso(Currency x, const QString&) override
    {
        ultima = relogio->nsecsElapsed();
        // The whole amount goes in the first share and the other two stay at their empty value, so
        // the split adds up to `x`.
        return UFuncoesVendas::DivisaoReembolso{x, {}, {}};
    }
};

// Writes a sale already marked as posted straight into the tables and returns its number. Each
// line is one unit at 10, so 10 items give a total of 100, and each has qtd_devolvida at 1 from
// the start.
int venda(QSqlDatabase db, int itens)
{
    const int n = funcoes::ValorSQL(B("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, "
                                      "nome_cliente, sub_total, total) VALUES (current_date, localtime, 1, 'V', 'P', 'S', 0, "
                                      "'BENCH', :t, :t2) RETURNING numero"),
                                    {{B(":t"), itens * 10}, {B(":t2"), itens * 10}}, db)
                        .toInt();
    // Lines use products 90000 + i, and main seeds 90000 to 90009, so `itens` may not exceed 10.
    for (int i = 0; i < itens; ++i)
        funcoes::ExecuteSQL(B("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                              "desconto, qtd_devolvida) VALUES (:n, :p, 'BENCH', 'UN', 10, 1, 10, 0, 1)"),
                            {{B(":n"), n}, {B(":p"), 90000 + i}}, db);
    return n;
}

double ms(qint64 ns) { return double(ns) / 1e6; }

// The same row writes as single statements in one transaction on a bare libpq connection.
double piso(PGconn* c, int itens, int numero)
{
    QElapsedTimer t;
    t.start();
    PQclear(PQexec(c, "BEGIN ISOLATION LEVEL SERIALIZABLE"));
    const QByteArray n = QByteArray::number(numero);
    for (int i = 0; i < itens; ++i) {
        const QByteArray p = QByteArray::number(90000 + i);
        const char* v1[] = {p.constData()};
        PQclear(PQexecParams(c, "UPDATE produtos SET estoque = estoque + 1 WHERE codigo = $1::bigint RETURNING estoque", 1,
                             nullptr, v1, nullptr, nullptr, 0));
        PQclear(PQexecParams(c, "INSERT INTO produtos_estoque (codigo_produto, qtd_antiga, qtd_nova) VALUES ($1::bigint, 0, 1)",
                             1, nullptr, v1, nullptr, nullptr, 0));
        // The sale's number comes first because the caimov1 insert below passes this same array
        // with a count of 1 and so reads the number alone.
        const char* v2[] = {n.constData(), p.constData()};
        PQclear(PQexecParams(c, "UPDATE vendas2 SET devolvido = 'N' WHERE numero = $1::integer AND codigo_produto = $2::bigint",
                             2, nullptr, v2, nullptr, nullptr, 0));
        PQclear(PQexecParams(c, "INSERT INTO caimov1 (estacao, numero, data, operacao, total, numero_venda) VALUES (1, 0, "
                                "current_date, 'X', 10, $1::integer)",
                             1, nullptr, v2, nullptr, nullptr, 0));
    }
    // Undone, so the floor leaves the stock, the lines and the cash movements as the measured
    // return left them, and can run after each repetition.
    PQclear(PQexec(c, "ROLLBACK"));
    return ms(t.nsecsElapsed());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // A missing, non-numeric or negative value falls back to 1 repetition: value() past the end
    // gives an empty string, toInt gives 0, and max lifts it. Without the option it is 20.
    const int repeticoes = std::max(1, a.contains(B("--repeticoes")) ? a.value(a.indexOf(B("--repeticoes")) + 1).toInt() : 20);
    // The process id keeps the database names of simultaneous runs apart.
    const QString banco = B("bench_devolucoes_%1").arg(QCoreApplication::applicationPid());
    {
        // CREATE DATABASE is sent from the maintenance database, and PostgreSQL refuses it while
        // another session is connected to the template. The connection stays registered as "adm"
        // after this block, for the drop at the end.
        QSqlDatabase adm = conecta(B("adm"), B("postgres"));
        funcoes::ExecuteSQL(B("CREATE DATABASE %1 TEMPLATE %2").arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", B("qvr_template"))),
                            adm);
    }
    int saida = 0;
    {
        funcoes::vParametrosEstacao = B("1");
        QSqlDatabase db = conecta(B("bench"), banco);
        // A second session, so the look-ups run outside the return's transaction. Its PGconn has
        // one user at a time: the thread until its join, then the floor.
        QSqlDatabase outra = conecta(B("outra"), banco);
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        funcoes::ExecuteSQL(B("INSERT INTO produtos (codigo, nome, un, ativo, estoque) SELECT g, 'BENCH ' || g, 'UN', true, "
                              "1000 FROM generate_series(90000, 90009) g; INSERT INTO caixa (data, turno, fechado, estacao) "
                              "VALUES (current_date, 1, 'N', 1)"),
                            db);
        std::printf("devolução       ms travado (p50/máx)  espera máx. da consulta  piso libpq\n");
        for (int itens : {1, 10}) {
            std::vector<double> travado;
            double esperaMax = 0, pisoMin = 1e9;
            for (int r = 0; r < repeticoes; ++r) {
                const int n = venda(db, itens);
                std::atomic<bool> fim{false};
                std::atomic<qint64> pior{0};
                std::thread consulta([&] {
                    PGconn* c = handle(outra);
                    while (!fim) {
                        QElapsedTimer t;
                        t.start();
                        // Product 90000 is the first item of every sale made here, so the look-up
                        // reads a row of the sale being returned. A plain SELECT does not wait for
                        // row locks in PostgreSQL, but an exclusive lock on the table would hold
                        // it.
                        PQclear(PQexec(c, "SELECT codigo, nome, estoque FROM produtos WHERE codigo = 90000"));
                        // Only this thread writes `pior`, so the separate read and store lose
                        // nothing; main reads it after the join.
                        pior = std::max<qint64>(pior, t.nsecsElapsed());
                    }
                });
                QElapsedTimer relogio;
                AtendenteBench at;
                at.relogio = &relogio;
                relogio.start();
                const auto res = UFuncoesVendas::DevolverProdutos(db, {n, 1, B("BENCH"), 0, B("bench")}, at);
                // Taken before the thread is stopped, so that waiting for its last look-up is not
                // charged to the return.
                const qint64 total = relogio.nsecsElapsed();
                fim = true;
                // The join must come before the refusal's break: destroying a thread that is still
                // joinable terminates the program.
                consulta.join();
                if (!res.devolvida) {
                    std::fprintf(stderr, "devolução recusada: %s\n", qPrintable(res.mensagem));
                    // A refusal ends this item count only; its earlier times are still printed,
                    // and the run exits with 1.
                    saida = 1;
                    break;
                }
                // With the last answer at 3 ms and the return finished at 11 ms, 8 ms are
                // recorded.
                travado.push_back(ms(total - at.ultima));
                esperaMax = std::max(esperaMax, ms(pior));
                pisoMin = std::min(pisoMin, piso(handle(outra), itens, n));
            }
            // When the first repetition was refused there is no time to index below.
            if (travado.empty()) continue;
            std::sort(travado.begin(), travado.end());
            // The p50 is the element at size / 2: with 20 times, index 10, the 11th smallest.
            std::printf("%2d item(ns)     %8.2f / %8.2f        %8.2f ms              %8.2f ms\n", itens,
                        travado[travado.size() / 2], travado.back(), esperaMax, pisoMin);
        }
        // 31 days of 1,000 sales a day
        funcoes::ExecuteSQL(B("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, nome_cliente, "
                              "sub_total, total) SELECT current_date - (g % 31), '10:00', 1, 'V', 'P', CASE WHEN g % 50 = 0 "
                              "THEN 'N' ELSE 'S' END, 1, 'CLIENTE', 10, 10 FROM generate_series(1, 31000) g; ANALYZE vendas1"),
                            db);
        // The seed dates its rows 0 to 30 days back (g % 31), 31,000 / 31 = 1,000 a day, so a
        // period from today - 30 to today, both ends included, covers them all.
        const QDate hoje = QDate::currentDate();
        double lista = 1e9, nua = 1e9;
        size_t linhas = 0;
        // The least of five runs is kept for each side, which leaves out cold caches and passing
        // load.
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer t;
            t.start();
            linhas = UFuncoesVendas::VendasPeriodo(db, hoje.addDays(-30), hoje).size();
            lista = std::min(lista, ms(t.nsecsElapsed()));
            // Named arrays, because `v` holds bare pointers into them until the statement has run.
            const QByteArray de = hoje.addDays(-30).toString(Qt::ISODate).toLatin1(), ate = hoje.toString(Qt::ISODate).toLatin1();
            const char* v[] = {de.constData(), ate.constData()};
            // Restarted after the dates are formatted, so the bare time holds only the statement
            // and the arrival of its whole result.
            t.restart();
            PQclear(PQexecParams(handle(outra), "SELECT * FROM vendas1 WHERE lancado IN ('S', 'N') AND emissao BETWEEN "
                                                "$1::date AND $2::date ORDER BY numero, emissao",
                                 2, nullptr, v, nullptr, nullptr, 0));
            nua = std::min(nua, ms(t.nsecsElapsed()));
        }
        std::printf("lista de 31 dias (%zu vendas): %.1f ms; a instrução nua pela libpq: %.1f ms\n", linhas, lista, nua);
    }
    // Done outside the block above, once `db` and `outra` are gone: Qt warns when a connection is
    // removed while a copy is alive, and PostgreSQL will not plainly drop a database with sessions
    // open.
    QSqlDatabase::removeDatabase(B("bench"));
    QSqlDatabase::removeDatabase(B("outra"));
    {
        QSqlDatabase adm = QSqlDatabase::database(B("adm"));
        qvrbench::ApagarBanco(adm, banco);
    }
    return saida;
}
