// The company certificate on a token (A3): an NF-e signed on a SoftHSM2 token is authorised by the
// loopback authority over TLS with the token's client certificate; a wrong PIN sends nothing.
#include "componente_fixture.h"

#include "fiscal/framework/ssl/dfessl_pkcs11.h"
#include "fiscal/framework/ssl/dfessl_wincrypt.h"
#include "support/token_softhsm.h"

#include <QDir>

namespace comptest {
namespace {

// Runs the component with a certificate whose key it can reach only on a software token. The token
// is created once for the suite; each test then gives the component the token's module, an empty
// certificate store, a serial number and a PIN. One test sends a document and checks status,
// certificate type and signature, and the other swaps in a wrong PIN and expects an error before
// any request leaves. The module setting and SOFTHSM2_CONF outlive a single test, so the suite
// teardown resets them.
const QString kPin = QStringLiteral("2468");

class CertificadoA3 : public Componente {
protected:
    static void SetUpTestSuite()
    {
        pasta = new QTemporaryDir;
        modulo = qvrtest::criarTokenSoftHSM(pasta->path(), QString::fromStdString(certs().clientKey),
                                            QString::fromStdString(certs().clientCert), kPin, QStringLiteral("EMPRESA-A3"),
                                            &erro);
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
        // An empty module path means the token could not be created. The assertion ends SetUp with
        // the reason kept in erro; gtest then skips the test body but still calls TearDown.
        ASSERT_FALSE(modulo.isEmpty()) << erro.toStdString();
        Componente::SetUp();
        dfessl::SetModuloPKCS11(modulo);
        TDFeCertStore::SetPastaRaiz(store.path()); // no PFX anywhere: only the token holds it
        QDir().mkpath(TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My")));
        TConfiguracoesNFe &cf = nfe->Configuracoes();
        cf.Geral().SetSSLCryptLib(cryWinCrypt);
        // With no PFX path, the password field carries the token's PIN instead of a file's
        // password.
        cf.Certificados().SetArquivoPFX(QString());
        cf.Certificados().SetNumeroSerie(QStringLiteral("8A2F00C31D4E5B6A"));
        cf.Certificados().SetSenha(AnsiString(kPin.toUtf8()));
    }
    void TearDown() override
    {
        Componente::TearDown();
        TDFeCertStore::SetPastaRaiz(QString());
    }

    static QString modulo, erro;
    static QTemporaryDir *pasta;
    QTemporaryDir store;
};

QString CertificadoA3::modulo;
QString CertificadoA3::erro;
QTemporaryDir *CertificadoA3::pasta = nullptr;

TEST_F(CertificadoA3, NFCeAssinadaNoTokenEAutorizada)
{
    NotaFiscal &n = adicionar(*nfe);
    ASSERT_TRUE(nfe->Enviar(1, false, true, false));
    EXPECT_EQ(n.cStat(), 100);
    EXPECT_EQ(nfe->SSL().DadosCertificado().Tipo, tpcA3);
    const QByteArray proc = nfe->Diario().NFeProc(n.NumID());
    ASSERT_FALSE(proc.isEmpty());
    // The signature made with the token's key is verified by xmlsec1, outside the component.
    EXPECT_EQ(comptest::errosAssinatura(proc), QString());
    EXPECT_EQ(aut->enviosDaChave(n.NumID()), 1);
}

TEST_F(CertificadoA3, PinErradoNaoEnviaNada)
{
    nfe->Configuracoes().Certificados().SetSenha(AnsiString("0000"));
    adicionar(*nfe);
    EXPECT_EQ(falha([&] { nfe->Enviar(1, false, true, false); }),
              QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
    EXPECT_TRUE(aut->pedidos().empty());
}

}  // namespace
}  // namespace comptest
