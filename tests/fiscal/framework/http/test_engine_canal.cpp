// The request engine: transport errors and their codes, TLS versions, server and client
// certificates, time-outs, abort from another thread, proxy, trace.

#include "http_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <openssl/ssl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace httptest;
using qvrtest::StandinReply;
using Relogio = std::chrono::steady_clock;

namespace {

QString falhaDe(RIDOzWinReqResp &m, const AnsiString &corpo = AnsiString())
{
    QByteArray resposta;
    try {
        if (corpo.isEmpty())
            m.Execute(resposta);
        else
            m.Execute(corpo, resposta);
    } catch (const ERIDOzWinReqResp &e) {
        return e.Message();
    }
    return QString();
}

struct CasoDescricao {
    int codigo;
    const char *texto;
};

class DescricaoTest : public ::testing::TestWithParam<CasoDescricao> {};

TEST_P(DescricaoTest, DescreveOCodigo)
{
    RIDOzWinHTTPReqResp m;
    EXPECT_EQ(m.GetWinInetError(GetParam().codigo), QString::fromUtf8(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, DescricaoTest,
    ::testing::Values(
        CasoDescricao{0, ""}, CasoDescricao{12002, "Erro: 12002 - TimeOut de Requisição"},
        CasoDescricao{12007, "Erro: 12007 - O nome do servidor não pode ser resolvido"},
        CasoDescricao{12029, "Erro: 12029 - Conexão com o Servidor falhou"},
        CasoDescricao{12030, "Erro: 12030 - A conexão com o servidor foi redefinida ou encerrada, ou um protocolo "
                             "SSL incompatível foi encontrado"},
        CasoDescricao{12031, "Erro: 12031 - A conexão com o servidor foi redefinida"},
        CasoDescricao{12045, "Erro: 12045 - Certificado raiz não é confiável pelo provedor de confiança"},
        CasoDescricao{12057, "Erro: 12057 - Revogação do Certificado não pode ser verificada porque o servidor de "
                             "revogação está offline"},
        CasoDescricao{12157, "Erro: 12157 - Erro relacionado ao Canal Seguro"},
        CasoDescricao{12175, "Erro: 12175 - Um ou mais erros foram encontrados no certificado Secure Sockets Layer "
                             "(SSL) enviado pelo servidor"},
        CasoDescricao{12185, "Erro: 12185 - O contexto para o certificado de cliente SSL não tem uma chave privada "
                             "associada a ele. O certificado de cliente pode ter sido importado para o computador "
                             "sem a chave privada"},
        CasoDescricao{12186, "Erro: 12186 - Falha ao obter a Chave Privada do Certificado para comunicação segura"},
        CasoDescricao{12017, "Erro: 12017 - A operação foi cancelada"}, CasoDescricao{99, "Erro: 99 - "}));

// Each scenario is a server (or none) and the engine settings that make the exchange fail.
enum class Cenario { PortaFechada, NomeInexistente, Demora, Reset, RaizEstranha, NomeErrado, Vencido, SemCertificado,
                     CertificadoSemChave, VersaoRecusada };

struct CasoErro {
    Cenario cenario;
    std::vector<int> codigos; // accepted codes (a reset may be seen as either)
    const char *passo;
};

class ErroTest : public ::testing::TestWithParam<CasoErro> {};

TEST_P(ErroTest, FalhaComOCodigoDoTransporte)
{
    const CasoErro &c = GetParam();
    qvrtest::StandinOptions o;
    std::unique_ptr<qvrtest::HttpsStandin> s;
    QString url;
    switch (c.cenario) {
    case Cenario::PortaFechada: {
        auto t = servidor();
        url = q(t->baseUrl()) + QStringLiteral("/");
        t.reset(); // the port is closed now
        break;
    }
    case Cenario::NomeInexistente: url = QStringLiteral("https://servidor-inexistente.invalid/ws"); break;
    case Cenario::NomeErrado:
        o.certFile = certs().wrongNameCert;
        o.keyFile = certs().wrongNameKey;
        break;
    case Cenario::Vencido:
        o.certFile = certs().expiredCert;
        o.keyFile = certs().expiredKey;
        break;
    case Cenario::SemCertificado: o.clientCert = qvrtest::ClientCertMode::Required; break;
    case Cenario::VersaoRecusada: o.minTlsVersion = TLS1_3_VERSION; break;
    default: break;
    }
    if (url.isEmpty()) {
        s = servidor(o);
        url = q(s->baseUrl()) + QStringLiteral("/ws");
    }
    auto m = motor(url);
    if (c.cenario == Cenario::Demora) {
        s->enqueue([] { StandinReply r = StandinReply::soap("<tarde/>"); r.delay = std::chrono::seconds(5); return r; }());
        m->TimeOut = 1200; // the handshake of a loaded machine still ends inside it
    }
    if (c.cenario == Cenario::Reset)
        s->enqueue(StandinReply::reset());
    if (c.cenario == Cenario::RaizEstranha)
        m->CAFile = q(certs().otherCert); // trusts no issuer of the server
    if (c.cenario == Cenario::CertificadoSemChave) {
        m->CertContext = certificadoPEM();
        m->CertContext.ChavePEM.clear();
    }

    const auto inicio = Relogio::now();
    const QString msg = falhaDe(*m, AnsiString("<x/>"));
    ASSERT_FALSE(msg.isEmpty());
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.passo))) << msg.toStdString();
    const int codigo = m->InternalErrorCode();
    EXPECT_NE(std::find(c.codigos.begin(), c.codigos.end(), codigo), c.codigos.end()) << codigo << " " << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(m->GetWinInetError(codigo))) << msg.toStdString();
    EXPECT_EQ(m->HttpResultCode(), 0);
    if (c.cenario == Cenario::Demora) {
        EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(3));
    }
    if (c.cenario == Cenario::CertificadoSemChave) {
        EXPECT_EQ(s->requestCount() + static_cast<std::size_t>(s->handshakeFailures()), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Erros, ErroTest,
    ::testing::Values(
        CasoErro{Cenario::PortaFechada, {12029}, "Falha Enviando a Requisição. Erro: 12029 - "},
        CasoErro{Cenario::NomeInexistente, {12007}, "Falha Enviando a Requisição. Erro: 12007 - "},
        CasoErro{Cenario::Demora, {12002}, "Falha ao Receber Resposta. Erro: 12002 - TimeOut de Requisição"},
        CasoErro{Cenario::Reset, {12030, 12031}, "Falha ao Receber Resposta. Erro: 1203"},
        CasoErro{Cenario::RaizEstranha, {12045}, "Falha Enviando a Requisição. Erro: 12045 - "},
        CasoErro{Cenario::NomeErrado, {12175}, "Falha Enviando a Requisição. Erro: 12175 - "},
        CasoErro{Cenario::Vencido, {12175}, "Falha Enviando a Requisição. Erro: 12175 - "},
        CasoErro{Cenario::SemCertificado, {12157, 12030, 12031}, "Falha "},
        CasoErro{Cenario::CertificadoSemChave, {12185}, "Falha ajustando certificado na Conexão. Erro: 12185 - "},
        CasoErro{Cenario::VersaoRecusada, {12157}, "Falha Enviando a Requisição. Erro: 12157 - "}));

// ---------------------------------------------------------------------------------------------------
// TLS versions

struct CasoVersaoCanal {
    TSSLType tipo;
    int minServidor, maxServidor;
    bool inet;
    const char *negociada; // empty: the handshake fails
};

class VersaoCanalTest : public ::testing::TestWithParam<CasoVersaoCanal> {};

TEST_P(VersaoCanalTest, FixaAVersaoDoProtocolo)
{
    const CasoVersaoCanal &c = GetParam();
    qvrtest::StandinOptions o;
    o.minTlsVersion = c.minServidor;
    o.maxTlsVersion = c.maxServidor;
    auto s = servidor(o);
    const QString url = q(s->baseUrl()) + QStringLiteral("/");
    std::unique_ptr<RIDOzWinHTTPReqResp> m;
    if (c.inet)
        m = motor<RIDOzWinINetReqResp>(url);
    else
        m = motor(url);
    m->SSLType = c.tipo;
    const QString msg = falhaDe(*m);
    if (*c.negociada) {
        EXPECT_TRUE(msg.isEmpty()) << msg.toStdString();
        ASSERT_EQ(s->requestCount(), 1u);
        EXPECT_EQ(s->requests()[0].tlsVersion, c.negociada);
    } else {
        EXPECT_FALSE(msg.isEmpty());
        EXPECT_EQ(s->requestCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Versoes, VersaoCanalTest,
                         ::testing::Values(CasoVersaoCanal{LT_TLSv1_2, 0, 0, false, "TLSv1.2"},
                                           CasoVersaoCanal{LT_all, 0, 0, false, "TLSv1.3"},
                                           CasoVersaoCanal{LT_TLSv1_3, 0, 0, false, "TLSv1.3"},
                                           CasoVersaoCanal{LT_TLSv1_2, TLS1_3_VERSION, 0, false, ""},
                                           CasoVersaoCanal{LT_all, 0, TLS1_2_VERSION, false, "TLSv1.2"},
                                           CasoVersaoCanal{LT_TLSv1_2, 0, 0, true, "TLSv1.3"}));

// ---------------------------------------------------------------------------------------------------
// Client certificate

enum class Forma { Nenhum, PEM, PFX, Estranho };

struct CasoCliente {
    qvrtest::ClientCertMode modo;
    Forma forma;
    bool passa;
    bool apresentado;
};

class ClienteTest : public ::testing::TestWithParam<CasoCliente> {};

TEST_P(ClienteTest, ApresentaOCertificadoSoQuandoDefinido)
{
    const CasoCliente &c = GetParam();
    qvrtest::StandinOptions o;
    o.clientCert = c.modo;
    if (c.forma == Forma::Estranho)
        o.clientCaFile = certs().otherCert; // the server trusts no issuer of the company certificate
    auto s = servidor(o);
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    switch (c.forma) {
    case Forma::Nenhum: break;
    case Forma::PEM: m->CertContext = certificadoPEM(); break;
    case Forma::PFX: m->CertContext = certificadoPFX(); break;
    case Forma::Estranho: m->CertContext = certificadoPEM(); break;
    }
    const QString msg = falhaDe(*m);
    EXPECT_EQ(msg.isEmpty(), c.passa) << msg.toStdString();
    if (c.passa) {
        ASSERT_EQ(s->requestCount(), 1u);
        const std::string sujeito = s->requests()[0].clientCertSubject;
        if (c.apresentado) {
            EXPECT_NE(sujeito.find("EMPRESA TESTE LTDA:12345678000195"), std::string::npos) << sujeito;
        } else {
            EXPECT_EQ(sujeito, "");
        }
    } else {
        EXPECT_EQ(s->requestCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Clientes, ClienteTest,
                         ::testing::Values(CasoCliente{qvrtest::ClientCertMode::Optional, Forma::Nenhum, true, false},
                                           CasoCliente{qvrtest::ClientCertMode::Optional, Forma::PEM, true, true},
                                           CasoCliente{qvrtest::ClientCertMode::Optional, Forma::PFX, true, true},
                                           CasoCliente{qvrtest::ClientCertMode::Required, Forma::PEM, true, true},
                                           CasoCliente{qvrtest::ClientCertMode::Required, Forma::PFX, true, true},
                                           CasoCliente{qvrtest::ClientCertMode::Required, Forma::Nenhum, false, false},
                                           CasoCliente{qvrtest::ClientCertMode::Required, Forma::Estranho, false,
                                                       false}));

TEST(Cliente, SenhaErradaDoPFXFalhaAoObterAChave)
{
    auto s = servidor();
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    m->CertContext = certificadoPFX();
    m->CertContext.Senha = AnsiString("errada");
    const QString msg = falhaDe(*m);
    EXPECT_TRUE(msg.contains(QStringLiteral("Erro: 12186 - "))) << msg.toStdString();
    EXPECT_EQ(m->InternalErrorCode(), 12186);
}

TEST(Cliente, ContextoDoCertificadoViraPEM)
{
    TDFeCertContext vazio;
    EXPECT_TRUE(TReqRespCertificado::FromContext(vazio).IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Time-outs, abort

TEST(TimeOut, OMesmoValorValeParaTodosOsPassos)
{
    auto s = servidor();
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    m->TimeOut = 15000;
    EXPECT_TRUE(falhaDe(*m).isEmpty());
    const auto t = m->TimeOutsAplicados();
    EXPECT_EQ(t.Resolucao, 15000);
    EXPECT_EQ(t.Conexao, 15000);
    EXPECT_EQ(t.Envio, 15000);
    EXPECT_EQ(t.Recebimento, 15000);

    auto i = motor<RIDOzWinINetReqResp>(q(s->baseUrl()) + QStringLiteral("/"));
    i->TimeOut = 15000;
    EXPECT_TRUE(falhaDe(*i).isEmpty());
    EXPECT_EQ(i->TimeOutsAplicados().Resolucao, 0);
    EXPECT_EQ(i->TimeOutsAplicados().Recebimento, 15000);
}

TEST(Abortar, DeOutraThreadDuranteORecebimento)
{
    auto s = servidor();
    StandinReply r = StandinReply::soap("<tarde/>");
    r.delay = std::chrono::seconds(10);
    s->enqueue(r);
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    m->TimeOut = 20000;
    std::thread outra([&] {
        s->waitForRequests(1, std::chrono::seconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m->Abortar();
    });
    const auto inicio = Relogio::now();
    const QString msg = falhaDe(*m, AnsiString("<x/>"));
    outra.join();
    EXPECT_LT(Relogio::now() - inicio, std::chrono::seconds(3));
    EXPECT_EQ(msg, QStringLiteral("Falha ao Receber Resposta. Erro: 12017 - A operação foi cancelada"));
    EXPECT_EQ(m->InternalErrorCode(), 12017);

    // the engine is usable again afterwards
    s->enqueue(StandinReply::soap("<ok/>"));
    QByteArray resposta;
    m->Execute(resposta);
    EXPECT_EQ(resposta, QByteArray("<ok/>"));
}

// An abort that falls between two steps makes the next step fail.
class MotorQueAbortaNoCabecalho : public RIDOzWinHTTPReqResp {
protected:
    bool SetHeaderReq() override
    {
        Abortar();
        return RIDOzWinHTTPReqResp::SetHeaderReq();
    }
};

TEST(Abortar, OPassoSeguinteFalhaComConexaoAbortada)
{
    auto s = servidor();
    auto m = motor<MotorQueAbortaNoCabecalho>(q(s->baseUrl()) + QStringLiteral("/"));
    EXPECT_EQ(falhaDe(*m), QStringLiteral("Conexão foi abortada"));
    EXPECT_EQ(s->requestCount(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Proxy

TEST(Proxy, SemProxyConfiguradoUsaODoUsuario)
{
    auto proxy = servidorPlano();
    proxy->enqueue(StandinReply::soap("<via-proxy/>"));
    auto m = motor(QStringLiteral("http://servico.exemplo.test/ws?a=1"));
    const std::string entrada = "127.0.0.1:" + std::to_string(proxy->port());
    RIDOzWinReqResp::SetProxyUsuario([&] { return q(entrada); });
    QByteArray resposta;
    m->Execute(resposta);
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    EXPECT_EQ(m->ProxyHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m->ProxyPort, QString::number(proxy->port()));
    EXPECT_EQ(resposta, QByteArray("<via-proxy/>"));
    ASSERT_EQ(proxy->requestCount(), 1u);
    EXPECT_EQ(proxy->requests()[0].target, "http://servico.exemplo.test/ws?a=1");
    EXPECT_EQ(proxy->requests()[0].header("Host"), "servico.exemplo.test");
}

// The environment's proxy when no user entry is given: by the address's scheme, none for a host
// that no_proxy names, and never its credentials.
TEST(Proxy, DoAmbienteConformeEsquemaENoProxy)
{
    struct Ambiente {
        const char *nome;
        QByteArray antes;
        bool tinha;
    };
    std::vector<Ambiente> guardados;
    for (const char *n : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY",
                          "no_proxy", "NO_PROXY"}) {
        guardados.push_back({n, qgetenv(n), qEnvironmentVariableIsSet(n)});
        qunsetenv(n);
    }
    qputenv("https_proxy", "http://usuario:senha@proxy-seguro.test:3128/");
    qputenv("http_proxy", "proxy-plano.test:8080");
    qputenv("no_proxy", "localhost, .interno.test,sefaz.exemplo.test:443,[::1]");
    struct Caso {
        const char *host;
        bool seguro;
        const char *esperado;
    } casos[] = {
        {"nfe.fazenda.test", true, "proxy-seguro.test:3128"},
        {"nfe.fazenda.test", false, "proxy-plano.test:8080"},
        {"servidor.interno.test", true, ""},
        {"interno.test", false, ""},
        {"SEFAZ.Exemplo.test.", true, ""},
        {"homologacao.sefaz.exemplo.test", true, ""},
        {"outrasefaz.exemplo.test", true, "proxy-seguro.test:3128"},
        {"[::1]", true, ""},
        {"localhost", false, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RIDOzWinReqResp::ProxyDoAmbiente(QString::fromLatin1(c.host), c.seguro),
                  QString::fromLatin1(c.esperado))
            << c.host;
    qputenv("no_proxy", "*");
    EXPECT_EQ(RIDOzWinReqResp::ProxyDoAmbiente(QStringLiteral("nfe.fazenda.test"), true), QString());
    qunsetenv("no_proxy");
    qunsetenv("https_proxy");
    qputenv("all_proxy", "socorro.test:1080");
    EXPECT_EQ(RIDOzWinReqResp::ProxyDoAmbiente(QStringLiteral("nfe.fazenda.test"), true),
              QStringLiteral("proxy-plano.test:8080"));
    qunsetenv("http_proxy");
    EXPECT_EQ(RIDOzWinReqResp::ProxyDoAmbiente(QStringLiteral("nfe.fazenda.test"), false),
              QStringLiteral("socorro.test:1080"));
    qunsetenv("all_proxy");

    // The engine with no user entry goes through the environment's proxy.
    auto proxy = servidorPlano();
    proxy->enqueue(StandinReply::soap("<via-ambiente/>"));
    auto m = motor(QStringLiteral("http://servico.exemplo.test/ws"));
    RIDOzWinReqResp::SetProxyUsuario(nullptr);
    qputenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy->port())).c_str());
    QByteArray resposta;
    m->Execute(resposta);
    qputenv("no_proxy", "exemplo.test");
    auto direto = motor(QStringLiteral("http://servico.exemplo.test/ws"));
    RIDOzWinReqResp::SetProxyUsuario(nullptr);
    direto->TimeOut = 2000;
    QString falha;
    try {
        QByteArray r;
        direto->Execute(r);
    } catch (const std::exception &e) {
        falha = QString::fromUtf8(e.what());
    }
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    for (const auto &g : guardados)
        if (g.tinha)
            qputenv(g.nome, g.antes);
        else
            qunsetenv(g.nome);
    EXPECT_EQ(resposta, QByteArray("<via-ambiente/>"));
    EXPECT_EQ(m->ProxyPort, QString::number(proxy->port()));
    ASSERT_EQ(proxy->requestCount(), 1u);
    EXPECT_EQ(proxy->requests()[0].target, "http://servico.exemplo.test/ws");
    // Named in no_proxy, the host is asked directly (and does not exist): the proxy saw nothing more.
    EXPECT_TRUE(direto->ProxyHost.isEmpty());
    EXPECT_FALSE(falha.isEmpty());
    EXPECT_EQ(proxy->requestCount(), 1u);
}

TEST(Proxy, CredenciaisDoProxySaoEnviadasAoProxy)
{
    auto proxy = servidorPlano();
    auto m = motor(QStringLiteral("http://servico.exemplo.test/"));
    m->ProxyHost = QStringLiteral("127.0.0.1");
    m->ProxyPort = QString::number(proxy->port());
    m->ProxyUser = QStringLiteral("joao");
    m->ProxyPass = QStringLiteral("segredo");
    QByteArray resposta;
    m->Execute(resposta);
    ASSERT_EQ(proxy->requestCount(), 1u);
    // "joao:segredo" in Base64
    EXPECT_EQ(proxy->requests()[0].header("Proxy-Authorization"), "Basic am9hbzpzZWdyZWRv");
}

// ---------------------------------------------------------------------------------------------------
// Trace

TEST(Rastro, DesligadoNaoGravaNada)
{
    QTemporaryDir dir;
    auto s = servidor();
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/"));
    QByteArray resposta;
    m->Execute(resposta);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m->LogFile.isEmpty());
}

TEST(Rastro, LigadoGravaSoParaODonoESemCredenciais)
{
    QTemporaryDir dir;
    auto s = servidor();
    s->enqueue(StandinReply::soap("<resposta/>"));
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/ws"));
    m->LogFile = dir.filePath(QStringLiteral("rastro.log"));
    m->HeaderReq.AddHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer segredo-do-token"));
    QByteArray resposta;
    m->Execute(AnsiString("<pedido/>"), resposta);

    struct stat st {};
    ASSERT_EQ(::stat(m->LogFile.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(m->LogFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral(" - OpenSession, URL: ") + q(s->baseUrl()) + QStringLiteral("/ws")));
    EXPECT_TRUE(texto.contains(QStringLiteral("OpenRequest, Method: POST, URI: /ws, UseSSL: True")));
    EXPECT_TRUE(texto.contains(QStringLiteral("  SendData: 9 bytes")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<resposta/>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Authorization: ***")));
    EXPECT_FALSE(texto.contains(QStringLiteral("segredo-do-token")));
    const QRegularExpression hora(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d - "),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(hora.match(texto).hasMatch());
}

} // namespace
