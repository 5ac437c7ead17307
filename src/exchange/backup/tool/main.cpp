// qvr-backup: the database restore run outside the program, which it waits for; then the program
// is started again. "qvr-backup restaurar --arquivo F --pasta-dados D --host H --porta P
// --usuario-banco U --banco B --usuario LOGIN [--usuario-dono DONO] [--arquivo-senha ARQUIVO] [--versao N]
// [--caminho-postgres C] [--aguardar-pid PID] [--reiniciar PROGRAMA ARGS...]"; the database password
// comes in QVR_BACKUP_SENHA only. With --usuario-dono, the database's steps (the safety dump, the new
// database, pg_restore, its protection for the stations' role U, the swap) are the owner's, whose
// password comes in QVR_SENHA_DONO or from the data folder's pg-dono file. LOGIN is the user of the system on whose behalf it restores, with
// the restore window's right, as the other tools take one: its password from ARQUIVO (owner-only) or
// the first line of standard input, or, when the program starts it, the program's session of that
// user in QVR_BACKUP_SESSAO. The system's table definitions (data/schema) say what a restored
// database must hold.
#include "exchange/backup/esquema/esquema_exigido.h"
#include "exchange/backup/restauracao.h"
#include "schema/definicoes.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/despejo.h"
#include "shell/principal/acesso/usuario_ferramenta.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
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
// The user on whose behalf it restores holds the restore window's right: empty when so, else why not.
QString conferirUsuario(const exchange::PedidoRestauracao& p)
{
    const QString nome = QStringLiteral("qvr-backup-usuario");
    QString recusa;
    {
        const exchange::ConexaoPg& c = p.opcoes.conexao;
        QSqlDatabase db = exchange::AdicionarConexao(nome, c);
        const QString login = p.usuarioSistema.trimmed();
        if (login.isEmpty()) {
            recusa = QString::fromUtf8(UFuncoesUsuarios::kComoInformarUsuario);
        } else if (!db.open()) {
            recusa = QStringLiteral("o banco de dados %1 não aceitou a conexão: %2").arg(c.banco, db.lastError().text());
        } else {
            try {
                platform::ControleAcesso acesso(db);
                std::optional<platform::SessaoUsuario> s;
                if (!p.sessao.isEmpty()) {
                    s = acesso.SessaoDoBanco(p.sessao);
                    // handed over by the program for this one restore: it ends here, checked or not
                    acesso.EncerrarSessaoBanco(p.sessao);
                    if (s && s->Login().compare(login, Qt::CaseInsensitive) != 0) s.reset();
                    if (!s) recusa = QStringLiteral("a sessão do usuário \"%1\" no sistema não vale mais.").arg(login);
                } else if (!p.senhaUsuario.isEmpty()) {
                    s = acesso.Conferir(login, p.senhaUsuario);
                    if (!s) recusa = QString::fromUtf8(UFuncoesUsuarios::kUsuarioInvalido);
                } else {
                    QStringList a{QStringLiteral("--usuario"), login};
                    if (!p.arquivoSenha.isEmpty()) a << QStringLiteral("--arquivo-senha") << p.arquivoSenha;
                    const auto u = UFuncoesUsuarios::LerUsuarioFerramenta(a, acesso);
                    s = u.sessao;
                    if (!s) recusa = u.erro;
                }
                if (s && !UFuncoesUsuarios::PodeAbrirClasse(acesso, *s, QLatin1String(exchange::kJanelaRestauracao)))
                    recusa = QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoOpcao);
            } catch (const std::exception& e) {
                recusa = QString::fromUtf8(e.what());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return recusa.isEmpty() ? recusa : QStringLiteral("O backup não foi restaurado: %1").arg(recusa);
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
        std::fprintf(stderr, "uso: qvr-backup restaurar --arquivo F --pasta-dados D --host H --porta P --usuario-banco U "
                             "--banco B --usuario LOGIN [--usuario-dono DONO] [--arquivo-senha ARQUIVO]\n");
        return 2;
    }
    exchange::PedidoRestauracao p;
    QString erro;
    if (!exchange::LerArgumentosRestauracao(args, &p, &erro)) {
        escrever(erro);
        return 2;
    }
    qunsetenv(exchange::kVariavelSenhaRestauracao);
    qunsetenv(exchange::kVariavelSenhaDono);
    qunsetenv(exchange::kVariavelSessaoRestauracao);
    qunsetenv(exchange::kVariavelSenhaUsuarioRestauracao);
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
    exchange::ResultadoRestauracao r;
    r.mensagem = conferirUsuario(p);
    if (r.mensagem.isEmpty()) r = exchange::RestaurarBanco(p.opcoes);
    escrever(r.mensagem);
    // the restore running leaves its own outcome and starts the program when it ends
    if (r.emAndamento) return 1;
    exchange::GravarResultadoRestauracao(p.opcoes.pastaDados, r);
    if (!p.programa.isEmpty()) QProcess::startDetached(p.programa, p.argumentos);
    return r.ok ? 0 : 1;
}
