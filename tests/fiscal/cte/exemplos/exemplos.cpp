/*
 * Writes a folder of sample documents from the test fixtures. GravarExemplos generates each
 * document, saves it, generates it again for signing and, when the fixture has a protocol number,
 * wraps the signed text with that protocol. The key and certificates are made in memory by
 * CertificadoDeTeste, and the authority's certificate is saved last as ca.pem. PastaDeExemplos
 * creates the folder and keeps the list of written paths. Generation problems are added to alertas
 * and the run goes on, while a failed certificate step throws.
 */
#include "fiscal/cte/exemplos/exemplos.h"

#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/transport/cte/tool/ctearquivo.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "platform/exception.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>

#include <memory>

namespace cteexemplos {

namespace {

// Deleter for unique_ptr with the OpenSSL release function fixed in the type, so it holds no
// state. The function must return void, which is why Bio uses BIO_free_all and not BIO_free, which
// returns int.
template <typename T, void (*F)(T *)>
struct Liberar {
    void operator()(T *p) const { F(p); }
};
using Chave = std::unique_ptr<EVP_PKEY, Liberar<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Liberar<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Liberar<BIO, BIO_free_all>>;

[[noreturn]] void falhar(const char *oque)
{
    throw Exception(QStringLiteral("Não foi possível criar o certificado de teste (%1)").arg(QLatin1String(oque)));
}

// The context carries issuer and subject so that values such as "hash" can be worked out from the
// certificate itself. No configuration database is attached, so valor must be complete in itself.
void extensao(X509 *cert, X509 *emissor, int nid, const char *valor)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emissor, cert, nullptr, nullptr, 0);
    X509_EXTENSION *e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (!e || !X509_add_ext(cert, e, -1))
        falhar("extensão");
    // X509_add_ext stores a copy, so the original is still owned here.
    X509_EXTENSION_free(e);
}

// A certificate of `chave` named `nome`, issued by `emissor` (itself when null) under `chaveEmissor`.
Cert certificado(EVP_PKEY *chave, const char *nome, long serie, X509 *emissor, EVP_PKEY *chaveEmissor)
{
    Cert c(X509_new());
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    if (!c || !X509_set_version(c.get(), 2))
        falhar("X509");
    ASN1_INTEGER_set(X509_get_serialNumber(c.get()), serie);
    // Validity starts 86400 seconds in the past, so a checker whose clock runs somewhat behind
    // still accepts the certificate; it ends two years of 365 days from now.
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(c.get()), 2L * 365 * 24 * 3600);
    X509_set_pubkey(c.get(), chave);
    X509_NAME *n = X509_get_subject_name(c.get());
    X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(nome), -1, -1, 0);
    // A self-signed certificate takes its own subject as issuer, so the subject entries must be
    // filled in before this copy.
    X509 *de = emissor ? emissor : c.get();
    X509_set_issuer_name(c.get(), X509_get_subject_name(de));
    // Only the authority may sign certificates; the company's is limited to end-entity uses,
    // signing among them.
    if (!emissor) {
        extensao(c.get(), de, NID_basic_constraints, "critical,CA:true");
        extensao(c.get(), de, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        extensao(c.get(), de, NID_basic_constraints, "CA:false");
        extensao(c.get(), de, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
        extensao(c.get(), de, NID_ext_key_usage, "clientAuth,emailProtection");
    }
    // The identifier is a hash of the public key, which therefore has to be set already.
    extensao(c.get(), de, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers all the fields and extensions above; a later
    // change would invalidate it. X509_sign returns the signature's size, or 0 on failure.
    if (X509_sign(c.get(), chaveEmissor, EVP_sha256()) <= 0)
        falhar("assinatura");
    return c;
}

// The authority's certificate as PEM text, the company's key and chain as PKCS #12 bytes, and the
// password that opens them.
struct Certificados {
    QByteArray caPem;
    QByteArray pfx;
    QByteArray senha;
};

// A test authority and the test company (the fixtures' issuer) it certified, made anew on each run.
Certificados fazerCertificados()
{
    Chave chaveCa(EVP_RSA_gen(2048));
    Chave chaveEmpresa(EVP_RSA_gen(2048));
    if (!chaveCa || !chaveEmpresa)
        falhar("chave RSA");
    Cert ca = certificado(chaveCa.get(), "QVR AC DE TESTE - SEM VALOR", 1, nullptr, chaveCa.get());
    Cert empresa = certificado(chaveEmpresa.get(), "EMPRESA TESTE LTDA:12345678000195", 2, ca.get(), chaveCa.get());
    Certificados r;
    Bio pem(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(pem.get(), ca.get());
    char *p = nullptr;
    // p points into the BIO's own buffer, so the bytes are copied into the QByteArray while the
    // BIO is alive.
    const long n = BIO_get_mem_data(pem.get(), &p);
    r.caPem = QByteArray(p, int(n));
    unsigned char aleatorio[12];
    if (RAND_bytes(aleatorio, sizeof aleatorio) != 1)
        falhar("senha");
    // Twelve random bytes become 24 hex digits. Hex also rules out zero bytes, which would cut the
    // password short in PKCS12_create, as it takes a C string.
    r.senha = QByteArray(reinterpret_cast<const char *>(aleatorio), sizeof aleatorio).toHex();
    // The stack borrows the pointer without taking a reference, so sk_X509_free below releases
    // just the stack and ca keeps its certificate.
    STACK_OF(X509) *cadeia = sk_X509_new_null();
    sk_X509_push(cadeia, ca.get());
    PKCS12 *p12 = PKCS12_create(r.senha.constData(), "EMPRESA TESTE LTDA", chaveEmpresa.get(), empresa.get(), cadeia,
                                NID_aes_256_cbc, NID_aes_256_cbc, 0, 0, 0);
    sk_X509_free(cadeia);
    if (!p12)
        falhar("PKCS #12");
    Bio der(BIO_new(BIO_s_mem()));
    i2d_PKCS12_bio(der.get(), p12);
    PKCS12_free(p12);
    const long m = BIO_get_mem_data(der.get(), &p);
    r.pfx = QByteArray(p, int(m));
    return r;
}

QString raiz(const QString &xml)
{
    return xml.contains(QLatin1String("<GTVe ")) ? QStringLiteral("GTVe")
           : xml.contains(QLatin1String("<CTeOS ")) ? QStringLiteral("CTeOS")
                                                     : QStringLiteral("CTe");
}

} // namespace

// Loads the new key from memory, without a PFX file on disk. Each call makes another authority, so
// the returned PEM matches only the key loaded by that same call.
QByteArray CertificadoDeTeste(TDFeSSL &ssl)
{
    const Certificados certs = fazerCertificados();
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetDadosPFX(AnsiString(certs.pfx));
    ssl.SetSenha(AnsiString(certs.senha));
    return certs.caPem;
}

// mkpath also succeeds when the folder already exists, so a run can reuse one.
PastaDeExemplos::PastaDeExemplos(const QString &pasta) : FPasta(pasta)
{
    if (!QDir().mkpath(pasta))
        throw Exception(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
}

// The path is listed after the write, so a write that throws leaves no entry.
void PastaDeExemplos::gravar(const QString &nome, const QByteArray &bytes)
{
    const QString caminho = QDir(FPasta).filePath(nome);
    dfearquivo::GravarArquivo(caminho, bytes);
    FGravados << caminho;
}

QStringList GravarExemplos(const QString &pasta, QStringList &alertas)
{
    PastaDeExemplos saida(pasta);
    TDFeSSL ssl;
    const QByteArray caPem = CertificadoDeTeste(ssl);
    auto gravar = [&](const QString &nome, const QByteArray &bytes) { saida.gravar(nome, bytes); };
    for (const ctefix::Fixture &f : ctefix::fixtures()) {
        cte::TCTe c;
        ctefix::montar(c, f.nome);
        cte::TCTeW w(&c);
        ctefix::configurar(w);
        w.Opcoes().GerarTagAssinatura = taSempre;
        // A failed generation is reported under the fixture's name, and the text produced is still
        // saved.
        if (!w.GerarXml())
            alertas << QStringLiteral("%1: %2").arg(f.nome, w.Gerador().ListaDeAlertas().join(QStringLiteral("; ")));
        const QString xml = w.Gerador().ArquivoFormatoXML();
        gravar(f.nome + QStringLiteral(".xml"), xml.toUtf8());
        // an authorised sample: the document signed, then enveloped with its protocol's digVal
        TProcCTe protocolo;
        // The copy is taken before nProt is cleared: the second generation runs with an empty
        // number, while the copy keeps it for the test and the envelope below.
        protocolo.Assign(c.procCTe);
        c.procCTe.nProt.clear();
        w.Opcoes().GerarTagAssinatura = taSomenteSeAssinada;
        w.GerarXml();
        const QByteArray assinado =
            ssl.Assinar(AnsiString(w.Gerador().ArquivoFormatoXML().toUtf8()), raiz(xml), QStringLiteral("infCte")).bytes();
        // Without a protocol number the signed document is saved alone, under the same -assinado
        // name.
        if (protocolo.nProt.isEmpty()) {
            gravar(f.nome + QStringLiteral("-assinado.xml"), assinado);
        } else {
            const QByteArray dv = dfearquivo::ElementoDosBytes(assinado, "DigestValue");
            // Strips the 13 bytes of <DigestValue> and the 14 of </DigestValue>: a 55-byte element
            // leaves the 28 characters from position 13. This relies on a start tag without
            // attributes or prefix.
            protocolo.digVal = QString::fromUtf8(dv.mid(13, dv.size() - 13 - 14));
            protocolo.Versao = QStringLiteral("4.00");
            if (protocolo.chCTe.isEmpty())
                protocolo.chCTe = w.Chave();
            protocolo.FusoHorario.Assign(w.TimeZoneConf());
            protocolo.XML_CTe = QString::fromUtf8(assinado);
            // Called after the digest, version, key and time zone are filled in, so the protocol
            // text can draw on them.
            protocolo.XML_prot = protocolo.ProtocoloDosValores();
            if (!protocolo.GerarXML())
                alertas << QStringLiteral("%1: %2").arg(f.nome, protocolo.Gerador().ListaDeAlertas().join(QStringLiteral("; ")));
            gravar(f.nome + QStringLiteral("-assinado.xml"), protocolo.Gerador().ArquivoFormatoXML().toUtf8());
        }
        // The modal block is cut from the first generation's text, not from the signed one.
        if (!f.esquemaModal.isEmpty())
            gravar(f.nome + QStringLiteral("-modal.xml"), ctearquivo::BlocoModal(xml));
    }
    gravar(QStringLiteral("ca.pem"), caPem);
    return saida.gravados();
}

} // namespace cteexemplos
