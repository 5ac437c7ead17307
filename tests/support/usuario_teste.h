#pragma once
// Users of the access control for a test: made (or brought back) with that password, privileged or
// with those rights; a manager's checked session.

#include "platform/acesso/controle_acesso.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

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

// A manager's checked session, as the manager-password dialog gives it: the user (password
// "senha-" + login) linked to a seller marked as manager.
inline std::optional<platform::SessaoUsuario> GerenteDeTeste(QSqlDatabase db, const QString& login = QStringLiteral("gerente1"))
{
    const QString senha = QStringLiteral("senha-") + login;
    const int id = UsuarioDeTeste(db, login, senha);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("WITH fora AS (DELETE FROM vendedores WHERE ucuserid = :u) INSERT INTO vendedores (codigo, "
                             "nome, gerente, ucuserid) SELECT COALESCE(max(codigo), 0) + 1, :n, 'S', :u FROM vendedores"));
    q.bindValue(QStringLiteral(":u"), id);
    q.bindValue(QStringLiteral(":n"), login.toUpper());
    q.exec();
    return platform::ControleAcesso(db).Conferir(login, senha);
}

}  // namespace qvrtest
