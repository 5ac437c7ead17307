#pragma once
// Shared helpers of the certificate and signing tests: the test certificates (made once per test
// program by make_test_certs.sh into a temporary folder), outside programs, files and sample NF-e
// documents.

#include "fiscal/framework/ssl/dfessl.h"
#include "nfe_amostra.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ssltest {

struct Certs {
    QString dir;
    QByteArray senha; // password of the protected PFX files
    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }
};

const Certs &certs();

QByteArray lerArquivo(const QString &path);
void gravarArquivo(const QString &path, const QByteArray &bytes);

struct Resultado {
    int rc = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a program with an argument list (no shell).
Resultado executar(const QString &programa, const QStringList &args, const QByteArray &entrada = QByteArray());

// `openssl x509 -in <pem> -noout <option>` with the "name=" part removed and trimmed.
QString opensslX509(const QString &pem, const QString &opcao);

// A facade with the given crypto back-end and the libxml2 signing back-end, loaded from a PFX.
void configurar(TDFeSSL &ssl, TSSLCryptLib cripto, const QString &pfx = QStringLiteral("empresa.pfx"));

// The message of the DURIvOReDedodadur that `f` raises, or a marker text when it raises none.
template <typename F>
QString mensagemDe(F &&f)
{
    try {
        f();
    } catch (const DURIvOReDedodadur &e) {
        return e.Message();
    }
    return QStringLiteral("<nenhuma exceção>");
}

// Folder of the official NF-e 4.00 schema set shipped with the project.
QString pastaSchemasNFe();

} // namespace ssltest
