#pragma once
// qvr-venda (the program $QVR_VENDA names) run by the tests on the test database as station 1, so
// that they can kill it at a chosen point and look at what it left.

#include "support/testdb.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qvrtest {

// Starts it with the arguments; `dados` is its data and settings folder, `temporaria` its temporary
// one, `extra` more of its environment. It acts as a privileged test user (the password on its
// standard input) unless the arguments name a user ("--usuario": the caller writes the password)
// or "--sem-usuario" (taken out: no user). `banco`: another server and database than the test
// database (a copy that holds the test user).
void IniciarQvrVenda(QProcess& proc, const QString& dados, const QString& temporaria, QStringList args,
                     const QProcessEnvironment& extra = {}, const DbParams* banco = nullptr);

// After a kill: waits (10 s at most) until the server ended the dead program's session, its
// transaction and the station's hold gone.
void EsperarSessaoEncerrada(QSqlDatabase db);

// The arguments that make qvr-venda act as the privileged test user (made on first use), and the
// password for its standard input.
QStringList UsuarioQvrVenda();
QByteArray SenhaQvrVenda();

}  // namespace qvrtest
