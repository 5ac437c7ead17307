#pragma once
// The database of a test program. The test script starts a private PostgreSQL cluster and exports
// QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD (the shop's role),
// QVR_TEST_PGADMIN, QVR_TEST_PGADMINPASSWORD (the superuser) and QVR_TEST_TEMPLATE (a database the
// migration built once, with the audit trail out of the shop's role's reach). A program registered with DB gets a fresh clone of the template
// before its first test; it is dropped when the program ends.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace qvrtest {

struct DbParams {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
};

// True when the cluster variables are present.
bool clusterAvailable();
// The server of the run, with the maintenance database "postgres", as the shop's role that the
// program connects as (no superuser: it owns the template and the databases made from it).
DbParams clusterParams();
// The same server as the superuser of the run (QVR_TEST_PGADMIN), which only makes and drops the
// databases; the shop's role when the variables name none.
DbParams adminParams();
// The fresh database of this program (created on first call).
const DbParams& testDb();
// A new QPSQL connection to params (default: testDb()), opened; fails the test on error.
QSqlDatabase openConnection(const QString& connectionName, const DbParams* params = nullptr);
// An extra database for a test: a clone of the template, or empty when fromTemplate is false.
// Dropped when the program ends. The name is made unique with the suffix.
DbParams createDatabase(const QString& suffix, bool fromTemplate = true);
// One empty database (not cloned from the template) per program, made on first use, for the tests
// that build their own small tables.
const DbParams& bancoVazio();
// Runs sql on params' database (default: testDb()) as the superuser of the run, on a connection of
// its own closed after: what a station may not do there, such as emptying the audit trail between
// tests (scripts/protecao-loja.sql), or changing a table of the shop, which the stations' role need
// not own (a trigger that makes a step fail, a column, a constraint, a sequence's name). A function
// made so runs with the rights of whoever calls it, as one the station made would.
void comoAdministrador(const QString& sql, const DbParams* params = nullptr);
void comoAdministrador(const QString& sql, const QSqlDatabase& banco);
// Drops the databases this program created.
void dropCreatedDatabases();

// Ends the session of the tool of process `pid` (station 1) as a server that goes into recovery
// would, once the tool waits for its user's password (reading its standard input, its session idle
// after its start-up reads of the users' table): true when ended, false when the tool never got
// there or ended first.
bool DerrubarSessaoDaFerramenta(QSqlDatabase db, qint64 pid);

// Waits (up to 30 s) until `quantas` sessions of vigia's database wait for a lock (of the wait event
// `evento` when given: "advisory", "tuple", "transactionid"): true then; false when they never do
// or `terminou` says the work ended first.
bool EsperaBloqueio(QSqlDatabase vigia, int quantas = 1, const QString& evento = QString(),
                    const std::function<bool()>& terminou = {});

// The round trips fn makes on the connection: each Sync or simple query that libpq's trace shows
// the client sent.
int Viagens(QSqlDatabase db, const std::function<void()>& fn);

}  // namespace qvrtest
