// Real-world shapes of documents on signing (byte-order marks, ISO-8859-1, indentation, CR LF, line
// breaks inside values), the certificate's validity before signing, every schema error with its
// line, a message for every verification failure and the signer's data after verification.

#include "ssl_fixture.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/cp1252.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace ssltest;

namespace {

// Nothing of this program may reach stderr: libxml2 and xmlsec1 report through the exceptions
// and messages only.
class SemStderr : public ::testing::Environment {
public:
    // Swaps descriptor 2 itself, not just the stdio stream, so text that C libraries write by any
    // route lands in the temporary file. If tmpfile() or dup() fails, stderr stays as it was and
    // TearDown checks nothing.
    void SetUp() override
    {
        // Text buffered before the swap belongs to the real stderr; without this flush it would be
        // counted as output of the tests.
        std::fflush(stderr);
        FArquivo = std::tmpfile();
        FSalvo = ::dup(2);
        if (FArquivo && FSalvo >= 0)
            ::dup2(::fileno(FArquivo), 2);
    }
    void TearDown() override
    {
        if (!FArquivo || FSalvo < 0)
            return;
        // Flushed while descriptor 2 still points at the file; after the dup2 below, buffered text
        // would escape the check.
        std::fflush(stderr);
        ::dup2(FSalvo, 2);
        ::close(FSalvo);
        // Writes through the duplicated descriptor moved the shared file offset to the end, so
        // reading has to start over from the beginning.
        std::rewind(FArquivo);
        QByteArray escrito;
        char bloco[4096];
        size_t n;
        while ((n = std::fread(bloco, 1, sizeof bloco, FArquivo)) > 0)
            escrito.append(bloco, qsizetype(n));
        std::fclose(FArquivo);
        // A failure here belongs to no single test but still fails the run. The message shows at
        // most the first 2000 bytes.
        EXPECT_TRUE(escrito.isEmpty()) << "stderr: " << escrito.left(2000).constData();
    }

private:
    std::FILE *FArquivo = nullptr;
    int FSalvo = -1;
};
// Registered during static initialization, before main runs the tests. googletest takes ownership
// of the object; the pointer exists only so that the call has a place to run.
const auto *const kSemStderr = ::testing::AddGlobalTestEnvironment(new SemStderr);

// Namespace and element whose Id attribute xmlsec1 must treat as an ID. No DTD declares it, so
// without this the "#NFe..." of the Reference would resolve to nothing.
const QString kIdNFeReais = QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe");
const QByteArray kInfCpl = "DOCUMENTO DE TESTE - ACENTUA\xc3\x87\xc3\x83O &lt;OK&gt;";

QString xsdNFe() { return pastaSchemasNFe() + QStringLiteral("/nfe_v4.00.xsd"); }

// Returns the exit code of xmlsec1, 0 when the signature verifies with a certificate issued under
// ca.pem. The temporary folder goes away on return.
int xmlsecVerificar(const QByteArray &assinado)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("v.xml"));
    gravarArquivo(arq, assinado);
    return executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                certs().path(QStringLiteral("ca.pem")), QStringLiteral("--id-attr:Id"),
                                                kIdNFeReais, arq})
        .rc;
}

// Works on its own copy, so the caller's document keeps its declaration. The line feeds after the
// declaration go too, which lets a byte-order mark stand directly before the root element.
QByteArray semDeclaracao(QByteArray xml)
{
    if (xml.startsWith("<?xml"))
        xml.remove(0, xml.indexOf("?>") + 2);
    while (xml.startsWith('\n'))
        xml.remove(0, 1);
    return xml;
}

} // namespace

class FormasReais : public ::testing::TestWithParam<TSSLCryptLib> {
protected:
    void SetUp() override { configurar(ssl, GetParam()); }
    TDFeSSL ssl;
};

INSTANTIATE_TEST_SUITE_P(Cripto, FormasReais, ::testing::Values(cryWinCrypt, cryOpenSSL),
                         [](const ::testing::TestParamInfo<TSSLCryptLib> &i) {
                             // googletest accepts only letters, digits and underscores in these
                             // suffixes.
                             return std::string(i.param == cryWinCrypt ? "WinCrypt" : "OpenSSL");
                         });

// Every input shape must end as the same kind of output: UTF-8 without mark, line breaks or space
// between tags, accepted by xmlsec1, by the program's own verifier and by the schema, with its
// values still readable.
TEST_P(FormasReais, CadaFormaAssinaVerificaValidaELe)
{
    const QByteArray base = nfeAmostra(3);
    const QByteArray indentada = nfeAmostra(3, true);
    QByteArray crlf = indentada;
    crlf.replace("\n", "\r\n");
    // The bytes are re-encoded and the declaration is changed to match; with only one of the two
    // steps the parser would misread or refuse the accented characters.
    QByteArray latin1 = Cp1252::encode(QString::fromUtf8(base));
    latin1.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    QByteArray xCpl = base;
    // One bare LF and one CR LF inside a value. Each must come out as a single space, the CR LF
    // not as two.
    xCpl.replace("<nro>100</nro>", "<nro>100</nro><xCpl>Venda de producao\ndo estabelecimento\r\nfundos</xCpl>");

    struct Forma {
        const char *nome;
        QByteArray bytes;
        // Value expected on reading; empty for the forms built without an xCpl element.
        const char *xCplLido;
    };
    const Forma formas[] = {
        {"sem marca", base, ""},
        {"com marca", "\xEF\xBB\xBF" + base, ""},
        {"marca sem declaracao", "\xEF\xBB\xBF" + semDeclaracao(base), ""},
        {"ISO-8859-1 declarado", latin1, ""},
        {"indentado", indentada, ""},
        {"CR LF", crlf, ""},
        {"quebra de linha em xCpl", xCpl, "Venda de producao do estabelecimento fundos"},
    };
    for (const Forma &f : formas) {
        SCOPED_TRACE(f.nome);
        AnsiString assinado;
        ASSERT_NO_THROW(assinado = ssl.Assinar(AnsiString(f.bytes), QStringLiteral("NFe"), QStringLiteral("infNFe")));
        const QByteArray &b = assinado.bytes();
        EXPECT_TRUE(AnsiString(b).isValidUtf8());
        EXPECT_FALSE(b.startsWith("\xEF\xBB\xBF"));
        EXPECT_FALSE(b.contains('\n'));
        EXPECT_FALSE(b.contains('\r'));
        EXPECT_FALSE(QRegularExpression(QStringLiteral(">\\s+<")).match(QString::fromUtf8(b)).hasMatch());
        EXPECT_EQ(xmlsecVerificar(b), 0);
        QString msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
        EXPECT_TRUE(ssl.Validar(assinado, xsdNFe(), msg)) << msg.toStdString();

        TLeitor l;
        l.SetArquivo(CodificacaoXML::Decodificar(b));
        ASSERT_FALSE(l.rExtrai(1, QStringLiteral("infNFe")).isEmpty());
        // The escaped angle brackets around OK must survive signing and be decoded exactly once on
        // reading.
        EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("infCpl")).toString(),
                  QString::fromUtf8("DOCUMENTO DE TESTE - ACENTUAÇÃO <OK>"));
        EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("xCpl")).toString(), QString::fromLatin1(f.xCplLido));
        // The form without a declaration comes back without one, hence the condition. Where there
        // is one it must say UTF-8, even for the ISO-8859-1 input, because the output bytes are
        // UTF-8.
        if (b.startsWith("<?xml")) {
            EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe"));
        }
    }
}

TEST_P(FormasReais, CaractereDeControleFiltradoDaUmDocumentoValido)
{
    QByteArray doc = nfeAmostra(1);
    // XML 1.0 allows neither U+0008 nor U+0001, not even as character references, so they must be
    // gone before parsing. They are dropped with no space in their place: "CAFE\bMOIDO" becomes
    // "CAFEMOIDO".
    const QString filtrado = FiltrarTextoXML(false, QStringLiteral("CAFE\bMOIDO\x01 500G"), false);
    // Matches by prefix, so it relies on the one-item sample: with ten items the text of item 1
    // would also match the start of item 10.
    doc.replace(QByteArray("PRODUTO DE TESTE N\xc2\xba 1"), filtrado.toUtf8());
    const AnsiString assinado = ssl.Assinar(AnsiString(doc), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString msg;
    EXPECT_TRUE(ssl.Validar(assinado, xsdNFe(), msg)) << msg.toStdString();
    EXPECT_TRUE(assinado.bytes().contains("<xProd>CAFEMOIDO 500G</xProd>"));
    EXPECT_EQ(xmlsecVerificar(assinado.bytes()), 0);
}

TEST_P(FormasReais, CertificadoForaDaValidadeNaoAssina)
{
    struct Caso {
        const char *pfx;
        const char *inicioMensagem;
    };
    for (const Caso &c : {Caso{"expirado.pfx", "Data de Validade do Certificado já expirou: "},
                          Caso{"futuro.pfx", "Certificado ainda não é válido: validade a partir de "}}) {
        TDFeSSL s;
        configurar(s, GetParam(), QString::fromLatin1(c.pfx));
        const QString m = mensagemDe([&] { s.Assinar(AnsiString(nfeAmostra(1)), QStringLiteral("NFe"), QStringLiteral("infNFe")); });
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.inicioMensagem))) << c.pfx << " " << m.toStdString();
    }
    // the date of the message is the end of validity, as the send path writes it
    TDFeSSL s;
    configurar(s, GetParam(), QStringLiteral("expirado.pfx"));
    const QString m = mensagemDe([&] { s.Assinar(AnsiString(nfeAmostra(1)), QStringLiteral("NFe"), QStringLiteral("infNFe")); });
    // The expected date is read from the certificate itself, so the test holds when expirado.pfx
    // is made again with other dates.
    EXPECT_EQ(m, QStringLiteral("Data de Validade do Certificado já expirou: ") + s.CertDataVenc().toString(QStringLiteral("dd/MM/yyyy")));
    // with the clock set back inside the validity the same certificate signs
    s.SetRelogio([&s] { return TDateTime::fromQDateTime(s.DadosCertificado().DataVenc.toQDateTime().addDays(-2)); });
    // The clock now answers two days before DataVenc; the time is all that differs from the
    // refused call above.
    EXPECT_NO_THROW(s.Assinar(AnsiString(nfeAmostra(1)), QStringLiteral("NFe"), QStringLiteral("infNFe")));
}

// Validar must go on after the first error and join the messages with CR LF, in document order.
TEST(ValidacaoCompleta, TodosOsErrosComLinhaEmOrdem)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    // signed, then laid out one element per line
    QByteArray doc = ssl.Assinar(AnsiString(nfeAmostra(2)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    doc.replace("><", ">\n<");
    doc.replace("versao=\"4.00\"", "versao=\"3.10\"");         // the root cause, first
    doc.replace("<CPF>", "<CPF>1");                           // 12 digits, when the sample has a CPF
    doc.replace("<cUF>35</cUF>", "<cUF>99</cUF>");
    doc.replace("<CEP>01001000</CEP>", "<CEP>1001000</CEP>");
    QString msg;
    EXPECT_FALSE(ssl.Validar(AnsiString(doc), xsdNFe(), msg));
    const QStringList linhas = msg.split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 3) << msg.toStdString();
    EXPECT_FALSE(msg.contains(QLatin1String("Linha 1:"))) << msg.toStdString();
    int anterior = 0;
    for (const QString &l : linhas) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^ --> \\d+ - Linha (\\d+): .+")).match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        // Equal line numbers are accepted, since one bad value can give more than one message.
        EXPECT_GE(m.captured(1).toInt(), anterior);
        anterior = m.captured(1).toInt();
    }
    EXPECT_TRUE(linhas.first().contains(QLatin1String("versao"))) << linhas.first().toStdString();
    EXPECT_TRUE(msg.contains(QLatin1String("cUF")));
    EXPECT_TRUE(msg.contains(QLatin1String("CEP")));
}

TEST(VerificacaoCompleta, CadaFalhaTemSuaMensagemEOSignatarioFicaConhecido)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    const QByteArray assinado = ssl.Assinar(AnsiString(nfeAmostra(2)), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();

    QString msg;
    ASSERT_TRUE(ssl.VerificarAssinatura(AnsiString(assinado), msg, QStringLiteral("infNFe"))) << msg.toStdString();
    const TDadosCertificado &quem = ssl.DadosSignatario();
    EXPECT_EQ(quem.CNPJ, QStringLiteral("12345678000195"));
    EXPECT_EQ(quem.RazaoSocial, QStringLiteral("EMPRESA TESTE LTDA"));
    EXPECT_EQ(quem.NumeroSerie, opensslX509(certs().path(QStringLiteral("empresa.pem")), QStringLiteral("-serial")));
    EXPECT_FALSE(quem.DataVenc.isZero());
    EXPECT_FALSE(quem.DataInicio.isZero());
    EXPECT_TRUE(quem.SubjectName().contains(QLatin1String("CN=EMPRESA TESTE LTDA:12345678000195")));

    // Each variant starts from the intact signed document, so the cases do not build on one
    // another.
    auto trocar = [&](const QByteArray &de, const QByteArray &para) {
        QByteArray r = assinado;
        r.replace(de, para);
        return r;
    };
    // The tag has 16 characters, so +20 lands on the fifth base64 character. Swapping one letter
    // keeps length and alphabet, so the value still decodes but no longer matches.
    const qsizetype p = assinado.indexOf("<SignatureValue>") + 20;
    QByteArray valor = assinado;
    valor[p] = valor[p] == 'A' ? 'B' : 'A';
    // 17 is the length of the tag, so the first 40 characters of the certificate become 'A'. They
    // decode to 30 zero bytes, which cannot begin a DER certificate.
    const qsizetype c = assinado.indexOf("<X509Certificate>") + 17;
    QByteArray certRuim = assinado;
    certRuim.replace(c, 40, QByteArray(40, 'A'));

    struct Caso {
        const char *nome;
        QByteArray doc;
        const char *mensagem;
    };
    // The last case hides the content of KeyInfo in an XML comment. KeyInfo lies outside both
    // SignedInfo and infNFe, so digest and signature value stay right and the missing certificate
    // is the one cause left.
    const Caso casos[] = {
        {"valor", valor, "Erro: SignatureValue não confere"},
        {"referencia", trocar("<Reference URI=\"#NFe", "<Reference URI=\"#XNFe"), "Erro: a referência \"#XNFe"},
        {"digest", trocar("VENDA DE MERCADORIA", "VENDA DE MERCADORIX"), "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"},
        {"certificado", certRuim, "Erro: o certificado da assinatura (<X509Certificate>) não pode ser lido"},
        {"sem certificado", trocar("<KeyInfo>", "<KeyInfo><!--").replace("</KeyInfo>", "--></KeyInfo>"),
         "Erro ao ler <X509Data> da Assinatura"},
    };
    QStringList vistas;
    for (const Caso &k : casos) {
        QString m;
        EXPECT_FALSE(ssl.VerificarAssinatura(AnsiString(k.doc), m, QStringLiteral("infNFe"))) << k.nome;
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(k.mensagem))) << k.nome << ": " << m.toStdString();
        // Fails when two different causes give the same text.
        EXPECT_FALSE(vistas.contains(m)) << k.nome;
        vistas << m;
    }

    // a document re-signed by an unrelated, expired certificate verifies, and says who signed it
    TDFeSSL outra;
    configurar(outra, cryOpenSSL, QStringLiteral("outra.pfx"));
    // This copy still carries the first Signature; signing again replaces it, with a digest over
    // the altered text.
    QByteArray alterado = assinado;
    alterado.replace("VENDA DE MERCADORIA", "VENDA ALTERADA");
    const AnsiString deOutra = outra.Assinar(AnsiString(alterado), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(ssl.VerificarAssinatura(deOutra, msg, QStringLiteral("infNFe"))) << msg.toStdString();
    EXPECT_EQ(ssl.DadosSignatario().CNPJ, QStringLiteral("98765432000198"));
    // The signer's data is kept apart from the object's own certificate, which verification leaves
    // in place.
    EXPECT_NE(ssl.DadosSignatario().CNPJ, ssl.CertCNPJ());
}
