/*
 * Makes, opens and drops the PostgreSQL databases of a test program, reading the server's address
 * and roles from environment variables. Administrative SQL goes through runAdmin on a short-lived
 * connection, while tests get named connections that stay open. The databases made are noted in a
 * mutex-guarded list that dropCreatedDatabases empties, so that call belongs after the last test.
 * The other helpers observe sessions through pg_stat_activity or a libpq trace.
 */
#include "testdb.h"

#include "platform/nome_conexao.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <csignal>
#include <cstdio>

#include <mutex>
#include <stdexcept>
#include <vector>

namespace qvrtest {
namespace {

std::mutex g_mutex;
std::vector<QString> g_created;

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// Keeps ASCII letters and digits only, so the tag can stand unquoted in a database name:
// "Test-Vendas_2" gives "testvendas2".
QString programTag()
{
    QString n = QCoreApplication::applicationName();
    if (n.isEmpty()) n = QStringLiteral("t");
    QString out;
    for (QChar c : n.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out += c;
    return out.left(30);
}

void runAdmin(const QString& sql, const QString& database = QString())
{
    DbParams p = adminParams();
    if (!database.isEmpty()) p.database = database;
    // A random name keeps concurrent calls from replacing each other's connection. The block below
    // ends the life of db and q before removeDatabase, which needs the connection to be out of
    // use.
    const QString cname = QStringLiteral("qvrtest_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
        db.setHostName(p.host);
        db.setPort(p.port);
        db.setUserName(p.user);
        db.setPassword(p.password);
        db.setDatabaseName(p.database);
        if (!db.open())
            throw std::runtime_error(("cannot reach the test cluster: " + db.lastError().text()).toStdString());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
        db.close();
    }
    QSqlDatabase::removeDatabase(cname);
}

}  // namespace

bool clusterAvailable()
{
    return !env("QVR_TEST_PGPORT").isEmpty();
}

DbParams clusterParams()
{
    if (!clusterAvailable())
        throw std::runtime_error("QVR_TEST_PGPORT is not set: run the tests through scripts/test.sh");
    DbParams p;
    p.host = env("QVR_TEST_PGHOST");
    if (p.host.isEmpty()) p.host = QStringLiteral("127.0.0.1");
    p.port = env("QVR_TEST_PGPORT").toInt();
    p.user = env("QVR_TEST_PGUSER");
    p.password = env("QVR_TEST_PGPASSWORD");
    p.database = QStringLiteral("postgres");
    return p;
}

DbParams adminParams()
{
    DbParams p = clusterParams();
    // User and password change together; with no superuser named, both stay those of the shop's
    // role.
    if (!env("QVR_TEST_PGADMIN").isEmpty()) {
        p.user = env("QVR_TEST_PGADMIN");
        p.password = env("QVR_TEST_PGADMINPASSWORD");
    }
    return p;
}

DbParams createDatabase(const QString& suffix, bool fromTemplate)
{
    DbParams p = clusterParams();
    QString clean;
    for (QChar c : suffix.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_') clean += c;
    // Program "vendas", pid 4242 and suffix "main" give t_vendas_4242_main. With a seven-digit pid
    // the longest name has 2+30+1+7+1+20 = 61 characters, under PostgreSQL's limit of 63. Suffixes
    // that differ only in dropped characters or past the twentieth give the same name, and the
    // second CREATE throws.
    p.database = QStringLiteral("t_%1_%2_%3").arg(programTag()).arg(QCoreApplication::applicationPid()).arg(clean.left(20));
    // owned by the role the program connects as, like the template whose objects it already owns
    QString sql = QStringLiteral("CREATE DATABASE %1 OWNER \"%2\" ENCODING 'UTF8'").arg(p.database, p.user);
    const QString tmpl = env("QVR_TEST_TEMPLATE");
    // FILE_COPY copies the template's files instead of writing every page to the WAL: half the time
    // per database, and each test program makes at least one
    if (fromTemplate && !tmpl.isEmpty())
        sql += QStringLiteral(" TEMPLATE %1 STRATEGY FILE_COPY").arg(tmpl);
    else
        sql += QStringLiteral(" TEMPLATE template0");
    runAdmin(sql);
    // Noted only once CREATE has succeeded, so a name that failed is not dropped later.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_created.push_back(p.database);
    return p;
}

const DbParams& testDb()
{
    // Made once even with several threads calling; if createDatabase throws, the next call tries
    // again.
    static const DbParams p = createDatabase(QStringLiteral("main"));
    return p;
}

QSqlDatabase openConnection(const QString& connectionName, const DbParams* params)
{
    const DbParams& p = params ? *params : testDb();
    // A name already in use is taken over: the old connection is fetched without opening it,
    // closed, and its handle emptied before removal. Copies a test still holds of it stop working.
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase old = QSqlDatabase::database(connectionName, false);
        old.close();
        old = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(p.host);
    db.setPort(p.port);
    db.setUserName(p.user);
    db.setPassword(p.password);
    db.setDatabaseName(p.database);
    // The failure is not fatal: the caller still gets the connection, unopened, and the test goes
    // on.
    if (!db.open())
        ADD_FAILURE() << "cannot open " << p.database.toStdString() << ": " << db.lastError().text().toStdString();
    return db;
}

void dropCreatedDatabases()
{
    std::vector<QString> names;
    {
        // Swapping under the lock lets the slow drops run without it, and a second call finds an
        // empty list.
        std::lock_guard<std::mutex> lock(g_mutex);
        names.swap(g_created);
    }
    for (const QString& n : names) {
        // One failed drop must not keep the others from being tried. FORCE ends sessions still
        // connected, which would otherwise make the server refuse.
        try {
            runAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(n));
        } catch (const std::exception&) {
        }
    }
}

void comoAdministrador(const QString& sql, const DbParams* params)
{
    runAdmin(sql, (params ? *params : testDb()).database);
}

void comoAdministrador(const QString& sql, const QSqlDatabase& banco)
{
    runAdmin(sql, banco.databaseName());
}

const DbParams& bancoVazio()
{
    static const DbParams p = createDatabase(QStringLiteral("vazio"), false);
    return p;
}

int Viagens(QSqlDatabase db, const std::function<void()>& fn)
{
    // The QPSQL driver's handle holds a PGconn*, so constData() points to that pointer; db must be
    // an open QPSQL connection.
    PGconn* c = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    QTemporaryFile arq;
    arq.open();
    FILE* f = std::fopen(qPrintable(arq.fileName()), "w");
    PQtrace(c, f);
    // Without timestamps each line starts with its direction, which the count below relies on.
    PQsetTraceFlags(c, PQTRACE_SUPPRESS_TIMESTAMPS);
    try {
        fn();
    } catch (...) {
        // Tracing stops before the file closes, on this path too, or libpq would go on writing to
        // a closed stream.
        PQuntrace(c);
        std::fclose(f);
        throw;
    }
    PQuntrace(c);
    std::fclose(f);
    QFile l(arq.fileName());
    l.open(QIODevice::ReadOnly);
    int n = 0;
    // A prepared execution sending Bind, Describe, Execute and Sync gives four F lines but counts
    // 1, by its Sync.
    for (const QByteArray& linha : l.readAll().split('\n'))
        if (linha.startsWith("F\t") && (linha.contains("\tSync") || linha.contains("\tQuery\t"))) ++n;
    return n;
}

namespace {
// The main thread of process `pid` is blocked reading its standard input (read(2) on fd 0), as a
// tool waiting for its user's password is.
bool LeAEntradaPadrao(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    // The file starts with the system call's number and first argument; read is number 0 on
    // x86-64. A file that cannot be opened counts as not waiting.
    return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("0 0x0 ");
}
}  // namespace

bool DerrubarSessaoDaFerramenta(QSqlDatabase db, qint64 pid)
{
    // Gives the first column as a number, or 0 when the query fails or has no row, so 0 means
    // "none" below.
    auto valor = [&](const QString& sql, const QVariant& v) {
        QSqlQuery q(db);
        q.prepare(sql);
        q.bindValue(0, v);
        return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
    };
    const QString ociosa = QStringLiteral("SELECT COALESCE(MAX(pid), 0) FROM pg_stat_activity WHERE application_name = ? "
                                          "AND state = 'idle' AND query ILIKE '%uctabusers%'");
    const QString nome = platform::NomeAplicacaoConexao(1, pid);
    qlonglong sessao = 0;
    // Idle after a statement on the users' table is not yet waiting: the start-up's look for that
    // table leaves the session idle between its statements too, and a session ended there fails the
    // connection itself. The tool waits once it reads its standard input, its session idle.
    for (int i = 0; i < 600 && sessao == 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i) {
        if (LeAEntradaPadrao(pid)) sessao = valor(ociosa, nome);
        if (sessao == 0) QThread::msleep(100);
    }
    // pg_terminate_backend only sends the signal, so the loop after it polls for up to some 10 s
    // until the session leaves the view.
    if (sessao == 0 || valor(QStringLiteral("SELECT pg_terminate_backend(?)::int"), sessao) != 1) return false;
    for (int i = 0; i < 100 && valor(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), sessao) > 0; ++i)
        QThread::msleep(100);
    return true;
}

bool EsperaBloqueio(QSqlDatabase vigia, int quantas, const QString& evento, const std::function<bool()>& terminou)
{
    QSqlQuery q(vigia);
    for (int i = 0; i < 6000; ++i) {
        // Asked before each look at the server, so finished work ends the wait early.
        if (terminou && terminou()) return false;
        // inside a transaction the server keeps the first view of the activity it gave
        q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        q.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                 "wait_event_type = 'Lock' AND (COALESCE(CAST(:e AS text), '') = '' OR wait_event = CAST(:e AS text))"));
        // One value fills both places of :e. A null or empty evento matches every lock wait;
        // "advisory" leaves only advisory locks.
        q.bindValue(QStringLiteral(":e"), evento);
        if (q.exec() && q.next() && q.value(0).toInt() >= quantas) return true;
        QThread::msleep(5);
    }
    return false;
}

}  // namespace qvrtest
