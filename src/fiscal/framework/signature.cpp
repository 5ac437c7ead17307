/*
 * Builds the XML-DSig Signature element in two ways and finds the identifier it refers to.
 * TSignature holds the values of a signature and writes them through the TGerador it owns;
 * EscritaNoDocumento first decides from those values whether the element belongs in the document.
 * SignatureElement returns the same structure as plain text with empty digest, signature and
 * certificate, to be filled in when signing. EncontrarURI gives the bare identifier, to which
 * SignatureElement adds the "#", whereas TSignature writes its URI as it stands.
 */
#include "fiscal/framework/signature.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/gerador.h"

TSignature::TSignature() : FGerador(std::make_unique<TGerador>()) {}
// Defined here because the header only forward-declares TGerador, and unique_ptr needs the
// complete type to delete it.
TSignature::~TSignature() = default;

bool TSignature::GerarXML()
{
    TGerador &g = *FGerador;
    // Empties the writer's text, so a second call doesn't append to the element of the first.
    g.SetArquivoFormatoXML(QString());
    g.Opcoes().TagVaziaNoFormatoResumido = false;
    // The "|" characters delimit the tags in this list, and each entry must match the text handed
    // to wGrupo, attributes included.
    g.SetIgnorarTagIdentacao(QStringLiteral("|Reference URI|SignatureMethod|Transform Algorithm=\"") + kC14N +
                             QStringLiteral("\"|/Transforms|/Reference|"));

    // A name with a leading "/" closes a group and one with a trailing "/" is an element without
    // content. Open and close calls must stay paired and in this order, since the nesting of the
    // element comes from them alone.
    g.wGrupo(QStringLiteral("Signature xmlns=\"") + kXmlDsigNamespace + QLatin1Char('"'), QStringLiteral("XS01"));
    g.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    g.wGrupo(QStringLiteral("CanonicalizationMethod Algorithm=\"") + kC14N + QStringLiteral("\"/"), QStringLiteral("XS03"));
    // An empty method falls back to RSA-SHA1, as the empty digest method below falls back to
    // SHA-1. A signature read from a document has to carry both names to be written back
    // unchanged.
    g.wGrupo(QStringLiteral("SignatureMethod Algorithm=\"") + (SignatureMethod.isEmpty() ? kRsaSha1 : SignatureMethod)
                                 + QStringLiteral("\"/"), QStringLiteral("XS05"));
    g.wGrupo(QStringLiteral("Reference URI=\"") + URI + QLatin1Char('"'), QStringLiteral("XS07"));
    g.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    g.wGrupo(QStringLiteral("Transform Algorithm=\"") + kEnvelopedSignature + QStringLiteral("\"/"), QStringLiteral("SX12"));
    g.wGrupo(QStringLiteral("Transform Algorithm=\"") + kC14N + QStringLiteral("\"/"), QStringLiteral("SX12"));
    g.wGrupo(QStringLiteral("/Transforms"));
    g.wGrupo(QStringLiteral("DigestMethod Algorithm=\"") + (DigestMethod.isEmpty() ? kDigestSha1 : DigestMethod)
                                 + QStringLiteral("\"/"), QStringLiteral("XS15"));
    g.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1, DigestValue,
             QStringLiteral("Digest Value"), false);
    g.wGrupo(QStringLiteral("/Reference"));
    g.wGrupo(QStringLiteral("/SignedInfo"));
    g.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1, SignatureValue,
             QStringLiteral("Signature Value"), false);
    g.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    g.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    g.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 999, 1, X509Certificate,
             QStringLiteral("X509 Certificate"), false);
    g.wGrupo(QStringLiteral("/X509Data"));
    g.wGrupo(QStringLiteral("/KeyInfo"));
    g.wGrupo(QStringLiteral("/Signature"));
    return g.ListaDeAlertas().isEmpty();
}

QString TSignature::EscritaNoDocumento(TpcnTagAssinatura quando, const QString &uri, bool identar)
{
    // True here means blank. With a digest and a signature but no certificate, d and s are false
    // and x is true: the signature is neither complete nor absent, so both conditional options
    // leave it out.
    const bool d = DigestValue.trimmed().isEmpty(), s = SignatureValue.trimmed().isEmpty(),
               x = X509Certificate.trimmed().isEmpty();
    bool gerar = false;
    switch (quando) {
    case taNunca: gerar = false; break;
    case taSempre: gerar = true; break;
    case taSomenteSeAssinada: gerar = !d && !s && !x; break;
    case taSomenteParaNaoAssinada: gerar = d && s && x; break;
    }
    if (!gerar)
        return QString();
    // Overwrites the stored reference and the writer's indentation option; both stay changed after
    // the call.
    URI = uri;
    FGerador->Opcoes().IdentarXML = identar;
    GerarXML();
    return FGerador->ArquivoFormatoXML();
}

void TSignature::Clear()
{
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
    SignatureMethod.clear();
    DigestMethod.clear();
}

// The two algorithm names are copied as well, since a signature written with other methods than it
// was made with would no longer verify.
void TSignature::Assign(const TSignature &source)
{
    if (&source == this)
        return;
    URI = source.URI;
    DigestValue = source.DigestValue;
    SignatureValue = source.SignatureValue;
    X509Certificate = source.X509Certificate;
    SignatureMethod = source.SignatureMethod;
    DigestMethod = source.DigestMethod;
}

// One digest choice sets both the signature and the digest algorithm, so they can't disagree;
// values without a case of their own give the SHA-1 pair.
QString SignatureElement(const QString &uri, bool addX509Data, const QString &idSignature, TSSLDgst digest)
{
    QString metodo, digestAlg;
    switch (digest) {
    case dgstSHA256: metodo = kRsaSha256; digestAlg = kDigestSha256; break;
    case dgstSHA512: metodo = kRsaSha512; digestAlg = kDigestSha512; break;
    default: metodo = kRsaSha1; digestAlg = kDigestSha1; break;
    }
    QString s;
    s += QStringLiteral("<Signature xmlns=\"") + kXmlDsigNamespace + QLatin1Char('"') + idSignature + QLatin1Char('>');
    s += QStringLiteral("<SignedInfo>");
    s += QStringLiteral("<CanonicalizationMethod Algorithm=\"") + kC14N + QStringLiteral("\" />");
    s += QStringLiteral("<SignatureMethod Algorithm=\"") + metodo + QStringLiteral("\" />");
    // "NFe1" becomes "#NFe1". An empty uri leaves URI="" without the "#", which in XML-DSig refers
    // to the whole document.
    s += QStringLiteral("<Reference URI=\"") + (uri.isEmpty() ? QString() : QLatin1Char('#') + uri) + QStringLiteral("\">");
    s += QStringLiteral("<Transforms>");
    s += QStringLiteral("<Transform Algorithm=\"") + kEnvelopedSignature + QStringLiteral("\" />");
    s += QStringLiteral("<Transform Algorithm=\"") + kC14N + QStringLiteral("\" />");
    s += QStringLiteral("</Transforms>");
    s += QStringLiteral("<DigestMethod Algorithm=\"") + digestAlg + QStringLiteral("\" />");
    s += QStringLiteral("<DigestValue></DigestValue>");
    s += QStringLiteral("</Reference>");
    s += QStringLiteral("</SignedInfo>");
    s += QStringLiteral("<SignatureValue></SignatureValue>");
    s += QStringLiteral("<KeyInfo>");
    if (addX509Data)
        s += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
    s += QStringLiteral("</KeyInfo>");
    s += QStringLiteral("</Signature>");
    return s;
}

QString EncontrarURI(const QString &xml, const QString &docElement, const QString &idAttribute)
{
    const QString attr = idAttribute.isEmpty() ? QStringLiteral("Id") : idAttribute;
    qsizetype i = 0;
    if (!docElement.isEmpty()) {
        i = xml.indexOf(QLatin1Char('<') + docElement);
        if (i < 0)
            return QString();
    }
    // Starts at the named element, so identifiers that come before it are passed over.
    i = xml.indexOf(attr + QLatin1Char('='), i);
    if (i < 0)
        return QString();
    const qsizetype q1 = xml.indexOf(QLatin1Char('"'), i);
    if (q1 < 0)
        throw DURIvOReDedodadur(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype q2 = xml.indexOf(QLatin1Char('"'), q1 + 1);
    if (q2 < 0)
        throw DURIvOReDedodadur(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    // In <infNFe Id="NFe1"> the quotes stand at 11 and 16, so 4 characters are taken from position
    // 12: NFe1.
    return xml.mid(q1 + 1, q2 - q1 - 1);
}
