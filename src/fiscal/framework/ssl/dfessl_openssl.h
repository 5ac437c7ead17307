#pragma once

// Crypto back-end on OpenSSL (cryOpenSSL): the certificate only as PFX data, a PFX file or a PFX
// download; no certificate store.

#include "fiscal/framework/ssl/dfessl.h"

#include <memory>

namespace dfessl {
class CertificadoOpenSSL;
}

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL &ADFeSSL);
    ~TDFeOpenSSL() override;

    QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }

    const TDFeCertContext *GetCertContextWinApi() override;
    void CarregarCertificadoDeDadosPFX() override;
    void Clear() override;
    QString Versao() override;
    AnsiString CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const AnsiString &Hash, bool Assinado) override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QString &DadosX509Base64) override;

private:
    void LerDadosDoCertificado();

    std::unique_ptr<dfessl::CertificadoOpenSSL> FCert;
    QString FVersion;
};
