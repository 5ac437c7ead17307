/*
 * Seals secrets into text that can be stored, opens them again, and makes keyed hashes for lookup
 * by equality. These operations get the installation key from lerChave, which reads the key file
 * or, when its caller allows, creates it. Sealing and hashing allow creation; opening and
 * identifying the key do not, since a new key could not match what exists. One mutex covers the
 * key file work and the registered record. The record's functions run with that mutex held, so
 * they must not call back into code here that locks it.
 */
#include "platform/segredos.h"

#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <optional>
#include <mutex>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

// Sizes in bytes of the AES-256 key, the GCM nonce and the GCM tag. Stored values are cut apart by
// the last two, so changing them makes existing values unreadable.
constexpr int kChave = 32;
constexpr int kNonce = 12;
constexpr int kTag = 16;

// Not recursive. It orders threads within this process; between processes, the link() in
// criarChave decides.
std::mutex g_mutexSegredos;

// The thread pointer is compared with the current one and never dereferenced, so it may outlive
// its thread.
struct Registro {
    Segredos::RegistroChave funcoes;
    QThread* thread = nullptr;
    bool anotada = false;  // the key in use is known to be recorded
};
std::optional<Registro> g_registro;

// The pointer leads into g_registro and holds only while g_mutexSegredos is locked, because a new
// or removed registration destroys the object.
Registro* registroDaThread()
{
    return g_registro && g_registro->thread == QThread::currentThread() ? &*g_registro : nullptr;
}

// SHA-256 gives 32 bytes, so the identifier is 64 hex digits. Changing the fixed text would change
// the identifier of every installation.
QString identificador(const QByteArray& chave)
{
    static const QByteArray texto("qvr:identificador-da-chave-da-instalacao");
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), chave.constData(), int(chave.size()), reinterpret_cast<const unsigned char*>(texto.constData()),
              size_t(texto.size()), md, &n))
        throw ESegredo(QStringLiteral("Não foi possível calcular o identificador da chave da instalação."));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(n)).toHex());
}

// A key made before the record existed is recorded by the first station that uses it.
void anotar(Registro* r, const QByteArray& chave)
{
    // Once anotada is set, later uses of the key no longer query the record.
    if (!r || r->anotada) return;
    try {
        // Writes when the record is empty, so an identifier already there is kept. An exception
        // skips the next line, and the following use tries again.
        if (r->funcoes.ler().isEmpty()) r->funcoes.gravar(identificador(chave));
        r->anotada = true;
    } catch (const std::exception&) {
        // recorded at a later use: the secret itself does not wait on the record
    }
}

QByteArray lerArquivo(const QString& arq)
{
    QFile f(arq);
    if (!f.open(QIODevice::ReadOnly))
        throw ESegredo(QStringLiteral("Não foi possível ler a chave da instalação em %1.").arg(arq));
    const QByteArray k = f.readAll();
    // The size must match exactly: a line break added by an editor makes 33 bytes, and the file is
    // refused.
    if (k.size() != kChave)
        throw ESegredo(QStringLiteral("O arquivo de chave da instalação (%1) está danificado.").arg(arq));
    return k;
}

// The key is written whole to a file of its own and then linked to its name, which fails when the
// name exists: of several processes starting together on a new installation one key wins, and
// the others read it.
QByteArray criarChave(const QString& arq)
{
    const QString erroGravar = QStringLiteral("Não foi possível gravar a chave da instalação em %1.").arg(arq);
    QByteArray k(kChave, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), kChave) != 1)
        throw ESegredo(QStringLiteral("Não foi possível gerar a chave da instalação."));
    const QByteArray destino = QFile::encodeName(arq);
    // The temporary file sits beside the target because a hard link cannot cross file systems.
    // mkstemp replaces the X's in place, so temp then holds the real name.
    QByteArray temp = destino + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0) throw ESegredo(erroGravar);
    // A short write counts as a failure, and the fsync comes before the link so that the final
    // name does not appear ahead of the key's bytes.
    bool gravou = ::write(fd, k.constData(), kChave) == kChave && ::fsync(fd) == 0;
    // close() stands first in the condition so that the descriptor is closed even when the write
    // failed.
    gravou = ::close(fd) == 0 && gravou;
    if (!gravou) {
        ::unlink(temp.constData());
        throw ESegredo(erroGravar);
    }
    const int r = ::link(temp.constData(), destino.constData());
    // Saved at once, since the unlink below may change errno.
    const int erro = errno;
    ::unlink(temp.constData());
    if (r == 0) return k;
    // Another process linked its key first: the one generated here is dropped and the winner's is
    // returned.
    if (erro == EEXIST) return lerArquivo(arq);
    throw ESegredo(erroGravar);
}

QByteArray lerChave(bool criar)
{
    // Held while arquivoChave takes the settings mutex, so the locking order is this one first,
    // then that of the settings.
    std::lock_guard<std::mutex> lock(g_mutexSegredos);
    const QString arq = Segredos::arquivoChave();
    Registro* registro = registroDaThread();
    // An existing file is used whatever the record says.
    if (QFileInfo::exists(arq)) {
        QByteArray k = lerArquivo(arq);
        anotar(registro, k);
        return k;
    }
    if (!criar)
        throw ESegredo(QStringLiteral("Esta estação não tem o arquivo de chave da instalação (%1): copie-o da estação "
                                      "principal junto com o BD.ini.")
                           .arg(arq));
    // Unlike in anotar, an exception from ler() passes to the caller here, and no key is made
    // while the record cannot be read.
    if (registro && !registro->funcoes.ler().isEmpty())
        throw ESegredo(QStringLiteral("Esta estação não tem o arquivo de chave da instalação (%1), que já foi criado em outra "
                                      "estação: copie-o da estação principal junto com o BD.ini. Nada foi gravado.")
                           .arg(arq));
    QByteArray k = criarChave(arq);
    anotar(registro, k);
    return k;
}

// Lets unique_ptr release the cipher context on the paths that throw as well.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

QString Segredos::arquivoChave()
{
    // Read again at each use, so a changed setting counts from the next operation. An empty value
    // means the data folder.
    const QString s = Settings::value(QStringLiteral("Seguranca"), QStringLiteral("ArquivoChave")).toString();
    return s.isEmpty() ? dataDir() + QStringLiteral("/qvr.key") : s;
}

void Segredos::definirRegistroChave(RegistroChave registro)
{
    std::lock_guard<std::mutex> lock(g_mutexSegredos);
    // Call this on the thread that will use the record. The flag starts false, so a new record is
    // checked even if the former one was already filled.
    g_registro = Registro{std::move(registro), QThread::currentThread(), false};
}

void Segredos::removerRegistroChave()
{
    std::lock_guard<std::mutex> lock(g_mutexSegredos);
    g_registro.reset();
}

QString Segredos::identificadorChave() { return identificador(lerChave(false)); }

QString Segredos::chaveado(const QString& dominio, const QString& valor)
{
    const QByteArray chave = lerChave(true);
    // The zero byte keeps domain and value apart: "ab" with "c" and "a" with "bc" would otherwise
    // hash the same bytes. An empty value is hashed too.
    const QByteArray dados = dominio.toUtf8() + '\0' + valor.toUtf8();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), chave.constData(), int(chave.size()), reinterpret_cast<const unsigned char*>(dados.constData()),
              size_t(dados.size()), md, &n))
        throw ESegredo(QStringLiteral("Não foi possível calcular o resumo da senha."));
    return QStringLiteral("hmac:") + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(n)).toHex());
}

bool Segredos::ehChaveado(const QString& armazenado)
{
    return armazenado.startsWith(QLatin1String("hmac:"));
}

bool Segredos::protegido(const QString& armazenado)
{
    return armazenado.startsWith(QLatin1String(kPrefixo));
}

// A 10-byte secret becomes 12 + 10 + 16 = 38 bytes, 52 Base64 characters, 59 with the prefix. A
// value already sealed is not recognised and would be sealed again.
QString Segredos::proteger(const QString& segredo)
{
    if (segredo.isEmpty()) return {};
    const QByteArray chave = lerChave(true);
    const QByteArray claro = segredo.toUtf8();
    QByteArray nonce(kNonce, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonce);
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    QByteArray cifra(claro.size() + 16, '\0');
    QByteArray tag(kTag, '\0');
    int n = 0, fim = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(chave.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    // The tag exists only after the final step, so it is fetched last.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cifra.data()), &n,
                          reinterpret_cast<const unsigned char*>(claro.constData()), claro.size()) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cifra.data()) + n, &fim) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) != 1)
        throw ESegredo(QStringLiteral("Não foi possível proteger o valor."));
    cifra.resize(n + fim);
    return QLatin1String(kPrefixo) + QString::fromLatin1((nonce + cifra + tag).toBase64());
}

QString Segredos::revelar(const QString& armazenado)
{
    if (!protegido(armazenado)) return armazenado;
    const QByteArray dados = QByteArray::fromBase64(armazenado.mid(int(qstrlen(kPrefixo))).toLatin1());
    // 28 bytes is the least possible, nonce and tag around an empty ciphertext. With 38 bytes, the
    // ciphertext is bytes 12 to 21.
    if (dados.size() < kNonce + kTag)
        throw ESegredo(QStringLiteral("Valor protegido danificado."));
    const QByteArray chave = lerChave(false);
    const QByteArray nonce = dados.left(kNonce);
    const QByteArray tag = dados.right(kTag);
    const QByteArray cifra = dados.mid(kNonce, dados.size() - kNonce - kTag);
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    QByteArray claro(cifra.size() + 16, '\0');
    int n = 0, fim = 0;
    QByteArray tagCopia = tag;
    // The tag must be set before the final step, which checks it. Until that succeeds the
    // decrypted bytes are unverified, so a wrong key or one altered byte ends in the exception.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(chave.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()), &n,
                          reinterpret_cast<const unsigned char*>(cifra.constData()), cifra.size()) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tagCopia.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()) + n, &fim) != 1)
        throw ESegredo(QStringLiteral("O valor protegido não confere com a chave desta instalação (%1).")
                           .arg(arquivoChave()));
    claro.resize(n + fim);
    return QString::fromUtf8(claro);
}

}  // namespace platform
