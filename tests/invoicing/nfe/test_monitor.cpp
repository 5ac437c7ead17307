// The command-file monitor: the last line of the command file names the file taken; a link, a
// foreign, shared or missing file is refused; the command file is deleted every time, the folder
// kept private.

#include "invoicing/nfe/monitor_comandos.h"
#include "platform/exception.h"
#include "platform/interlocutor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Puts real command and note files in a temporary folder and checks what the monitor makes of
// them. Verificar reports whether a command was there and gives either the file to take or the
// reason for refusing it. TimerMonitorNFe wraps that check and hands an accepted command to a
// callback, with its timer stopped meanwhile. The tests call Olhar themselves instead of waiting
// for the timer, and the first look has to come before a command is written, because it creates
// the command folder.
void escreverMonitor(const QString &caminho, const QByteArray &conteudo)
{
    // The local QFile flushes and closes on return, so the caller's next look reads the complete
    // content.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

TEST(GerenciaNFeMonitor, UltimaLinhaERecusas)
{
    QTemporaryDir dir;
    QStringList log;
    nfedesk::MonitorComandos m(dir.path(), [&](const QString &t) { log << t; });
    EXPECT_FALSE(m.Verificar().havia);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(m.Pasta()).constData(), &st), 0);
    // The 0777 mask drops the file type bits from st_mode, leaving permissions that must be the
    // owner's alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const QString nfeA = dir.filePath(QStringLiteral("a-nfe.xml"));
    const QString nfeB = dir.filePath(QStringLiteral("b-nfe.xml"));
    escreverMonitor(nfeA, "<NFe/>");
    escreverMonitor(nfeB, "<NFe/>");
    // Windows line ends, padding and a final line break are all put in on purpose: the last line
    // must still come out as exactly the path of nfeB, not as an empty line or with spaces.
    escreverMonitor(m.Arquivo(), (nfeA + QStringLiteral("\r\n  ") + nfeB + QStringLiteral("  \r\n")).toUtf8());
    const nfedesk::ComandoNFe c = m.Verificar();
    EXPECT_TRUE(c.havia);
    EXPECT_EQ(c.recusa, QString());
    EXPECT_EQ(c.arquivo, nfeB);
    EXPECT_FALSE(QFileInfo::exists(m.Arquivo()));
    EXPECT_FALSE(m.Verificar().havia);

    // refusals: each one deletes the command file and is logged
    const QString alvo = dir.filePath(QStringLiteral("alvo.txt"));
    // The link's target names an acceptable note, so that case can only be refused for being a
    // link.
    escreverMonitor(alvo, nfeA.toUtf8());
    const QString partilhado = dir.filePath(QStringLiteral("partilhado-nfe.xml"));
    escreverMonitor(partilhado, "<NFe/>");
    QFile::setPermissions(partilhado, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther);
    const QString ligado = dir.filePath(QStringLiteral("ligado-nfe.xml"));
    ASSERT_TRUE(QFile::link(nfeA, ligado));
    // The preparations run one by one inside the loop, as all of them use the same command path. A
    // link left over from the first case would make the next write go through it into alvo.
    struct Caso {
        const char *nome;
        std::function<void()> preparar;
        const char *trecho;
    } casos[] = {
        {"comando é link", [&] { QFile::link(alvo, m.Arquivo()); }, "é um link"},
        {"nota inexistente", [&] { escreverMonitor(m.Arquivo(), dir.filePath(QStringLiteral("nao-ha.xml")).toUtf8()); },
         "arquivo inexistente"},
        {"nota é link", [&] { escreverMonitor(m.Arquivo(), ligado.toUtf8()); }, "é um link"},
        {"nota de escrita alheia", [&] { escreverMonitor(m.Arquivo(), partilhado.toUtf8()); }, "outros usuários"},
        {"comando vazio", [&] { escreverMonitor(m.Arquivo(), "\n"); }, "nenhum arquivo indicado"},
    };
    for (const Caso &k : casos) {
        log.clear();
        k.preparar();
        const nfedesk::ComandoNFe r = m.Verificar();
        EXPECT_TRUE(r.havia) << k.nome;
        EXPECT_TRUE(r.arquivo.isEmpty()) << k.nome;
        EXPECT_TRUE(r.recusa.contains(QString::fromUtf8(k.trecho))) << k.nome << ": " << qPrintable(r.recusa);
        // exists() follows links and would report a dangling one as absent, hence the separate
        // isSymLink check.
        EXPECT_FALSE(QFileInfo::exists(m.Arquivo()) || QFileInfo(m.Arquivo()).isSymLink()) << k.nome;
        ASSERT_EQ(log.size(), 1) << k.nome;
        EXPECT_TRUE(log[0].contains(QStringLiteral("recusado"))) << k.nome;
    }
    // the link's target was not touched
    EXPECT_TRUE(QFileInfo::exists(alvo));
}

TEST(GerenciaNFeMonitor, TimerParadoDuranteOComando)
{
    QTemporaryDir dir;
    // Starts as true, so the false expected later proves that the callback ran and saw the timer
    // stopped.
    bool ativoNoComando = true;
    QStringList recebidos;
    // The callback needs the timer object before its construction is complete, so it goes through
    // this pointer, which is set before the first look.
    nfedesk::TimerMonitorNFe *ptr = nullptr;
    nfedesk::TimerMonitorNFe t(nfedesk::MonitorComandos(dir.path(), [](const QString &) {}),
                               [&](const nfedesk::ComandoNFe &c) {
                                   ativoNoComando = ptr->Timer().isActive();
                                   recebidos << c.arquivo;
                               });
    ptr = &t;
    // switched off, a look never starts the timer
    t.Olhar();
    EXPECT_FALSE(t.Timer().isActive());
    t.Ligar();
    EXPECT_TRUE(t.Timer().isActive());
    EXPECT_EQ(t.Timer().interval(), 1000);
    const QString nfe = QDir(dir.path()).filePath(QStringLiteral("nota.xml"));
    escreverMonitor(nfe, "<NFe/>");
    // Sets owner-only access explicitly, so the refusal of files others can write does not depend
    // on the umask.
    QFile(nfe).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    t.Olhar();  // the folder is made by the first look
    escreverMonitor(QDir(dir.path()).filePath(QStringLiteral("comandos/transmitir.txt")), nfe.toUtf8() + "\n");
    t.Olhar();
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0], nfe);
    EXPECT_FALSE(ativoNoComando);
    EXPECT_TRUE(t.Timer().isActive());
    // The command file was consumed by the previous look, so the same note is not delivered again.
    t.Olhar();
    EXPECT_EQ(recebidos.size(), 1);
}

// A command whose handling fails is told as an error to the interlocutor the monitor was handed;
// the timer goes on.
TEST(GerenciaNFeMonitor, ErroDoComandoDitoAQuemOMonitorRecebeu)
{
    QTemporaryDir dir;
    // The exception must be caught inside Olhar: if it escaped, the test would fail at that call
    // and the checks after it would not run.
    nfedesk::TimerMonitorNFe t(nfedesk::MonitorComandos(dir.path(), [](const QString &) {}),
                               [](const nfedesk::ComandoNFe &) { throw Exception(QStringLiteral("Nota em uso por outra estação.")); });
    platform::InterlocutorRoteiro quem;
    t.usarInterlocutor(quem);
    t.Ligar();
    const QString nfe = QDir(dir.path()).filePath(QStringLiteral("nota.xml"));
    escreverMonitor(nfe, "<NFe/>");
    QFile(nfe).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    t.Olhar();  // the folder is made by the first look
    // A look that finds no command says nothing, so the single message counted below belongs to
    // the failed command.
    EXPECT_TRUE(quem.falas().empty());
    escreverMonitor(QDir(dir.path()).filePath(QStringLiteral("comandos/transmitir.txt")), nfe.toUtf8() + "\n");
    t.Olhar();
    ASSERT_EQ(quem.falas().size(), 1u);
    EXPECT_EQ(quem.falas()[0].tipo, platform::Interlocutor::Tipo::Erro);
    EXPECT_EQ(quem.falas()[0].texto, QStringLiteral("Nota em uso por outra estação."));
    EXPECT_TRUE(t.Timer().isActive());
}

} // namespace
