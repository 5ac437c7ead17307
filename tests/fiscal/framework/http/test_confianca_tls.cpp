// TLS to the authorities trusts the system bundle plus the trust folder's pinned roots: a server
// chained to a root that only the folder holds is reached, one whose root only the system bundle
// holds (its place set by SSL_CERT_FILE) is still reached with the folder present, and a chain
// ending in a root neither holds fails saying, in Portuguese, which root and how to import it.
#include "fiscal/framework/ssl/confianca.h"
#include "http_fixture.h"

#include <QTemporaryDir>

using namespace httptest;

namespace {

class ConfiancaTls : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto &t = qvrtest::trustCerts();
        pasta = {dir.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
        pasta.fixadas << QString::fromStdString(t.raizSha256);
        confianca::PrepararPasta(pasta);
        // the system bundle of this test holds only the test CA of the other stand-ins
        qputenv("SSL_CERT_FILE", QByteArray::fromStdString(certs().caCert));
    }
    void TearDown() override
    {
        qunsetenv("SSL_CERT_FILE");
        confianca::DefinirPastaPadrao({});
    }
    void comRaizNaPasta()
    {
        QFile::copy(QString::fromStdString(qvrtest::trustCerts().path("raiz.pem")),
                    QDir(pasta.caminho).filePath(QStringLiteral("raiz.pem")));
    }
    std::unique_ptr<qvrtest::HttpsStandin> servidorIcp()
    {
        qvrtest::StandinOptions o;
        o.certFile = qvrtest::trustCerts().path("servidor.pem");
        o.keyFile = qvrtest::trustCerts().path("servidor.key");
        return servidor(o);
    }
    // One exchange without a CA file of the store's own: empty when it went through, else the message.
    QString trocar(const std::string &url)
    {
        confianca::DefinirPastaPadrao(pasta);
        auto m = motor(q(url + "/ws"));
        m->CAFile.clear();
        try {
            QByteArray resposta;
            m->Execute(AnsiString("<x/>"), resposta);
        } catch (const std::exception &e) {
            codigo = m->InternalErrorCode();
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    QTemporaryDir dir;
    confianca::Pasta pasta;
    int codigo = 0;
};

}  // namespace

TEST_F(ConfiancaTls, RaizSoNaPastaESoNoSistema)
{
    comRaizNaPasta();
    auto icp = servidorIcp();
    EXPECT_EQ(trocar(icp->baseUrl()), QString());
    auto comercial = servidor();
    EXPECT_EQ(trocar(comercial->baseUrl()), QString());
}

TEST_F(ConfiancaTls, RaizAusenteDizQualEComoImportar)
{
    auto icp = servidorIcp();
    const QString msg = trocar(icp->baseUrl());
    EXPECT_EQ(codigo, ReqRespErro::RaizNaoConfiavel) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("termina em \"AC RAIZ TESTE\""))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("qvr-nfe confianca importar"))) << msg.toStdString();
    // imported, the next exchange goes through
    confianca::Importar(QString::fromStdString(qvrtest::trustCerts().path("cadeia.p7b")), pasta);
    EXPECT_EQ(trocar(icp->baseUrl()), QString());
}
