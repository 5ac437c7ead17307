/*
 * Gives the signing facade its OpenSSL back-end: it loads the facade's PFX data, then hashes,
 * signs and checks streams with the result. FCert owns the OpenSSL objects, while
 * FpDadosCertificado holds the readable data taken from them, so the two have to change together.
 * CarregarCertificado is called on demand, by the first operation that finds its certificate or
 * key absent. The cryptography itself is done by the dfessl helpers, whose failures are turned
 * here into exceptions or false.
 */
#include "fiscal/framework/ssl/dfessl_openssl.h"

#include "fiscal/framework/ssl/dfessl_openssl_util.h"

#include <openssl/crypto.h>
#include <openssl/err.h>

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL &ADFeSSL)
    : TDFeSSLCryptClass(ADFeSSL), FCert(std::make_unique<dfessl::CertificadoOpenSSL>())
{
    dfessl::CarregarProvedoresOpenSSL();
    TDFeOpenSSL::Clear();
}

TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

const TDFeCertContext *TDFeOpenSSL::GetCertContextWinApi()
{
    if (!FpCertificadoLido)
        CarregarCertificado();
    return FCert->Contexto();
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX()
{
    // The SemChave result leaves a certificate in FCert, so the failure branch must release it
    // before raising.
    const auto r = dfessl::LerPKCS12(FpDFeSSL.DadosPFX().bytes(), FpDFeSSL.Senha().bytes(), *FCert);
    if (r != dfessl::ResultadoPKCS12::Ok) {
        FCert->Liberar();
        throw DURIvOReDedodadur(QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));
    }
    LerDadosDoCertificado();
}

void TDFeOpenSSL::LerDadosDoCertificado()
{
    // PreencherDadosCertificado looks in the extensions only while CNPJ is empty, so a value left
    // by an earlier certificate could hide the new one's.
    FpDadosCertificado.Clear();
    dfessl::PreencherDadosCertificado(FpDadosCertificado, FCert->Certificado(), false);
    FpDadosCertificado.Tipo = tpcA1;
}

void TDFeOpenSSL::Clear()
{
    TDFeSSLCryptClass::Clear();
    FVersion.clear();
}

QString TDFeOpenSSL::Versao()
{
    if (FVersion.isEmpty())
        FVersion = QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
    return FVersion;
}

AnsiString TDFeOpenSSL::CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina)
{
    // A plain digest needs no certificate. Signing tests the key and not the certificate, because
    // CarregarCertificadoPublico leaves a certificate without a key.
    if (Assina && !FCert->Chave())
        CarregarCertificado();
    const EVP_MD *md = dfessl::DigestPorNome(
        Digest, QStringLiteral("Erro ao carregar Digest: ") + QString::fromLatin1(dfessl::NomeDigest(Digest)));
    const QByteArray r = dfessl::DigestOuAssinatura(AStream, md, Assina ? FCert->Chave() : nullptr);
    // No digest or signature has zero length, so an empty result can only mean failure.
    if (r.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Erro ao calcular Digest: ") + QString::fromLatin1(dfessl::NomeDigest(Digest))
                                + QStringLiteral(" , erro: $") + dfessl::UltimoErroOpenSSL());
    return AnsiString(r);
}

bool TDFeOpenSSL::ValidarHash(QIODevice *AStream, TSSLDgst Digest, const AnsiString &Hash, bool Assinado)
{
    if (Assinado && !FCert->Certificado())
        CarregarCertificado();
    const EVP_MD *md = dfessl::DigestPorNome(
        Digest, QStringLiteral("Erro ao carregar Digest: ") + QString::fromLatin1(dfessl::NomeDigest(Digest)));
    if (Assinado)
        return dfessl::VerificarAssinaturaStream(AStream, md, FCert->Certificado(), Hash.bytes());
    // the expected bytes must be the digest itself, not merely contain it
    return dfessl::DigestOuAssinatura(AStream, md, nullptr) == Hash.bytes();
}

void TDFeOpenSSL::DescarregarCertificado()
{
    FCert->Liberar();
    TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QString &DadosX509Base64)
{
    // Unloading comes first, so data that cannot be parsed leave no certificate behind instead of
    // the previous one.
    DescarregarCertificado();
    X509 *c = dfessl::LerX509DER(QByteArray::fromBase64(DadosX509Base64.toLatin1()));
    if (!c)
        return false;
    FCert->Definir(c, nullptr, nullptr);
    LerDadosDoCertificado();
    return true;
}
