#pragma once

// The XML-DSig signature element: the model TSignature (unit pcnSignature) written by
// its own TGerador, the template text SignatureElement that the signing back-ends insert before they
// compute digest and signature, and the reference lookup EncontrarURI (unit VIRaDFeUtil).

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/ssldgst.h"

#include <QString>

#include <memory>

class TGerador;

inline const QString kXmlDsigNamespace = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
inline const QString kC14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
inline const QString kEnvelopedSignature = QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature");
inline const QString kRsaSha1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
inline const QString kRsaSha256 = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
inline const QString kRsaSha512 = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
inline const QString kDigestSha1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
inline const QString kDigestSha256 = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
inline const QString kDigestSha512 = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");

class TSignature {
public:
    TSignature();
    ~TSignature();
    TSignature(const TSignature &) = delete;
    TSignature &operator=(const TSignature &) = delete;

    // The writer of this element, owned by the signature.
    TGerador &Gerador() { return *FGerador; }
    const TGerador &Gerador() const { return *FGerador; }

    QString URI;             // "#" + Id of the signed element
    QString DigestValue;     // Base64
    QString SignatureValue;  // Base64
    QString X509Certificate; // Base64 DER
    // The algorithms of a signature read from a document (empty: RSA-SHA1 and SHA-1, what we sign
    // with); a document written back keeps the ones it was signed with.
    QString SignatureMethod, DigestMethod;

    // Writes the element into Gerador().ArquivoFormatoXML(); true when no alert arose. The caller copies
    // its IdentarXML into Gerador().Opcoes() before calling when it wants indented output.
    bool GerarXML();
    void Clear();
    // The element as the writer of a signed document places it, signing `uri`, under the writer's
    // option `quando` (taSomenteSeAssinada: only a signature holding its three values;
    // taSomenteParaNaoAssinada: only one holding none, blank values counting as none); empty when the
    // option leaves it out.
    QString EscritaNoDocumento(TpcnTagAssinatura quando, const QString &uri, bool identar);
    // Copies the four values (not the writer).
    void Assign(const TSignature &source);

private:
    std::unique_ptr<TGerador> FGerador;
};

// The template: no line breaks or indentation; `idSignature` carries its own leading blank.
QString SignatureElement(const QString &uri, bool addX509Data, const QString &idSignature = QString(),
                         TSSLDgst digest = dgstSHA1);

// The value of the identifier attribute of the element (or of the first identifier attribute when no
// element is named); empty when not found. Raises DURIvOReDedodadur for an unterminated value.
QString EncontrarURI(const QString &xml, const QString &docElement = QString(), const QString &idAttribute = QString());
