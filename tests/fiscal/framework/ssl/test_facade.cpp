// The facade: settings and their rules, back-end selection, certificate data derivation, digests,
// HMAC and the CNPJ check.

#include "ssl_fixture.h"

#include "fiscal/framework/ssl/dfessl_libxml2.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <openssl/hmac.h>

using namespace ssltest;

// A new facade has no certificate source and no library selected, but its three back-end accessors
// already return objects. These are the base classes, whose operations raise errors, so callers
// need no null check before using them.
TEST(Facade, ValoresIniciais)
{
    TDFeSSL ssl;
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
    EXPECT_TRUE(ssl.URLPFX().isEmpty());
    EXPECT_TRUE(ssl.NumeroSerie().isEmpty());
    EXPECT_TRUE(ssl.Senha().isEmpty());
    EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
    EXPECT_EQ(ssl.SSLHttpLib(), httpNone);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
    EXPECT_EQ(ssl.SSLType(), LT_TLSv1_2);
    EXPECT_EQ(ssl.SSLDgst(), dgstSHA1);
    EXPECT_EQ(ssl.StoreLocation(), slCurrentUser);
    EXPECT_EQ(ssl.StoreName(), QStringLiteral("My"));
    EXPECT_EQ(ssl.TimeOut(), 5000);
    EXPECT_FALSE(ssl.TimeOutPorThread());
    EXPECT_TRUE(ssl.UseCertificateHTTP());
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeSSLCryptClass"));
    EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), QStringLiteral("TDFeSSLXmlSignClass"));
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), QStringLiteral("TDFeSSLHttpClass"));
}

// Pins the integer behind each enumerator, so reordering a list or inserting into its middle fails
// here. One new entry ahead of cryWinCrypt, for instance, would move it from 3 to 4 and change the
// meaning of any number already saved.
TEST(Facade, OrdinaisDasEnumeracoesSaoOsGravados)
{
    EXPECT_EQ(int(libWinCrypt), 4);
    EXPECT_EQ(int(libCustom), 5);
    EXPECT_EQ(int(cryWinCrypt), 3);
    EXPECT_EQ(int(httpIndy), 4);
    EXPECT_EQ(int(xsLibXml2), 4);
    EXPECT_EQ(int(xsMsXml), 2);
    EXPECT_EQ(int(dgstSHA512), 7);
    EXPECT_EQ(int(outBinary), 2);
    EXPECT_EQ(int(slSmartCard), 4);
    EXPECT_EQ(int(tpcA3), 2);
    EXPECT_EQ(int(LT_SSHv2), 7);
}

TEST(Facade, SemFonteDeCertificado)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    // Reading a certificate field is enough to trigger the load, so the missing source shows up
    // here without a call to CarregarCertificado.
    EXPECT_EQ(mensagemDe([&] { ssl.CertCNPJ(); }),
              QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
}

// The setters clear each other's sources, so the order of calls matters. A serial number drops
// file and address, an address drops the serial number, and raw PFX data drops both address and
// file. The pair that may coexist is address plus file.
TEST(Facade, FonteDoCertificadoUmaSo)
{
    TDFeSSL ssl;
    ssl.SetArquivoPFX(QStringLiteral("/tmp/a.pfx"));
    ssl.SetURLPFX(QStringLiteral("https://127.0.0.1/a.pfx"));
    // Spaces are removed and the hex digits upper-cased, so a serial number pasted in groups of
    // two compares equal to the compact form.
    ssl.SetNumeroSerie(QStringLiteral(" 8a 2f 00 c3 "));
    EXPECT_EQ(ssl.NumeroSerie(), QStringLiteral("8A2F00C3"));
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.URLPFX().isEmpty());
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());

    ssl.SetURLPFX(QStringLiteral("https://127.0.0.1/a.pfx"));
    EXPECT_TRUE(ssl.NumeroSerie().isEmpty());
    ssl.SetArquivoPFX(QStringLiteral("/tmp/cache.pfx")); // the download's cache: the address stays
    EXPECT_EQ(ssl.URLPFX(), QStringLiteral("https://127.0.0.1/a.pfx"));
    // Emptying the file name removes only the cache; the address must survive this as well.
    ssl.SetArquivoPFX(QString());
    EXPECT_EQ(ssl.URLPFX(), QStringLiteral("https://127.0.0.1/a.pfx"));

    ssl.SetDadosPFX(AnsiString("bytes"));
    EXPECT_TRUE(ssl.URLPFX().isEmpty());
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
}

TEST(Facade, SenhaIgualMantemOCertificadoDiferenteDescarrega)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    ssl.CarregarCertificado();
    ASSERT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha().bytes(), certs().senha);
    // Setting the same password again must not discard the loaded certificate, so code that
    // reapplies its settings causes no reload. Only a different value unloads it.
    ssl.SetSenha(AnsiString(certs().senha));
    EXPECT_TRUE(ssl.CertificadoLido());
    ssl.SetSenha(AnsiString("outra"));
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha().bytes(), QByteArray("outra"));
}

// A refused selection raises an error before anything is replaced: both the selected value and the
// back-end object stay as they were. The signature at the end shows that they still work, not
// merely that the getters report them.
TEST(Facade, SelecoesRecusadasMantemOAnterior)
{
    TDFeSSL ssl;
    configurar(ssl, cryWinCrypt);
    EXPECT_EQ(mensagemDe([&] { ssl.SetSSLCryptLib(cryCapicom); }),
              QStringLiteral("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
    EXPECT_EQ(ssl.SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeWinCrypt"));
    EXPECT_EQ(mensagemDe([&] { ssl.SetSSLXmlSignLib(xsXmlSec); }),
              QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
                             "{$DEFINE DFE_SEM_XMLSEC}"));
    EXPECT_EQ(mensagemDe([&] { ssl.SetSSLXmlSignLib(xsMsXmlCapicom); }),
              QStringLiteral("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de "
                             "compilação {$DEFINE DFE_SEM_CAPICOM}"));
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
    // the previous back-ends still load and sign
    const AnsiString assinado = ssl.Assinar(AnsiString(nfeAmostra(1)), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(assinado.contains("<SignatureValue>"));
}

TEST(Facade, BackEndsPorSelecao)
{
    struct Caso {
        TSSLXmlSignLib sel;
        const char *classe;
    };
    for (const Caso &c : {Caso{xsMsXml, "TDFeSSLXmlSignMsXml"}, Caso{xsLibXml2, "TDFeSSLXmlSignLibXml2"},
                          Caso{xsNone, "TDFeSSLXmlSignClass"}}) {
        TDFeSSL ssl;
        // A new facade already has xsNone, so another library is selected first. Otherwise this
        // case would pass even if selecting xsNone did nothing.
        if (c.sel == xsNone)
            ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetSSLXmlSignLib(c.sel);
        EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), QString::fromLatin1(c.classe));
    }
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeOpenSSL"));
    // Clear also undoes the library selection, so the back-end returns to the base class and must
    // be selected again before further use.
    ssl.Clear();
    EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QStringLiteral("TDFeSSLCryptClass"));
}

// With no library selected, each operation reaches a base class that raises an error naming the
// operation and the class. The class name in the text tells which back-end was active.
TEST(Facade, OperacoesDasBasesFalhamComONome)
{
    TDFeSSL ssl;
    // Any non-empty data will do. It gets the load past the check for a missing source and on to
    // the back-end, and the base class fails before looking at the content.
    ssl.SetDadosPFX(AnsiString("x"));
    QString msg;
    struct Caso {
        std::function<void()> f;
        const char *esperado;
    };
    // Validar is called on the back-end itself, because the facade's own Validar first checks that
    // the schema file exists and would stop at x.xsd with another message.
    const Caso casos[] = {
        {[&] { ssl.CarregarCertificado(); }, "\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass"},
        {[&] { ssl.CalcHash(AnsiString("abc"), dgstSHA1); }, "\"CalcHash\" não suportado em: TDFeSSLCryptClass"},
        {[&] { ssl.ValidarHash(AnsiString("abc"), dgstSHA1, AnsiString("x")); },
         "\"ValidarHash\" não suportado em: TDFeSSLCryptClass"},
        {[&] { ssl.LerCertificadosStore(); }, "\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass"},
        {[&] { ssl.SelecionarCertificado(); }, "\"SelecionarCertificado\" não suportado em: TDFeSSLCryptClass"},
        {[&] { ssl.Assinar(AnsiString("<a/>"), QStringLiteral("a"), QStringLiteral("a")); },
         "TDFeSSLXmlSignClass.Assinar, não implementado"},
        {[&] { ssl.VerificarAssinatura(AnsiString("<a/>"), msg, QStringLiteral("a")); },
         "\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass"},
        {[&] { ssl.SSLXmlSignClass().Validar(AnsiString("<a/>"), QStringLiteral("x.xsd"), msg); },
         "\"Validar\" não suportado em: TDFeSSLXmlSignClass"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(mensagemDe(c.f), QString::fromUtf8(c.esperado));

    // A selected library can lack an operation too: the OpenSSL back-end has no loading by serial
    // number and reports it under its own class name.
    TDFeSSL serie;
    serie.SetSSLCryptLib(cryOpenSSL);
    serie.SetNumeroSerie(QStringLiteral("01"));
    EXPECT_EQ(mensagemDe([&] { serie.CarregarCertificado(); }),
              QStringLiteral("\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL"));
}

TEST(DadosCertificado, DerivacaoDoSubjectEDoIssuer)
{
    // The cnpj column holds either number: 14 digits for a company or 11 for a person's CPF. It is
    // empty when no valid number was found.
    struct Caso {
        const char *subject;
        const char *razao;
        const char *cnpj;
    };
    // The CN is found wherever it stands in the subject, and a colon splits it into name and
    // number. EMPRESA:12345678000100 has wrong check digits, so the number is dropped but the name
    // is still cut to EMPRESA. Without a colon the whole CN is the name, and it also yields a
    // number if it is a valid CNPJ or CPF: 06.157.250/0001-16 gives 06157250000116, while the same
    // text ending in 17 gives none.
    const Caso casos[] = {
        {"C=BR, O=ICP-Brasil, CN=EMPRESA TESTE LTDA:12345678000195", "EMPRESA TESTE LTDA", "12345678000195"},
        {"CN=EMPRESA TESTE LTDA:12345678000195, OU=A1, O=ICP-Brasil", "EMPRESA TESTE LTDA", "12345678000195"},
        {"CN=FULANO DE TAL, OU=PF A1, O=ICP-Brasil, C=BR", "FULANO DE TAL", ""},
        {"CN=FULANO DE TAL:52998224725", "FULANO DE TAL", "52998224725"},  // a CPF is kept
        {"CN=EMPRESA:12345678000100", "EMPRESA", ""},                      // no valid CNPJ nor CPF
        {"CN=SO O NOME", "SO O NOME", ""},
        {"O=ICP-Brasil, C=BR", "", ""},
        {"C=BR, O=ICP-Brasil, CN=06.157.250/0001-16", "06.157.250/0001-16", "06157250000116"}, // only a CNPJ
        {"CN=904.839.260-86, O=ICP-Brasil", "904.839.260-86", "90483926086"},                 // only a CPF
        {"CN=06.157.250/0001-17", "06.157.250/0001-17", ""},                                  // check digit wrong
        {"CN=904.839.260-8", "904.839.260-8", ""},
    };
    for (const Caso &c : casos) {
        TDadosCertificado d;
        d.SetSubjectName(QString::fromUtf8(c.subject));
        EXPECT_EQ(d.RazaoSocial, QString::fromUtf8(c.razao)) << c.subject;
        EXPECT_EQ(d.CNPJ, QString::fromUtf8(c.cnpj)) << c.subject;
    }
    struct CasoIssuer {
        const char *issuer;
        const char *certificadora;
    };
    // The authority's name is the issuer's CN, trimmed and without a final RFB: AC SOLUTI Multipla
    // v5 RFB becomes AC SOLUTI Multipla v5. An issuer without a CN gives an empty name.
    for (const CasoIssuer &c : {CasoIssuer{"C=BR, O=ICP-Brasil, CN=AC SOLUTI Multipla v5 RFB, OU=x", "AC SOLUTI Multipla v5"},
                                CasoIssuer{"CN=AC TESTE, O=ICP-Brasil", "AC TESTE"},
                                CasoIssuer{"O=ICP-Brasil, CN= AC FIM ", "AC FIM"},
                                CasoIssuer{"O=ICP-Brasil", ""}}) {
        TDadosCertificado d;
        d.SetIssuerName(QString::fromUtf8(c.issuer));
        EXPECT_EQ(d.Certificadora, QString::fromUtf8(c.certificadora)) << c.issuer;
    }
    TDadosCertificado d;
    d.SetSubjectName(QStringLiteral("CN=X:12345678000195"));
    // Tipo is set by hand so that Clear has something to reset; it does not follow from the
    // subject.
    d.Tipo = tpcA1;
    d.Clear();
    EXPECT_TRUE(d.CNPJ.isEmpty());
    EXPECT_TRUE(d.SubjectName().isEmpty());
    EXPECT_EQ(d.Tipo, tpcDesconhecido);
    EXPECT_TRUE(d.DataVenc.isZero());
}

TEST(Facade, CalcHashFormasETamanhos)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    // Hexadecimal output is upper case, two characters per byte, so 20 bytes of SHA-1 give 40
    // characters. Comparisons with lower-case digests must allow for that.
    EXPECT_EQ(ssl.CalcHash(AnsiString("abc"), dgstSHA1, outHexa).bytes(),
              QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(ssl.CalcHash(AnsiString("abc"), dgstSHA1, outBase64).bytes(), QByteArray("qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));
    struct Caso {
        TSSLDgst d;
        int bytes;
    };
    // Sizes are in bytes, the digest's bits divided by 8: SHA-512 gives 512 / 8 = 64.
    for (const Caso &c : {Caso{dgstMD5, 16}, Caso{dgstSHA1, 20}, Caso{dgstSHA256, 32}, Caso{dgstSHA512, 64},
                          Caso{dgstRMD160, 20}})
        EXPECT_EQ(ssl.CalcHash(AnsiString("abc"), c.d, outBinary).size(), c.bytes) << int(c.d);
    // SHA-0 ("sha") is gone from OpenSSL 3; the Windows back-end takes dgstSHA as SHA-1
    EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(AnsiString("abc"), dgstSHA); }), QStringLiteral("Erro ao carregar Digest: sha"));
    TDFeSSL win;
    win.SetSSLCryptLib(cryWinCrypt);
    EXPECT_EQ(win.CalcHash(AnsiString("abc"), dgstSHA).bytes(), ssl.CalcHash(AnsiString("abc"), dgstSHA1).bytes());
    EXPECT_EQ(win.CalcHash(AnsiString("abc"), dgstMD4, outBinary).size(), 16);

    // Empty input is an error here, although SHA-1 itself defines a digest for it. Callers must
    // handle empty content before asking for a hash.
    EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(AnsiString(), dgstSHA1); }), QStringLiteral("Stream vazio"));
    // The cast selects the QIODevice overload, since a bare nullptr would not say which one is
    // meant. A null device has its own message, distinct from that of an empty stream.
    EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(static_cast<QIODevice *>(nullptr), dgstSHA1); }),
              QStringLiteral("Stream inválido"));
    // An empty expected hash raises an error instead of returning false, so a missing value is not
    // mistaken for a mismatch.
    EXPECT_EQ(mensagemDe([&] { ssl.ValidarHash(AnsiString("abc"), dgstSHA1, AnsiString()); }),
              QStringLiteral("Hash vazio"));

    // the list's lines, each ended by a line break
    EXPECT_EQ(ssl.CalcHash(QStringList{QStringLiteral("a"), QStringLiteral("b")}, dgstSHA1).bytes(),
              ssl.CalcHash(AnsiString("a\r\nb\r\n"), dgstSHA1).bytes());
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("dados.bin"));
    // The file and the same 100000 bytes in memory must give one digest, so reading the file may
    // neither lose, repeat nor translate a byte.
    QByteArray grande(100000, 'x');
    gravarArquivo(arq, grande);
    EXPECT_EQ(ssl.CalcHashArquivo(arq, dgstSHA256).bytes(), ssl.CalcHash(AnsiString(grande), dgstSHA256).bytes());
}

// Validation compares whole raw digests, not text forms, and both back-ends must agree on that.
TEST(Facade, ValidarHashExigeODigestExato)
{
    for (TSSLCryptLib lib : {cryOpenSSL, cryWinCrypt}) {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(lib);
        const QByteArray d = ssl.CalcHash(AnsiString("abc"), dgstSHA1, outBinary).bytes();
        EXPECT_TRUE(ssl.ValidarHash(AnsiString("abc"), dgstSHA1, AnsiString(d)));
        // The right digest is present, but inside 2 + 20 + 2 = 24 bytes. A comparison that merely
        // searched for it would accept this value.
        EXPECT_FALSE(ssl.ValidarHash(AnsiString("abc"), dgstSHA1, AnsiString("xx" + d + "yy")));
        EXPECT_FALSE(ssl.ValidarHash(AnsiString("abd"), dgstSHA1, AnsiString(d)));
    }
}

// Uses OpenSSL's own HMAC function as the reference, so the expected values are computed and not
// copied into the test.
TEST(Facade, CalcHMACConfereComOpenSSL)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    struct Caso {
        TSSLDgst d;
        const EVP_MD *md;
    };
    const QByteArray msg = "mensagem de teste do HMAC";
    for (const Caso &c : {Caso{dgstMD5, EVP_md5()}, Caso{dgstSHA1, EVP_sha1()}, Caso{dgstSHA256, EVP_sha256()},
                          Caso{dgstSHA512, EVP_sha512()}}) {
        // The lengths fall on both sides of the hash's block size, where HMAC treats the key
        // differently: shorter keys are padded with zeros, longer ones are hashed first. The block
        // is 64 bytes for MD5, SHA-1 and SHA-256 but 128 for SHA-512. A key of 100 is thus hashed
        // for the first three and padded for the last, while 131 and 200 are hashed for all four.
        for (int tamanhoChave : {0, 20, 64, 100, 131, 200}) {
            const QByteArray chave(tamanhoChave, char(0xAA));
            unsigned char out[EVP_MAX_MD_SIZE];
            unsigned int n = 0;
            HMAC(c.md, chave.constData(), int(chave.size()), reinterpret_cast<const unsigned char *>(msg.constData()),
                 size_t(msg.size()), out, &n);
            // Called without an output form, CalcHMAC must return the raw digest bytes. The
            // reference is cut to n, the length HMAC reported, because out has room for the
            // largest digest.
            EXPECT_EQ(ssl.CalcHMAC(AnsiString(msg), AnsiString(chave), c.d).bytes(),
                      QByteArray(reinterpret_cast<const char *>(out), int(n)))
                << int(c.d) << " chave " << tamanhoChave;
        }
    }
}

// The check accepts any branch of the certificate's company. 12.345.678/0002-76 passes because its
// first eight digits, 12345678, match those of the certificate, whereas 98765432000198 has another
// root and is refused. Punctuation does not matter.
TEST(Facade, ValidarCNPJCertificado)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL); // certificate CNPJ 12345678000195
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado(QStringLiteral("52998224725")));        // not 14 digits
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado(QStringLiteral("12.345.678/0002-76"))); // another branch
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado(QStringLiteral("12345678000195")));
    EXPECT_EQ(mensagemDe([&] { ssl.ValidarCNPJCertificado(QStringLiteral("98765432000198")); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    // The root matches the certificate, so this failure can only come from the wrong check digits,
    // 00 where 95 is due. The number itself is therefore validated, not just its root.
    EXPECT_TRUE(mensagemDe([&] { ssl.ValidarCNPJCertificado(QStringLiteral("12345678000100")); })
                    .startsWith(QStringLiteral("Erro CNPJ Documento: ")));

    // A certificate with only a CPF has no company root to compare with, so the number refused
    // above is accepted here.
    TDFeSSL pessoa;
    configurar(pessoa, cryOpenSSL, QStringLiteral("pessoa.pfx")); // CPF only
    EXPECT_NO_THROW(pessoa.ValidarCNPJCertificado(QStringLiteral("98765432000198")));
}

TEST(Facade, AssinarMantemADeclaracaoDoChamadorEGanchoAssinaNoLugar)
{
    TDFeSSL ssl;
    configurar(ssl, cryOpenSSL);
    QByteArray doc = nfeAmostra(1);
    // The lower-case encoding name makes the caller's declaration recognizable: a declaration
    // written anew with UTF-8 would not match the expected start.
    doc.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    const AnsiString r = ssl.Assinar(AnsiString(doc), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(r.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe"));

    // The hook receives the XML by reference and replaces it. Its result is returned exactly as
    // left, with no signature or declaration added, so a hook that changes the XML takes over the
    // whole job of signing.
    ssl.SetAntesDeAssinar([](AnsiString &xml, const QString &, const QString &, const QString &, const QString &,
                             const QString &) { xml = AnsiString("<assinado/>"); });
    EXPECT_EQ(ssl.Assinar(AnsiString(doc), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes(),
              QByteArray("<assinado/>"));
}

// The schema is checked before any validation: an empty name and a file that does not exist raise
// different errors. They are exceptions, not text placed in msg, so callers have to catch them.
TEST(Facade, ValidarExigeOSchema)
{
    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(xsLibXml2);
    QString msg;
    EXPECT_EQ(mensagemDe([&] { ssl.Validar(AnsiString("<a/>"), QString(), msg); }),
              QStringLiteral("Arquivo de Schema não especificado"));
    EXPECT_EQ(mensagemDe([&] { ssl.Validar(AnsiString("<a/>"), QStringLiteral("/nao/existe.xsd"), msg); }),
              QStringLiteral("Arquivo \r\n/nao/existe.xsd\r\nNão encontrado"));
}

TEST(SignHelpers, GetSignDigestAlgorithm)
{
    struct Caso {
        const char *xml;
        // Kept as int because -1 is not an enumerator; the loop uses the sign to choose between
        // comparing a value and expecting an error.
        int dgst; // -1: fails
        const char *erro;
    };
    // The algorithm is the part after the # in the URI, compared without regard to case, and a
    // namespace prefix on the element is accepted. The dsa-sha1 row fails although its digest is
    // SHA-1, since the signature type counts too, and the message quotes that part.
    const Caso casos[] = {
        {"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />", dgstSHA1, ""},
        {"<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#RSA-SHA256\"/>", dgstSHA256, ""},
        {"<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512\"/>", dgstSHA512, ""},
        {"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#dsa-sha1\" />", -1,
         "Digest Algorithm, \"dsa-sha1\" não suportado"},
        {"<SignedInfo/>", -1, "Não foi possivel recuperar o \"Digest Algorithm\" do XML"},
    };
    for (const Caso &c : casos) {
        if (c.dgst >= 0)
            EXPECT_EQ(int(TDFeSSLXmlSignClass::GetSignDigestAlgorithm(AnsiString(c.xml))), c.dgst) << c.xml;
        else
            EXPECT_EQ(mensagemDe([&] { TDFeSSLXmlSignClass::GetSignDigestAlgorithm(AnsiString(c.xml)); }),
                      QString::fromUtf8(c.erro));
    }
}

TEST(SignHelpers, AdicionarEAjustar)
{
    TDFeSSL ssl;
    // The helpers belong to the base class, so they can be tested without selecting a signing
    // library.
    TDFeSSLXmlSignClass base(ssl);
    // The signature block is inserted just before the closing tag of the document element, after
    // infNFe. Its reference is # plus the value of the named attribute, so Id NFe1 gives #NFe1,
    // and the certificate element is left empty to be filled later.
    const AnsiString com = base.AdicionarSignatureElement(AnsiString("<NFe><infNFe Id=\"NFe1\"></infNFe></NFe>"), true,
                                                          QStringLiteral("NFe"), QString(), QStringLiteral("Id"));
    EXPECT_TRUE(com.contains("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"));
    EXPECT_TRUE(com.contains("<Reference URI=\"#NFe1\">"));
    EXPECT_TRUE(com.contains("<X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature></NFe>"));
    // The place is found by looking for the closing tag's text. A self-closed element of another
    // name has no </NFe>, and the error names the tag that was sought.
    EXPECT_EQ(mensagemDe([&] {
                  base.AdicionarSignatureElement(AnsiString("<a Id=\"1\"/>"), true, QStringLiteral("NFe"), QString(),
                                                 QString());
              }),
              QStringLiteral("Não encontrei final do elemento: </NFe>"));

    struct Caso {
        const char *entrada;
        const char *cert;
        const char *saida;
    };
    // For a signed document the adjustment drops the declaration and line breaks, removes spaces
    // inside SignatureValue (A B becomes AB) and puts the given certificate in place of the old
    // one. An empty KeyInfo gets the X509Data structure built around it. With no certificate
    // given, the last one present is kept, so of 1 and 2 only 2 remains. A document without a
    // signature comes back untouched, declaration included.
    const Caso casos[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\n<SignatureValue>A B</SignatureValue><KeyInfo>"
         "<X509Data><X509Certificate>velho</X509Certificate></X509Data></KeyInfo></a>",
         "NOVO", "<a><SignatureValue>AB</SignatureValue><KeyInfo><X509Data><X509Certificate>NOVO</X509Certificate>"
                 "</X509Data></KeyInfo></a>"},
        {"<a><SignatureValue>x</SignatureValue><KeyInfo></KeyInfo></a>", "C",
         "<a><SignatureValue>x</SignatureValue><KeyInfo><X509Data><X509Certificate>C</X509Certificate></X509Data>"
         "</KeyInfo></a>"},
        {"<a><SignatureValue>x</SignatureValue><KeyInfo><X509Data><X509Certificate>1</X509Certificate>"
         "<X509Certificate>2</X509Certificate></X509Data></KeyInfo></a>",
         "", "<a><SignatureValue>x</SignatureValue><KeyInfo><X509Data><X509Certificate>2</X509Certificate></X509Data>"
             "</KeyInfo></a>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>sem assinatura</a>", "C",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>sem assinatura</a>"},
    };
    // The result is compared byte for byte, so a stray line break or space fails the test.
    for (const Caso &c : casos)
        EXPECT_EQ(TDFeSSLXmlSignClass::AjustarXMLAssinado(AnsiString(c.entrada), AnsiString(c.cert)).bytes(),
                  QByteArray(c.saida));
}
