/*
 * Settles on a PostgreSQL bin folder once, at construction, then resolves and runs tools from it
 * one at a time, blocking until each ends. Programa checks the tool again at every call, so a
 * change on disk after construction counts. Failures come back in ExecucaoFerramenta, with text
 * for the user in erros, and the caller tests Ok().
 */
#include "exchange/backup/ferramentas_pg.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <unistd.h>

namespace exchange {

QStringList ConexaoPg::Argumentos() const
{
    QStringList a;
    // Without --host, libpq falls back to PGHOST or its default, usually the local socket.
    if (!host.trimmed().isEmpty()) a << QStringLiteral("--host") << host.trimmed();
    a << QStringLiteral("--port") << QString::number(porta);
    if (!usuario.isEmpty()) a << QStringLiteral("--username") << usuario;
    // a password prompt would wait forever for a keyboard nobody watches
    a << QStringLiteral("--no-password");
    return a;
}

QString FerramentasPg::PastaDaVersao(int versaoServidor)
{
    // 16 gives /usr/lib/postgresql/16/bin; 0, an unknown version, gives an empty path, which the
    // constructor skips.
    if (versaoServidor <= 0) return {};
    return QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versaoServidor);
}

namespace {
// A folder or a program that only the administrator or this account may change: the folder comes
// from a station's settings, which any station may write, and the tools it holds get the database's
// password (the owner's, in a restore).
bool SoDoAdministradorOuMeu(const QString& caminho)
{
    // Links are resolved first, so owner and mode are those of the real target; a missing path
    // resolves to empty and is refused.
    const QFileInfo f(QFileInfo(caminho).canonicalFilePath());
    if (!f.exists()) return false;
    const uint dono = f.ownerId();
    // Root's 0755 passes; root's 0775 fails on the group's write bit.
    return (dono == 0 || dono == uint(::getuid())) && !(f.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}
}  // namespace

FerramentasPg::FerramentasPg(const QString& pastaConfigurada, int versaoServidor)
{
    for (const QString& p : {pastaConfigurada.trimmed(), PastaDaVersao(versaoServidor)}) {
        const QString dump = QDir(p).filePath(QStringLiteral("pg_dump"));
        if (!p.isEmpty() && QFileInfo(dump).isExecutable() && SoDoAdministradorOuMeu(p) && SoDoAdministradorOuMeu(dump)) {
            pasta_ = QDir::cleanPath(p);
            return;
        }
    }
}

QString FerramentasPg::Programa(const QString& nome) const
{
    // Once a folder is chosen, a tool missing from it is not sought on PATH, so versions don't
    // mix.
    if (!pasta_.isEmpty()) {
        const QString p = QDir(pasta_).filePath(nome);
        return QFileInfo(p).isExecutable() && SoDoAdministradorOuMeu(p) ? p : QString();
    }
    return QStandardPaths::findExecutable(nome);
}

ExecucaoFerramenta FerramentasPg::Executar(const QString& nome, const QStringList& argumentos, const QString& senha,
                                           const QString& saidaArquivo, const std::function<void()>& aguardar) const
{
    ExecucaoFerramenta r;
    const QString programa = Programa(nome);
    if (programa.isEmpty()) {
        r.erros = QStringLiteral("O programa %1 não foi encontrado.").arg(nome);
        return r;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited password must not reach a run given none, such as pg_restore --list.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!senha.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), senha);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    // MotivoDoPgRestore matches English words in the error output.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    if (!saidaArquivo.isEmpty()) p.setStandardOutputFile(saidaArquivo, QIODevice::Truncate);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programa, argumentos);
    if (!p.waitForStarted(15000)) {
        r.erros = QStringLiteral("O programa %1 não pôde ser iniciado: %2").arg(nome, p.errorString());
        return r;
    }
    r.iniciou = true;
    // False means either 50 ms passed or the process is no longer running; the state check below
    // keeps the second case from looping forever. There is no overall time limit.
    while (!p.waitForFinished(50)) {
        if (p.state() == QProcess::NotRunning) break;
        if (aguardar) aguardar();
    }
    r.erros = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (saidaArquivo.isEmpty()) r.saida = QString::fromLocal8Bit(p.readAllStandardOutput());
    // After a crash exitCode() means nothing, so -1 makes Ok() false.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (p.exitStatus() != QProcess::NormalExit && r.erros.isEmpty())
        r.erros = QStringLiteral("O programa %1 terminou de forma anormal.").arg(nome);
    return r;
}

}  // namespace exchange
