// Every fixture against the official schema, unsigned (with the empty signature element) and signed,
// and the signature checked by xmlsec1; the NFC-e QR-code step keeps the signed bytes.

#include "nfe_apoio.h"

#include "platform/virautil.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

// Writes fixture models out as XML and holds the result to two outside checks, the XSD schema and
// the signature, where an empty string from errosEsquema or errosAssinatura means a pass. One test
// runs through the fixtures and their layouts. The other two sign a document, copy the signature
// values from the signed text back into the model, add something outside infNFe and write again.
// Comparing the infNFe group of both texts then shows whether the signed part survived the second
// writing.
QString esquemaDeEsquema(double versao) { return versao >= 4.0 ? QStringLiteral("nfe_v4.00.xsd") : QStringLiteral("nfe_v3.10.xsd"); }

// The XML is signed as UTF-8 and returned as raw bytes, so the checks see what the signer
// produced. Only infNFe is covered by the signature, which is why content beside it can be added
// later.
QByteArray assinarEsquema(const QString &xml)
{
    return ssl().Assinar(AnsiString(xml.toUtf8()), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
}

} // namespace

TEST(EsquemaNFe, FixturesValidamEAssinadasVerificam)
{
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        for (double v : f.versoes) {
            if (v < 3.10)
                continue; // no schema of 2.00 in the official package
            SCOPED_TRACE(f.nome.toStdString() + " " + QString::number(v, 'f', 2).toStdString());
            const Escrito comElemento = escreverFixture(f.nome, v, taSempre);
            EXPECT_TRUE(comElemento.ok) << comElemento.alertas.join(QLatin1Char('\n')).toStdString();
            const bool autorizada = f.nome == QLatin1String("nfe-autorizada");
            // The authorised fixture comes out inside the protocol envelope, so its root element
            // needs another schema than a bare NFe.
            const QString esquema = autorizada ? QStringLiteral("procNFe_v4.00.xsd") : esquemaDeEsquema(v);
            EXPECT_EQ(errosEsquema(comElemento.xml.toUtf8(), esquema), QString());
            if (autorizada)
                continue;
            // The document is written a second time without taSempre, so the signer does not start
            // from text that already carries an empty signature.
            const QByteArray assinado = assinarEsquema(escreverFixture(f.nome, v).xml);
            EXPECT_EQ(errosEsquema(assinado, esquema), QString());
            EXPECT_EQ(errosAssinatura(assinado), QString());
        }
    }
}

TEST(EsquemaNFe, DocumentoAutorizadoAssinadoComProtocolo)
{
    // The signed NF-e read back into the model and written again inside its envelope.
    TNFe nfe;
    nfefix::montar(nfe, QStringLiteral("nfe-st-difal"));
    const QByteArray assinado = assinarEsquema(escrever(nfe).xml);
    const QString texto = QString::fromUtf8(assinado);
    // These three values exist only after signing. The digest was computed over infNFe, so any
    // later change to a field in that group would make it stop matching.
    nfe.signature.DigestValue = elemento(texto, QStringLiteral("DigestValue"));
    nfe.signature.SignatureValue = elemento(texto, QStringLiteral("SignatureValue"));
    nfe.signature.X509Certificate = elemento(texto, QStringLiteral("X509Certificate"));
    TNFe comProtocolo;
    nfefix::montar(comProtocolo, QStringLiteral("nfe-autorizada"));
    // Only the protocol is taken from the authorised fixture; the document itself stays the one
    // signed above.
    nfe.procNFe.Assign(comProtocolo.procNFe);
    const Escrito e = escrever(nfe, taSomenteSeAssinada);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(errosEsquema(e.xml.toUtf8(), QStringLiteral("procNFe_v4.00.xsd")), QString());
    // The signature element is written from the model (its empty elements spelt out): the signed
    // infNFe bytes stay as they were and the signature still verifies.
    EXPECT_EQ(grupo(e.xml, QStringLiteral("infNFe")), grupo(texto, QStringLiteral("infNFe")));
    EXPECT_EQ(errosAssinatura(e.xml.toUtf8()), QString());
}

TEST(EsquemaNFe, QrCodeDaNFCeNaoMoveOsBytesAssinados)
{
    TNFe nfe;
    nfefix::montar(nfe, QStringLiteral("nfce-consumidor"));
    // The first writing must go without the QR code, since the signature is made before the code
    // is added.
    nfe.infNFeSupl.qrCode.clear();
    nfe.infNFeSupl.urlChave.clear();
    const QByteArray assinado = assinarEsquema(escrever(nfe).xml);
    const QString texto = QString::fromUtf8(assinado);
    nfe.signature.DigestValue = elemento(texto, QStringLiteral("DigestValue"));
    nfe.signature.SignatureValue = elemento(texto, QStringLiteral("SignatureValue"));
    nfe.signature.X509Certificate = elemento(texto, QStringLiteral("X509Certificate"));
    const QString chave = VIRaUtil::OnlyNumber(nfe.infNFe.ID);
    const QString parametros = chave + QStringLiteral("|2|2|1");
    // SHA-1 runs over the parameters with the test code joined directly behind them, without a
    // separator. The address carries the parameters and the upper-case hex hash, but not that
    // code.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash((parametros + QStringLiteral("CSC-DE-TESTE")).toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    nfe.infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + parametros +
                            QLatin1Char('|') + hash;
    nfe.infNFeSupl.urlChave = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    const Escrito e = escrever(nfe, taSomenteSeAssinada);
    EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(grupo(e.xml, QStringLiteral("infNFe")), grupo(texto, QStringLiteral("infNFe")));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("qrCode")), nfe.infNFeSupl.qrCode);
    EXPECT_EQ(errosEsquema(e.xml.toUtf8(), QStringLiteral("nfe_v4.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(e.xml.toUtf8()), QString());
}
