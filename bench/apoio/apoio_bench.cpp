/*
 * Connects benches to PostgreSQL through Qt's QPSQL driver, then runs set-up SQL, times steps, and
 * replays recorded statements through bare libpq as a floor. Qt and libpq work on one and the same
 * connection: Handle borrows the PGconn from an open QSqlDatabase, and traces and floors run on
 * it. Medir gets its trip and byte counts from a libpq trace file, which the two trace readers
 * parse once it is closed. PisoInstrucoes prepares statements and converts parameters before its
 * clock starts, so the time it gives covers sending, results and transaction ends. A failed
 * connection in Conectar ends the process, a failed drop throws, Executar returns false and a
 * failed floor returns -1.
 */
#include "apoio/apoio_bench.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace qvrbench {

QSqlDatabase Conectar(const QString& nome, const QString& banco)
{
    // Qt keeps the connection under this name, and adding a second one with the same name replaces
    // the first, so connections open at the same time need different names.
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

bool ExecutarComoAdministrador(const QString& banco, const QString& sql)
{
    const QString nome = QStringLiteral("qvrbench_administrador");
    bool ok = false;
    {
        // The inner block destroys this QSqlDatabase before removeDatabase is called: Qt warns
        // that a connection is still in use when a copy of it is alive at its removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
        db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
        // Role and password switch together on this one test, and an administrator variable that
        // is set but empty counts as none.
        const bool temAdministrador = !qEnvironmentVariableIsEmpty("QVR_TEST_PGADMIN");
        db.setUserName(temAdministrador ? qEnvironmentVariable("QVR_TEST_PGADMIN")
                                        : qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
        db.setPassword(qEnvironmentVariable(temAdministrador ? "QVR_TEST_PGADMINPASSWORD" : "QVR_TEST_PGPASSWORD"));
        db.setDatabaseName(banco);
        if (!db.open())
            std::fprintf(stderr, "conexão do administrador: %s\n", qPrintable(db.lastError().text()));
        else
            ok = Executar(db, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// Must run on a connection to another database and outside a transaction block, as DROP DATABASE
// requires. The name goes into the SQL unquoted, so the server folds it to lower case. A database
// that does not exist counts as dropped.
void ApagarBanco(QSqlDatabase adm, const QString& banco)
{
    const QString sql = QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(banco);
    QString erro;
    // Up to 50 tries with a pause of 100 ms after each give about 5 s. The retry depends on the
    // server's English wording; any other error leaves the loop at once and is thrown.
    for (int tentativa = 0; tentativa < 50; ++tentativa) {
        QSqlQuery q(adm);
        if (q.exec(sql)) return;
        erro = q.lastError().text();
        if (!erro.contains(QLatin1String("must be a member of the role"))) break;
        QThread::msleep(100);
    }
    throw std::runtime_error(("o banco do bench não foi apagado: " + erro).toStdString());
}

bool Executar(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
    return false;
}

// The driver's QVariant stores the PGconn pointer itself, so constData() points to that pointer
// and is dereferenced once. The driver still owns the connection: callers must not finish it, and
// the pointer is good only while the database stays open.
PGconn* Handle(QSqlDatabase db) { return *static_cast<PGconn* const*>(db.driver()->handle().constData()); }

double MelhorBruto(QSqlDatabase db, const QByteArray& sql, int vezes, int& linhas)
{
    // PQexec collects the whole result before it returns, so the time includes receiving all the
    // rows. The row count is that of the last run; a failed query counts as 0 rows.
    return Melhor(vezes, [&] {
        PGresult* r = PQexec(Handle(db), sql.constData());
        linhas = PQntuples(r);
        PQclear(r);
    });
}

int ViagensDoRastro(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    int n = 0;
    // Lines starting with F are the client's messages. A Parse, Bind, Execute and Sync sequence
    // counts 1, by its Sync, and so does a pipeline of several statements closed by one Sync. An
    // unreadable file gives 0.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("F\t") && (l.contains("\tSync") || l.contains("\tQuery\t"))) ++n;
    return n;
}

qint64 BytesDoRastro(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    qint64 n = 0;
    // Field 1 is the message length, so "F\t4\tSync" adds 4; a line without that field adds 0.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("F\t")) n += l.split('\t').value(1).toLongLong();
    return n;
}

Medida Medir(QSqlDatabase db, int n, const std::function<void()>& preparar, const std::function<void()>& passo)
{
    std::vector<double> tempos;
    Medida m;
    // With n = 10 there are 12 passes: 0 only warms up, 1 is traced, and 2 to 11 give the ten
    // times. The traced pass is not timed because writing the trace would slow it. n must be at
    // least 1, since the percentiles index the list of times.
    for (int i = 0; i < n + 2; ++i) {
        preparar();
        QTemporaryFile traco;
        FILE* f = nullptr;
        if (i == 1) {
            traco.open();
            f = std::fopen(qPrintable(traco.fileName()), "w");
            PQtrace(Handle(db), f);
            PQsetTraceFlags(Handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
        }
        QElapsedTimer r;
        r.start();
        passo();
        const double ms = r.nsecsElapsed() / 1e6;
        if (i == 1) {
            // Tracing stops before the file is closed, so libpq never writes to a closed stream,
            // and closing flushes the last lines before the readers open the file by name.
            PQuntrace(Handle(db));
            std::fclose(f);
            m.viagens = ViagensDoRastro(traco.fileName());
            m.bytes = BytesDoRastro(traco.fileName());
            // The temporary file is deleted at the end of this pass, hence the copy. QFile::copy
            // does not overwrite, so a file already at that path stays as it was.
            if (qEnvironmentVariableIsSet("QVR_BENCH_RASTRO")) QFile::copy(traco.fileName(), qEnvironmentVariable("QVR_BENCH_RASTRO"));
        } else if (i > 1) {
            tempos.push_back(ms);
        }
    }
    std::sort(tempos.begin(), tempos.end());
    double soma = 0;
    for (double t : tempos) soma += t;
    // With 40 times, p50 is index 20 and p95 is index 38 of the sorted list. The rate divides by
    // the steps' own time, leaving out `preparar`.
    m.p50 = tempos[tempos.size() / 2];
    m.p95 = tempos[std::min(tempos.size() - 1, tempos.size() * 95 / 100)];
    m.porSegundo = soma > 0 ? 1000.0 * double(tempos.size()) / soma : 0;
    return m;
}

double PisoInstrucoes(QSqlDatabase db, const std::vector<Instrucao>& todas, FimPiso fim)
{
    std::map<QString, QByteArray> nomes;
    const double ms = PisoInstrucoes(db, todas, nomes, fim);
    // The names live on the connection, not in the map, so they are released here, after the time
    // was taken.
    for (const auto& [sql, nome] : nomes) PQclear(PQexec(Handle(db), ("DEALLOCATE " + nome).constData()));
    return ms;
}

namespace {

// A transaction's own statement (BEGIN …, START TRANSACTION, COMMIT, END, ROLLBACK), as the program
// sent it or as its transactions reported it.
bool Fronteira(const QString& sql)
{
    // BEGIN, START TRANSACTION and ROLLBACK match by prefix, so isolation levels and ROLLBACK TO
    // also count; COMMIT and END must be the whole statement.
    const QString t = sql.trimmed().toUpper();
    return t.startsWith(QLatin1String("BEGIN")) || t.startsWith(QLatin1String("START TRANSACTION")) ||
           t == QLatin1String("COMMIT") || t == QLatin1String("END") || t.startsWith(QLatin1String("ROLLBACK"));
}

bool Confirmacao(const QString& sql)
{
    const QString t = sql.trimmed().toUpper();
    return t == QLatin1String("COMMIT") || t == QLatin1String("END");
}

}  // namespace

// `nomes` maps SQL text to a prepared name, so equal texts share one statement. A map kept between
// calls must stay with the same connection, since prepared statements belong to the session.
double PisoInstrucoes(QSqlDatabase db, const std::vector<Instrucao>& todas, std::map<QString, QByteArray>& nomes, FimPiso fim)
{
    // The program's transactions are replayed where they began and ended: a statement it sent
    // outside one commits on its own here too (the day counters' own short transaction, whose
    // asynchronous commit stays its own), and each BEGIN keeps the level the program asked for.
    // Only a list that holds no transaction statement at all (made by hand) is wrapped in one
    // transaction at the server's default level.
    bool temFronteiras = false;
    // QVR_BENCH_FRONTEIRAS: each transaction statement replayed, with the statements before it, on stderr
    const bool mostrar = qEnvironmentVariableIsSet("QVR_BENCH_FRONTEIRAS");
    int desde = 0;
    for (const Instrucao& i : todas) {
        if (!Fronteira(i.sql)) {
            ++desde;
            continue;
        }
        temFronteiras = true;
        if (mostrar) std::fprintf(stderr, "piso: %d instruções, então %s\n", desde, qPrintable(i.sql));
        desde = 0;
    }
    if (mostrar) std::fprintf(stderr, "piso: %d instruções no fim\n", desde);
    std::vector<const Instrucao*> instrucoes;
    for (const Instrucao& i : todas) {
        // Later indexes refer to this filtered list, while `temFronteiras` was judged on the full
        // one.
        if (fim == FimPiso::CadaInstrucao && Fronteira(i.sql)) continue;
        instrucoes.push_back(&i);
    }
    PGconn* c = Handle(db);
    for (const Instrucao* i : instrucoes) {
        if (!i->preparado || nomes.count(i->sql)) continue;
        static int contador = 0;  // names unique on the connection, whichever map keeps them
        const QByteArray nome = "piso_" + QByteArray::number(++contador);
        // This result is not checked: a statement that failed to prepare shows up when it is
        // executed, and the floor then returns -1.
        PQclear(PQprepare(c, nome.constData(), i->sql.toUtf8().constData(), int(i->parametros.size()), nullptr));
        nomes.emplace(i->sql, nome);
    }
    // `textos` owns the bytes that `ponteiros` refers to, so it must live until the last send. A
    // null pointer sends SQL NULL, while an empty value still has a valid pointer and is sent as
    // an empty string.
    std::vector<std::vector<QByteArray>> textos(instrucoes.size());
    std::vector<std::vector<const char*>> ponteiros(instrucoes.size());
    std::vector<QByteArray> sqls;
    for (size_t k = 0; k < instrucoes.size(); ++k) {
        const Instrucao& i = *instrucoes[k];
        for (const auto& v : i.parametros) textos[k].push_back(v ? v->toUtf8() : QByteArray());
        for (size_t j = 0; j < i.parametros.size(); ++j)
            ponteiros[k].push_back(i.parametros[j] ? textos[k][j].constData() : nullptr);
        // a floor that leaves nothing ends each of the program's transactions with a rollback
        sqls.push_back(fim == FimPiso::Desfaz && Confirmacao(i.sql) ? QByteArray("ROLLBACK") : i.sql.toUtf8());
    }
    bool falhou = false;
    // Takes ownership of each result and prints only the first failure, as later ones usually
    // follow from it.
    const auto conferir = [&](PGresult* r) {
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            if (!falhou) std::fprintf(stderr, "piso: %s %s\n", PQresStatus(st), PQresultErrorMessage(r));
            falhou = true;
        }
        PQclear(r);
    };
    // The names of the prepared ones, looked up before the clock starts.
    std::vector<const QByteArray*> preparados(instrucoes.size(), nullptr);
    // Pointers into a std::map stay valid, and each prepared text already has its entry, so
    // nothing is inserted here.
    for (size_t k = 0; k < instrucoes.size(); ++k)
        if (instrucoes[k]->preparado) preparados[k] = &nomes[instrucoes[k]->sql];
    // Statements the program sent together in one trip: one pipeline, one Sync, every result read.
    const auto viagem = [&](size_t de, size_t ate) {
        if (PQenterPipelineMode(c) != 1) {
            if (!falhou) std::fprintf(stderr, "piso: %s\n", PQerrorMessage(c));
            falhou = true;
            return;
        }
        for (size_t k = de; k < ate; ++k) {
            const int n = int(ponteiros[k].size());
            const int ok = preparados[k] ? PQsendQueryPrepared(c, preparados[k]->constData(), n, ponteiros[k].data(),
                                                               nullptr, nullptr, 0)
                                         : PQsendQueryParams(c, sqls[k].constData(), n, nullptr, ponteiros[k].data(),
                                                             nullptr, nullptr, 0);
            if (ok != 1 && !falhou) {
                std::fprintf(stderr, "piso: %s\n", PQerrorMessage(c));
                falhou = true;
            }
        }
        PQpipelineSync(c);
        // A null result only separates two statements; the loop ends at the Sync result. The
        // status test is the way out when the connection drops, because PQgetResult would then
        // keep returning null.
        while (PQstatus(c) == CONNECTION_OK) {
            PGresult* r = PQgetResult(c);
            if (!r) continue;  // the end of one statement's results
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            // After one statement fails, the server skips the others up to the Sync; they are
            // marked without a message because the failing one has been printed.
            if (st == PGRES_PIPELINE_ABORTED) {
                PQclear(r);
                falhou = true;
                continue;
            }
            conferir(r);
        }
        if (PQexitPipelineMode(c) != 1) {
            if (!falhou) std::fprintf(stderr, "piso: %s\n", PQerrorMessage(c));
            falhou = true;
        }
    };
    QElapsedTimer t;
    t.start();
    // A list of two plain INSERTs gets a BEGIN here and is ended after the loop; one that holds
    // its own BEGIN does not.
    const bool envolver = fim != FimPiso::CadaInstrucao && !temFronteiras;
    if (envolver) conferir(PQexec(c, "BEGIN"));
    for (size_t k = 0; k < instrucoes.size(); ++k) {
        const Instrucao& i = *instrucoes[k];
        if (i.viagem > 0) {
            size_t ate = k + 1;
            while (ate < instrucoes.size() && instrucoes[ate]->viagem == i.viagem) ++ate;
            viagem(k, ate);
            // If entries 3, 4 and 5 share a trip, `ate` is 6 and k becomes 5, so the loop's
            // increment goes on at 6.
            k = ate - 1;
            continue;
        }
        const int n = int(ponteiros[k].size());
        // Read before the send, because a COMMIT or ROLLBACK clears the failed state.
        const bool aborto = PQtransactionStatus(c) == PQTRANS_INERROR;
        PGresult* r = i.comando      ? PQexec(c, sqls[k].constData())
                      : i.preparado ? PQexecPrepared(c, preparados[k]->constData(), n, ponteiros[k].data(), nullptr, nullptr, 0)
                                    : PQexecParams(c, sqls[k].constData(), n, nullptr, ponteiros[k].data(), nullptr, nullptr, 0);
        // the COMMIT of a transaction a statement failed in answers ROLLBACK: the failure was said
        if (aborto && Fronteira(i.sql)) {
            PQclear(r);
            continue;
        }
        conferir(r);
    }
    // a recording that ends inside a transaction (or the list wrapped here) is ended as asked
    if (PQtransactionStatus(c) != PQTRANS_IDLE) {
        // After any failure this is a ROLLBACK even under Confirma, so an open transaction is not
        // committed in part.
        PGresult* fimr = PQexec(c, fim == FimPiso::Confirma && !falhou ? "COMMIT" : "ROLLBACK");
        if (PQresultStatus(fimr) != PGRES_COMMAND_OK) {
            if (!falhou) std::fprintf(stderr, "piso: %s\n", PQresultErrorMessage(fimr));
            falhou = true;
        }
        PQclear(fimr);
    }
    // Read after the closing statement, so the cost of a final commit is part of the floor.
    const double ms = t.nsecsElapsed() / 1e6;
    return falhou ? -1 : ms;
}

}  // namespace qvrbench
