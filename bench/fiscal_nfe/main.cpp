// Writing speed of the NF-e writer on one core (per second of the thread's CPU time), for 5, 50 and
// 990 items, beside the floor measured in the same run: libxml2 parsing the same bytes. Then write +
// sign + validate + verify of the same document, and the time per item at 990 against 50.
//
//   fiscal_nfe_bench [segundos por medida, padrão 1]
//   fiscal_nfe_bench --leitura [segundos]  the reading table only
//   fiscal_nfe_bench --perfil escrita|leitura [itens] [segundos]  one operation in a loop, for a profiler
//   fiscal_nfe_bench --gravar <pasta>   every fixture and layout, unsigned (with the empty signature
//                                       element) and signed, plus ca.pem, for xmllint and xmlsec1

#include "apoio/curto.h"
#include "apoio/tempo_cpu.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "platform/virautil.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"
#include "fiscal/nfe/xml/pcnnfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <libxml/parser.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// The environment variable read at run time wins over the path compiled in as QVR_FONTES_PADRAO,
// and a variable set to empty counts as unset. The certificate script and the schema path both
// hang from this root.
QString raizFontes()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

using qvrbench::PorSegundo;

// A document of `itens` items in layout 4.00, written once by `w`.
void prepararItens(TNFe &nfe, TNFeW &w, int itens)
{
    // The function does not tie nfe and w together: w must already have been built over this same
    // nfe, or the items filled in here would not be the ones written.
    nfefix::montarItens(nfe, itens);
    nfe.infNFe.SetVersao(4.00);
    nfefix::configurar(w);
    // The text stays in w.Gerador(), so callers read ArquivoFormatoXML() straight away, without
    // writing a second time.
    w.GerarXml();
}

// The floor that both tables divide by. Each pass builds and frees a whole tree, so the freeing is
// part of the measured time and memory does not grow with the number of passes.
double parsesPorSegundo(const QByteArray &bytes, double segundos)
{
    return PorSegundo(segundos, [&] {
        xmlDocPtr d = xmlReadMemory(bytes.constData(), int(bytes.size()), "nfe.xml", nullptr, XML_PARSE_NONET);
        xmlFreeDoc(d);
    });
}

// A TXT interchange file of `itens` goods items (ICMS 00, PIS/COFINS 01), written as another
// program would.
QByteArray txtItens(int itens)
{
    QString t = QStringLiteral(
        "NOTAFISCAL|1\r\nA|4.00|NFe35260112345678000195550010000000011000000010\r\n"
        "B|35|00000001|VENDA DE MERCADORIA|55|1|1|2026-01-15T10:30:00-03:00||1|1|3550308|1|1|0|2|1|0|1|0|QVR 1.0||\r\n"
        "C|EMPRESA TESTE LTDA|LOJA TESTE|111222333444||||3\r\nC02|12345678000195\r\n"
        "C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444\r\n");
    // arg() replaces each occurrence of %1, so pass 7 gives H|7|, code P7 and PRODUTO 7. Each item
    // is worth 10.00, with 18% of ICMS (1.80), 1.65% of PIS (0.17) and 7.6% of COFINS (0.76).
    for (int i = 1; i <= itens; ++i)
        t += QStringLiteral("H|%1|\r\nI|P%1|SEM GTIN|PRODUTO %1|22030000||5102|UN|1.0000|10.00|10.00|SEM GTIN|UN|1.0000|"
                            "10.00|||||1||||||\r\nM|\r\nN|\r\nN02|0|00|3|10.00|18.0000|1.80||\r\nQ\r\n"
                            "Q02|01|10.00|1.6500|0.17\r\nS\r\nS02|01|10.00|7.6000|0.76\r\n")
                 .arg(i);
    // The totals follow from the fixed item values, so a change to the 10.00 or 1.80 above must be
    // repeated here. For 50 items, %1 becomes 500 in its three places and %2 becomes 90.00.
    t += QStringLiteral("W\r\nW02|%1|%2|0|0|0|0|0|0|%1|0|0|0|0|0|0|0|0|0|%1|0\r\nX|9\r\n")
             .arg(QString::number(10 * itens), QString::number(1.8 * itens, 'f', 2));
    return t.toUtf8();
}

// The test run's certificates (QVR_TEST_CERTS, only read) when given, else made here.
struct Certificados {
    // Removed with its contents when the struct is destroyed, so a Certificados must outlive each
    // use of the paths it hands out.
    QTemporaryDir dir;
    QString pasta = qEnvironmentVariable("QVR_TEST_CERTS");
    QByteArray senha;
    // Stays false until the password file has been opened; callers test it before using the
    // certificates.
    bool ok = false;
    Certificados()
    {
        // Stays 0 when the given folder is used, so ok then depends on the password file alone.
        int rc = 0;
        // A given folder counts only if it already holds the password file. Otherwise pasta is
        // pointed at the temporary folder before the script runs, so the script is not told to
        // write into the given one.
        if (pasta.isEmpty() || !QFile::exists(pasta + QStringLiteral("/pfx-senha.txt"))) {
            pasta = dir.path();
            QProcess p;
            p.start(QStringLiteral("bash"),
                    {raizFontes() + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh"), pasta});
            // Waits up to two minutes, in milliseconds, for the script to end, because the files
            // it makes are read right below.
            p.waitForFinished(120000);
            rc = p.exitCode();
        }
        QFile f(pasta + QStringLiteral("/pfx-senha.txt"));
        ok = rc == 0 && f.open(QIODevice::ReadOnly);
        if (ok)
            senha = f.readAll();
    }
    QString path(const char *nome) const { return pasta + QLatin1Char('/') + QString::fromLatin1(nome); }
};

// Both callers declare the certificates before the TDFeSSL, so they are destroyed after it. Keep
// that order: the PFX may lie in the temporary folder that goes away with c.
void configurarSSL(TDFeSSL &ssl, const Certificados &c)
{
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetArquivoPFX(c.path("empresa.pfx"));
    ssl.SetSenha(AnsiString(c.senha));
}

// True only if the file opened and write() took the whole array. Truncate keeps the tail of a
// longer file from an earlier run from surviving.
bool gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The result is the exit status of the program: 1 when there are no certificates, before the
// folder is created.
int gravarTudo(const QString &pasta)
{
    Certificados certs;
    if (!certs.ok) {
        std::fprintf(stderr, "não foi possível criar os certificados de teste\n");
        return 1;
    }
    QDir().mkpath(pasta);
    TDFeSSL ssl;
    configurarSSL(ssl, certs);
    // QFile::copy does not overwrite. Without this removal a second run would leave the old ca.pem
    // beside documents signed with newly made certificates.
    QFile::remove(pasta + QStringLiteral("/ca.pem"));
    QFile::copy(certs.path("ca.pem"), pasta + QStringLiteral("/ca.pem"));
    int arquivos = 0;
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        for (double v : f.versoes) {
            // Keeps the layouts of one fixture from overwriting each other: 4.00 has the plain
            // name, while 3.10 gets the suffix -v3.10.
            const QString nome = f.nome + (v >= 4.0 ? QString() : QStringLiteral("-v") + QString::number(v, 'f', 2));
            TNFe nfe;
            nfefix::montar(nfe, f.nome, v);
            TNFeW w(&nfe);
            nfefix::configurar(w);
            w.Opcoes().GerarTagAssinatura = taSempre;
            w.GerarXml();
            for (const QString &a : w.Gerador().ListaDeAlertas())
                std::printf("%s: %s\n", qPrintable(nome), qPrintable(a));
            const QByteArray xml = w.Gerador().ArquivoFormatoXML().toUtf8();
            gravar(pasta + QLatin1Char('/') + nome + QStringLiteral(".xml"), xml);
            // Signed: the NF-e without its envelope is signed, the signature values go back into the
            // model and the document is written again (the envelope and the QR code stay outside infNFe).
            TNFe semProtocolo;
            // The protocol is cleared on a copy because nfe must still have it when the signed
            // document is written below.
            semProtocolo.Assign(nfe);
            semProtocolo.procNFe.nProt.clear();
            TNFeW ws(&semProtocolo);
            nfefix::configurar(ws);
            ws.Opcoes().GerarTagAssinatura = taNunca;
            ws.GerarXml();
            const QString assinado = QString::fromUtf8(
                ssl.Assinar(AnsiString(ws.Gerador().ArquivoFormatoXML().toUtf8()), QStringLiteral("NFe"),
                            QStringLiteral("infNFe"))
                    .bytes());
            // The three signature values are cut out of the signed text by their tags and stored
            // in nfe, not in the copy, since w writes from nfe.
            nfe.signature.DigestValue = VIRaUtil::RetornarConteudoEntre(assinado, QStringLiteral("<DigestValue>"),
                                                                        QStringLiteral("</DigestValue>"));
            nfe.signature.SignatureValue = VIRaUtil::RetornarConteudoEntre(
                assinado, QStringLiteral("<SignatureValue>"), QStringLiteral("</SignatureValue>"));
            nfe.signature.X509Certificate = VIRaUtil::RetornarConteudoEntre(
                assinado, QStringLiteral("<X509Certificate>"), QStringLiteral("</X509Certificate>"));
            // The same writer is used again: it points at nfe and so finds the values just stored.
            // This replaces its earlier text, which was already saved to disk.
            w.Opcoes().GerarTagAssinatura = taSomenteSeAssinada;
            w.GerarXml();
            gravar(pasta + QLatin1Char('/') + nome + QStringLiteral("-assinado.xml"),
                   w.Gerador().ArquivoFormatoXML().toUtf8());
            arquivos += 2;
        }
    }
    std::printf("%d arquivos em %s\n", arquivos, qPrintable(pasta));
    return 0;
}

} // namespace

// Reading: TNFeR (with its libxml2 check) beside writing and libxml2's parse of the same bytes.
void medirLeitura(double segundos)
{
    std::printf("%-6s %12s %12s %12s %8s %10s %12s %10s\n", "itens", "leituras/s", "escritas/s", "parse/s", "razão",
                "checagem", "µs por item", "ms");
    // Filled by the 50-item row and read by the 990-item one, so 50 must come first in the list.
    // The short run has neither row.
    double usPorItem50 = 0;
    for (int itens : qvrbench::Curto({5, 50, 990}, {5})) {
        TNFe nfe;
        TNFeW w(&nfe);
        prepararItens(nfe, w, itens);
        const QString texto = w.Gerador().ArquivoFormatoXML();
        const QByteArray bytes = texto.toUtf8();
        const double escritas = PorSegundo(segundos, [&] { w.GerarXml(); });
        const double parses = parsesPorSegundo(bytes, segundos);
        // A new TNFe for each pass, so no reading starts with items left by the previous one;
        // building and destroying it count in the time.
        const double leituras = PorSegundo(segundos, [&] {
            TNFe lido;
            lido.SetXMLString(texto);
        });
        // Timed alone to find its share of a reading: at 1,000 readings/s and 4,000 checks/s, 0.25
        // ms of each 1 ms is the check, printed as 25%.
        const double checagens = PorSegundo(segundos, [&] { (void)VerificarEstruturaNFe(texto); });
        // Microseconds per document divided by the items: 200 readings/s of 50 items are 5,000 µs
        // each, or 100 µs per item.
        const double usItem = 1e6 / leituras / itens;
        if (itens == 50)
            usPorItem50 = usItem;
        std::printf("%-6d %12.0f %12.0f %12.0f %7.1f%% %9.1f%% %12.1f %10.2f\n", itens, leituras, escritas, parses,
                    100.0 * leituras / parses, 100.0 * leituras / checagens, usItem, 1000.0 / leituras);
        if (itens == 990)
            std::printf("990 itens: %.2f ms por leitura; µs por item a 990 / a 50 = %.2f\n", 1000.0 / leituras,
                        usPorItem50 > 0 ? usItem / usPorItem50 : 0.0);
    }
    const QByteArray txt = txtItens(50);
    const double txts = PorSegundo(segundos, [&] {
        TNFe lido;
        TNFeRTXT r(&lido);
        r.CarregarBytes(txt);
        r.LerTxt();
    });
    std::printf("TXT de 50 itens: %.0f leituras/s (%.2f ms)\n", txts, 1000.0 / txts);
    std::printf("Leitura: razão = leituras / parse do piso; checagem = parte do tempo da leitura gasta na checagem "
                "libxml2. Metas: leitura >= 40%% do piso e não mais lenta que a escrita, 990 itens < 15 ms, razão por "
                "item <= 1,2.\n");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The named modes are tested first and return, because the code after them takes the first
    // argument as a number of seconds.
    if (args.size() >= 3 && args.at(1) == QLatin1String("--gravar"))
        return gravarTudo(args.at(2));
    if (args.size() >= 3 && args.at(1) == QLatin1String("--perfil")) {
        TNFe nfe;
        TNFeW w(&nfe);
        prepararItens(nfe, w, args.size() >= 4 ? args.at(3).toInt() : 50);
        const QString texto = w.Gerador().ArquivoFormatoXML();
        // Any word other than leitura profiles the writing.
        const bool leitura = args.at(2) == QLatin1String("leitura");
        const double n = PorSegundo(args.size() >= 5 ? args.at(4).toDouble() : 5.0, [&] {
            if (leitura) {
                TNFe lido;
                lido.SetXMLString(texto);
            } else {
                w.GerarXml();
            }
        });
        std::printf("%.0f por segundo\n", n);
        return 0;
    }
    if (args.size() >= 2 && args.at(1) == QLatin1String("--leitura")) {
        medirLeitura(args.size() >= 3 ? args.at(2).toDouble() : 1.0);
        return 0;
    }
    const double segundos = args.size() >= 2 ? args.at(1).toDouble() : 1.0;

    Certificados certs;
    std::unique_ptr<TDFeSSL> ssl;
    // Without certificates ssl stays null and the table is still printed, with 0.00 in the cycle
    // column.
    if (certs.ok) {
        ssl = std::make_unique<TDFeSSL>();
        configurarSSL(*ssl, certs);
    }
    const QString xsd = raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4/nfe_v4.00.xsd");

    std::printf("%-6s %12s %12s %8s %10s %12s %14s\n", "itens", "escritas/s", "parse/s", "razão", "MB/s",
                "µs por item", "ciclo ms");
    double usPorItem50 = 0;
    for (int itens : qvrbench::Curto({5, 50, 990}, {5})) {
        TNFe nfe;
        TNFeW w(&nfe);
        prepararItens(nfe, w, itens);
        const QByteArray bytes = w.Gerador().ArquivoFormatoXML().toUtf8();
        const double escritas = PorSegundo(segundos, [&] { w.GerarXml(); });
        const double parses = parsesPorSegundo(bytes, segundos);
        const double usItem = 1e6 / escritas / itens;
        if (itens == 50)
            usPorItem50 = usItem;
        double cicloMs = 0;
        if (ssl) {
            // The document is written anew in each pass, so the cycle covers writing as well as
            // signing, validating and verifying; 20 cycles/s print as 50.00 ms.
            const double ciclos = PorSegundo(segundos, [&] {
                w.GerarXml();
                const AnsiString assinado = ssl->Assinar(AnsiString(w.Gerador().ArquivoFormatoXML().toUtf8()),
                                                         QStringLiteral("NFe"), QStringLiteral("infNFe"));
                QString msg;
                ssl->Validar(assinado, xsd, msg);
                ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"));
            });
            cicloMs = 1000.0 / ciclos;
        }
        // MB/s counts decimal megabytes of UTF-8: 2,000 writings/s of 60,000 bytes are 120.0.
        std::printf("%-6d %12.0f %12.0f %7.1f%% %10.1f %12.1f %14.2f\n", itens, escritas, parses,
                    100.0 * escritas / parses, escritas * double(bytes.size()) / 1e6, usItem, cicloMs);
        if (itens == 990)
            std::printf("990 itens: %.2f ms por documento; µs por item a 990 / a 50 = %.2f\n", 1000.0 / escritas,
                        usPorItem50 > 0 ? usItem / usPorItem50 : 0.0);
    }
    std::printf("Piso: libxml2 xmlReadMemory dos mesmos bytes (mesma execução). Metas: escrita >= 40%% do piso, "
                "990 itens < 10 ms, ciclo completo < 200 ms, razão por item <= 1,2.\n\n");
    medirLeitura(segundos);
    return 0;
}
