// The closing's e-mail: its HTML body against a golden file, and the message as the stand-in got it.
#include "apoio_caixa.h"
#include "apoio_email.h"

#include "cash/email_fechamento.h"
#include "platform/messagebox.h"
#include "shell/email/enviaemail.h"

#include <QFile>

using namespace cashtest;
using namespace UFuncoesCaixa;

namespace {

// Registered during static initialisation, before main runs, so the environment is in place for
// each test below; GoogleTest takes ownership of the object.
const auto* const kAmbiente_email = ::testing::AddGlobalTestEnvironment(new Ambiente);

TotaisCaixa linha()
{
    TotaisCaixa t;
    int i = 1;
    // Each column gets its own multiple, so two swapped columns change the body. Raw units are
    // ten-thousandths: the first is 123456700, shown as 12.345,67. The int64_t cast matters from
    // the 18th column on, where the product (2222220600) no longer fits a 32-bit int.
    for (const QString& c : ColunasTotais()) t[c] = Currency::fromRaw(int64_t(i++) * 123456700);
    // Set after the loop, which would otherwise overwrite it.
    t[QStringLiteral("abertura_total")] = Currency::fromInt(100);
    return t;
}

QByteArray golden()
{
    QFile f(QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/cash/golden/email_fechamento.html")));
    // With the variable at 1 the golden is rewritten from the current output, so a comparison in
    // that run passes by construction; check the file's diff instead.
    if (qEnvironmentVariable("QVR_ATUALIZAR_GOLDEN") == QLatin1String("1")) {
        f.open(QIODevice::WriteOnly);
        f.write(CorpoEmailFechamento(QStringLiteral("MERCADO BOA VISTA"), QStringLiteral("1"),
                                     QDateTime(kHoje, QTime(14, 30, 5)), 42, linha())
                    .toUtf8());
        f.close();
    }
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

TEST(EmailFechamento, SubjectAndBody)
{
    EXPECT_EQ(AssuntoEmailFechamento(QStringLiteral("3"), QDate(2026, 3, 9)),
              QStringLiteral("Assunto: Fechamento do Caixa 3 Data: 09/03/2026"));
    // These arguments must stay equal to those in golden(), or a regenerated file stops matching.
    const QString corpo = CorpoEmailFechamento(QStringLiteral("MERCADO BOA VISTA"), QStringLiteral("1"),
                                               QDateTime(kHoje, QTime(14, 30, 5)), 42, linha());
    EXPECT_EQ(corpo.toUtf8(), golden());
    EXPECT_TRUE(corpo.contains(QStringLiteral("<td width=\"180\" align=\"right\">42</td>")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("A Cairino Banco")));
    EXPECT_TRUE(corpo.contains(QStringLiteral("<td width=\"180\" align=\"right\">12.345,67</td>")));
    EXPECT_EQ(corpo.count(QStringLiteral("<table ")), 4);
}

TEST(EmailFechamento, AsTheServerReceivedIt)
{
    auto servidor = servidorEmail(conexao());
    platform::ScriptedMessageBox caixas;
    // The message must carry the same moment the golden body is built with.
    relogio(kHoje, QTime(14, 30, 5));
    ASSERT_TRUE(EnviarFechamentoEmail(conexao(), QStringLiteral("gerente@example.com"), 42, QDate(2026, 3, 9), linha()));
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    ASSERT_EQ(servidor->messages().size(), 1u);
    const auto m = servidor->messages()[0];
    EXPECT_EQ(m.rcptTo, std::vector<std::string>{"gerente@example.com"});
    EXPECT_EQ(qvrtest::headerOf(m.data, "To"), "<gerente@example.com>");  // named in the header, not in the envelope alone
    EXPECT_EQ(qvrtest::headerOf(m.data, "Subject"), "Assunto: Fechamento do Caixa 1 Data: 09/03/2026");
    EXPECT_EQ(QByteArray::fromStdString(qvrtest::htmlPartOf(m.data)), golden());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Email enviado com sucesso!"));
}
