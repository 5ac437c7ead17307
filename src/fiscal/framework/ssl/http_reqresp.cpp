/*
 * Runs one HTTP exchange as a fixed series of overridable steps and keeps the URL, header, proxy
 * and redirection logic that does not depend on the network library. Execute drives the steps:
 * proxy lookup, session, then for each hop connection, certificate, headers, sending, receiving
 * and reading, until AdjustForRedirection says the answer is final. The step methods here trace
 * and check for an abort; a platform engine overrides them, calls the base first and then does the
 * real work. A step reports failure by returning false, which Falhar turns into an exception, and
 * Execute closes the connection on the way out in either case. SetURL, ComputedHeaders and
 * DataToSend hold what the engine needs to build each request.
 */
#include "fiscal/framework/ssl/http_reqresp.h"

#include "fiscal/framework/ssl/mascara.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTime>
#include <QUrl>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

// Guards the process-wide proxy provider, which any thread may replace while another runs
// CheckProxy.
std::mutex gProxyMutex;

// no_proxy: names separated by commas or spaces; "*" is every host, ".exemplo.com.br" and
// "exemplo.com.br" both the domain and its hosts; a ":port" of an entry is not compared.
bool semProxyPara(const QString &host)
{
    // The upper-case name is read only when the lower-case one is unset or blank; the two lists
    // are not merged.
    QString lista = qEnvironmentVariable("no_proxy");
    if (lista.trimmed().isEmpty())
        lista = qEnvironmentVariable("NO_PROXY");
    // The host is brought to the form the entries get below: lower case, no brackets around an
    // IPv6 address, no trailing dot. "[::1]" becomes "::1" and "WS.Exemplo.com.br." becomes
    // "ws.exemplo.com.br".
    QString alvo = host.trimmed().toLower();
    if (alvo.startsWith(QLatin1Char('[')) && alvo.endsWith(QLatin1Char(']')))
        alvo = alvo.mid(1, alvo.size() - 2);
    while (alvo.endsWith(QLatin1Char('.')))
        alvo.chop(1);
    if (alvo.isEmpty())
        return false;
    static const QRegularExpression separador(QStringLiteral("[,\\s]+"));
    for (QString e : lista.toLower().split(separador, Qt::SkipEmptyParts)) {
        if (e == QLatin1String("*"))
            return true;
        // A bracketed entry is an IPv6 address, perhaps with a port: for "[::1]:8080" the bracket
        // closes at index 4, so the three characters "::1" remain.
        if (e.startsWith(QLatin1Char('['))) {
            const int fim = e.indexOf(QLatin1Char(']'));
            e = fim > 0 ? e.mid(1, fim - 1) : e.mid(1);
        } else if (e.count(QLatin1Char(':')) == 1) {
            // Exactly one colon means name and port. An entry with more colons is a bare IPv6
            // address and must stay whole.
            e = e.left(e.indexOf(QLatin1Char(':')));
        }
        while (e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        while (e.endsWith(QLatin1Char('.')))
            e.chop(1);
        if (e.isEmpty())
            continue;
        // The dot put before the entry keeps the match on a label boundary: "exemplo.com.br"
        // covers "ws.exemplo.com.br" but not "meuexemplo.com.br".
        if (alvo == e || alvo.endsWith(QLatin1Char('.') + e))
            return true;
    }
    return false;
}

// Gives the proxy as host and optional port, or an empty string for a direct connection. The first
// variable that is not blank decides, and for a secure address the https names are tried before
// the http and general ones.
QString proxyDoAmbiente(const QString &host, bool seguro)
{
    if (semProxyPara(host))
        return {};
    const std::initializer_list<const char *> https = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY",
                                                       "all_proxy", "ALL_PROXY"};
    const std::initializer_list<const char *> http = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char *nome : seguro ? https : http) {
        QString v = qEnvironmentVariable(nome).trimmed();
        if (v.isEmpty())
            continue;
        const int esquema = v.indexOf(QLatin1String("://"));
        if (esquema >= 0)
            v = v.mid(esquema + 3);
        // The last "@" is taken because a password may itself contain one.
        const int arroba = v.lastIndexOf(QLatin1Char('@'));
        if (arroba >= 0)
            v = v.mid(arroba + 1); // credentials of the environment are not ours to use
        const int barra = v.indexOf(QLatin1Char('/'));
        if (barra >= 0)
            v = v.left(barra);
        return v;
    }
    return {};
}

// Empty: the environment's proxy for the address being opened.
RIDOzWinReqResp::TProxyUsuario &proxyUsuario()
{
    // Created on first use. The reference gives access to shared state, so callers hold
    // gProxyMutex for as long as they use it.
    static RIDOzWinReqResp::TProxyUsuario provider;
    return provider;
}

QString boolStr(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

AnsiString pemDe(BIO *bio)
{
    char *dados = nullptr;
    // The pointer belongs to the BIO, which FromContext frees right after this returns, so the
    // result must hold its own copy of the bytes.
    const long n = BIO_get_mem_data(bio, &dados);
    return AnsiString(dados, n);
}

// Text of the codes that the engine itself describes.
QString textoDaTabela(int codigo)
{
    // Gives an empty string for a code not listed. GetWinInetError comes here only when the engine
    // has no text of its own for the code.
    switch (codigo) {
    case ReqRespErro::TimeOut: return QStringLiteral("TimeOut de Requisição");
    case ReqRespErro::NomeNaoResolvido: return QStringLiteral("O nome do servidor não pode ser resolvido");
    case ReqRespErro::ConexaoFalhou: return QStringLiteral("Conexão com o Servidor falhou");
    case ReqRespErro::ConexaoEncerrada:
        return QStringLiteral("A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL "
                              "incompatível foi encontrado");
    case ReqRespErro::ConexaoRedefinida: return QStringLiteral("A conexão com o servidor foi redefinida");
    case ReqRespErro::RaizNaoConfiavel:
        return QStringLiteral("Certificado raiz não é confiável pelo provedor de confiança");
    case ReqRespErro::RevogacaoOffline:
        return QStringLiteral("Revogação do Certificado não pode ser verificada porque o servidor de revogação "
                              "está offline");
    case ReqRespErro::CanalSeguro: return QStringLiteral("Erro relacionado ao Canal Seguro");
    case ReqRespErro::CertificadoServidor:
        return QStringLiteral("Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) "
                              "enviado pelo servidor");
    case ReqRespErro::CertificadoSemChave:
        return QStringLiteral("O contexto para o certificado de cliente SSL não tem uma chave privada associada "
                              "a ele. O certificado de cliente pode ter sido importado para o computador sem a "
                              "chave privada");
    case ReqRespErro::ChavePrivada:
        return QStringLiteral("Falha ao obter a Chave Privada do Certificado para comunicação segura");
    case ReqRespErro::RespostaGrande:
        return QStringLiteral("A resposta do servidor é maior que o limite de tamanho aceito (TamanhoMaximoResposta)");
    default: return {};
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void TReqRespCertificado::Clear()
{
    // The key and password are overwritten before clear(), which alone would give up the memory
    // with its contents still in it.
    OPENSSL_cleanse(ChavePEM.bytes().data(), static_cast<size_t>(ChavePEM.size()));
    OPENSSL_cleanse(Senha.bytes().data(), static_cast<size_t>(Senha.size()));
    CertificadoPEM.clear();
    ChavePEM.clear();
    PKCS12.clear();
    Senha.clear();
    // These drop only this object's share; the OpenSSL objects are released when the last holder
    // lets go.
    ChaveToken.reset();
    CertificadoToken.reset();
    CadeiaToken.reset();
}

// Turns a signing context into what an engine can present to the server. A software key is written
// out as PEM, while a token's key is carried as a shared OpenSSL handle, because it has to be used
// through the token. Without a certificate the result is empty; with a certificate but no key,
// only CertificadoPEM is filled.
TReqRespCertificado TReqRespCertificado::FromContext(const TDFeCertContext &ctx)
{
    TReqRespCertificado c;
    if (!ctx.Certificado)
        return c;
    BIO *bio = BIO_new(BIO_s_mem());
    // The client's own certificate must come first and its chain after it, since PEM chain loading
    // takes the first one as the certificate that matches the key.
    PEM_write_bio_X509(bio, ctx.Certificado);
    if (ctx.Cadeia) {
        for (int i = 0; i < sk_X509_num(ctx.Cadeia); ++i)
            PEM_write_bio_X509(bio, sk_X509_value(ctx.Cadeia, i));
    }
    c.CertificadoPEM = pemDe(bio);
    BIO_free(bio);
    if (ctx.ChavePrivada && ctx.ChaveEmToken) {
        // Each up_ref pays for the free done later by the shared pointer's deleter. Without it the
        // context's own reference would be released and its owner left with a dangling pointer.
        EVP_PKEY_up_ref(ctx.ChavePrivada);
        c.ChaveToken.reset(ctx.ChavePrivada, EVP_PKEY_free);
        X509_up_ref(ctx.Certificado);
        c.CertificadoToken.reset(ctx.Certificado, X509_free);
        // X509_chain_up_ref returns a new stack with a reference on each certificate, so the
        // deleter has to free both the certificates and the stack.
        if (ctx.Cadeia)
            c.CadeiaToken.reset(X509_chain_up_ref(ctx.Cadeia), [](STACK_OF(X509) *s) { sk_X509_pop_free(s, X509_free); });
    } else if (ctx.ChavePrivada) {
        bio = BIO_new(BIO_s_mem());
        // No cipher is given, so the key is in clear text and Senha stays empty. This is why Clear
        // overwrites ChavePEM.
        PEM_write_bio_PrivateKey(bio, ctx.ChavePrivada, nullptr, nullptr, 0, nullptr, nullptr);
        c.ChavePEM = pemDe(bio);
        BIO_free(bio);
    }
    return c;
}

// ---------------------------------------------------------------------------------------------------

RIDOzWinReqResp::RIDOzWinReqResp() = default;

RIDOzWinReqResp::~RIDOzWinReqResp()
{
    // The derived engine has already been destroyed here, so an engine must close its own handles
    // in its own destructor.
    CertContext.Clear();
}

// The provider applies to every instance in the process and takes the place of the environment
// variables altogether, even when it answers with an empty string.
void RIDOzWinReqResp::SetProxyUsuario(TProxyUsuario provider)
{
    std::lock_guard lock(gProxyMutex);
    proxyUsuario() = std::move(provider);
}

QString RIDOzWinReqResp::ProxyDoAmbiente(const QString &AHost, bool ASeguro)
{
    return proxyDoAmbiente(AHost, ASeguro);
}

// Puts the request fields back to their defaults, with a time-out of 10000 ms. The URL and the
// proxy settings are left as they are.
void RIDOzWinReqResp::Clear()
{
    CertContext.Clear();
    HeaderReq.Clear();
    HeaderResp.Clear();
    FRedirections = 0;
    FInternalErrorCode = 0;
    FHttpResultCode = 0;
    EncodeDataToUTF8 = false;
    FMethod = QStringLiteral("GET");
    SOAPAction.clear();
    MimeType = QStringLiteral("text/html");
    Charsets = QStringLiteral("utf-8");
    Data.clear();
    SSLType = LT_all;
    TimeOut = 10000;
}

void RIDOzWinReqResp::SetURL(const QString &value)
{
    if (value == FURL)
        return;
    FURL = value;

    QString resto = value.trimmed();
    FProtocol = QStringLiteral("http");
    const int esquema = resto.indexOf(QLatin1String("://"));
    if (esquema >= 0) {
        FProtocol = resto.left(esquema);
        resto = resto.mid(esquema + 3);
    }
    // The authority ends at the first "/" or "?", whichever comes first, so that a query with no
    // path is not taken as part of the host: "ws.exemplo?x=1" gives the URI "/?x=1".
    int fimAutoridade = resto.indexOf(QLatin1Char('/'));
    const int interrogacao = resto.indexOf(QLatin1Char('?'));
    if (interrogacao >= 0 && (fimAutoridade < 0 || interrogacao < fimAutoridade))
        fimAutoridade = interrogacao;
    QString autoridade = fimAutoridade >= 0 ? resto.left(fimAutoridade) : resto;
    QString caminho = fimAutoridade >= 0 ? resto.mid(fimAutoridade) : QString();
    if (caminho.startsWith(QLatin1Char('/')))
        caminho.remove(0, 1);
    FURI = QLatin1Char('/') + caminho;

    const int arroba = autoridade.lastIndexOf(QLatin1Char('@'));
    if (arroba >= 0)
        autoridade = autoridade.mid(arroba + 1); // user name and password are not sent
    QString porta;
    // An IPv6 host is stored without its brackets, and whoever builds an address or a Host header
    // puts them back. For "[::1]:8443" the host is "::1" and the port "8443"; if the bracket is
    // never closed, all the rest is the host.
    if (autoridade.startsWith(QLatin1Char('['))) {
        const int fecha = autoridade.indexOf(QLatin1Char(']'));
        FHost = autoridade.mid(1, fecha > 0 ? fecha - 1 : -1);
        if (fecha > 0 && autoridade.mid(fecha + 1).startsWith(QLatin1Char(':')))
            porta = autoridade.mid(fecha + 2);
    } else {
        const int doisPontos = autoridade.lastIndexOf(QLatin1Char(':'));
        FHost = doisPontos >= 0 ? autoridade.left(doisPontos) : autoridade;
        if (doisPontos >= 0)
            porta = autoridade.mid(doisPontos + 1);
    }
    if (FHost.isEmpty())
        FHost = QStringLiteral("localhost");
    // Also reached by an address that ends in a bare colon, such as "ws.exemplo:".
    if (porta.isEmpty()) {
        if (FProtocol.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            porta = QStringLiteral("443");
        else if (FProtocol.compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0)
            porta = QStringLiteral("21");
        else
            porta = QStringLiteral("80");
    }
    FPort = porta;
}

// A port that is not a number, or is zero or negative, falls back to the default of the scheme, so
// callers get a positive number.
int RIDOzWinReqResp::PortNumber() const
{
    bool ok = false;
    const int p = FPort.toInt(&ok);
    if (ok && p > 0)
        return p;
    return UseSSL() ? 443 : 80;
}

// The port is added only when it is a number other than zero: "proxy.local" with "3128" gives
// "proxy.local:3128", with "0" or an empty port just "proxy.local".
QString RIDOzWinReqResp::ProxyText() const
{
    QString texto = ProxyHost;
    bool ok = false;
    const int porta = ProxyPort.toInt(&ok);
    if (ok && porta != 0)
        texto += QLatin1Char(':') + ProxyPort;
    return texto;
}

// The engine takes the body length from this result, so the size it declares is the one after any
// UTF-8 conversion.
QByteArray RIDOzWinReqResp::DataToSend() const
{
    if (EncodeDataToUTF8)
        return Data.toRawChars().toUtf8();
    return Data.bytes();
}

// Does nothing without a LogFile, and drops the line silently when the file cannot be opened or
// written, so tracing does not make an exchange fail.
void RIDOzWinReqResp::Trace(const QString &ATexto) const
{
    if (LogFile.isEmpty())
        return;
    const QByteArray caminho = LogFile.toLocal8Bit();
    // The file is opened and closed for each line. O_APPEND puts every write at the current end of
    // the file, and O_CLOEXEC keeps the descriptor from programs started by this process. The mode
    // given here counts only when the file is created, hence the fchmod for one that already
    // exists.
    const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600); // the trace holds requests and answers: owner only
    const QByteArray linha =
        (QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral(" - ") + ATexto).toUtf8()
        + "\r\n";
    qsizetype feito = 0;
    // write may take only part of the data, so it is repeated from where it stopped; an error
    // gives up the rest of the line.
    while (feito < linha.size()) {
        const ssize_t n = ::write(fd, linha.constData() + feito, static_cast<size_t>(linha.size() - feito));
        if (n <= 0)
            break;
        feito += n;
    }
    ::close(fd);
}

// The exception leaves the step at once and reaches the catch in Execute, which closes the
// connection and passes it on.
void RIDOzWinReqResp::VerificarAbortado() const
{
    if (!IsConnectionActive())
        throw ERIDOzWinReqResp(QStringLiteral("Conexão foi abortada"));
}

QString RIDOzWinReqResp::PlatformErrorText(int) const
{
    return {};
}

// The engine's text wins over the common table. The result has the form "Erro: code - text"; code
// 0 with no text gives an empty string, so nothing is added to Falhar's message.
QString RIDOzWinReqResp::GetWinInetError(int ACodigo) const
{
    QString texto = PlatformErrorText(ACodigo).trimmed();
    if (texto.isEmpty())
        texto = textoDaTabela(ACodigo);
    if (ACodigo != 0)
        texto = QString::number(ACodigo) + QStringLiteral(" - ") + texto;
    if (!texto.isEmpty())
        texto = QStringLiteral("Erro: ") + texto;
    return texto;
}

void RIDOzWinReqResp::Abortar()
{
    // The handles are closed by the thread that runs the exchange, which sees the flag at its next
    // step or wait; from here on every step fails.
    FAbortado = true;
}

// Closes whatever an earlier exchange left open before the new one starts. Clearing FAbortado lets
// an object that was aborted be used again. An engine's override must call this first and then
// reset its own state.
void RIDOzWinReqResp::InitExecute()
{
    CloseConnection();
    HeaderResp.Clear();
    FRedirections = 0;
    FAbortado = false;
}

// Like the steps that follow, this is the part common to all engines: an override calls it first
// and stops if it returns false.
bool RIDOzWinReqResp::InternalOpenConnection()
{
    VerificarAbortado();
    return true;
}

bool RIDOzWinReqResp::InternalOpenRequest()
{
    VerificarAbortado();
    return true;
}

bool RIDOzWinReqResp::SetHeaderReq()
{
    // Kept unmasked as the record of what was sent; only the trace gets the masked copy.
    FHeadersEnviados = ComputedHeaders();
    Trace(QStringLiteral("  SetHeaderReq:\r\n") + dfessl::MascararCabecalhos(FHeadersEnviados));
    VerificarAbortado();
    // Asked again because another thread may call Abortar after the check above; Execute then
    // fails the step through Falhar.
    return IsConnectionActive();
}

bool RIDOzWinReqResp::SendData()
{
    const QByteArray corpo = DataToSend();
    if (!LogFile.isEmpty()) // the body is put together only for a trace
        Trace(QStringLiteral("  SendData: ") + QString::number(corpo.size()) + QStringLiteral(" bytes\r\n")
              + QString::fromUtf8(corpo));
    VerificarAbortado();
    return IsConnectionActive();
}

bool RIDOzWinReqResp::ReceiveResponse()
{
    Trace(QStringLiteral("  ReceiveResponse"));
    VerificarAbortado();
    return IsConnectionActive();
}

// Returns 0 when the read may go on and -1 when it may not. An override tests only for a negative
// value and then returns its own byte count, where 0 means the end of the body.
long long RIDOzWinReqResp::ReadData(char *, long long ASize)
{
    Trace(QStringLiteral("  ReadData, BufferSize: ") + QString::number(ASize));
    VerificarAbortado();
    return IsConnectionActive() ? 0 : -1;
}

bool RIDOzWinReqResp::SetConnectionTimeOut()
{
    Trace(QStringLiteral("  SetConnectionTimeOut ") + QString::number(TimeOut));
    VerificarAbortado();
    return IsConnectionActive();
}

bool RIDOzWinReqResp::SetConnectionSSL()
{
    Trace(QStringLiteral("  SetConnectionSSL, UseSSL: ") + boolStr(UseSSL()));
    VerificarAbortado();
    return IsConnectionActive();
}

bool RIDOzWinReqResp::SetConnectionCertificate()
{
    Trace(QStringLiteral("  SetConnectionCertificate, UseSSL: ") + boolStr(UseSSL()));
    VerificarAbortado();
    return IsConnectionActive();
}

bool RIDOzWinReqResp::SetConnectionSecurityFlags()
{
    Trace(QStringLiteral("  SetConnectionSecurityFlags, UseSSL: ") + boolStr(UseSSL()));
    VerificarAbortado();
    return IsConnectionActive();
}

bool RIDOzWinReqResp::SetProxyUser()
{
    Trace(QStringLiteral("  SetProxyUser, User: ") + ProxyUser);
    VerificarAbortado();
    return IsConnectionActive();
}

// Builds the header block from the current fields without changing them, so it can be called more
// than once for a hop: the base SetHeaderReq records it and the engine sends it.
QString RIDOzWinReqResp::ComputedHeaders()
{
    TDFeHttpHeader cabecalhos;
    QString host = FHost.contains(QLatin1Char(':')) ? QLatin1Char('[') + FHost + QLatin1Char(']') : FHost;
    const int porta = PortNumber();
    // The port is named only when asked for and not the default of the scheme: 8443 over TLS gives
    // "ws.exemplo:8443", 443 gives "ws.exemplo".
    if (HostHeaderWithPort && porta != (UseSSL() ? 443 : 80))
        host += QLatin1Char(':') + QString::number(porta);
    cabecalhos.AddHeader(QStringLiteral("Host"), host);
    for (const QString &linha : HeaderReq.Linhas)
        cabecalhos.Linhas.append(linha);

    if (!MimeType.isEmpty()) {
        QString tipo = MimeType;
        // "text/xml" with "utf-8" becomes "text/xml; charset=utf-8"; a MimeType that already names
        // a charset goes out unchanged.
        if (!Charsets.isEmpty() && !MimeType.contains(QLatin1String("charset="), Qt::CaseInsensitive))
            tipo += QStringLiteral("; charset=") + Charsets;
        cabecalhos.AddHeader(QStringLiteral("Content-Type"), tipo);
    }
    if (!Charsets.isEmpty())
        cabecalhos.AddHeader(QStringLiteral("Accept-Charset"), Charsets);
    if (!SOAPAction.isEmpty()) {
        QString acao = SOAPAction;
        acao.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        cabecalhos.AddHeader(QStringLiteral("SOAPAction"), QLatin1Char('"') + acao + QLatin1Char('"'));
    }
    return cabecalhos.Text();
}

// A ProxyHost already set wins. Otherwise the proxy found is written to ProxyHost and ProxyPort,
// where InternalOpenSession reads it. The lookup happens before the hop loop, so redirected hops
// go through the same proxy.
void RIDOzWinReqResp::CheckProxy()
{
    if (ProxyHost.isEmpty()) {
        QString entrada;
        {
            std::lock_guard lock(gProxyMutex);
            // The provider runs with the mutex held, so it must not call SetProxyUsuario, which
            // would wait for the same lock.
            entrada = proxyUsuario() ? proxyUsuario()().trimmed() : proxyDoAmbiente(FHost, UseSSL());
        }
        Trace(QStringLiteral("  FindIEProxy: ") + entrada);
        if (!entrada.isEmpty()) {
            const int p = entrada.indexOf(QLatin1Char(':'));
            if (p >= 0) {
                ProxyHost = entrada.left(p);
                ProxyPort = entrada.mid(p + 1);
            } else {
                ProxyHost = entrada;
            }
        }
    }
    Trace(QStringLiteral("  CheckProxyParams: ") + ProxyText());
}

// Never returns. The HTTP status is read before the throw because the catch in Execute closes the
// connection, after which the engine can only report 0; a status already noted is kept.
void RIDOzWinReqResp::Falhar(const QString &AFormato)
{
    if (FHttpResultCode == 0)
        FHttpResultCode = GetLastHttpResultCode();
    throw ERIDOzWinReqResp(QString(AFormato).replace(QLatin1String("%s"), GetWinInetError(FInternalErrorCode)));
}

// Returns true when Execute must run another hop with the fields changed here, false when the
// answer in hand is final, and throws when the new address is refused.
bool RIDOzWinReqResp::AdjustForRedirection(int AStatus)
{
    const bool redirecao = AStatus == 301 || AStatus == 302 || AStatus == 303 || AStatus == 307;
    // Up to ten redirections are followed; the answer to the tenth goes to the caller as it is,
    // even if it redirects again.
    if (!FollowRedirections || !redirecao || FRedirections >= 10)
        return false;

    QString local = HeaderResp.GetHeaderValue(QStringLiteral("Location"));
    const int pv = local.indexOf(QLatin1Char(';'));
    if (pv >= 0)
        local = local.left(pv);
    local = local.trimmed();
    if (local.isEmpty())
        return false; // an answer that names no new place is the final answer

    ++FRedirections;
    Trace(QStringLiteral("AdjustForRedirection - ") + QString::number(FRedirections));
    Trace(QStringLiteral("  Location: ") + dfessl::MascararURL(local));

    QString base = FProtocol + QStringLiteral("://")
        + (FHost.contains(QLatin1Char(':')) ? QLatin1Char('[') + FHost + QLatin1Char(']') : FHost)
        + QLatin1Char(':') + QString::number(PortNumber()) + FURI;
    const QUrl destino = QUrl(base, QUrl::TolerantMode).resolved(QUrl(local, QUrl::TolerantMode));

    // Throws, so the code after each check runs only when that check has passed.
    auto recusar = [&](const QString &motivo) {
        SetErro(ReqRespErro::RedirecionamentoRecusado);
        throw ERIDOzWinReqResp(QStringLiteral("Redirecionamento para \"%1\" recusado: %2. %3")
                                   .arg(dfessl::MascararURL(local), motivo, GetWinInetError(ReqRespErro::RedirecionamentoRecusado)));
    };
    // This holds for a hop that started on plain http too: it can move up to https but not on to
    // another http address.
    if (!destino.isValid() || destino.host().isEmpty()
        || destino.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        recusar(QStringLiteral("somente endereços https são seguidos"));
    if (!CertContext.IsEmpty()
        && (destino.host().compare(FHost, Qt::CaseInsensitive) != 0 || destino.port(443) != PortNumber()))
        recusar(QStringLiteral("o certificado do cliente não é apresentado a outro servidor"));

    // Must come after the checks, which compare the target with the current hop's host and port.
    SetURL(destino.toString(QUrl::FullyEncoded | QUrl::RemoveFragment));
    HeaderReq.Clear();
    HeaderResp.Clear();

    // A 303 turns any other method into GET, while 301 and 302 do so only for POST: a PUT answered
    // with 302 is repeated as a PUT with its body.
    const bool paraGet = (FMethod != QLatin1String("GET") && AStatus == 303)
        || (FMethod == QLatin1String("POST") && (AStatus == 301 || AStatus == 302));
    if (paraGet) {
        FMethod = QStringLiteral("GET");
        Data.clear();
        MimeType = QStringLiteral("text/html");
    }
    // A redirection that keeps the method (307) repeats the request with its body and content type.
    return true;
}

// Sets POST each time because a followed redirection may have left FMethod as GET.
void RIDOzWinReqResp::Execute(const AnsiString &ADataMsg, QByteArray &Resposta)
{
    Data = ADataMsg;
    FMethod = QStringLiteral("POST");
    Execute(Resposta);
}

// Resposta receives the body of the last hop only. Any failure or abort comes out as an exception,
// after the connection has been closed.
void RIDOzWinReqResp::Execute(QByteArray &Resposta)
{
    InitExecute();
    FInternalErrorCode = 0;
    FHttpResultCode = 0;
    try {
        Trace(QStringLiteral("OpenSession, URL: ") + dfessl::MascararURL(FURL) + QStringLiteral(", Proxy: ")
              + dfessl::MascararURL(ProxyText()));
        CheckProxy();
        if (!InternalOpenSession())
            Falhar(QStringLiteral("Falha abrindo Sessão HTTP. %s"));
        if (!SetConnectionTimeOut())
            Falhar(QStringLiteral("Falha ajustando Timeout da Conexão. %s"));
        if (!SetConnectionSSL())
            Falhar(QStringLiteral("Falha ajustando SSL. %s"));

        // Session settings are made once above, but the engine creates a new request handle in
        // InternalOpenConnection, so certificate, security flags, proxy user and headers have to
        // be set again for each hop, after that call and before SendData starts the transfer.
        for (;;) {
            Trace(QStringLiteral("OpenConnection, Port: ") + FPort + QStringLiteral(", Host: ") + FHost);
            if (!InternalOpenConnection())
                Falhar(QStringLiteral("Falha abrindo Conexão HTTP. %s"));

            Trace(QStringLiteral("OpenRequest, Method: ") + FMethod + QStringLiteral(", URI: ") + dfessl::MascararURL(FURI)
                  + QStringLiteral(", UseSSL: ") + boolStr(UseSSL()));
            if (!InternalOpenRequest())
                Falhar(QStringLiteral("Falha abrindo Requisição HTTP. %s"));
            if (!SetConnectionCertificate())
                Falhar(QStringLiteral("Falha ajustando certificado na Conexão. %s"));
            if (!SetConnectionSecurityFlags())
                Falhar(QStringLiteral("Falha ajustando parâmetros de segurança na Conexão. %s"));
            if (!SetProxyUser())
                Falhar(QStringLiteral("Falha ajustando Usuário no Proxy. %s"));

            Trace(QStringLiteral("Send"));
            if (!SetHeaderReq())
                Falhar(QStringLiteral("Falha ajustando o Cabeçalho da Requisição. %s"));
            if (!SendData())
                Falhar(QStringLiteral("Falha Enviando a Requisição. %s"));
            // Extra headers serve a single request: a redirected hop goes without them, and the
            // caller adds them again for the next exchange.
            HeaderReq.Clear();

            Trace(QStringLiteral("Receive"));
            if (!ReceiveResponse())
                Falhar(QStringLiteral("Falha ao Receber Resposta. %s"));
            Trace(QStringLiteral("  Response Header: ") + QString::number(HeaderResp.Text().size())
                  + QStringLiteral("\r\n") + dfessl::MascararCabecalhos(HeaderResp.Text()));

            // Cleared for each hop so that the body of a redirection does not end up in front of
            // the final answer.
            Resposta.clear();
            constexpr long long kBloco = 32768;
            QByteArray bloco(kBloco, Qt::Uninitialized);
            for (;;) {
                const long long lidos = ReadData(bloco.data(), kBloco);
                if (lidos < 0)
                    Falhar(QStringLiteral("Falha ao Ler Dados da Resposta. %s"));
                Trace(QStringLiteral("  BytesRead: ") + QString::number(lidos));
                if (lidos == 0)
                    break;
                // Checked before the block is added, so Resposta never grows past the limit. With
                // a limit of 100000 and 98304 bytes held, a further block of 32768 would make
                // 131072 and is refused; exactly 100000 is accepted. Zero or less turns the limit
                // off.
                if (TamanhoMaximoResposta > 0 && Resposta.size() + lidos > TamanhoMaximoResposta) {
                    Resposta.clear();
                    // The code must be set before Falhar, which builds its text from it. It also
                    // makes the engine drop the connection, on which part of the answer is still
                    // unread.
                    SetErro(ReqRespErro::RespostaGrande);
                    // arg fills only "%1" and leaves "%s" for Falhar to replace.
                    Falhar(QStringLiteral("Resposta do servidor maior que o limite de %1 bytes. %s")
                               .arg(TamanhoMaximoResposta));
                }
                Resposta.append(bloco.constData(), static_cast<qsizetype>(lidos));
            }
            if (!LogFile.isEmpty())
                Trace(QStringLiteral("  Response Data: ") + QString::number(Resposta.size()) + QStringLiteral("\r\n")
                      + QString::fromUtf8(Resposta));

            // Read while the request is still open, since the engine reports 0 once the connection
            // is closed.
            FHttpResultCode = GetLastHttpResultCode();
            if (!AdjustForRedirection(FHttpResultCode))
                break;
        }
    } catch (...) {
        // Also catches the exceptions of VerificarAbortado and of a refused redirection, so no
        // exit from the steps leaves the request open.
        CloseConnection();
        throw;
    }
    CloseConnection();
}
