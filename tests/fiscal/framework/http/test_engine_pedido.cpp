// The request engine: address parsing, request headers and bytes, status codes, redirections.

#include "http_fixture.h"

#include <openssl/ssl.h>

using namespace httptest;
using qvrtest::StandinReply;

namespace {

struct CasoUrl {
    const char *url;
    const char *protocolo, *host, *porta, *uri;
    int numero;
};

class UrlTest : public ::testing::TestWithParam<CasoUrl> {};

TEST_P(UrlTest, DecompoeOEndereco)
{
    const CasoUrl &c = GetParam();
    RIDOzWinHTTPReqResp m;
    // SetURL alone does the parsing. No exchange is run here, so the hosts in the rows need not
    // exist.
    m.SetURL(QString::fromUtf8(c.url));
    EXPECT_EQ(m.Protocol(), QString::fromUtf8(c.protocolo));
    EXPECT_EQ(m.Host(), QString::fromUtf8(c.host));
    EXPECT_EQ(m.Port(), QString::fromUtf8(c.porta));
    EXPECT_EQ(m.URI(), QString::fromUtf8(c.uri));
    EXPECT_EQ(m.PortNumber(), c.numero);
}

INSTANTIATE_TEST_SUITE_P(
    Enderecos, UrlTest,
    ::testing::Values(CasoUrl{"https://nfe.exemplo.gov.br/ws/Status4.asmx", "https", "nfe.exemplo.gov.br", "443",
                              "/ws/Status4.asmx", 443},
                      CasoUrl{"https://h:8443/a?b=1", "https", "h", "8443", "/a?b=1", 8443},
                      CasoUrl{"HTTPS://h", "HTTPS", "h", "443", "/", 443},
                      CasoUrl{"http://h", "http", "h", "80", "/", 80},
                      CasoUrl{"ftp://h/x", "ftp", "h", "21", "/x", 21},
                      CasoUrl{"servidor/caminho", "http", "servidor", "80", "/caminho", 80},
                      CasoUrl{"https://usuario:senha@h:444/p", "https", "h", "444", "/p", 444},
                      CasoUrl{"https://[::1]:9443/v6", "https", "::1", "9443", "/v6", 9443},
                      CasoUrl{"https://:0/x", "https", "localhost", "0", "/x", 443},
                      CasoUrl{"https://h?consulta", "https", "h", "443", "/?consulta", 443}));

struct CasoCabecalho {
    const char *url, *mime, *charsets, *acao;
    const char *esperado; // lines joined with '|'
};

class CabecalhoTest : public ::testing::TestWithParam<CasoCabecalho> {};

TEST_P(CabecalhoTest, CalculaOsCabecalhos)
{
    const CasoCabecalho &c = GetParam();
    RIDOzWinHTTPReqResp m;
    m.SetURL(QString::fromUtf8(c.url));
    m.MimeType = QString::fromUtf8(c.mime);
    // Assigned even when the row leaves it empty: an empty value replaces the engine's default of
    // utf-8 and so switches off both the added charset and Accept-Charset.
    m.Charsets = QString::fromUtf8(c.charsets);
    m.SOAPAction = QString::fromUtf8(c.acao);
    // CRLF becomes '|' so that a row fits one literal. The whole block is compared, which also
    // fixes the order of the lines and that no line break follows the last one.
    EXPECT_EQ(m.ComputedHeaders().replace(QStringLiteral("\r\n"), QStringLiteral("|")), QString::fromUtf8(c.esperado));
}

// The port is left out of Host when it is the default of the address's own scheme: 443 disappears
// for https but stays for http. A charset is appended to a MIME type that has none, provided
// Charsets is filled. A quote inside the SOAP action is doubled, so a"b goes out as "a""b". An
// IPv6 host gets back the brackets that Host() drops.
INSTANTIATE_TEST_SUITE_P(
    Cabecalhos, CabecalhoTest,
    ::testing::Values(
        CasoCabecalho{"https://h:8443/x", "", "", "", "Host: h:8443"},
        CasoCabecalho{"https://h:443/x", "", "", "", "Host: h"},
        CasoCabecalho{"http://h:80/x", "", "", "", "Host: h"},
        CasoCabecalho{"http://h:443/x", "", "", "", "Host: h:443"},
        CasoCabecalho{"https://h/x", "application/soap+xml; charset=utf-8", "utf-8", "urn:Status",
                      "Host: h|Content-Type: application/soap+xml; charset=utf-8|Accept-Charset: utf-8|"
                      "SOAPAction: \"urn:Status\""},
        CasoCabecalho{"https://h/x", "text/xml", "utf-8", "", "Host: h|Content-Type: text/xml; charset=utf-8|"
                                                              "Accept-Charset: utf-8"},
        CasoCabecalho{"https://h/x", "text/xml", "", "a\"b", "Host: h|Content-Type: text/xml|SOAPAction: \"a\"\"b\""},
        CasoCabecalho{"https://[::1]:9443/x", "", "", "", "Host: [::1]:9443"}));

TEST(Cabecalhos, LinhasExtrasFicamEUmNomeRepetidoSubstitui)
{
    RIDOzWinHTTPReqResp m;
    m.SetURL(QStringLiteral("https://h/x"));
    m.MimeType = QStringLiteral("text/xml");
    m.HeaderReq.AddHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer x"));
    // MimeType wins over this line: its value takes the same place after Authorization, and
    // application/json is gone from the block.
    m.HeaderReq.AddHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    // The test sets no Charsets, so utf-8 in the last two lines is the engine's default.
    EXPECT_EQ(m.ComputedHeaders(), QStringLiteral("Host: h\r\nAuthorization: Bearer x\r\n"
                                                  "Content-Type: text/xml; charset=utf-8\r\nAccept-Charset: utf-8"));
}

TEST(Pedido, OsBytesEOsCabecalhosChegamAoServidor)
{
    auto s = servidor();
    s->enqueue(StandinReply::soap("<ret>ok</ret>"));
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/ws/NFeStatusServico4.asmx?x=1"));
    m->MimeType = QStringLiteral("application/soap+xml; charset=utf-8");
    m->SOAPAction = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    // The body mixes a two-byte UTF-8 character, a control byte and 0xff, which is not valid in
    // UTF-8. A text conversion anywhere on the way would change these bytes and break the
    // comparison with r.body.
    const std::string corpo = "<soap12:Envelope>\xc3\xa3\x01\xff</soap12:Envelope>";
    QByteArray resposta;
    m->Execute(bytes(corpo), resposta);

    EXPECT_EQ(resposta, QByteArray("<ret>ok</ret>"));
    EXPECT_EQ(m->HttpResultCode(), 200);
    EXPECT_EQ(m->InternalErrorCode(), 0);
    EXPECT_EQ(m->HeaderResp.GetHeaderValue(QStringLiteral("Content-Type")),
              QStringLiteral("application/soap+xml; charset=utf-8"));
    // Linhas keeps the status line as its first entry, ahead of the headers.
    EXPECT_EQ(m->HeaderResp.Linhas.value(0), QStringLiteral("HTTP/1.1 200 OK"));
    ASSERT_EQ(s->requestCount(), 1u);
    const auto r = s->requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/ws/NFeStatusServico4.asmx?x=1");
    EXPECT_EQ(r.version, "HTTP/1.1");
    EXPECT_EQ(r.body, corpo);
    EXPECT_EQ(r.header("Host"), "127.0.0.1:" + std::to_string(s->port()));
    EXPECT_EQ(r.header("Content-Type"), "application/soap+xml; charset=utf-8");
    // The value already names a charset, so the engine must neither append a second one nor send
    // the header twice.
    EXPECT_EQ(r.headerCount("Content-Type"), 1);
    EXPECT_EQ(r.header("Accept-Charset"), "utf-8");
    EXPECT_EQ(r.header("SOAPAction"), "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"");
    EXPECT_EQ(r.header("User-Agent"), "WinHTTP VIRa/1.0");
    // The length counts bytes, not characters: the two-byte character in the body counts as two.
    EXPECT_EQ(r.header("Content-Length"), std::to_string(corpo.size()));
    // Neither header was asked for, so neither may appear. With Expect: 100-continue a client may
    // hold back the body until an interim answer arrives, which would add a wait to the exchange.
    EXPECT_EQ(r.headerCount("Accept"), 0);
    EXPECT_EQ(r.headerCount("Expect"), 0);
    EXPECT_EQ(r.headers.front().first, "Host");
    // the request header list is emptied by the send
    EXPECT_EQ(m->HeaderReq.Count(), 0);
}

TEST(Pedido, GetSemCorpoEUtf8QuandoPedido)
{
    auto s = servidor();
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/a"));
    QByteArray resposta;
    // Neither a body nor a method has been given at this point, which makes the request a GET.
    m->Execute(resposta);
    // The explicit length gives a string of exactly one byte, 0xe3.
    m->Data = AnsiString("\xe3", 1); // "ã" held one byte per character
    m->EncodeDataToUTF8 = true;
    // The lower-case name checks that the method goes out in capitals: the server must see "PUT".
    m->SetMethod(QStringLiteral("put"));
    m->Execute(resposta);
    const auto r = s->requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].method, "GET");
    EXPECT_EQ(r[0].body, "");
    // The header must be absent altogether, not sent as zero.
    EXPECT_EQ(r[0].headerCount("Content-Length"), 0);
    EXPECT_EQ(r[1].method, "PUT");
    // EncodeDataToUTF8 turned the single byte 0xe3 into the two bytes 0xc3 0xa3. Without the flag
    // the body goes out byte for byte, as the test above shows.
    EXPECT_EQ(r[1].body, "\xc3\xa3");
}

TEST(Pedido, OMotorWinINetTemOSeuAgente)
{
    auto s = servidor();
    // The same exchange through the other engine class; the request differs from the WinHTTP one
    // in its User-Agent.
    auto m = motor<RIDOzWinINetReqResp>(q(s->baseUrl()) + QStringLiteral("/"));
    QByteArray resposta;
    m->Execute(resposta);
    ASSERT_EQ(s->requestCount(), 1u);
    EXPECT_EQ(s->requests()[0].header("User-Agent"), "WinINet VIRa/1.0");
}

class StatusTest : public ::testing::TestWithParam<int> {};

// Execute returns normally for error statuses too and hands over the body, so a caller has to look
// at HttpResultCode itself. Exceptions are left for failures of the exchange.
TEST_P(StatusTest, UmStatusQualquerNaoEFalhaDoMotor)
{
    auto s = servidor();
    StandinReply r = StandinReply::soap("<fault/>", GetParam());
    s->enqueue(r);
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    QByteArray resposta;
    m->Execute(AnsiString("<x/>"), resposta);
    EXPECT_EQ(m->HttpResultCode(), GetParam());
    EXPECT_EQ(resposta, QByteArray("<fault/>"));
    // This matters for the 301 and 302 rows: without a Location there is nothing to follow, and
    // the count stays at zero.
    EXPECT_EQ(m->Redirections(), 0);
}

// 301 and 302 without a Location are final answers too.
INSTANTIATE_TEST_SUITE_P(Status, StatusTest, ::testing::Values(200, 201, 202, 203, 301, 302, 400, 404, 500));

// ---------------------------------------------------------------------------------------------------
// Redirections

struct CasoRedirecao {
    int status;
    const char *metodo;
    const char *local; // "{base}" is replaced by the server's address
    const char *alvo;  // target of the second request
    // 301 and 302 turn a POST into a GET but leave a PUT alone, 303 turns both into GET, and 307
    // repeats the method.
    const char *metodoSeguinte;
    // True when the second request must carry the original body again, which goes with a method
    // that was kept.
    bool comCorpo;
};

class RedirecaoTest : public ::testing::TestWithParam<CasoRedirecao> {};

TEST_P(RedirecaoTest, SegueONovoEndereco)
{
    const CasoRedirecao &c = GetParam();
    auto s = servidor();
    std::string local = c.local;
    if (auto p = local.find("{base}"); p != std::string::npos)
        local.replace(p, 6, s->baseUrl());
    // An address starting with "//" names a new host and port but takes the scheme from the
    // current address. The 12 is the length of the placeholder.
    if (auto p = local.find("{autoridade}"); p != std::string::npos)
        local.replace(p, 12, "//127.0.0.1:" + std::to_string(s->port()));
    // Answers are served in the order they are queued: the redirection for the first request, the
    // final body for the second.
    s->enqueue(StandinReply::redirect(c.status, local));
    s->enqueue(StandinReply::soap("<fim/>"));

    // Two directories, a file name and a query, so that the rows can tell which part of this
    // address a relative Location replaces.
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/a/b/servico?x=1"));
    m->SetMethod(QString::fromUtf8(c.metodo));
    m->MimeType = QStringLiteral("application/soap+xml; charset=utf-8");
    if (m->Method() != QLatin1String("GET"))
        m->Data = AnsiString("<corpo/>");
    QByteArray resposta;
    m->Execute(resposta);

    EXPECT_EQ(resposta, QByteArray("<fim/>"));
    EXPECT_EQ(m->HttpResultCode(), 200);
    EXPECT_EQ(m->Redirections(), 1);
    const auto r = s->requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].target, c.alvo);
    EXPECT_EQ(r[1].method, c.metodoSeguinte);
    EXPECT_EQ(r[1].body, c.comCorpo ? "<corpo/>" : "");
    if (c.comCorpo) {
        EXPECT_EQ(r[1].header("Content-Type"), "application/soap+xml; charset=utf-8");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Redirecoes, RedirecaoTest,
    ::testing::Values(CasoRedirecao{302, "POST", "{base}/novo/lugar", "/novo/lugar", "GET", false},
                      CasoRedirecao{302, "POST", "outro", "/a/b/outro", "GET", false},
                      CasoRedirecao{301, "POST", "../c", "/a/c", "GET", false},
                      CasoRedirecao{301, "POST", "/raiz", "/raiz", "GET", false},
                      CasoRedirecao{302, "POST", "?y=2", "/a/b/servico?y=2", "GET", false},
                      CasoRedirecao{302, "POST", "www.x/p", "/a/b/www.x/p", "GET", false},
                      CasoRedirecao{303, "POST", "{autoridade}/v", "/v", "GET", false},
                      CasoRedirecao{303, "PUT", "/v", "/v", "GET", false},
                      CasoRedirecao{307, "POST", "/repete; x", "/repete", "POST", true},
                      CasoRedirecao{302, "GET", "/g#frag", "/g", "GET", false},
                      CasoRedirecao{301, "PUT", "/p", "/p", "PUT", true}));

TEST(Redirecao, AUndecimaSeguidaNaoESeguida)
{
    auto s = servidor();
    // Each answer points to another redirection, so the engine's own limit is what ends the chain.
    s->setHandler([](const qvrtest::StandinRequest &) { return StandinReply::redirect(302, "/de-novo"); });
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    QByteArray resposta;
    m->Execute(resposta);
    EXPECT_EQ(m->Redirections(), 10);
    EXPECT_EQ(m->HttpResultCode(), 302);
    // At the limit the last redirection is handed over as the answer, with its body, instead of
    // raising an error. One original request plus ten followed makes the eleven counted below.
    EXPECT_EQ(resposta, QByteArray("moved"));
    EXPECT_EQ(s->requestCount(), 11u);
}

struct CasoRecusa {
    const char *local; // {plano} the plain server, {outro} the TLS server under another name
    bool comCertificado;
    // Part of the message that tells why the engine stopped; the test also looks for the refused
    // address and the code.
    const char *motivo;
};

class RedirecaoRecusadaTest : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(RedirecaoRecusadaTest, ParaComErroClaro)
{
    const CasoRecusa &c = GetParam();
    qvrtest::StandinOptions o;
    // Optional lets the same server take rows with and without a client certificate.
    o.clientCert = qvrtest::ClientCertMode::Optional;
    auto s = servidor(o);
    // A real plain server listens here, so a redirection followed by mistake would show in its
    // request count.
    auto plano = servidorPlano();
    std::string local = c.local;
    if (auto p = local.find("{plano}"); p != std::string::npos)
        local.replace(p, 7, plano->baseUrl());
    // The same server and port under another name. The engine goes by the host name in the
    // address, so localhost is another server than 127.0.0.1.
    if (auto p = local.find("{outro}"); p != std::string::npos)
        local.replace(p, 7, "https://localhost:" + std::to_string(s->port()));
    s->enqueue(StandinReply::redirect(302, local));

    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    if (c.comCertificado)
        m->CertContext = certificadoPEM();
    QByteArray resposta;
    try {
        m->Execute(AnsiString("<x/>"), resposta);
        FAIL() << "redirection followed";
    } catch (const ERIDOzWinReqResp &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.motivo))) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromStdString(local))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Erro: 12156 - "))) << e.what();
    }
    EXPECT_EQ(m->InternalErrorCode(), 12156);
    // The status of the refused answer stays readable after the exception, next to the internal
    // code.
    EXPECT_EQ(m->HttpResultCode(), 302);
    EXPECT_EQ(s->requestCount(), 1u);
    EXPECT_EQ(plano->requestCount(), 0u);
}

// Leaving https is refused with or without a certificate. Another https server is refused when a
// client certificate is set; the test below covers the same move without one.
INSTANTIATE_TEST_SUITE_P(
    Recusas, RedirecaoRecusadaTest,
    ::testing::Values(CasoRecusa{"{plano}/x", false, "somente endereços https são seguidos"},
                      CasoRecusa{"{plano}/x", true, "somente endereços https são seguidos"},
                      CasoRecusa{"ftp://127.0.0.1/x", false, "somente endereços https são seguidos"},
                      CasoRecusa{"{outro}/x", true, "o certificado do cliente não é apresentado a outro servidor"}));

TEST(Redirecao, OutroServidorSemCertificadoESeguido)
{
    auto s = servidor();
    s->enqueue(StandinReply::redirect(302, "https://localhost:" + std::to_string(s->port()) + "/la"));
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    QByteArray resposta;
    m->Execute(resposta);
    EXPECT_EQ(m->HttpResultCode(), 200);
    ASSERT_EQ(s->requestCount(), 2u);
    // The second request must name the new host, not the one the exchange began with.
    EXPECT_EQ(s->requests()[1].header("Host"), "localhost:" + std::to_string(s->port()));
}

} // namespace
