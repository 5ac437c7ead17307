#pragma once
// What the benches share: a connection to the server of the test cluster (the QVR_TEST_* variables),
// its libpq handle for the floors run beside the program's own calls, and the round trips a libpq
// trace file holds (one per Sync or simple Query the client sent).

#include "apoio/curto.h"
#include "platform/pg/pgdireto.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace qvrbench {

// The median of the times (0 for none).
inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
// The median of `vezes` runs of f, in milliseconds.
template <typename F>
double Medir(int vezes, F&& f)
{
    std::vector<double> t;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer c;
        c.start();
        f();
        t.push_back(double(c.nsecsElapsed()) / 1e6);
    }
    return Mediana(t);
}
// The best of `vezes` runs of f, in milliseconds.
template <typename F>
double Melhor(int vezes, F&& f)
{
    double melhor = 1e18;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer c;
        c.start();
        f();
        melhor = std::min(melhor, double(c.nsecsElapsed()) / 1e6);
    }
    return melhor;
}
// Runs a set-up statement; false, said on stderr, when it failed.
bool Executar(QSqlDatabase db, const QString& sql);

// Drops a bench's database with the connections left in it. An autovacuum worker busy in it makes
// the drop of a role that is not a superuser fail for that moment ("must be a member of the role
// whose process is being terminated"): the drop is tried again for a few seconds before it throws.
void ApagarBanco(QSqlDatabase adm, const QString& banco);

// Opens the named connection to `banco`; a bench cannot go on without it, so a failure ends the
// program with status 2 after saying why.
QSqlDatabase Conectar(const QString& nome, const QString& banco);
// Runs a set-up statement on `banco` as the server's administrator of the run (QVR_TEST_PGADMIN; the
// role of QVR_TEST_PGUSER when none is named) on a connection of its own, closed after: what the
// stations' role may not do on the schema's tables, which it does not own (an index, a column, the
// statistics). False, said on stderr, when it failed.
bool ExecutarComoAdministrador(const QString& banco, const QString& sql);
PGconn* Handle(QSqlDatabase db);
// The best of `vezes` sends of `sql` bare through libpq (a list's floor), in milliseconds; `linhas` its rows.
double MelhorBruto(QSqlDatabase db, const QByteArray& sql, int vezes, int& linhas);
int ViagensDoRastro(const QString& arquivo);

// The round trips of fn on the connection, counted from libpq's trace of it.
template <typename Fn>
int ViagensDe(QSqlDatabase db, Fn fn)
{
    QTemporaryFile arq;
    arq.open();
    FILE* f = std::fopen(qPrintable(arq.fileName()), "w");
    PQtrace(Handle(db), f);
    PQsetTraceFlags(Handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
    fn();
    PQuntrace(Handle(db));
    std::fclose(f);
    return ViagensDoRastro(arq.fileName());
}

// The bytes the client sent, from a libpq trace ("F\t<length>\t...").
qint64 BytesDoRastro(const QString& arquivo);

// A step timed over n runs (after two first ones), each after `preparar`: its p50 and p95 and runs
// per second over the timed ones, and the round trips and bytes sent of the second run, traced.
// QVR_BENCH_RASTRO names a file that takes a copy of that trace.
struct Medida {
    double p50 = 0, p95 = 0, porSegundo = 0;
    int viagens = 0;
    qint64 bytes = 0;
};
Medida Medir(QSqlDatabase db, int n, const std::function<void()>& preparar, const std::function<void()>& passo);

// A statement as the program sent it: through its statement unit (alone, or in a trip of several:
// those of one `viagem` > 0 went together), or as a simple command of the SQL layer (`comando`).
struct Instrucao {
    QString sql;
    std::vector<pgdireto::Valor> parametros;
    bool preparado = false;
    int viagem = 0;
    bool comando = false;
};

// The statements fn sent, recorded as it sent them (the SQL layer's commands among them).
template <typename Fn>
std::vector<Instrucao> Gravar(Fn&& fn)
{
    std::vector<Instrucao> v;
    pgdireto::ObservarEnvios([&v](const pgdireto::Envio& e) {
        v.push_back({e.sql, e.parametros, e.preparado, e.viagem, e.comando});
    });
    try {
        fn();
    } catch (...) {
        pgdireto::ObservarEnvios({});
        throw;
    }
    pgdireto::ObservarEnvios({});
    return v;
}

// How a floor's transactions end. A recording holds the program's own transaction statements (its
// BEGIN at the level it asked for, its COMMIT and ROLLBACK: those it sent through pgdireto and those
// its posting transactions reported), and a floor replays them where the program sent them, so a
// statement the program sent outside a transaction commits on its own there too. Confirma: each
// COMMIT sent as recorded (the durable commit paid; the caller then takes the rows it wrote away,
// untimed). Desfaz: each sent as ROLLBACK. CadaInstrucao: the transaction statements left out and
// every statement committing on its own, as a program that sends them outside one does.
enum class FimPiso { Desfaz, Confirma, CadaInstrucao };

// A floor: the same statements through bare libpq as the program sent them (one by one; those it
// sent together in one trip, in one pipeline up to one Sync; its SQL layer's commands as one simple
// query each; those the program prepares prepared beforehand, as the program's are), in the
// program's transactions; a list holding no transaction
// statement at all (made by hand) runs in one transaction at the server's default level, committed
// or rolled back as `fim` says, and so does what a recording left open at its end; ms. The caller
// sets the rows back as the statements found them the first time. -1, said on stderr, when one
// failed (the floor would not be the same work).
double PisoInstrucoes(QSqlDatabase db, const std::vector<Instrucao>& instrucoes, FimPiso fim = FimPiso::Desfaz);
// The same, the prepared statements kept in `preparadas` from one call to the next (prepared at the
// first, as the program keeps its own for the connection's life; planned once, not at each floor).
double PisoInstrucoes(QSqlDatabase db, const std::vector<Instrucao>& instrucoes,
                      std::map<QString, QByteArray>& preparadas, FimPiso fim = FimPiso::Desfaz);

}  // namespace qvrbench
