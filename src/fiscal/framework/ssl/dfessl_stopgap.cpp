/*
 * Builds the two text pieces an XML signature starts from: the identifier that its reference
 * points to, read out of the document, and a Signature element whose digest, signature and
 * certificate values are still empty. Both work on plain strings without parsing XML, so they keep
 * no state.
 */
#include "fiscal/framework/ssl/dfessl_stopgap.h"

namespace dfessl {

// Works by position: in `<a Id="X1">` the attribute is at 3, the quotes at 6 and 9, and mid(7, 2)
// gives X1. A missing element or attribute gives an empty string, but an attribute without its
// double quotes raises.
QString EncontrarURI(const QString &xml, const QString &docElement, const QString &idAttr)
{
    const QString attr = idAttr.isEmpty() ? QStringLiteral("Id") : idAttr;
    qsizetype pos = 0;
    if (!docElement.isEmpty()) {
        pos = xml.indexOf(QLatin1Char('<') + docElement);
        if (pos < 0)
            return QString();
    }
    pos = xml.indexOf(attr + QLatin1Char('='), pos);
    if (pos < 0)
        return QString();
    const qsizetype ini = xml.indexOf(QLatin1Char('"'), pos);
    if (ini < 0)
        throw DURIvOReDedodadur(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype fim = xml.indexOf(QLatin1Char('"'), ini + 1);
    if (fim < 0)
        throw DURIvOReDedodadur(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    return xml.mid(ini + 1, fim - ini - 1);
}

QString SignatureElement(const QString &uri, bool addX509Data, const QString &idSignature, TSSLDgst digest)
{
    QString metodo, digestMetodo;
    switch (digest) {
    case dgstSHA256:
        metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
        digestMetodo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
        break;
    case dgstSHA512:
        metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
        digestMetodo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
        break;
    // Every digest other than SHA-256 and SHA-512 ends up as SHA-1, in both the signature and the
    // digest algorithm.
    default:
        metodo = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
        digestMetodo = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
        break;
    }
    // An empty identifier gives URI="", which in XML Signature means the whole document; "X1"
    // gives "#X1".
    const QString ref = uri.isEmpty() ? QString() : QLatin1Char('#') + uri;
    // `idSignature` goes in verbatim right after the xmlns attribute, so it must be a complete
    // attribute with its own leading space. Whitespace inside SignedInfo would count in the signed
    // bytes, hence no breaks between the elements.
    return QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"") + idSignature + QStringLiteral(">")
           + QStringLiteral("<SignedInfo>")
           + QStringLiteral("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />")
           + QStringLiteral("<SignatureMethod Algorithm=\"") + metodo + QStringLiteral("\" />")
           + QStringLiteral("<Reference URI=\"") + ref + QStringLiteral("\">")
           + QStringLiteral("<Transforms>")
           + QStringLiteral("<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />")
           + QStringLiteral("<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />")
           + QStringLiteral("</Transforms>")
           + QStringLiteral("<DigestMethod Algorithm=\"") + digestMetodo + QStringLiteral("\" />")
           + QStringLiteral("<DigestValue></DigestValue>")
           + QStringLiteral("</Reference>")
           + QStringLiteral("</SignedInfo>")
           + QStringLiteral("<SignatureValue></SignatureValue>")
           + QStringLiteral("<KeyInfo>")
           + (addX509Data ? QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>") : QString())
           + QStringLiteral("</KeyInfo>")
           + QStringLiteral("</Signature>");
}

} // namespace dfessl
