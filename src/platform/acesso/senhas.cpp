#include "platform/acesso/senhas.h"

#include <QStringList>

#include <atomic>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform {
namespace {

constexpr const char* kMarca = "pbkdf2-sha256";
constexpr int kSal = 16;
constexpr int kHash = 32;

std::atomic<int> iteracoesDoProcesso{Senhas::kIteracoes};

QByteArray derivar(const QString& senha, const QByteArray& sal, int iteracoes)
{
    const QByteArray s = senha.toUtf8();
    QByteArray saida(kHash, '\0');
    if (PKCS5_PBKDF2_HMAC(s.constData(), int(s.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                          int(sal.size()), iteracoes, EVP_sha256(), kHash,
                          reinterpret_cast<unsigned char*>(saida.data())) != 1)
        return {};
    return saida;
}

}  // namespace

bool Senhas::marcada(const QString& armazenada)
{
    return armazenada.startsWith(QLatin1String(kMarca) + QLatin1Char('$'));
}

void Senhas::usarIteracoes(int iteracoes)
{
    iteracoesDoProcesso = iteracoes < 1 ? kIteracoes : iteracoes;
}

int Senhas::iteracoes()
{
    return iteracoesDoProcesso;
}

QString Senhas::gerar(const QString& senha)
{
    return gerar(senha, iteracoes());
}

QString Senhas::gerar(const QString& senha, int iteracoes)
{
    QByteArray sal(kSal, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kSal);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kMarca))
        .arg(iteracoes)
        .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(derivar(senha, sal, iteracoes).toBase64()));
}

bool Senhas::conferir(const QString& senha, const QString& armazenada)
{
    if (!marcada(armazenada)) return false;
    const QStringList p = armazenada.split(QLatin1Char('$'));
    if (p.size() != 4) return false;
    bool ok = false;
    const int it = p[1].toInt(&ok);
    if (!ok || it < 1 || it > 10000000) return false;
    const QByteArray sal = QByteArray::fromBase64(p[2].toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(p[3].toLatin1());
    const QByteArray obtido = derivar(senha, sal, it);
    return esperado.size() == kHash && obtido.size() == kHash &&
           CRYPTO_memcmp(esperado.constData(), obtido.constData(), kHash) == 0;
}

QString Senhas::aleatoria(int tamanho)
{
    static const char kLetras[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    const int n = int(sizeof(kLetras)) - 1;
    QByteArray b(tamanho, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), tamanho);
    QString s;
    for (char c : b) s += QLatin1Char(kLetras[static_cast<unsigned char>(c) % n]);
    return s;
}

}  // namespace platform
