/*
 * Fills a folder with certificates by copying a finished set or running the script, takes one
 * certificate's bytes out of PEM text, and sets an outside program's environment before it starts.
 * The functions share no state. The first two report failure only by what they return, a message
 * or an empty array, so callers must look at it.
 */
#include "certificados.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace qvrtest {

QString fazerCertificados(const QString& pasta, const QString& script, const char* variavel)
{
    namespace fs = std::filesystem;
    std::error_code erro;
    fs::create_directories(pasta.toStdString(), erro);
    if (erro) return QStringLiteral("cannot create %1: %2").arg(pasta, QString::fromStdString(erro.message()));

    // A set counts as made only when its folder holds pfx-senha.txt; otherwise the script runs. A
    // copy that fails is reported and does not fall back to the script.
    const QString feitos = qEnvironmentVariable(variavel);
    if (!feitos.isEmpty() && QFileInfo::exists(feitos + QStringLiteral("/pfx-senha.txt"))) {
        // copy_file keeps each file's mode, so keys and PFX files stay 0600
        fs::copy(feitos.toStdString(), pasta.toStdString(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, erro);
        if (!erro) return QString();
        return QStringLiteral("cannot copy %1 to %2: %3").arg(feitos, pasta, QString::fromStdString(erro.message()));
    }
    QProcess p;
    p.start(QStringLiteral("bash"), {script, pasta});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QFileInfo(script).fileName() + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString();
}

QByteArray DerDoPem(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray t = f.readAll();
    const QByteArray inicio = "-----BEGIN CERTIFICATE-----";
    const qsizetype a = t.indexOf(inicio), b = t.indexOf("-----END CERTIFICATE-----", a);
    if (a < 0 || b < 0) return {};
    // simplified() turns line breaks into single spaces, which then go too, leaving one unbroken
    // base64 run.
    return QByteArray::fromBase64(t.mid(a + inicio.size(), b - a - inicio.size()).simplified().replace(' ', QByteArray()));
}

void PrepararProcesso(QProcess& p, const QString& programa)
{
    if (QFileInfo(programa).fileName() != QLatin1String("xmlsec1")) return;
    QProcessEnvironment env = p.processEnvironment();
    // An empty environment means the process inherits this one's; two variables added to it would
    // be all the program got, without PATH.
    if (env.isEmpty()) env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SSL_CERT_FILE"), QStringLiteral("/dev/null"));
    env.insert(QStringLiteral("SSL_CERT_DIR"), QStringLiteral("/dev/null"));
    p.setProcessEnvironment(env);
}

}  // namespace qvrtest
