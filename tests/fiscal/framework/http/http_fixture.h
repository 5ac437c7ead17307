#pragma once
// Shared pieces of the transport tests: certificates made once per program in a temporary folder,
// stand-in servers on 127.0.0.1, and the engine settings that every test starts from.

#include "fiscal/framework/ssl/http_reqresp.h"
#include "support/https/https_standin.h"
#include "support/https/test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace httptest {

inline const qvrtest::TestCerts &certs()
{
    static const std::string dir = [] {
        const std::string d = (QDir::tempPath() + QStringLiteral("/qvr-http-certs-%1")
                                   .arg(QString::number(QCoreApplication::applicationPid())))
                                  .toStdString();
        return d;
    }();
    return qvrtest::testCerts(dir);
}

inline std::unique_ptr<qvrtest::HttpsStandin> servidor(qvrtest::StandinOptions o = {})
{
    if (o.tls && o.certFile.empty()) {
        o.certFile = certs().serverCert;
        o.keyFile = certs().serverKey;
    }
    if (o.clientCaFile.empty())
        o.clientCaFile = certs().caCert;
    auto s = std::make_unique<qvrtest::HttpsStandin>(o);
    s->start();
    return s;
}

inline std::unique_ptr<qvrtest::HttpsStandin> servidorPlano()
{
    qvrtest::StandinOptions o;
    o.tls = false;
    return servidor(o);
}

inline QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

inline AnsiString bytes(const std::string &s)
{
    return AnsiString(s.data(), static_cast<qsizetype>(s.size()));
}

// An engine that trusts the test CA and asks no proxy of the user's settings.
template <typename Engine = RIDOzWinHTTPReqResp>
std::unique_ptr<Engine> motor(const QString &url)
{
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    auto m = std::make_unique<Engine>();
    m->CAFile = q(certs().caCert);
    m->SSLType = LT_TLSv1_2;
    m->TimeOut = 5000;
    m->SetURL(url);
    return m;
}

inline TReqRespCertificado certificadoPEM()
{
    TReqRespCertificado c;
    c.CertificadoPEM = bytes(qvrtest::readFile(certs().clientCert));
    c.ChavePEM = bytes(qvrtest::readFile(certs().clientKey));
    return c;
}

inline TReqRespCertificado certificadoPFX()
{
    TReqRespCertificado c;
    c.PKCS12 = bytes(qvrtest::readFile(certs().clientPfx));
    c.Senha = bytes(certs().clientPfxPassword);
    return c;
}

} // namespace httptest
