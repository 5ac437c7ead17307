/*
 * Copies a PKCS#12 certificate into the certificate store folder once it has proved usable for the
 * company. The file is first opened directly with OpenSSL, to tell apart a bad file, a wrong
 * password and a missing private key, and then loaded through TDFeSSL to read its serial number,
 * CNPJ, holder and expiry. Each check that fails returns at once with its reason in erro, and the
 * store is not touched before the last one passes. Fields read before a refusal stay filled, so
 * callers must look at erro first.
 */
#include "invoicing/config/estacao/importacao_certificado.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/ssl/dfessl_wincrypt.h"
#include "platform/gravacao_inteira.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace fiscalconfig {

namespace {

// Opens the file with its password: 0 when it opens with a private key, else the reason.
QString abrirPkcs12Importacao(const QByteArray& dados, const QString& senha)
{
    // d2i_PKCS12 moves the pointer it is given past what it read, so it gets this local one and
    // not the buffer's own.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.constData());
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &p, long(dados.size())), &PKCS12_free);
    if (!p12) return QStringLiteral("o arquivo não é um certificado PKCS#12 (.pfx).");
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* outros = nullptr;
    const QByteArray s = senha.toUtf8();
    if (!PKCS12_parse(p12.get(), s.constData(), &chave, &cert, &outros))
        return QStringLiteral("a senha do certificado está errada.");
    // A certificate without its key comes among the others.
    const bool temChave = chave != nullptr, temCert = cert != nullptr || (outros && sk_X509_num(outros) > 0);
    // The two flags above were taken first because the objects are released here; the free
    // functions accept null, so a part the file lacks needs no test.
    EVP_PKEY_free(chave);
    X509_free(cert);
    sk_X509_pop_free(outros, X509_free);
    if (!temCert) return QStringLiteral("o arquivo não contém um certificado.");
    if (!temChave) return QStringLiteral("o arquivo não contém a chave privada do certificado (certificado A3 ou só o público).");
    return {};
}

}  // namespace

CertificadoImportado ImportarCertificado(const QString& arquivo, const QString& senha, const QString& cnpj,
                                         const QDate& hoje, const QString& pastaStore)
{
    CertificadoImportado r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        r.erro = QStringLiteral("O arquivo %1 não pôde ser lido.").arg(arquivo);
        return r;
    }
    const QByteArray dados = f.readAll();
    const QString motivo = abrirPkcs12Importacao(dados, senha);
    if (!motivo.isEmpty()) {
        r.erro = QStringLiteral("Certificado %1: %2").arg(arquivo, motivo);
        return r;
    }
    try {
        // Library, data and password must be set before CarregarCertificado, which works from
        // them. What it throws becomes the reason in erro.
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetDadosPFX(AnsiString(dados));
        ssl.SetSenha(AnsiString(senha.toUtf8()));
        ssl.CarregarCertificado();
        r.numeroSerie = ssl.CertNumeroSerie().toUpper();
        r.cnpj = VIRaUtil::OnlyNumber(ssl.CertCNPJ());
        r.razaoSocial = ssl.CertRazaoSocial();
        r.validade = ssl.CertDataVenc().toQDateTime().date();
    } catch (const std::exception& e) {
        r.erro = QStringLiteral("Certificado %1: %2").arg(arquivo, QString::fromUtf8(e.what()));
        return r;
    }
    // Compared by digits, so punctuation does not matter; a blank cnpj accepts any holder.
    if (!cnpj.trimmed().isEmpty() && VIRaUtil::OnlyNumber(cnpj) != r.cnpj) {
        r.erro = QStringLiteral("Certificado %1: o CNPJ do certificado (%2) não é o da empresa (%3).")
                     .arg(arquivo, r.cnpj, VIRaUtil::OnlyNumber(cnpj));
        return r;
    }
    // A certificate whose last day is hoje still passes; one that ended the day before is refused,
    // and so is one without a readable expiry.
    if (!r.validade.isValid() || r.validade < hoje) {
        r.erro = QStringLiteral("Certificado %1: a validade terminou em %2.")
                     .arg(arquivo, r.validade.toString(QStringLiteral("dd/MM/yyyy")));
        return r;
    }
    const QString pasta = pastaStore.isEmpty() ? TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My")) : pastaStore;
    QDir().mkpath(pasta);
    // The serial number names the file, so importing the same certificate again replaces its
    // earlier copy.
    r.arquivo = QDir(pasta).filePath(r.numeroSerie + QStringLiteral(".pfx"));
    // Readable by its owner only from the first byte: the store refuses anything else.
    QSaveFile destino(r.arquivo);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure in any of
    // these steps leaves an earlier copy whole. Their order matters: permissions come before the
    // content, and the flush to disk before the commit.
    if (!destino.open(QIODevice::WriteOnly) ||
        !destino.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || destino.write(dados) != dados.size() ||
        !platform::TudoNoDisco(destino) || !destino.commit()) {
        r.erro = QStringLiteral("O certificado não pôde ser gravado. ") + platform::MensagemNaoGravado(r.arquivo);
        // Cleared after the message has used it, so a failed import hands back no path.
        r.arquivo.clear();
        return r;
    }
    return r;
}

}  // namespace fiscalconfig
