#pragma once
// Helpers of the NF-e writer tests: writing a fixture, the outside checkers (xmllint, xmlsec1), the
// test certificates and element look-ups in the written text.

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "support/imprime_qstring.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nfetest {

struct Escrito {
    bool ok = false;
    QString xml;
    QStringList alertas;
};

// Writes the document with the test settings (and the signature option given).
Escrito escrever(TNFe &nfe, TpcnTagAssinatura assinatura = taNunca,
                 const std::function<void(TNFeW &)> &ajuste = nullptr);
// Fills a fixture in a layout and writes it.
Escrito escreverFixture(const QString &nome, double versao = 4.00, TpcnTagAssinatura assinatura = taNunca);

QString pastaSchemas();
// The program qvr-nfe of this build.
QString programaNfe();
// `xmllint --noout --schema <xsd>`: empty when valid, else the checker's messages.
QString errosEsquema(const QByteArray &xml, const QString &xsd);
// `xmlsec1 --verify --trusted-pem ca.pem --id-attr:Id infNFe`: empty when verified.
QString errosAssinatura(const QByteArray &xml);

// A facade loaded with the test company's certificate.
TDFeSSL &ssl();
QString pastaCertificados();
// A trust folder whose root is the test CA of pastaCertificados(), made the process's default; the
// tools' options that name it ("--confianca <pasta> --raiz <SHA-256>").
QStringList opcoesConfianca();

// The content of the first element `tag` (between "<tag>" and "</tag>"); a null text when absent.
QString elemento(const QString &xml, const QString &tag);
// The text of the first group `tag` with its tags ("<tag" ... "</tag>"); empty when absent.
QString grupo(const QString &xml, const QString &tag);
int ocorrencias(const QString &xml, const QString &trecho);
// Alerts whose text holds `trecho`.
int alertasCom(const QStringList &alertas, const QString &trecho);

} // namespace nfetest
