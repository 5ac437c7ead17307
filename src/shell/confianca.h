#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace funcoes {

// A session resolves names in the system's catalog first, then in the shop's schema; a function,
// operator, type, cast or view there that a role below the session's made (the stations' role, for
// the owner's or the administrator's session) would run with the session's powers. The objects, named
// ("função lower(name)", ...); none for the stations' own sessions.
QStringList ObjetosDeOutroPapel(QSqlDatabase db);
// The text that refuses a session because of them.
QString MensagemObjetosDeOutroPapel(const QStringList& objetos);

}  // namespace funcoes
