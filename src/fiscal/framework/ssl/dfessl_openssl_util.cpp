/*
 * Wraps the OpenSSL calls behind the crypto back-ends: PKCS #12 reading and writing, digests and
 * signatures over a QIODevice, and certificate fields turned into Qt values. LerPKCS12 hands what
 * it reads to a CertificadoOpenSSL, which owns it from then on; the functions that take a bare
 * X509 pointer only borrow it. Failures come back as an empty value, false, null or an enum value,
 * except in DigestPorNome, which raises. OpenSSL keeps its errors in a queue per thread, so many
 * paths empty it to keep an old error out of a later message.
 */
#include "fiscal/framework/ssl/dfessl_openssl_util.h"

#include <QIODevice>
#include <QTimeZone>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>

namespace dfessl {

namespace {

// Turns an OpenSSL free function into a stateless deleter for unique_ptr. The function must return
// void, which is why BIO_free_all fits here and BIO_free, returning int, would not.
template <typename T, void (*F)(T *)>
struct Liberador {
    void operator()(T *p) const { F(p); }
};
using BioPtr = std::unique_ptr<BIO, Liberador<BIO, BIO_free_all>>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Liberador<PKCS12, PKCS12_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Liberador<EVP_MD_CTX, EVP_MD_CTX_free>>;

// Releases the certificates as well as the stack; sk_X509_free alone would leak every element.
void liberarCadeia(STACK_OF(X509) *c) { sk_X509_pop_free(c, X509_free); }

// Two upper-case digits per byte, zeros kept: the bytes 0A FF give "0AFF".
QString hexa(const unsigned char *p, int n)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(p), n).toHex().toUpper());
}

// Content bytes of an otherName value: an OCTET STRING or any string type gives its data.
QByteArray conteudoOtherName(const ASN1_TYPE *valor)
{
    if (!valor)
        return QByteArray();
    switch (valor->type) {
    case V_ASN1_OCTET_STRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_UTF8STRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_T61STRING:
    case V_ASN1_VISIBLESTRING: {
        const ASN1_STRING *s = valor->value.asn1_string;
        QByteArray b(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
        // The text ends at the first zero byte, so 31 32 00 00 gives "12".
        const qsizetype zero = b.indexOf('\0');
        if (zero >= 0)
            b.truncate(zero);
        return b;
    }
    // An empty result makes the search in TaxIdDasExtensoes go on to the next name.
    default:
        return QByteArray();
    }
}

} // namespace

void CarregarProvedoresOpenSSL()
{
    static std::once_flag uma;
    std::call_once(uma, [] {
        // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one,
        // so asking for "legacy" alone would leave the ordinary algorithms unavailable.
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        // A provider that cannot be loaded is not reported here; what depends on it fails later,
        // at its use.
        ERR_clear_error();
    });
}

void CertificadoOpenSSL::Liberar()
{
    if (FContexto.ChavePrivada)
        EVP_PKEY_free(FContexto.ChavePrivada);
    if (FContexto.Certificado)
        X509_free(FContexto.Certificado);
    if (FContexto.Cadeia)
        liberarCadeia(FContexto.Cadeia);
    // Nulling the pointers makes a second call harmless, such as the destructor running after an
    // explicit release.
    FContexto = TDFeCertContext();
}

void CertificadoOpenSSL::Definir(X509 *cert, EVP_PKEY *chave, STACK_OF(X509) *cadeia, bool chaveEmToken)
{
    // The old objects are freed before the new ones are stored, so the arguments must not be
    // pointers this object already owns, unless the caller took an extra reference.
    Liberar();
    FContexto.Certificado = cert;
    FContexto.ChavePrivada = chave;
    FContexto.Cadeia = cadeia;
    FContexto.ChaveEmToken = chave && chaveEmToken;
}

ResultadoPKCS12 LerPKCS12(const QByteArray &pfx, const QByteArray &senha, CertificadoOpenSSL &destino)
{
    CarregarProvedoresOpenSSL();
    destino.Liberar();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(pfx.constData());
    Pkcs12Ptr p12(d2i_PKCS12(nullptr, &p, long(pfx.size())));
    if (!p12) {
        ERR_clear_error();
        return ResultadoPKCS12::NaoEhPKCS12;
    }
    const QByteArray s = senha; // keeps a terminating zero
    if (PKCS12_mac_present(p12.get()) && !PKCS12_verify_mac(p12.get(), s.constData(), int(s.size()))) {
        // an empty password may have been written as no password at all
        if (!(s.isEmpty() && PKCS12_verify_mac(p12.get(), nullptr, 0))) {
            ERR_clear_error();
            return ResultadoPKCS12::SenhaErrada;
        }
    }
    EVP_PKEY *chave = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *cadeia = nullptr;
    // Reached also by a file that has no MAC, where the password has not been tested yet; a
    // failure to parse is reported as a wrong password too.
    if (PKCS12_parse(p12.get(), s.constData(), &chave, &cert, &cadeia) != 1) {
        ERR_clear_error();
        return ResultadoPKCS12::SenhaErrada;
    }
    ERR_clear_error();
    // The shift takes the certificate out of the stack, so it is not freed twice, once alone and
    // once with the chain.
    if (!chave && !cert && cadeia && sk_X509_num(cadeia) > 0)
        cert = sk_X509_shift(cadeia); // without a key the certificate comes as the first of the bag
    if (!cert || !chave) {
        // a certificate without its key: the key is elsewhere (token or card)
        destino.Definir(cert, chave, cadeia);
        // Ownership has already passed to `destino`, so a caller that rejects this result has to
        // release it there.
        return ResultadoPKCS12::SemChave;
    }
    destino.Definir(cert, chave, cadeia);
    return ResultadoPKCS12::Ok;
}

QByteArray ExportarPKCS12(const CertificadoOpenSSL &origem, const QByteArray &senha)
{
    CarregarProvedoresOpenSSL();
    const QByteArray s = senha;
    // When key and certificate do not belong together, PKCS12_create fails and the result is
    // empty.
    Pkcs12Ptr p12(PKCS12_create(s.constData(), nullptr, origem.Chave(), origem.Certificado(), origem.Cadeia(),
                                NID_aes_256_cbc, NID_aes_256_cbc, 0, 0, 0));
    if (!p12) {
        ERR_clear_error();
        return QByteArray();
    }
    // Starting from null makes i2d_PKCS12 allocate the buffer, which is released with OPENSSL_free
    // once copied.
    unsigned char *der = nullptr;
    const int n = i2d_PKCS12(p12.get(), &der);
    if (n <= 0)
        return QByteArray();
    QByteArray r(reinterpret_cast<const char *>(der), n);
    OPENSSL_free(der);
    return r;
}

X509 *LerX509DER(const QByteArray &der)
{
    // d2i_X509 advances the pointer it is given, so it gets a local one. The caller owns the
    // certificate returned.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    X509 *c = d2i_X509(nullptr, &p, long(der.size()));
    if (!c)
        ERR_clear_error();
    return c;
}

const char *NomeDigest(TSSLDgst d)
{
    switch (d) {
    case dgstMD2: return "md2";
    case dgstMD4: return "md4";
    case dgstMD5: return "md5";
    case dgstRMD160: return "rmd160";
    case dgstSHA: return "sha";
    case dgstSHA1: return "sha1";
    case dgstSHA256: return "sha256";
    case dgstSHA512: return "sha512";
    }
    return "";
}

namespace {
// Feeds the whole stream, from its start, in blocks of 32768 bytes.
template <typename F>
bool alimentar(QIODevice *stream, F atualizar)
{
    // A stream opened here stays open, and its position is left where reading stopped.
    if (!stream->isOpen())
        stream->open(QIODevice::ReadOnly);
    // Rewinding lets the same stream be hashed and then verified. A stream of 70000 bytes is fed
    // as 32768, 32768 and 4464.
    stream->seek(0);
    char bloco[32768];
    for (;;) {
        const qint64 n = stream->read(bloco, sizeof bloco);
        if (n <= 0)
            return true;
        if (atualizar(bloco, size_t(n)) != 1)
            return false;
    }
}
} // namespace

// With a key the result is a signature, without one the bare digest. Errors are left in the queue
// on failure so that the caller can report them through UltimoErroOpenSSL.
QByteArray DigestOuAssinatura(QIODevice *stream, const EVP_MD *md, EVP_PKEY *chave)
{
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx)
        return QByteArray();
    if (chave) {
        size_t n = 0;
        auto atualizar = [&](const char *p, size_t n) { return EVP_DigestSignUpdate(ctx.get(), p, n); };
        // The final call with a null buffer only asks for the largest signature size and leaves
        // the context usable for the real one below.
        if (EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, chave) != 1 || !alimentar(stream, atualizar)
            || EVP_DigestSignFinal(ctx.get(), nullptr, &n) != 1)
            return QByteArray();
        QByteArray r(qsizetype(n), '\0');
        if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char *>(r.data()), &n) != 1)
            return QByteArray();
        // The second call sets the true length, which for some key types is below the maximum
        // first reported.
        r.truncate(qsizetype(n));
        return r;
    }
    unsigned char dig[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    auto atualizar = [&](const char *p, size_t n) { return EVP_DigestUpdate(ctx.get(), p, n); };
    if (EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 || !alimentar(stream, atualizar)
        || EVP_DigestFinal_ex(ctx.get(), dig, &n) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(dig), int(n));
}

bool VerificarAssinaturaStream(QIODevice *stream, const EVP_MD *md, X509 *cert, const QByteArray &assinatura)
{
    // The public key is borrowed from the certificate and must not be freed.
    EVP_PKEY *pub = cert ? X509_get0_pubkey(cert) : nullptr;
    if (!pub)
        return false;
    MdCtxPtr ctx(EVP_MD_CTX_new());
    auto atualizar = [&](const char *p, size_t n) { return EVP_DigestVerifyUpdate(ctx.get(), p, n); };
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, pub) != 1 || !alimentar(stream, atualizar))
        return false;
    const int ok = EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char *>(assinatura.constData()),
                                         size_t(assinatura.size()));
    ERR_clear_error();
    // The final step gives 1 for a match, 0 for a mismatch and possibly a negative value on error,
    // so testing for non-zero would accept an error.
    return ok == 1;
}

// DER puts a zero byte before a number whose top bit is set, and some sources show it: "008F12"
// equals "8F12". Just one such byte is tolerated, and letter case counts.
bool MesmaSerie(const QString &a, const QString &b)
{
    const QLatin1String zero("00");
    return a == b || zero + a == b || a == zero + b;
}

QString NumeroSerieHex(X509 *cert)
{
    // OpenSSL stores the magnitude without the DER sign byte, so a serial encoded as 00 8F 12
    // comes out as "8F12".
    const ASN1_INTEGER *serie = X509_get0_serialNumber(cert);
    return hexa(ASN1_STRING_get0_data(serie), ASN1_STRING_length(serie));
}

QString ThumbPrintSHA1(X509 *cert)
{
    unsigned char dig[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (X509_digest(cert, EVP_sha1(), dig, &n) != 1)
        return QString();
    return hexa(dig, int(n));
}

QString NomeX500(const X509_NAME *nome, bool ordemInversa)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Parts are separated by a comma and a blank. Text is converted to UTF-8 and no escaping of
    // high bytes is requested, so accented letters reach fromUtf8 intact.
    unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT;
    if (ordemInversa)
        flags |= XN_FLAG_DN_REV;
    if (X509_NAME_print_ex(bio.get(), nome, 0, flags) < 0)
        return QString();
    char *dados = nullptr;
    // The pointer refers to the BIO's own memory, so the text is copied before the BIO goes and is
    // not freed separately.
    const long n = BIO_get_mem_data(bio.get(), &dados);
    return QString::fromUtf8(dados, qsizetype(n));
}

namespace {
TDateTime tempoLocal(const ASN1_TIME *t)
{
    // ASN1_TIME_to_tm reads UTCTime with the RFC 5280 rule (50-99: 19xx, 00-49: 20xx) and
    // GeneralizedTime with its four-digit year.
    struct tm tm {};
    // The null test matters: ASN1_TIME_to_tm fills in the current time when given null.
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return TDateTime();
    // tm counts years from 1900 and months from zero: 125 and 11 mean December 2025.
    const QDate d(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    const QTime h(tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (!d.isValid() || !h.isValid())
        return TDateTime();
    // Certificate times are UTC; at three hours behind, 23:59:59 becomes 20:59:59 local time.
    return TDateTime::fromQDateTime(QDateTime(d, h, QTimeZone::utc()).toLocalTime());
}
} // namespace

TDateTime DataVencimentoLocal(X509 *cert) { return tempoLocal(X509_get0_notAfter(cert)); }
TDateTime DataInicioLocal(X509 *cert) { return tempoLocal(X509_get0_notBefore(cert)); }

QString DERBase64(X509 *cert)
{
    unsigned char *der = nullptr;
    const int n = i2d_X509(cert, &der);
    if (n <= 0)
        return QString();
    // One unbroken line of Base64, a form CarregarCertificadoPublico can decode.
    const QByteArray b(reinterpret_cast<const char *>(der), n);
    OPENSSL_free(der);
    return QString::fromLatin1(b.toBase64());
}

QString TaxIdDasExtensoes(X509 *cert)
{
    // This is a decoded copy that belongs to the caller, so each path past the null test must
    // reach GENERAL_NAMES_free.
    GENERAL_NAMES *nomes = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
    if (!nomes) {
        ERR_clear_error();
        return QString();
    }
    // Returns the first non-empty otherName value with this OID. The second argument of
    // OBJ_txt2obj accepts the dotted form only, not names.
    auto procurar = [nomes](const char *oid) -> QString {
        ASN1_OBJECT *alvo = OBJ_txt2obj(oid, 1);
        QString r;
        for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && r.isEmpty(); ++i) {
            const GENERAL_NAME *g = sk_GENERAL_NAME_value(nomes, i);
            if (g->type != GEN_OTHERNAME || OBJ_cmp(g->d.otherName->type_id, alvo) != 0)
                continue;
            r = QString::fromLatin1(conteudoOtherName(g->d.otherName->value)).trimmed();
        }
        ASN1_OBJECT_free(alvo);
        return r;
    };
    QString r = procurar("2.16.76.1.3.3").left(14);
    // Skips eight characters and takes the next eleven: "AAAAAAAA12345678901BB" gives
    // "12345678901". A shorter value gives fewer characters or none.
    if (r.isEmpty())
        r = procurar("2.16.76.1.3.1").mid(8, 11);
    GENERAL_NAMES_free(nomes);
    return r;
}

void PreencherDadosCertificado(TDadosCertificado &dados, X509 *cert, bool ordemInversa)
{
    dados.NumeroSerie = NumeroSerieHex(cert);
    dados.ThumbPrint = ThumbPrintSHA1(cert);
    dados.SetSubjectName(NomeX500(X509_get_subject_name(cert), ordemInversa));
    // Must follow SetSubjectName, since a CNPJ found in the subject takes precedence over the
    // extensions.
    if (dados.CNPJ.isEmpty())
        dados.CNPJ = TaxIdDasExtensoes(cert);
    dados.DataVenc = DataVencimentoLocal(cert);
    dados.DataInicio = DataInicioLocal(cert);
    dados.SetIssuerName(NomeX500(X509_get_issuer_name(cert), ordemInversa));
    dados.DERBase64 = DERBase64(cert);
}

const EVP_MD *DigestPorNome(TSSLDgst d, const QString &mensagemSeDesconhecido)
{
    // The digest returned is shared by the library and is not to be freed.
    const EVP_MD *md = EVP_get_digestbyname(NomeDigest(d));
    if (!md) {
        ERR_clear_error();
        throw DURIvOReDedodadur(mensagemSeDesconhecido);
    }
    return md;
}

QString UltimoErroOpenSSL()
{
    // Reads the most recent error, then drops the whole queue, so a second call gives "00000000".
    // The padding keeps eight digits: 0x80000 becomes "00080000".
    const unsigned long e = ERR_peek_last_error();
    ERR_clear_error();
    return QStringLiteral("%1").arg(qulonglong(e & 0xFFFFFFFFUL), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace dfessl
