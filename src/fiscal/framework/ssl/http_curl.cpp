// The platform engines of RIDOzWinReqResp carried out with libcurl.
//
// The multi handle (the "session") outlives the exchange: it keeps the connections of the hops
// alive, so the next exchange to the same endpoint goes without a new TCP and TLS handshake. It is
// dropped, with its connections, when an exchange fails or is aborted, and when the next one
// differs in what a connection was made with (proxy, protocol versions, CA, client certificate).
// Per hop the exchange uses one easy handle (the "connection" and "request"); a kept connection
// the server has closed in between is opened again once by the library. The transfer is driven step by step from the engine's thread with
// curl_multi_perform / curl_multi_poll, so that each step of the exchange (send, receive, read) ends
// where the platform engine's would, the time-out of each step counts inactivity as the platform's
// send and receive time-outs do, and Abortar from another thread only raises a flag and wakes the
// poll: the handles are always closed by the thread that runs the exchange.

#include "fiscal/framework/ssl/http_reqresp.h"

#include "fiscal/framework/ssl/confianca.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <functional>
#include <mutex>

namespace {

using Relogio = std::chrono::steady_clock;

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void iniciarCurl()
{
    static CurlGlobal global;
    (void)global;
}

} // namespace

class RIDOzCurlSessao {
public:
    std::mutex mutex; // guards multi against Abortar's wake-up
    CURLM *multi = nullptr;
    QByteArray chaveMulti; // what the kept connections were made with (digest)
    CURL *easy = nullptr;
    curl_slist *cabecalhos = nullptr;

    // session
    QByteArray agente, proxy, proxyUsuario, proxySenha;
    long timeOutConexao = 0; // ms, 0: library default
    long timeOutInatividade = 0;
    long versaoSSL = CURL_SSLVERSION_DEFAULT;
    RIDOzWinHTTPReqResp::TTimeOuts aplicados;

    // request
    QByteArray url, metodo, corpo, caFile;
    QByteArray caOrigem; // what the bundle was made of: a change opens new connections
    AnsiString certificado, chave, senha;
    bool pkcs12 = false;

    // transfer
    bool adicionado = false;
    bool terminado = false;
    CURLcode resultado = CURLE_OK;
    bool cabecalhoEnviado = false;
    qint64 corpoEnviado = 0;
    qint64 corpoLido = 0;
    bool reenvioRecusado = false; // the connection broke after the body went: not sent again
    QByteArray cabecalhosResposta;
    bool cabecalhosCompletos = false;
    int status = 0;
    QByteArray dados;
    qsizetype lidos = 0;
    Relogio::time_point ultimaAtividade;
    curl_off_t ultimoDl = 0, ultimoUl = 0;
    char erro[CURL_ERROR_SIZE] = {};
    QString detalhe; // text of the library for an error without a code of its own
    // TLS: the token whose key signs the handshake (none for a PFX), and the root the server's
    // chain ended in when no trusted root was reached
    const TReqRespCertificado *token = nullptr;
    QString raizServidor;

    void limparTransferencia()
    {
        terminado = false;
        resultado = CURLE_OK;
        cabecalhoEnviado = false;
        corpoEnviado = 0;
        corpoLido = 0;
        reenvioRecusado = false;
        cabecalhosResposta.clear();
        cabecalhosCompletos = false;
        status = 0;
        dados.clear();
        lidos = 0;
        ultimoDl = ultimoUl = 0;
        erro[0] = '\0';
        raizServidor.clear();
    }

    void fecharRequisicao()
    {
        std::lock_guard lock(mutex);
        if (easy) {
            if (multi && adicionado)
                curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
        adicionado = false;
        if (cabecalhos) {
            curl_slist_free_all(cabecalhos);
            cabecalhos = nullptr;
        }
    }

    // Drops the session and its connections.
    void fecharTudo()
    {
        fecharRequisicao();
        {
            std::lock_guard lock(mutex);
            if (multi) {
                curl_multi_cleanup(multi);
                multi = nullptr;
            }
            chaveMulti.clear();
        }
        esquecerSegredos();
    }

    // The end of a whole exchange: its request is gone; its connections stay only when it ended well.
    void terminarTroca(bool manterConexoes)
    {
        if (!manterConexoes) {
            fecharTudo();
            return;
        }
        fecharRequisicao();
        esquecerSegredos();
    }

    void esquecerSegredos()
    {
        OPENSSL_cleanse(chave.bytes().data(), static_cast<size_t>(chave.size()));
        OPENSSL_cleanse(senha.bytes().data(), static_cast<size_t>(senha.size()));
        chave.clear();
        senha.clear();
        certificado.clear();
    }

    static size_t aoCabecalho(char *buffer, size_t tamanho, size_t n, void *usuario)
    {
        auto *s = static_cast<RIDOzCurlSessao *>(usuario);
        const QByteArray linha(buffer, static_cast<qsizetype>(tamanho * n));
        s->ultimaAtividade = Relogio::now();
        if (linha.startsWith("HTTP/")) {
            s->cabecalhosResposta.clear();
            s->cabecalhosCompletos = false;
            const QList<QByteArray> partes = linha.trimmed().split(' ');
            s->status = partes.size() > 1 ? partes.at(1).toInt() : 0;
        }
        if (linha == "\r\n" || linha == "\n") {
            if (s->status >= 200 || s->status < 100)
                s->cabecalhosCompletos = true;
        } else {
            s->cabecalhosResposta.append(linha);
        }
        return tamanho * n;
    }

    static size_t aoDado(char *buffer, size_t tamanho, size_t n, void *usuario)
    {
        auto *s = static_cast<RIDOzCurlSessao *>(usuario);
        s->dados.append(buffer, static_cast<qsizetype>(tamanho * n));
        s->ultimaAtividade = Relogio::now();
        return tamanho * n;
    }

    // The body goes out through the read callback so that it can go only once: the library would
    // send it again on a new connection when a kept one breaks before any answer, and the server
    // may have acted on it (a document received twice).
    static size_t aoLerCorpo(char *buffer, size_t tamanho, size_t n, void *usuario)
    {
        auto *s = static_cast<RIDOzCurlSessao *>(usuario);
        const qint64 resta = s->corpo.size() - s->corpoLido;
        const qint64 m = std::min<qint64>(resta, static_cast<qint64>(tamanho * n));
        if (m > 0) {
            std::memcpy(buffer, s->corpo.constData() + s->corpoLido, static_cast<size_t>(m));
            s->corpoLido += m;
        }
        return static_cast<size_t>(m);
    }

    static int aoRebobinar(void *usuario, curl_off_t deslocamento, int origem)
    {
        auto *s = static_cast<RIDOzCurlSessao *>(usuario);
        if (deslocamento == 0 && origem == SEEK_SET && s->corpoLido == 0)
            return CURL_SEEKFUNC_OK;
        s->reenvioRecusado = true;
        return CURL_SEEKFUNC_CANTSEEK;
    }

    static int aoProgresso(void *usuario, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
    {
        auto *s = static_cast<RIDOzCurlSessao *>(usuario);
        if (dlnow != s->ultimoDl || ulnow != s->ultimoUl) {
            s->ultimoDl = dlnow;
            s->ultimoUl = ulnow;
            s->ultimaAtividade = Relogio::now();
        }
        return 0;
    }

    static int aoDepurar(CURL *, curl_infotype tipo, char *, size_t tamanho, void *usuario)
    {
        auto *s = static_cast<RIDOzCurlSessao *>(usuario);
        if (tipo == CURLINFO_HEADER_OUT)
            s->cabecalhoEnviado = true;
        else if (tipo == CURLINFO_DATA_OUT)
            s->corpoEnviado += static_cast<qint64>(tamanho);
        return 0;
    }
};

namespace {

bool raizNaoConfiavel(long verificacao)
{
    switch (verificacao) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
        return true;
    default:
        return false;
    }
}

// The transport error code of a failed transfer.
int codigoDoCurl(CURLcode c, CURL *easy)
{
    long erroSO = 0;
    if (easy)
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &erroSO);
    switch (c) {
    case CURLE_OK: return 0;
    case CURLE_OPERATION_TIMEDOUT: return ReqRespErro::TimeOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ReqRespErro::NomeNaoResolvido;
    case CURLE_COULDNT_CONNECT: return ReqRespErro::ConexaoFalhou;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return erroSO == ECONNRESET ? ReqRespErro::ConexaoRedefinida : ReqRespErro::ConexaoEncerrada;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return ReqRespErro::ConexaoEncerrada;
    case CURLE_SSL_CONNECT_ERROR:
        return erroSO == ECONNRESET ? ReqRespErro::ConexaoRedefinida : ReqRespErro::CanalSeguro;
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verificacao = 0;
        if (easy)
            curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verificacao);
        return raizNaoConfiavel(verificacao) ? ReqRespErro::RaizNaoConfiavel : ReqRespErro::CertificadoServidor;
    }
    case CURLE_SSL_CACERT_BADFILE: return ReqRespErro::RaizNaoConfiavel;
    case CURLE_SSL_CERTPROBLEM: return ReqRespErro::ChavePrivada;
    case CURLE_SSL_ISSUER_ERROR: return ReqRespErro::CertificadoServidor;
    case CURLE_WEIRD_SERVER_REPLY: return ReqRespErro::RespostaInvalida;
    case CURLE_UNSUPPORTED_PROTOCOL: return ReqRespErro::EsquemaInvalido;
    case CURLE_ABORTED_BY_CALLBACK: return ReqRespErro::Cancelada;
    default: return ReqRespErro::Interno;
    }
}

long versao(long minima, long maxima)
{
    return minima | maxima;
}

// Where the verification callback finds the session of a connection's TLS context.
int indiceSessao()
{
    static const int i = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return i;
}

// Notes the root a server's chain ends in when it reaches none trusted; the verdict stays OpenSSL's.
int registrarCadeia(int ok, X509_STORE_CTX *x)
{
    if (ok)
        return ok;
    auto *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(x, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto *d = ssl ? static_cast<RIDOzCurlSessao *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), indiceSessao())) : nullptr;
    X509 *c = X509_STORE_CTX_get_current_cert(x);
    if (!d || !c || !d->raizServidor.isEmpty())
        return ok;
    const int erro = X509_STORE_CTX_get_error(x);
    const X509_NAME *nome = nullptr;
    if (erro == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT || erro == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY)
        nome = X509_get_issuer_name(c);
    else if (erro == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN || erro == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT)
        nome = X509_get_subject_name(c);
    if (!nome)
        return ok;
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    unsigned char *utf8 = nullptr;
    const int n = i >= 0 ? ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i))) : -1;
    if (n >= 0) {
        d->raizServidor = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
        OPENSSL_free(utf8);
    } else {
        char buf[512];
        X509_NAME_oneline(nome, buf, sizeof buf);
        d->raizServidor = QString::fromUtf8(buf);
    }
    return ok;
}

// Each connection's TLS context: the token's certificate and key go straight into it, and the
// verification notes where the server's chain ended.
CURLcode prepararTLS(CURL *, void *sslctx, void *dados)
{
    auto *d = static_cast<RIDOzCurlSessao *>(dados);
    SSL_CTX *ctx = static_cast<SSL_CTX *>(sslctx);
    SSL_CTX_set_ex_data(ctx, indiceSessao(), d);
    SSL_CTX_set_verify(ctx, SSL_CTX_get_verify_mode(ctx), &registrarCadeia);
    const TReqRespCertificado *c = d->token;
    if (!c)
        return CURLE_OK;
    if (!c->ChaveToken || !c->CertificadoToken)
        return CURLE_SSL_CERTPROBLEM;
    if (SSL_CTX_use_certificate(ctx, c->CertificadoToken.get()) != 1)
        return CURLE_SSL_CERTPROBLEM;
    if (c->CadeiaToken)
        for (int i = 0; i < sk_X509_num(c->CadeiaToken.get()); ++i)
            SSL_CTX_add1_chain_cert(ctx, sk_X509_value(c->CadeiaToken.get(), i));
    if (SSL_CTX_use_PrivateKey(ctx, c->ChaveToken.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1)
        return CURLE_SSL_CERTPROBLEM;
    return CURLE_OK;
}

void definirBlob(CURL *easy, CURLoption opcao, const AnsiString &dados)
{
    curl_blob blob{const_cast<char *>(dados.constData()), static_cast<size_t>(dados.size()), CURL_BLOB_COPY};
    curl_easy_setopt(easy, opcao, &blob);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

RIDOzWinHTTPReqResp::RIDOzWinHTTPReqResp() : d(new RIDOzCurlSessao)
{
    iniciarCurl();
}

RIDOzWinHTTPReqResp::~RIDOzWinHTTPReqResp()
{
    d->fecharTudo();
    delete d;
}

QString RIDOzWinHTTPReqResp::UserAgent() const
{
    return AgenteUsuario();
}

RIDOzWinHTTPReqResp::TTimeOuts RIDOzWinHTTPReqResp::TimeOutsAplicados() const
{
    return d->aplicados;
}

void RIDOzWinHTTPReqResp::Abortar()
{
    FAbortado = true;
    std::lock_guard lock(d->mutex);
    if (d->multi)
        curl_multi_wakeup(d->multi);
}

void RIDOzWinHTTPReqResp::InitExecute()
{
    RIDOzWinReqResp::InitExecute();
    d->aplicados = {};
    d->detalhe.clear();
    // set again by this exchange when it has them (they make up the connection's key)
    d->caFile.clear();
    d->proxyUsuario.clear();
    d->proxySenha.clear();
}

int RIDOzWinHTTPReqResp::GetLastHttpResultCode()
{
    return d->easy ? d->status : 0;
}

bool RIDOzWinHTTPReqResp::InternalOpenSession()
{
    if (!d->multi) {
        CURLM *multi = curl_multi_init();
        if (!multi) {
            SetErro(ReqRespErro::Interno);
            return false;
        }
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 8L);
        std::lock_guard lock(d->mutex);
        d->multi = multi;
    }
    d->agente = AgenteUsuario().toUtf8();
    d->proxy = ProxyHost.isEmpty() ? QByteArray() : ProxyText().toUtf8();
    FSessaoAberta = true;
    return !FAbortado;
}

bool RIDOzWinHTTPReqResp::SetConnectionTimeOut()
{
    if (!RIDOzWinReqResp::SetConnectionTimeOut())
        return false;
    if (TimeOut > 0) {
        d->timeOutConexao = TimeOut;
        d->timeOutInatividade = TimeOut;
        d->aplicados.Resolucao = TimeOutDeResolucao() ? TimeOut : 0;
        d->aplicados.Conexao = d->aplicados.Envio = d->aplicados.Recebimento = TimeOut;
    } else {
        d->timeOutConexao = d->timeOutInatividade = 0;
    }
    return true;
}

bool RIDOzWinHTTPReqResp::SetConnectionSSL()
{
    if (!RIDOzWinReqResp::SetConnectionSSL())
        return false;
    d->versaoSSL = CURL_SSLVERSION_DEFAULT;
    if (UseSSL()) {
        switch (SSLType) {
        case LT_TLSv1: d->versaoSSL = versao(CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_MAX_TLSv1_0); break;
        case LT_TLSv1_1: d->versaoSSL = versao(CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_MAX_TLSv1_1); break;
        case LT_TLSv1_2: d->versaoSSL = versao(CURL_SSLVERSION_TLSv1_2, CURL_SSLVERSION_MAX_TLSv1_2); break;
        case LT_TLSv1_3:
            if (PinTLSv1_3)
                d->versaoSSL = versao(CURL_SSLVERSION_TLSv1_3, CURL_SSLVERSION_MAX_TLSv1_3);
            break;
        default: break;
        }
    }
    return true;
}

bool RIDOzWinINetReqResp::SetConnectionSSL()
{
    // The WinINet engine sets no protocol version.
    return RIDOzWinReqResp::SetConnectionSSL();
}

bool RIDOzWinHTTPReqResp::InternalOpenConnection()
{
    if (!RIDOzWinReqResp::InternalOpenConnection())
        return false;
    d->fecharRequisicao();
    d->limparTransferencia();
    CURL *easy = curl_easy_init();
    if (!easy) {
        SetErro(ReqRespErro::Interno);
        return false;
    }
    {
        std::lock_guard lock(d->mutex);
        d->easy = easy;
    }
    const QString host = Host().contains(QLatin1Char(':')) ? QLatin1Char('[') + Host() + QLatin1Char(']') : Host();
    d->url = (Protocol().toLower() + QStringLiteral("://") + host + QLatin1Char(':') + QString::number(PortNumber())
              + URI())
                 .toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, d->url.constData());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, d->erro);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, d->agente.constData());
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L); // each hop is checked by the engine
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The proxy is the engine's or none: never one the library picks on its own.
    curl_easy_setopt(easy, CURLOPT_PROXY, d->proxy.constData());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (d->timeOutConexao > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, d->timeOutConexao);
    if (UseSSL())
        curl_easy_setopt(easy, CURLOPT_SSLVERSION, d->versaoSSL);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &RIDOzCurlSessao::aoCabecalho);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, d);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &RIDOzCurlSessao::aoDado);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, d);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &RIDOzCurlSessao::aoProgresso);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, d);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &RIDOzCurlSessao::aoDepurar);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, d);
    return true;
}

bool RIDOzWinHTTPReqResp::InternalOpenRequest()
{
    if (!RIDOzWinReqResp::InternalOpenRequest())
        return false;
    d->metodo = Method().toUtf8();
    d->corpo = DataToSend();
    CURL *easy = d->easy;
    if (!d->corpo.isEmpty() || Method() == QLatin1String("POST")) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(d->corpo.size()));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &RIDOzCurlSessao::aoLerCorpo);
        curl_easy_setopt(easy, CURLOPT_READDATA, d);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &RIDOzCurlSessao::aoRebobinar);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, d);
        if (Method() != QLatin1String("POST"))
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, d->metodo.constData());
    } else if (Method() == QLatin1String("GET")) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (Method() == QLatin1String("HEAD")) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, d->metodo.constData());
    }
    return true;
}

bool RIDOzWinHTTPReqResp::SetConnectionCertificate()
{
    if (!RIDOzWinReqResp::SetConnectionCertificate())
        return false;
    d->token = nullptr; // a token's key of an earlier exchange stays out of this one
    if (!UseSSL() || CertContext.IsEmpty())
        return true;
    CURL *easy = d->easy;
    if (CertContext.ChaveToken) {
        d->token = &CertContext;
        return true;
    }
    if (!CertContext.PKCS12.isEmpty()) {
        definirBlob(easy, CURLOPT_SSLCERT_BLOB, CertContext.PKCS12);
        curl_easy_setopt(easy, CURLOPT_SSLCERTTYPE, "P12");
    } else {
        if (CertContext.ChavePEM.isEmpty()) {
            SetErro(ReqRespErro::CertificadoSemChave);
            return false;
        }
        definirBlob(easy, CURLOPT_SSLCERT_BLOB, CertContext.CertificadoPEM);
        curl_easy_setopt(easy, CURLOPT_SSLCERTTYPE, "PEM");
        definirBlob(easy, CURLOPT_SSLKEY_BLOB, CertContext.ChavePEM);
        curl_easy_setopt(easy, CURLOPT_SSLKEYTYPE, "PEM");
    }
    if (!CertContext.Senha.isEmpty()) {
        d->senha = CertContext.Senha;
        d->senha.append('\0');
        curl_easy_setopt(easy, CURLOPT_KEYPASSWD, d->senha.constData());
    }
    return true;
}

bool RIDOzWinHTTPReqResp::SetConnectionSecurityFlags()
{
    if (!RIDOzWinReqResp::SetConnectionSecurityFlags())
        return false;
    CURL *easy = d->easy;
    // The server's certificate is verified: chain to a trusted root, host name, validity and usage.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!UseSSL())
        return true;
    // The system bundle plus the trust folder's roots plus the store's own CA (CAFile): the
    // authorities chain to commercial roots and to the ICP-Brasil ones alike.
    try {
        d->caFile = QFile::encodeName(confianca::PacoteTLS(confianca::PastaPadrao(), CAFile));
    } catch (const std::exception &) {
        d->caFile = CAFile.toLocal8Bit();
    }
    const QFileInfo pacote(QFile::decodeName(d->caFile));
    d->caOrigem = CAFile.toUtf8() + '|' + QByteArray::number(pacote.size()) + '|' +
                  QByteArray::number(pacote.lastModified().toMSecsSinceEpoch());
    if (!d->caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, d->caFile.constData());
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &prepararTLS);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, static_cast<void *>(d));
    return true;
}

bool RIDOzWinHTTPReqResp::SetProxyUser()
{
    if (!RIDOzWinReqResp::SetProxyUser())
        return false;
    if (!ProxyUser.trimmed().isEmpty()) {
        d->proxyUsuario = ProxyUser.toUtf8();
        curl_easy_setopt(d->easy, CURLOPT_PROXYUSERNAME, d->proxyUsuario.constData());
        if (!ProxyPass.trimmed().isEmpty()) {
            d->proxySenha = ProxyPass.toUtf8();
            curl_easy_setopt(d->easy, CURLOPT_PROXYPASSWORD, d->proxySenha.constData());
        }
    }
    return true;
}

bool RIDOzWinHTTPReqResp::SetHeaderReq()
{
    if (!RIDOzWinReqResp::SetHeaderReq())
        return false;
    const QStringList linhas = ComputedHeaders().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    curl_slist *lista = nullptr;
    bool temTipo = false;
    for (const QString &l : linhas) {
        lista = curl_slist_append(lista, l.toUtf8().constData());
        if (l.startsWith(QLatin1String("Content-Type:"), Qt::CaseInsensitive))
            temTipo = true;
    }
    // Only the computed headers go out: none of the library's own defaults.
    lista = curl_slist_append(lista, "Accept:");
    lista = curl_slist_append(lista, "Expect:");
    if (!temTipo)
        lista = curl_slist_append(lista, "Content-Type:");
    d->cabecalhos = lista;
    curl_easy_setopt(d->easy, CURLOPT_HTTPHEADER, d->cabecalhos);
    return true;
}

namespace {

// Runs the transfer until `pronto` holds or it ends. False on failure, with the error code in `codigo`.
bool bombear(RIDOzCurlSessao *d, const std::atomic<bool> &abortado, const std::function<bool()> &pronto,
             int &codigo)
{
    for (;;) {
        if (pronto())
            return true;
        if (d->terminado) {
            if (d->resultado == CURLE_OK)
                return true;
            // a kept connection that broke once the body had gone, nothing answered: what a new
            // connection closed without an answer reports
            codigo = d->reenvioRecusado ? ReqRespErro::ConexaoEncerrada : codigoDoCurl(d->resultado, d->easy);
            if (codigo == ReqRespErro::Interno)
                d->detalhe = QString::fromUtf8(d->erro[0] ? d->erro : curl_easy_strerror(d->resultado));
            return false;
        }
        if (abortado) {
            codigo = ReqRespErro::Cancelada;
            return false;
        }
        int ativos = 0;
        curl_multi_perform(d->multi, &ativos);
        int naFila = 0;
        while (CURLMsg *m = curl_multi_info_read(d->multi, &naFila)) {
            if (m->msg == CURLMSG_DONE) {
                d->terminado = true;
                d->resultado = m->data.result;
            }
        }
        if (d->terminado || pronto())
            continue;
        if (d->timeOutInatividade > 0
            && Relogio::now() - d->ultimaAtividade > std::chrono::milliseconds(d->timeOutInatividade)) {
            codigo = ReqRespErro::TimeOut;
            return false;
        }
        curl_multi_poll(d->multi, nullptr, 0, 50, nullptr);
    }
}

} // namespace

namespace {

// What a connection is made with: a kept one serves another exchange only when this is unchanged.
QByteArray chaveDaConexao(const RIDOzCurlSessao &d, const TReqRespCertificado &cert, bool ssl)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QByteArray &parte : {d.agente, d.proxy, d.proxyUsuario, d.proxySenha, d.caFile, d.caOrigem,
                                    QByteArray::number(static_cast<qlonglong>(d.versaoSSL)), QByteArray(ssl ? "s" : "-")}) {
        h.addData(QByteArray::number(parte.size()) + ':');
        h.addData(parte);
    }
    for (const AnsiString *parte : {&cert.CertificadoPEM, &cert.ChavePEM, &cert.PKCS12, &cert.Senha}) {
        h.addData(QByteArray::number(parte->size()) + ':');
        h.addData(QByteArrayView(parte->constData(), parte->size()));
    }
    return h.result();
}

} // namespace

bool RIDOzWinHTTPReqResp::SendData()
{
    if (!RIDOzWinReqResp::SendData())
        return false;
    const QByteArray chave = chaveDaConexao(*d, CertContext, UseSSL());
    if (chave != d->chaveMulti) {
        // other settings: no kept connection may serve this request
        std::lock_guard lock(d->mutex);
        curl_multi_cleanup(d->multi);
        d->multi = curl_multi_init();
        if (!d->multi) {
            SetErro(ReqRespErro::Interno);
            return false;
        }
        curl_multi_setopt(d->multi, CURLMOPT_MAXCONNECTS, 8L);
        d->chaveMulti = chave;
    }
    {
        std::lock_guard lock(d->mutex);
        if (curl_multi_add_handle(d->multi, d->easy) != CURLM_OK) {
            SetErro(ReqRespErro::Interno);
            return false;
        }
        d->adicionado = true;
    }
    d->ultimaAtividade = Relogio::now();
    int codigo = 0;
    const qint64 total = d->corpo.size();
    const bool ok = bombear(
        d, FAbortado, [&] { return d->cabecalhoEnviado && d->corpoEnviado >= total; }, codigo);
    SetErro(codigo);
    return ok;
}

bool RIDOzWinHTTPReqResp::ReceiveResponse()
{
    if (!RIDOzWinReqResp::ReceiveResponse())
        return false;
    int codigo = 0;
    const bool ok = bombear(d, FAbortado, [&] { return d->cabecalhosCompletos; }, codigo);
    SetErro(codigo);
    if (!ok) {
        SetHttpResultCode(d->status);
        return false;
    }
    HeaderResp.Clear();
    for (const QByteArray &linha : d->cabecalhosResposta.split('\n')) {
        const QString l = QString::fromLatin1(linha).trimmed();
        if (!l.isEmpty())
            HeaderResp.Linhas.append(l);
    }
    return true;
}

long long RIDOzWinHTTPReqResp::ReadData(char *ABuffer, long long ASize)
{
    if (RIDOzWinReqResp::ReadData(ABuffer, ASize) < 0)
        return -1;
    int codigo = 0;
    const bool ok = bombear(d, FAbortado, [&] { return d->dados.size() > d->lidos; }, codigo);
    if (!ok) {
        SetErro(codigo);
        SetHttpResultCode(d->status);
        return -1;
    }
    const qsizetype disponivel = d->dados.size() - d->lidos;
    const qsizetype n = std::min<qsizetype>(disponivel, static_cast<qsizetype>(ASize));
    if (n <= 0)
        return 0;
    std::memcpy(ABuffer, d->dados.constData() + d->lidos, static_cast<size_t>(n));
    d->lidos += n;
    if (d->lidos == d->dados.size()) {
        d->dados.clear();
        d->lidos = 0;
    }
    return n;
}

void RIDOzWinHTTPReqResp::CloseConnection()
{
    // a whole answer read: its connection may serve the next exchange
    const bool bem = d->terminado && d->resultado == CURLE_OK && !FAbortado && InternalErrorCode() == 0;
    d->terminarTroca(bem);
    FSessaoAberta = false;
}

QString RIDOzWinHTTPReqResp::PlatformErrorText(int ACodigo) const
{
    switch (ACodigo) {
    case ReqRespErro::Interno:
        return d->detalhe.isEmpty() ? QStringLiteral("Ocorreu um erro interno") : d->detalhe;
    case ReqRespErro::RaizNaoConfiavel:
        return d->raizServidor.isEmpty()
                   ? QString()
                   : confianca::MensagemRaizAusente(Host(), d->raizServidor, confianca::PastaPadrao());
    case ReqRespErro::EsquemaInvalido:
        return QStringLiteral("O esquema do endereço não pôde ser reconhecido ou não é suportado");
    case ReqRespErro::Cancelada: return QStringLiteral("A operação foi cancelada");
    case ReqRespErro::RespostaInvalida: return QStringLiteral("A resposta do servidor não pôde ser interpretada");
    case ReqRespErro::RedirecionamentoRecusado:
        return QStringLiteral("O redirecionamento falhou porque o esquema ou o servidor do endereço mudou");
    default: return {};
    }
}
