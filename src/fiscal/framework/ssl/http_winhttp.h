#pragma once

// HTTP back-ends of the facade over the request engine (http_reqresp.h):
//   TDFeHttpWinHttp  httpWinHttp and httpWinINet, the engine of the selection;
//   TDFeHttpOpenSSL  httpOpenSSL: the PFX of the crypto back-end as client certificate, no
//                    redirection followed, Host without port;
//   TDFeHttpIndy     httpIndy: the SOAP transport road (always a POST; status 200 when an answer
//                    came, else 0).

#include "fiscal/framework/ssl/dfessl.h"

#include <QString>

#include <memory>

class RIDOzWinHTTPReqResp;
struct TReqRespCertificado;

// The client certificate's PEM of a context, written once while the context holds the same
// certificate, chain and key (kept referenced, so none of them is another object at the same address).
class TCertificadoPEMGuardado {
public:
    TCertificadoPEMGuardado();
    ~TCertificadoPEMGuardado();
    TCertificadoPEMGuardado(const TCertificadoPEMGuardado &) = delete;
    TCertificadoPEMGuardado &operator=(const TCertificadoPEMGuardado &) = delete;
    const TReqRespCertificado &De(const TDFeCertContext &ctx);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpWinHttp(TDFeSSL &ADFeSSL);
    ~TDFeHttpWinHttp() override;

    QString ClassName() const override { return QStringLiteral("TDFeHttpWinHttp"); }
    QString GetLastErrorDesc() override;
    void Execute() override;
    void Abortar() override;

    RIDOzWinHTTPReqResp &Engine() const { return *FWinHTTPReqResp; }

protected:
    void ConfigConnection() override;

private:
    std::unique_ptr<RIDOzWinHTTPReqResp> FWinHTTPReqResp;
    TCertificadoPEMGuardado FCertificadoPEM;
};

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpOpenSSL(TDFeSSL &ADFeSSL);
    ~TDFeHttpOpenSSL() override;

    QString ClassName() const override { return QStringLiteral("TDFeHttpOpenSSL"); }
    QString GetLastErrorDesc() override;
    void Execute() override;
    void Abortar() override;

    RIDOzWinHTTPReqResp &Engine() const { return *FHTTP; }

    // Fails with "<library version>, não suporta <type>" when the TLS library lacks the protocol.
    void CheckSSLType(TSSLType AType);

protected:
    void ConfigConnection() override;

private:
    std::unique_ptr<RIDOzWinHTTPReqResp> FHTTP;
    QString FLastErrorMsg;
};

class TDFeHttpIndy : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpIndy(TDFeSSL &ADFeSSL);
    ~TDFeHttpIndy() override;

    QString ClassName() const override { return QStringLiteral("TDFeHttpIndy"); }
    void Execute() override;
    void Abortar() override;

    RIDOzWinHTTPReqResp &Engine() const { return *FIndyReqResp; }

protected:
    void ConfigConnection() override;

private:
    std::unique_ptr<RIDOzWinHTTPReqResp> FIndyReqResp;
    TCertificadoPEMGuardado FCertificadoPEM;
    QString FMimeType;
};

// A new HTTP back-end for a selection (the base class for httpNone).
std::unique_ptr<TDFeSSLHttpClass> NovoSSLHttpClass(TDFeSSL &ADFeSSL, TSSLHttpLib ALib);
