// XML signing, verification and schema validation, checked against xmlsec1 and xmllint.

#include "ssl_fixture.h"

#include "fiscal/framework/ssl/dfessl_libxml2.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace ssltest;

namespace {

// Default for the --id-attr option of xmlsec1, in the form namespace:element. Documents without a
// namespace pass the bare element name instead, as with "infEvento".
const QString kIdNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe");

// Returns the text of the first element with this tag, or an empty value when there is none. The
// pattern matches only a start tag without attributes and content without child elements, which
// fits DigestValue, SignatureValue and X509Certificate.
QByteArray conteudo(const QByteArray &xml, const char *tag)
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(tag)));
    return re.match(QString::fromUtf8(xml)).captured(1).toUtf8();
}

// Empties the first element with this tag but keeps its tags, turning a signed document back into
// a template. With "<DigestValue>abc=</DigestValue>" the tag has 13 characters and the closing tag
// starts at 17, so 17 - 0 - 13 = 4 characters go. A missing tag leaves the document unchanged.
QByteArray esvaziar(QByteArray xml, const char *tag)
{
    const QByteArray abre = QByteArray("<") + tag + ">";
    const QByteArray fecha = QByteArray("</") + tag + ">";
    const qsizetype a = xml.indexOf(abre);
    const qsizetype b = xml.indexOf(fecha, a);
    if (a >= 0 && b > a)
        xml.remove(a + abre.size(), b - a - abre.size());
    return xml;
}

// Runs the xmlsec1 program as an independent judge. Both methods work on fixed file names in one
// temporary folder, so each call overwrites the input of the one before it.
class XmlSec1 {
public:
    // A constructor cannot use the ASSERT macros, as they return from the function, so an unusable
    // folder is only recorded as a failure here.
    XmlSec1() { EXPECT_TRUE(dir.isValid()); }

    // Gives the exit code, 0 for a valid signature, and keeps the stderr text in ultimoErro for
    // the caller's failure message. A nonzero code is not a test failure by itself, because
    // several tests expect one.
    int verificar(const QByteArray &assinado, const QString &idAttr = kIdNFe)
    {
        const QString arq = dir.filePath(QStringLiteral("verificar.xml"));
        gravarArquivo(arq, assinado);
        const Resultado r = executar(QStringLiteral("xmlsec1"),
                                     {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                      certs().path(QStringLiteral("ca.pem")), QStringLiteral("--id-attr:Id"), idAttr, arq});
        ultimoErro = r.err;
        return r.rc;
    }

    // Signs a template with the key of empresa.pfx: xmlsec1 reads the algorithms from the template
    // and fills in its empty values. A failed run records a test failure and gives the caller
    // whatever output file exists, or an empty array.
    QByteArray assinar(const QByteArray &modelo, const QString &idAttr = kIdNFe)
    {
        const QString entrada = dir.filePath(QStringLiteral("modelo.xml"));
        const QString saida = dir.filePath(QStringLiteral("assinado.xml"));
        gravarArquivo(entrada, modelo);
        // Without this, a run that writes nothing would hand back the result of an earlier call.
        QFile::remove(saida);
        const Resultado r = executar(QStringLiteral("xmlsec1"),
                                     {QStringLiteral("--sign"), QStringLiteral("--pkcs12"),
                                      certs().path(QStringLiteral("empresa.pfx")), QStringLiteral("--pwd"),
                                      QString::fromLatin1(certs().senha), QStringLiteral("--id-attr:Id"), idAttr,
                                      QStringLiteral("--output"), saida, entrada});
        EXPECT_EQ(r.rc, 0) << r.err.constData();
        return QFile::exists(saida) ? lerArquivo(saida) : QByteArray();
    }

    QTemporaryDir dir;
    QByteArray ultimoErro;
};

struct Combinacao {
    TSSLCryptLib cripto;
    TSSLXmlSignLib xml;
};

// Each test gets a new facade and a new xmlsec1 folder, so no certificate, digest setting or file
// passes from one test to the next.
class Assinatura : public ::testing::TestWithParam<Combinacao> {
protected:
    void SetUp() override
    {
        configurar(ssl, GetParam().cripto);
        // Set after configurar, so the library of the test parameter has the last word.
        ssl.SetSSLXmlSignLib(GetParam().xml);
    }
    AnsiString assinarNFe(const QByteArray &doc)
    {
        return ssl.Assinar(AnsiString(doc), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    }
    TDFeSSL ssl;
    XmlSec1 xmlsec;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Combinacoes, Assinatura,
                         ::testing::Values(Combinacao{cryWinCrypt, xsLibXml2}, Combinacao{cryOpenSSL, xsLibXml2},
                                           Combinacao{cryWinCrypt, xsMsXml}),
                         [](const ::testing::TestParamInfo<Combinacao> &i) {
                             // Gives names such as "WinCrypt_MsXml". Combinations must yield
                             // distinct names, as googletest refuses duplicates.
                             return std::string(i.param.cripto == cryWinCrypt ? "WinCrypt" : "OpenSSL")
                                    + (i.param.xml == xsMsXml ? "_MsXml" : "_LibXml2");
                         });

// Compares in two directions: xmlsec1 has to accept the program's signature, and has to compute
// the same digest and signature value when it signs the same content itself.
TEST_P(Assinatura, ConfereComXmlSec1)
{
    struct Caso {
        int itens;
        bool indentado;
    };
    // The case with five items is indented, so it also shows that signing removes the line breaks
    // of its input.
    for (const Caso &c : {Caso{1, false}, Caso{5, true}, Caso{50, false}}) {
        const QByteArray assinado = assinarNFe(nfeAmostra(c.itens, c.indentado)).bytes();
        SCOPED_TRACE(c.itens);

        // the bytes signed are the bytes sent: no line break, and xmlsec1 verifies them
        EXPECT_FALSE(assinado.contains('\n'));
        EXPECT_FALSE(assinado.contains('\r'));
        EXPECT_TRUE(assinado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns="));
        EXPECT_TRUE(assinado.endsWith("</Signature></NFe>"));
        EXPECT_TRUE(assinado.contains("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
        // The Reference must be "#" followed by the Id of infNFe exactly as it stands in the
        // sample.
        EXPECT_TRUE(assinado.contains("<Reference URI=\"#NFe35180112345678000195550010000012341876543218\">"));
        EXPECT_EQ(xmlsec.verificar(assinado), 0) << xmlsec.ultimoErro.constData();

        // xmlsec1 computes the same values from the same document, template and key
        QByteArray modelo = esvaziar(esvaziar(esvaziar(assinado, "DigestValue"), "SignatureValue"), "X509Certificate");
        // An RSA signature with PKCS#1 v1.5 padding has no random part, so the same key over the
        // same SignedInfo must give the same value. Any difference points at the canonical form,
        // the digest or the key.
        const QByteArray deles = xmlsec.assinar(modelo);
        EXPECT_EQ(conteudo(assinado, "DigestValue"), conteudo(deles, "DigestValue"));
        // xmlsec1 may break long base64 over several lines, so all space is removed from both
        // sides before comparing.
        EXPECT_EQ(conteudo(assinado, "SignatureValue").simplified().replace(" ", ""),
                  conteudo(deles, "SignatureValue").simplified().replace(" ", ""));
        EXPECT_EQ(conteudo(assinado, "X509Certificate"), ssl.DadosCertificado().DERBase64.toLatin1());

        QString msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(assinado), msg, QStringLiteral("infNFe"))) << msg.toStdString();
        // Success must leave the message empty, not just return true.
        EXPECT_TRUE(msg.isEmpty());
    }
}

// Each altered copy has to be refused by the program and by xmlsec1 alike, so a refusal cannot
// come from a peculiarity of one of them.
TEST_P(Assinatura, CopiasAlteradasFalhamNosDois)
{
    const QByteArray assinado = assinarNFe(nfeAmostra(5)).bytes();
    QString msg;

    QByteArray conteudoAlterado = assinado;
    // Changes one letter inside infNFe. SignedInfo is untouched, so the signature value still
    // matches it and the digest alone gives the change away.
    conteudoAlterado.replace("VENDA DE MERCADORIA", "VENDA DE MERCADORIX");
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(conteudoAlterado), msg, QStringLiteral("infNFe")));
    EXPECT_EQ(msg, QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));
    EXPECT_NE(xmlsec.verificar(conteudoAlterado), 0);

    QByteArray valorAlterado = assinado;
    // Four characters past the 16 of the tag, so the change falls within the base64 text and away
    // from its padding.
    const qsizetype p = valorAlterado.indexOf("<SignatureValue>") + 20;
    valorAlterado[p] = valorAlterado[p] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(valorAlterado), msg, QStringLiteral("infNFe")));
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Erro: SignatureValue não confere"))) << msg.toStdString();
    EXPECT_NE(xmlsec.verificar(valorAlterado), 0);

    // SignedInfo changed: another digest algorithm named than the one used
    QByteArray metodoAlterado = assinado;
    // Hits only the DigestMethod: the SignatureMethod ends in "xmldsig#rsa-sha1", which does not
    // contain the searched text.
    metodoAlterado.replace("xmldsig#sha1", "xmldsig#sha1x");
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(metodoAlterado), msg, QStringLiteral("infNFe")));
    EXPECT_NE(xmlsec.verificar(metodoAlterado), 0);
}

// A mathematically valid signature is not enough: the element it covers must be the one the
// document presents as its infNFe, and its Id must be unique.
TEST_P(Assinatura, ReferenciaDeveSerOElementoAssinado)
{
    const QByteArray assinado = assinarNFe(nfeAmostra(1)).bytes();
    QString msg;

    // the signed element moved away and a forged one put in its place: the signature stays valid for
    // the moved element, but it is not the document's infNFe any more
    const qsizetype ini = assinado.indexOf("<infNFe");
    // 9 is the length of the closing tag, so the slice from ini to fim is the whole element with
    // both its tags.
    const qsizetype fim = assinado.indexOf("</infNFe>") + 9;
    const QByteArray original = assinado.mid(ini, fim - ini);
    QByteArray forjado = original;
    // The forged element gets another Id, so the Reference can resolve only to the moved original.
    forjado.replace("Id=\"NFe", "Id=\"XNFe").replace("VENDA DE MERCADORIA", "OUTRA COISA");
    QByteArray embrulhado = assinado;
    // Done before the other replacements, because ini and fim were measured on the unchanged
    // document and later insertions could shift them.
    embrulhado.replace(ini, fim - ini, forjado);
    // KeyInfo is not covered by SignedInfo, so a comment there leaves the signed content as it
    // was.
    embrulhado.replace("</SignatureValue><KeyInfo>", "</SignatureValue><KeyInfo><!---->");
    embrulhado.replace("</Signature></NFe>", "</Signature><infAdic>" + original + "</infAdic></NFe>");
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(embrulhado), msg, QStringLiteral("infNFe")));

    // two elements with the signed Id
    QByteArray duplicado = assinado;
    // The added element has another name but the same Id, so "#NFe..." no longer points to one
    // element only. Digest and signature value would still fit the first of them.
    duplicado.replace("</Signature></NFe>", "</Signature><x Id=\"NFe35180112345678000195550010000012341876543218\"/></NFe>");
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(duplicado), msg, QStringLiteral("infNFe")));
}

// Signing a document that is already signed must replace its Signature, not add a second one, and
// must not let the old one influence the digest.
TEST_P(Assinatura, AssinarDeNovoSubstituiAAssinatura)
{
    const QByteArray uma = assinarNFe(nfeAmostra(2)).bytes();
    const QByteArray duas = assinarNFe(uma).bytes();
    // The trailing space in the search keeps SignatureMethod and SignatureValue out of the count.
    EXPECT_EQ(duas.count("<Signature "), 1);
    EXPECT_EQ(conteudo(uma, "DigestValue"), conteudo(duas, "DigestValue"));
    EXPECT_EQ(xmlsec.verificar(duas), 0) << xmlsec.ultimoErro.constData();
}

// Verification reads another company's certificate out of the document. That must not displace the
// certificate loaded for signing, or the next document would go out under the wrong company.
TEST_P(Assinatura, VerificarMantemOCertificadoDaEmpresa)
{
    // a document signed by another company
    TDFeSSL outra;
    configurar(outra, cryOpenSSL, QStringLiteral("outra.pfx"));
    const QByteArray deOutra = outra.Assinar(AnsiString(nfeAmostra(1)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();

    ssl.CarregarCertificado();
    // Taken before the verification, to compare with what the object holds after it.
    const AnsiString dados = ssl.DadosPFX();
    QString msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(deOutra), msg, QStringLiteral("infNFe")));
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("12345678000195"));
    EXPECT_EQ(ssl.DadosPFX(), dados);
    // Signing after the verification is the practical proof: the certificate embedded must still
    // be the company's own.
    const QByteArray proprio = assinarNFe(nfeAmostra(1)).bytes();
    EXPECT_EQ(conteudo(proprio, "X509Certificate"), ssl.DadosCertificado().DERBase64.toLatin1());
}

// Covers a small document with neither declaration nor namespace, then the messages for a document
// without a usable Signature and for one that cannot be parsed.
TEST(AssinaturaLibXml2, DocumentoSimplesDeclaracaoETagsVazias)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    const QByteArray doc = "<evento><infEvento Id=\"ID1\"><a/><b>x</b></infEvento></evento>";
    const QByteArray r = ssl.Assinar(AnsiString(doc), QStringLiteral("evento"), QStringLiteral("infEvento")).bytes();
    // The empty element comes back as a start and end tag pair, the way canonical XML writes it,
    // and no declaration is added.
    EXPECT_TRUE(r.startsWith("<evento><infEvento Id=\"ID1\"><a></a><b>x</b></infEvento><Signature")) << r.constData();
    EXPECT_TRUE(r.contains("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"));
    XmlSec1 xmlsec;
    // The root has no namespace, so the element name is given to xmlsec1 without one.
    EXPECT_EQ(xmlsec.verificar(r, QStringLiteral("infEvento")), 0) << xmlsec.ultimoErro.constData();

    // a Signature element outside the XML Signature namespace is never taken
    QString msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString("<evento><infEvento Id=\"ID1\"/><Signature/></evento>"), msg,
                                         QStringLiteral("infEvento")));
    EXPECT_EQ(msg, QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    // The start tag is never closed, so parsing fails before any Signature is looked for, and the
    // message says so.
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString("<evento"), msg, QStringLiteral("infEvento")));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ")));
}

// Documents with a DOCTYPE must be refused by signing, validation and verification, and no message
// may carry text from the file the DOCTYPE points to.
TEST(AssinaturaLibXml2, XXENaoLeOArquivoPlantado)
{
    QTemporaryDir dir;
    const QString plantado = dir.filePath(QStringLiteral("segredo.txt"));
    // The file really exists with a recognizable text, so if an entity were resolved its content
    // could be spotted in the messages below.
    gravarArquivo(plantado, "SEGREDO-PLANTADO-123");
    const QByteArray externo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                               "<!DOCTYPE NFe [<!ENTITY xxe SYSTEM \"file://" + plantado.toUtf8() + "\">]>"
                               "<NFe><infNFe Id=\"NFe1\"><x>&xxe;</x></infNFe></NFe>";
    // Entities nested in tens: "a" has 10 characters, "b" 100 and "c" 1000. That is small enough
    // for any expansion limit to let it pass, so the refusal has to come from the DOCTYPE itself.
    const QByteArray risos = "<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;"
                             "&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                             "<NFe><infNFe Id=\"NFe1\"><x>&c;</x></infNFe></NFe>";
    // Here the external file is the DTD and no entity is used, so loading it would be enough to
    // touch the file.
    const QByteArray dtdExterno = "<?xml version=\"1.0\"?><!DOCTYPE NFe SYSTEM \"file://" + plantado.toUtf8() + "\">"
                                  "<NFe><infNFe Id=\"NFe1\"/></NFe>";
    TDFeSSL ssl;
    configurar(ssl, cryWinCrypt);
    for (const QByteArray &doc : {externo, risos, dtdExterno}) {
        QString msg;
        // Signing reports by exception, while Validar and VerificarAssinatura below return false
        // with a message. Reaching the line after the call means the document was signed, which is
        // the failure.
        try {
            const AnsiString r = ssl.Assinar(AnsiString(doc), QStringLiteral("NFe"), QStringLiteral("infNFe"));
            ADD_FAILURE() << "assinou: " << r.constData();
        } catch (const DURIvOReDedodadur &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro: Falha ao interpretar o XML"))) << e.what();
            EXPECT_FALSE(e.Message().contains(QStringLiteral("SEGREDO")));
        }
        EXPECT_FALSE(ssl.Validar(AnsiString(doc), pastaSchemasNFe() + QStringLiteral("/nfe_v4.00.xsd"), msg));
        EXPECT_TRUE(msg.contains(QStringLiteral("DOCTYPE"))) << msg.toStdString();
        EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(doc), msg, QStringLiteral("infNFe")));
        EXPECT_FALSE(msg.contains(QStringLiteral("SEGREDO")));
    }
}

// Signing keeps the absence of a declaration as it found it. This matters to callers that place
// the signed document inside another one, where a declaration is not allowed.
TEST(AssinaturaLibXml2, SemDeclaracaoVoltaSemDeclaracao)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    QByteArray doc = nfeAmostra(1);
    // +2 skips the "?>" itself, so the document starts right after its declaration.
    doc.remove(0, doc.indexOf("?>") + 2);
    const QByteArray r = ssl.Assinar(AnsiString(doc), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    EXPECT_TRUE(r.startsWith("<NFe xmlns=")) << r.left(60).constData();
}

// --- schema validation ---

TEST(Validacao, ConjuntoOficialNFe400)
{
    TDFeSSL ssl;
    configurar(ssl, cryWinCrypt);
    const QString xsd = pastaSchemasNFe() + QStringLiteral("/nfe_v4.00.xsd");
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("doc.xml"));
    // Returns the exit code of xmllint, 0 for a valid document. The same file is overwritten on
    // each call.
    auto xmllint = [&](const QByteArray &doc) {
        gravarArquivo(arq, doc);
        return executar(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, arq}).rc;
    };

    for (int itens : {1, 5, 50}) {
        // The schema is applied to signed documents, since the signed form is what the cases below
        // alter. Only the sample with five items is indented.
        const QByteArray bom = ssl.Assinar(AnsiString(nfeAmostra(itens, itens == 5)), QStringLiteral("NFe"),
                                           QStringLiteral("infNFe")).bytes();
        QString msg;
        EXPECT_TRUE(ssl.Validar(AnsiString(bom), xsd, msg)) << msg.toStdString();
        EXPECT_TRUE(msg.isEmpty());
        EXPECT_EQ(xmllint(bom), 0);
    }

    const QByteArray assinado = ssl.Assinar(AnsiString(nfeAmostra(2)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    struct Caso {
        const char *de;
        const char *para;
    };
    // Three kinds of error: a value outside the list of allowed codes, a required element left
    // out, and a postal code with seven digits instead of eight.
    for (const Caso &c : {Caso{"<cUF>35</cUF>", "<cUF>99</cUF>"}, Caso{"<natOp>VENDA DE MERCADORIA</natOp>", ""},
                          Caso{"<CEP>01001000</CEP>", "<CEP>1001000</CEP>"}}) {
        QByteArray ruim = assinado;
        ruim.replace(c.de, c.para);
        QString msg;
        EXPECT_FALSE(ssl.Validar(AnsiString(ruim), xsd, msg)) << c.de;
        // Schema errors start with the arrow, while a document that cannot be parsed, as at the
        // end of this test, starts with "Erro:". The prefix tells the two apart.
        EXPECT_TRUE(msg.startsWith(QStringLiteral(" --> "))) << msg.toStdString();
        EXPECT_NE(xmllint(ruim), 0);
    }

    QString msg;
    EXPECT_FALSE(ssl.Validar(AnsiString("<NFe><infNFe>"), xsd, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> "))) << msg.toStdString();
}

// Follows one schema path through three contents. A schema compiled earlier must not answer for a
// file that has changed since.
TEST(Validacao, SchemaInvalidoESchemaAlteradoNoDisco)
{
    TDFeSSL ssl;
    // No certificate is configured here: validation has to work without one.
    ssl.SetSSLXmlSignLib(xsLibXml2);
    QTemporaryDir dir;
    const QString xsd = dir.filePath(QStringLiteral("teste_v1.00.xsd"));
    const QByteArray cabeca = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
    gravarArquivo(xsd, cabeca + "<xs:element name=\"a\" type=\"xs:int\"/></xs:schema>");
    QString msg;
    EXPECT_TRUE(ssl.Validar(AnsiString("<a>1</a>"), xsd, msg));
    // Refused because "x" is not an xs:int. The same document is accepted below once the type is
    // xs:string, so the answer shows which version of the schema was used.
    EXPECT_FALSE(ssl.Validar(AnsiString("<a>x</a>"), xsd, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral(" --> "))) << msg.toStdString();

    // Gives the rewritten file a later modification time even where timestamps are coarse to some
    // milliseconds. The comment added at its end changes the size too.
    QThread::msleep(20);
    gravarArquivo(xsd, cabeca + "<xs:element name=\"a\" type=\"xs:string\"/></xs:schema><!-- outra versão -->");
    EXPECT_TRUE(ssl.Validar(AnsiString("<a>x</a>"), xsd, msg)) << msg.toStdString();

    // The type is not declared anywhere, so the schema itself does not compile. The message must
    // blame the schema, not the document, and the earlier working version must not be used in its
    // place.
    gravarArquivo(xsd, cabeca + "<xs:element name=\"a\" type=\"naoexiste\"/></xs:schema>");
    EXPECT_FALSE(ssl.Validar(AnsiString("<a>x</a>"), xsd, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro: Schema inválido --> "))) << msg.toStdString();
}

// --- verification takes each signature as it stands ---

TEST(VerificacaoLibXml2, AlgoritmosDoProprioSignedInfo)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    XmlSec1 xmlsec;
    // signed with SHA-256 and SHA-512 by the program
    for (TSSLDgst d : {dgstSHA256, dgstSHA512}) {
        ssl.SetSSLDgst(d);
        const QByteArray r = ssl.Assinar(AnsiString(nfeAmostra(2)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
        EXPECT_EQ(xmlsec.verificar(r), 0) << xmlsec.ultimoErro.constData();
        QString msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(r), msg, QStringLiteral("infNFe"))) << msg.toStdString();
    }
    // Back to SHA-1, so the template made next carries a SHA-1 DigestMethod.
    ssl.SetSSLDgst(dgstSHA1);

    // RSA-SHA256 over SignedInfo with a SHA-1 reference digest, made by xmlsec1: the digest is
    // checked with the DigestMethod, not with the algorithm of SignatureMethod
    QByteArray modelo = ssl.Assinar(AnsiString(nfeAmostra(1)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    // Changes only the SignatureMethod; the DigestMethod address is a different text and stays at
    // SHA-1.
    modelo.replace("http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    const QByteArray misto = xmlsec.assinar(esvaziar(esvaziar(modelo, "DigestValue"), "SignatureValue"));
    // Both algorithms must be present in what xmlsec1 wrote; otherwise the verification below
    // would not be testing a mixed signature.
    ASSERT_TRUE(misto.contains("xmldsig-more#rsa-sha256"));
    ASSERT_TRUE(misto.contains("xmldsig#sha1"));
    QString msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(misto), msg, QStringLiteral("infNFe"))) << msg.toStdString();
}

// With two signatures in one document, the element name passed to the verifier selects which one
// is checked. Taking the first Signature found would check the event when infNFe was asked for.
TEST(VerificacaoLibXml2, CadaElementoComOSeuSignedInfo)
{
    TDFeSSL ssl;
    configurar(ssl, cryWinCrypt);
    const QByteArray evento =
        ssl.Assinar(AnsiString("<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infEvento Id=\"ID1101113518\">"
                               "<tpEvento>110111</tpEvento></infEvento></evento>"),
                    QStringLiteral("evento"), QStringLiteral("infEvento"))
            .bytes();
    QByteArray nfe = ssl.Assinar(AnsiString(nfeAmostra(1)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    // An XML declaration may stand only at the very start of a document, so it has to go before
    // the invoice is placed inside lote.
    nfe.remove(0, nfe.indexOf("?>") + 2);
    // another signature comes first in the document
    const QByteArray lote = "<lote>" + evento + nfe + "</lote>";
    QString msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(lote), msg, QStringLiteral("infNFe"))) << msg.toStdString();
    EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(lote), msg, QStringLiteral("infEvento"))) << msg.toStdString();
    QByteArray alterado = lote;
    // Only the event is changed: the invoice must still verify and the event must fail, with the
    // message naming infEvento.
    alterado.replace("<tpEvento>110111</tpEvento>", "<tpEvento>110110</tpEvento>");
    EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(alterado), msg, QStringLiteral("infNFe")));
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(alterado), msg, QStringLiteral("infEvento")));
    EXPECT_EQ(msg, QStringLiteral("DigestValue não confere. Conteúdo de \"infEvento\" foi alterado"));
}

// A Reference may point only into its own document. One that names a file must be refused, not
// followed.
TEST(VerificacaoLibXml2, SomenteReferenciasDoProprioDocumento)
{
    QTemporaryDir dir;
    const QString externo = dir.filePath(QStringLiteral("externo.xml"));
    // The target exists and is well formed, so an absent or broken file cannot be what makes the
    // answer false.
    gravarArquivo(externo, "<x>conteúdo de fora</x>");
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    QByteArray r = ssl.Assinar(AnsiString("<evento><infEvento Id=\"ID1\"><a>1</a></infEvento></evento>"),
                               QStringLiteral("evento"), QString())
                       .bytes();
    // Needs the URI to be exactly "#ID1", the Id of the event signed above; otherwise nothing
    // would be replaced and the document would still verify.
    r.replace("URI=\"#ID1\"", "URI=\"file://" + externo.toUtf8() + "\"");
    QString msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(r), msg, QString()));
}

// The verifier checks the fiscal form itself on the parsed tree (the tree of a validation of the same
// bytes, when one came just before) and leaves every other form and every failure to xmlsec1: its
// verdict is xmlsec1's in each case, with and without a validation first, and with forms it does not
// take (a comment inside SignedInfo, SHA-256, a Reference without transforms).
TEST(VerificacaoLibXml2, VereditoDoXmlSec1ComESemValidacaoAntes)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    XmlSec1 xmlsec;
    const QString xsd = pastaSchemasNFe() + QStringLiteral("/nfe_v4.00.xsd");
    const QByteArray bom = ssl.Assinar(AnsiString(nfeAmostra(3)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    ssl.SetSSLDgst(dgstSHA256);
    const QByteArray sha256 = ssl.Assinar(AnsiString(nfeAmostra(2)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    // The setting stays on the object, so it goes back to SHA-1 once the SHA-256 sample is made.
    ssl.SetSSLDgst(dgstSHA1);
    // Checks that the searched text is there, since a replacement that matches nothing would
    // quietly test the unaltered document.
    auto trocar = [](QByteArray d, const QByteArray &de, const QByteArray &para) {
        EXPECT_TRUE(d.contains(de)) << de.constData();
        return d.replace(de, para);
    };
    const QByteArray valor = conteudo(bom, "SignatureValue");
    QByteArray valorTrocado = valor;
    valorTrocado[10] = valorTrocado[10] == 'A' ? 'B' : 'A';
    struct Caso {
        const char *nome;
        QByteArray doc;
    };
    // Comments are dropped by the canonicalization in use, so the two cases with a comment change
    // the bytes of the document but not the bytes that are digested or signed. The position of the
    // third case is used again after the loop.
    const Caso casos[] = {
        {"assinado", bom},
        {"sha256", sha256},
        {"conteúdo alterado", trocar(bom, "PRODUTO DE TESTE N\xc2\xba 2", "PRODUTO DE TESTE N\xc2\xba 9")},
        {"valor alterado", trocar(bom, valor, valorTrocado)},
        {"comentário no SignedInfo", trocar(bom, "<SignedInfo>", "<SignedInfo><!-- x -->")},
        {"comentário no infNFe", trocar(bom, "<ide>", "<ide><!-- x -->")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const bool xmlsec1 = xmlsec.verificar(c.doc) == 0;
        QString msgSo, msgDepois, msgValidacao;
        // The order matters: this call comes before any validation of these bytes, and the one
        // after Validar can use the tree that validation left.
        const bool so = ssl.VerificarAssinatura(AnsiString(c.doc), msgSo, QStringLiteral("infNFe"));
        ssl.Validar(AnsiString(c.doc), xsd, msgValidacao);
        const bool depois = ssl.VerificarAssinatura(AnsiString(c.doc), msgDepois, QStringLiteral("infNFe"));
        EXPECT_EQ(so, xmlsec1) << msgSo.toStdString();
        EXPECT_EQ(depois, xmlsec1) << msgDepois.toStdString();
        // The route taken must not show in the message either.
        EXPECT_EQ(msgSo, msgDepois);
    }
    // a validation of other bytes does not lend its tree
    QString msg;
    EXPECT_TRUE(ssl.Validar(AnsiString(bom), xsd, msg)) << msg.toStdString();
    // casos[2] is the copy with altered content. If the tree of the valid document just checked
    // were used for it, the alteration would go unnoticed.
    EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(casos[2].doc), msg, QStringLiteral("infNFe")));
    EXPECT_EQ(msg, QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));
}

// What was just signed is validated and verified on the signer's own tree and digest: each answer
// (validity, every message with its line, the verification's verdict) is the one a fresh parse of the
// same bytes gets — formatted input with line breaks in values, SHA-256, a document the schema
// refuses, ISO-8859-1 input.
TEST(VerificacaoLibXml2, DocumentoRecemAssinadoComoOsBytesLidosDeNovo)
{
    XmlSec1 xmlsec;
    const QString xsd = pastaSchemasNFe() + QStringLiteral("/nfe_v4.00.xsd");
    QByteArray quebras = nfeAmostra(4, true);
    // A CR LF followed by indentation inside a value, next to an escaped ampersand: both are
    // places where the tree in memory and the written bytes could come to differ.
    quebras.replace("<xNome>EMPRESA TESTE LTDA</xNome>", "<xNome>EMPRESA\r\n  TESTE &amp; FILHOS</xNome>");
    QByteArray recusado = nfeAmostra(2);
    // A letter in a code made of digits, so signing works but the schema refuses the value.
    recusado.replace("<cMunFG>3550308</cMunFG>", "<cMunFG>355030X</cMunFG>");
    // toLatin1 changes the bytes and the replacement changes the declaration to match them.
    const QByteArray latin1 = QString::fromUtf8(nfeAmostra(3)).toLatin1().replace(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    struct Caso {
        const char *nome;
        QByteArray modelo;
        TSSLDgst dgst;
        // Expected answer of the schema alone. The signature must verify in every case, including
        // those the schema refuses.
        bool valido;
    };
    const Caso casos[] = {
        {"indentado com quebras", quebras, dgstSHA1, true},
        {"sha256 (o schema fixa SHA-1)", nfeAmostra(5), dgstSHA256, false},
        {"recusado pelo schema", recusado, dgstSHA1, false},
        {"iso-8859-1", latin1, dgstSHA1, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TDFeSSL ssl;
        configurar(ssl, cryOpenSSL);
        ssl.SetSSLDgst(c.dgst);
        const QByteArray assinado =
            ssl.Assinar(AnsiString(c.modelo), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
        ASSERT_FALSE(assinado.isEmpty());
        QString msgArvore, msgVerificacao;
        // Called with exactly the bytes just signed and on the same object, the situation in which
        // its own tree can be used.
        const bool validoArvore = ssl.Validar(AnsiString(assinado), xsd, msgArvore);
        const bool verificado = ssl.VerificarAssinatura(AnsiString(assinado), msgVerificacao, QStringLiteral("infNFe"));
        // the same bytes, parsed: another document validated first so nothing is lent
        TDFeSSL outro;
        configurar(outro, cryOpenSSL);
        QString msgLido, msgOutro;
        const bool validoLido = outro.Validar(AnsiString(assinado), xsd, msgLido);
        EXPECT_EQ(validoArvore, validoLido);
        // The messages contain line numbers, so this also checks that the tree numbers its lines
        // as the written bytes do.
        EXPECT_EQ(msgArvore, msgLido);
        EXPECT_EQ(validoArvore, c.valido) << msgArvore.toStdString();
        EXPECT_EQ(verificado, xmlsec.verificar(assinado) == 0) << msgVerificacao.toStdString();
        // Stated apart from the comparison with xmlsec1, because two refusals would also be equal.
        EXPECT_TRUE(verificado) << msgVerificacao.toStdString();
        // signed straight to a verification, without a validation between
        const QByteArray deNovo =
            ssl.Assinar(AnsiString(c.modelo), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
        // Signed again because the validation above has already run on the first result; this way
        // the verification directly follows the signing.
        EXPECT_TRUE(ssl.VerificarAssinatura(AnsiString(deNovo), msgVerificacao, QStringLiteral("infNFe")))
            << msgVerificacao.toStdString();
    }
}

// The canonical form the signer digests, whether written straight from the tree or by libxml2 (a
// processing instruction, a namespaced attribute): xmlsec1 verifies each signature, and so does the
// verifier. Texts and attributes that need escaping, attributes out of order, CDATA, a comment.
TEST(VerificacaoLibXml2, FormaCanonicaDeConteudosVariados)
{
    XmlSec1 xmlsec;
    // Calls can be nested; each one confirms its own text was found, so a change in the sample
    // cannot turn a case into a plain document.
    auto trocar = [](QByteArray d, const QByteArray &de, const QByteArray &para) {
        EXPECT_TRUE(d.contains(de)) << de.constData();
        return d.replace(de, para);
    };
    const QByteArray base = nfeAmostra(2);
    struct Caso {
        const char *nome;
        QByteArray doc;
    };
    // In canonical form the attributes are sorted as alfa, nItem, zeta; the tab becomes &#x9; and
    // the line feed &#xA;, while ">" stays as it is in an attribute but becomes &gt; in text.
    // CDATA turns into ordinary escaped text, so "a<b&c>" is written a&lt;b&amp;c&gt;.
    const Caso casos[] = {
        {"escapes", trocar(trocar(base, "<xNome>EMPRESA TESTE LTDA</xNome>",
                                  "<xNome>A &amp; B &lt;C&gt; \"D\" 'E' &#x20AC;</xNome>"),
                           "<det nItem=\"1\">", "<det zeta=\"a&quot;b&#9;c&lt;d>e&amp;f&#10;g\" nItem=\"1\" alfa=''>")},
        {"cdata e comentário", trocar(trocar(base, "<natOp>VENDA DE MERCADORIA</natOp>",
                                             "<natOp>VENDA <![CDATA[a<b&c>]]></natOp>"),
                                      "<ide>", "<ide><!-- nota -->")},
        {"vazios", trocar(base, "<ide>", "<ide><x/><y></y>")},
        {"instrução de processamento", trocar(base, "<ide>", "<ide><?pi dados?>")},
        {"atributo com prefixo", trocar(base, "<emit>", "<emit xmlns:q=\"urn:q\" q:x=\"1\">")},
        {"indentado", nfeAmostra(2, true)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TDFeSSL ssl;
        configurar(ssl, cryOpenSSL);
        QByteArray assinado;
        // The exception is caught as text, so a case that cannot be signed stops with its reason
        // under the name given to SCOPED_TRACE.
        const QString erro = mensagemDe([&] {
            assinado = ssl.Assinar(AnsiString(c.doc), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
        });
        ASSERT_EQ(erro, QStringLiteral("<nenhuma exceção>"));
        EXPECT_EQ(xmlsec.verificar(assinado), 0) << xmlsec.ultimoErro.constData();
        // A second object verifies, so it has to parse the written bytes and cannot rely on what
        // the signer still holds.
        TDFeSSL outro;
        configurar(outro, cryOpenSSL);
        QString msg;
        EXPECT_TRUE(outro.VerificarAssinatura(AnsiString(assinado), msg, QStringLiteral("infNFe"))) << msg.toStdString();
    }
}

// The schema's validation contexts are reused from document to document: a refused document leaves
// nothing behind for the next, each answer and message as with the schema compiled anew.
TEST(VerificacaoLibXml2, ContextoDeValidacaoReusadoSemResiduo)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    const QString xsd = pastaSchemasNFe() + QStringLiteral("/nfe_v4.00.xsd");
    const QByteArray bom = ssl.Assinar(AnsiString(nfeAmostra(2)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    QByteArray ruim = bom;
    ruim.replace("<cMunFG>3550308</cMunFG>", "<cMunFG>355030X</cMunFG>");
    QByteArray semIde = bom;
    // Removes natOp; the ide element around it stays. This gives a structural error, where the
    // other refused document has a bad value.
    semIde.replace("<natOp>VENDA DE MERCADORIA</natOp>", "");
    // A good document follows each refused one, so an error left over in the context would show up
    // as a refusal or an extra message.
    const QByteArray docs[] = {ruim, bom, semIde, bom};
    for (const QByteArray &d : docs) {
        QString msgReusado, msgNovo;
        const bool reusado = ssl.Validar(AnsiString(d), xsd, msgReusado);
        // Drops the compiled schemas so the next call starts from the file. The context made there
        // is the one the following document reuses.
        TDFeSSLXmlSignLibXml2::LimparCacheSchemas();
        const bool novo = ssl.Validar(AnsiString(d), xsd, msgNovo);
        EXPECT_EQ(reusado, novo);
        // Only the unaltered bytes may be accepted; this keeps two equal but wrong answers from
        // passing.
        EXPECT_EQ(reusado, d == bom) << msgReusado.toStdString();
        EXPECT_EQ(msgReusado, msgNovo);
    }
}

