#pragma once
// The samples qvr-cte-exemplos (a test tool) writes: every fixture document unsigned, signed by a test
// certificate made for the run, and its modal block, with the test authority's certificate.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDFeSSL;

namespace cteexemplos {

// Makes a test authority and the test company (the fixtures' issuer, CNPJ 12345678000195) it
// certified, anew on each call, and loads the company's certificate into `ssl` (OpenSSL, libxml2);
// returns the authority's certificate in PEM. Raises Exception on failure.
QByteArray CertificadoDeTeste(TDFeSSL &ssl);

// The folder samples are written into (made when missing; Exception when it cannot be) and the files
// written there, in order.
class PastaDeExemplos {
public:
    explicit PastaDeExemplos(const QString &pasta);
    // Writes `bytes` as `nome` in the folder; raises Exception on failure.
    void gravar(const QString &nome, const QByteArray &bytes);
    const QStringList &gravados() const { return FGravados; }

private:
    QString FPasta;
    QStringList FGravados;
};

// Writes into `pasta` (made when missing) <nome>.xml, <nome>-assinado.xml and, for a document with a
// modal block, <nome>-modal.xml for each fixture, and ca.pem, the authority that issued the signing
// certificate (for `xmlsec1 --verify --trusted-pem`). Returns the files written, in order; a document
// the writer alerted on is one line of `alertas`. Raises Exception on failure.
QStringList GravarExemplos(const QString &pasta, QStringList &alertas);

} // namespace cteexemplos
