/*
 * Backs the tests with certificates generated on first use, plain file access, outside programs
 * run to their end and a configured TDFeSSL. The certificates live in a temporary folder kept for
 * the rest of the program, and configurar reaches them through certs(), so the first test to need
 * one pays for making them. Failures to make, read or open files are thrown; a program that fails
 * is told by its result instead.
 */
#include "ssl_fixture.h"

#include "support/certificados.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace ssltest {

namespace {
QString raizFontes()
{
    // A variable that is set but empty counts as unset and gives the compiled-in path.
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}
} // namespace

const Certs &certs()
{
    static std::unique_ptr<QTemporaryDir> pasta;
    static Certs c;
    // The folder name doubles as the "done" mark: it is set only after the script succeeds, so a
    // failed run is tried again by the next call. It has to be set before the password is read, as
    // path() builds on it.
    if (c.dir.isEmpty()) {
        pasta = std::make_unique<QTemporaryDir>();
        const QString script = raizFontes() + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh");
        const QString erro = qvrtest::fazerCertificados(pasta->path(), script);
        if (!erro.isEmpty()) throw std::runtime_error(erro.toStdString());
        c.dir = pasta->path();
        c.senha = lerArquivo(c.path(QStringLiteral("pfx-senha.txt")));
    }
    return c;
}

QByteArray lerArquivo(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void gravarArquivo(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

Resultado executar(const QString &programa, const QStringList &args, const QByteArray &entrada)
{
    QProcess p;
    qvrtest::PrepararProcesso(p, programa);
    p.start(programa, args);
    Resultado r;
    if (!p.waitForStarted(10000))
        return r;
    if (!entrada.isEmpty())
        p.write(entrada);
    // Closing the channel gives the program an end of input; one that reads its standard input
    // would otherwise keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString opensslX509(const QString &pem, const QString &opcao)
{
    const Resultado r = executar(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), pem,
                                                             QStringLiteral("-noout"), opcao});
    QString s = QString::fromUtf8(r.out).trimmed();
    // Only the first equals sign splits, so a value that holds more of them stays whole. Text
    // without one is returned trimmed.
    const qsizetype igual = s.indexOf(QLatin1Char('='));
    return igual >= 0 ? s.mid(igual + 1).trimmed() : s;
}

// Sets properties without calling CarregarCertificado, so a test can still replace the password
// before the first read.
void configurar(TDFeSSL &ssl, TSSLCryptLib cripto, const QString &pfx)
{
    ssl.SetSSLCryptLib(cripto);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetArquivoPFX(certs().path(pfx));
    ssl.SetSenha(AnsiString(certs().senha));
}

QString pastaSchemasNFe() { return raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"); }

} // namespace ssltest
