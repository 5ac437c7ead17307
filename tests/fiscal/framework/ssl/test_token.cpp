// A3 certificates: a SoftHSM2 token made for the run holds the company's key and certificate; the
// facade finds the certificate by serial number on it, signs NF-e and events that xmlsec1 accepts
// (the same signatures as with the PFX of the same key), presents it as TLS client certificate,
// and refuses a wrong PIN, a missing module and a cancelled prompt with their messages.
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/ssl/dfessl_pkcs11.h"
#include "fiscal/framework/ssl/dfessl_wincrypt.h"
#include "ssl_fixture.h"
#include "support/https/https_standin.h"
#include "support/token_softhsm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ssltest;

namespace {

const QString kSerie = QStringLiteral("8A2F00C31D4E5B6A");
const QString kPin = QStringLiteral("4321");

int verificarComXmlsec(const QByteArray &assinado, const QString &elemento)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("v.xml"));
    gravarArquivo(arq, assinado);
    return executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                certs().path(QStringLiteral("ca.pem")), QStringLiteral("--id-attr:Id"),
                                                QStringLiteral("http://www.portalfiscal.inf.br/nfe:") + elemento, arq})
        .rc;
}

class TokenA3 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta = new QTemporaryDir;
        modulo = qvrtest::criarTokenSoftHSM(pasta->path(), certs().path(QStringLiteral("empresa.key")),
                                            certs().path(QStringLiteral("empresa.pem")), kPin, QStringLiteral("QVR-A3"), &erro);
        if (!modulo.isEmpty())
            dfessl::SetModuloPKCS11(modulo);
    }
    static void TearDownTestSuite()
    {
        dfessl::SetModuloPKCS11(QString());
        qunsetenv("SOFTHSM2_CONF");
        delete pasta;
        pasta = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(modulo.isEmpty()) << erro.toStdString();
        // An empty store: the certificate is only on the token.
        TDFeCertStore::SetPastaRaiz(raiz.path());
        QDir().mkpath(TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My")));
        dfessl::SetModuloPKCS11(modulo);
        dfessl::SetPedirPINToken({});
    }
    void TearDown() override
    {
        TDFeCertStore::SetPastaRaiz(QString());
        dfessl::SetPedirPINToken({});
    }
    static void doToken(TDFeSSL &ssl, const QString &pin = kPin)
    {
        ssl.SetSSLCryptLib(cryWinCrypt);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetNumeroSerie(kSerie);
        ssl.SetSenha(AnsiString(pin.toUtf8()));
    }

    static QString modulo;
    static QString erro;
    static QTemporaryDir *pasta;
    QTemporaryDir raiz;
};

QString TokenA3::modulo;
QString TokenA3::erro;
QTemporaryDir *TokenA3::pasta = nullptr;

TEST_F(TokenA3, AssinaNFeEEventoComoOPFXDaMesmaChave)
{
    TDFeSSL token, pfx;
    doToken(token);
    configurar(pfx, cryWinCrypt);
    token.CarregarCertificado();
    EXPECT_EQ(token.DadosCertificado().Tipo, tpcA3);
    EXPECT_EQ(token.CertCNPJ(), QStringLiteral("12345678000195"));
    EXPECT_EQ(mensagemDe([&] { token.SSLCryptClass().GetCertPFXData(); }),
              QStringLiteral("Certificado não permite Exportar Chave Privada."));

    const QByteArray nfe = nfeAmostra(2);
    const QByteArray assinada = token.Assinar(AnsiString(nfe), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    EXPECT_EQ(verificarComXmlsec(assinada, QStringLiteral("infNFe")), 0);
    EXPECT_EQ(assinada, pfx.Assinar(AnsiString(nfe), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes());

    const QByteArray evento = "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento "
                              "Id=\"ID1101113526121234567800019555001000000001100000001101\"><tpEvento>110111</tpEvento>"
                              "<nSeqEvento>1</nSeqEvento></infEvento></evento>";
    const QByteArray evAssinado = token.Assinar(AnsiString(evento), QStringLiteral("evento"), QStringLiteral("infEvento")).bytes();
    EXPECT_EQ(verificarComXmlsec(evAssinado, QStringLiteral("infEvento")), 0);
    EXPECT_EQ(evAssinado, pfx.Assinar(AnsiString(evento), QStringLiteral("evento"), QStringLiteral("infEvento")).bytes());

    // The listing shows the token's certificate as A3.
    TDFeSSL lista;
    lista.SetSSLCryptLib(cryWinCrypt);
    lista.LerCertificadosStore();
    ASSERT_EQ(lista.ListaCertificados().Count(), 1);
    EXPECT_EQ(lista.ListaCertificados().Objects(0)->NumeroSerie, kSerie);
    EXPECT_EQ(lista.ListaCertificados().Objects(0)->Tipo, tpcA3);
}

TEST_F(TokenA3, CertificadoDoClienteNaConexaoTLS)
{
    qvrtest::StandinOptions o;
    o.certFile = certs().path(QStringLiteral("server.pem")).toStdString();
    o.keyFile = certs().path(QStringLiteral("server.key")).toStdString();
    o.clientCaFile = certs().path(QStringLiteral("ca.pem")).toStdString();
    o.clientCert = qvrtest::ClientCertMode::Required;
    qvrtest::HttpsStandin s(o);
    s.start();
    s.setDefault(qvrtest::StandinReply::soap("<r/>"));
    const QString url = QString::fromStdString(s.baseUrl()) + QStringLiteral("/ws");

    TDFeSSL f;
    doToken(f);
    f.SetSSLHttpLib(httpWinHttp);
    f.SetArquivoCA(certs().path(QStringLiteral("ca.pem")));
    f.SetUseCertificateHTTP(true);
    AnsiString msg("<x/>");
    ASSERT_NO_THROW(f.Enviar(msg, url, QStringLiteral("a")));
    ASSERT_EQ(s.requestCount(), 1u);
    EXPECT_NE(s.requests()[0].clientCertSubject.find("EMPRESA TESTE LTDA"), std::string::npos);

    // A wrong PIN: its message, the password dropped, nothing sent.
    TDFeSSL errado;
    doToken(errado, QStringLiteral("0000"));
    errado.SetSSLHttpLib(httpWinHttp);
    errado.SetArquivoCA(certs().path(QStringLiteral("ca.pem")));
    errado.SetUseCertificateHTTP(true);
    AnsiString outra("<x/>");
    f.DescarregarCertificado(); // the PIN given above is withdrawn with it
    EXPECT_EQ(mensagemDe([&] { errado.Enviar(outra, url, QStringLiteral("a")); }),
              QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
    EXPECT_TRUE(errado.Senha().isEmpty());
    EXPECT_EQ(s.requestCount(), 1u);
}

TEST_F(TokenA3, PinPedidoModuloAusenteEChaveForaDoToken)
{
    // No password: the prompt answers, once per process and certificate.
    int pedidos = 0;
    QString tokenPedido;
    dfessl::SetPedirPINToken([&](const QString &token, const QString &) -> std::optional<QByteArray> {
        ++pedidos;
        tokenPedido = token;
        return kPin.toUtf8();
    });
    {
        TDFeSSL a, b;
        doToken(a, QString());
        doToken(b, QString());
        a.CarregarCertificado();
        b.CarregarCertificado();
        EXPECT_EQ(pedidos, 1);
        EXPECT_EQ(tokenPedido, QStringLiteral("QVR-A3"));
    }
    // Cancelled prompt.
    dfessl::SetPedirPINToken([](const QString &, const QString &) { return std::optional<QByteArray>(); });
    TDFeSSL c;
    doToken(c, QString());
    EXPECT_EQ(mensagemDe([&] { c.CarregarCertificado(); }),
              QStringLiteral("Certificado Série: \"8A2F00C31D4E5B6A\", informe o PIN do token \"QVR-A3\" para usar o "
                             "certificado A3."));

    // A module that is not there.
    dfessl::SetModuloPKCS11(QStringLiteral("/nao/existe/libtoken.so"));
    TDFeSSL d;
    doToken(d);
    EXPECT_EQ(mensagemDe([&] { d.CarregarCertificado(); }),
              QStringLiteral("Módulo PKCS#11 do token não pôde ser carregado: /nao/existe/libtoken.so. Verifique o caminho "
                             "do módulo do token (Certificado/ModuloPKCS11)."));
    dfessl::SetModuloPKCS11(modulo);

    // The store lists a certificate whose key is on no token of the module.
    QFile::copy(certs().path(QStringLiteral("a3-somente-cert.pfx")),
                TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My")) + QStringLiteral("/a3.pfx"));
    QFile::setPermissions(TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My")) + QStringLiteral("/a3.pfx"),
                          QFile::ReadOwner | QFile::WriteOwner);
    TDFeSSL e;
    doToken(e);
    e.SetNumeroSerie(QStringLiteral("1200AB"));
    EXPECT_EQ(mensagemDe([&] { e.CarregarCertificado(); }), QStringLiteral("Certificado Série: \"1200AB\", não encontrado!"));
    e.SetNumeroSerie(kSerie);
    e.CarregarCertificado(); // the store's entry has no key: the token's is used
    EXPECT_EQ(e.DadosCertificado().Tipo, tpcA3);
}

} // namespace

namespace {

// The token pulled out mid-run (its store moved away) and put back: while it is out every signature
// says to connect it; once back, the next signature opens its session again, on the object that
// signed before and on a new one alike, without a restart.
TEST_F(TokenA3, TokenRetiradoEDevolvidoSemReiniciar)
{
    const QString tokens = QDir(pasta->path()).filePath(QStringLiteral("tokens"));
    const QString fora = QDir(pasta->path()).filePath(QStringLiteral("tokens-fora"));
    const QByteArray nfe = nfeAmostra(2);
    TDFeSSL mesmo;
    doToken(mesmo);
    mesmo.CarregarCertificado();
    const auto assinar = [&](TDFeSSL &t, QByteArray *saida = nullptr) {
        return mensagemDe([&] {
            const QByteArray a = t.Assinar(AnsiString(nfe), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
            if (saida)
                *saida = a;
        });
    };
    const auto novo = [&](QByteArray *saida = nullptr) {
        TDFeSSL t;
        doToken(t);
        return mensagemDe([&] {
            t.CarregarCertificado();
            const QByteArray a = t.Assinar(AnsiString(nfe), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
            if (saida)
                *saida = a;
        });
    };
    const QString semErro = QStringLiteral("<nenhuma exceção>");
    ASSERT_EQ(assinar(mesmo), semErro);
    ASSERT_TRUE(QDir().rename(tokens, fora));
    for (const QString &m : {assinar(mesmo), novo()})
        EXPECT_TRUE(m.startsWith(QStringLiteral("Conecte o token ou o cartão do certificado"))) << m.toStdString();
    ASSERT_TRUE(QDir().rename(fora, tokens));
    QByteArray a, b;
    EXPECT_EQ(assinar(mesmo, &a), semErro);
    EXPECT_EQ(novo(&b), semErro);
    EXPECT_EQ(verificarComXmlsec(a, QStringLiteral("infNFe")), 0);
    EXPECT_EQ(a, b);
}

}  // namespace
