#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "shell/charprinter.h"
#include "shell/funcoes_ambiente.h"
#include "shell/mensagens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace funcoes;

namespace {

TEST(Mensagens, KindsCaptionsAndDefaults)
{
    platform::ScriptedMessageBox m;
    Erro("e");
    Aviso("a");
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
    ASSERT_EQ(s.size(), 9u);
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
    EXPECT_EQ(GetColumnNames("a;b;;c", ";"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(GetColumnNames("nome,codigo;preco", ",;"), QStringList({"nome", "codigo", "preco"}));
    EXPECT_EQ(GetColumnNames("", ";"), QStringList());

    QTemporaryDir dir;
    qputenv("QVR_SETTINGS_DIR", dir.path().toUtf8());
    qunsetenv("QVR_TESTE_VAR");
    EXPECT_EQ(tbGetEnvVar("QVR_TESTE_VAR"), "");
    EXPECT_TRUE(SetGlobalEnvironment("QVR_TESTE_VAR", "7", true));
    EXPECT_EQ(tbGetEnvVar("QVR_TESTE_VAR"), "7");
    qunsetenv("QVR_TESTE_VAR");
    EXPECT_EQ(tbGetEnvVar("QVR_TESTE_VAR"), "7");  // the stored value of the user
    EXPECT_FALSE(SetGlobalEnvironment("QVR_TESTE_VAR", "8", false));
    qunsetenv("QVR_SETTINGS_DIR");
}

TEST(Ambiente, ExecAndWaitTakesAnArgumentList)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath("a b; touch pwned");
    int codigo = -1;
    ASSERT_TRUE(ExecAndWait("/bin/sh", {"-c", "printf x > \"$1\"", "sh", alvo}, &codigo));
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(QFile::exists(alvo));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
    EXPECT_FALSE(ExecAndWait(dir.filePath("nao-existe"), {}));
}

class Impressoras : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Printers::setProvider(&lista_);
        vImpressoraPadrao = GetImpressoraPadrao();
    }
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

    EXPECT_TRUE(SetImpressoraPadrao(" cupom "));
    EXPECT_EQ(GetImpressoraPadrao(), "CUPOM");
    EXPECT_TRUE(SetImpressoraPadrao("Laser"));  // the start-up printer: nothing changes
    EXPECT_EQ(GetImpressoraPadrao(), "CUPOM");
    EXPECT_FALSE(SetImpressoraPadrao("Sumiu"));  // reported, nothing changes
    EXPECT_EQ(msgs_.count(), 1);
    EXPECT_EQ(GetImpressoraPadrao(), "CUPOM");
    VoltatImpressoraPadrao();
    EXPECT_EQ(GetImpressoraPadrao(), "Laser");

    platform::FixedPrinterProvider nenhuma{{}, ""};
    platform::Printers::setProvider(&nenhuma);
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
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, "CUPOM");
    EXPECT_EQ(jobs[0].title, "Cupom 1");
    EXPECT_EQ(jobs[0].data, QByteArray("\x1b@Caf\xe9 \xac\r\n"));

    captura_.failWith("fila parada");
    TCharPrinter p;
    ASSERT_TRUE(p.OpenDoc("Cupom 2"));
    p.SendData("x");
    EXPECT_FALSE(p.CloseDoc());
    ASSERT_EQ(msgs_.count(), 1);
    EXPECT_TRUE(msgs_.last().text.contains("fila parada"));
    EXPECT_TRUE(msgs_.last().text.contains("CUPOM"));
}

TEST(RawPrinter, SpoolFolderWritesOneFilePerJob)
{
    QTemporaryDir dir;
    platform::SpoolFolderSink spool(dir.path());
    QString erro;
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

}  // namespace
