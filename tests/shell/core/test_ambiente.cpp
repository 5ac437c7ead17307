/*
 * Exercises message boxes, environment variables, child processes and raw printing without a user
 * or a real printer. Scripted boxes record what would be shown and supply the answers, while a
 * fixed printer list and a capturing sink stand in for the print system. The last tests run the
 * folder and command sinks themselves, against temporary folders and small scripts. The printer
 * provider, PATH and the settings folder variable belong to the whole process, so tests that
 * replace them put them back or clear them afterwards.
 */
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "shell/charprinter.h"
#include "shell/funcoes_ambiente.h"
#include "shell/mensagens.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace funcoes;

namespace {

TEST(Mensagens, KindsCaptionsAndDefaults)
{
    // Has to exist before the first call, since it receives the boxes. With no answer queued it
    // returns the default button; answer() overrides that for the question that follows.
    platform::ScriptedMessageBox m;
    Erro("e");
    Aviso("a");
    // An explicit empty caption is kept and not replaced by the default one.
    Aviso("a", "");
    Alerta("w");
    Alerta("w", "Cx");
    EXPECT_TRUE(Pergunta("q"));       // Enter: Yes is the default
    EXPECT_FALSE(perguntaNao("q"));   // Enter: No is the default
    m.answer(false);
    EXPECT_FALSE(Pergunta("q", "T"));
    m.answer(true);
    EXPECT_TRUE(perguntaNao("q"));
    const auto s = m.shown();
    // Must stop the test on a mismatch, because the loop below indexes the nine expected entries
    // by the number of boxes shown.
    ASSERT_EQ(s.size(), 9u);
    // The two kinds of question differ by 256: 36 where Yes is the default, 292 where No is.
    struct Exp { const char* caption; int flags; } exp[] = {{"Erro", 16}, {"Aviso", 64}, {"", 64}, {"Atenção", 48},
                                                           {"Cx", 48}, {"Pergunta", 36}, {"Pergunta", 292}, {"T", 36},
                                                           {"Pergunta", 292}};
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].caption, QString::fromUtf8(exp[i].caption)) << i;
        EXPECT_EQ(s[i].flags, exp[i].flags) << i;
    }
}

TEST(Ambiente, ColumnNamesAndEnvironment)
{
    // Empty pieces are dropped, so the double separator adds no blank name. In the next call each
    // character of the second argument separates on its own.
    EXPECT_EQ(GetColumnNames("a;b;;c", ";"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(GetColumnNames("nome,codigo;preco", ",;"), QStringList({"nome", "codigo", "preco"}));
    EXPECT_EQ(GetColumnNames("", ";"), QStringList());

    QTemporaryDir dir;
    // Set before anything is stored, so that the user's value goes to the temporary folder and not
    // to the real settings.
    qputenv("QVR_SETTINGS_DIR", dir.path().toUtf8());
    qunsetenv("QVR_TESTE_VAR");
    EXPECT_EQ(tbGetEnvVar("QVR_TESTE_VAR"), "");
    EXPECT_TRUE(SetGlobalEnvironment("QVR_TESTE_VAR", "7", true));
    EXPECT_EQ(tbGetEnvVar("QVR_TESTE_VAR"), "7");
    // Removing the variable from the process leaves the stored value as the only source for the
    // next check.
    qunsetenv("QVR_TESTE_VAR");
    EXPECT_EQ(tbGetEnvVar("QVR_TESTE_VAR"), "7");  // the stored value of the user
    EXPECT_FALSE(SetGlobalEnvironment("QVR_TESTE_VAR", "8", false));
    qunsetenv("QVR_SETTINGS_DIR");
}

TEST(Ambiente, ExecAndWaitTakesAnArgumentList)
{
    QTemporaryDir dir;
    // The space and the semicolon would split this name if the arguments were joined into one
    // shell line. Passed as a list it stays whole: the "sh" before it fills $0, so the path
    // arrives as $1.
    const QString alvo = dir.filePath("a b; touch pwned");
    int codigo = -1;
    ASSERT_TRUE(ExecAndWait("/bin/sh", {"-c", "printf x > \"$1\"", "sh", alvo}, &codigo));
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(QFile::exists(alvo));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
    // A program that cannot be started is reported through the return value, and the exit code
    // pointer may be left out.
    EXPECT_FALSE(ExecAndWait(dir.filePath("nao-existe"), {}));
}

// Each test starts with three printers, Laser being the default, and with message boxes and raw
// jobs captured.
class Impressoras : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Printers::setProvider(&lista_);
        // Read after the provider is installed, so the start-up printer is Laser from the fixed
        // list and not one from the machine.
        vImpressoraPadrao = GetImpressoraPadrao();
    }
    // The provider is held by pointer and lista_ dies with the fixture, so the pointer has to be
    // dropped here.
    void TearDown() override { platform::Printers::setProvider(nullptr); }
    platform::FixedPrinterProvider lista_{{"Laser", "CUPOM", "Etiquetas"}, "Laser"};
    platform::ScriptedMessageBox msgs_;
    platform::CaptureSink captura_;
};

TEST_F(Impressoras, CurrentPrinterAndReturnToTheStartUpOne)
{
    EXPECT_EQ(vImpressoraPadrao, "Laser");
    QStringList l;
    EXPECT_TRUE(ListaImpressorasWindows(l));
    EXPECT_EQ(l, QStringList({"Laser", "CUPOM", "Etiquetas"}));

    // The name is matched without regard to case or surrounding spaces, and the list's own
    // spelling is what gets stored.
    EXPECT_TRUE(SetImpressoraPadrao(" cupom "));
    EXPECT_EQ(GetImpressoraPadrao(), "CUPOM");
    EXPECT_TRUE(SetImpressoraPadrao("Laser"));  // the start-up printer: nothing changes
    EXPECT_EQ(GetImpressoraPadrao(), "CUPOM");
    EXPECT_FALSE(SetImpressoraPadrao("Sumiu"));  // reported, nothing changes
    EXPECT_EQ(msgs_.count(), 1);
    EXPECT_EQ(GetImpressoraPadrao(), "CUPOM");
    // This is the way back to the start-up printer, as SetImpressoraPadrao leaves the current one
    // in place when given that name.
    VoltatImpressoraPadrao();
    EXPECT_EQ(GetImpressoraPadrao(), "Laser");

    platform::FixedPrinterProvider nenhuma{{}, ""};
    platform::Printers::setProvider(&nenhuma);
    // With no printer the result is a message and not an empty string, so a non-empty result does
    // not prove that a printer exists.
    EXPECT_EQ(GetImpressoraPadrao(), "Nenhuma impressora Padrão foi detectada");
}

TEST_F(Impressoras, RawDocumentIsOneJobOfLatin1Bytes)
{
    SetImpressoraPadrao("CUPOM");
    {
        TCharPrinter p;
        ASSERT_TRUE(p.OpenDoc("Cupom 1"));
        ASSERT_TRUE(p.OpenDoc("outro"));  // already open: the first title stays
        p.SendData(QString(QChar(27)) + "@");
        p.SendData(QString::fromUtf8("Caf\u00e9 \u20ac\r\n"));
        p.SendData("");
        EXPECT_TRUE(p.CloseDoc());
        EXPECT_TRUE(p.CloseDoc());  // nothing open: nothing happens
    }
    const auto jobs = captura_.jobs();
    // Everything sent between opening and closing is joined into one job. The second OpenDoc, the
    // empty SendData and the second CloseDoc add none.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, "CUPOM");
    EXPECT_EQ(jobs[0].title, "Cupom 1");
    // Each character gives one byte, the low one of its code: é is U+00E9 and becomes E9, while
    // the euro sign, U+20AC, becomes AC.
    EXPECT_EQ(jobs[0].data, QByteArray("\x1b@Caf\xe9 \xac\r\n"));

    captura_.failWith("fila parada");
    TCharPrinter p;
    ASSERT_TRUE(p.OpenDoc("Cupom 2"));
    p.SendData("x");
    // The job is handed over on closing, so a sink failure shows up here and not in OpenDoc or
    // SendData.
    EXPECT_FALSE(p.CloseDoc());
    // Exactly one box also proves that the successful job above showed none.
    ASSERT_EQ(msgs_.count(), 1);
    EXPECT_TRUE(msgs_.last().text.contains("fila parada"));
    EXPECT_TRUE(msgs_.last().text.contains("CUPOM"));
}

TEST(RawPrinter, SpoolFolderWritesOneFilePerJob)
{
    QTemporaryDir dir;
    platform::SpoolFolderSink spool(dir.path());
    QString erro;
    // The printer name becomes a folder name, so its "../" must not lead out of the spool folder.
    // The one folder created has to turn up inside dir.
    ASSERT_TRUE(spool.submit({"../Cupom 1", "t", "abc"}, &erro)) << erro.toStdString();
    const QStringList pastas = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(pastas.size(), 1);
    EXPECT_FALSE(pastas[0].contains('/'));
    const QStringList arqs = QDir(dir.filePath(pastas[0])).entryList(QDir::Files);
    ASSERT_EQ(arqs.size(), 1);
    QFile f(dir.filePath(pastas[0] + "/" + arqs[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("abc"));
}

// A job that does not reach the printer says why in Portuguese, naming the printer or the file
// and what to check: the spool folder's file the disk cuts short (the process's file-size limit
// here), a spool folder that cannot be made, a print command that does not start, one that refuses
// the job (its own words after, as the detail) or fails without a word.
TEST(RawPrinter, TrabalhoQueNaoSaiDizPorque)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file where a parent folder is needed makes creation fail even for root, which
    // permissions alone would not do.
    QFile ocupado(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    // print commands of the test's own, found first on the path
    const auto comando = [&](const QString& pasta, const QByteArray& script) {
        QDir().mkpath(pasta);
        QFile f(pasta + QStringLiteral("/lp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        // Closed before it is run, because Linux refuses to execute a file that is still open for
        // writing.
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    };
    const QString naoInicia = dir.filePath(QStringLiteral("nao_inicia"));
    const QString recusa = dir.filePath(QStringLiteral("recusa"));
    const QString calada = dir.filePath(QStringLiteral("calada"));
    // The script exists and is executable, but its interpreter does not exist, so the failure
    // comes from starting it.
    comando(naoInicia, "#!/interpretador/que/nao/existe\n");
    // The script reads all its input before refusing, so the sender meets the exit code and not a
    // broken pipe.
    comando(recusa, "#!/bin/sh\ncat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    comando(calada, "#!/bin/sh\ncat > /dev/null\nexit 2\n");
    const QByteArray caminho = qgetenv("PATH");
    // More than the 1024-byte limit of the first case, so the write is cut off partway.
    const QByteArray dados(4000, 'x');
    const QString pastaSpool = dir.filePath(QStringLiteral("spool"));
    const QString aviso = QStringLiteral(". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.");
    struct Caso {
        const char* nome;
        QString spool;    // the spool folder; empty: the print command on the path below
        QString path;
        rlim_t limite;    // 0: none
        // An empty fim means that comeco is the whole message. Otherwise only the two ends are
        // compared, because the generated file name stands between them.
        QString comeco, fim;
    };
    const Caso casos[] = {
        {"disco cheio", pastaSpool, {}, 1024,
         QStringLiteral("Não foi possível gravar o arquivo %1/Caixa_1/").arg(pastaSpool), QStringLiteral(".prn") + aviso},
        {"pasta que não pode ser criada", dir.filePath(QStringLiteral("ocupado/spool")), {}, 0,
         QStringLiteral("Não foi possível criar a pasta %1/Caixa_1 da impressora Caixa 1. Verifique se há permissão de "
                        "gravação e espaço livre no disco.")
             .arg(dir.filePath(QStringLiteral("ocupado/spool"))),
         {}},
        {"comando que não inicia", {}, naoInicia, 0,
         QStringLiteral("O comando de impressão %1/lp não pôde ser iniciado: nada foi enviado à impressora Caixa 1. "
                        "Verifique a instalação do sistema de impressão.")
             .arg(naoInicia),
         {}},
        {"impressora que recusa", {}, recusa, 0,
         QStringLiteral("A impressora Caixa 1 não aceitou a impressão. Verifique se ela está instalada e ligada.\n"
                        "Detalhe: lp: The printer or class does not exist."),
         {}},
        {"recusa sem palavra", {}, calada, 0,
         QStringLiteral("A impressora Caixa 1 não aceitou a impressão. Verifique se ela está instalada e ligada."), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        // Starts as true, so only a submit that returns false can satisfy the check below.
        bool saiu = true;
        if (!c.spool.isEmpty()) {
            platform::SpoolFolderSink spool(c.spool);
            // Filled only for a case with a limit, and destroyed at the end of this block, before
            // the next case runs.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            saiu = spool.submit({QStringLiteral("Caixa 1"), QStringLiteral("Cupom"), dados}, &erro);
        } else {
            // The old path stays behind the test's folder because the scripts still need to find
            // cat.
            qputenv("PATH", c.path.toLocal8Bit() + ':' + caminho);
            platform::CupsRawSink cups;
            saiu = cups.submit({QStringLiteral("Caixa 1"), QStringLiteral("Cupom"), dados}, &erro);
            qputenv("PATH", caminho);
        }
        EXPECT_FALSE(saiu);
        if (c.fim.isEmpty()) {
            EXPECT_EQ(erro, c.comeco);
        } else {
            EXPECT_TRUE(erro.startsWith(c.comeco) && erro.endsWith(c.fim)) << erro.toStdString();
        }
    }
    // nothing half written is left in the spool folder
    EXPECT_EQ(QDir(pastaSpool + QStringLiteral("/Caixa_1")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
