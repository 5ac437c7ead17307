#pragma once

// OpenSSL code shared by the two crypto back-ends (TDFeOpenSSL, TDFeWinCrypt): the loaded
// certificate with its key and chain, PKCS #12 reading, digests over a stream, RSA PKCS #1 v1.5
// signatures and the certificate data.

#include "fiscal/framework/ssl/dfessl.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace dfessl {

// Makes the default and the legacy providers available (old PFX files use RC2-40 or 3DES).
void CarregarProvedoresOpenSSL();

// Certificate, private key and chain held by a back-end; frees them.
class CertificadoOpenSSL {
public:
    CertificadoOpenSSL() = default;
    ~CertificadoOpenSSL() { Liberar(); }
    CertificadoOpenSSL(const CertificadoOpenSSL &) = delete;
    CertificadoOpenSSL &operator=(const CertificadoOpenSSL &) = delete;

    void Liberar();
    // Takes ownership.
    void Definir(X509 *cert, EVP_PKEY *chave, STACK_OF(X509) *cadeia, bool chaveEmToken = false);

    X509 *Certificado() const { return FContexto.Certificado; }
    EVP_PKEY *Chave() const { return FContexto.ChavePrivada; }
    STACK_OF(X509) *Cadeia() const { return FContexto.Cadeia; }
    const TDFeCertContext *Contexto() const { return FContexto.Certificado ? &FContexto : nullptr; }

private:
    TDFeCertContext FContexto;
};

enum class ResultadoPKCS12 { Ok, NaoEhPKCS12, SenhaErrada, SemChave };

// Reads PFX bytes; on Ok the certificate (the one matching the key) is in `destino`.
ResultadoPKCS12 LerPKCS12(const QByteArray &pfx, const QByteArray &senha, CertificadoOpenSSL &destino);

// PFX bytes of certificate, key and chain protected by the password (AES-256, SHA-256 MAC).
QByteArray ExportarPKCS12(const CertificadoOpenSSL &origem, const QByteArray &senha);

// Certificate from DER bytes; nullptr when they are no certificate.
X509 *LerX509DER(const QByteArray &der);

// OpenSSL name of a digest ("sha1", "rmd160", ...).
const char *NomeDigest(TSSLDgst d);

// Digest of the whole stream (read from its start in blocks of 32768 bytes), or its signature with
// `chave`. Failures raise with the given prefix of message.
QByteArray DigestOuAssinatura(QIODevice *stream, const EVP_MD *md, EVP_PKEY *chave);
// True when `assinatura` is a valid signature of the stream under the certificate's public key.
bool VerificarAssinaturaStream(QIODevice *stream, const EVP_MD *md, X509 *cert, const QByteArray &assinatura);

// Certificate data.
QString NumeroSerieHex(X509 *cert);
// Serial numbers equal, with or without a leading zero byte.
bool MesmaSerie(const QString &a, const QString &b);
QString ThumbPrintSHA1(X509 *cert);
QString NomeX500(const X509_NAME *nome, bool ordemInversa);
TDateTime DataVencimentoLocal(X509 *cert);
TDateTime DataInicioLocal(X509 *cert);
QString DERBase64(X509 *cert);
// CNPJ (OID 2.16.76.1.3.3) or, failing it, the CPF of the holder's data (2.16.76.1.3.1) from the
// subject alternative names; empty when neither is there.
QString TaxIdDasExtensoes(X509 *cert);

// Fills serial number, thumbprint, subject (deriving company name and CNPJ), CNPJ from the
// extensions when the subject gave none, end of validity, issuer and DER; the subject and issuer in
// stored order, or in reverse order (most specific first) when asked.
void PreencherDadosCertificado(TDadosCertificado &dados, X509 *cert, bool ordemInversa);

// The digest of that name; raises with the message when the library does not know it.
const EVP_MD *DigestPorNome(TSSLDgst d, const QString &mensagemSeDesconhecido);

// Last OpenSSL error as 8 upper-case hexadecimal digits (the error queue is emptied).
QString UltimoErroOpenSSL();

} // namespace dfessl
