// The web-service base: the SOAP 1.2 envelope byte for byte, the call against the local stand-in
// server, the certificate-expiry check, saved files and the failures of the template steps.

#include "component_fixture.h"

#include "fiscal/framework/component/dfewebservice.h"
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/ssl/http_reqresp.h"
#include "platform/interlocutor.h"
#include "support/https/https_standin.h"
#include "support/https/test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace comptest;
using qvrtest::StandinReply;

namespace {

// The directory name carries the process id, so test processes running at the same time don't
// share certificates. The path is built on the first call, and later calls pass that same path to
// testCerts.
const qvrtest::TestCerts &certsServico()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-ws-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

QString qServico(const std::string &s)
{
    return QString::fromStdString(s);
}

// The status service of the tests: message, version element and answer as the NF-e services do.
class TStatusTeste : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    // Ends up in the start line of the log, which LogDoInicioEDaMensagem compares.
    QString ClassName() const override { return QStringLiteral("TStatusTeste"); }

    // These fields are copied into the base's own fields when the steps run, so a test sets them
    // before calling Executar or Preparar.
    QString Acao = QStringLiteral("urn:status");
    QString Mensagem = QStringLiteral("<consStatServ versao=\"4.00\"><tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServ>");
    bool Assinar = false;
    // Makes TratarResposta throw after the answer has arrived, to exercise a failure that is not
    // one of transport.
    bool FalharNaLeitura = false;
    // Left empty, the envelope has no Header element at all.
    QString Cabecalho = QStringLiteral("nfeCabecMsg");
    // Middle part of the saved file names: "ped-sta" gives 20240305101112-ped-sta.xml and
    // 20240305101112-ped-sta-soap.xml.
    QString ArqEnv, ArqResp;

    using TDFeWebService::DefinirEnvelopeSoap;
    // Fills what DefinirEnvelopeSoap reads without going through Executar, so the envelope can be
    // tested without a server. Run it again after changing a field, because the envelope is built
    // from the copies.
    void Preparar()
    {
        FPServico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
        FPDadosMsg = Mensagem;
        FPHeaderElement = Cabecalho;
    }

protected:
    // The address comes from the services table that the fixture points at the local server,
    // looked up by document, UF, environment, service name and version.
    // EnvelopeNaoAssinadoVaiEmUtf8ComDeclaracao sees the outcome as the target /sp/status400.
    void DefinirURL() override
    {
        double versao = 4.0;
        FPDFeOwner.LerServicoDeParams(QStringLiteral("NFe"), FPConfiguracoes.WebServices().UF(),
                                      FPConfiguracoes.WebServices().Ambiente(), QStringLiteral("NfeStatusServico"),
                                      versao, FPURL);
        // Made after the lookup, so the text follows the value versao holds once the table has
        // been read.
        FPVersaoServico = FPDFeOwner.VersaoSchemaDoubleToString(versao);
    }
    void DefinirServicoEAction() override
    {
        FPServico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
        FPSoapAction = Acao;
        FPHeaderElement = Cabecalho;
        FPArqEnv = ArqEnv;
        FPArqResp = ArqResp;
    }
    void DefinirDadosMsg() override
    {
        FPDadosMsg = Mensagem;
        // Turns each UTF-8 byte into one character: "ã" becomes the two characters C3 and A3.
        // EnvelopeAssinadoVaiSemMudanca then expects exactly those two bytes in the request body.
        if (Assinar) // a signed message is UTF-8 bytes, one per character
            FPDadosMsg = AnsiString::fromText(Mensagem).toRawChars();
    }
    QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>4.00</versaoDados>"); }
    bool TratarResposta() override
    {
        // Set before the possible throw, so the extracted answer is already there to be saved when
        // reading fails.
        FPRetWS = QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
        if (FalharNaLeitura)
            throw DURIvOReDedodadur(QStringLiteral("resposta ilegível"));
        // Success is judged by the answer received, not by the fixed text put in FPRetWS above, so
        // a reply without status 107 gives false.
        return FPRetornoWS.contains(QLatin1String("<cStat>107</cStat>"));
    }
    // Becomes the first line of the failure message; a CR LF and the text of the exception follow
    // it.
    QString GerarMsgErro(const std::exception &) override { return QStringLiteral("Falha no status do serviço"); }
    // A fixed prefix in place of a changing one lets the tests compare whole file names.
    QString GerarPrefixoArquivo() override { return QStringLiteral("20240305101112"); }
};

TEST(Envelope, OsBytesDoEnvelopeSoap12)
{
    TDFeTeste dfe;
    // The UF reaches the header as its numeric code: SP is expected as cUF 35.
    dfe.Configuracoes().WebServices().SetUF(QStringLiteral("SP"));
    TStatusTeste ws(dfe);
    ws.Preparar();
    ws.DefinirEnvelopeSoap();
    EXPECT_EQ(ws.EnvelopeSoap(),
              QStringLiteral("<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                             "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
                             "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
                             "<cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header>"
                             "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
                             "<consStatServ versao=\"4.00\"><tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServ>"
                             "</nfeDadosMsg></soap12:Body></soap12:Envelope>"));

    // With no header element, Body must follow the opening Envelope tag directly. Preparar has to
    // run again, or the envelope would still use the earlier header name.
    ws.Cabecalho.clear();
    ws.Preparar();
    ws.DefinirEnvelopeSoap();
    EXPECT_FALSE(ws.EnvelopeSoap().contains(QStringLiteral("Header")));
    EXPECT_TRUE(ws.EnvelopeSoap().contains(QStringLiteral("\"><soap12:Body><nfeDadosMsg")));
}

// Gives each test its own HTTPS server on this machine and a component whose services table leads
// to it. Tests set fields on a TStatusTeste, run it, and then look at what the server recorded.
class Chamada : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty proxy answer keeps the calls to the local server independent of the proxy
        // settings of the machine.
        RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
        qvrtest::StandinOptions o;
        o.certFile = certsServico().serverCert;
        o.keyFile = certsServico().serverKey;
        o.clientCaFile = certsServico().caCert;
        servidor = std::make_unique<qvrtest::HttpsStandin>(o);
        servidor->start();
        servidor->setDefault(StandinReply::soap("<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
        prepararComponente(dfe, dir);
        TConfiguracoes &c = dfe.Configuracoes();
        // The table is written with the address of the server started above, so the start has to
        // come first.
        c.Arquivos().SetIniServicos(tabelaDeTeste(dir, qServico(servidor->baseUrl())));
        c.Geral().SetSSLHttpLib(httpWinHttp);
        // The client checks the server against the test CA, which the system's own store would not
        // know.
        dfe.SSL().SetArquivoCA(qServico(certsServico().caCert));
        // No client certificate goes into the connection, so tests that load none still reach the
        // server.
        dfe.SSL().SetUseCertificateHTTP(false);
    }

    // The certificate loaded here matters for the expiry check, since SetUp turns off its use in
    // the connection.
    void usarCertificado(const std::string &pfx, const std::string &senha)
    {
        dfe.Configuracoes().Geral().SetSSLCryptLib(cryOpenSSL);
        dfe.Configuracoes().Certificados().SetArquivoPFX(qServico(pfx));
        dfe.Configuracoes().Certificados().SetSenha(AnsiString(senha.c_str()));
    }

    // Returns the message of the exception. An empty string means that nothing was thrown; it
    // doesn't mean success, because the result of Executar is dropped.
    QString falha(TStatusTeste &ws)
    {
        try {
            ws.Executar();
        } catch (const DURIvOReDedodadur &e) {
            return e.Message();
        }
        return QString();
    }

    // Members are destroyed in reverse order: the component goes first, then the server, and last
    // the directory holding the services table.
    QTemporaryDir dir;
    std::unique_ptr<qvrtest::HttpsStandin> servidor;
    TDFeTeste dfe;
};

TEST_F(Chamada, EnvelopeNaoAssinadoVaiEmUtf8ComDeclaracao)
{
    TStatusTeste ws(dfe);
    ws.Mensagem = QStringLiteral("<consStatServ><xServ>ação</xServ></consStatServ>");
    EXPECT_TRUE(ws.Executar());
    ASSERT_EQ(servidor->requestCount(), 1u);
    const auto r = servidor->requests()[0];
    EXPECT_EQ(r.target, "/sp/status400");
    EXPECT_EQ(r.header("SOAPAction"), "\"urn:status\"");
    EXPECT_EQ(r.header("Content-Type"), "application/soap+xml; charset=utf-8");
    // The XML declaration is added only to what is sent; EnvelopeSoap() returns the text without
    // it.
    const std::string esperado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        + ws.EnvelopeSoap().toUtf8().toStdString();
    EXPECT_EQ(r.body, esperado);
    // "ação" has four characters but six bytes in UTF-8: ç is C3 A7 and ã is C3 A3.
    EXPECT_NE(r.body.find("a\xc3\xa7\xc3\xa3o"), std::string::npos);
    EXPECT_EQ(ws.RetornoWS(), QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
    EXPECT_EQ(ws.HTTPResultCode(), 200);
}

TEST_F(Chamada, EnvelopeAssinadoVaiSemMudanca)
{
    TStatusTeste ws(dfe);
    ws.Assinar = true;
    ws.Mensagem = QStringLiteral("<consStatServ Id=\"x\"><xServ>ã</xServ><Signature/></consStatServ>");
    ws.Executar();
    ASSERT_EQ(servidor->requestCount(), 1u);
    const std::string corpo = servidor->requests()[0].body;
    // rfind limited to position 0 is a prefix test: a signed envelope starts the body itself, with
    // no XML declaration before it.
    EXPECT_EQ(corpo.rfind("<soap12:Envelope", 0), 0u) << corpo;
    // Encoding the bytes a second time would give C3 83 C2 A3 here instead of C3 A3.
    EXPECT_NE(corpo.find("<xServ>\xc3\xa3</xServ>"), std::string::npos);
}

TEST_F(Chamada, AcaoAsteriscoVaiVazia)
{
    TStatusTeste ws(dfe);
    // An empty action is refused by the base, as MensagensDosPassosNaoImplementados shows. The
    // asterisk passes that check, and the request leaves with no SOAPAction header.
    ws.Acao = QStringLiteral("*");
    ws.Executar();
    ASSERT_EQ(servidor->requestCount(), 1u);
    EXPECT_EQ(servidor->requests()[0].headerCount("SOAPAction"), 0);
}

TEST_F(Chamada, CertificadoVencidoNaoEnvia)
{
    // a PFX of the expired certificate of the test script
    const QString pfx = dir.filePath(QStringLiteral("antigo.pfx"));
    // Needs the openssl program on the path. waitForFinished also returns false when the program
    // can't start, so that case stops the test too.
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), qServico(certsServico().dir + "/antigo.pem"),
             QStringLiteral("-inkey"), qServico(certsServico().dir + "/antigo.key"), QStringLiteral("-out"), pfx,
             QStringLiteral("-passout"), QStringLiteral("pass:teste")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    usarCertificado(pfx.toStdString(), "teste");

    TStatusTeste ws(dfe);
    EXPECT_EQ(falha(ws), QStringLiteral("Falha no status do serviço\r\nData de Validade do Certificado já expirou: 31/12/1999"));
    // The expiry check comes before the call: the server has seen nothing.
    EXPECT_EQ(servidor->requestCount(), 0u);

    // The same certificate and the same service object now go through, which shows that only this
    // setting held the call back.
    dfe.Configuracoes().Certificados().VerificarValidade = false;
    EXPECT_TRUE(ws.Executar());
    EXPECT_EQ(servidor->requestCount(), 1u);
}

TEST_F(Chamada, CertificadoValidoEnvia)
{
    // The expiry check stays on here, as the fixture leaves it, so the call also shows that a
    // certificate within its dates passes.
    usarCertificado(certsServico().clientPfx, certsServico().clientPfxPassword);
    TStatusTeste ws(dfe);
    EXPECT_TRUE(ws.Executar());
    EXPECT_EQ(servidor->requestCount(), 1u);
}

TEST_F(Chamada, ArquivosDoPedidoEDaResposta)
{
    dfe.Configuracoes().WebServices().Salvar = true;
    TStatusTeste ws(dfe);
    ws.ArqEnv = QStringLiteral("ped-sta");
    ws.ArqResp = QStringLiteral("sta");
    ws.Executar();
    const QDir pasta(dfe.Configuracoes().Arquivos().PathSalvar());
    // Each direction leaves two files, the message alone and its SOAP envelope. In name order
    // "-soap.xml" comes before ".xml", because the hyphen sorts before the dot.
    EXPECT_EQ(pasta.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("20240305101112-ped-sta-soap.xml"), QStringLiteral("20240305101112-ped-sta.xml"),
                           QStringLiteral("20240305101112-sta-soap.xml"), QStringLiteral("20240305101112-sta.xml")}));
}

TEST_F(Chamada, FalhaNaLeituraAindaSalvaARespostaEPrefixaAMensagem)
{
    dfe.Configuracoes().WebServices().Salvar = true;
    TStatusTeste ws(dfe);
    ws.ArqResp = QStringLiteral("sta");
    ws.FalharNaLeitura = true;
    // TratarResposta threw, yet both response files must exist below: saving the answer may not
    // depend on reading it.
    EXPECT_EQ(falha(ws), QStringLiteral("Falha no status do serviço\r\nresposta ilegível"));
    const QDir pasta(dfe.Configuracoes().Arquivos().PathSalvar());
    EXPECT_TRUE(pasta.exists(QStringLiteral("20240305101112-sta-soap.xml")));
    EXPECT_TRUE(pasta.exists(QStringLiteral("20240305101112-sta.xml")));
}

TEST_F(Chamada, FalhaDeTransportePropaga)
{
    servidor->setDefault(StandinReply::soap("<soap:Fault/>", 500));
    TStatusTeste ws(dfe);
    const QString msg = falha(ws);
    // The server did answer, so the internal error is 0 and the failure shows in the HTTP status.
    // Only the start and the end of the message are compared; the text between them is left free.
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Falha no status do serviço\r\nErro Interno: 0\r\nErro HTTP: 500\r\n")))
        << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(QStringLiteral("<soap:Fault/>")));
    EXPECT_EQ(ws.HTTPResultCode(), 500);
}

TEST_F(Chamada, LogDoInicioEDaMensagem)
{
    QStringList linhas;
    // The handler leaves its second argument untouched, so it records the lines without marking
    // them as handled.
    dfe.OnGerarLog = [&](const QString &l, bool &) { linhas << l; };
    TStatusTeste ws(dfe);
    ws.Executar();
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first(), QStringLiteral("Inicio TStatusTeste"));
}

// The base's replaceable steps name themselves and the concrete class.
class TServicoVazio : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    QString ClassName() const override { return QStringLiteral("TServicoVazio"); }
    // Each value lets Executar go one step further. 0 stops in the base's DefinirURL, 1 in its
    // DefinirServicoEAction, 2 sets only the action, 3 only the service, and 4 sets both and stops
    // in the base's DefinirDadosMsg.
    int passo = 0;

protected:
    void DefinirURL() override
    {
        // No value of passo gets as far as sending, so nothing needs to listen at this address.
        if (passo >= 1)
            FPURL = QStringLiteral("https://127.0.0.1:9/");
        else
            TDFeWebService::DefinirURL();
    }
    void DefinirServicoEAction() override
    {
        if (passo >= 3) {
            FPServico = QStringLiteral("urn:s");
            FPSoapAction = passo >= 4 ? QStringLiteral("urn:a") : QString();
        } else if (passo == 2) {
            FPSoapAction = QStringLiteral("urn:a");
        } else {
            TDFeWebService::DefinirServicoEAction();
        }
    }
};

TEST(Passos, MensagensDosPassosNaoImplementados)
{
    TDFeTeste dfe;
    TServicoVazio ws(dfe);
    const char *esperado[] = {"DefinirURL não implementado para: TServicoVazio",
                              "DefinirServicoEAction não implementado para: TServicoVazio",
                              "Servico não definido para: TServicoVazio",
                              "SoapAction não definido para: TServicoVazio",
                              "DefinirDadosMsg não implementado para: TServicoVazio"};
    // passo is also the index into esperado, so the messages must stay in the order in which the
    // steps fail.
    for (int passo = 0; passo < 5; ++passo) {
        ws.passo = passo;
        try {
            ws.Executar();
            // Reached only if nothing was thrown; it ends the whole test, so the later steps are
            // not tried.
            FAIL() << passo;
        } catch (const DURIvOReDedodadur &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(esperado[passo])) << passo;
        }
    }
}

TEST(Opcoes, AjustarOpcoesCopiaOsAjustes)
{
    TDFeTeste dfe;
    TConfiguracoes &c = dfe.Configuracoes();
    c.Geral().SetFormatoAlerta(QStringLiteral("%MSG%"));
    c.Geral().RetirarAcentos = false;
    c.Geral().IdentarXML = true;
    c.WebServices().QuebradeLinha = QStringLiteral(";");
    c.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
    c.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-04:00"));
    TStatusTeste ws(dfe);
    TGeradorOpcoes o;
    ws.AjustarOpcoes(o);
    EXPECT_EQ(o.FormatoAlerta, QStringLiteral("%MSG%"));
    EXPECT_FALSE(o.RetirarAcentos);
    EXPECT_TRUE(o.IdentarXML);
    EXPECT_EQ(o.QuebraLinha, QStringLiteral(";"));
    // The time zone doesn't go into the options object: AjustarOpcoes applies it to the shared
    // TimeZoneConf().
    EXPECT_EQ(TimeZoneConf().TimeZoneStr(), QStringLiteral("-04:00"));
    // Puts the shared setting back to the system's zone, so that tests run later in this process
    // don't inherit -04:00.
    TimeZoneConf().SetModoDeteccao(tzSistema);
}

} // namespace

// A log line to be shown goes to the interlocutor the service was handed, as a notice with no
// caption, unless the owner handled it, the settings hide it or it is empty.
class TServicoLog : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    using TDFeWebService::FazerLog;
};

TEST(Log, LinhaExibidaVaiAQuemOServicoRecebeu)
{
    // visualizar is the setting, tratado is what the owner's handler answers, exibir is the
    // argument of FazerLog, and dita tells whether the line must reach the interlocutor.
    struct Caso {
        const char *nome;
        bool visualizar;
        bool tratado;
        bool exibir;
        const char *linha;
        bool dita;
    };
    // The first row meets every condition, and each of the others changes just one of them, so a
    // failing row points to the condition that broke.
    const Caso casos[] = {
        {"shown", true, false, true, "Status do serviço: 107", true},
        {"not asked to show", true, false, false, "Status do serviço: 107", false},
        {"settings hide it", false, false, true, "Status do serviço: 107", false},
        {"handled by the owner", true, true, true, "Status do serviço: 107", false},
        {"empty", true, false, true, "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Component, service and interlocutor are new for each row, so the count of lines spoken
        // starts at zero.
        TDFeTeste dfe;
        dfe.Configuracoes().WebServices().Visualizar = c.visualizar;
        dfe.OnGerarLog = [&](const QString &, bool &tratado) { tratado = c.tratado; };
        TServicoLog ws(dfe);
        platform::InterlocutorRoteiro quem;
        ws.usarInterlocutor(quem);
        ws.FazerLog(QString::fromUtf8(c.linha), c.exibir);
        if (c.dita) {
            // A fatal check, because the lines below read element 0 and need it to exist.
            ASSERT_EQ(quem.falas().size(), 1u);
            EXPECT_EQ(quem.falas()[0].tipo, platform::Interlocutor::Tipo::Aviso);
            EXPECT_EQ(quem.falas()[0].texto, QString::fromUtf8(c.linha));
            EXPECT_TRUE(quem.falas()[0].titulo.isEmpty());
        } else {
            EXPECT_TRUE(quem.falas().empty());
        }
    }
}
