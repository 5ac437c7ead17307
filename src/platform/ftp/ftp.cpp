/*
 * Sends one local file to an FTP server in a single blocking libcurl call. EnviarFtp checks the
 * file and the name, sets up the handle, uploads under a provisional name and has the server
 * rename it in the same session. libcurl pulls the data through ler, drops what the server sends
 * back through descartar, and motivo turns a failure code into the text given to the user.
 */
#include "platform/ftp/ftp.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

namespace platform {

namespace {
// Returning 0 tells libcurl the file has ended, so a read error (-1) must become the abort code;
// otherwise a broken read would look like a complete file.
size_t ler(char* buf, size_t t, size_t n, void* u)
{
    const qint64 r = static_cast<QFile*>(u)->read(buf, static_cast<qint64>(t * n));
    return r < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(r);
}
// The full count has to be returned: libcurl takes a smaller one as a write error and stops the
// transfer.
size_t descartar(char*, size_t t, size_t n, void*) { return t * n; }

QString motivo(CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("o servidor não pôde ser contatado");
    case CURLE_LOGIN_DENIED: return QStringLiteral("usuário ou senha recusados pelo servidor");
    case CURLE_USE_SSL_FAILED: return QStringLiteral("o servidor não oferece conexão segura (TLS), exigida nas configurações");
    case CURLE_PEER_FAILED_VERIFICATION: return QStringLiteral("o certificado do servidor não pôde ser verificado");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("o tempo de espera se esgotou");
    // The rename is the sole quoted command pair this client sends, so a quote error can only come
    // from it.
    case CURLE_QUOTE_ERROR: return QStringLiteral("o arquivo enviado não pôde ser renomeado no servidor");
    default: return QString::fromLatin1(curl_easy_strerror(rc));
    }
}
}  // namespace

ResultadoFtp EnviarFtp(const OpcoesFtp& o, const QString& arquivoLocal, const QString& nomeRemoto)
{
    ResultadoFtp r;
    QFile f(arquivoLocal);
    if (!f.open(QIODevice::ReadOnly)) {
        r.erro = QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(arquivoLocal, f.errorString());
        return r;
    }
    // The name is pasted into the RNFR and RNTO commands, where a line break would end the command
    // and start another; a slash would point to another directory.
    if (o.host.trimmed().isEmpty() || nomeRemoto.isEmpty() || nomeRemoto.contains(u'/') || nomeRemoto.contains(u'\r') ||
        nomeRemoto.contains(u'\n')) {
        r.erro = QStringLiteral("O servidor FTP ou o nome do arquivo não é válido.");
        return r;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        r.erro = QStringLiteral("Não foi possível iniciar a transferência.");
        return r;
    }
    const QString parcial = nomeRemoto + QStringLiteral(".parcial");
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(o.host.trimmed());
    url.setPort(o.porta);
    // This slash only parts host from path, so the upload lands in the login directory, where the
    // rename looks for the name too.
    url.setPath(QLatin1Char('/') + parcial);
    const QByteArray u = url.toEncoded();
    const QByteArray usuario = o.usuario.toUtf8(), senha = o.senha.toUtf8(), ca = o.arquivoCA.toLocal8Bit();
    const QByteArray rnfr = "RNFR " + parcial.toUtf8(), rnto = "RNTO " + nomeRemoto.toUtf8();
    // The order matters, as RNTO completes the RNFR just before it. libcurl does not copy this
    // list, so it is freed only after the transfer has run.
    curl_slist* depois = curl_slist_append(nullptr, rnfr.constData());
    depois = curl_slist_append(depois, rnto.constData());
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);  // passive
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(c, CURLOPT_USE_SSL, o.exigirTls ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // TLS 1.2 at most: under TLS 1.3 the server sends its session tickets after the handshake of
    // each data connection, the upload never reads them, and closing a socket with unread data
    // resets it; a server still reading the file then loses its tail and the upload fails (426).
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ler);
    curl_easy_setopt(c, CURLOPT_READDATA, &f);
    // With the size known, libcurl fails an upload that ends short, and the rename is then not
    // sent.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(f.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &descartar);
    // These commands run only after a successful transfer: "a.jpg" is stored as "a.jpg.parcial",
    // then renamed to "a.jpg".
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, depois);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, o.segundosConexao);
    if (o.segundosTotal > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, o.segundosTotal);
    // Timeouts must not use signals, which would disturb a program with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    curl_slist_free_all(depois);
    if (rc != CURLE_OK) {
        r.erro = QStringLiteral("Não foi possível enviar o arquivo ao servidor FTP: %1.").arg(motivo(rc));
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace platform
