// Signing speed on one core (operations per second of the thread's CPU time): sign, validate (schema compiled once) and verify NF-e documents of 5,
// 50 and 990 items, each with the share of its stages (parse, canonicalisation, digest, RSA,
// serialisation, schema), printed beside the floors measured in the same run: `openssl speed
// rsa2048` and the bare work of a signature (Canonical XML of the document through libxml2, SHA-1
// of those bytes and one RSA-SHA1 signature through OpenSSL). Aims: sign + validate + verify of 50
// items at least 400/s; signing within 3 times its floor; the time per item at 990 items within 1.3
// times the time per item at 50.
//
//   fiscal_sign_bench [seconds per measure, default 2]

#include "apoio/curto.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/ssl/dfessl_etapas.h"
#include "nfe_amostra.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>

#include <cstdio>
#include <ctime>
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

// CPU time of this thread: what one idle core would take, whatever else the machine runs.
qint64 cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Operations per second of `op` (per second of this thread's CPU), run for about `segundos`;
// `etapas`, when given, receives the stage times of the measured runs and `total` their CPU time.
double porSegundo(double segundos, const std::function<void()> &op, dfessl::EtapasAssinatura *etapas = nullptr,
                  qint64 *total = nullptr)
{
    op(); // warm-up
    if (etapas)
        *etapas = {};
    QElapsedTimer t;
    t.start();
    dfessl::MedirEtapas(etapas);
    const qint64 inicio = cpuNs();
    qint64 n = 0;
    while (t.nsecsElapsed() < qint64(segundos * 1e9) || n < 3) {
        op();
        ++n;
    }
    const qint64 ns = cpuNs() - inicio;
    dfessl::MedirEtapas(nullptr);
    if (total)
        *total = ns;
    return double(n) / (double(ns) / 1e9);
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

QString partes(const dfessl::EtapasAssinatura &e, qint64 total)
{
    auto pct = [total](qint64 v) { return total > 0 ? 100.0 * double(v) / double(total) : 0.0; };
    const qint64 resto = total - e.parse - e.c14n - e.digest - e.rsa - e.serializacao - e.schema;
    return QStringLiteral("parse %1%  c14n %2%  digest %3%  rsa %4%  serial. %5%  schema %6%  outros %7%")
        .arg(pct(e.parse), 0, 'f', 0)
        .arg(pct(e.c14n), 0, 'f', 0)
        .arg(pct(e.digest), 0, 'f', 0)
        .arg(pct(e.rsa), 0, 'f', 0)
        .arg(pct(e.serializacao), 0, 'f', 0)
        .arg(pct(e.schema), 0, 'f', 0)
        .arg(pct(resto), 0, 'f', 0);
}

// The floor of one signature: Canonical XML of the parsed document, SHA-1 of it, RSA-SHA1 of a
// SignedInfo-sized text, straight through libxml2 and OpenSSL.
struct Piso {
    EVP_PKEY *chave = nullptr;
    double porSegundo(double segundos, const QByteArray &doc)
    {
        xmlDocPtr d = xmlReadMemory(doc.constData(), int(doc.size()), nullptr, nullptr, XML_PARSE_NONET);
        const QByteArray signedInfo(900, 'x');
        const double r = ::porSegundo(segundos, [&] {
            xmlChar *c14n = nullptr;
            const int n = xmlC14NDocDumpMemory(d, nullptr, XML_C14N_1_0, nullptr, 0, &c14n);
            unsigned char md[EVP_MAX_MD_SIZE];
            unsigned int mdn = 0;
            EVP_Digest(c14n, size_t(n), md, &mdn, EVP_sha1(), nullptr);
            xmlFree(c14n);
            EVP_MD_CTX *ctx = EVP_MD_CTX_new();
            unsigned char sig[512];
            size_t sign = sizeof sig;
            EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
            EVP_DigestSign(ctx, sig, &sign, reinterpret_cast<const unsigned char *>(signedInfo.constData()),
                           size_t(signedInfo.size()));
            EVP_MD_CTX_free(ctx);
        });
        xmlFreeDoc(d);
        return r;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double segundos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 2.0;

    // the test run's certificates (QVR_TEST_CERTS, only read) when given, else made here
    QTemporaryDir dir;
    QDir certs(qEnvironmentVariable("QVR_TEST_CERTS"));
    if (!qEnvironmentVariableIsSet("QVR_TEST_CERTS") || !certs.exists(QStringLiteral("pfx-senha.txt"))) {
        certs = QDir(dir.path());
        int rc = 0;
        const QByteArray saida = executar(QStringLiteral("bash"),
                                          {raizFontes() + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh"),
                                           dir.path()}, &rc);
        if (rc != 0) {
            std::fprintf(stderr, "make_test_certs.sh: %s\n", saida.constData());
            return 1;
        }
    }
    QFile fs(certs.filePath(QStringLiteral("pfx-senha.txt")));
    if (!fs.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: não abre\n", qPrintable(fs.fileName()));
        return 1;
    }
    const QByteArray senha = fs.readAll();
    const QString pfx = certs.filePath(QStringLiteral("empresa.pfx"));
    const QString xsd = raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4/nfe_v4.00.xsd");

    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetArquivoPFX(pfx);
    ssl.SetSenha(AnsiString(senha));
    ssl.CarregarCertificado();

    Piso piso;
    {
        QFile f(pfx);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.constData());
        PKCS12 *p12 = d2i_PKCS12(nullptr, &p, long(bytes.size()));
        X509 *cert = nullptr;
        PKCS12_parse(p12, senha.constData(), &piso.chave, &cert, nullptr);
        X509_free(cert);
        PKCS12_free(p12);
    }

    const double rsa = opensslRsa2048SignPorSegundo(segundos);
    const double nosso = porSegundo(segundos, [&] { ssl.CalcHash(AnsiString("x"), dgstSHA1, outBinary, true); });
    std::printf("carga da máquina (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
    std::printf("openssl speed rsa2048: %.0f sign/s; CalcHash assinando (RSA-SHA1): %.0f/s\n\n", rsa, nosso);

    bool ok = true;
    double usPorItem50 = 0, usPorItem990 = 0;
    for (int itens : qvrbench::Curto({5, 50, 990}, {5})) {
        const AnsiString doc(ssltest::nfeAmostra(itens));
        const AnsiString assinado = ssl.Assinar(doc, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        QString msg;
        if (!ssl.Validar(assinado, xsd, msg) || !ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) {
            std::fprintf(stderr, "documento de %d itens: %s\n", itens, msg.toUtf8().constData());
            return 1;
        }
        const double s = itens == 990 ? segundos / 2 : segundos;
        dfessl::EtapasAssinatura eA, eV, eR;
        qint64 tA = 0, tV = 0, tR = 0;
        const double assinar = porSegundo(s, [&] { ssl.Assinar(doc, QStringLiteral("NFe"), QStringLiteral("infNFe")); }, &eA, &tA);
        const double validar = porSegundo(s, [&] { ssl.Validar(assinado, xsd, msg); }, &eV, &tV);
        const double verificar = porSegundo(s, [&] { ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe")); }, &eR, &tR);
        const double tres = porSegundo(s, [&] {
            const AnsiString a = ssl.Assinar(doc, QStringLiteral("NFe"), QStringLiteral("infNFe"));
            ssl.Validar(a, xsd, msg);
            ssl.VerificarAssinatura(a, msg, QStringLiteral("infNFe"));
        });
        const double chao = piso.porSegundo(s, doc.bytes());
        const double usPorItem = 1e6 / assinar / itens;
        if (itens == 50) usPorItem50 = usPorItem;
        if (itens == 990) usPorItem990 = usPorItem;

        std::printf("%d itens (%lld bytes assinados)\n", itens, qlonglong(assinado.size()));
        std::printf("  assinar    %8.0f/s  %6.1f us/item  %s\n", assinar, usPorItem, qPrintable(partes(eA, tA)));
        std::printf("  validar    %8.0f/s                  %s\n", validar, qPrintable(partes(eV, tV)));
        std::printf("  verificar  %8.0f/s                  %s (rsa: a verificação RSA; xmlsec1 inteiro fora da forma fiscal)\n",
                    verificar, qPrintable(partes(eR, tR)));
        std::printf("  os três    %8.0f/s  (%.3f do openssl speed da mesma execução; meta >= 0,13)\n", tres,
                    rsa > 0 ? tres / rsa : 0.0);
        std::printf("  piso C14N + SHA-1 + RSA direto: %.0f/s (assinar a %.1f vezes)\n", chao, chao / assinar);
        if (itens == 50) {
            if (tres < 400) {
                std::printf("  abaixo da meta de 400/s para os três\n");
                ok = false;
            }
            if (chao / assinar > 3.0) {
                std::printf("  assinar acima de 3 vezes o piso\n");
                ok = false;
            }
        }
    }
    std::printf("carga da máquina ao fim (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
    const double razao = usPorItem50 > 0 ? usPorItem990 / usPorItem50 : 0;
    std::printf("\ncusto por item a 990 itens / a 50 itens: %.2f (meta: até 1.30)\n", razao);
    if (razao > 1.3)
        ok = false;
    EVP_PKEY_free(piso.chave);
    return qvrbench::StatusDasMetas(ok);
}
