/*
 * Runs blocking HTTPS transfers with libcurl and checks RSA signatures of files with OpenSSL. The
 * head, get and post calls differ only in what they hand to executar, which sets up a fresh curl
 * handle, runs it and turns the outcome into a RespostaDownload. During the transfer the libcurl
 * callbacks share one Transferencia on executar's stack: header lines set the status and size, and
 * body blocks then use them. Callbacks given by the caller run on the thread that started the
 * transfer. Only the abort flag is atomic, so one client should run one transfer at a time.
 */
#include "platform/download.h"

#include <QFile>
#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// curl_global_init must run before the first handle is made; call_once keeps that to a single call
// even when clients are constructed on several threads.
void iniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks of one transfer share. The pointers are borrowed from executar and its
// client, so they hold only until executar returns.
struct Transferencia {
    ClienteDownload* cliente = nullptr;
    const std::function<bool(const char*, size_t)>* escrever = nullptr;
    const ClienteDownload::Inicio* inicio = nullptr;
    const ClienteDownload::Progresso* progresso = nullptr;
    RespostaDownload* resposta = nullptr;
    bool iniciada = false;
    // Tells a refused write apart from an abort, since libcurl reports the same kind of write
    // error for both.
    bool falhaEscrita = false;
    long statusAtual = 0;
    qint64 tamanhoAtual = -1;
};

// Each answer of a redirect chain starts with its status line; the size belongs to the last one.
size_t aoCabecalho(char* dados, size_t tamanho, size_t n, void* p)
{
    auto* t = static_cast<Transferencia*>(p);
    const QByteArray linha = QByteArray(dados, qsizetype(tamanho * n)).trimmed();
    if (linha.startsWith("HTTP/")) {
        // Forgets the size of the previous answer: a 302 with Content-Length 154 followed by a 200
        // without that header must end as -1, not 154.
        t->tamanhoAtual = -1;
        const QList<QByteArray> partes = linha.split(' ');
        // "HTTP/1.1 200 OK" splits into three parts and the second gives 200; a status line
        // without a second part counts as 0.
        t->statusAtual = partes.size() > 1 ? partes.at(1).toLong() : 0;
    } else {
        const int dp = linha.indexOf(':');
        if (dp > 0 && linha.left(dp).trimmed().toLower() == "content-length") {
            bool ok = false;
            const qint64 v = linha.mid(dp + 1).trimmed().toLongLong(&ok);
            if (ok && v >= 0)
                t->tamanhoAtual = v;
        }
    }
    // A return value other than the full size would make libcurl break off the transfer.
    return tamanho * n;
}

// Reports the start once per transfer. It waits for the first accepted body block, when the
// headers of the final answer are in and its size is known, so redirects do not trigger it.
void marcarInicio(Transferencia* t)
{
    if (t->iniciada)
        return;
    t->iniciada = true;
    t->resposta->tamanhoAnunciado = t->tamanhoAtual;
    if (*t->inicio)
        (*t->inicio)(t->tamanhoAtual);
}

size_t aoEscrever(char* dados, size_t tamanho, size_t n, void* p)
{
    auto* t = static_cast<Transferencia*>(p);
    // Returning 0 for a block that is not empty makes libcurl stop with a write error; executar
    // looks at the abort flag first and reports the abort instead.
    if (t->cliente->abortado())
        return 0;
    // The body of a redirection or of an error page is not the file.
    if (t->statusAtual >= 300)
        return tamanho * n;
    marcarInicio(t);
    if (t->escrever && *t->escrever && !(*t->escrever)(dados, tamanho * n)) {
        t->falhaEscrita = true;
        return 0;
    }
    // Counted only after the block was written, so a refused block is in neither the total nor the
    // progress.
    t->resposta->recebidos += qint64(tamanho * n);
    if (*t->progresso)
        (*t->progresso)(t->resposta->recebidos);
    return tamanho * n;
}

// What the user reads for the failures that have a cause to fix; libcurl's own text follows.
struct MotivoCurl {
    CURLcode codigo;
    const char* texto;
};
constexpr MotivoCurl kMotivos[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, "protocolo não permitido (somente https)"},
    {CURLE_URL_MALFORMAT, "endereço inválido"},
    {CURLE_COULDNT_RESOLVE_PROXY, "o servidor proxy não foi encontrado"},
    {CURLE_COULDNT_RESOLVE_HOST, "o servidor não foi encontrado"},
    {CURLE_COULDNT_CONNECT, "não foi possível conectar ao servidor"},
    {CURLE_OPERATION_TIMEDOUT, "o servidor não respondeu a tempo"},
    {CURLE_SSL_CONNECT_ERROR, "falha ao estabelecer a conexão segura (TLS 1.2 ou mais recente)"},
    {CURLE_PEER_FAILED_VERIFICATION, "o certificado do servidor não foi aceito (verifique o endereço e o arquivo de CA)"},
    {CURLE_SSL_CACERT_BADFILE, "o arquivo de certificados de CA não pôde ser lido"},
    {CURLE_PARTIAL_FILE, "a transferência foi interrompida antes do fim"},
    {CURLE_RECV_ERROR, "a conexão caiu durante a transferência"},
    {CURLE_TOO_MANY_REDIRECTS, "redirecionamentos demais"},
};

// Puts the Portuguese cause before libcurl's own text in parentheses; a code without an entry in
// kMotivos gives that text alone. An empty detalhe means libcurl left no details, and its general
// text for the code is used.
QString motivo(CURLcode rc, const char* detalhe)
{
    const QString texto = QString::fromUtf8(*detalhe ? detalhe : curl_easy_strerror(rc));
    for (const MotivoCurl& m : kMotivos)
        if (m.codigo == rc)
            return QString::fromUtf8(m.texto) + QStringLiteral(" (") + texto + u')';
    return texto;
}

// A body received into memory.
std::function<bool(const char*, size_t)> juntarEm(QByteArray* corpo)
{
    // Keeps only the pointer, so the array must outlive the transfer. Blocks are appended, so
    // content already there stays in front.
    return [corpo](const char* d, size_t n) {
        corpo->append(d, qsizetype(n));
        return true;
    };
}

// libcurl also calls this while no data arrives, so an abort takes effect even when the server is
// silent. A nonzero result ends the transfer.
int aoProgresso(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transferencia*>(p)->cliente->abortado() ? 1 : 0;
}

}  // namespace

ClienteDownload::ClienteDownload(OpcoesDownload opcoes) : opcoes_(std::move(opcoes)) { iniciarCurl(); }

// An empty result means the address is accepted. This covers the address as given; redirect
// targets are held to https by the libcurl options in executar.
QString ClienteDownload::recusaEndereco(const QString& url)
{
    const QUrl u(url);
    if (!u.isValid() || u.scheme().toLower() != QLatin1String("https") || u.host().isEmpty())
        return QStringLiteral("Endereço de atualização recusado, somente https é aceito: ") + url;
    return {};
}

RespostaDownload ClienteDownload::head(const QString& url) { return executar(url, true, {}, nullptr); }

RespostaDownload ClienteDownload::get(const QString& url, QByteArray* corpo)
{
    return executar(url, false, juntarEm(corpo), nullptr);
}

RespostaDownload ClienteDownload::get(const QString& url, QIODevice* destino)
{
    // A short write counts as a failure, for example on a full disk. The destination must already
    // be open for writing, and what was written before a failure stays in it.
    return executar(
        url, false, [destino](const char* d, size_t n) { return destino->write(d, qint64(n)) == qint64(n); }, nullptr);
}

RespostaDownload ClienteDownload::post(const QString& url, const QList<std::pair<QString, QString>>& campos, QByteArray* corpo)
{
    QByteArray formulario;
    for (const auto& [nome, valor] : campos) {
        if (!formulario.isEmpty()) formulario += '&';
        // Encoding both sides keeps '&' and '=' inside a value from being read as separators: the
        // value "a b&c" is sent as "a%20b%26c".
        formulario += QUrl::toPercentEncoding(nome) + '=' + QUrl::toPercentEncoding(valor);
    }
    // The form is passed by address and must live until executar returns, because libcurl does not
    // copy the data given with CURLOPT_POSTFIELDS. An empty form is still sent as a POST, since
    // the pointer is not null.
    return executar(url, false, juntarEm(corpo), &formulario);
}

// Checks address and abort flag before a handle exists, so a refused call makes no connection.
// After the transfer the causes are tested from the most specific to the most general, and ok is
// set only when none applies.
RespostaDownload ClienteDownload::executar(const QString& url, bool somenteCabecalho,
                                           const std::function<bool(const char*, size_t)>& escrever,
                                           const QByteArray* corpoPost)
{
    RespostaDownload r;
    r.erro = recusaEndereco(url);
    if (!r.erro.isEmpty())
        return r;
    if (abortado()) {
        r.abortado = true;
        r.erro = QStringLiteral("Transferência interrompida pelo usuário.");
        return r;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) {
        r.erro = QStringLiteral("Não foi possível iniciar a transferência.");
        return r;
    }
    Transferencia t;
    t.cliente = this;
    t.escrever = &escrever;
    t.inicio = &inicio_;
    t.progresso = &progresso_;
    t.resposta = &r;

    const QByteArray urlBytes = url.toUtf8();
    const QByteArray ca = opcoes_.arquivoCA.toLocal8Bit();
    const QByteArray agente = opcoes_.userAgent.toUtf8();
    const QByteArray proxy = opcoes_.proxyServidor.toUtf8();
    const QByteArray proxyUsuario = opcoes_.proxyUsuario.toUtf8();
    const QByteArray proxySenha = opcoes_.proxySenha.toUtf8();
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to carry the name of the host; VERIFYPEER alone checks
    // only the chain of trust.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Sets the lowest version accepted; newer ones may still be negotiated.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(h, CURLOPT_USERAGENT, agente.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, opcoes_.segundosConexao);
    // Keeps libcurl from using signals for its timeouts, which is needed when transfers run in
    // programs with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    char detalhe[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detalhe);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    // libcurl uses this list during the transfer without copying it, so it is freed only after
    // curl_easy_perform.
    curl_slist* cabecalhos = nullptr;
    if (opcoes_.cabecalhos.isEmpty())
        cabecalhos = curl_slist_append(cabecalhos, "Accept: text/html, */*");
    for (const QString& linha : opcoes_.cabecalhos)
        cabecalhos = curl_slist_append(cabecalhos, linha.toUtf8().constData());
    if (opcoes_.segundosTotal > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT, opcoes_.segundosTotal);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabecalhos);
    if (!proxy.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
        if (opcoes_.proxyPorta > 0)
            curl_easy_setopt(h, CURLOPT_PROXYPORT, long(opcoes_.proxyPorta));
        if (!proxyUsuario.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyUsuario.constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxySenha.constData());
        }
    } else {
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }
    if (somenteCabecalho)
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, aoCabecalho);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, aoEscrever);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default; without this line aoProgresso would not run and an abort
    // would wait for the next body block.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, aoProgresso);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);

    if (corpoPost) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpoPost->constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(corpoPost->size()));
    }
    // Each transfer has its own handle, so cookies survive between transfers only through
    // cookies_: they are loaded here and read back after the transfer, even a failed one.
    if (manterCookies_)
        for (const QString& linha : std::as_const(cookies_)) curl_easy_setopt(h, CURLOPT_COOKIELIST, linha.toUtf8().constData());

    const CURLcode rc = curl_easy_perform(h);
    curl_slist_free_all(cabecalhos);
    if (manterCookies_) {
        curl_slist* lista = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_COOKIELIST, &lista) == CURLE_OK) {
            // The list from libcurl already includes the cookies loaded before the transfer, so
            // the jar is replaced rather than extended. If the list cannot be read, the old jar
            // stays.
            cookies_.clear();
            for (curl_slist* l = lista; l; l = l->next) cookies_ << QString::fromUtf8(l->data);
            curl_slist_free_all(lista);
        }
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    // Without accepted body data marcarInicio has not stored a size yet, so the one from the last
    // answer's headers is taken here.
    if (somenteCabecalho || r.recebidos == 0)
        r.tamanhoAnunciado = t.tamanhoAtual;
    // Comes before the other tests, because an abort also shows up as a libcurl error. An abort
    // that arrives just after the last byte still counts as one.
    if (abortado()) {
        r.abortado = true;
        r.erro = QStringLiteral("Transferência interrompida pelo usuário.");
        return r;
    }
    if (t.falhaEscrita) {
        r.erro = QStringLiteral("Não foi possível gravar o arquivo recebido.");
        return r;
    }
    if (rc != CURLE_OK) {
        r.erro = motivo(rc, detalhe);
        return r;
    }
    // libcurl itself treats an answer such as 404 as a completed transfer, so the status has to be
    // tested separately.
    if (r.status >= 400) {
        r.erro = QStringLiteral("O servidor respondeu HTTP %1 para %2").arg(r.status).arg(url);
        return r;
    }
    // An empty file brings no body block, so its start is reported here; when it was already
    // reported, the call does nothing.
    if (!somenteCabecalho)
        marcarInicio(&t);
    r.ok = true;
    return r;
}

// Checks the key, then the signature, then the file, and returns at the first failure with its
// reason. The signature is expected as raw bytes, not as base64 text, and erro may be null.
bool VerificarAssinaturaArquivo(const QString& arquivo, const QByteArray& assinatura,
                                const QByteArray& chavePublicaPem, QString* erro)
{
    auto falha = [erro](const QString& m) {
        if (erro)
            *erro = m;
        return false;
    };
    std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(chavePublicaPem.constData(), int(chavePublicaPem.size())),
                                            BIO_free);
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> chave(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    // A missing BIO, unreadable PEM and a key of another type all end here with the same message.
    if (!chave || EVP_PKEY_get_base_id(chave.get()) != EVP_PKEY_RSA)
        return falha(QStringLiteral("A chave pública de verificação não é uma chave RSA válida."));
    if (assinatura.isEmpty())
        return falha(QStringLiteral("A assinatura está vazia."));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("Não foi possível ler o arquivo ") + arquivo);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, chave.get()) != 1)
        return falha(QStringLiteral("Não foi possível iniciar a verificação da assinatura."));
    QByteArray bloco;
    // Reads 64 KiB at a time, so memory use does not grow with the file. A read error also ends
    // the loop; the digest then covers only part of the file and the final check refuses it.
    while (!(bloco = f.read(1 << 16)).isEmpty()) {
        if (EVP_DigestVerifyUpdate(ctx.get(), bloco.constData(), size_t(bloco.size())) != 1)
            return falha(QStringLiteral("Falha ao calcular o resumo do arquivo."));
    }
    // Only 1 means a match: 0 is a signature that does not fit and a negative value an error, and
    // both are refused.
    if (EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                              size_t(assinatura.size())) != 1)
        return falha(QStringLiteral("A assinatura não confere com o arquivo."));
    return true;
}

}  // namespace platform
