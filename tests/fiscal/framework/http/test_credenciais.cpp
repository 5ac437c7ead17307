// Credentials never reach a trace or a message, bodies are traced only with the trace on, and an
// answer beyond the size limit is refused.

#include "fiscal/framework/ssl/mascara.h"
#include "http_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace httptest;
using qvrtest::StandinReply;

namespace {

TEST(Mascara, UrlsECabecalhos)
{
    struct Caso {
        const char *de;
        const char *para;
    };
    const Caso urls[] = {
        {"https://usuario:segredo@h.invalid:8443/ws?a=1", "https://***@h.invalid:8443/ws?a=1"},
        {"https://h.invalid/ws?token=abc&x=2&api_key=k1#f", "https://h.invalid/ws?token=***&x=2&api_key=***#f"},
        {"https://h.invalid/ws?Senha=s&chaveAcesso=c", "https://h.invalid/ws?Senha=***&chaveAcesso=***"},
        {"https://h.invalid/a@b", "https://h.invalid/a@b"},
        {"https://h.invalid/ws", "https://h.invalid/ws"},
        {"proxy.invalid:3128", "proxy.invalid:3128"},
    };
    for (const Caso &c : urls)
        EXPECT_EQ(dfessl::MascararURL(QString::fromLatin1(c.de)), QString::fromLatin1(c.para)) << c.de;
    EXPECT_EQ(dfessl::MascararCabecalhos(QStringLiteral("Host: h\r\nX-Api-Key: k\r\nCookie: s=1\r\nProxy-Authorization: B x\r\nSOAPAction: \"a\"")),
              QStringLiteral("Host: h\r\nX-Api-Key: ***\r\nCookie: ***\r\nProxy-Authorization: ***\r\nSOAPAction: \"a\""));
}

TEST(Rastro, SegredosPlantadosNaoAparecem)
{
    QTemporaryDir dir;
    auto s = servidor();
    StandinReply r = StandinReply::soap("<resposta/>");
    r.headers.push_back({"Set-Cookie", "sessao=cookie-secreto"});
    s->enqueue(r);
    auto m = motor(q(s->baseUrl()) + QStringLiteral("/ws?token=token-secreto&nada=1&apikey=chave-secreta"));
    m->LogFile = dir.filePath(QStringLiteral("rastro.log"));
    m->HeaderReq.AddHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer auth-secreto"));
    m->HeaderReq.AddHeader(QStringLiteral("X-Auth-Token"), QStringLiteral("xauth-secreto"));
    m->HeaderReq.AddHeader(QStringLiteral("Cookie"), QStringLiteral("c=biscoito-secreto"));
    QByteArray resposta;
    m->Execute(AnsiString("<pedido/>"), resposta);
    QFile f(m->LogFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    for (const char *segredo : {"token-secreto", "chave-secreta", "auth-secreto", "xauth-secreto", "biscoito-secreto",
                                "cookie-secreto"})
        EXPECT_FALSE(texto.contains(QLatin1String(segredo))) << segredo;
    EXPECT_TRUE(texto.contains(QLatin1String("nada=1")));
    EXPECT_TRUE(texto.contains(QLatin1String("<pedido/>")));
    EXPECT_TRUE(texto.contains(QLatin1String("<resposta/>")));
}

TEST(Mensagens, EnderecoComSenhaNaoApareceNoErro)
{
    auto s = servidorPlano();
    s->setDefault(StandinReply::soap("<falha/>", 500));
    TDFeSSL f;
    f.SetSSLHttpLib(httpWinHttp);
    f.SetUseCertificateHTTP(false);
    AnsiString msg("<x/>");
    QString erro;
    QString url = q(s->baseUrl()) + QStringLiteral("/ws?chave=chave-da-url");
    url.replace(QLatin1String("http://"), QLatin1String("http://fulano:senha-da-url@"));
    try {
        f.Enviar(msg, url, QStringLiteral("urn:a"));
    } catch (const DURIvOReDedodadur &e) {
        erro = e.Message();
    }
    EXPECT_TRUE(erro.contains(QLatin1String("Erro HTTP: 500"))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QLatin1String("senha-da-url")));
    EXPECT_FALSE(erro.contains(QLatin1String("chave-da-url")));

    // the certificate download shows no password of its address either
    TDFeSSL d;
    d.SetSSLCryptLib(cryOpenSSL);
    d.SetURLPFX(QStringLiteral("https://fulano:senha-do-pfx@127.0.0.1:1/certificado.pfx?token=token-do-pfx"));
    QString erroPfx;
    try {
        d.CarregarCertificado();
    } catch (const DURIvOReDedodadur &e) {
        erroPfx = e.Message();
    }
    EXPECT_FALSE(erroPfx.isEmpty());
    EXPECT_FALSE(erroPfx.contains(QLatin1String("senha-do-pfx"))) << erroPfx.toStdString();
    EXPECT_FALSE(erroPfx.contains(QLatin1String("token-do-pfx"))) << erroPfx.toStdString();
}

TEST(Resposta, AlemDoLimiteERecusada)
{
    auto s = servidorPlano();
    s->setDefault(StandinReply::soap(std::string(17u << 20, 'x')));  // just over the 16 MiB default
    TDFeSSL f;
    f.SetSSLHttpLib(httpWinHttp);
    f.SetUseCertificateHTTP(false);
    f.SetTimeOut(20000);
    EXPECT_EQ(f.TamanhoMaximoResposta(), 16 * 1024 * 1024);
    AnsiString msg("<x/>");
    QString erro;
    try {
        const AnsiString r = f.Enviar(msg, q(s->baseUrl()) + QStringLiteral("/ws"), QStringLiteral("urn:a"));
        erro = QStringLiteral("recebido: %1").arg(r.size());
    } catch (const DURIvOReDedodadur &e) {
        erro = e.Message();
    }
    EXPECT_TRUE(erro.contains(QLatin1String("maior que o limite"))) << erro.left(300).toStdString();
    EXPECT_LT(erro.size(), 2000); // no body in the message
    EXPECT_TRUE(f.SSLHttpClass().DataResp.isEmpty());

    // a smaller answer within a smaller setting passes, one byte over does not
    s->setDefault(StandinReply::soap(std::string(1000, 'y')));
    f.SetTamanhoMaximoResposta(1000);
    EXPECT_EQ(f.Enviar(msg, q(s->baseUrl()) + QStringLiteral("/ws"), QStringLiteral("urn:a")).size(), 1000);
    f.SetTamanhoMaximoResposta(999);
    EXPECT_THROW(f.Enviar(msg, q(s->baseUrl()) + QStringLiteral("/ws"), QStringLiteral("urn:a")), DURIvOReDedodadur);
}

} // namespace
