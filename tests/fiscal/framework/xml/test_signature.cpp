// The signature model TSignature, the template SignatureElement and EncontrarURI.
#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/signature.h"

#include <gtest/gtest.h>

// Covers the output of a model with no value set. Empty text elements such as DigestValue still
// appear, in the long form with a closing tag, while elements that carry only an attribute close
// themselves with no space before the slash. The comparison is exact, so a changed algorithm,
// order or spacing fails it.
TEST(TSignature, EmptyModelWritesCompleteElement)
{
    TSignature s;
    // Empty values raise no alert here, so the result is true even though the digest, the
    // signature value and the certificate are blank.
    EXPECT_TRUE(s.GerarXML());
    EXPECT_EQ(s.Gerador().ArquivoFormatoXML(),
              QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                             "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                             "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
                             "<Reference URI=\"\"><Transforms>"
                             "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                             "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                             "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
                             "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
                             "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"));
}

TEST(TSignature, ValuesAndLongCertificate)
{
    TSignature s;
    // The model writes URI as given, so the caller supplies the leading "#"; SignatureElement, in
    // contrast, adds it to a bare id.
    s.URI = QStringLiteral("#NFe35180112345678000195550010000012341876543218");
    s.DigestValue = QStringLiteral("abc=");
    s.SignatureValue = QStringLiteral("def=");
    s.X509Certificate = QString(1200, QLatin1Char('A'));
    EXPECT_FALSE(s.GerarXML()); // the certificate is longer than 999: a size alert, written whole
    // Exactly one alert: the three short values raise none, and the certificate is reported once.
    EXPECT_EQ(s.Gerador().ListaDeAlertas().size(), 1);
    // A false result from GerarXML reports alerts and does not mean missing output, so the text is
    // still there to be read.
    const QString xml = s.Gerador().ArquivoFormatoXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Reference URI=\"#NFe35180112345678000195550010000012341876543218\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<DigestValue>abc=</DigestValue>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<X509Certificate>") + QString(1200, QLatin1Char('A')) + QStringLiteral("</X509Certificate>")));

    TSignature c;
    // Assign carries over the four values but not the writer's output: c has not run GerarXML, so
    // its own text stays empty.
    c.Assign(s);
    EXPECT_EQ(c.URI, s.URI);
    EXPECT_EQ(c.X509Certificate, s.X509Certificate);
    EXPECT_TRUE(c.Gerador().ArquivoFormatoXML().isEmpty());
    c.Clear();
    EXPECT_TRUE(c.URI.isEmpty() && c.DigestValue.isEmpty() && c.SignatureValue.isEmpty() && c.X509Certificate.isEmpty());
}

// The 20 lines are six containers with an opening and a closing line each (Signature, SignedInfo,
// Reference, Transforms, KeyInfo, X509Data), 12 in all, plus eight leaves written on one line
// each.
TEST(TSignature, IndentedOutputOneElementPerLine)
{
    TSignature s;
    s.Gerador().Opcoes().IdentarXML = true;
    s.GerarXML();
    // Lines end in CR LF; skipping empty parts keeps a line break at either end of the text from
    // counting as a line.
    const QStringList linhas = s.Gerador().ArquivoFormatoXML().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.size(), 20);
    for (const QString &l : linhas)
        EXPECT_TRUE(l.trimmed().startsWith(QLatin1Char('<'))) << l.toStdString();
    EXPECT_EQ(linhas.first(), QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    EXPECT_EQ(linhas.last(), QStringLiteral("</Signature>"));
    // The level is back at zero once the last element closes, so each indentation step taken was
    // also undone.
    EXPECT_EQ(s.Gerador().Opcoes().NivelIdentacao(), 0);
}

// The text template differs from the model's output by a space before each "/>", so the two
// strings can't be swapped in a byte comparison.
TEST(SignatureElement, Template)
{
    const QString t = SignatureElement(QStringLiteral("NFe123"), true);
    EXPECT_EQ(t, QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                                "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                                "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
                                "<Reference URI=\"#NFe123\"><Transforms>"
                                "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                                "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                                "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
                                "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
                                "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"));
    // An empty id gives URI="" with no "#". The extra attributes go in right after the namespace,
    // which is why the argument starts with a space, and false leaves KeyInfo empty.
    const QString v = SignatureElement(QString(), false, QStringLiteral(" Id=\"Ass\""), dgstSHA256);
    EXPECT_TRUE(v.startsWith(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Ass\">")));
    EXPECT_TRUE(v.contains(QStringLiteral("<Reference URI=\"\">")));
    EXPECT_TRUE(v.contains(QStringLiteral("<KeyInfo></KeyInfo>")));
    // The digest choice drives two algorithms together, the signature method and the digest
    // method, so both are checked.
    EXPECT_TRUE(v.contains(QStringLiteral("xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(v.contains(QStringLiteral("xmlenc#sha256")));
    const QString w = SignatureElement(QStringLiteral("x"), false, QString(), dgstSHA512);
    EXPECT_TRUE(w.contains(QStringLiteral("xmldsig-more#rsa-sha512")) && w.contains(QStringLiteral("xmlenc#sha512")));
    // MD5 has no signature method of its own in the template and falls back to rsa-sha1.
    EXPECT_TRUE(SignatureElement(QStringLiteral("x"), false, QString(), dgstMD5).contains(QStringLiteral("xmldsig#rsa-sha1")));
    EXPECT_FALSE(t.contains(QLatin1Char('\n')));
}

TEST(EncontrarURI, Lookup)
{
    // Id is placed second and on a nested element, so the lookup has to pass over both the root
    // and another attribute.
    const QString xml = QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe3518\"><ide/></infNFe></NFe>");
    EXPECT_EQ(EncontrarURI(xml, QStringLiteral("infNFe")), QStringLiteral("NFe3518"));
    EXPECT_EQ(EncontrarURI(xml), QStringLiteral("NFe3518"));
    // A missing element, like a missing attribute below, gives an empty string; exceptions are
    // kept for an attribute whose quotes are broken.
    EXPECT_EQ(EncontrarURI(xml, QStringLiteral("infEvento")), QString());
    EXPECT_EQ(EncontrarURI(xml, QStringLiteral("infNFe"), QStringLiteral("versao")), QStringLiteral("4.00"));
    EXPECT_EQ(EncontrarURI(QStringLiteral("<a b=\"1\"/>")), QString());
    try {
        // The attribute exists but no quote opens its value; the next case opens the quote and
        // never closes it. The two messages differ only in their last word.
        EncontrarURI(QStringLiteral("<a Id=x/>"));
        ADD_FAILURE();
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    }
    try {
        EncontrarURI(QStringLiteral("<a Id=\"x/>"));
        ADD_FAILURE();
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não encontrei inicio do URI: aspas final"));
    }
}
