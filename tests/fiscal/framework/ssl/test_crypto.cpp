// The two crypto back-ends: PFX loading, the certificate data against `openssl x509`, RSA
// signatures, and the certificate-store stand-in of TDFeWinCrypt.

#include "ssl_fixture.h"

#include "fiscal/framework/ssl/dfessl_pkcs11.h"
#include "fiscal/framework/ssl/dfessl_wincrypt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ssltest;

namespace {

// The DER bytes are encoded straight from standard output, giving Base64 in one unbroken line. If
// openssl fails the result is empty.
QString derBase64(const QString &pem)
{
    const Resultado r = executar(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), pem,
                                                             QStringLiteral("-outform"), QStringLiteral("DER")});
    return QString::fromLatin1(r.out.toBase64());
}

// notAfter of `openssl x509 -enddate` ("Dec 31 23:59:59 1999 GMT") in local time
TDateTime fimDaValidade(const QString &pem)
{
    // The ISO form is asked for so that parsing doesn't depend on English month names.
    const Resultado r = executar(QStringLiteral("openssl"),
                                 {QStringLiteral("x509"), QStringLiteral("-in"), pem, QStringLiteral("-noout"),
                                  QStringLiteral("-enddate"), QStringLiteral("-dateopt"), QStringLiteral("iso_8601")});
    QString s = QString::fromUtf8(r.out).trimmed().section(QLatin1Char('='), 1); // "1999-12-31 23:59:59Z"
    s.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime utc = QDateTime::fromString(s, Qt::ISODate);
    // Pins the value to UTC before the conversion: 23:59:59Z becomes 20:59:59 on a machine three
    // hours behind UTC. The expected value therefore follows the time zone of the machine, like
    // the one under test.
    utc.setTimeZone(QTimeZone::utc());
    return TDateTime::fromQDateTime(utc.toLocalTime());
}

// openssl prints a fingerprint as pairs split by colons, while ThumbPrint holds the bare digits.
QString semDoisPontos(QString s) { return s.remove(QLatin1Char(':')); }

// Holds no state; it only carries the back-end, so each TEST_P below runs once per back-end and
// builds its own TDFeSSL.
class CryptoBackEnd : public ::testing::TestWithParam<TSSLCryptLib> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Ambos, CryptoBackEnd, ::testing::Values(cryOpenSSL, cryWinCrypt),
                         [](const ::testing::TestParamInfo<TSSLCryptLib> &i) {
                             // The name ends up in the test's full name and must be unique. A
                             // third value in the list would also be called WinCrypt here, which
                             // gtest refuses as a duplicate.
                             return i.param == cryOpenSSL ? std::string("OpenSSL") : std::string("WinCrypt");
                         });

// Compares the getters with what the openssl program says of the matching PEM file, and the
// holder's data with the table. CarregarCertificado is not called: the first getter has to load
// the PFX by itself.
TEST_P(CryptoBackEnd, DadosDoCertificadoIguaisAoOpenSSL)
{
    struct Caso {
        const char *pfx;
        const char *pem;
        const char *cnpj;
        const char *razao;
    };
    // The cnpj column also takes an 11-digit CPF when the holder is a person. Where the CN is only
    // a number, the name stays punctuated as written while the document number is reduced to
    // digits: 06.157.250/0001-16 gives 06157250000116.
    const Caso casos[] = {
        {"empresa.pfx", "empresa.pem", "12345678000195", "EMPRESA TESTE LTDA"},          // subject
        {"somente-ext.pfx", "somente-ext.pem", "12345678000195", "EMPRESA EXTENSAO LTDA"}, // ICP-Brasil field
        {"pessoa.pfx", "pessoa.pem", "52998224725", "FULANO DE TAL"},                    // holder data: CPF
        {"outra.pfx", "outra.pem", "98765432000198", "OUTRA EMPRESA SA"},
        {"cn-cnpj.pfx", "cn-cnpj.pem", "06157250000116", "06.157.250/0001-16"},              // CN only a CNPJ
        {"cn-cpf.pfx", "cn-cpf.pem", "90483926086", "904.839.260-86"},                      // CN only a CPF
    };
    for (const Caso &c : casos) {
        TDFeSSL ssl;
        configurar(ssl, GetParam(), QString::fromLatin1(c.pfx));
        const QString pem = certs().path(QString::fromLatin1(c.pem));
        EXPECT_EQ(ssl.CertNumeroSerie(), opensslX509(pem, QStringLiteral("-serial"))) << c.pfx;
        EXPECT_EQ(ssl.DadosCertificado().ThumbPrint,
                  semDoisPontos(opensslX509(pem, QStringLiteral("-fingerprint")))) << c.pfx;
        EXPECT_EQ(ssl.CertDataVenc(), fimDaValidade(pem)) << c.pfx;
        EXPECT_EQ(ssl.CertCNPJ(), QString::fromLatin1(c.cnpj)) << c.pfx;
        EXPECT_EQ(ssl.CertRazaoSocial(), QString::fromLatin1(c.razao)) << c.pfx;
        EXPECT_EQ(ssl.CertCertificadora(), QStringLiteral("AC QVR TESTE")) << c.pfx;
        EXPECT_EQ(ssl.CertTipo(), tpcA1);
        EXPECT_EQ(ssl.DadosCertificado().DERBase64, derBase64(pem));
        EXPECT_TRUE(ssl.CertificadoLido());
    }
}

TEST_P(CryptoBackEnd, FormaDoSubjectDeCadaBackEnd)
{
    TDFeSSL ssl;
    configurar(ssl, GetParam());
    // The two back-ends list the same four parts in opposite order, C first in one and CN first in
    // the other. Code that compares subject names has to allow for that.
    const QString esperado = GetParam() == cryOpenSSL
                                 ? QStringLiteral("C=BR, O=ICP-Brasil, OU=Certificado PJ A1, CN=EMPRESA TESTE LTDA:12345678000195")
                                 : QStringLiteral("CN=EMPRESA TESTE LTDA:12345678000195, OU=Certificado PJ A1, O=ICP-Brasil, C=BR");
    EXPECT_EQ(ssl.CertSubjectName(), esperado);
}

// Loading moves the source from the path to memory: DadosPFX then holds the file's exact bytes,
// and the path, URL and serial number are empty.
TEST_P(CryptoBackEnd, ArquivoPFXViraDadosPFX)
{
    TDFeSSL ssl;
    configurar(ssl, GetParam());
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.DadosPFX().bytes(), lerArquivo(certs().path(QStringLiteral("empresa.pfx"))));
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.URLPFX().isEmpty());
    EXPECT_TRUE(ssl.NumeroSerie().isEmpty());
}

TEST_P(CryptoBackEnd, FormatosDePFX)
{
    struct Caso {
        const char *pfx;
        bool comSenha;
    };
    // The three files must yield the same serial number and CNPJ, whatever way the PFX was packed.
    for (const Caso &c : {Caso{"empresa-legacy.pfx", true}, Caso{"empresa-sem-senha.pfx", false},
                          Caso{"empresa-cadeia.pfx", true}}) {
        TDFeSSL ssl;
        configurar(ssl, GetParam(), QString::fromLatin1(c.pfx));
        // configurar has already set the shared password, so it has to be cleared for the file
        // that has none.
        if (!c.comSenha)
            ssl.SetSenha(AnsiString());
        EXPECT_EQ(ssl.CertNumeroSerie(), QStringLiteral("8A2F00C31D4E5B6A")) << c.pfx;
        EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("12345678000195")) << c.pfx;
    }
}

TEST_P(CryptoBackEnd, PFXInvalidoOuSenhaErrada)
{
    // The WinCrypt back-end tells a wrong password from data that is no PFX at all; the OpenSSL
    // one gives the same message for both. The texts are compared whole, so a change of wording
    // fails here.
    const bool win = GetParam() == cryWinCrypt;
    const QString senhaErrada = win ? QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada")
                                    : QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    const QString naoPFX = win ? QStringLiteral("PFXDataToCertContextWinApi: DadosPFX informado não são válidos") : senhaErrada;
    {
        TDFeSSL ssl;
        configurar(ssl, GetParam());
        ssl.SetSenha(AnsiString("errada"));
        EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }), senhaErrada);
        // A failed load must leave nothing behind: neither the loaded flag nor any certificate
        // data.
        EXPECT_FALSE(ssl.CertificadoLido());
        EXPECT_TRUE(ssl.DadosCertificado().NumeroSerie.isEmpty());
    }
    {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(GetParam());
        ssl.SetDadosPFX(AnsiString("isto nao e um pfx"));
        EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }), naoPFX);
    }
    {
        // A missing file is reported with the same text by both back-ends.
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(GetParam());
        ssl.SetArquivoPFX(QStringLiteral("/nao/existe.pfx"));
        EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
                  QStringLiteral("Arquivo: /nao/existe.pfx não encontrado"));
    }
}

// Signs with each back-end and checks the result twice: with the openssl program, which shares no
// code with the facade, and with the facade's own ValidarHash.
TEST_P(CryptoBackEnd, AssinaturaRSAVerificaNoOpenSSL)
{
    TDFeSSL ssl;
    configurar(ssl, GetParam());
    const QByteArray dados = "dados a assinar";
    struct Caso {
        TSSLDgst d;
        const char *nome;
    };
    // The public key and the data are written once for all digests; the signature file is
    // overwritten on each pass.
    QTemporaryDir dir;
    const QString pub = dir.filePath(QStringLiteral("pub.pem"));
    executar(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), certs().path(QStringLiteral("empresa.pem")),
                                         QStringLiteral("-pubkey"), QStringLiteral("-noout"), QStringLiteral("-out"), pub});
    gravarArquivo(dir.filePath(QStringLiteral("dados")), dados);
    for (const Caso &c : {Caso{dgstSHA1, "-sha1"}, Caso{dgstSHA256, "-sha256"}, Caso{dgstSHA512, "-sha512"}}) {
        const QByteArray sig = ssl.CalcHash(AnsiString(dados), c.d, outBinary, true).bytes();
        // An RSA signature is as long as the key's modulus, 256 bytes for a 2048-bit key, whatever
        // the digest. The assertion also keeps the index used below within range.
        ASSERT_EQ(sig.size(), 256);
        gravarArquivo(dir.filePath(QStringLiteral("sig")), sig);
        const Resultado r = executar(QStringLiteral("openssl"),
                                     {QStringLiteral("dgst"), QString::fromLatin1(c.nome), QStringLiteral("-verify"), pub,
                                      QStringLiteral("-signature"), dir.filePath(QStringLiteral("sig")),
                                      dir.filePath(QStringLiteral("dados"))});
        EXPECT_EQ(r.rc, 0) << r.out.constData() << r.err.constData();
        EXPECT_TRUE(ssl.ValidarHash(AnsiString(dados), c.d, AnsiString(sig), true));
        QByteArray alterada = sig;
        // Flips a single bit in a copy, for instance 0x4A to 0x4B. The length stays right, so only
        // real verification can turn it down.
        alterada[10] = char(alterada[10] ^ 1);
        EXPECT_FALSE(ssl.ValidarHash(AnsiString(dados), c.d, AnsiString(alterada), true));
    }
}

// In RFC 5280 a two-digit year of 50 or more belongs to the 1900s, so 99 means 1999 and not 2099;
// dates from 2050 on are written with four digits.
TEST_P(CryptoBackEnd, FimDaValidadePelaRegraDaRFC5280)
{
    for (const char *pem : {"antigo.pem", "longo.pem", "empresa.pem"}) {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(GetParam());
        // The public certificate alone is enough here, so no PFX or password is set.
        ASSERT_TRUE(ssl.CarregarCertificadoPublico(derBase64(certs().path(QString::fromLatin1(pem)))));
        EXPECT_EQ(ssl.DadosCertificado().DataVenc, fimDaValidade(certs().path(QString::fromLatin1(pem)))) << pem;
    }
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(GetParam());
    ssl.CarregarCertificadoPublico(derBase64(certs().path(QStringLiteral("antigo.pem"))));
    // This date is written out by hand, so the check doesn't lean on openssl or on the parsing in
    // fimDaValidade.
    const QDateTime esperado(QDate(1999, 12, 31), QTime(23, 59, 59), QTimeZone::utc());
    EXPECT_EQ(ssl.DadosCertificado().DataVenc, TDateTime::fromQDateTime(esperado.toLocalTime()));
    // Input that can't be taken as a certificate is answered with false; the call doesn't throw.
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(QStringLiteral("bm90IGEgY2VydA==")));
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(QString()));
}

// No certificate is set: the digest is refused even for a plain hash without a signature.
TEST(WinCrypt, DigestNaoSuportado)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(AnsiString("abc"), dgstRMD160); }),
              QStringLiteral("Digest dgstRMD160 não suportado em TDFeWinCrypt"));
}

// --- certificate store stand-in ---

class StoreCertificados : public ::testing::Test {
protected:
    // Builds a store of its own for each test under a temporary root: two certificates for the
    // current user and one for the local machine. The root is set before PastaStore is asked for
    // the folders.
    void SetUp() override
    {
        TDFeCertStore::SetPastaRaiz(raiz.path());
        QDir().mkpath(TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My")));
        QDir().mkpath(TDFeCertStore::PastaStore(slLocalMachine, QStringLiteral("My")));
        // The number prefixes match the order ListagemESelecao relies on, with this certificate at
        // index 0 and the next at index 1.
        colocar(slCurrentUser, QStringLiteral("empresa-sem-senha.pfx"), QStringLiteral("1-empresa.pfx"));
        colocar(slCurrentUser, QStringLiteral("outra.pfx"), QStringLiteral("2-outra.pfx"));
        // The .p12 extension must be found as well: the search for serial 2001 expects this file.
        colocar(slLocalMachine, QStringLiteral("pessoa.pfx"), QStringLiteral("pessoa.p12"));
    }
    // Both settings are static and would outlive the test. The selector has to go too, since one
    // of them captures a local variable of its test by reference.
    void TearDown() override
    {
        TDFeCertStore::SetPastaRaiz(QString());
        TDFeWinCrypt::SetSeletorCertificado(nullptr);
    }
    // Puts a test certificate in a store under a chosen name and returns its path. The mode is set
    // explicitly because a copy takes on the permissions of its source; the default of 0600
    // matters, as the store refuses a file that others can read.
    QString colocar(TSSLStoreLocation loc, const QString &origem, const QString &nome, int modo = 0600)
    {
        const QString destino = TDFeCertStore::PastaStore(loc, QStringLiteral("My")) + QLatin1Char('/') + nome;
        // QFile::copy does not overwrite, so without this a second call for the same name would
        // leave the old file in place.
        QFile::remove(destino);
        QFile::copy(certs().path(origem), destino);
        ::chmod(QFile::encodeName(destino).constData(), mode_t(modo));
        return destino;
    }
    QTemporaryDir raiz;
};

TEST_F(StoreCertificados, PorNumeroDeSerieComESemZeroInicial)
{
    struct Caso {
        TSSLStoreLocation loc;
        const char *serie;
        const char *cnpj;
    };
    // The serial number is matched without regard to case, blanks or a leading zero byte: "00 8a
    // 2f 00 c3 1d 4e 5b 6a" finds 8A2F00C31D4E5B6A.
    const Caso casos[] = {
        {slCurrentUser, "8A2F00C31D4E5B6A", "12345678000195"},
        {slCurrentUser, "00 8a 2f 00 c3 1d 4e 5b 6a", "12345678000195"},
        {slSmartCard, "8A2F00C31D4E5B6A", "12345678000195"}, // opens the current user's store
        {slCurrentUser, "2002", "98765432000198"},
        {slLocalMachine, "2001", "52998224725"},
    };
    for (const Caso &c : casos) {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryWinCrypt);
        ssl.SetStoreLocation(c.loc);
        ssl.SetNumeroSerie(QString::fromLatin1(c.serie));
        // Needed by the protected files; the first certificate has no password and must load even
        // though one is given.
        ssl.SetSenha(AnsiString(certs().senha));
        EXPECT_EQ(ssl.CertCNPJ(), QString::fromLatin1(c.cnpj)) << c.serie;
        EXPECT_EQ(ssl.CertTipo(), tpcA1);
        // Signing proves that the private key came along, not just the certificate's data.
        const QByteArray sig = ssl.CalcHash(AnsiString("x"), dgstSHA1, outBinary, true).bytes();
        EXPECT_EQ(sig.size(), 256);
    }
}

TEST_F(StoreCertificados, FalhasDoStore)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetNumeroSerie(QStringLiteral("ABCDEF"));
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }), QStringLiteral("Certificado Série: \"ABCDEF\", não encontrado!"));

    ssl.SetStoreName(QStringLiteral("Outro"));
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: Outro Location: 2"));
    // A name with a path step gets the same error as a store that doesn't exist, although a folder
    // My is there.
    ssl.SetStoreName(QStringLiteral("../My"));
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: ../My Location: 2"));

    // a file readable by others is refused
    colocar(slCurrentUser, QStringLiteral("empresa-sem-senha.pfx"), QStringLiteral("1-empresa.pfx"), 0644);
    // A new object, free of the store name set above. It is used again further on, where the same
    // serial number leads to a different file.
    TDFeSSL aberto;
    aberto.SetSSLCryptLib(cryWinCrypt);
    aberto.SetNumeroSerie(QStringLiteral("8A2F00C31D4E5B6A"));
    EXPECT_TRUE(mensagemDe([&] { aberto.CarregarCertificado(); }).contains(QStringLiteral("acessível a outros usuários")));

    // the key on a token that is not connected: said clearly
    QFile::remove(TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My")) + QStringLiteral("/1-empresa.pfx"));
    // The refused file was removed first, so this one, with the same serial number, is the match.
    // It is placed with mode 0600, which gets it past the permission check and on to the missing
    // key.
    colocar(slCurrentUser, QStringLiteral("a3-somente-cert.pfx"), QStringLiteral("3-a3.pfx"));
    EXPECT_EQ(mensagemDe([&] { aberto.CarregarCertificado(); }).toStdString(),
              (QStringLiteral("Certificado Série: \"8A2F00C31D4E5B6A\", certificado A3: a chave privada não está em nenhum "
                              "token do módulo ") + dfessl::ModuloPKCS11()
               + QStringLiteral("; conecte o token ou o cartão e tente novamente")).toStdString());
    // Finding the certificate is not enough: without its private key it does not count as loaded.
    EXPECT_FALSE(aberto.CertificadoLido());
}

TEST_F(StoreCertificados, ListagemESelecao)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSenha(AnsiString(certs().senha));
    ssl.LerCertificadosStore();
    // Only the current user's two files are listed, not the local machine's. It is an assertion
    // because the lines below index the list.
    ASSERT_EQ(ssl.ListaCertificados().Count(), 2);
    EXPECT_EQ(ssl.ListaCertificados().Objects(0)->NumeroSerie, QStringLiteral("8A2F00C31D4E5B6A"));
    EXPECT_EQ(ssl.ListaCertificados().Objects(1)->CNPJ, QStringLiteral("98765432000198"));
    // Listing leaves the type undetermined, whereas a certificate loaded from the store reports
    // tpcA1.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ssl.ListaCertificados().Objects(i)->Tipo, tpcDesconhecido);

    QString titulo;
    // Stands in for the user's choice: it gets the list and returns the serial number of the
    // chosen entry, here the second one, 2002.
    TDFeWinCrypt::SetSeletorCertificado([&](const QString &t, const QString &, const TListaCertificados &lista) {
        titulo = t;
        return lista.Objects(1)->NumeroSerie;
    });
    // A file is set as the source on purpose: choosing from the store must replace it, so the path
    // ends up empty and the CNPJ is that of the chosen certificate.
    ssl.SetArquivoPFX(certs().path(QStringLiteral("empresa.pfx")));
    EXPECT_EQ(ssl.SelecionarCertificado(), QStringLiteral("2002"));
    EXPECT_EQ(titulo, QStringLiteral("Selecione um Certificado"));
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("98765432000198"));

    // An empty answer means nothing was chosen. The certificate loaded before is dropped too, not
    // kept.
    TDFeWinCrypt::SetSeletorCertificado([](const QString &, const QString &, const TListaCertificados &) { return QString(); });
    EXPECT_TRUE(ssl.SelecionarCertificado().isEmpty());
    EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(StoreCertificados, PFXDoCertificadoDoStore)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetNumeroSerie(QStringLiteral("8A2F00C31D4E5B6A"));
    // The stored file has no password, so this one protects the exported PFX: the second object
    // needs it to open the data.
    ssl.SetSenha(AnsiString("senha-da-exportacao"));
    const AnsiString pfx = ssl.SSLCryptClass().GetCertPFXData();
    ASSERT_FALSE(pfx.isEmpty());
    TDFeSSL outro;
    // The export is read by the other back-end, which shows that the result is a PFX in its own
    // right.
    outro.SetSSLCryptLib(cryOpenSSL);
    outro.SetDadosPFX(pfx);
    outro.SetSenha(AnsiString("senha-da-exportacao"));
    EXPECT_EQ(outro.CertNumeroSerie(), QStringLiteral("8A2F00C31D4E5B6A"));

    // A certificate loaded from its public part has no key to export, which is told by an
    // exception type of its own.
    TDFeSSL publico;
    publico.SetSSLCryptLib(cryWinCrypt);
    publico.CarregarCertificadoPublico(ssl.DadosCertificado().DERBase64);
    EXPECT_THROW(publico.SSLCryptClass().GetCertPFXData(), DURIvOReDedodadurNoPrivateKey);
}
