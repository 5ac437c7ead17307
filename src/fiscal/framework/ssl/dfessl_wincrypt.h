#pragma once

// Crypto back-end of the system's choice (cryWinCrypt). The platform certificate store is stood in
// for by a folder per store location and name:
//
//     <PastaRaiz>/CurrentUser/My/*.pfx      (slCurrentUser and every location but slLocalMachine)
//     <PastaRaiz>/LocalMachine/My/*.pfx     (slLocalMachine)
//
// Each file is a PKCS #12 file readable by its owner only (mode 0600 or stricter; others are
// refused), opened with an empty password or, failing that, the facade's password. A certificate is
// found by its serial number, with and without a leading zero byte. Keys are held in software (A1),
// or on a token or card (A3) reached through its PKCS #11 module (dfessl_pkcs11.h): a certificate
// not in the store, or a store entry without its private key, is looked for on the tokens.
// Digests and signatures run on OpenSSL 3, with the legacy provider loaded so that old PFX files open.

#include "fiscal/framework/ssl/dfessl.h"

#include <functional>
#include <memory>

namespace dfessl {
class CertificadoOpenSSL;
}

// Folder of the stores; by default "certificados" under the user's data directory.
class TDFeCertStore {
public:
    static QString PastaRaiz();
    static void SetPastaRaiz(const QString &pasta);
    // Folder of one store.
    static QString PastaStore(TSSLStoreLocation location, const QString &storeName);
};

// Stand-in for the store's selection dialog: given the title, the prompt and the listing, returns
// the serial number chosen, or empty text when cancelled. Without one, nothing is chosen.
using TDFeSeletorCertificado =
    std::function<QString(const QString &titulo, const QString &prompt, const TListaCertificados &lista)>;

class TDFeWinCrypt : public TDFeSSLCryptClass {
public:
    explicit TDFeWinCrypt(TDFeSSL &ADFeSSL);
    ~TDFeWinCrypt() override;

    QString ClassName() const override { return QStringLiteral("TDFeWinCrypt"); }

    const TDFeCertContext *GetCertContextWinApi() override;
    AnsiString GetCertPFXData() override;
    void CarregarCertificadoDeDadosPFX() override;
    void CarregarCertificadoDeNumeroSerie() override;
    void LerInfoCertificadoCarregado() override;
    QString Versao() override;
    AnsiString CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const AnsiString &Hash, bool Assinado) override;
    void DescarregarCertificado() override;
    QString SelecionarCertificado() override;
    void LerCertificadosStore() override;
    bool CarregarCertificadoPublico(const QString &DadosX509Base64) override;

    static void SetSeletorCertificado(TDFeSeletorCertificado seletor);

private:
    QString AbrirStore() const;
    void PreencherDados(TDadosCertificado &dados, x509_st *cert, bool comTipo) const;
    const void *DigestDe(TSSLDgst Digest) const;

    std::unique_ptr<dfessl::CertificadoOpenSSL> FpCertContext;
    AnsiString FpPFXData;
};
