// The send path of the facade: Enviar (direct and through the send thread), HTTPGet, HTTPPost,
// the back-end selection and the messages of a refused or failed send.

#include "fiscal/framework/ssl/http_sendthread.h"
#include "fiscal/framework/ssl/http_winhttp.h"
#include "http_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace httptest;
using qvrtest::StandinReply;
using Relogio = std::chrono::steady_clock;

namespace {

// A facade that trusts the test CA, sends without client certificate unless a test says otherwise.
std::unique_ptr<TDFeSSL> fachada(TSSLHttpLib lib = httpWinHttp)
{
    // Set on the class and not on one engine, so it stays in force for tests that run later in the
    // same process.
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    auto f = std::make_unique<TDFeSSL>();
    f->SetSSLHttpLib(lib);
    f->SetArquivoCA(q(certs().caCert));
    // With the certificate switched on and no source given, Enviar fails before it connects, so
    // tests that need one must set the source and turn this on again.
    f->SetUseCertificateHTTP(false);
    return f;
}

// Runs Enviar and turns its outcome into text: the message of the exception, or an empty string
// when the send went through. Exceptions of other types pass on and fail the test.
QString falhaDeEnviar(TDFeSSL &f, AnsiString msg, const QString &url, bool validar = true,
                      const QString &mime = QString())
{
    try {
        f.Enviar(msg, url, QStringLiteral("urn:acao"), mime, QString(), validar);
    } catch (const DURIvOReDedodadur &e) {
        return e.Message();
    }
    return QString();
}

TEST(Selecao, CadaBibliotecaTemOSeuBackEnd)
{
    struct Caso {
        TSSLHttpLib lib;
        const char *classe;
        const char *motor;
    };
    // The library picks both the back-end and the engine inside it, and the two do not map one to
    // one: TDFeHttpWinHttp runs two different engines, and RIDOzWinINetReqResp also serves
    // TDFeHttpIndy.
    for (const Caso c : {Caso{httpNone, "TDFeSSLHttpClass", ""}, Caso{httpWinHttp, "TDFeHttpWinHttp", "RIDOzWinHTTPReqResp"},
                         Caso{httpWinINet, "TDFeHttpWinHttp", "RIDOzWinINetReqResp"},
                         Caso{httpOpenSSL, "TDFeHttpOpenSSL", "RIDOzSynapseReqResp"},
                         Caso{httpIndy, "TDFeHttpIndy", "RIDOzWinINetReqResp"}}) {
        TDFeSSL f;
        f.SetSSLHttpLib(c.lib);
        EXPECT_EQ(f.SSLHttpLib(), c.lib);
        EXPECT_EQ(f.SSLHttpClass().ClassName(), QString::fromUtf8(c.classe));
        // Stays null when none of the casts below matches, as for httpNone. Qt treats a null
        // string as equal to an empty one, so the comparison with "" holds.
        QString motor;
        if (auto *w = dynamic_cast<TDFeHttpWinHttp *>(&f.SSLHttpClass()))
            motor = w->Engine().ClassName();
        if (auto *o = dynamic_cast<TDFeHttpOpenSSL *>(&f.SSLHttpClass()))
            motor = o->Engine().ClassName();
        if (auto *i = dynamic_cast<TDFeHttpIndy *>(&f.SSLHttpClass()))
            motor = i->Engine().ClassName();
        EXPECT_EQ(motor, QString::fromUtf8(c.motor));
    }
}

TEST(Enviar, MensagemVaziaEGetENaoVaziaEPost)
{
    auto s = servidor();
    s->setDefault(StandinReply::soap("<r/>"));
    auto f = fachada();
    AnsiString vazia;
    AnsiString cheia("<consStatServ/>");
    EXPECT_EQ(f->Enviar(vazia, q(s->baseUrl()) + QStringLiteral("/a"), QStringLiteral("urn:a")), AnsiString("<r/>"));
    EXPECT_EQ(f->Enviar(cheia, q(s->baseUrl()) + QStringLiteral("/b"), QStringLiteral("urn:b")), AnsiString("<r/>"));
    // Enviar receives the caller's variable and must leave its content alone.
    EXPECT_EQ(cheia, AnsiString("<consStatServ/>"));
    const auto r = s->requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].method, "GET");
    EXPECT_EQ(r[0].body, "");
    EXPECT_EQ(r[1].method, "POST");
    EXPECT_EQ(r[1].body, "<consStatServ/>");
    // no MIME type given: the SOAP 1.2 type, with one charset parameter
    EXPECT_EQ(r[1].header("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(r[1].header("Accept-Charset"), "utf-8");
    EXPECT_EQ(r[1].header("SOAPAction"), "\"urn:b\"");
    EXPECT_EQ(f->HTTPResultCode(), 200);
}

TEST(Enviar, CabecalhoDeAutorizacaoEOutroTipo)
{
    auto s = servidor();
    auto f = fachada();
    AnsiString msg("<x/>");
    f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QString(), QStringLiteral("text/xml"),
              QStringLiteral("Bearer abc"));
    ASSERT_EQ(s->requestCount(), 1u);
    // The authorization text is sent as given, scheme word included.
    EXPECT_EQ(s->requests()[0].header("Authorization"), "Bearer abc");
    EXPECT_EQ(s->requests()[0].header("Content-Type"), "text/xml; charset=utf-8");
    // An empty SOAP action leaves the header out instead of sending a pair of quotes.
    EXPECT_EQ(s->requests()[0].headerCount("SOAPAction"), 0);
}

struct CasoStatus {
    int status;
    // Whether Enviar takes the status as success when asked to check it: 200, 201 and 202 pass,
    // while 203 is refused although it is in the 2xx range.
    bool aceito;
};

class EnviarStatusTest : public ::testing::TestWithParam<CasoStatus> {};

TEST_P(EnviarStatusTest, OStatusEConferidoQuandoPedido)
{
    const CasoStatus &c = GetParam();
    auto s = servidor();
    // Set as the default and not queued, because the test sends twice and needs the same answer
    // both times.
    s->setDefault(StandinReply::soap("<soap:Fault>falha</soap:Fault>", c.status));
    auto f = fachada();
    const QString url = q(s->baseUrl()) + QStringLiteral("/ws");
    const QString msg = falhaDeEnviar(*f, AnsiString("<x/>"), url);
    if (c.aceito) {
        EXPECT_TRUE(msg.isEmpty()) << msg.toStdString();
    } else {
        // The internal code is 0 because the exchange itself worked; it was the status that
        // failed. The server's body follows after a blank line, so the fault text reaches the
        // caller.
        EXPECT_EQ(msg, QStringLiteral("Erro Interno: 0\r\nErro HTTP: %1\r\nURL: %2\r\n\r\n<soap:Fault>falha</soap:Fault>")
                           .arg(c.status)
                           .arg(url));
    }
    // without the check the body comes back whatever the status
    AnsiString m("<x/>");
    EXPECT_EQ(f->Enviar(m, url, QStringLiteral("a"), QString(), QString(), false),
              AnsiString("<soap:Fault>falha</soap:Fault>"));
    EXPECT_EQ(f->HTTPResultCode(), c.status);
}

// 301 here carries no Location: a final answer.
INSTANTIATE_TEST_SUITE_P(Status, EnviarStatusTest,
                         ::testing::Values(CasoStatus{200, true}, CasoStatus{201, true}, CasoStatus{202, true},
                                           CasoStatus{203, false}, CasoStatus{301, false}, CasoStatus{500, false}));

TEST(Enviar, FalhaDeTransporteTemCodigoStatusZeroEnderecoEDescricao)
{
    auto t = servidor();
    const QString url = q(t->baseUrl()) + QStringLiteral("/ws");
    // Stopping the server after reading its address leaves a URL on which nothing listens, so the
    // connection is refused. The address has to be read first.
    t.reset();
    auto f = fachada();
    const QString msg = falhaDeEnviar(*f, AnsiString("<x/>"), url);
    EXPECT_EQ(msg, QStringLiteral("Erro Interno: 12029\r\nErro HTTP: 0\r\nURL: %1\r\nErro: 12029 - Conexão com o "
                                  "Servidor falhou\r\n")
                       .arg(url));
    EXPECT_EQ(f->InternalErrorCode(), 12029);
    // No answer arrived, so the status is 0. Both codes can still be read from the facade after
    // the exception.
    EXPECT_EQ(f->HTTPResultCode(), 0);
}

TEST(Enviar, SemBackEndFalhaComStatusZero)
{
    // Built directly and not through fachada(), so no library is chosen and no engine exists.
    TDFeSSL f;
    f.SetUseCertificateHTTP(false);
    AnsiString msg("<x/>");
    try {
        f.Enviar(msg, QStringLiteral("https://127.0.0.1:1/"), QStringLiteral("a"));
        FAIL();
    } catch (const DURIvOReDedodadur &e) {
        // Nothing was attempted, hence internal code 0 and not the 12029 of a failed connection.
        // The check of the status, which is also 0, is what raises the error.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: 0\r\n")));
    }
    // Without the check the same send ends quietly with an empty answer, so a caller that passes
    // false has to look at the result itself.
    EXPECT_EQ(f.Enviar(msg, QStringLiteral("https://127.0.0.1:1/"), QStringLiteral("a"), QString(), QString(), false),
              AnsiString());
}

TEST(Enviar, CertificadoPedidoSemOrigemFalhaAntesDaTroca)
{
    auto s = servidor();
    auto f = fachada();
    f->SetUseCertificateHTTP(true);
    const QString msg = falhaDeEnviar(*f, AnsiString("<x/>"), q(s->baseUrl()) + QStringLiteral("/"));
    // The message comes without the "Erro Interno" lines, because it is raised while the
    // certificate is being prepared and no exchange has begun.
    EXPECT_EQ(msg, QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    EXPECT_EQ(s->requestCount(), 0u);
}

TEST(Enviar, OCertificadoDaFachadaEApresentado)
{
    qvrtest::StandinOptions o;
    // Required makes the server insist on a certificate, so a back-end that failed to present one
    // could not complete the send.
    o.clientCert = qvrtest::ClientCertMode::Required;
    auto s = servidor(o);
    s->setDefault(StandinReply::soap("<r/>")); // the SOAP transport counts only a non-empty answer
    for (TSSLHttpLib lib : {httpWinHttp, httpOpenSSL, httpIndy}) {
        // Each pass builds its own facade, so a certificate loaded for one back-end cannot help
        // the next.
        auto f = fachada(lib);
        f->SetSSLCryptLib(cryOpenSSL);
        f->SetArquivoPFX(q(certs().clientPfx));
        f->SetSenha(bytes(certs().clientPfxPassword));
        f->SetUseCertificateHTTP(true);
        AnsiString msg("<x/>");
        // The class name is added to the failure text to tell which of the three back-ends failed.
        EXPECT_NO_THROW(f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QStringLiteral("a")))
            << f->SSLHttpClass().ClassName().toStdString();
    }
    const auto r = s->requests();
    ASSERT_EQ(r.size(), 3u);
    for (const auto &p : r)
        EXPECT_NE(p.clientCertSubject.find("EMPRESA TESTE LTDA"), std::string::npos);
}

// HTTPGet and HTTPPost do not judge the status: a 404 returns its body like a 201 does. The caller
// finds the difference in HTTPResultCode, which holds the status of the latest exchange.
TEST(HTTP, GetEPostDevolvemOCorpoQualquerQueSejaOStatus)
{
    auto s = servidor();
    s->enqueue(StandinReply::soap("nao achei", 404));
    s->enqueue(StandinReply::soap("criado", 201));
    auto f = fachada();
    EXPECT_EQ(f->HTTPGet(q(s->baseUrl()) + QStringLiteral("/pfx")), AnsiString("nao achei"));
    EXPECT_EQ(f->HTTPResultCode(), 404);
    EXPECT_EQ(f->HTTPPost(AnsiString("dados"), q(s->baseUrl()) + QStringLiteral("/p")), AnsiString("criado"));
    EXPECT_EQ(f->HTTPResultCode(), 201);
    const auto r = s->requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].method, "GET");
    EXPECT_EQ(r[1].method, "POST");
    EXPECT_EQ(r[1].body, "dados");
}

// ---------------------------------------------------------------------------------------------------
// Alternative back-ends

TEST(OpenSSL, CabecalhosSemPortaNoHostESemRedirecao)
{
    auto s = servidor();
    // This back-end does not follow redirections: the 302 is the final result and the server sees
    // a single request.
    s->enqueue(StandinReply::redirect(302, "/outro"));
    auto f = fachada(httpOpenSSL);
    // The back-end is driven directly, so what Enviar would fill in, such as the MIME type, has to
    // be set here.
    auto &b = f->SSLHttpClass();
    b.Clear();
    b.DataReq = QByteArray("<x/>");
    b.SoapAction = QStringLiteral("urn:acao");
    b.MimeType = QStringLiteral("text/xml");
    b.HeaderReq.AddHeader(QStringLiteral("X-Um"), QStringLiteral("1"));
    b.HeaderReq.AddHeader(QStringLiteral("X-Dois"), QStringLiteral("2"));
    b.HTTPMethod(QStringLiteral("POST"), q(s->baseUrl()) + QStringLiteral("/ws"));
    EXPECT_EQ(b.HTTPResultCode, 302);
    ASSERT_EQ(s->requestCount(), 1u);
    const auto r = s->requests()[0];
    // The port is missing even though the server's address has one. The RIDOzWinHTTPReqResp engine
    // differs here: it adds a port that is not the scheme's default.
    EXPECT_EQ(r.header("Host"), "127.0.0.1");
    EXPECT_EQ(r.header("SOAPAction"), "\"urn:acao\"");
    EXPECT_EQ(r.header("X-Um"), "1");
    EXPECT_EQ(r.header("X-Dois"), "2");
    // The MIME type goes out as given, with no charset appended.
    EXPECT_EQ(r.header("Content-Type"), "text/xml");
    EXPECT_EQ(r.headerCount("Accept-Charset"), 0);
    EXPECT_EQ(r.header("User-Agent"), "Synapse OpenSSL VIRa/1.0");
}

TEST(OpenSSL, SemCertificadoHTTPNaoApresentaOCarregado)
{
    qvrtest::StandinOptions o;
    // Optional asks for a certificate but accepts a client without one, so the send succeeds
    // either way and the recorded subject tells what was presented.
    o.clientCert = qvrtest::ClientCertMode::Optional;
    auto s = servidor(o);
    auto f = fachada(httpOpenSSL);
    f->SetSSLCryptLib(cryOpenSSL);
    f->SetArquivoPFX(q(certs().clientPfx));
    f->SetSenha(bytes(certs().clientPfxPassword));
    // The certificate is now loaded, but fachada() switched off its use for HTTP. Being loaded
    // must not be enough for it to be presented.
    f->CarregarCertificado();
    AnsiString msg("<x/>");
    f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QStringLiteral("a"));
    ASSERT_EQ(s->requestCount(), 1u);
    EXPECT_EQ(s->requests()[0].clientCertSubject, "");
}

TEST(OpenSSL, ServidorInalcancavelEVersaoSemSuporte)
{
    auto t = servidor();
    const QString url = q(t->baseUrl()) + QStringLiteral("/");
    t.reset();
    auto f = fachada(httpOpenSSL);
    auto &b = f->SSLHttpClass();
    try {
        b.HTTPMethod(QStringLiteral("GET"), url);
        FAIL();
    } catch (const DURIvOReDedodadur &e) {
        // The same text that Enviar gives for the WinHTTP back-end, except that no line break
        // follows the description.
        EXPECT_EQ(e.Message(), QStringLiteral("Erro Interno: 12029\r\nErro HTTP: 0\r\nURL: %1\r\nErro: 12029 - Conexão "
                                              "com o Servidor falhou")
                                   .arg(url));
    }
    // The address is still unreachable, yet the error is now about the version and not 12029: the
    // version is checked before a connection is tried.
    f->SetSSLType(LT_SSLv2);
    try {
        b.HTTPMethod(QStringLiteral("GET"), url);
        FAIL();
    } catch (const DURIvOReDedodadur &e) {
        // Only the start and the end are compared, because the text between them depends on the
        // OpenSSL in use.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("OpenSSL ")));
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(", não suporta LT_SSLv2"))) << e.what();
        EXPECT_EQ(b.LastErrorDesc(), e.Message());
    }
}

TEST(Indy, RespostaVaziaEStatusZeroQualquerRespostaE200)
{
    auto s = servidor();
    s->enqueue(StandinReply::soap("", 200));
    s->enqueue(StandinReply::soap("<erro/>", 500));
    auto f = fachada(httpIndy);
    auto &b = f->SSLHttpClass();
    b.Clear();
    b.DataReq = QByteArray("<x/>");
    b.HTTPMethod(QStringLiteral("POST"), q(s->baseUrl()) + QStringLiteral("/"));
    // The server did answer 200, but this back-end reports 0 when the body is empty.
    EXPECT_EQ(b.HTTPResultCode, 0);
    b.HTTPMethod(QStringLiteral("POST"), q(s->baseUrl()) + QStringLiteral("/"));
    // The server sent 500. A body that is not empty is reported as 200, so with this back-end a
    // fault has to be recognised from DataResp and not from the status.
    EXPECT_EQ(b.HTTPResultCode, 200);
    EXPECT_EQ(b.DataResp, QByteArray("<erro/>"));
}

// ---------------------------------------------------------------------------------------------------
// Send thread

TEST(Thread, ParametrosInvalidos)
{
    TDFeSSL f;
    // The unary plus turns each lambda into a plain function pointer, which gives the list one
    // element type. Each entry breaks one condition: an empty address, an empty message, then a
    // null facade. The constructor itself must throw.
    for (auto fn : {+[](TDFeSSL *p) { TDFeSendThread t(p, httpNone, AnsiString("<x/>"), QString(), {}, {}); },
                    +[](TDFeSSL *p) { TDFeSendThread t(p, httpNone, AnsiString(), QStringLiteral("u"), {}, {}); },
                    +[](TDFeSSL *) { TDFeSendThread t(nullptr, httpNone, AnsiString("<x/>"), QStringLiteral("u"), {}, {}); }}) {
        try {
            fn(&f);
            FAIL();
        } catch (const DURIvOReDedodadur &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("TDFeSendThread, parâmetros inválidos"));
        }
    }
}

TEST(Thread, RespostaDentroDoPrazo)
{
    auto s = servidor();
    StandinReply r = StandinReply::soap("<rapido/>");
    // The 100 ms are well inside the limit of 900 ms. Were the limit cut to whole seconds, 900
    // would become 0 and the send would give up before this answer.
    r.delay = std::chrono::milliseconds(100);
    s->enqueue(r);
    auto f = fachada();
    f->SetTimeOutPorThread(true);
    f->SetTimeOut(900); // below one second: the deadline keeps its milliseconds
    AnsiString msg("<x/>");
    EXPECT_EQ(f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QStringLiteral("a")), AnsiString("<rapido/>"));
}

TEST(Thread, ConexaoMantidaEntreOsEnvios)
{
    qvrtest::StandinOptions o;
    o.keepAlive = true;
    auto s = servidor(o);
    s->setDefault(StandinReply::soap("<ok/>"));
    auto f = fachada();
    f->SetTimeOutPorThread(true);
    f->SetTimeOut(3000);
    // Three sends through the thread share one handshake, so the connection must outlive a single
    // send.
    for (int i = 0; i < 3; ++i) {
        AnsiString msg("<x/>");
        EXPECT_EQ(f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QStringLiteral("a")), AnsiString("<ok/>"));
    }
    EXPECT_EQ(s->requestCount(), 3u);
    EXPECT_EQ(s->handshakes(), 1);
    // a send that ran out of time leaves no connection for the next one, which still goes
    StandinReply lenta = StandinReply::soap("<lenta/>");
    // The answer takes 1500 ms against a limit of 300 ms, so the send gives up while the request
    // is still open on the kept connection.
    lenta.delay = std::chrono::milliseconds(1500);
    s->enqueue(lenta);
    f->SetTimeOut(300);
    AnsiString msg("<x/>");
    EXPECT_THROW(f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QStringLiteral("a")), DURIvOReDedodadur);
    f->SetTimeOut(3000);
    EXPECT_EQ(f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QStringLiteral("a")), AnsiString("<ok/>"));
    // One handshake for the first connection, which the abandoned send used as well, and one for
    // its replacement.
    EXPECT_EQ(s->handshakes(), 2);
}

TEST(Thread, PrazoEsgotadoAbortaEEsperaOTrabalhador)
{
    auto s = servidor();
    StandinReply r = StandinReply::soap("<tarde/>");
    // Ten seconds is far beyond the upper bound checked below, so a caller that waited for the
    // answer instead of aborting would fail the test.
    r.delay = std::chrono::seconds(10);
    s->enqueue(r);
    auto f = fachada();
    f->SetTimeOutPorThread(true);
    f->SetTimeOut(1000);
    // A steady clock, so that a change of the system time cannot distort the measured span.
    const auto inicio = Relogio::now();
    const QString msg = falhaDeEnviar(*f, AnsiString("<x/>"), q(s->baseUrl()) + QStringLiteral("/"));
    const auto decorrido = Relogio::now() - inicio;
    // the caller's deadline and the worker's own time-out fall together: either message may come
    EXPECT_TRUE(msg == QStringLiteral("Timeout - Não foi possível obter a resposta do servidor")
                || (msg.startsWith(QStringLiteral("Erro na thread de envio: Erro Interno: 12002\r\n"))))
        << msg.toStdString();
    // The limit is 1000 ms; 50 ms are allowed below it for timer precision, and up to a second
    // above it for aborting and waiting for the worker.
    EXPECT_GE(decorrido, std::chrono::milliseconds(950));
    EXPECT_LT(decorrido, std::chrono::milliseconds(2000));
    // the worker has ended: the send lock is free and the facade can go at once
    EXPECT_TRUE(f->HttpSendCriticalSection().try_lock());
    // The try_lock above took the lock. It has to be released before the facade goes, since
    // destroying a held mutex is undefined behaviour.
    f->HttpSendCriticalSection().unlock();
    f.reset();
}

TEST(Thread, FalhaDoTrabalhadorChegaComPrefixo)
{
    auto t = servidor();
    const QString url = q(t->baseUrl()) + QStringLiteral("/");
    t.reset();
    auto f = fachada();
    f->SetTimeOutPorThread(true);
    f->SetTimeOut(3000);
    // An error in the worker reaches the caller as the usual exception type. The text is that of a
    // direct send with a prefix in front, so code that reads the codes must allow for the prefix.
    const QString msg = falhaDeEnviar(*f, AnsiString("<x/>"), url);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro na thread de envio: Erro Interno: 12029\r\nErro HTTP: 0\r\n")))
        << msg.toStdString();
}

TEST(Thread, EnviosSaoSerializadosPelaTrava)
{
    auto s = servidor();
    s->setDefault(StandinReply::soap("<ok/>"));
    auto f = fachada();
    f->SetTimeOutPorThread(true);
    f->SetTimeOut(5000);
    std::atomic<bool> travado{false};
    // Starts at a value the server's count will not reach, so the check for 0 below passes only if
    // the other thread stored its reading.
    std::size_t vistosDuranteATrava = 99;
    std::thread outro([&] {
        std::lock_guard trava(f->HttpSendCriticalSection());
        // Raised after the lock is taken. The loop below waits for it, otherwise Enviar could get
        // the lock first and nothing would be tested.
        travado = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // Read while the guard still holds the lock, which is released when the lambda ends.
        vistosDuranteATrava = s->requestCount(); // the worker waits for the lock
    });
    while (!travado)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    AnsiString msg("<x/>");
    // Waits for the other thread's 400 ms before the request goes out, well within the limit of
    // 5000 ms.
    EXPECT_EQ(f->Enviar(msg, q(s->baseUrl()) + QStringLiteral("/"), QStringLiteral("a")), AnsiString("<ok/>"));
    // The join comes before the reading is used: it makes the plain variable visible to this
    // thread without a race.
    outro.join();
    EXPECT_EQ(vistosDuranteATrava, 0u);
    EXPECT_EQ(s->requestCount(), 1u);
}

} // namespace
