// qvr-backup: the database restore run outside the program, which it waits for; then the program
// is started again. "qvr-backup restaurar --arquivo F --pasta-dados D --host H --porta P --usuario U
// --banco B [--versao N] [--caminho-postgres C] [--aguardar-pid PID] [--reiniciar PROGRAMA ARGS...]";
// the password comes in QVR_BACKUP_SENHA only. The system's table definitions (data/schema) say what
// a restored database must hold.
#include "exchange/backup/esquema/esquema_exigido.h"
#include "exchange/backup/restauracao.h"
#include "schema/definicoes.h"
#include "platform/despejo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {
bool vivo(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

void escrever(const QString& t)
{
    std::fprintf(stderr, "%s %s\n", QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toUtf8().constData(),
                 t.toUtf8().constData());
    std::fflush(stderr);
}
}  // namespace

int main(int argc, char** argv)
{
    platform::SemDespejoDeMemoria();  // the database password
    QCoreApplication app(argc, argv);
    // the program's settings (the definitions folder among them)
    QCoreApplication::setApplicationName(QStringLiteral("QVR"));
    QCoreApplication::setOrganizationName(QStringLiteral("QVR"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) != QLatin1String("restaurar")) {
        std::fprintf(stderr, "uso: qvr-backup restaurar --arquivo F --pasta-dados D --host H --porta P --usuario U --banco B\n");
        return 2;
    }
    exchange::PedidoRestauracao p;
    QString erro;
    if (!exchange::LerArgumentosRestauracao(args, &p, &erro)) {
        escrever(erro);
        return 2;
    }
    qunsetenv(exchange::kVariavelSenhaRestauracao);
    p.opcoes.progresso = escrever;
    try {
        p.opcoes.esquema = exchange::EsquemaExigido(esquema::Definicoes::PastaPadrao());
    } catch (const std::exception& e) {
        // left empty: the restore then refuses, naming the missing definitions
        escrever(QString::fromUtf8(e.what()));
    }
    // The program closes by itself; it is never killed. A program still open after two minutes
    // leaves the database untouched.
    if (p.aguardarPid > 0) {
        escrever(QStringLiteral("Aguardando o encerramento do programa (%1)...").arg(p.aguardarPid));
        for (int i = 0; vivo(p.aguardarPid); ++i) {
            if (i >= 1200) {
                exchange::ResultadoRestauracao r;
                r.mensagem = QStringLiteral("O programa não foi encerrado; o backup não foi restaurado.");
                exchange::GravarResultadoRestauracao(p.opcoes.pastaDados, r);
                escrever(r.mensagem);
                return 1;
            }
            QThread::msleep(100);
        }
    }
    const exchange::ResultadoRestauracao r = exchange::RestaurarBanco(p.opcoes);
    escrever(r.mensagem);
    exchange::GravarResultadoRestauracao(p.opcoes.pastaDados, r);
    if (!p.programa.isEmpty()) QProcess::startDetached(p.programa, p.argumentos);
    return r.ok ? 0 : 1;
}
