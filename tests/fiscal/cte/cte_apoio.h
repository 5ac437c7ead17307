#pragma once
// Helpers of the CT-e tests: writing a fixture, the outside checkers (xmllint, xmlsec1, openssl),
// the test certificate, and element look-ups in the written text.

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "support/imprime_qstring.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace ctetest {

struct Escrito {
    bool ok = false;
    QString xml;
    QStringList alertas;
};

// Writes a document of any transport kind with its writer set by `configurar`, the signature option
// given and, last, `ajuste`.
template <class Escritor, class Modelo, class Configurar, class Ajuste>
Escrito escreverCom(Modelo &m, Configurar configurar, TpcnTagAssinatura assinatura, const Ajuste &ajuste)
{
    Escritor w(&m);
    configurar(w);
    w.Opcoes().GerarTagAssinatura = assinatura;
    if (ajuste)
        ajuste(w);
    Escrito e;
    e.ok = w.GerarXml();
    e.xml = w.Gerador().ArquivoFormatoXML();
    e.alertas = w.Gerador().ListaDeAlertas();
    return e;
}

// Writes the document with the test settings (and the signature option given).
Escrito escrever(cte::TCTe &c, TpcnTagAssinatura assinatura = taNunca,
                 const std::function<void(cte::TCTeW &)> &ajuste = nullptr);
Escrito escreverFixture(const QString &nome, TpcnTagAssinatura assinatura = taNunca);

QString pastaSchemas();
QString raizFontes();
// `xmllint --noout --schema <xsd>`: empty when valid, else the checker's messages.
QString errosEsquema(const QByteArray &xml, const QString &xsd);
// The same against the schema `xsd` of the folder `pasta`.
QString errosEsquemaEm(const QString &pasta, const QByteArray &xml, const QString &xsd);
// `xmlsec1 --verify --trusted-pem ca.pem --id-attr:Id <ns>:infCte` (or the element and CA given):
// empty when verified.
QString errosAssinatura(const QByteArray &xml, const QString &elementoId = QStringLiteral("infCte"),
                        const QString &ca = QString());
// Signs the document element (CTe, CTeOS or GTVe) over its infCte with the test company's certificate.
QByteArray assinar(const QString &xml);
// The modal block of a document, re-rooted in the CT-e namespace; empty when there is none.
QByteArray blocoModal(const QString &xml);
// `xmllint --c14n` of the document.
QString canonico(const QByteArray &xml);

// An outside program run with an argument list: its exit code and merged output.
struct Saida {
    int rc = -1;
    QByteArray texto;
};
Saida executar(const QString &programa, const QStringList &args, const QByteArray &entrada = QByteArray());
QString gravarTemporario(const QByteArray &conteudo, const QString &nome = QString());
// The qvr-cte program of this build.
QString programaCTe();
// The test tools that write the sample documents and manifests (tests/fiscal/{cte,mdfe}/exemplos).
QString programaExemplosCTe();
QString programaExemplosMDFe();

TDFeSSL &ssl();
QString pastaCertificados();

// The content of the first element `tag`; a null text when absent.
QString elemento(const QString &xml, const QString &tag);
int ocorrencias(const QString &xml, const QString &trecho);
int alertasCom(const QStringList &alertas, const QString &trecho);

} // namespace ctetest
