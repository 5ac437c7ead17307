/*
 * Starts the sale program as a child process on a chosen database and waits for the server to
 * forget it after a kill. IniciarQvrVenda builds the environment and the arguments, and unless the
 * caller settles the user itself, adds the shared test user and writes its password.
 */
#include "support/venda/processo_venda.h"

#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QThread>

namespace qvrtest {

QStringList UsuarioQvrVenda()
{
    // A static local, so the user is written to the database once per test process, on the first
    // call.
    static const bool feito = [] {
        QSqlDatabase db = openConnection(QStringLiteral("qvrvenda_usuario"));
        // The password must stay the one SenhaQvrVenda writes, there followed by the newline that
        // ends the line.
        UsuarioDeTeste(db, QStringLiteral("vendas-teste"), QStringLiteral("senha-vendas-teste"), true);
        return true;
    }();
    return feito ? QStringList{QStringLiteral("--usuario"), QStringLiteral("vendas-teste")} : QStringList{};
}

QByteArray SenhaQvrVenda() { return QByteArrayLiteral("senha-vendas-teste\n"); }

void IniciarQvrVenda(QProcess& proc, const QString& dados, const QString& temporaria, QStringList args,
                     const QProcessEnvironment& extra, const DbParams* banco)
{
    const DbParams& p = banco ? *banco : testDb();
    const bool proprio = args.contains(QStringLiteral("--usuario")) || args.contains(QStringLiteral("--sem-usuario"));
    args.removeAll(QStringLiteral("--sem-usuario"));
    if (!proprio) args += UsuarioQvrVenda();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ESTACAO"), QStringLiteral("1"));
    env.insert(QStringLiteral("QVR_DATA_DIR"), dados);
    env.insert(QStringLiteral("QVR_SETTINGS_DIR"), dados);
    env.insert(QStringLiteral("TMPDIR"), temporaria);
    env.insert(QStringLiteral("PGPASSWORD"), p.password);
    // Inserted last, so a value of `extra` wins: an ESTACAO given there replaces the 1 above.
    env.insert(extra);
    proc.setProcessEnvironment(env);
    proc.start(qEnvironmentVariable("QVR_VENDA"),
               QStringList{QStringLiteral("-ip"), p.host, QStringLiteral("-pt"), QString::number(p.port),
                           QStringLiteral("-ub"), p.user, QStringLiteral("-bd"), p.database} +
                   args);
    // With the caller's own choice of user the input stays open, for the caller to write to and
    // close.
    if (!proprio) {
        proc.write(SenhaQvrVenda());
        proc.closeWriteChannel();
    }
}

void EsperarSessaoEncerrada(QSqlDatabase db)
{
    // Advisory locks held by a session vanish when the server ends it, so a count of zero shows
    // that it is gone. The filter on the database leaves out other databases of the same cluster.
    const QString travas = QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                                          "(SELECT oid FROM pg_database WHERE datname = current_database())");
    // 100 rounds of 100 ms; when they run out it returns just the same, with no sign to the
    // caller.
    for (int i = 0; i < 100 && funcoes::ValorSQL(travas, {}, db).toInt() > 0; ++i)
        QThread::msleep(100);
}

}  // namespace qvrtest
