#pragma once
// qvr-venda (the program $QVR_VENDA names) run by the tests on the test database as station 1, so
// that they can kill it at a chosen point and look at what it left.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qvrtest {

// Starts it with the arguments; `dados` is its data and settings folder, `temporaria` its temporary
// one, `extra` more of its environment.
void IniciarQvrVenda(QProcess& proc, const QString& dados, const QString& temporaria, const QStringList& args,
                     const QProcessEnvironment& extra = {});

// After a kill: waits (10 s at most) until the server ended the dead program's session, its
// transaction and the station's hold gone.
void EsperarSessaoEncerrada(QSqlDatabase db);

}  // namespace qvrtest
