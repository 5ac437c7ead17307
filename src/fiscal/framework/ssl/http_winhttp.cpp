/*
 * Adapts the facade's HTTP requests to a request engine. ConfigConnection copies the request
 * fields and the facade's settings into the engine that the back-end owns; Execute runs that
 * engine into DataResp and brings the codes and response headers back. The back-ends differ in
 * their engine, in where the client certificate comes from and in how they report failure and
 * status. Two of them take a certificate context and keep its PEM form between requests in
 * TCertificadoPEMGuardado. NovoSSLHttpClass maps a library selection to a back-end.
 */
#include "fiscal/framework/ssl/http_winhttp.h"

#include "fiscal/framework/ssl/http_reqresp.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <vector>

namespace {

// The engine of the SOAP HTTP client with an OpenSSL TLS layer.
class RIDOzSynapseReqResp : public RIDOzWinHTTPReqResp {
public:
    // Apart from its name and user agent this engine is the base one; its other settings come from
    // TDFeHttpOpenSSL::ConfigConnection.
    QString ClassName() const override { return QStringLiteral("RIDOzSynapseReqResp"); }

protected:
    QString AgenteUsuario() const override { return QStringLiteral("Synapse OpenSSL VIRa/1.0"); }
};

// What every back-end hands to its engine from the request fields and the facade.
void configurarMotor(RIDOzWinHTTPReqResp &m, const TDFeSSLHttpClass &b, TDFeSSL &ssl)
{
    // The engine outlives a request, so it is reset first: header lines are appended below and
    // Data is assigned only for a non-empty body, and both rely on starting empty.
    m.Clear();
    m.ProxyHost = ssl.ProxyHost();
    m.ProxyPort = ssl.ProxyPort();
    m.ProxyUser = ssl.ProxyUser();
    m.ProxyPass = ssl.ProxyPass();
    m.SetURL(b.URL);
    m.SetMethod(b.Method);
    m.MimeType = b.MimeType;
    m.SOAPAction = b.SoapAction;
    for (const QString &linha : b.HeaderReq.Linhas)
        m.HeaderReq.Linhas.append(linha);
    m.SSLType = ssl.SSLType();
    m.TimeOut = ssl.TimeOut();
    m.TamanhoMaximoResposta = ssl.TamanhoMaximoResposta();
    m.CAFile = ssl.ArquivoCA();
    if (!b.DataReq.isEmpty())
        m.Data = AnsiString(b.DataReq);
}

// Runs the engine into the response stream; the codes are copied also when it fails.
void executarMotor(RIDOzWinHTTPReqResp &m, TDFeSSLHttpClass &b)
{
    // The exception is rethrown unchanged, so a caller can still catch by type and find both codes
    // already filled in. Response headers are copied only on success.
    try {
        m.Execute(b.DataResp);
    } catch (...) {
        b.HTTPResultCode = m.HttpResultCode();
        b.InternalErrorCode = m.InternalErrorCode();
        throw;
    }
    b.HTTPResultCode = m.HttpResultCode();
    b.InternalErrorCode = m.InternalErrorCode();
    b.HeaderResp.Linhas = m.HeaderResp.Linhas;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

struct TCertificadoPEMGuardado::Dados {
    // Each non-null pointer here holds its own OpenSSL reference. A null certificado also means
    // that no PEM is being kept.
    X509 *certificado = nullptr;
    EVP_PKEY *chave = nullptr;
    std::vector<X509 *> cadeia;
    TReqRespCertificado pem;

    void soltar()
    {
        // The OpenSSL free functions accept null, so this also works on an empty object; resetting
        // the pointers keeps a second call from releasing twice.
        X509_free(certificado);
        EVP_PKEY_free(chave);
        for (X509 *c : cadeia)
            X509_free(c);
        certificado = nullptr;
        chave = nullptr;
        cadeia.clear();
        pem.Clear();
    }
    bool mesmo(const TDFeCertContext &ctx) const
    {
        // Objects are compared by address, not content: the same certificate loaded again as a new
        // object counts as different and its PEM is rebuilt. The order of the chain counts too.
        if (ctx.Certificado != certificado || ctx.ChavePrivada != chave)
            return false;
        const int n = ctx.Cadeia ? sk_X509_num(ctx.Cadeia) : 0;
        if (n != int(cadeia.size()))
            return false;
        for (int i = 0; i < n; ++i)
            if (sk_X509_value(ctx.Cadeia, i) != cadeia[size_t(i)])
                return false;
        return true;
    }
};

TCertificadoPEMGuardado::TCertificadoPEMGuardado() : d(std::make_unique<Dados>()) {}

TCertificadoPEMGuardado::~TCertificadoPEMGuardado()
{
    // Dados has raw pointers and no destructor, so the references must be dropped here.
    d->soltar();
}

const TReqRespCertificado &TCertificadoPEMGuardado::De(const TDFeCertContext &ctx)
{
    // Without the first test a context with no certificate would match the empty state and get the
    // cleared PEM instead of a written one.
    if (d->certificado && d->mesmo(ctx))
        return d->pem;
    // Released before the new PEM is written: if FromContext throws, certificado is null and the
    // next call starts afresh instead of returning an old PEM.
    d->soltar();
    d->pem = TReqRespCertificado::FromContext(ctx);
    if (!ctx.Certificado)
        return d->pem; // nothing to keep: written again next time
    X509_up_ref(ctx.Certificado);
    d->certificado = ctx.Certificado;
    if (ctx.ChavePrivada) {
        EVP_PKEY_up_ref(ctx.ChavePrivada);
        d->chave = ctx.ChavePrivada;
    }
    const int n = ctx.Cadeia ? sk_X509_num(ctx.Cadeia) : 0;
    for (int i = 0; i < n; ++i) {
        // sk_X509_value only lends the pointer, so a reference is added before it is stored.
        X509 *c = sk_X509_value(ctx.Cadeia, i);
        X509_up_ref(c);
        d->cadeia.push_back(c);
    }
    return d->pem;
}

// ---------------------------------------------------------------------------------------------------

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL &ADFeSSL) : TDFeSSLHttpClass(ADFeSSL)
{
    // The engine is fixed at construction; a later change of the facade's selection has no effect
    // on this object.
    if (ADFeSSL.SSLHttpLib() == httpWinINet)
        FWinHTTPReqResp = std::make_unique<RIDOzWinINetReqResp>();
    else
        FWinHTTPReqResp = std::make_unique<RIDOzWinHTTPReqResp>();
}

// Defined here because the header only forward-declares the engine, and unique_ptr needs the
// complete type to delete it.
TDFeHttpWinHttp::~TDFeHttpWinHttp() = default;

void TDFeHttpWinHttp::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    configurarMotor(*FWinHTTPReqResp, *this, FpDFeSSL);
    // Set after configurarMotor, which begins by clearing the engine. With a null context no
    // client certificate is assigned here.
    if (FpDFeSSL.UseCertificateHTTP()) {
        if (const TDFeCertContext *ctx = FpDFeSSL.CertContextWinApi())
            FWinHTTPReqResp->CertContext = FCertificadoPEM.De(*ctx);
    }
}

void TDFeHttpWinHttp::Execute()
{
    TDFeSSLHttpClass::Execute();
    executarMotor(*FWinHTTPReqResp, *this);
}

void TDFeHttpWinHttp::Abortar()
{
    FWinHTTPReqResp->Abortar();
}

QString TDFeHttpWinHttp::GetLastErrorDesc()
{
    return FWinHTTPReqResp->GetWinInetError(InternalErrorCode);
}

// ---------------------------------------------------------------------------------------------------

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL &ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FHTTP(std::make_unique<RIDOzSynapseReqResp>())
{
}

TDFeHttpOpenSSL::~TDFeHttpOpenSSL() = default;

void TDFeHttpOpenSSL::CheckSSLType(TSSLType AType)
{
    // The SSL 3 answer is fixed when this code is built, by the OpenSSL headers in use, while the
    // version in the message is asked of the library at run time.
    bool temMetodo = true;
    switch (AType) {
    case LT_SSLv2:
        temMetodo = false; // no TLS library of this platform speaks SSL 2
        break;
    case LT_SSLv3:
#ifdef OPENSSL_NO_SSL3_METHOD
        temMetodo = false;
#endif
        break;
    default:
        break;
    }
    if (!temMetodo) {
        FLastErrorMsg = QStringLiteral("%1, não suporta %2")
                            .arg(QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)), TSSLTypeToName(AType));
        throw DURIvOReDedodadur(FLastErrorMsg);
    }
}

void TDFeHttpOpenSSL::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    // Drops the message of an earlier request, which GetLastErrorDesc could otherwise return for
    // this one.
    FLastErrorMsg.clear();
    configurarMotor(*FHTTP, *this, FpDFeSSL);
    FHTTP->Charsets.clear(); // the content type goes out as given, with no Accept-Charset
    FHTTP->HostHeaderWithPort = false;
    FHTTP->FollowRedirections = false;
    FHTTP->PinTLSv1_3 = true;
    if (FpDFeSSL.UseCertificateHTTP()) {
        // This engine gets the PKCS#12 bytes and their password, so no PEM is kept for this
        // back-end.
        FHTTP->CertContext.PKCS12 = FpDFeSSL.SSLCryptClass().GetCertPFXData();
        FHTTP->CertContext.Senha = FpDFeSSL.Senha();
    }
    CheckSSLType(FpDFeSSL.SSLType());
}

void TDFeHttpOpenSSL::Execute()
{
    TDFeSSLHttpClass::Execute();
    try {
        executarMotor(*FHTTP, *this);
    } catch (const ERIDOzWinReqResp &) {
        // The codes were filled in by executarMotor before it rethrew. GetLastErrorDesc is
        // evaluated before the assignment, so its fallback is the previous FLastErrorMsg, not the
        // text being built. Exceptions of other types pass through untouched.
        FLastErrorMsg = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                            .arg(InternalErrorCode)
                            .arg(HTTPResultCode)
                            .arg(URL)
            + QStringLiteral("\r\n") + GetLastErrorDesc();
        throw DURIvOReDedodadur(FLastErrorMsg);
    }
}

void TDFeHttpOpenSSL::Abortar()
{
    FHTTP->Abortar();
}

QString TDFeHttpOpenSSL::GetLastErrorDesc()
{
    // The engine's text for a non-zero code wins; the stored message serves when the code is 0 or
    // has no text.
    const QString desc = InternalErrorCode != 0 ? FHTTP->GetWinInetError(InternalErrorCode) : QString();
    return desc.isEmpty() ? FLastErrorMsg : desc;
}

// ---------------------------------------------------------------------------------------------------

TDFeHttpIndy::TDFeHttpIndy(TDFeSSL &ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FIndyReqResp(std::make_unique<RIDOzWinINetReqResp>())
{
}

TDFeHttpIndy::~TDFeHttpIndy() = default;

void TDFeHttpIndy::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    configurarMotor(*FIndyReqResp, *this, FpDFeSSL);
    FMimeType = MimeType;
    // Replaces the method that configurarMotor took from the request, so it must stay after that
    // call.
    FIndyReqResp->SetMethod(QStringLiteral("POST"));
    FIndyReqResp->MimeType = FMimeType;
    FIndyReqResp->Charsets.clear();
    if (FpDFeSSL.UseCertificateHTTP()) {
        if (const TDFeCertContext *ctx = FpDFeSSL.CertContextWinApi())
            FIndyReqResp->CertContext = FCertificadoPEM.De(*ctx);
    }
}

void TDFeHttpIndy::Execute()
{
    TDFeSSLHttpClass::Execute();
    try {
        FIndyReqResp->Execute(DataResp);
    } catch (...) {
        InternalErrorCode = FIndyReqResp->InternalErrorCode();
        // A failure after part of the answer arrived still leaves 200 here; the rethrown exception
        // is what tells the caller.
        HTTPResultCode = DataResp.isEmpty() ? 0 : 200;
        throw;
    }
    InternalErrorCode = FIndyReqResp->InternalErrorCode();
    // This transport gives no status of its own: an answer counts as 200.
    HTTPResultCode = DataResp.isEmpty() ? 0 : 200;
    HeaderResp.Linhas = FIndyReqResp->HeaderResp.Linhas;
}

void TDFeHttpIndy::Abortar()
{
    FIndyReqResp->Abortar();
}

// ---------------------------------------------------------------------------------------------------

std::unique_ptr<TDFeSSLHttpClass> NovoSSLHttpClass(TDFeSSL &ADFeSSL, TSSLHttpLib ALib)
{
    // Both Windows selections share one class, whose constructor picks the engine from ADFeSSL and
    // not from ALib, so the two should agree.
    switch (ALib) {
    case httpWinINet:
    case httpWinHttp: return std::make_unique<TDFeHttpWinHttp>(ADFeSSL);
    case httpOpenSSL: return std::make_unique<TDFeHttpOpenSSL>(ADFeSSL);
    case httpIndy: return std::make_unique<TDFeHttpIndy>(ADFeSSL);
    case httpNone: break;
    }
    return std::make_unique<TDFeSSLHttpClass>(ADFeSSL);
}
