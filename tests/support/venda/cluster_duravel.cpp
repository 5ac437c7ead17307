/*
 * Runs a private PostgreSQL server in a temporary folder, fills it from a pg_dump of the source
 * database, and can crash it and start it again. Each step is a child process run to its end by
 * rodar, which returns false and leaves the reason in erro. The constructor does not throw: it
 * stops at a step that fails, so a caller reads erro before using Parametros(). Religar follows
 * Derrubar and may change the port, so connection parameters copied earlier must be read again
 * after it.
 */
#include "support/venda/cluster_duravel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <unistd.h>

namespace qvrtest {

namespace {

QString script()
{
    // With QVR_SOURCE_DIR unset the path becomes relative to the current folder.
    return QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("scripts/pgcluster.sh"));
}

// Twenty-four letters from a to z (bounded(26) gives 0 to 25), so the result can stand between
// quotes in the CREATE ROLE text with nothing to escape.
QString senhaAleatoria()
{
    QString s;
    for (int i = 0; i < 24; ++i) s += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return s;
}

}  // namespace

// Feeds `entrada` to the program, gathers its standard output and waits for its end with no
// overall limit. An earlier text in erro is not cleared by a success.
bool ClusterDuravel::rodar(const QString& programa, const QStringList& args, QByteArray* saida, const QByteArray& entrada,
                           const QString& senha)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment, so it is not among the arguments that a failure
    // copies into erro.
    if (!senha.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), senha);
    p.setProcessEnvironment(env);
    p.start(programa, args);
    if (!p.waitForStarted(30000)) {
        erro = programa + QStringLiteral(": não iniciou");
        return false;
    }
    if (!entrada.isEmpty()) p.write(entrada);
    // The channel closes after the pending bytes are written; a psql reading its statements from
    // standard input ends at that end of input.
    p.closeWriteChannel();
    QByteArray out;
    while (!p.waitForFinished(200)) {
        out += p.readAllStandardOutput();
        // waitForFinished also returns false for a process that has already ended, and without
        // this test the loop would then never stop.
        if (p.state() == QProcess::NotRunning) break;
    }
    out += p.readAllStandardOutput();
    // Handed over before the exit code is looked at, so the caller has the output of a failed
    // program too.
    if (saida) *saida = out;
    // The exit code means nothing after a crash, hence both tests.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erro = programa + u' ' + args.join(u' ') + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

ClusterDuravel::ClusterDuravel(const DbParams& origem)
{
    // the server runs as postgres when the tests run as root: the folder must let it through
    QFile::setPermissions(base_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    pasta_ = base_.filePath(QStringLiteral("pg"));
    const QString arquivoSenha = base_.filePath(QStringLiteral("pw"));
    {
        // The block closes the file, and so flushes it, before the script reads it.
        QFile f(arquivoSenha);
        f.open(QIODevice::WriteOnly);
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.write(senhaAleatoria().toLatin1() + '\n');
    }
    QByteArray porta;
    if (!rodar(QStringLiteral("bash"), {script(), QStringLiteral("init"), pasta_, arquivoSenha}) ||
        !rodar(QStringLiteral("bash"), {script(), QStringLiteral("start"), pasta_}, &porta))
        return;
    // Set as soon as the server runs: if the role, the database or the copy fails below, the
    // destructor still stops it.
    iniciado_ = true;
    params_.host = QStringLiteral("127.0.0.1");
    params_.port = porta.trimmed().toInt();
    params_.user = origem.user;
    params_.password = senhaAleatoria();
    params_.database = QStringLiteral("qvr");
    // the shop's role and its database, as scripts/papel-loja.sql makes them
    const QString sql = QStringLiteral("CREATE ROLE \"%1\" LOGIN NOSUPERUSER NOCREATEROLE CREATEDB PASSWORD '%2'; CREATE "
                                       "DATABASE %3 OWNER \"%1\" ENCODING 'UTF8' TEMPLATE template0;")
                            .arg(params_.user, params_.password, params_.database);
    // The statements go through standard input because psql then sends them one by one, and CREATE
    // DATABASE is refused inside a transaction block. ON_ERROR_STOP gives a non-zero exit at a
    // failed statement, which rodar needs to notice it.
    if (!rodar(QStringLiteral("bash"), {script(), QStringLiteral("psql"), pasta_, QString::number(params_.port),
                                        QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-q"),
                                        QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")},
               nullptr, sql.toUtf8()))
        return;
    QByteArray copia;
    // by the run's superuser: the users' password hashes and sessions are no table the shop's role reads
    const DbParams admin = adminParams();
    // Without owners and grants the objects belong to the role that loads them, and the dump names
    // no role that this new cluster lacks.
    if (!rodar(QStringLiteral("pg_dump"),
               {QStringLiteral("-h"), origem.host, QStringLiteral("-p"), QString::number(origem.port), QStringLiteral("-U"),
                admin.user, QStringLiteral("-d"), origem.database, QStringLiteral("--no-owner"),
                QStringLiteral("--no-privileges")},
               &copia, {}, admin.password))
        return;
    // the guard of the stations' statements (an event trigger) is the server administrator's: the
    // shop's role, which loads the copy, may not make it
    {
        QList<QByteArray> linhas;
        bool guarda = false;
        for (const QByteArray& l : copia.split('\n')) {
            // Dropping starts at the trigger's first line and ends with the line that closes in a
            // semicolon, itself dropped. A CREATE over two lines loses both; an ALTER on one line
            // switches the flag on and off within the same pass.
            if (l.startsWith("CREATE EVENT TRIGGER ") || l.startsWith("ALTER EVENT TRIGGER ")) guarda = true;
            if (!guarda) linhas << l;
            else if (l.trimmed().endsWith(';')) guarda = false;
        }
        copia = linhas.join('\n');
    }
    // in one transaction: on a durable cluster every statement of the dump committed alone waits for
    // its own flush (about three quarters of the copy's time)
    rodar(QStringLiteral("psql"),
          {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("--single-transaction"), QStringLiteral("-h"),
           params_.host, QStringLiteral("-p"), QString::number(params_.port), QStringLiteral("-U"), params_.user,
           QStringLiteral("-d"), params_.database, QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")},
          nullptr, copia, params_.password);
}

ClusterDuravel::~ClusterDuravel()
{
    // The folder goes only after this, when the member base_ is destroyed, so the server is
    // stopped while its files still exist.
    if (iniciado_) rodar(QStringLiteral("bash"), {script(), QStringLiteral("stop"), pasta_});
}

bool ClusterDuravel::Derrubar()
{
    const QString pgCtl = qEnvironmentVariable("PGBIN", QStringLiteral("/usr/lib/postgresql/15/bin")) +
                          QStringLiteral("/pg_ctl");
    // With -w the call returns once the server is down, so Religar can follow at once.
    const QStringList args{QStringLiteral("-D"), pasta_, QStringLiteral("-m"), QStringLiteral("immediate"),
                           QStringLiteral("-w"), QStringLiteral("stop")};
    // pg_ctl refuses to run as root, so root hands the command to the postgres user.
    return geteuid() == 0 ? rodar(QStringLiteral("runuser"),
                                  QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), pgCtl} +
                                      args)
                          : rodar(pgCtl, args);
}

bool ClusterDuravel::Religar()
{
    if (rodar(QStringLiteral("bash"), {script(), QStringLiteral("start"), pasta_, QString::number(params_.port)})) return true;
    // While the server was down another test's cluster may have taken its port: then it starts on
    // a free one, and Parametros() gives it.
    QByteArray log;
    rodar(QStringLiteral("tail"), {QStringLiteral("-n"), QStringLiteral("20"), pasta_ + QStringLiteral("/server.log")}, &log);
    // Only a taken port or socket is cured by another port; for other causes the log's tail joins
    // the reason in erro and the restart ends here.
    if (!log.contains("could not bind") && !log.contains("could not create lock file") &&
        !log.contains("Address already in use")) {
        erro += QStringLiteral("\n") + QString::fromUtf8(log);
        return false;
    }
    QByteArray porta;
    if (!rodar(QStringLiteral("bash"), {script(), QStringLiteral("start"), pasta_}, &porta)) {
        rodar(QStringLiteral("tail"), {QStringLiteral("-n"), QStringLiteral("20"), pasta_ + QStringLiteral("/server.log")}, &log);
        erro += QStringLiteral("\n") + QString::fromUtf8(log);
        return false;
    }
    params_.port = porta.trimmed().toInt();
    // The first attempt left its failure in erro, which would read as an error after a good
    // restart.
    erro.clear();
    return true;
}

}  // namespace qvrtest
