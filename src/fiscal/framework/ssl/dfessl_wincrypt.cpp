/*
 * Loads, lists and uses certificates kept as PKCS #12 files in store folders or on PKCS #11
 * tokens. A load ends with certificate, key and chain in FpCertContext, which signing, verifying
 * and exporting then read; unloading empties it together with the cached PFX bytes. Files are
 * tried before tokens, and a failure to open the store is held back until the tokens have been
 * asked too. The root folder and the selection callback are shared by the whole process under one
 * mutex.
 */
#include "fiscal/framework/ssl/dfessl_wincrypt.h"

#include "fiscal/framework/ssl/dfessl_openssl_util.h"
#include "fiscal/framework/ssl/dfessl_pkcs11.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/err.h>

#include <mutex>
#include <sys/stat.h>

namespace {

// Guards the two globals below. It is not recursive, so code holding it must not call PastaRaiz,
// PastaStore or SetSeletorCertificado.
std::mutex gMutexStore;
QString gPastaRaiz;
TDFeSeletorCertificado gSeletor;

// The mask 077 covers the group and other bits: 0600 leaves 0 and passes, 0640 leaves 040 and is
// refused. A file whose mode cannot be read counts as refused.
bool somenteDono(const QString &arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return false;
    return (st.st_mode & 077) == 0;
}

// One entry of a store folder, opened.
struct EntradaStore {
    QString arquivo;
    QByteArray pfx;
    // Outcome of the last password tried; a visitor needs it because a certificate can be present
    // without a usable key.
    dfessl::ResultadoPKCS12 resultado = dfessl::ResultadoPKCS12::NaoEhPKCS12;
};

// Walks the PKCS #12 files of a store folder in name order; `visitar` returns false to stop.
template <typename F>
void percorrerStore(const QString &pasta, const QByteArray &senha, F visitar)
{
    // Name order makes the result repeatable when several files hold the same serial number.
    const QStringList arquivos =
        QDir(pasta).entryList({QStringLiteral("*.pfx"), QStringLiteral("*.p12")}, QDir::Files, QDir::Name);
    for (const QString &nome : arquivos) {
        EntradaStore e;
        e.arquivo = QDir(pasta).filePath(nome);
        QFile f(e.arquivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        e.pfx = f.readAll();
        dfessl::CertificadoOpenSSL cert;
        // The facade's password is tried only after the empty one was rejected as wrong; a file
        // that is not PKCS #12 at all gets no second attempt.
        e.resultado = dfessl::LerPKCS12(e.pfx, QByteArray(), cert);
        if (e.resultado == dfessl::ResultadoPKCS12::SenhaErrada && !senha.isEmpty())
            e.resultado = dfessl::LerPKCS12(e.pfx, senha, cert);
        // Visitors can therefore use the certificate without testing it for null.
        if (!cert.Certificado())
            continue;
        // `cert` dies at the end of each round, so a visitor that wants to keep its contents must
        // take references of its own.
        if (!visitar(e, cert))
            return;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------

QString TDFeCertStore::PastaRaiz()
{
    std::lock_guard<std::mutex> trava(gMutexStore);
    if (!gPastaRaiz.isEmpty())
        return gPastaRaiz;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("qvr/certificados"));
}

void TDFeCertStore::SetPastaRaiz(const QString &pasta)
{
    std::lock_guard<std::mutex> trava(gMutexStore);
    // An empty path brings back the default folder.
    gPastaRaiz = pasta;
}

QString TDFeCertStore::PastaStore(TSSLStoreLocation location, const QString &storeName)
{
    const QString local = location == slLocalMachine ? QStringLiteral("LocalMachine") : QStringLiteral("CurrentUser");
    // PastaRaiz takes the mutex itself, so it must not be held here.
    return QDir(PastaRaiz()).filePath(local + QLatin1Char('/') + storeName);
}

void TDFeWinCrypt::SetSeletorCertificado(TDFeSeletorCertificado seletor)
{
    std::lock_guard<std::mutex> trava(gMutexStore);
    gSeletor = std::move(seletor);
}

// ---------------------------------------------------------------------------------------------------

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL &ADFeSSL)
    : TDFeSSLCryptClass(ADFeSSL), FpCertContext(std::make_unique<dfessl::CertificadoOpenSSL>())
{
    // Has to come before the first PKCS #12 file is opened, as older files need algorithms from
    // the legacy provider.
    dfessl::CarregarProvedoresOpenSSL();
}

// Runs while FpCertContext still exists, so a token's PIN is withdrawn before the key is released.
TDFeWinCrypt::~TDFeWinCrypt() { TDFeWinCrypt::DescarregarCertificado(); }

QString TDFeWinCrypt::AbrirStore() const
{
    // The store name becomes part of a path, so an empty name, a slash or ".." is refused: "../x"
    // would otherwise lead out of the location's folder. A folder that does not exist raises the
    // same error.
    const QString pasta = TDFeCertStore::PastaStore(FpDFeSSL.StoreLocation(), FpDFeSSL.StoreName());
    if (FpDFeSSL.StoreName().isEmpty() || FpDFeSSL.StoreName().contains(QLatin1Char('/'))
        || FpDFeSSL.StoreName().contains(QLatin1String("..")) || !QDir(pasta).exists())
        throw DURIvOReDedodadur(QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: ") + FpDFeSSL.StoreName()
                                + QStringLiteral(" Location: ") + QString::number(int(FpDFeSSL.StoreLocation())));
    return pasta;
}

const TDFeCertContext *TDFeWinCrypt::GetCertContextWinApi()
{
    if (!FpCertContext->Certificado())
        CarregarCertificadoSeNecessario();
    return FpCertContext->Contexto();
}

AnsiString TDFeWinCrypt::GetCertPFXData()
{
    // The bytes are kept until DescarregarCertificado clears them, so repeated calls do not export
    // again.
    if (FpPFXData.isEmpty()) {
        if (!FpCertContext->Certificado())
            CarregarCertificadoSeNecessario();
        // PFX data given to the facade is returned unchanged; only a certificate from elsewhere is
        // exported anew, under the facade's password.
        if (!FpDFeSSL.DadosPFX().isEmpty()) {
            FpPFXData = FpDFeSSL.DadosPFX();
        } else {
            // A certificate loaded from public data has no key, and a token's key cannot leave the
            // token; neither can become a PFX.
            if (!FpCertContext->Chave() || dfessl::ChaveEmToken(*FpCertContext))
                throw DURIvOReDedodadurNoPrivateKey(QStringLiteral("Certificado não permite Exportar Chave Privada."));
            const QByteArray pfx = dfessl::ExportarPKCS12(*FpCertContext, FpDFeSSL.Senha().bytes());
            if (pfx.isEmpty())
                throw DURIvOReDedodadur(QStringLiteral("ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: ")
                                        + dfessl::UltimoErroOpenSSL());
            FpPFXData = AnsiString(pfx);
        }
    }
    return FpPFXData;
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX()
{
    // Every outcome but Ok releases the context before raising, so a failed load never leaves a
    // certificate without its key behind. SemChave leaves the switch for the final error.
    switch (dfessl::LerPKCS12(FpDFeSSL.DadosPFX().bytes(), FpDFeSSL.Senha().bytes(), *FpCertContext)) {
    case dfessl::ResultadoPKCS12::Ok:
        return;
    case dfessl::ResultadoPKCS12::NaoEhPKCS12:
        FpCertContext->Liberar();
        throw DURIvOReDedodadur(QStringLiteral("PFXDataToCertContextWinApi: DadosPFX informado não são válidos"));
    case dfessl::ResultadoPKCS12::SenhaErrada:
        FpCertContext->Liberar();
        throw DURIvOReDedodadur(QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada"));
    case dfessl::ResultadoPKCS12::SemChave:
        break;
    }
    FpCertContext->Liberar();
    throw DURIvOReDedodadur(QStringLiteral("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."));
}

// Tries the store files, then the tokens, and returns at the first certificate with a key. Errors
// about the store or a missing key are remembered and raised only if the tokens do not have the
// certificate either.
void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie()
{
    // The store's PKCS #12 files first; a certificate whose key is on a token (A3) is then looked
    // for on the tokens of the PKCS #11 module.
    const QString serie = FpDFeSSL.NumeroSerie();
    const QString prefixo = QStringLiteral("Certificado Série: \"") + serie + QStringLiteral("\", ");
    QString erroStore;
    QString pasta;
    // A missing store is not final, since the certificate may be on a token; its message is kept
    // for the end.
    try {
        pasta = AbrirStore();
    } catch (const DURIvOReDedodadur &e) {
        erroStore = e.Message();
    }
    bool achou = false, semChave = false;
    if (!pasta.isEmpty())
        percorrerStore(pasta, FpDFeSSL.Senha().bytes(), [&](const EntradaStore &e, dfessl::CertificadoOpenSSL &cert) {
            // The serial is compared first, so a badly protected or locked file of another
            // certificate does not stop the search.
            if (!dfessl::MesmaSerie(dfessl::NumeroSerieHex(cert.Certificado()), serie))
                return true;
            if (!somenteDono(e.arquivo))
                throw DURIvOReDedodadur(prefixo + QStringLiteral("arquivo acessível a outros usuários: ") + e.arquivo);
            // The search goes on, as a later file may hold the same certificate with its key. If
            // none does, the flag selects the final message that asks for the token.
            if (e.resultado == dfessl::ResultadoPKCS12::SemChave) {
                semChave = true;
                return true;
            }
            if (e.resultado != dfessl::ResultadoPKCS12::Ok)
                throw DURIvOReDedodadur(prefixo + QStringLiteral("Senha informada está errada"));
            achou = true;
            X509 *c = cert.Certificado();
            EVP_PKEY *k = cert.Chave();
            STACK_OF(X509) *cadeia = cert.Cadeia();
            // The context gets references of its own, because `cert` releases its own when this
            // round of the walk ends. X509_chain_up_ref does the same for the chain, in a new
            // stack.
            X509_up_ref(c);
            EVP_PKEY_up_ref(k);
            STACK_OF(X509) *copia = cadeia ? X509_chain_up_ref(cadeia) : nullptr;
            FpCertContext->Definir(c, k, copia);
            return false;
        });
    if (achou)
        return;
    try {
        if (dfessl::CarregarCertificadoDoToken(serie, FpDFeSSL.Senha().bytes(), *FpCertContext))
            return;
    } catch (const DURIvOReDedodadur &e) {
        // A PIN the token refused is not offered again.
        if (e.Message().startsWith(QStringLiteral("O cartão não pode ser acessado")))
            FpDFeSSL.SetSenha(AnsiString());
        // The original error still reaches the caller; with the password now empty, the next load
        // asks the PIN prompt instead.
        throw;
    }
    // The most telling cause wins: a store entry lacking its key, then a store that could not be
    // opened, then a plain "not found".
    if (semChave)
        throw DURIvOReDedodadur(prefixo + QStringLiteral("certificado A3: a chave privada não está em nenhum token do módulo ")
                                + dfessl::ModuloPKCS11() + QStringLiteral("; conecte o token ou o cartão e tente novamente"));
    if (!erroStore.isEmpty())
        throw DURIvOReDedodadur(erroStore);
    throw DURIvOReDedodadur(prefixo + QStringLiteral("não encontrado!"));
}

void TDFeWinCrypt::PreencherDados(TDadosCertificado &dados, x509_st *c, bool comTipo) const
{
    // The type is judged from FpCertContext and not from `c`, so `comTipo` may be true only when
    // `c` is the loaded certificate. Listings pass false.
    if (comTipo)
        dados.Tipo = dfessl::ChaveEmToken(*FpCertContext) ? tpcA3 : (FpCertContext->Chave() ? tpcA1 : tpcDesconhecido);
    dfessl::PreencherDadosCertificado(dados, c, true);
}

void TDFeWinCrypt::LerInfoCertificadoCarregado()
{
    if (!FpCertContext->Certificado())
        throw DURIvOReDedodadur(QStringLiteral("Certificado Digital não Carregado!"));
    PreencherDados(FpDadosCertificado, FpCertContext->Certificado(), true);
    FpCertificadoLido = true;
}

QString TDFeWinCrypt::Versao() { return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)); }

// Hands the EVP_MD back as an untyped pointer, which the callers cast. dgstSHA is treated as
// SHA-1, and RIPEMD-160 is refused before OpenSSL is asked.
const void *TDFeWinCrypt::DigestDe(TSSLDgst Digest) const
{
    if (Digest == dgstRMD160)
        throw DURIvOReDedodadur(QStringLiteral("Digest ") + TSSLDgstToName(Digest) + QStringLiteral(" não suportado em ")
                                + ClassName());
    return dfessl::DigestPorNome(Digest == dgstSHA ? dgstSHA1 : Digest,
                                 QStringLiteral("O Provedor de Criptografia não suporta o algoritmo: ")
                                     + TSSLDgstToName(Digest));
}

// Without `Assina` the result is the plain digest and no certificate is needed; with it, the same
// helper signs with the loaded key.
AnsiString TDFeWinCrypt::CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina)
{
    const EVP_MD *md = static_cast<const EVP_MD *>(DigestDe(Digest));
    EVP_PKEY *chave = nullptr;
    if (Assina) {
        CarregarCertificadoSeNecessario();
        chave = FpCertContext->Chave();
        if (!chave)
            throw DURIvOReDedodadur(QStringLiteral("Certificado não pode ser carregado po MS CryptoAPI"));
    }
    // The first attempt may consume the stream. If it started at 100, a retry must start at 100
    // again, or it would sign only the remainder.
    const qint64 inicio = AStream->pos();
    QByteArray r = dfessl::DigestOuAssinatura(AStream, md, chave);
    // One retry, for token keys only. The seek comes last in the condition, so the stream is moved
    // only when a retry follows; a stream that cannot seek keeps the first failure.
    if (r.isEmpty() && Assina && dfessl::ChaveEmToken(*FpCertContext) && AStream->seek(inicio)) {
        // the token was pulled out since its key was loaded: its session is opened anew for this
        // signature ("Conecte o token ou o cartão do certificado" while it is still out)
        ERR_clear_error();
        // The old sessions must go before the reload, or the key would come from the session that
        // just failed. The reload replaces the context's key, so `chave` has to be fetched again.
        dfessl::ReabrirTokens();
        CarregarCertificadoDeNumeroSerie();
        chave = FpCertContext->Chave();
        r = dfessl::DigestOuAssinatura(AStream, md, chave);
    }
    if (r.isEmpty())
        throw DURIvOReDedodadur((Assina ? QStringLiteral("CryptSignHash") : QStringLiteral("CryptGetHashParam"))
                                + QStringLiteral(" , erro: $") + dfessl::UltimoErroOpenSSL());
    return AnsiString(r);
}

bool TDFeWinCrypt::ValidarHash(QIODevice *AStream, TSSLDgst Digest, const AnsiString &Hash, bool Assinado)
{
    const EVP_MD *md = static_cast<const EVP_MD *>(DigestDe(Digest));
    // Verifying takes only the certificate's public key, so one loaded through
    // CarregarCertificadoPublico is enough.
    if (Assinado) {
        if (!FpCertContext->Certificado())
            CarregarCertificadoSeNecessario();
        return dfessl::VerificarAssinaturaStream(AStream, md, FpCertContext->Certificado(), Hash.bytes());
    }
    // the expected bytes must be the digest itself, not merely contain it
    return dfessl::DigestOuAssinatura(AStream, md, nullptr) == Hash.bytes();
}

void TDFeWinCrypt::DescarregarCertificado()
{
    // Must precede Liberar: both the token test and the serial number that names the PIN come from
    // the loaded certificate.
    if (dfessl::ChaveEmToken(*FpCertContext))
        dfessl::RetirarPINDoToken(dfessl::NumeroSerieHex(FpCertContext->Certificado()));
    FpCertContext->Liberar();
    FpPFXData.clear();
    TDFeSSLCryptClass::DescarregarCertificado();
}

// Only records the chosen serial number in the facade; the certificate itself is not loaded here.
// Cancelling keeps the facade's previous serial, though the certificate has been unloaded.
QString TDFeWinCrypt::SelecionarCertificado()
{
    DescarregarCertificado();
    LerCertificadosStore();
    TDFeSeletorCertificado seletor;
    {
        // The callback is copied under the lock and called outside it, so a dialog that stays open
        // blocks no other user of the mutex and may itself call SetSeletorCertificado.
        std::lock_guard<std::mutex> trava(gMutexStore);
        seletor = gSeletor;
    }
    QString serie;
    if (seletor)
        serie = seletor(QStringLiteral("Selecione um Certificado"),
                        QStringLiteral("Selecione o Certificado que deseja utilizar:"), FpListaCertificados);
    DescarregarCertificado();
    if (!serie.isEmpty())
        FpDFeSSL.SetNumeroSerie(serie);
    return serie;
}

// Rebuilds the list from the files and then the tokens. `series` collects what is already listed,
// so that a token's certificate does not appear twice.
void TDFeWinCrypt::LerCertificadosStore()
{
    FpListaCertificados.Clear();
    QString pasta, erroStore;
    try {
        pasta = AbrirStore();
    } catch (const DURIvOReDedodadur &e) {
        erroStore = e.Message();
    }
    QStringList series;
    if (!pasta.isEmpty())
        percorrerStore(pasta, FpDFeSSL.Senha().bytes(), [&](const EntradaStore &e, dfessl::CertificadoOpenSSL &cert) {
            // Unlike a load, which raises here, the listing just passes over a file open to other
            // users.
            if (!somenteDono(e.arquivo))
                return true;
            PreencherDados(*FpListaCertificados.New(), cert.Certificado(), false);
            series << dfessl::NumeroSerieHex(cert.Certificado());
            return true;
        });
    // Certificates on the tokens, once each (a store entry of the same certificate already lists it).
    bool algumToken = false;
    dfessl::PercorrerCertificadosDoToken([&](x509_st *c) {
        const QString serie = dfessl::NumeroSerieHex(c);
        // The comparison ignores a leading zero byte, so "00A1B2" in the store hides "A1B2" on the
        // token.
        for (const QString &s : std::as_const(series))
            if (dfessl::MesmaSerie(s, serie))
                return;
        series << serie;
        TDadosCertificado &d = *FpListaCertificados.New();
        PreencherDados(d, c, false);
        // Set by hand because PreencherDados was told not to judge the type from the loaded
        // certificate.
        d.Tipo = tpcA3;
        algumToken = true;
    });
    // An unopened store raises only when the tokens gave nothing; an existing but empty folder
    // simply yields an empty list.
    if (pasta.isEmpty() && !algumToken)
        throw DURIvOReDedodadur(erroStore);
}

bool TDFeWinCrypt::CarregarCertificadoPublico(const QString &DadosX509Base64)
{
    // Comes before decoding, so data that is no certificate returns false with nothing left
    // loaded.
    DescarregarCertificado();
    X509 *c = dfessl::LerX509DER(QByteArray::fromBase64(DadosX509Base64.toLatin1()));
    if (!c)
        return false;
    // The context takes over `c`, which is why it is not freed here. With no key set, CalcHash
    // cannot sign with this certificate and GetCertPFXData cannot export it.
    FpCertContext->Definir(c, nullptr, nullptr);
    PreencherDados(FpDadosCertificado, c, false);
    return !FpDadosCertificado.SubjectName().isEmpty();
}
