// The CT-e component and its document list: settings, names and endpoint look-ups, every fixture
// signed with its QR supplement (schema, xmlsec1, infCte unchanged, the QR signature checked by
// openssl), validation by the document's own model, loading of mixed texts, documents kept as
// authorised, and the contingency key checked by an independent modulo 11.

#include "../cte_apoio.h"

#include "fiscal/framework/envelopedfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "platform/gravacao_inteira.h"
#include "platform/virautil.h"
#include "support/disco_cheio.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

using namespace ctetest;
using namespace cte;

namespace {

// Fixtures whose issuer has a different CNPJ need a signing hook before Assinar accepts them with
// the test certificate.
const QString kCNPJCertificado = QStringLiteral("12345678000195");

// Reads the password kept beside the test certificate. The trim drops a line end that an editor
// may have added, which would otherwise become part of the password; a file that cannot be opened
// ends the test with an exception rather than an empty password.
QString senhaPFX()
{
    QFile f(pastaCertificados() + QStringLiteral("/pfx-senha.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no pfx password");
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Prepares a component to sign and validate from the test folders. The model given here is the
// component's setting; a document added later can still carry another one in ide.modelo, as
// AssinadoPeloModeloDoProprioDocumento shows.
void configurar(RIDOzCTe &c, TModeloCTe modelo = moCTe)
{
    SetPastaTabelasServicos(raizFontes() + QStringLiteral("/data/endpoints"));
    TConfiguracoesCTe &cf = c.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Geral().SetModeloDF(modelo);
    cf.Arquivos().SetPathSchemas(pastaSchemas() + QLatin1Char('/'));
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.WebServices().SetUF(QStringLiteral("SP"));
    cf.WebServices().SetAmbiente(taHomologacao);
    // A manual offset makes the written moments independent of the machine's zone. A test that
    // needs another offset changes it after this call and before the document is written.
    cf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
    cf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    cf.RespTec().IdCSRT = ctefix::kIdCSRT;
    cf.RespTec().CSRT = ctefix::kCSRT;
    cf.Certificados().SetArquivoPFX(pastaCertificados() + QStringLiteral("/empresa.pfx"));
    cf.Certificados().SetSenha(AnsiString(senhaPFX().toUtf8()));
}

// Builds the fixture just to read its model: 67 gives moCTeOS, 64 gives moGTVe and any other value
// falls to moCTe.
TModeloCTe modeloDe(const QString &fixture)
{
    TCTe c;
    ctefix::montar(c, fixture);
    return c.ide.modelo == 67 ? moCTeOS : c.ide.modelo == 64 ? moGTVe : moCTe;
}

// The document as the writer alone writes it, unsigned.
QByteArray semAssinatura(const QString &fixture)
{
    TCTe c;
    ctefix::montar(c, fixture);
    TCTeW w(&c);
    ctefix::configurar(w);
    // Set after ctefix::configurar so that it holds whatever that call chose. The result is used
    // both as the reference for the signed bytes and as text to be loaded.
    w.Opcoes().GerarTagAssinatura = taNunca;
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML().toUtf8();
}

// `openssl dgst -sha1 -verify` of a QR "sign" over the key's 44 digits with the certificate's key.
QString errosSign(const QString &chave, const QString &sign)
{
    // openssl takes the key, the signature and the signed text as files, so the three are put in a
    // folder that is removed on return.
    QTemporaryDir d;
    // The PEM file holds a certificate, while dgst -verify wants a public key. With -noout the
    // certificate itself is not printed, so the output can be saved directly as the key file.
    const Saida pub = executar(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"),
                                                           pastaCertificados() + QStringLiteral("/empresa.pem"),
                                                           QStringLiteral("-pubkey"), QStringLiteral("-noout")});
    QFile fp(d.filePath(QStringLiteral("pub.pem")));
    fp.open(QIODevice::WriteOnly);
    fp.write(pub.texto);
    fp.close();
    QFile fs(d.filePath(QStringLiteral("sign.bin")));
    fs.open(QIODevice::WriteOnly);
    // The QR carries the signature in base64; openssl expects the raw bytes. Latin-1 is enough
    // since base64 uses ASCII characters alone.
    fs.write(QByteArray::fromBase64(sign.toLatin1()));
    fs.close();
    QFile fc(d.filePath(QStringLiteral("chave.txt")));
    fc.open(QIODevice::WriteOnly);
    fc.write(chave.toLatin1());
    fc.close();
    const Saida s = executar(QStringLiteral("openssl"),
                             {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"), fp.fileName(),
                              QStringLiteral("-signature"), fs.fileName(), fc.fileName()});
    // Exit code 0 means the signature matches and gives an empty string, so callers compare with
    // QString() and a failure prints what openssl said.
    return s.rc == 0 ? QString() : QString::fromUtf8(s.texto);
}

// Takes the QR address out of the supplement and splits its query, so that tests can ask for
// parameters by name. The CDATA marks must go first, or they would become part of the address and
// of its last parameter.
QUrlQuery consultaDoQR(const QByteArray &xml)
{
    const QString qr = elemento(QString::fromUtf8(xml), QStringLiteral("qrCodCTe"))
                           .remove(QStringLiteral("<![CDATA["))
                           .remove(QStringLiteral("]]>"));
    return QUrlQuery(QUrl(qr).query());
}

TEST(ComponenteCTe, ConfiguracoesDoModelo)
{
    RIDOzCTe c;
    TConfiguracoesCTe &cf = c.Configuracoes();
    EXPECT_EQ(cf.WebServices().ResourceName, QStringLiteral("VIRaServicosCTe"));
    // Read before any SetModeloDF, so this is the default model: a new component starts as a CT-e.
    EXPECT_EQ(cf.Geral().ModeloDFCodigo(), 57);
    // The CT-e case comes last on purpose: it leaves the component at 57, so the 67 expected after
    // Assign below can come only from the copied settings.
    const struct {
        TModeloCTe modelo;
        int codigo;
        const char *nome;
    } casos[] = {{moGTVe, 64, "GTVe"}, {moCTeOS, 67, "CTeOS"}, {moCTe, 57, "CTe"}};
    for (const auto &k : casos) {
        cf.Geral().SetModeloDF(k.modelo);
        EXPECT_EQ(cf.Geral().ModeloDFCodigo(), k.codigo);
        EXPECT_EQ(c.GetNomeModeloDFe(), QLatin1String(k.nome));
    }
    RIDOzCTe outro;
    outro.Configuracoes().Geral().SetModeloDF(moCTeOS);
    cf.Geral().Assign(outro.Configuracoes().Geral());
    EXPECT_EQ(cf.Geral().ModeloDFCodigo(), 67);

    // a new item takes the component's model and settings
    cf.Geral().SetModeloDF(moGTVe);
    // The item gets its model when it is added, so SetModeloDF has to come before Add. No fixture
    // is mounted here, which means the 64, the program name and the version 4.0 come from the
    // component.
    Conhecimento &k = c.Conhecimentos().Add();
    EXPECT_EQ(k.CTe().ide.modelo, 64);
    EXPECT_EQ(k.CTe().ide.verProc, QStringLiteral("VIRaCTe"));
    EXPECT_DOUBLE_EQ(k.CTe().infCTe.versao, 4.0);
}

TEST(ComponenteCTe, PastasNomesESituacoes)
{
    QTemporaryDir d;
    RIDOzCTe c;
    TArquivosConfCTe &a = c.Configuracoes().Arquivos();
    a.PathCTe = d.path();
    a.SepararPorModelo = true;
    // Model 55 belongs to the NF-e, yet this component must not give it an NFe folder even with
    // separation by model on. Model 67 does get its own folder name.
    EXPECT_FALSE(a.GetPathCTe(TDateTime::now(), QString(), QString(), 55).contains(QLatin1String("NFe")));
    EXPECT_TRUE(a.GetPathCTe(TDateTime::now(), QString(), QString(), 67).contains(QLatin1String("CTeOS")));
    a.PathEvento = d.path();
    a.AdicionarLiteral = true;
    // With the literal on, the event kind becomes the last folder, and the path ends in a slash so
    // that a file name can be appended to it. Asking for the path also creates the folder, which
    // the next check relies on.
    const QString ev = a.GetPathEvento(teCCe);
    EXPECT_TRUE(ev.endsWith(QLatin1String("/CCe/"))) << ev.toStdString();
    EXPECT_TRUE(QDir(ev).exists());

    Conhecimento &k = c.Conhecimentos().Add();
    k.CTe().infCTe.Id = QStringLiteral("CTe35241212345678000195570010000000011000000010");
    // A full name given by the caller wins and the folder is ignored. With an empty name, the file
    // is called after the Id without its CTe prefix, followed by -cte.xml, inside the folder
    // given.
    EXPECT_EQ(k.CalcularNomeArquivoCompleto(QStringLiteral("/a/b.xml"), QStringLiteral("/c")), QStringLiteral("/a/b.xml"));
    EXPECT_EQ(k.CalcularNomeArquivoCompleto(QString(), QStringLiteral("/c")),
              QStringLiteral("/c/35241212345678000195570010000000011000000010-cte.xml"));

    QString erros;
    RIDOzCTe vazio;
    // An empty list must fail with a reason. A plain loop over no documents would find no bad
    // signature and report success.
    EXPECT_FALSE(vazio.Conhecimentos().VerificarAssinatura(erros));
    EXPECT_EQ(erros, QStringLiteral("Nenhum CTe carregado"));

    // The status groups are not the same set: 110 counts as processed but not as confirmed, and
    // 155 counts as cancelled.
    EXPECT_TRUE(RIDOzCTe::cStatProcessado(110));
    EXPECT_FALSE(RIDOzCTe::cStatConfirmado(110));
    EXPECT_TRUE(RIDOzCTe::cStatCancelado(155));
    // The schema is chosen by the tpEvento inside the text. The code 110190 leads to schErro,
    // while 110111, the cancellation, leads to the event schema.
    EXPECT_EQ(c.IdentificaSchema(QStringLiteral("<infEvento><tpEvento>110190</tpEvento></infEvento>")),
              TSchemaCTe::schErro);
    EXPECT_EQ(c.IdentificaSchema(QStringLiteral("<infEvento><tpEvento>110111</tpEvento></infEvento>")),
              TSchemaCTe::schEventoCTe);
    EXPECT_EQ(c.NomeServicoToNomeSchema(QStringLiteral("CTeRecepcaoSinc")), QStringLiteral("CTe"));
}

TEST(ComponenteCTe, SecaoPelaFormaDeEmissaoEFaltasNomeadas)
{
    RIDOzCTe c;
    configurar(c);
    TConfiguracoesCTe &cf = c.Configuracoes();
    // Under teDPEC the section depends on the state: SP is served by SVC-RS and MG by SVC-SP, so a
    // state is not sent back to its own authority. teSVCAN gives SVC-AN, and a normal emission
    // keeps the state itself, as PR does.
    const struct {
        TpcnTipoEmissao tipo;
        const char *uf;
        const char *esperado;
    } casos[] = {{teDPEC, "SP", "SVC-RS"}, {teDPEC, "MG", "SVC-SP"}, {teSVCAN, "SP", "SVC-AN"},
                 {teNormal, "PR", "PR"}};
    for (const auto &k : casos) {
        cf.Geral().SetFormaEmissao(k.tipo);
        cf.WebServices().SetUF(QLatin1String(k.uf));
        EXPECT_EQ(c.GetUFFormaEmissao(), QLatin1String(k.esperado)) << k.uf;
    }
    // the table has no contingency sections nor query page: each is an error naming what is missing
    cf.Geral().SetFormaEmissao(teSVCAN);
    double v = 0;
    QString url;
    try {
        c.LerServicoDeParams(LayCTeStatusServico, v, url);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        // The section name joins the document, the authority and the environment, so the message
        // tells which entry of the table is absent.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("CTe_SVC-AN_H"))) << e.what();
    }
    // Checked before the successful look-up below reuses the same variable: a failed look-up must
    // not leave an address behind.
    EXPECT_TRUE(url.isEmpty());
    try {
        c.GetURLConsulta(35, taHomologacao);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("URL-ConsultaCTe"))) << e.what();
    }
    // Back to a normal emission in SP, whose section exists. The same component then finds address
    // and version, so the earlier failure left nothing behind that blocks it.
    cf.Geral().SetFormaEmissao(teNormal);
    cf.WebServices().SetUF(QStringLiteral("SP"));
    c.LerServicoDeParams(LayCTeStatusServico, v, url);
    EXPECT_EQ(url, QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4.asmx"));
    EXPECT_DOUBLE_EQ(v, 4.0);
}

TEST(ComponenteCTe, CadaFixtureAssinadaComQRNosBytesAssinados)
{
    for (const ctefix::Fixture &f : ctefix::fixtures()) {
        // This fixture stands for an already authorised document. Once loaded, it refuses to be
        // signed, which AutorizadoCarregadoGuardaSeusBytes covers.
        if (f.nome == QLatin1String("cte-autorizado"))
            continue;
        SCOPED_TRACE(f.nome.toStdString());
        // A fresh component for each fixture keeps the model, the document list and the signing
        // hook of one round out of the next.
        RIDOzCTe c;
        configurar(c, modeloDe(f.nome));
        Conhecimento &k = c.Conhecimentos().Add();
        ctefix::montar(k.CTe(), f.nome);
        if (k.CTe().Emit.CNPJ != kCNPJCertificado) // signed for another issuer only by a hook's leave
            c.SSL().SetAntesDeAssinar([](AnsiString &, const QString &, const QString &, const QString &, const QString &,
                                         const QString &) {});
        // Assinar writes the XML from the object, adds the supplement and signs, so the fixture
        // and the hook must be in place before it.
        k.Assinar();
        const QByteArray assinado = k.XMLAssinado();
        EXPECT_EQ(errosEsquema(assinado, f.esquema), QString());
        EXPECT_EQ(errosAssinatura(assinado), QString());
        // The signature's digest covers infCte. Comparing it with the writer's own output shows
        // that adding the QR supplement and the signature did not touch a byte of it; a change
        // after signing would also fail the check above.
        EXPECT_EQ(ExtrairElemento(assinado, "infCte"), ExtrairElemento(semAssinatura(f.nome), "infCte"));
        EXPECT_EQ(ocorrencias(QString::fromUtf8(assinado), QStringLiteral("<infCTeSupl>")), 1);
        EXPECT_NO_THROW(k.Validar()) << k.ErroValidacaoCompleto.toStdString();
        EXPECT_TRUE(k.VerificarAssinatura()) << k.ErroValidacao.toStdString();
        const QUrlQuery q = consultaDoQR(assinado);
        // The key in the QR must be the document's own, without the CTe prefix of the Id.
        EXPECT_EQ(q.queryItemValue(QStringLiteral("chCTe")), k.NumID());
        // a GTV-e in contingency is checked by its signature, a normal emission carries none
        const bool comSign = k.CTe().ide.modelo == 64 && k.CTe().ide.tpEmis == teContingencia;
        EXPECT_EQ(q.hasQueryItem(QStringLiteral("sign")), comSign);
        if (comSign) {
            // Base64 may contain +, / and =, which can be percent-escaped in an address, for
            // example + as %2B. Full decoding restores them; otherwise the escapes would reach the
            // base64 decoder and yield other bytes.
            EXPECT_EQ(errosSign(k.NumID(), q.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded)), QString());
        }
    }
}

TEST(ComponenteCTe, AssinadoPeloModeloDoProprioDocumento)
{
    // a component set for CT-e signs and validates a CT-e OS as a CT-e OS
    RIDOzCTe c;
    configurar(c, moCTe);
    Conhecimento &k = c.Conhecimentos().Add();
    // Mounting the fixture replaces the 57 that Add gave the item with 67. From here on the
    // component and its document disagree, which is the situation under test.
    ctefix::montar(k.CTe(), QStringLiteral("cteos-passageiros"));
    k.Assinar();
    // The trailing space matters: it matches the opening root tag with its attributes and nothing
    // merely starting with the same letters.
    EXPECT_TRUE(k.XMLAssinado().contains("<CTeOS "));
    EXPECT_EQ(errosAssinatura(k.XMLAssinado()), QString());
    EXPECT_EQ(errosEsquema(k.XMLAssinado(), QStringLiteral("cteOS_v4.00.xsd")), QString());
    EXPECT_NO_THROW(k.Validar());
    EXPECT_TRUE(k.VerificarAssinatura());
}

TEST(ComponenteCTe, QRAssinadoNaContingenciaEFusoDoComponente)
{
    // Both contingency forms must put a signature in the QR of a model 57 document, whereas a
    // normal emission has none.
    for (TpcnTipoEmissao tipo : {teFSDA, teDPEC}) {
        RIDOzCTe c;
        configurar(c);
        // the component's zone, whatever the process-wide one says
        c.Configuracoes().WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-04:00"));
        Conhecimento &k = c.Conhecimentos().Add();
        ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
        k.CTe().ide.tpEmis = tipo;
        // The contingency's start and reason go with an emission form other than normal. They are
        // filled before Assinar, because the XML is written from the object at that point.
        k.CTe().ide.dhCont = k.CTe().ide.dhEmi;
        k.CTe().ide.xJust = QStringLiteral("FALHA NA COMUNICACAO COM A AUTORIDADE");
        k.Assinar();
        const QByteArray x = k.XMLAssinado();
        // configurar had set -03:00, so finding -04:00 here proves that the later setting reached
        // the writer.
        EXPECT_TRUE(elemento(QString::fromUtf8(x), QStringLiteral("dhEmi")).endsWith(QLatin1String("-04:00")));
        const QUrlQuery q = consultaDoQR(x);
        // An assertion, not an expectation: without the parameter, the next check would run
        // openssl on an empty signature and hide the real cause.
        ASSERT_TRUE(q.hasQueryItem(QStringLiteral("sign")));
        EXPECT_EQ(errosSign(k.NumID(), q.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded)), QString());
        EXPECT_EQ(errosAssinatura(x), QString());
    }
}

TEST(ComponenteCTe, ValidacaoFalhaComESemMensagemDoValidador)
{
    // The flag decides how much the exception tells, not how much the document records: both texts
    // stay available on the item in either mode.
    for (bool exibir : {true, false}) {
        RIDOzCTe c;
        configurar(c);
        c.Configuracoes().Geral().ExibirErroSchema = exibir;
        Conhecimento &k = c.Conhecimentos().Add();
        ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
        k.CTe().ide.natOp.clear(); // required by the schema
        // The XML is written after natOp is emptied, so the gap is in the text that Validar reads.
        k.GerarXML();
        try {
            k.Validar();
            ADD_FAILURE() << "valid";
        } catch (const ERIDOzCTeException &e) {
            const QString m = e.Message();
            EXPECT_TRUE(m.startsWith(QStringLiteral("Falha na validação dos dados do Conhecimento: "))) << m.toStdString();
            // With the flag on, the exception carries the complete text. With it off, the message
            // must differ from that text although it keeps the same opening words.
            EXPECT_EQ(m == k.ErroValidacaoCompleto, exibir);
            // The complete text begins with the short one and adds to it. The size check rules out
            // the two being equal.
            EXPECT_TRUE(k.ErroValidacaoCompleto.startsWith(k.ErroValidacao));
            EXPECT_GT(k.ErroValidacaoCompleto.size(), k.ErroValidacao.size());
        }
    }
}

TEST(ComponenteCTe, TextoMistoCortadoPeloFimDeCadaElemento)
{
    const QByteArray cte = semAssinatura(QStringLiteral("cte-rodoviario"));
    const QByteArray os = semAssinatura(QStringLiteral("cteos-passageiros"));
    const QByteArray proc = semAssinatura(QStringLiteral("cte-autorizado"));
    // An XML declaration may stand only at the start of a text, so it is cut from each piece
    // before they are joined. The 2 skips the closing mark of the declaration itself.
    const auto semDeclaracao = [](const QByteArray &x) {
        return x.startsWith("<?xml") ? x.mid(x.indexOf("?>") + 2).trimmed() : x.trimmed();
    };
    // The third case is the delicate one: a cteProc has a complete CTe inside it. Cutting at the
    // first closing CTe tag would lose the protocol, so the first piece must end at its outer
    // element and the count must stay at two.
    const struct {
        QByteArray texto;
        QStringList fins;
    } casos[] = {
        {semDeclaracao(cte) + semDeclaracao(cte), {QStringLiteral("</CTe>"), QStringLiteral("</CTe>")}},
        {semDeclaracao(os) + semDeclaracao(cte), {QStringLiteral("</CTeOS>"), QStringLiteral("</CTe>")}},
        {semDeclaracao(proc) + "\n" + semDeclaracao(cte), {QStringLiteral("</cteProc>"), QStringLiteral("</CTe>")}},
    };
    for (const auto &k : casos) {
        RIDOzCTe c;
        configurar(c);
        ASSERT_TRUE(c.Conhecimentos().LoadFromString(k.texto));
        // Asserted before indexing, since a short list would make the loop below read past its
        // end.
        ASSERT_EQ(c.Conhecimentos().Count(), k.fins.size());
        for (int i = 0; i < k.fins.size(); ++i)
            EXPECT_TRUE(c.Conhecimentos()[i].XMLOriginal().endsWith(k.fins[i].toUtf8())) << i;
    }
}

TEST(ComponenteCTe, AutorizadoCarregadoGuardaSeusBytes)
{
    const QByteArray proc = semAssinatura(QStringLiteral("cte-autorizado"));
    RIDOzCTe c;
    configurar(c);
    ASSERT_TRUE(c.Conhecimentos().LoadFromString(proc));
    Conhecimento &k = c.Conhecimentos()[0];
    EXPECT_TRUE(k.Protegido());
    EXPECT_EQ(k.cStat(), 100);
    // A copy taken before the refused calls. Throwing is not enough: the comparison shows that
    // GerarXML and Assinar left the text as it was, with the protocol still in it.
    const QByteArray antes = k.XMLOriginal();
    EXPECT_THROW(k.GerarXML(), ERIDOzCTeException);
    EXPECT_THROW(k.Assinar(), ERIDOzCTeException);
    EXPECT_EQ(k.XMLOriginal(), antes);
    EXPECT_TRUE(antes.contains("<protCTe"));
}

// The document's XML into a stream: emptied and written whole (a closed buffer opened, an open one
// from its start); one that does not take it whole (a file the disk cut short, a file whose folder is
// a file) is a failure naming the file, never an XML told as written.
TEST(ComponenteCTe, GravarStreamQueNaoRecebeOXmlEDito)
{
    RIDOzCTe c;
    configurar(c);
    ASSERT_TRUE(c.Conhecimentos().LoadFromString(semAssinatura(QStringLiteral("cte-autorizado"))));
    Conhecimento &k = c.Conhecimentos()[0];
    QTemporaryDir dir;
    // A regular file whose name is then used as a folder. No file can be created below it, which
    // gives a destination that cannot be opened.
    QFile ocupa(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    QFile cheio(dir.filePath(QStringLiteral("cte.xml"))), soArquivo(dir.filePath(QStringLiteral("ocupado/cte.xml")));
    ASSERT_TRUE(cheio.open(QIODevice::WriteOnly));
    QBuffer fechado, comRestos;
    // The old content is 100 bytes longer than the XML. If the stream were merely rewound and
    // written over, those 100 letters would remain after the document; ReadWrite is used because
    // it opens the buffer without emptying it.
    comRestos.setData(QByteArray(k.XMLOriginal().size() + 100, 'r'));
    ASSERT_TRUE(comRestos.open(QIODevice::ReadWrite));
    const QString prefixo = QStringLiteral("O XML do documento não foi gravado. ");
    // An empty message means success is expected. The two failures must give the fixed prefix
    // followed by the platform's message for that very file name.
    struct Caso { const char *nome; QIODevice *destino; QString mensagem; } casos[] = {
        {"disco cheio", &cheio, prefixo + platform::MensagemNaoGravado(cheio.fileName())},
        {"pasta que é um arquivo", &soArquivo, prefixo + platform::MensagemNaoGravado(soArquivo.fileName())},
        {"buffer fechado", &fechado, QString()},
        {"buffer com restos", &comRestos, QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QString mensagem;
        {
            // The disk limit lives in this inner block and is set for the full-disk case alone. It
            // ends before the expectations run, so it covers the write and not the test's own
            // output.
            std::optional<qvrtest::DiscoCheio> limite;
            if (caso.destino == &cheio) limite.emplace(100);
            try {
                EXPECT_TRUE(k.GravarStream(*caso.destino));
            } catch (const DURIvOReDedodadur &e) {
                mensagem = e.Message();
            }
        }
        EXPECT_EQ(mensagem, caso.mensagem);
        // Only buffers can be compared here. Equality with the whole XML catches both a partial
        // write and old bytes left at the end.
        if (auto *b = qobject_cast<QBuffer *>(caso.destino)) EXPECT_EQ(b->data(), k.XMLOriginal());
    }
}

TEST(ComponenteCTe, ChaveConcatenadaConfereComAIdentificacao)
{
    RIDOzCTe c;
    configurar(c);
    Conhecimento &k = c.Conhecimentos().Add();
    ctefix::montar(k.CTe(), QStringLiteral("cte-rodoviario"));
    k.GerarXML();
    EXPECT_TRUE(k.ValidarConcatChave());
    // The series changes but the key in the document still holds the old one, so the two must no
    // longer agree. GerarXML is deliberately not called again.
    k.CTe().ide.serie += 1;
    EXPECT_FALSE(k.ValidarConcatChave());
}

// An independent modulo 11: weights 2 to 9 from the right.
int dvMod11(const QString &digitos)
{
    int soma = 0, peso = 2;
    // qsizetype is signed, so the loop ends when i reaches -1; it is also why an empty text is
    // harmless and leaves the sum at 0.
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. For
    // the digits 12 the sum is 2*2 + 1*3 = 7 and the result is 4; for the digit 6 the sum is 12,
    // the remainder 1 and the result 0.
    return r <= 1 ? 0 : 11 - r;
}

TEST(ComponenteCTe, ChaveDeContingencia)
{
    // An empty inicio accepts any start, so only the case that fills it checks the state and the
    // number. In the two ICMS marks, 1 means that the tax is present and 2 that it is not.
    struct Caso {
        const char *nome;
        std::function<void(TCTe &)> ajuste;
        QString inicio;
        QChar icmsProprio, icmsOutraUF;
    };
    const QList<Caso> casos = {
        {"fsda-icms00",
         [](TCTe &c) {
             c.ide.tpEmis = teFSDA;
             c.imp.ICMS.SituTrib = cst00;
             c.imp.ICMS.ICMS00.vICMS = ctefix::C("12.00");
         },
         QString(), QLatin1Char('1'), QLatin1Char('2')},
        // the variant written decides, not a value left in another group
        {"fsda-outrauf",
         [](TCTe &c) {
             c.ide.tpEmis = teFSDA;
             c.imp.ICMS.SituTrib = cstICMSOutraUF;
             c.imp.ICMS.ICMS00.vICMS = ctefix::C("12.00");
             c.imp.ICMS.ICMSOutraUF.vICMSOutraUF = ctefix::C("7.00");
         },
         QString(), QLatin1Char('2'), QLatin1Char('1')},
        {"exterior",
         [](TCTe &c) {
             c.ide.tpEmis = teDPEC;
             // The taker becomes the sender: toma03 names it and toma4 is emptied so that it does
             // not compete. The sender's state EX then yields 99, followed by the form digit 2 and
             // fourteen zeros where the taker's number would be.
             c.ide.toma03.Toma = tmRemetente;
             c.ide.toma4.CNPJCPF.clear();
             c.rem.enderReme.UF = QStringLiteral("EX");
             c.imp.ICMS.SituTrib = cst40;
         },
         QStringLiteral("99200000000000000"), QLatin1Char('2'), QLatin1Char('2')},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TCTe c;
        ctefix::montar(c, QStringLiteral("cte-rodoviario"));
        k.ajuste(c);
        const QString chave = RIDOzCTe::GerarChaveContingencia(c);
        // Must hold before the positions below are read. They count from 0: the form of emission
        // at 2, the two ICMS marks at 31 and 32, the day at 33 and 34, and the check digit at 35.
        ASSERT_EQ(chave.size(), 36) << chave.toStdString();
        EXPECT_EQ(chave.right(1).toInt(), dvMod11(chave.left(35)));
        EXPECT_TRUE(chave.startsWith(k.inicio)) << chave.toStdString();
        EXPECT_EQ(chave.at(31), k.icmsProprio);
        EXPECT_EQ(chave.at(32), k.icmsOutraUF);
        // The day of issue takes two places with a leading zero, so the 5th is written as 05 and
        // the length stays at 36.
        EXPECT_EQ(chave.mid(33, 2), QStringLiteral("%1").arg(c.ide.dhEmi.day(), 2, 10, QLatin1Char('0')));
        EXPECT_EQ(chave.at(2), c.ide.tpEmis == teFSDA ? QLatin1Char('5') : QLatin1Char('2'));
    }
}

TEST(ComponenteCTe, ImpressaoSemComponenteEVinculoDeMaoDupla)
{
    RIDOzCTe c;
    Conhecimento &k = c.Conhecimentos().Add();
    // With no print component attached, the item and the list both refuse to print instead of
    // doing nothing.
    EXPECT_THROW(k.Imprimir(), ERIDOzCTeException);
    EXPECT_THROW(c.Conhecimentos().Imprimir(), ERIDOzCTeException);
    TImpressaoCTe dacte;
    // One call sets both ends of the link: the component knows its printer and the printer knows
    // its component.
    c.SetDACTE(&dacte);
    EXPECT_EQ(dacte.VIRaCTE(), &c);
    // the hand-off raises by default: the print layouts fill it
    EXPECT_THROW(k.Imprimir(), ERIDOzCTeException);
    RIDOzCTe outro;
    // A printer serves one component at a time. Giving it to outro must clear the pointer in c, or
    // c would still hold a printer that answers to another component; the later null detaches the
    // printer's side as well.
    outro.SetDACTE(&dacte);
    EXPECT_EQ(c.DACTE(), nullptr);
    EXPECT_EQ(dacte.VIRaCTE(), &outro);
    outro.SetDACTE(nullptr);
    EXPECT_EQ(dacte.VIRaCTE(), nullptr);
}

} // namespace
