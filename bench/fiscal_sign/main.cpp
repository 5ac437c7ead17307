// Signing speed on one core: sign, validate (schema compiled once) and verify a 5-item and a
// 50-item NF-e, printed beside `openssl speed rsa2048` (sign/s, measured in the same run) and the
// time `xmlsec1 --sign` takes on the same document and key.
//
//   fiscal_sign_bench [seconds per measure, default 2]

#include "fiscal/framework/ssl/dfessl.h"
#include "nfe_amostra.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QString raizFontes()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

QByteArray executar(const QString &programa, const QStringList &args, int *rc = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    p.waitForFinished(600000);
    if (rc)
        *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAll();
}

// Operations per second of `op`, run for about `segundos`.
double porSegundo(double segundos, const std::function<void()> &op)
{
    op(); // warm-up
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    while (t.nsecsElapsed() < qint64(segundos * 1e9)) {
        op();
        ++n;
    }
    return double(n) / (double(t.nsecsElapsed()) / 1e9);
}

double opensslRsa2048SignPorSegundo(double segundos)
{
    const QByteArray out = executar(QStringLiteral("openssl"),
                                    {QStringLiteral("speed"), QStringLiteral("-seconds"),
                                     QString::number(qMax(1, int(segundos))), QStringLiteral("rsa2048")});
    const QRegularExpression re(QStringLiteral("rsa\\s+2048 bits\\s+\\S+\\s+\\S+\\s+([0-9.]+)"));
    const auto m = re.match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QByteArray esvaziar(QByteArray xml, const char *tag)
{
    const QByteArray abre = QByteArray("<") + tag + ">";
    const qsizetype a = xml.indexOf(abre);
    const qsizetype b = xml.indexOf(QByteArray("</") + tag + ">", a);
    if (a >= 0 && b > a)
        xml.remove(a + abre.size(), b - a - abre.size());
    return xml;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double segundos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 2.0;

    QTemporaryDir dir;
    int rc = 0;
    const QByteArray saida = executar(QStringLiteral("bash"),
                                      {raizFontes() + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh"),
                                       dir.path()}, &rc);
    if (rc != 0) {
        std::fprintf(stderr, "make_test_certs.sh: %s\n", saida.constData());
        return 1;
    }
    QFile fs(dir.filePath(QStringLiteral("pfx-senha.txt")));
    fs.open(QIODevice::ReadOnly);
    const QByteArray senha = fs.readAll();
    const QString pfx = dir.filePath(QStringLiteral("empresa.pfx"));
    const QString xsd = raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4/nfe_v4.00.xsd");

    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetArquivoPFX(pfx);
    ssl.SetSenha(AnsiString(senha));
    ssl.CarregarCertificado();

    const double rsa = opensslRsa2048SignPorSegundo(segundos);
    const double nosso = porSegundo(segundos, [&] { ssl.CalcHash(AnsiString("x"), dgstSHA1, outBinary, true); });
    std::printf("openssl speed rsa2048: %.0f sign/s; CalcHash assinando (RSA-SHA1): %.0f/s\n\n", rsa, nosso);
    std::printf("%-8s %10s %10s %10s %14s %18s\n", "itens", "assinar/s", "validar/s", "verificar/s",
                "os três/s", "xmlsec1 --sign ms");

    bool ok = true;
    for (int itens : {5, 50}) {
        const AnsiString doc(ssltest::nfeAmostra(itens));
        const AnsiString assinado = ssl.Assinar(doc, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        QString msg;
        if (!ssl.Validar(assinado, xsd, msg) || !ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) {
            std::fprintf(stderr, "documento de %d itens: %s\n", itens, msg.toUtf8().constData());
            return 1;
        }
        const double assinar = porSegundo(segundos, [&] { ssl.Assinar(doc, QStringLiteral("NFe"), QStringLiteral("infNFe")); });
        const double validar = porSegundo(segundos, [&] { ssl.Validar(assinado, xsd, msg); });
        const double verificar = porSegundo(segundos, [&] { ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe")); });
        const double tres = porSegundo(segundos, [&] {
            const AnsiString a = ssl.Assinar(doc, QStringLiteral("NFe"), QStringLiteral("infNFe"));
            ssl.Validar(a, xsd, msg);
            ssl.VerificarAssinatura(a, msg, QStringLiteral("infNFe"));
        });

        // xmlsec1 on the same document, template and key
        const QString modelo = dir.filePath(QStringLiteral("modelo.xml"));
        QFile fm(modelo);
        fm.open(QIODevice::WriteOnly);
        fm.write(esvaziar(esvaziar(esvaziar(assinado.bytes(), "DigestValue"), "SignatureValue"), "X509Certificate"));
        fm.close();
        const QStringList args = {QStringLiteral("--sign"), QStringLiteral("--pkcs12"), pfx, QStringLiteral("--pwd"),
                                  QString::fromLatin1(senha), QStringLiteral("--id-attr:Id"),
                                  QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"), QStringLiteral("--output"),
                                  dir.filePath(QStringLiteral("saida.xml")), modelo};
        const int vezes = 5;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < vezes; ++i)
            executar(QStringLiteral("xmlsec1"), args);
        const double xmlsecMs = double(t.nsecsElapsed()) / 1e6 / vezes;

        std::printf("%-8d %10.0f %10.0f %10.0f %14.0f %18.1f\n", itens, assinar, validar, verificar, tres, xmlsecMs);
        const double meta = itens == 5 ? 500 : 200;
        if (tres < meta) {
            std::printf("  abaixo da meta de %.0f/s\n", meta);
            ok = false;
        }
    }
    return ok ? 0 : 2;
}
