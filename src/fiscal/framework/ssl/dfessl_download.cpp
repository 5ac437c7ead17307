// Loading the company certificate from an address, with the PFX file as its local cache.
//
// The download is an HTTPS GET with the server's certificate verified (the facade's ArquivoCA, or
// the system's bundle); plain HTTP is refused. The cache is replaced atomically and readable by its
// owner only.

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/ssl/mascara.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

struct Destino {
    QByteArray *corpo;
    qint64 limite;
    bool excedeu = false;
};

size_t acumular(char *dados, size_t tamanho, size_t n, void *destino)
{
    auto *d = static_cast<Destino *>(destino);
    const size_t total = tamanho * n;
    if (d->limite > 0 && d->corpo->size() + qint64(total) > d->limite) {
        d->excedeu = true;
        return 0; // ends the transfer
    }
    d->corpo->append(dados, qsizetype(total));
    return total;
}

// GET over HTTPS; returns the status (0 when no answer came) and the body.
int baixar(const TDFeSSL &ssl, const QString &url, QByteArray &corpo, QString &erro)
{
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL *c = curl_easy_init();
    if (!c) {
        erro = QStringLiteral("curl_easy_init");
        return 0;
    }
    const QByteArray u = url.toUtf8();
    const QByteArray ca = QFile::encodeName(ssl.ArquivoCA());
    const QByteArray proxy = ssl.ProxyHost().isEmpty() ? QByteArray()
                             : (ssl.ProxyHost() + (ssl.ProxyPort().toInt() > 0 ? QLatin1Char(':') + ssl.ProxyPort() : QString())).toUtf8();
    const QByteArray proxyUser = ssl.ProxyUser().trimmed().toUtf8();
    const QByteArray proxyPass = ssl.ProxyPass().trimmed().toUtf8();
    char mensagem[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (ssl.TimeOut() > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(ssl.TimeOut()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (!proxy.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
        if (!proxyUser.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            if (!proxyPass.isEmpty())
                curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPass.constData());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }
    Destino destino{&corpo, ssl.TamanhoMaximoResposta()};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, acumular);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &destino);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, mensagem);
    const CURLcode r = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    if (r != CURLE_OK) {
        erro = destino.excedeu ? QStringLiteral("Resposta maior que o limite de %1 bytes").arg(destino.limite)
                               : dfessl::MascararURL(QString::fromUtf8(mensagem[0] ? mensagem : curl_easy_strerror(r)));
        corpo.clear();
        return 0;
    }
    return int(status);
}

// Replaces the file with the bytes: a temporary file of mode 0600 beside it, then a rename.
bool gravarAtomico(const QString &arquivo, const QByteArray &bytes)
{
    QByteArray modelo = QFile::encodeName(QFileInfo(arquivo).absoluteFilePath()) + ".XXXXXX";
    const int fd = ::mkstemp(modelo.data()); // mode 0600
    if (fd < 0)
        return false;
    qsizetype escrito = 0;
    while (escrito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escrito, size_t(bytes.size() - escrito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        escrito += n;
    }
    const bool ok = escrito == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(modelo.constData(), QFile::encodeName(QFileInfo(arquivo).absoluteFilePath()).constData()) != 0) {
        ::unlink(modelo.constData());
        return false;
    }
    return true;
}

// Switches UseCertificateHTTP off for the download and back afterwards, also on failure.
class SemCertificadoHTTP {
public:
    explicit SemCertificadoHTTP(TDFeSSL &ssl) : FSSL(ssl), FAntes(ssl.UseCertificateHTTP()) { ssl.SetUseCertificateHTTP(false); }
    ~SemCertificadoHTTP() { FSSL.SetUseCertificateHTTP(FAntes); }
    SemCertificadoHTTP(const SemCertificadoHTTP &) = delete;
    SemCertificadoHTTP &operator=(const SemCertificadoHTTP &) = delete;

private:
    TDFeSSL &FSSL;
    bool FAntes;
};

} // namespace

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX()
{
    // 1. the cache path and the address (loading the cache empties both in the facade)
    const QString cache = FpDFeSSL.ArquivoPFX();
    const QString url = FpDFeSSL.URLPFX();
    const QString urlMostrada = dfessl::MascararURL(url); // the address as messages show it

    // 2. a cache with more than 15 days of validity left, or written today, is good
    QString cnpjAtual;
    if (!cache.isEmpty() && QFileInfo::exists(cache)) {
        CarregarCertificadoDeArquivoPFX();
        LerInfoCertificadoCarregado();
        const qint64 dias = QDate::currentDate().daysTo(FpDadosCertificado.DataVenc.toQDate());
        cnpjAtual = FpDadosCertificado.CNPJ;
        if (dias > 15 || QFileInfo(cache).lastModified().date() == QDate::currentDate())
            return;
    }

    // 3. download
    if (QUrl(url).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw DURIvOReDedodadur(QStringLiteral("Endereço do Certificado deve usar https: %1").arg(urlMostrada));
    QByteArray corpo;
    QString erro;
    int status = 0;
    {
        SemCertificadoHTTP semCertificado(FpDFeSSL);
        status = baixar(FpDFeSSL, url, corpo, erro);
    }
    if (status < 200 || status > 202)
        throw DURIvOReDedodadur(QStringLiteral("Http erro %1, baixando Certificado de %2").arg(status).arg(urlMostrada)
                                + (erro.isEmpty() ? QString() : QStringLiteral("\r\n") + erro));
    if (corpo.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Certificado obtido de %1 é inválido").arg(urlMostrada));

    // 4. the body is the certificate
    FpDFeSSL.SetDadosPFX(AnsiString(corpo));
    DescarregarCertificado();
    try {
        CarregarCertificadoDeDadosPFX();
        LerInfoCertificadoCarregado();
    } catch (const Exception &) {
        DescarregarCertificado();
        throw DURIvOReDedodadur(QStringLiteral("Certificado obtido de %1 é inválido").arg(urlMostrada));
    }

    // 5. the same company as the cached certificate
    if (!cnpjAtual.isEmpty() && FpDadosCertificado.CNPJ != cnpjAtual) {
        DescarregarCertificado();
        throw DURIvOReDedodadur(QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual").arg(urlMostrada));
    }

    // 6. the cache
    if (!cache.isEmpty() && !gravarAtomico(cache, corpo))
        throw DURIvOReDedodadur(QStringLiteral("Erro ao gravar o Arquivo: %1").arg(cache));
}
