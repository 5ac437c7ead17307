/*
 * Prepares MDF-e components for offline work with the test certificate and checks QR signatures
 * with a separate openssl process. The signing key comes from empresa.pfx and the public key from
 * empresa.pem in the same folder, so both files must hold the same key pair or no check passes.
 * Files needed by openssl live in a temporary folder for the length of one check.
 */
#include "mdfe_componente_apoio.h"

#include <QFile>
#include <QTemporaryDir>

namespace mdfetest {

namespace {

// Trimming matters: a line break at the end of the file would otherwise become part of the
// password.
QString senhaPFX()
{
    QFile f(ctetest::pastaCertificados() + QStringLiteral("/pfx-senha.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no pfx password");
    return QString::fromUtf8(f.readAll()).trimmed();
}

// The file object closes on return, so the content is on disk before openssl opens the returned
// path. The path is valid only while the caller's temporary folder exists.
QString gravar(const QTemporaryDir &d, const QString &nome, const QByteArray &conteudo)
{
    QFile f(d.filePath(nome));
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
    return f.fileName();
}

} // namespace

void configurar(RIDOzMDFe &c)
{
    SetPastaTabelasServicos(ctetest::raizFontes() + QStringLiteral("/data/endpoints"));
    TConfiguracoesMDFe &cf = c.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Arquivos().SetPathSchemas(pastaSchemas() + QLatin1Char('/'));
    // Both save switches are off so that a test writes files only when it turns saving on itself.
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.WebServices().SetUF(QStringLiteral("SP"));
    cf.WebServices().SetAmbiente(taHomologacao);
    // A fixed zone keeps generated dates independent of the zone of the machine that runs the
    // tests.
    cf.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
    cf.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    cf.RespTec().IdCSRT = mdfefix::kIdCSRT;
    cf.RespTec().CSRT = mdfefix::kCSRT;
    cf.Certificados().SetArquivoPFX(ctetest::pastaCertificados() + QStringLiteral("/empresa.pfx"));
    cf.Certificados().SetSenha(AnsiString(senhaPFX().toUtf8()));
}

QString errosSign(const QString &chave, const QString &sign)
{
    QTemporaryDir d;
    // With -noout the certificate itself is left out, and the output is just the public key that
    // the second command needs.
    const ctetest::Saida pub =
        ctetest::executar(QStringLiteral("openssl"),
                          {QStringLiteral("x509"), QStringLiteral("-in"), ctetest::pastaCertificados() + QStringLiteral("/empresa.pem"),
                           QStringLiteral("-pubkey"), QStringLiteral("-noout")});
    // The signature is decoded from base64 to raw bytes, and the key is written without a line
    // break, because one extra byte would change the SHA-1 digest and fail the check.
    const ctetest::Saida s = ctetest::executar(
        QStringLiteral("openssl"),
        {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"), gravar(d, QStringLiteral("pub.pem"), pub.texto),
         QStringLiteral("-signature"), gravar(d, QStringLiteral("sign.bin"), QByteArray::fromBase64(sign.toLatin1())),
         gravar(d, QStringLiteral("chave.txt"), chave.toLatin1())});
    return s.rc == 0 ? QString() : QString::fromUtf8(s.texto);
}

} // namespace mdfetest
