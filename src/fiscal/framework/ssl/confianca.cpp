/*
 * Decides whether a signing certificate chains to a pinned root of ICP-Brasil, using a folder of
 * CA certificates. Files of several formats are reduced to X509 lists, which separar splits into
 * pinned roots and intermediates, and construir runs OpenSSL over them at a given moment.
 * VerificarCadeia turns the outcome into a verdict, while Importar uses the same check to decide
 * what may enter the folder. PacoteTLS joins the pinned roots with the system's bundle into one
 * file for TLS connections. The default folder is shared state behind a mutex; the other functions
 * take theirs as a parameter.
 */
#include "fiscal/framework/ssl/confianca.h"

#include "platform/gravacao_inteira.h"
#include "platform/exception.h"
#include "platform/settings.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <zip.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <mutex>

namespace confianca {

const QString kCadeiaVerificada = QStringLiteral("cadeia ICP-Brasil verificada");
const QString kAcAusente = QStringLiteral("AC emissora não está na pasta de confiança (importe a cadeia do ITI)");
const QString kNaoIcp = QStringLiteral("certificado não emitido por AC da ICP-Brasil");

const QStringList &RaizesIcpBrasil()
{
    // SHA-256 fingerprints of the DER form, in upper-case hex. They are compared as text with the
    // result of ImpressaoDigital, so an entry in lower case or with separators would never match.
    static const QStringList r{
        // Autoridade Certificadora Raiz Brasileira v5
        QStringLiteral("CAA53FC6091C6951887C976E378F6EF89AA6377C55D97B6475422B71ED7E9B17"),
        // Autoridade Certificadora Raiz Brasileira v10
        QStringLiteral("6E0BFF069A26994C15DE2C4888CC54AF84882E5495B7FBF66BE9CCFFEC7489F6"),
    };
    return r;
}

namespace {

std::mutex g_mutex;
// Null means no folder was set and PastaPadrao uses the one under the data directory. Read and
// written under g_mutex.
std::unique_ptr<Pasta> g_pasta;

struct LiberarX509 {
    void operator()(X509 *c) const { X509_free(c); }
};
using X509Ptr = std::unique_ptr<X509, LiberarX509>;

// Frees the stack but not its certificates, which belong to the lists the pointers were taken
// from. Freeing the elements too would release them twice.
struct LiberarPilha {
    void operator()(STACK_OF(X509) * s) const { sk_X509_free(s); }
};
struct LiberarStore {
    void operator()(X509_STORE *s) const { X509_STORE_free(s); }
};
struct LiberarStoreCtx {
    void operator()(X509_STORE_CTX *c) const { X509_STORE_CTX_free(c); }
};
struct LiberarBio {
    void operator()(BIO *b) const { BIO_free(b); }
};

// With a null pointer i2d_X509 allocates the buffer itself, so it has to be released with
// OPENSSL_free after the copy. A failed encoding gives an empty array.
QByteArray der(X509 *c)
{
    unsigned char *p = nullptr;
    const int n = i2d_X509(c, &p);
    if (n <= 0)
        return {};
    QByteArray r(reinterpret_cast<const char *>(p), n);
    OPENSSL_free(p);
    return r;
}

QString impressao(X509 *c) { return ImpressaoDigital(der(c)); }

// Prefers the first common name, converted to UTF-8 whatever its ASN.1 string type. Without one,
// or when the conversion fails, the whole name is given on one line, cut to fit 512 bytes.
QString nome(const X509_NAME *n)
{
    const int i = X509_NAME_get_index_by_NID(n, NID_commonName, -1);
    if (i >= 0) {
        unsigned char *utf8 = nullptr;
        const int len = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(n, i)));
        if (len >= 0) {
            QString r = QString::fromUtf8(reinterpret_cast<const char *>(utf8), len);
            OPENSSL_free(utf8);
            return r;
        }
    }
    char buf[512];
    X509_NAME_oneline(n, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

QString sujeito(X509 *c) { return nome(X509_get_subject_name(c)); }
QString emissor(X509 *c) { return nome(X509_get_issuer_name(c)); }

// Compares the certificate with itself as issuer; the signature is not checked here. Being
// self-issued therefore says nothing about being recognised, which is what fixada decides by
// fingerprint.
bool autoEmitido(X509 *c) { return X509_check_issued(c, c) == X509_V_OK; }

// struct tm counts years from 1900 and months from 0, so tm_year 130 and tm_mon 0 give January
// 2030. The result is in UTC, and it is an invalid QDateTime when the time is missing or
// malformed.
QDateTime quando(const ASN1_TIME *t)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     QTimeZone::utc());
}

QString data(const QDateTime &d) { return d.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

void lerCertificadosDe(const QByteArray &b, std::vector<X509Ptr> &out);

// Every certificate of PEM or DER bytes (certificates or PKCS#7 bundles); what OpenSSL queued while
// trying the forms is dropped, so no later error message carries it.
void lerCertificados(const QByteArray &b, std::vector<X509Ptr> &out)
{
    lerCertificadosDe(b, out);
    ERR_clear_error();
}

void lerCertificadosDe(const QByteArray &b, std::vector<X509Ptr> &out)
{
    // The presence of a PEM marker settles the form: such bytes are not tried as DER afterwards.
    if (b.contains("-----BEGIN")) {
        std::unique_ptr<BIO, LiberarBio> bio(BIO_new_mem_buf(b.constData(), int(b.size())));
        X509 *c = nullptr;
        // Runs until the reader returns null, at the end of the data or at a block it can't parse.
        // The end itself leaves an error in OpenSSL's queue, which lerCertificados clears.
        while ((c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)))
            out.emplace_back(c);
        if (b.contains("-----BEGIN PKCS7-----")) {
            // A second BIO is needed because the loop above has consumed the first.
            std::unique_ptr<BIO, LiberarBio> bio7(BIO_new_mem_buf(b.constData(), int(b.size())));
            while (PKCS7 *p = PEM_read_bio_PKCS7(bio7.get(), nullptr, nullptr, nullptr)) {
                // Only the signed-data type has this certificate list, and its fields may be null;
                // s then stays null and the loop is skipped.
                const STACK_OF(X509) *s = OBJ_obj2nid(p->type) == NID_pkcs7_signed && p->d.sign ? p->d.sign->cert : nullptr;
                // The bundle owns its certificates and is freed right after, so the list receives
                // copies.
                for (int i = 0; s && i < sk_X509_num(s); ++i)
                    out.emplace_back(X509_dup(sk_X509_value(s, i)));
                PKCS7_free(p);
            }
        }
        return;
    }
    const unsigned char *p = reinterpret_cast<const unsigned char *>(b.constData());
    if (X509 *c = d2i_X509(nullptr, &p, long(b.size()))) {
        out.emplace_back(c);
        return;
    }
    // d2i functions advance the pointer they are given, so the second attempt starts again from
    // the first byte.
    p = reinterpret_cast<const unsigned char *>(b.constData());
    if (PKCS7 *p7 = d2i_PKCS7(nullptr, &p, long(b.size()))) {
        const STACK_OF(X509) *s = OBJ_obj2nid(p7->type) == NID_pkcs7_signed && p7->d.sign ? p7->d.sign->cert : nullptr;
        for (int i = 0; s && i < sk_X509_num(s); ++i)
            out.emplace_back(X509_dup(sk_X509_value(s, i)));
        PKCS7_free(p7);
    }
}

// 4 MiB, the limit for one entry of a zip and for one file of the folder; anything larger is
// skipped without an error.
constexpr qint64 kMaximoEntrada = 4 * 1024 * 1024;
// 64 MiB, the limit for an imported file, and through kMaximoExpandido also for the sum of what
// its zip entries declare.
constexpr qint64 kMaximoArquivo = 64 * 1024 * 1024;

// What a bundle may expand to, nested zips included, and how far an entry may expand against its
// compressed size: certificates barely compress, so a larger ratio is a zip bomb, refused from the
// directory before a byte of it is inflated.
constexpr qint64 kMaximoExpandido = kMaximoArquivo;
constexpr zip_uint64_t kRazaoMaxima = 100;

// A zip refused for what it would expand to: the whole file's refusal, nested or not.
class EZipRecusado : public Exception {
public:
    using Exception::Exception;
};

// zip_discard closes the archive without trying to write anything back.
struct LiberarZip {
    void operator()(zip_t *z) const { zip_discard(z); }
};

// The entries of a zip archive read into memory (bounded), a zip inside it read once more. A nested
// zip that cannot be read holds no certificate and is passed over. `orcamento`: the bytes still
// allowed to be inflated over the whole file.
void lerZip(const QByteArray &bytes, std::vector<X509Ptr> &out, int nivel, qint64 &orcamento)
{
    zip_error_t erro;
    zip_error_init(&erro);
    // The 0 leaves the buffer with the caller: libzip reads from bytes directly, so they must
    // outlive z.
    zip_source_t *fonte = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &erro);
    std::unique_ptr<zip_t, LiberarZip> z(fonte ? zip_open_from_source(fonte, ZIP_RDONLY, &erro) : nullptr);
    if (!z) {
        // An opened archive takes over the source, but a failed open does not, so here it must be
        // released by hand. The message is also taken before zip_error_fini frees its text.
        if (fonte)
            zip_source_free(fonte);
        const QString msg = QString::fromUtf8(zip_error_strerror(&erro));
        zip_error_fini(&erro);
        throw Exception(QStringLiteral("O arquivo zip não pode ser lido: ") + msg);
    }
    zip_error_fini(&erro);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // Entries of unknown size, empty ones such as directories, and those over 4 MiB are passed
        // over; they do not make the whole file fail.
        if (zip_stat_index(z.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size == 0 ||
            st.size > zip_uint64_t(kMaximoEntrada))
            continue;
        // The division is between integers, so 1,048,576 bytes out of 10,000 give 104 and are
        // refused, while a ratio of 100.9 counts as 100 and passes. A compressed size of 0 is
        // taken as 1 to avoid dividing by zero.
        if ((st.valid & ZIP_STAT_COMP_SIZE) && st.size / std::max<zip_uint64_t>(st.comp_size, 1) > kRazaoMaxima)
            throw EZipRecusado(QStringLiteral("O arquivo zip foi recusado: a entrada %1 se expandiria %2 vezes (arquivo "
                                           "compactado malicioso).")
                                .arg(QString::fromUtf8(st.name))
                                .arg(st.size / std::max<zip_uint64_t>(st.comp_size, 1)));
        if (qint64(st.size) > orcamento)
            throw EZipRecusado(QStringLiteral("O arquivo zip foi recusado: descompactado passaria de %1 bytes.").arg(kMaximoExpandido));
        // Charged by the declared size before reading, so an entry that then fails to open still
        // counts. The budget is a reference, which makes nested zips draw on the same sum.
        orcamento -= qint64(st.size);
        zip_file_t *f = zip_fopen_index(z.get(), zip_uint64_t(i), 0);
        if (!f)
            continue;
        // Left uninitialised because the read fills it; a short read is discarded below, so no
        // unset byte is parsed.
        QByteArray b(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t lidos = zip_fread(f, b.data(), st.size);
        zip_fclose(f);
        if (lidos != zip_int64_t(st.size))
            continue;
        // These four bytes open a zip's first entry. A zip inside the outer file is read with
        // nivel 1; one found inside that is ignored, which bounds the recursion.
        if (b.startsWith("PK\x03\x04")) {
            if (nivel == 0) {
                try {
                    lerZip(b, out, 1, orcamento);
                } catch (const EZipRecusado &) {
                    // EZipRecusado derives from Exception, so this handler has to come first;
                    // otherwise the refusal would be swallowed as an unreadable inner zip.
                    throw;
                } catch (const Exception &) {
                    // an inner zip that cannot be read holds no certificate
                }
            }
        } else {
            lerCertificados(b, out);
        }
    }
}

std::vector<X509Ptr> certificadosDoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo: ") + arquivo);
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (f.size() > kMaximoArquivo)
        throw Exception(QStringLiteral("O arquivo %1 passa de %2 bytes").arg(arquivo).arg(kMaximoArquivo));
    const QByteArray b = f.readAll();
    std::vector<X509Ptr> r;
    qint64 orcamento = kMaximoExpandido;
    // The form is chosen by content and not by extension.
    if (b.startsWith("PK\x03\x04"))
        lerZip(b, r, 0, orcamento);
    else
        lerCertificados(b, r);
    return r;
}

// The certificates of the folder's PEM files.
std::vector<X509Ptr> certificadosDaPasta(const Pasta &pasta)
{
    // Files are read in name order. One that can't be opened or exceeds 4 MiB is skipped, and a
    // folder that doesn't exist gives an empty list, so callers see fewer certificates and no
    // error.
    std::vector<X509Ptr> r;
    const QDir d(pasta.caminho);
    for (const QFileInfo &fi : d.entryInfoList({QStringLiteral("*.pem"), QStringLiteral("*.crt")}, QDir::Files, QDir::Name)) {
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly) && f.size() <= kMaximoEntrada)
            lerCertificados(f.readAll(), r);
    }
    return r;
}

bool fixada(const Pasta &pasta, X509 *c) { return pasta.fixadas.contains(impressao(c)); }

QByteArray pem(X509 *c)
{
    std::unique_ptr<BIO, LiberarBio> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), c);
    char *p = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &p);
    // The memory belongs to the BIO, so it is copied before bio goes out of scope.
    return QByteArray(p, int(n));
}

// Verifies `c` against the pinned roots among `raizes` with `intermediarias` as untrusted, at `t`.
// The OpenSSL error (0 when verified) and the chain it built as far as it went.
struct Construcao {
    int erro = 0;
    // Position in the chain where the error arose; 0 is the certificate being checked.
    int profundidade = 0;
    // Starts with the checked certificate and goes up towards the root. It may be empty when
    // OpenSSL could not start.
    std::vector<X509Ptr> cadeia;
};

Construcao construir(X509 *c, const std::vector<X509 *> &raizes, const std::vector<X509 *> &intermediarias, time_t t)
{
    Construcao r;
    std::unique_ptr<X509_STORE, LiberarStore> store(X509_STORE_new());
    // The store takes its own reference to each root, while the stack below merely borrows its
    // pointers; the lists of the caller must live through this call.
    for (X509 *x : raizes)
        X509_STORE_add_cert(store.get(), x);
    std::unique_ptr<STACK_OF(X509), LiberarPilha> pilha(sk_X509_new_null());
    for (X509 *x : intermediarias)
        sk_X509_push(pilha.get(), x);
    std::unique_ptr<X509_STORE_CTX, LiberarStoreCtx> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), c, pilha.get()) != 1) {
        r.erro = X509_V_ERR_UNSPECIFIED;
        return r;
    }
    // Replaces the current time in the validity checks, so a certificate can be judged at the
    // moment of signing.
    X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(ctx.get()), t);
    if (X509_verify_cert(ctx.get()) != 1)
        r.erro = X509_STORE_CTX_get_error(ctx.get());
    r.profundidade = X509_STORE_CTX_get_error_depth(ctx.get());
    if (STACK_OF(X509) *cad = X509_STORE_CTX_get0_chain(ctx.get()))
        for (int i = 0; i < sk_X509_num(cad); ++i) {
            X509 *x = sk_X509_value(cad, i);
            // The chain belongs to the context and goes away with it; the extra reference keeps
            // each certificate alive inside the result.
            X509_up_ref(x);
            r.cadeia.emplace_back(x);
        }
    return r;
}

struct Separados {
    std::vector<X509 *> raizes, intermediarias;
};
Separados separar(const std::vector<X509Ptr> &todos, const Pasta &pasta)
{
    Separados s;
    for (const X509Ptr &c : todos) {
        if (autoEmitido(c.get())) {
            if (fixada(pasta, c.get()))
                s.raizes.push_back(c.get());
        } else {
            s.intermediarias.push_back(c.get());
        }
    }
    return s;
}

// Why the chain built as far as `k` went does not reach a trusted root, in the words the shop reads
// (OpenSSL's own text only for an error not named here).
QString motivoCadeia(const Construcao &k, X509 *c)
{
    X509 *topo = k.cadeia.empty() ? c : k.cadeia.back().get();
    // The certificate at the reported depth, or the top of the chain when that depth lies outside
    // what was built. Validity, CA and signature errors name this one; errors about the end of the
    // chain name topo.
    X509 *falhou = k.profundidade >= 0 && size_t(k.profundidade) < k.cadeia.size() ? k.cadeia[size_t(k.profundidade)].get()
                                                                                   : topo;
    switch (k.erro) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        // With a self-issued top there is no issuer left to look for, so the case falls through to
        // the unrecognised root.
        if (!autoEmitido(topo))
            return QStringLiteral("falta a AC \"%1\", emissora de \"%2\"").arg(emissor(topo), sujeito(topo));
        [[fallthrough]];
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return QStringLiteral("a cadeia termina em \"%1\", raiz não reconhecida").arg(sujeito(topo));
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("\"%1\" fora da validade (de %2 a %3)")
            .arg(sujeito(falhou), data(quando(X509_get0_notBefore(falhou))), data(quando(X509_get0_notAfter(falhou))));
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_KEYUSAGE_NO_CERTSIGN:
    case X509_V_ERR_INVALID_PURPOSE:
        return QStringLiteral("\"%1\" não pode emitir certificados").arg(sujeito(falhou));
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        return QStringLiteral("a assinatura de \"%1\" pela sua AC não confere").arg(sujeito(falhou));
    default:
        return QStringLiteral("\"%1\": erro %2 do OpenSSL (%3)")
            .arg(sujeito(falhou))
            .arg(k.erro)
            .arg(QString::fromUtf8(X509_verify_cert_error_string(k.erro)));
    }
}

} // namespace

QString ImpressaoDigital(const QByteArray &d)
{
    return QString::fromLatin1(QCryptographicHash::hash(d, QCryptographicHash::Sha256).toHex().toUpper());
}

Pasta PastaPadrao()
{
    {
        // The lock covers only the copy; it is released before PrepararPasta touches the disk. A
        // folder that was set is returned as it is, without being prepared.
        std::lock_guard g(g_mutex);
        if (g_pasta)
            return *g_pasta;
    }
    Pasta p{QDir(platform::dataDir()).filePath(QStringLiteral("confianca")), RaizesIcpBrasil()};
    PrepararPasta(p);
    return p;
}

void DefinirPastaPadrao(const Pasta &pasta)
{
    std::lock_guard g(g_mutex);
    // An empty path drops the set folder and brings back the default.
    if (pasta.caminho.isEmpty())
        g_pasta.reset();
    else
        g_pasta = std::make_unique<Pasta>(pasta);
}

// Returns an empty text on success and the message to show on failure. An empty path is accepted
// and does nothing.
QString PrepararPasta(const Pasta &pasta)
{
    if (pasta.caminho.isEmpty())
        return {};
    QDir().mkpath(pasta.caminho);
    // Amounts to 0755: the owner writes, everyone else may only read and enter the folder.
    QFile::setPermissions(pasta.caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString v5 = QDir(pasta.caminho).filePath(QStringLiteral("ac-raiz-brasileira-v5.pem"));
    // An existing file is left alone, so repeated calls don't rewrite the root.
    if (!QFileInfo::exists(v5)) {
        QFile origem(QStringLiteral(":/confianca/ac-raiz-brasileira-v5.pem"));
        QSaveFile destino(v5);
        bool gravada = false;
        if (origem.open(QIODevice::ReadOnly) && destino.open(QIODevice::WriteOnly)) {
            const QByteArray raiz = origem.readAll();
            // The order counts: commit comes last and is reached only when the full length was
            // written and the disk check passed. Without it QSaveFile drops its temporary file,
            // and no partial root appears under the final name.
            gravada = destino.write(raiz) == raiz.size() && platform::TudoNoDisco(destino) && destino.commit();
        }
        if (!gravada)
            return platform::MensagemNaoGravado(v5);
    }
    return {};
}

QString Veredito::texto() const
{
    const QString t = resultado == Resultado::Verificada ? kCadeiaVerificada
                      : resultado == Resultado::AcAusente ? kAcAusente
                                                           : kNaoIcp;
    // Anything other than Verificada and AcAusente reads as the not-ICP-Brasil text, followed by
    // the detail when there is one.
    return detalhe.isEmpty() ? t : t + QStringLiteral(": ") + detalhe;
}

// Starts from a default Veredito and sets resultado in two places only: Verificada after a
// complete chain and a suitable key usage, and AcAusente when an issuer is missing. Each other
// path returns with just the detail filled in.
Veredito VerificarCadeia(const QByteArray &derAssinante, const QDateTime &momento, const Pasta &pasta)
{
    Veredito v;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(derAssinante.constData());
    X509Ptr folha(d2i_X509(nullptr, &p, long(derAssinante.size())));
    if (!folha) {
        v.detalhe = QStringLiteral("o certificado da assinatura não pode ser lido");
        return v;
    }
    const std::vector<X509Ptr> todos = certificadosDaPasta(pasta);
    const Separados s = separar(todos, pasta);
    // An invalid moment means now. Passing the signing time keeps signatures valid whose
    // certificates have expired since.
    const time_t t = (momento.isValid() ? momento : QDateTime::currentDateTimeUtc()).toSecsSinceEpoch();
    const Construcao c = construir(folha.get(), s.raizes, s.intermediarias, t);
    X509 *topo = c.cadeia.empty() ? folha.get() : c.cadeia.back().get();
    X509 *falhou = c.profundidade >= 0 && size_t(c.profundidade) < c.cadeia.size() ? c.cadeia[size_t(c.profundidade)].get()
                                                                                   : topo;
    switch (c.erro) {
    case X509_V_OK: {
        // OpenSSL returns UINT32_MAX when the certificate has no key usage extension, which
        // restricts nothing and is accepted. Otherwise digital signature or non-repudiation must
        // be set; a certificate for key encipherment alone is turned down despite its good chain.
        const uint32_t uso = X509_get_key_usage(folha.get());
        if (uso != UINT32_MAX && !(uso & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION))) {
            v.detalhe = QStringLiteral("o certificado de \"%1\" não tem o uso de chave para assinaturas").arg(sujeito(folha.get()));
            return v;
        }
        v.resultado = Resultado::Verificada;
        v.detalhe = QStringLiteral("raiz \"%1\"").arg(sujeito(topo));
        return v;
    }
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        // separar leaves unpinned roots out, so OpenSSL reports a missing issuer even when the
        // root is in the folder. This check and the loop below separate an unrecognised root from
        // an absent CA.
        if (autoEmitido(topo)) {
            v.detalhe = QStringLiteral("a cadeia termina em \"%1\", raiz não reconhecida").arg(sujeito(topo));
            return v;
        }
        // the issuer is in the folder but as a root whose fingerprint is not pinned
        for (const X509Ptr &x : todos)
            if (autoEmitido(x.get()) && X509_check_issued(x.get(), topo) == X509_V_OK) {
                v.detalhe = QStringLiteral("a cadeia termina em \"%1\", raiz não reconhecida").arg(sujeito(x.get()));
                return v;
            }
        // Reached when no self-issued certificate of the folder issued the top one, so the detail
        // names the CA that is needed and the certificate it issued.
        v.resultado = Resultado::AcAusente;
        v.detalhe = QStringLiteral("falta a AC \"%1\", emissora de \"%2\"").arg(emissor(topo), sujeito(topo));
        return v;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        v.detalhe = QStringLiteral("\"%1\" é um certificado autoassinado").arg(sujeito(folha.get()));
        return v;
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        v.detalhe = QStringLiteral("a cadeia termina em \"%1\", raiz não reconhecida").arg(sujeito(topo));
        return v;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        v.detalhe = QStringLiteral("o certificado \"%1\" não era válido em %2 (validade de %3 a %4)")
                        .arg(sujeito(falhou), data(QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc())),
                             data(quando(X509_get0_notBefore(falhou))), data(quando(X509_get0_notAfter(falhou))));
        return v;
    default:
        v.detalhe = motivoCadeia(c, folha.get());
        return v;
    }
}

std::vector<Certificado> Listar(const Pasta &pasta)
{
    std::vector<Certificado> r;
    QStringList vistos;
    for (const X509Ptr &c : certificadosDaPasta(pasta)) {
        const QString imp = impressao(c.get());
        // The same certificate may stand in several files of the folder; it is listed once, by
        // fingerprint.
        if (vistos.contains(imp))
            continue;
        vistos << imp;
        r.push_back({sujeito(c.get()), emissor(c.get()), imp, quando(X509_get0_notBefore(c.get())),
                     quando(X509_get0_notAfter(c.get())), autoEmitido(c.get())});
    }
    std::stable_sort(r.begin(), r.end(), [](const Certificado &a, const Certificado &b) {
        // Roots come before intermediates, and within each group the order is by subject.
        return a.raiz != b.raiz ? a.raiz : a.sujeito < b.sujeito;
    });
    return r;
}

QString Importacao::resumo() const
{
    QStringList l;
    // Expired intermediates that were kept count here too, since gravar adds them to adicionados
    // before they are noted in vencidos.
    l << QStringLiteral("Adicionados: %1").arg(adicionados.size());
    l << QStringLiteral("Já presentes: %1").arg(ignorados.size());
    l << QStringLiteral("Recusados: %1").arg(recusados.size());
    if (!vencidos.isEmpty())
        l << QStringLiteral("Vencidos guardados (para notas assinadas enquanto eram válidos): %1").arg(vencidos.size());
    for (const QString &a : adicionados)
        l << QStringLiteral("Adicionado: ") + a;
    for (const QString &v : vencidos)
        l << QStringLiteral("Vencido: ") + v;
    for (const QString &x : recusados)
        l << QStringLiteral("Recusado: ") + x;
    return l.join(QLatin1Char('\n'));
}

Importacao Importar(const QString &arquivo, const Pasta &pasta, const QDateTime &agora)
{
    // The file is read before the folder is touched, so an unreadable or empty one changes nothing
    // on disk.
    std::vector<X509Ptr> novos = certificadosDoArquivo(arquivo);
    if (novos.empty())
        throw Exception(QStringLiteral("O arquivo %1 não contém certificados (zip, .p7b, PEM ou DER)").arg(arquivo));
    // the chain imported leans on the shipped root: without it nothing would verify
    if (const QString erro = PrepararPasta(pasta); !erro.isEmpty())
        throw Exception(erro);
    std::vector<X509Ptr> existentes = certificadosDaPasta(pasta);
    QStringList presentes;
    for (const X509Ptr &c : existentes)
        presentes << impressao(c.get());
    Importacao r;
    const time_t t = agora.toSecsSinceEpoch();
    QStringList vistos;
    // roots first: an intermediate of the same file may chain to one of them
    std::stable_partition(novos.begin(), novos.end(), [](const X509Ptr &c) { return autoEmitido(c.get()); });
    std::vector<X509 *> raizes, intermediarias;
    for (const X509Ptr &c : existentes)
        (autoEmitido(c.get()) ? raizes : intermediarias).push_back(c.get());
    // Roots already in the folder anchor nothing unless pinned, the same rule separar applies.
    raizes.erase(std::remove_if(raizes.begin(), raizes.end(), [&](X509 *c) { return !fixada(pasta, c); }), raizes.end());
    for (const X509Ptr &c : novos)
        if (!autoEmitido(c.get()))
            intermediarias.push_back(c.get());
    const auto gravar = [&](X509 *c, const QString &imp) {
        // Named by fingerprint, so a certificate maps to a single file name. A failed write throws
        // and ends the import; certificates saved before it stay in the folder.
        QSaveFile f(QDir(pasta.caminho).filePath(imp + QStringLiteral(".pem")));
        const QByteArray texto = pem(c);
        // a write the disk cut short returns fewer bytes, not an error
        if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !platform::TudoNoDisco(f) || !f.commit())
            throw Exception(QStringLiteral("O certificado não foi gravado na pasta de confiança. ") +
                            platform::MensagemNaoGravado(f.fileName()));
        presentes << imp;
        r.adicionados << sujeito(c);
    };
    for (const X509Ptr &cp : novos) {
        X509 *c = cp.get();
        const QString imp = impressao(c);
        if (vistos.contains(imp))
            continue;
        vistos << imp;
        const QString quem = sujeito(c);
        if (presentes.contains(imp)) {
            r.ignorados << quem;
            continue;
        }
        // 0 means not a CA at all, so end-user certificates are refused before a chain is built.
        if (X509_check_ca(c) == 0) {
            r.recusados << quem + QStringLiteral(": não é certificado de AC");
            continue;
        }
        // an AC expired since still chains the notes signed while it was valid: judged at its last
        // valid moment
        const bool vencido = X509_cmp_time(X509_get0_notAfter(c), const_cast<time_t *>(&t)) < 0;
        // For an expired CA the check runs one second before its end of validity; for the others
        // it runs at agora.
        const time_t momento = vencido ? time_t(quando(X509_get0_notAfter(c)).toSecsSinceEpoch() - 1) : t;
        // An expired root is refused before its fingerprint is looked at, whereas an expired
        // intermediate goes on to the chain check.
        if (vencido && autoEmitido(c)) {
            r.recusados << quem + QStringLiteral(": vencido em ") + data(quando(X509_get0_notAfter(c)));
            continue;
        }
        if (autoEmitido(c)) {
            if (!fixada(pasta, c)) {
                r.recusados << quem + QStringLiteral(": raiz não reconhecida (impressão SHA-256 %1 não fixada)").arg(imp);
                continue;
            }
            gravar(c, imp);
            // From here on the new root can anchor the intermediates that follow, which is why the
            // roots were moved to the front.
            raizes.push_back(c);
            continue;
        }
        // The intermediates offered include ones of the same file that are not yet judged. That
        // grants them nothing, as the chain must still end in a pinned root, and it makes their
        // order in the file irrelevant.
        const Construcao k = construir(c, raizes, intermediarias, momento);
        if (k.erro != X509_V_OK) {
            // This wording is replaced below when an unpinned root turns out to be the issuer: it
            // never entered raizes, so OpenSSL alone would call it missing.
            QString motivo = motivoCadeia(k, c);
            // its issuer came in the file or stands in the folder, as a root nobody pinned
            X509 *topo = k.cadeia.empty() ? c : k.cadeia.back().get();
            for (const std::vector<X509Ptr> *lista : {&novos, &existentes})
                for (const X509Ptr &x : *lista)
                    if (autoEmitido(x.get()) && !fixada(pasta, x.get()) && X509_check_issued(x.get(), topo) == X509_V_OK)
                        motivo = QStringLiteral("a cadeia termina em \"%1\", raiz não reconhecida").arg(sujeito(x.get()));
            r.recusados << quem + QStringLiteral(": sem cadeia até uma raiz reconhecida (%1)").arg(motivo);
            continue;
        }
        gravar(c, imp);
        if (vencido)
            r.vencidos << quem + QStringLiteral(": vencida em ") + data(quando(X509_get0_notAfter(c)));
    }
    return r;
}

namespace {

// The environment variable that OpenSSL itself honours wins, even when its file doesn't exist.
// After it comes the first existing file among OpenSSL's default and two usual Linux locations;
// none gives an empty path.
QString pacoteDoSistema()
{
    const QByteArray env = qgetenv(X509_get_default_cert_file_env());
    if (!env.isEmpty())
        return QFile::decodeName(env);
    for (const QString &c : {QString::fromLocal8Bit(X509_get_default_cert_file()),
                             QStringLiteral("/etc/ssl/certs/ca-certificates.crt"),
                             QStringLiteral("/etc/pki/tls/certs/ca-bundle.crt")})
        if (QFileInfo::exists(c))
            return c;
    return {};
}

// A cheap stamp of path, size and modification time in milliseconds, such as "/a.pem|1200|5000". A
// change is noticed without reading the file.
QByteArray marca(const QString &arquivo)
{
    const QFileInfo fi(arquivo);
    return arquivo.toUtf8() + '|' + QByteArray::number(fi.size()) + '|' +
           QByteArray::number(fi.lastModified().toMSecsSinceEpoch());
}

} // namespace

// The result lies beside the folder and not in it: "/x/confianca" gives "/x/confianca-tls.pem",
// plus 16 hex digits when a CA file is named. It is thus never read back as one of the folder's
// own certificates.
QString PacoteTLS(const Pasta &pasta, const QString &arquivoCA)
{
    const QString sistema = pacoteDoSistema();
    // The key covers all inputs: both bundles, the pinned list and each file of the folder. A
    // change in one of them causes a rebuild.
    QByteArray chave = marca(sistema) + '\n' + marca(arquivoCA) + '\n' + pasta.fixadas.join(u',').toLatin1();
    const QDir d(pasta.caminho);
    for (const QFileInfo &fi : d.entryInfoList({QStringLiteral("*.pem"), QStringLiteral("*.crt")}, QDir::Files, QDir::Name))
        chave += '\n' + marca(fi.filePath());
    // one file per CA file of the store: engines with different ones never rewrite each other's
    const QString destino =
        QDir::cleanPath(pasta.caminho) + QStringLiteral("-tls") +
        (arquivoCA.isEmpty() ? QString()
                             : QLatin1Char('-') + QString::fromLatin1(QCryptographicHash::hash(arquivoCA.toUtf8(),
                                                                                               QCryptographicHash::Sha256)
                                                                          .toHex()
                                                                          .left(16))) +
        QStringLiteral(".pem");
    static std::mutex m;
    // Lives as long as the process and maps each destination to the key it was built from. The
    // mutex is held until return, so two threads never build at the same time.
    static QHash<QString, QByteArray> feitos;
    std::lock_guard g(m);
    if (feitos.value(destino) == chave && QFileInfo::exists(destino))
        return destino;
    QByteArray conteudo;
    QFile s(sistema);
    // The added line break keeps the last line of a bundle that lacks one from running into the
    // next BEGIN line.
    if (!sistema.isEmpty() && s.open(QIODevice::ReadOnly))
        conteudo = s.readAll() + '\n';
    for (const X509Ptr &c : certificadosDaPasta(pasta))
        if (autoEmitido(c.get()) && fixada(pasta, c.get()))
            conteudo += pem(c.get());
    QFile ca(arquivoCA);
    if (!arquivoCA.isEmpty() && ca.open(QIODevice::ReadOnly))
        conteudo += '\n' + ca.readAll() + '\n';
    QFile atual(destino);
    // After a restart feitos is empty although the file may be current; comparing the content
    // avoids rewriting a file that others may be reading.
    if (!(atual.open(QIODevice::ReadOnly) && atual.readAll() == conteudo)) {
        atual.close();
        QDir().mkpath(QFileInfo(destino).path());
        QSaveFile f(destino);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !platform::TudoNoDisco(f) || !f.commit())
            throw Exception(QStringLiteral("O pacote de certificados não foi gravado. ") + platform::MensagemNaoGravado(destino));
    }
    // Reached only after the file is known to hold this content. A failed write throws before it,
    // so the next call tries again.
    feitos.insert(destino, chave);
    return destino;
}

QString MensagemRaizAusente(const QString &servidor, const QString &raiz, const Pasta &pasta)
{
    return QStringLiteral("A conexão segura com %1 foi recusada: a cadeia do certificado do servidor termina em \"%2\", "
                          "que não está entre as raízes confiáveis (pacote do sistema e pasta de confiança %3). "
                          "Importe o certificado dessa raiz com \"qvr-nfe confianca importar ARQUIVO\" ou pelos "
                          "parâmetros fiscais (Importar cadeia); as raízes da ICP-Brasil vêm no pacote de ACs do ITI.")
        .arg(servidor, raiz, pasta.caminho);
}

} // namespace confianca
