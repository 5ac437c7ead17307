#pragma once
// What the benches share: a connection to the server of the test cluster (the QVR_TEST_* variables),
// its libpq handle for the floors run beside the program's own calls, and the round trips a libpq
// trace file holds (one per Sync or simple Query the client sent).

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <cstdio>

namespace qvrbench {

// Opens the named connection to `banco`; a bench cannot go on without it, so a failure ends the
// program with status 2 after saying why.
QSqlDatabase Conectar(const QString& nome, const QString& banco);
PGconn* Handle(QSqlDatabase db);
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

}  // namespace qvrbench
