// The certificate downloaded from an address, with the PFX file as its cache.

#include "ssl_fixture.h"

#include "https_standin.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace ssltest;

namespace {

// Fixture with a local HTTPS server and a cache path inside a temporary directory. A test calls
// iniciar first, because servidor is null and url is empty until then. After that responder fixes
// the reply, prepararCache can plant an older file, configurar points a facade at both, and
// mensagem runs the load.
class Download : public ::testing::Test {
protected:
    void iniciar(const char *cert = "server", const char *chave = "server")
    {
        qvrtest::StandinOptions o;
        o.certFile = certs().path(QString::fromLatin1(cert) + QStringLiteral(".pem")).toStdString();
        o.keyFile = certs().path(QString::fromLatin1(chave) + QStringLiteral(".key")).toStdString();
        // Assigning a new server destroys the previous one, so a test can call iniciar again with
        // another certificate. The address is then read again from the new server.
        servidor = std::make_unique<qvrtest::HttpsStandin>(o);
        servidor->start();
        url = QString::fromStdString(servidor->baseUrl()) + QStringLiteral("/certificado.pfx");
    }
    void responder(const QByteArray &corpo, int status = 200)
    {
        qvrtest::StandinReply r;
        r.status = status;
        r.body = corpo.toStdString();
        servidor->setDefault(r);
    }
    void prepararCache(const char *pfx, int diasAtras)
    {
        // QFile::copy does not overwrite, so without this removal a second row would keep the file
        // of the first.
        QFile::remove(cache);
        QFile::copy(certs().path(QString::fromLatin1(pfx)), cache);
        ::chmod(QFile::encodeName(cache).constData(), 0600);
        // The file's age is faked through its times, so this must come after the copy. With
        // diasAtras 1 the cache looks written yesterday at this hour, with 0 just now.
        const time_t t = QDateTime::currentDateTime().addDays(-diasAtras).toSecsSinceEpoch();
        struct utimbuf tempos {t, t};
        ::utime(QFile::encodeName(cache).constData(), &tempos);
    }
    void configurar(TDFeSSL &ssl, TSSLCryptLib lib = cryWinCrypt)
    {
        ssl.SetSSLCryptLib(lib);
        ssl.SetArquivoCA(certs().path(QStringLiteral("ca.pem")));
        ssl.SetURLPFX(url);
        ssl.SetArquivoPFX(cache);
        ssl.SetSenha(AnsiString(certs().senha));
    }
    // Turns the outcome of a load into a string: the exception's message, or an empty one on
    // success. Any other exception type passes through and fails the test.
    QString mensagem(TDFeSSL &ssl)
    {
        try {
            ssl.CarregarCertificado();
        } catch (const DURIvOReDedodadur &e) {
            return e.Message();
        }
        return QString();
    }

    // Must stay declared before cache, whose initializer calls dir.filePath; members are
    // initialized in declaration order.
    QTemporaryDir dir;
    QString cache = dir.filePath(QStringLiteral("cache.pfx"));
    std::unique_ptr<qvrtest::HttpsStandin> servidor;
    QString url;
};

} // namespace

TEST_F(Download, SemCacheBaixaEGravaSomenteParaODono)
{
    iniciar();
    const QByteArray pfx = lerArquivo(certs().path(QStringLiteral("empresa.pfx")));
    responder(pfx);
    for (TSSLCryptLib lib : {cryWinCrypt, cryOpenSSL}) {
        // Each round starts without a cache, so each back-end has to download for itself. That is
        // where the two requests counted after the loop come from.
        QFile::remove(cache);
        TDFeSSL ssl;
        configurar(ssl, lib);
        EXPECT_EQ(mensagem(ssl), QString());
        EXPECT_TRUE(ssl.CertificadoLido());
        EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("12345678000195"));
        EXPECT_TRUE(ssl.UseCertificateHTTP());
        // The cache holds the served bytes unchanged, not a re-encoded PFX.
        EXPECT_EQ(lerArquivo(cache), pfx);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cache).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(servidor->requestCount(), 2u);
    // UseCertificateHTTP is on, yet the request carries no client certificate: the certificate is
    // the very thing being fetched.
    EXPECT_TRUE(servidor->requests().front().clientCertSubject.empty());
}

TEST_F(Download, CacheBomOuVencendo)
{
    iniciar();
    // One row: the cached file and its age in days, the file the server offers, the requests
    // expected, and either the CNPJ loaded or the error text. An empty erro means the load must
    // succeed.
    struct Caso {
        const char *cache;
        int diasAtras;
        const char *servidor;
        std::size_t pedidos;
        const char *cnpj;
        const char *erro;
    };
    // In the last row the cache is due for renewal, so one request is made, but the PFX that
    // arrives belongs to another CNPJ. The load fails and the old cache stays as it was.
    const Caso casos[] = {
        {"venc20.pfx", 1, "empresa.pfx", 0, "12345678000195", ""},  // 20 days left: kept
        {"venc10.pfx", 0, "empresa.pfx", 0, "12345678000195", ""},  // 10 days, written today: kept
        {"venc10.pfx", 1, "empresa.pfx", 1, "12345678000195", ""},  // 10 days, yesterday: downloaded
        {"venc10.pfx", 1, "venc10-outra.pfx", 1, "", "CNPJ do Certificado obtido de %1 é diferente do CNPJ atual"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cache);
        prepararCache(c.cache, c.diasAtras);
        const QByteArray antes = lerArquivo(cache);
        const QByteArray corpo = lerArquivo(certs().path(QString::fromLatin1(c.servidor)));
        responder(corpo);
        // The server is shared by all rows, so its count is reset to make pedidos the number for
        // this row alone.
        servidor->clearRecords();
        TDFeSSL ssl;
        configurar(ssl);
        const QString erro = mensagem(ssl);
        EXPECT_EQ(erro, *c.erro ? QString::fromUtf8(c.erro).arg(url) : QString());
        EXPECT_EQ(servidor->requestCount(), c.pedidos);
        if (*c.erro) {
            EXPECT_FALSE(ssl.CertificadoLido());
            EXPECT_EQ(lerArquivo(cache), antes);
        } else {
            EXPECT_EQ(ssl.CertCNPJ(), QString::fromLatin1(c.cnpj));
            // With one request the cache must now equal the served body; with none it must still
            // hold the bytes read before the load.
            EXPECT_EQ(lerArquivo(cache), c.pedidos ? corpo : antes);
        }
    }
}

TEST_F(Download, RespostasRuins)
{
    iniciar();
    struct Caso {
        QByteArray corpo;
        int status;
        const char *erro;
    };
    // A bad status is reported with its number. With status 200 an empty body and a body that is
    // not a PFX give the same message, and in no case is a cache file left behind.
    const Caso casos[] = {
        {"nada", 404, "Http erro 404, baixando Certificado de %1"},
        {"", 200, "Certificado obtido de %1 é inválido"},
        {"isto nao e um pfx", 200, "Certificado obtido de %1 é inválido"},
    };
    for (const Caso &c : casos) {
        responder(c.corpo, c.status);
        QFile::remove(cache);
        TDFeSSL ssl;
        configurar(ssl);
        EXPECT_EQ(mensagem(ssl), QString::fromUtf8(c.erro).arg(url));
        EXPECT_FALSE(ssl.CertificadoLido());
        EXPECT_FALSE(QFile::exists(cache));
    }
}

TEST_F(Download, SomenteHTTPSComServidorVerificado)
{
    // plain HTTP is refused before anything is sent
    {
        iniciar();
        TDFeSSL ssl;
        configurar(ssl);
        // Only the scheme changes, host and port stay those of the running server, so a request
        // sent in spite of the rule would have somewhere to go.
        QString http = url;
        http.replace(QStringLiteral("https://"), QStringLiteral("http://"));
        ssl.SetURLPFX(http);
        EXPECT_EQ(mensagem(ssl), QStringLiteral("Endereço do Certificado deve usar https: %1").arg(http));
        EXPECT_EQ(servidor->requestCount(), 0u);
    }
    // a server whose certificate does not verify gets no request
    for (const char *nome : {"server-wrongname", "server-expired"}) {
        iniciar(nome, nome);
        responder(lerArquivo(certs().path(QStringLiteral("empresa.pfx"))));
        QFile::remove(cache);
        TDFeSSL ssl;
        configurar(ssl);
        // Status 0 stands for no HTTP response at all. Only the start is compared, as the text
        // after the line break is the connection's own error detail.
        EXPECT_TRUE(mensagem(ssl).startsWith(QStringLiteral("Http erro 0, baixando Certificado de %1\r\n").arg(url))) << nome;
        EXPECT_EQ(servidor->requestCount(), 0u) << nome;
        EXPECT_FALSE(QFile::exists(cache));
    }
}
