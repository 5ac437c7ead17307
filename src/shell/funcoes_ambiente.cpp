/*
 * Gives the shell its access to environment variables, child processes, sound, printers and a
 * folder chooser, mostly through thin calls into the platform layer and Qt. The printer functions
 * share vImpressoraPadrao, which they read and never assign: it must be filled before
 * SetImpressoraPadrao can recognise the start-up printer or VoltatImpressoraPadrao can go back to
 * it. The text kNenhumaImpressora travels as if it were a printer's name, so both functions test
 * for it before they select anything.
 */
#include "shell/funcoes_ambiente.h"

#include "platform/environment.h"
#include "platform/printers.h"
#include "shell/mensagens.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace funcoes {

QString vImpressoraPadrao;
const QString kNenhumaImpressora = QStringLiteral("Nenhuma impressora Padrão foi detectada");

QString tbGetEnvVar(const QString& nome)
{
    return platform::Environment::get(nome);
}

bool SetGlobalEnvironment(const QString& nome, const QString& valor, bool usuarioAtual)
{
    return platform::Environment::setGlobal(nome, valor, usuarioAtual);
}

void MatarProcesso(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers and need not flush the C streams, hence the two
    // flushes before it.
    std::_Exit(status);
}

bool ExecAndWait(const QString& programa, const QStringList& argumentos, int* codigoSaida)
{
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    const QFileInfo fi(programa);
    // A bare program name has no folder of its own, so the child then keeps this process's working
    // directory.
    if (fi.isAbsolute()) p.setWorkingDirectory(fi.absolutePath());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    // The -1 waits without a time limit. When the start fails, codigoSaida is left as the caller
    // had it.
    if (!p.waitForStarted(-1)) return false;
    p.waitForFinished(-1);
    // A child that crashed has no exit code of its own and is given as -1.
    if (codigoSaida) *codigoSaida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return true;
}

namespace {
std::function<void(const QString&)> g_tocador;
}  // namespace

void DefinirTocadorAudio(std::function<void(const QString& arquivo)> tocador) { g_tocador = std::move(tocador); }

void ExecutarAudioConfirmacao(const QString& arquivo)
{
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile()) return;
    if (g_tocador) {
        g_tocador(arquivo);
        return;
    }
    const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty()) return;
    QProcess::startDetached(player, {QStringLiteral("-q"), arquivo});
}

QString GetBuildInfo()
{
    QString v = QCoreApplication::applicationVersion();
    if (v.isEmpty()) v = QStringLiteral(QVR_VERSION);
    QStringList partes = v.split(u'.');
    while (partes.size() < 4) partes << QStringLiteral("0");
    return partes.mid(0, 4).join(u'.');
}

QString GetImpressoraPadrao()
{
    const QString atual = platform::Printers::current();
    return atual.isEmpty() ? kNenhumaImpressora : atual;
}

bool SetImpressoraPadrao(const QString& nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty() || n == kNenhumaImpressora || n == vImpressoraPadrao.trimmed())
        return true;
    if (platform::Printers::setCurrent(n)) return true;
    Erro(QStringLiteral("A impressora \"%1\" não está instalada neste computador, verifique!").arg(n));
    return false;
}

void VoltatImpressoraPadrao()
{
    const QString n = vImpressoraPadrao.trimmed();
    if (n.isEmpty() || n == kNenhumaImpressora) return;
    platform::Printers::setCurrent(n);
}

bool ListaImpressorasWindows(QStringList& lista)
{
    lista.clear();
    try {
        lista = platform::Printers::installed();
        return true;
    } catch (const std::exception& e) {
        Erro(QStringLiteral("Ocorreu um erro no momento de listar as impressoras. ") + u'\r' + QStringLiteral("Erro: ") +
             QString::fromUtf8(e.what()));
        return false;
    }
}

// Cuts the text from its end at the last character found among the delimiters, putting each piece
// in front so that the order is kept; empty pieces are dropped. "a;b,,c" with ";," finds c, an
// empty piece, b and a, and gives a, b, c.
QStringList GetColumnNames(const QString& texto, const QString& delimitadores)
{
    QStringList out;
    QString resto = texto;
    for (;;) {
        qsizetype pos = -1;
        for (qsizetype i = resto.size() - 1; i >= 0; --i) {
            if (delimitadores.contains(resto[i])) { pos = i; break; }
        }
        const QString parte = pos < 0 ? resto : resto.mid(pos + 1);
        if (!parte.isEmpty()) out.prepend(parte);
        if (pos < 0) break;
        resto.truncate(pos);
    }
    return out;
}

}  // namespace funcoes

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>

namespace funcoes {

QString BrowseDialog(const QString& titulo, int flags)
{
    (void)flags;
    // The cast gives null when there is no application object or it is not a widgets one, and a
    // dialog cannot be shown then.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo);
}

}  // namespace funcoes
