#pragma once

// HTTP request engine under the fiscal web services.
//
// RIDOzWinReqResp performs one HTTP or HTTPS exchange: session (user agent, proxy, time-outs,
// protocol versions), connection to host and port, request (method, URI, client certificate, proxy
// credentials), the computed request headers with the body, then status, raw response headers and
// body; it follows redirections and reports failures with the transport error code (12002, 12007,
// 12029, ...) and its Portuguese description.
//
// The base class holds the exchange algorithm; RIDOzWinHTTPReqResp and RIDOzWinINetReqResp carry it
// out with libcurl (http_curl.cpp), each keeping the differences of its platform engine.
//
// Redirections are followed by the engine itself, hop by hop: a location is resolved against the
// current address as RFC 3986 says, only https locations are followed, a client certificate is never
// carried to another server, and a redirection that keeps the method keeps its body (307). Anything
// else stops the exchange with error 12156.

#include "fiscal/framework/ssl/dfessl.h"
#include "platform/ansistring.h"
#include "platform/exception.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class ERIDOzWinReqResp : public Exception {
public:
    using Exception::Exception;
};

// The client certificate handed to the transport: a PEM certificate (with its chain) and PEM private
// key, or PKCS #12 bytes with their password. Empty: no client certificate.
struct TReqRespCertificado {
    AnsiString CertificadoPEM;
    AnsiString ChavePEM;
    AnsiString PKCS12;
    AnsiString Senha;
    // A key on a token (A3) is never written out: the connection uses it where it lives, with the
    // certificate and its chain.
    std::shared_ptr<evp_pkey_st> ChaveToken;
    std::shared_ptr<x509_st> CertificadoToken;
    std::shared_ptr<stack_st_X509> CadeiaToken;

    bool IsEmpty() const { return CertificadoPEM.isEmpty() && PKCS12.isEmpty(); }
    void Clear();
    // PEM of the certificate, its chain and its key, from the crypto back-end's context.
    static TReqRespCertificado FromContext(const TDFeCertContext &ctx);
};

// Error codes of the transport (those of the platform's HTTP library).
namespace ReqRespErro {
inline constexpr int TimeOut = 12002;
inline constexpr int Interno = 12004;
inline constexpr int EsquemaInvalido = 12006;
inline constexpr int NomeNaoResolvido = 12007;
inline constexpr int Cancelada = 12017;
inline constexpr int ConexaoFalhou = 12029;
inline constexpr int ConexaoEncerrada = 12030;
inline constexpr int ConexaoRedefinida = 12031;
inline constexpr int RaizNaoConfiavel = 12045;
inline constexpr int RevogacaoOffline = 12057;
inline constexpr int RespostaInvalida = 12152;
inline constexpr int RedirecionamentoRecusado = 12156;
inline constexpr int CanalSeguro = 12157;
inline constexpr int CertificadoServidor = 12175;
inline constexpr int CertificadoSemChave = 12185;
inline constexpr int ChavePrivada = 12186;
inline constexpr int RespostaGrande = 12190; // the answer passed TamanhoMaximoResposta (our own code)
} // namespace ReqRespErro

class RIDOzWinReqResp {
public:
    RIDOzWinReqResp();
    virtual ~RIDOzWinReqResp();
    RIDOzWinReqResp(const RIDOzWinReqResp &) = delete;
    RIDOzWinReqResp &operator=(const RIDOzWinReqResp &) = delete;

    virtual QString ClassName() const { return QStringLiteral("RIDOzWinReqResp"); }

    // Resets the per-exchange settings; URL, the proxy settings and LogFile stay.
    void Clear();

    // The exchange; the response body is left in Resposta. Raises ERIDOzWinReqResp.
    void Execute(QByteArray &Resposta);
    // Stores the body, sets the method to POST, and runs the exchange.
    void Execute(const AnsiString &ADataMsg, QByteArray &Resposta);
    // Ends a running exchange; may be called from any thread.
    virtual void Abortar();

    // "Erro: <code> - <text>", the text of the platform, else of the engine's table.
    QString GetWinInetError(int ACodigo) const;

    // --- settings ---
    TReqRespCertificado CertContext;
    TDFeHttpHeader HeaderReq;
    TDFeHttpHeader HeaderResp;
    bool EncodeDataToUTF8 = false;
    QString LogFile; // trace file (owner-only); empty: no trace
    QString SOAPAction;
    QString MimeType = QStringLiteral("text/html");
    QString Charsets = QStringLiteral("utf-8");
    AnsiString Data;
    QString ProxyHost, ProxyPass, ProxyPort, ProxyUser;
    TSSLType SSLType = LT_all;
    int TimeOut = 10000; // milliseconds, each step
    qint64 TamanhoMaximoResposta = 16 * 1024 * 1024; // bytes of an answer body; 0: no limit
    // PEM bundle of the authorities the server certificate must chain to; empty: the system's.
    QString CAFile;
    // Follow redirections (301, 302, 303, 307); off: a redirection is returned as the answer.
    bool FollowRedirections = true;
    // Host header with ":port" when the port is not the protocol's default.
    bool HostHeaderWithPort = true;
    // Pin TLS 1.3 for LT_TLSv1_3 (the WinHTTP rule leaves it at the library's default).
    bool PinTLSv1_3 = false;

    const QString &Method() const { return FMethod; }
    void SetMethod(const QString &value) { FMethod = value.toUpper(); }
    const QString &URL() const { return FURL; }
    void SetURL(const QString &value);
    const QString &URI() const { return FURI; }
    const QString &Protocol() const { return FProtocol; }
    const QString &Host() const { return FHost; }
    const QString &Port() const { return FPort; }
    int PortNumber() const;
    bool UseSSL() const { return FProtocol.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

    // --- results ---
    int Redirections() const { return FRedirections; }
    int InternalErrorCode() const { return FInternalErrorCode; }
    int HttpResultCode() const { return FHttpResultCode; }

    // The computed request header lines of the next send (Host first).
    QString ComputedHeaders();

    // The current user's manual proxy entry ("host:port"), asked when ProxyHost is empty. With no
    // provider (the default, or an empty one given) it is the environment's: https_proxy (then
    // http_proxy, all_proxy) for a secure address, http_proxy (then all_proxy) otherwise, and none
    // for a host that no_proxy names.
    using TProxyUsuario = std::function<QString()>;
    static void SetProxyUsuario(TProxyUsuario provider);
    // The environment's proxy entry for a host, "" when none applies.
    static QString ProxyDoAmbiente(const QString &AHost, bool ASeguro);

protected:
    // The steps of the exchange, as the platform engines carry them out.
    virtual int GetLastHttpResultCode() { return 0; }
    virtual bool IsConnectionActive() const { return FSessaoAberta && !FAbortado.load(); }
    virtual void InitExecute();
    virtual bool InternalOpenSession() { return true; }
    virtual bool InternalOpenConnection();
    virtual bool InternalOpenRequest();
    virtual bool SetHeaderReq();
    virtual bool SendData();
    virtual bool ReceiveResponse();
    virtual long long ReadData(char *ABuffer, long long ASize);
    virtual bool SetConnectionTimeOut();
    virtual bool SetConnectionSSL();
    virtual bool SetConnectionCertificate();
    virtual bool SetConnectionSecurityFlags();
    virtual bool SetProxyUser();
    virtual void CloseConnection() {}
    // Text of the platform for a code, empty when it has none.
    virtual QString PlatformErrorText(int ACodigo) const;

    // Fails with "Conexão foi abortada" when the session is gone.
    void VerificarAbortado() const;
    void Trace(const QString &ATexto) const;
    // Text of the proxy: host, and ":port" when the port is a non-zero number.
    QString ProxyText() const;
    // The body as it goes out (UTF-8 encoded first when EncodeDataToUTF8 is on).
    QByteArray DataToSend() const;

    void SetErro(int ACodigo) { FInternalErrorCode = ACodigo; }
    void SetHttpResultCode(int ACodigo) { FHttpResultCode = ACodigo; }

    bool FSessaoAberta = false;
    std::atomic<bool> FAbortado{false};

private:
    void CheckProxy();
    // Adjusts address, method and body for a redirection; false when it is not followed.
    bool AdjustForRedirection(int AStatus);
    [[noreturn]] void Falhar(const QString &AFormato);

    QString FMethod = QStringLiteral("GET");
    QString FURL;
    QString FURI, FProtocol, FHost, FPort;
    int FRedirections = 0;
    int FInternalErrorCode = 0;
    int FHttpResultCode = 0;
    QString FHeadersEnviados;
};

class RIDOzCurlSessao;

// The WinHTTP engine, on libcurl.
class RIDOzWinHTTPReqResp : public RIDOzWinReqResp {
public:
    RIDOzWinHTTPReqResp();
    ~RIDOzWinHTTPReqResp() override;

    QString ClassName() const override { return QStringLiteral("RIDOzWinHTTPReqResp"); }
    void Abortar() override;

    // What the session was given: user agent, proxy and the four time-outs (for inspection).
    QString UserAgent() const;
    struct TTimeOuts {
        int Resolucao = 0, Conexao = 0, Envio = 0, Recebimento = 0;
    };
    TTimeOuts TimeOutsAplicados() const;

protected:
    virtual QString AgenteUsuario() const { return QStringLiteral("WinHTTP VIRa/1.0"); }
    virtual bool TimeOutDeResolucao() const { return true; }

    int GetLastHttpResultCode() override;
    void InitExecute() override;
    bool InternalOpenSession() override;
    bool InternalOpenConnection() override;
    bool InternalOpenRequest() override;
    bool SetHeaderReq() override;
    bool SendData() override;
    bool ReceiveResponse() override;
    long long ReadData(char *ABuffer, long long ASize) override;
    bool SetConnectionTimeOut() override;
    bool SetConnectionSSL() override;
    bool SetConnectionCertificate() override;
    bool SetConnectionSecurityFlags() override;
    bool SetProxyUser() override;
    void CloseConnection() override;
    QString PlatformErrorText(int ACodigo) const override;

private:
    RIDOzCurlSessao *d;
};

// The WinINet engine, on libcurl: its own user agent, no protocol-version setting, and time-outs for
// connection, sending and receiving only.
class RIDOzWinINetReqResp : public RIDOzWinHTTPReqResp {
public:
    QString ClassName() const override { return QStringLiteral("RIDOzWinINetReqResp"); }

protected:
    QString AgenteUsuario() const override { return QStringLiteral("WinINet VIRa/1.0"); }
    bool TimeOutDeResolucao() const override { return false; }
    bool SetConnectionSSL() override;
};
