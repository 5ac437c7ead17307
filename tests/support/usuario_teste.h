#pragma once
// A user of the access control for a test: made (or brought back) with that password, privileged or
// with those rights; its id.

#include "platform/acesso/controle_acesso.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qvrtest {

inline int UsuarioDeTeste(QSqlDatabase db, const QString& login, const QString& senha, bool privilegiado = false,
                          const QStringList& direitos = {})
{
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso acesso(db);
    platform::UsuarioAcesso u = acesso.UsuarioPorLogin(login).value_or(platform::UsuarioAcesso{});
    u.login = login;
    u.nome = login.toUpper();
    u.privilegiado = privilegiado;
    const int id = acesso.SalvarUsuario(u);
    acesso.DefinirSenha(id, senha, false);
    acesso.DefinirDireitos(id, direitos);
    return id;
}

}  // namespace qvrtest
