// The engine keeps its connection alive between exchanges: one TLS handshake per endpoint while the
// settings stay, a connection the server closed opened again, a request the server received never
// sent twice when its connection breaks, other settings (client certificate, CA) never served by a
// kept connection.

#include "http_fixture.h"

#include <chrono>
#include <thread>

using namespace httptest;
using qvrtest::StandinReply;

namespace {

std::unique_ptr<qvrtest::HttpsStandin> servidorMantido(qvrtest::ClientCertMode cert = qvrtest::ClientCertMode::None)
{
    qvrtest::StandinOptions o;
    o.keepAlive = true;
    o.clientCert = cert;
    auto s = servidor(o);
    s->setDefault(StandinReply::soap("<ok/>"));
    return s;
}

QByteArray trocar(RIDOzWinReqResp &m, const char *corpo = "<pedido/>")
{
    QByteArray resposta;
    m.Execute(AnsiString(corpo), resposta);
    return resposta;
}

// Waits up to two seconds for `pronto`.
template <typename Fn>
bool esperar(Fn pronto)
{
    for (int i = 0; i < 200 && !pronto(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pronto();
}

} // namespace

TEST(Conexao, UmaNegociacaoParaVariasTrocasNoMesmoEndereco)
{
    auto s = servidorMantido(qvrtest::ClientCertMode::Required);
    auto m = motor(q(s->baseUrl() + "/ws"));
    m->CertContext = certificadoPEM();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(trocar(*m), "<ok/>");
    EXPECT_EQ(s->requestCount(), 5u);
    EXPECT_EQ(s->handshakes(), 1);
    for (const auto &r : s->requests())
        EXPECT_NE(r.clientCertSubject.find("EMPRESA TESTE LTDA"), std::string::npos);
}

TEST(Conexao, FechadaPeloServidorEAbertaDeNovo)
{
    auto s = servidorMantido();
    auto m = motor(q(s->baseUrl() + "/ws"));
    EXPECT_EQ(trocar(*m), "<ok/>");
    StandinReply fecha = StandinReply::soap("<fim/>");
    fecha.closeAfter = true;
    s->enqueue(fecha);
    EXPECT_EQ(trocar(*m), "<fim/>");
    EXPECT_EQ(trocar(*m), "<ok/>");
    // the server closed while the connection was idle on the client's side
    s->enqueue(fecha);
    EXPECT_EQ(trocar(*m), "<fim/>");
    ASSERT_TRUE(esperar([&] { return s->connectionsOpen() == 0; }));
    EXPECT_EQ(trocar(*m), "<ok/>");
    EXPECT_EQ(s->requestCount(), 5u);
    EXPECT_EQ(s->handshakes(), 3);
}

TEST(Conexao, RequisicaoRecebidaEConexaoRedefinidaNaoVaiDeNovo)
{
    auto s = servidorMantido();
    auto m = motor(q(s->baseUrl() + "/ws"));
    EXPECT_EQ(trocar(*m), "<ok/>");
    s->enqueue(StandinReply::reset());
    QByteArray resposta;
    EXPECT_THROW(m->Execute(AnsiString("<segundo/>"), resposta), ERIDOzWinReqResp);
    EXPECT_EQ(m->InternalErrorCode(), ReqRespErro::ConexaoEncerrada);
    EXPECT_EQ(trocar(*m), "<ok/>");
    const auto pedidos = s->requests();
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[1].body, "<segundo/>");
    EXPECT_EQ(pedidos[2].body, "<pedido/>");
}

TEST(Conexao, OutroCertificadoOuOutraAutoridadeAbremOutraConexao)
{
    auto s = servidorMantido(qvrtest::ClientCertMode::Optional);
    auto m = motor(q(s->baseUrl() + "/ws"));
    EXPECT_EQ(trocar(*m), "<ok/>");
    m->CertContext = certificadoPEM();
    EXPECT_EQ(trocar(*m), "<ok/>");
    EXPECT_EQ(trocar(*m), "<ok/>");
    m->CertContext.Clear();
    EXPECT_EQ(trocar(*m), "<ok/>");
    const auto pedidos = s->requests();
    ASSERT_EQ(pedidos.size(), 4u);
    EXPECT_TRUE(pedidos[0].clientCertSubject.empty());
    EXPECT_FALSE(pedidos[1].clientCertSubject.empty());
    EXPECT_FALSE(pedidos[2].clientCertSubject.empty());
    EXPECT_TRUE(pedidos[3].clientCertSubject.empty());
    EXPECT_EQ(s->handshakes(), 3);

    // a CA that does not hold the server's chain is checked, not skipped for the kept connection
    m->CAFile = q(certs().clientCert);
    QByteArray resposta;
    EXPECT_THROW(m->Execute(AnsiString("<pedido/>"), resposta), ERIDOzWinReqResp);
    EXPECT_EQ(m->InternalErrorCode(), ReqRespErro::RaizNaoConfiavel);
}
