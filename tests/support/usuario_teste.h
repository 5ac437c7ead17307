#pragma once
// Users of the access control for a test: made (or brought back) with that password, privileged or
// with those rights, by the run's superuser; a manager's checked session.

#include "platform/acesso/controle_acesso.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvrtest {

// The connection of the run's superuser to db's database: users and rights belong to their owner
// role (scripts/protecao-loja.sql), and a test sets them up as the shop's administrator would.
inline QSqlDatabase ConexaoAdministrador(const QSqlDatabase& db)
{
    const QString nome = QStringLiteral("administrador-") + db.databaseName();
    if (QSqlDatabase::contains(nome)) {
        QSqlDatabase c = QSqlDatabase::database(nome);
        if (c.isOpen()) return c;
    }
    DbParams p = adminParams();
    p.database = db.databaseName();
    return openConnection(nome, &p);
}

inline int UsuarioDeTeste(QSqlDatabase db, const QString& login, const QString& senha, bool privilegiado = false,
                          const QStringList& direitos = {}, bool trocarNaEntrada = false)
{
    const QSqlDatabase admin = ConexaoAdministrador(db);
    platform::ControleAcesso::CriarTabelas(admin);
    platform::ControleAcesso acesso(admin);
    platform::UsuarioAcesso u = acesso.UsuarioPorLogin(login).value_or(platform::UsuarioAcesso{});
    u.login = login;
    u.nome = login.toUpper();
    u.privilegiado = privilegiado;
    const int id = acesso.SalvarUsuario(u);
    acesso.DefinirSenha(id, senha, trocarNaEntrada);
    acesso.DefinirDireitos(id, direitos);
    return id;
}

// A manager's checked session, as the manager-password dialog gives it: the user (password
// "senha-" + login) linked to a seller marked as manager (by the run's superuser: the mark is the
// owner's column on a protected database).
inline std::optional<platform::SessaoUsuario> GerenteDeTeste(QSqlDatabase db, const QString& login = QStringLiteral("gerente1"))
{
    const QString senha = QStringLiteral("senha-") + login;
    const int id = UsuarioDeTeste(db, login, senha);
    QSqlQuery q(ConexaoAdministrador(db));
    q.prepare(QStringLiteral("WITH fora AS (DELETE FROM vendedores WHERE ucuserid = :u) INSERT INTO vendedores (codigo, "
                             "nome, gerente, ucuserid) SELECT COALESCE(max(codigo), 0) + 1, :n, 'S', :u FROM vendedores"));
    q.bindValue(QStringLiteral(":u"), id);
    q.bindValue(QStringLiteral(":n"), login.toUpper());
    q.exec();
    return platform::ControleAcesso(db).Conferir(login, senha);
}

}  // namespace qvrtest
