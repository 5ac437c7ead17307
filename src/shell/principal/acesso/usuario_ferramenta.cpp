/*
 * Identifies the user, and the releasing manager, of a command-line tool, and tells which form
 * classes a user may run. Both readers go the same way: find the switch, get the password, have
 * the access control check it, and return either a session or the reason for its absence. Standard
 * input is shared, so the user must be read before the manager. The class check relies on the main
 * menu's own table of entries and rights.
 */
#include "shell/principal/acesso/usuario_ferramenta.h"

#include "shell/principal/menu/menu.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace UFuncoesUsuarios {
namespace {

// Empty when the switch is absent or is the last argument; the callers treat an empty login or
// file name as an error.
QString valor(const QStringList& a, const QString& chave)
{
    const qsizetype i = a.indexOf(chave);
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
}

// Only the line end goes, "abc\r\n" giving "abc"; spaces stay, as they may belong to the password.
QString primeiraLinha(QByteArray b)
{
    const qsizetype fim = b.indexOf('\n');
    if (fim >= 0) b.truncate(fim);
    if (b.endsWith('\r')) b.chop(1);
    return QString::fromUtf8(b);
}

// One line of standard input, read through stdio's own buffer: the user's password and then the
// manager's are read one after the other from the same input, and a line typed at a terminal is
// taken without waiting for the next.
QString linhaEntrada()
{
    char buf[4096];
    // At the end of the input the password is empty and goes on to be checked like any other.
    if (!std::fgets(buf, sizeof buf, stdin)) return {};
    return primeiraLinha(QByteArray(buf));
}

// A refused user: locked, with until when, or a wrong user or password.
QString recusa(const platform::ControleAcesso& acesso, const QString& login)
{
    const QString bloqueio = acesso.BloqueioDoLogin(login);
    return bloqueio.isEmpty() ? QString::fromUtf8(kUsuarioInvalido) : bloqueio;
}
}  // namespace

QStringList OpcoesUsuarioFerramenta() { return {QStringLiteral("--usuario"), QStringLiteral("--arquivo-senha")}; }

UsuarioFerramenta LerGerenteFerramenta(const QStringList& args, const platform::ControleAcesso& acesso)
{
    UsuarioFerramenta u;
    u.informado = args.contains(QStringLiteral("--gerente"));
    if (!u.informado) return u;
    const QString login = valor(args, QStringLiteral("--gerente")).trimmed();
    // Refused before any password is read, so no line of standard input is used up.
    if (login.isEmpty()) {
        u.erro = QString::fromUtf8(kUsuarioInvalido);
        return u;
    }
    // A filled environment variable wins and leaves standard input untouched; an empty one counts
    // as not set.
    const QByteArray doAmbiente = qgetenv(kVariavelSenhaGerente);
    const QString senha = !doAmbiente.isEmpty() ? primeiraLinha(doAmbiente) : linhaEntrada();
    u.sessao = acesso.Conferir(login, senha);
    if (!u.sessao) u.erro = recusa(acesso, login);
    return u;
}

UsuarioFerramenta LerUsuarioFerramenta(const QStringList& args, const platform::ControleAcesso& acesso)
{
    UsuarioFerramenta u;
    const QString login = valor(args, QStringLiteral("--usuario")).trimmed();
    // Tells "no user given", which is no error, from a user given with an empty login, which is
    // refused below.
    u.informado = args.contains(QStringLiteral("--usuario"));
    if (!u.informado) return u;
    if (login.isEmpty()) {
        u.erro = QString::fromUtf8(kUsuarioInvalido);
        return u;
    }
    QString senha;
    if (args.contains(QStringLiteral("--arquivo-senha"))) {
        const QString arquivo = valor(args, QStringLiteral("--arquivo-senha"));
        // the account's own file that nobody else reads, as BD.ini and the installation key
        struct stat st {};
        // The mask 077 covers the group's and the others' permissions: mode 600 leaves 0 and
        // passes, 640 leaves 040 and is refused. The owner is compared with the effective user,
        // the one the process acts as.
        if (arquivo.isEmpty() || ::stat(QFile::encodeName(arquivo).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
            u.erro = QStringLiteral("O arquivo de senha \"%1\" deve existir, ser do usuário do sistema e só dele (chmod 600).")
                         .arg(arquivo);
            return u;
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            u.erro = QStringLiteral("O arquivo de senha \"%1\" não pôde ser lido.").arg(arquivo);
            return u;
        }
        senha = primeiraLinha(f.read(4096));
    } else {
        senha = linhaEntrada();
    }
    u.sessao = acesso.Conferir(login, senha);
    // Without a session `erro` is filled, so a caller can tell a refusal from a user not informed.
    if (!u.sessao) u.erro = recusa(acesso, login);
    return u;
}

// Several entries may open one class; a right they share is listed once.
QStringList DireitosDaClasse(const QString& classe)
{
    QStringList r;
    for (const shell::LinhaMenu& m : shell::MenuPrincipal())
        if (m.classes.contains(classe, Qt::CaseInsensitive) && !r.contains(m.componente)) r << m.componente;
    return r;
}

bool PodeAbrirClasse(const platform::ControleAcesso& acesso, const platform::SessaoUsuario& s, const QString& classe)
{
    const QStringList direitos = DireitosDaClasse(classe);
    // A class that no menu entry opens has no right to ask for, so it is open to any session.
    if (direitos.isEmpty()) return true;
    for (const QString& d : direitos)
        if (acesso.TemDireito(s, d)) return true;
    return false;
}

}  // namespace UFuncoesUsuarios
