#include "fiscal/framework/ssl/dfessl_pkcs11.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/ssl/dfessl_openssl_util.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <libp11.h>
#include <openssl/crypto.h>
#include <openssl/err.h>

#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace dfessl {

namespace {

// PKCS #11 return values the messages tell apart.
constexpr unsigned long kPinIncorreto = 0xA0;   // CKR_PIN_INCORRECT
constexpr unsigned long kPinInvalido = 0xA1;    // CKR_PIN_INVALID
constexpr unsigned long kPinTamanho = 0xA2;     // CKR_PIN_LEN_RANGE
constexpr unsigned long kPinExpirado = 0xA3;    // CKR_PIN_EXPIRED
constexpr unsigned long kPinBloqueado = 0xA4;   // CKR_PIN_LOCKED

const QString kPinErrado = QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado.");
const QString kPinMaximo =
    QStringLiteral("O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido");

const QString kProxyP11Kit = QStringLiteral("/usr/lib/x86_64-linux-gnu/p11-kit-proxy.so");

std::mutex gMutex;
QString gModuloDefinido;
TPedirPINToken gPedirPIN;

// A loaded module with its slots. Kept for the whole process: the keys handed out point into it.
struct Modulo {
    PKCS11_CTX *ctx = nullptr;
    PKCS11_SLOT *vagas = nullptr;
    unsigned int n = 0;
};
std::map<QString, std::unique_ptr<Modulo>> gModulos;

// Serial numbers whose PIN was given, with the slot it was given to.
QHash<QString, PKCS11_SLOT *> gComPin;

// Modules whose slots went stale (a token pulled out and put back): finalized and set aside, never
// freed, since keys handed out earlier still point into them; the next signature loads the module anew.
std::vector<std::unique_ptr<Modulo>> gDescartados;

const QString kConecteToken = QStringLiteral("Conecte o token ou o cartão do certificado");

void apagar(QByteArray &b)
{
    if (!b.isEmpty())
        OPENSSL_cleanse(b.data(), size_t(b.size()));
    b.clear();
}

bool moduloExplicito()
{
    if (!gModuloDefinido.isEmpty())
        return true;
    return !platform::Settings::value(QStringLiteral("Certificado"), QStringLiteral("ModuloPKCS11")).toString().trimmed().isEmpty();
}

QString moduloAtual()
{
    if (!gModuloDefinido.isEmpty())
        return gModuloDefinido;
    const QString s = platform::Settings::value(QStringLiteral("Certificado"), QStringLiteral("ModuloPKCS11")).toString().trimmed();
    return s.isEmpty() ? kProxyP11Kit : s;
}

// The module, loaded once; nullptr when it cannot be (the reason in `erro`). Called locked.
Modulo *abrirModulo(QString *erro)
{
    const QString caminho = moduloAtual();
    auto it = gModulos.find(caminho);
    if (it != gModulos.end())
        return it->second.get();
    // a module that loaded before and no longer starts has lost its token (some start only with one)
    static QSet<QString> jaCarregados;
    const QString falha = jaCarregados.contains(caminho)
        ? kConecteToken + QStringLiteral(": o módulo do token não iniciou (") + caminho + QStringLiteral(").")
        : QStringLiteral("Módulo PKCS#11 do token não pôde ser carregado: ") + caminho
              + QStringLiteral(". Verifique o caminho do módulo do token (Certificado/ModuloPKCS11).");
    if (!QFileInfo(caminho).isFile()) {
        if (erro)
            *erro = falha;
        return nullptr;
    }
    // Pinned for the process: a module set aside and loaded anew never unmaps the code its old
    // keys still call.
    static QSet<QString> fixados;
    if (!fixados.contains(caminho) && dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL))
        fixados.insert(caminho);
    auto m = std::make_unique<Modulo>();
    m->ctx = PKCS11_CTX_new();
    if (!m->ctx || PKCS11_CTX_load(m->ctx, QFile::encodeName(caminho).constData()) != 0) {
        if (m->ctx)
            PKCS11_CTX_free(m->ctx);
        ERR_clear_error();
        if (erro)
            *erro = falha;
        return nullptr;
    }
    if (PKCS11_enumerate_slots(m->ctx, &m->vagas, &m->n) != 0) {
        m->vagas = nullptr;
        m->n = 0;
    }
    ERR_clear_error();
    jaCarregados.insert(caminho);
    Modulo *r = m.get();
    gModulos.emplace(caminho, std::move(m));
    return r;
}

// Sets the current module aside with the PINs given to its slots. Called locked.
void descartarModulo()
{
    auto it = gModulos.find(moduloAtual());
    if (it == gModulos.end())
        return;
    Modulo *m = it->second.get();
    for (auto c = gComPin.begin(); c != gComPin.end();) {
        if (m->vagas && c.value() >= m->vagas && c.value() < m->vagas + m->n)
            c = gComPin.erase(c);
        else
            ++c;
    }
    // The module's own state ends here (its next start reads the tokens again); the library stays
    // mapped (pinned in abrirModulo), so an old key only meets an invalid session.
    PKCS11_CTX_unload(m->ctx);
    ERR_clear_error();
    gDescartados.push_back(std::move(it->second));
    gModulos.erase(it);
}

bool algumToken(const Modulo &m)
{
    for (unsigned int i = 0; i < m.n; ++i)
        if (m.vagas[i].token && m.vagas[i].token->initialized)
            return true;
    return false;
}

// Visits the certificates of every token; `visitar` returns false to stop.
template <typename F>
void percorrer(Modulo &m, F visitar)
{
    for (unsigned int i = 0; i < m.n; ++i) {
        PKCS11_SLOT *slot = &m.vagas[i];
        if (!slot->token || !slot->token->initialized)
            continue;
        PKCS11_CERT *certs = nullptr;
        unsigned int n = 0;
        if (PKCS11_enumerate_certs(slot->token, &certs, &n) != 0) {
            ERR_clear_error();
            continue;
        }
        for (unsigned int k = 0; k < n; ++k)
            if (certs[k].x509 && !visitar(slot, &certs[k]))
                return;
    }
}

QString textoToken(const PKCS11_SLOT *slot)
{
    return slot->token && slot->token->label ? QString::fromUtf8(slot->token->label).trimmed() : QString();
}

QString titular(X509 *c)
{
    TDadosCertificado d;
    PreencherDadosCertificado(d, c, true);
    return d.RazaoSocial.isEmpty() ? d.SubjectName() : d.RazaoSocial;
}

[[noreturn]] void falharPin(unsigned long motivo, const QString &prefixo)
{
    if (motivo == kPinBloqueado)
        throw DURIvOReDedodadur(kPinMaximo);
    if (motivo == kPinIncorreto || motivo == kPinInvalido || motivo == kPinTamanho)
        throw DURIvOReDedodadur(kPinErrado);
    if (motivo == kPinExpirado)
        throw DURIvOReDedodadur(prefixo + QStringLiteral("o PIN do token expirou; troque-o com o programa do token."));
    throw DURIvOReDedodadur(QStringLiteral("Falha ao Definir PIN do Certificado. Erro: ")
                            + QString::number(qulonglong(motivo), 16).toUpper());
}

} // namespace

QString ModuloPKCS11()
{
    std::lock_guard<std::mutex> trava(gMutex);
    return moduloAtual();
}

void SetModuloPKCS11(const QString &caminho)
{
    std::lock_guard<std::mutex> trava(gMutex);
    gModuloDefinido = caminho.trimmed();
}

void SetPedirPINToken(TPedirPINToken pedir)
{
    std::lock_guard<std::mutex> trava(gMutex);
    gPedirPIN = std::move(pedir);
}

bool CarregarCertificadoDoToken(const QString &numeroSerie, const QByteArray &senha, CertificadoOpenSSL &destino)
{
    std::unique_lock<std::mutex> trava(gMutex);
    QString erro;
    Modulo *m = abrirModulo(&erro);
    if (!m) {
        // The system's proxy may simply not be installed on a station without tokens.
        if (moduloExplicito())
            throw DURIvOReDedodadur(erro);
        return false;
    }
    PKCS11_SLOT *slot = nullptr;
    PKCS11_CERT *cert = nullptr;
    const auto procurar = [&] {
        slot = nullptr;
        cert = nullptr;
        percorrer(*m, [&](PKCS11_SLOT *s, PKCS11_CERT *c) {
            if (!MesmaSerie(NumeroSerieHex(c->x509), numeroSerie))
                return true;
            slot = s;
            cert = c;
            return false;
        });
    };
    // The slots as the module was first loaded: a token pulled out and put back since is met again
    // only by the module loaded anew.
    const auto recarregar = [&] {
        descartarModulo();
        m = abrirModulo(&erro);
        if (!m)
            throw DURIvOReDedodadur(erro);
        procurar();
    };
    procurar();
    if (!cert)
        recarregar();
    if (!cert) {
        if (!algumToken(*m))
            throw DURIvOReDedodadur(kConecteToken + QStringLiteral(" (série ") + numeroSerie + QStringLiteral(")."));
        return false;
    }

    const QString prefixo = QStringLiteral("Certificado Série: \"") + numeroSerie + QStringLiteral("\", ");
    int logado = 0;
    if (PKCS11_is_logged_in(slot, 0, &logado) != 0) {
        // the token went away under its session: once more with the module loaded anew
        ERR_clear_error();
        recarregar();
        if (!cert)
            throw DURIvOReDedodadur(kConecteToken + QStringLiteral(" (série ") + numeroSerie + QStringLiteral(")."));
        if (PKCS11_is_logged_in(slot, 0, &logado) != 0)
            logado = 0;
    }
    if (!logado) {
        if (slot->token->userPinLocked)
            throw DURIvOReDedodadur(kPinMaximo);
        QByteArray pin = senha;
        if (pin.isEmpty()) {
            TPedirPINToken pedir = gPedirPIN;
            const QString token = textoToken(slot), dono = titular(cert->x509);
            trava.unlock(); // the prompt may take its time
            std::optional<QByteArray> resposta;
            if (pedir)
                resposta = pedir(token, dono);
            trava.lock();
            if (!resposta || resposta->isEmpty()) {
                if (resposta)
                    apagar(*resposta);
                throw DURIvOReDedodadur(prefixo + QStringLiteral("informe o PIN do token \"") + token
                                        + QStringLiteral("\" para usar o certificado A3."));
            }
            pin = *resposta;
            apagar(*resposta);
        }
        pin.append('\0');
        ERR_clear_error();
        const int rc = PKCS11_login(slot, 0, pin.constData());
        apagar(pin);
        if (rc != 0) {
            const unsigned long motivo = ERR_GET_REASON(ERR_peek_last_error());
            ERR_clear_error();
            falharPin(motivo, prefixo);
        }
    }
    gComPin.insert(NumeroSerieHex(cert->x509), slot);

    PKCS11_KEY *chaves = nullptr;
    unsigned int nChaves = 0;
    PKCS11_enumerate_keys(slot->token, &chaves, &nChaves); // refreshes the private objects after the login
    PKCS11_KEY *chave = PKCS11_find_key(cert);
    EVP_PKEY *k = chave ? PKCS11_get_private_key(chave) : nullptr;
    ERR_clear_error();
    if (!k)
        throw DURIvOReDedodadur(prefixo + QStringLiteral("a chave privada do certificado A3 não foi encontrada no token \"")
                                + textoToken(slot) + QStringLiteral("\"."));
    // The token's key object keeps its own reference; the certificate below holds another.
    EVP_PKEY_up_ref(k);
    X509_up_ref(cert->x509);
    destino.Definir(cert->x509, k, nullptr, true);
    return true;
}

void PercorrerCertificadosDoToken(const std::function<void(x509_st *)> &visitar)
{
    std::lock_guard<std::mutex> trava(gMutex);
    Modulo *m = abrirModulo(nullptr);
    if (!m)
        return;
    percorrer(*m, [&](PKCS11_SLOT *, PKCS11_CERT *c) {
        visitar(c->x509);
        return true;
    });
}

bool ChaveEmToken(const CertificadoOpenSSL &cert)
{
    return cert.Contexto() && cert.Contexto()->ChaveEmToken;
}

void ReabrirTokens()
{
    std::lock_guard<std::mutex> trava(gMutex);
    descartarModulo();
}

void RetirarPINDoToken(const QString &numeroSerie)
{
    std::lock_guard<std::mutex> trava(gMutex);
    for (auto it = gComPin.begin(); it != gComPin.end(); ++it) {
        if (!MesmaSerie(it.key(), numeroSerie))
            continue;
        PKCS11_SLOT *slot = it.value();
        gComPin.erase(it);
        // Another certificate of the same token keeps it open.
        for (PKCS11_SLOT *outro : std::as_const(gComPin))
            if (outro == slot)
                return;
        PKCS11_logout(slot);
        ERR_clear_error();
        return;
    }
}

} // namespace dfessl
