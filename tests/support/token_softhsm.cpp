/*
 * Builds a SoftHSM2 token from a PEM key and certificate by running command-line tools in turn,
 * and returns the path of the PKCS#11 module to load. An empty path means failure, with the reason
 * in *erro. The token's folder is set through the process environment, so the last call decides it
 * for the whole process.
 */
#include "support/token_softhsm.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <utility>

namespace qvrtest {

QString moduloSoftHSM()
{
    for (const char *c : {"/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so", "/usr/lib/softhsm/libsofthsm2.so",
                          "/usr/lib/aarch64-linux-gnu/softhsm/libsofthsm2.so"})
        if (QFile::exists(QString::fromLatin1(c)))
            return QString::fromLatin1(c);
    return {};
}

QString criarTokenSoftHSM(const QString &pasta, const QString &chavePem, const QString &certPem, const QString &pin,
                          const QString &rotulo, QString *erro)
{
    const QString modulo = moduloSoftHSM();
    if (modulo.isEmpty()) {
        *erro = QStringLiteral("SoftHSM2 não instalado");
        return {};
    }
    const QString tokens = QDir(pasta).filePath(QStringLiteral("tokens"));
    QDir().mkpath(tokens);
    const QString conf = QDir(pasta).filePath(QStringLiteral("softhsm2.conf"));
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly)) {
        *erro = QStringLiteral("não foi possível gravar ") + conf;
        return {};
    }
    f.write(("directories.tokendir = " + tokens + "\nobjectstore.backend = file\nlog.level = ERROR\n").toUtf8());
    f.close();
    // Set before the tools start, since they inherit it; without it they would not use the token
    // folder made above.
    qputenv("SOFTHSM2_CONF", QFile::encodeName(conf));
    const QString der = QDir(pasta).filePath(QStringLiteral("certificado.der"));
    // The order counts: the token must exist before the key goes in, and the DER file before
    // pkcs11-tool writes it. Key and certificate share id 01, which pairs them.
    const std::pair<QString, QStringList> passos[] = {
        {QStringLiteral("softhsm2-util"),
         {"--init-token", "--free", "--label", rotulo, "--so-pin", "87654321", "--pin", pin}},
        {QStringLiteral("softhsm2-util"), {"--import", chavePem, "--token", rotulo, "--label", "empresa", "--id", "01", "--pin", pin}},
        {QStringLiteral("openssl"), {"x509", "-in", certPem, "-outform", "DER", "-out", der}},
        {QStringLiteral("pkcs11-tool"),
         {"--module", modulo, "--token-label", rotulo, "--login", "--pin", pin, "--write-object", der, "--type", "cert",
          "--id", "01", "--label", "empresa"}},
    };
    for (const auto &[programa, args] : passos) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, args);
        // A tool that is not installed also ends here, as waitForFinished returns false when the
        // process never started.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *erro = programa + QStringLiteral(": ") + QString::fromUtf8(p.readAll()) + p.errorString();
            return {};
        }
    }
    return modulo;
}

}  // namespace qvrtest
