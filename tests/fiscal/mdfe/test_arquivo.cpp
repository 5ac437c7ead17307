// A stored MDF-e loaded, summarised and written again (mdfearquivo), and qvr-mdfe as a new user tries
// it: the samples it writes validate and verify, a changed manifest is reported not authentic.

#include "mdfe_apoio.h"

#include "fiscal/transport/mdfe/tool/mdfearquivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ctetest::canonico;
using ctetest::executar;
using ctetest::gravarTemporario;
using ctetest::Saida;
using mdfetest::errosAssinatura;
using mdfetest::errosEsquema;

namespace {

// Path of the built qvr-mdfe: the environment variable QVR_BINARY_DIR, when set, wins over the
// directory compiled in.
QString programaMDFe()
{
    const QString b = qEnvironmentVariable("QVR_BINARY_DIR", QStringLiteral(QVR_BINARIOS_PADRAO));
    return b + QStringLiteral("/src/fiscal/transport/mdfe/tool/qvr-mdfe");
}

// An unreadable file gives an empty array, so a sample that was not written shows up as a failed
// check instead of stopping the run.
QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The steps depend on each other: the sample program fills the temporary folder, then qvr-mdfe
// summarises the authorised manifest, writes it again and summarises a changed copy. Hence the
// ASSERT on the first exit code.
TEST(ArquivoMDFe, ExemplosResumoEReescrita)
{
    QTemporaryDir pasta;
    const QString p = pasta.path();
    const Saida s = executar(ctetest::programaExemplosMDFe(), {p});
    ASSERT_EQ(s.rc, 0) << s.texto.toStdString();
    EXPECT_FALSE(s.texto.contains("Alerta"));
    for (const mdfefix::Fixture &f : mdfefix::fixtures()) {
        SCOPED_TRACE(f.nome.toStdString());
        const QByteArray assinado = ler(p + QLatin1Char('/') + f.nome + QStringLiteral("-assinado.xml"));
        EXPECT_EQ(errosEsquema(assinado, QStringLiteral("mdfe_v3.00.xsd")), QString());
        // The samples are signed by a certificate made for the run, so the ca.pem written beside
        // them must be the trusted one, not the default test authority.
        EXPECT_EQ(errosAssinatura(assinado, QStringLiteral("infMDFe"), p + QStringLiteral("/ca.pem")), QString());
        EXPECT_EQ(errosEsquema(ler(p + QLatin1Char('/') + f.nome + QStringLiteral("-modal.xml")), f.esquemaModal), QString());
    }
    const QString autorizado = p + QStringLiteral("/mdfe-autorizado.xml");
    EXPECT_EQ(errosEsquema(ler(autorizado), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(ler(autorizado), QStringLiteral("infMDFe"), p + QStringLiteral("/ca.pem")), QString());

    const Saida r = executar(programaMDFe(), {QStringLiteral("resumo"), autorizado});
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(r.texto.contains("Assinada: sim (assinatura válida)")) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains("Protocolo: 935240000000001  cStat: 100"));

    const QString saida = p + QStringLiteral("/reescrito");
    QDir().mkpath(saida);
    const Saida w = executar(programaMDFe(), {QStringLiteral("reescrever"), autorizado, saida});
    ASSERT_EQ(w.rc, 0) << w.texto.toStdString();
    EXPECT_FALSE(w.texto.contains("Alerta")) << w.texto.toStdString();
    const QStringList gravados = QDir(saida).entryList({QStringLiteral("*-mdfe.xml")});
    ASSERT_EQ(gravados.size(), 1);
    // Both sides go through canonico first; the rewritten file is not required to match byte for
    // byte.
    EXPECT_EQ(canonico(ler(saida + QLatin1Char('/') + gravados.first())), canonico(ler(autorizado)));

    // a value changed under the signature: not authentic as read
    QByteArray mudado = ler(autorizado);
    // The text must be exactly what the fixture writes: if it were not found, nothing would
    // change, the copy would stay authentic and the check below would fail.
    mudado.replace("<vCarga>15000.00</vCarga>", "<vCarga>15.00</vCarga>");
    const Saida m = executar(programaMDFe(), {QStringLiteral("resumo"), gravarTemporario(mudado)});
    // A broken signature is a finding of the summary, not a failure of the program, which still
    // exits with 0.
    EXPECT_EQ(m.rc, 0);
    EXPECT_TRUE(m.texto.contains("NÃO AUTÊNTICO")) << m.texto.toStdString();

    // Exit code 2 answers a missing argument, 1 a file that cannot be loaded.
    EXPECT_EQ(executar(programaMDFe(), {QStringLiteral("resumo")}).rc, 2);
    EXPECT_EQ(executar(programaMDFe(), {QStringLiteral("resumo"), p + QStringLiteral("/nao-existe.xml")}).rc, 1);
}

TEST(ArquivoMDFe, ArquivoGrandeRecusadoAntesDeLer)
{
    const QString caminho = gravarTemporario(QByteArray(4096, ' '));
    mdfe::TMDFe m;
    // The file has 4096 bytes against a limit of 1024, given as the third argument.
    EXPECT_THROW(mdfearquivo::Carregar(caminho, m, 1024), std::exception);
}

} // namespace
