// Writing and reading speed of the MDF-e writer and reader on one core (per second of the thread's CPU
// time) for a road MDF-e of 50 and 5,000 NF-e keys, beside the floor measured in the same run: libxml2
// parsing the same bytes; and the time per key at 5,000 against 50.
//
//   fiscal_mdfe_bench [segundos por medida, padrão 1]
//   fiscal_mdfe_bench --perfil escrita|leitura [chaves] [segundos]  one operation in a loop, for a profiler

#include "apoio/tempo_cpu.h"
#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfer.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"

#include <QCoreApplication>

#include <libxml/parser.h>

#include <cstdio>

using namespace mdfe;
using qvrbench::PorSegundo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("--perfil")) {
        TMDFe m;
        mdfefix::montarChaves(m, args.size() >= 4 ? args.at(3).toInt() : 5000);
        TMDFeW w(&m);
        mdfefix::configurar(w);
        w.GerarXml();
        const QByteArray bytes = w.Gerador().ArquivoFormatoXML().toUtf8();
        const bool leitura = args.at(2) == QLatin1String("leitura");
        const double n = PorSegundo(args.size() >= 5 ? args.at(4).toDouble() : 5.0, [&] {
            if (leitura) {
                TMDFe lido;
                TMDFeR r(&lido);
                r.LerXml(bytes);
            } else {
                w.GerarXml();
            }
        });
        std::printf("%.0f por segundo\n", n);
        return 0;
    }
    const double segundos = args.size() >= 2 ? args.at(1).toDouble() : 1.0;
    std::printf("%-6s %12s %12s %12s %9s %9s %12s %12s\n", "chaves", "escritas/s", "leituras/s", "parse/s", "escrita",
                "leitura", "µs/chave esc", "µs/chave ler");
    double esc50 = 0, ler50 = 0;
    for (int chaves : {50, 5000}) {
        TMDFe m;
        mdfefix::montarChaves(m, chaves);
        TMDFeW w(&m);
        mdfefix::configurar(w);
        w.GerarXml();
        const QByteArray bytes = w.Gerador().ArquivoFormatoXML().toUtf8();
        const double escritas = PorSegundo(segundos, [&] { w.GerarXml(); });
        const double leituras = PorSegundo(segundos, [&] {
            TMDFe lido;
            TMDFeR r(&lido);
            r.LerXml(bytes);
        });
        const double parses = PorSegundo(segundos, [&] {
            xmlDocPtr d = xmlReadMemory(bytes.constData(), int(bytes.size()), "mdfe.xml", nullptr, XML_PARSE_NONET);
            xmlFreeDoc(d);
        });
        const double usEsc = 1e6 / escritas / chaves;
        const double usLer = 1e6 / leituras / chaves;
        if (chaves == 50) {
            esc50 = usEsc;
            ler50 = usLer;
        }
        std::printf("%-6d %12.0f %12.0f %12.0f %8.1f%% %8.1f%% %12.2f %12.2f\n", chaves, escritas, leituras, parses,
                    100.0 * escritas / parses, 100.0 * leituras / parses, usEsc, usLer);
        if (chaves == 5000)
            std::printf("µs por chave a 5000 / a 50: escrita %.2f, leitura %.2f\n", esc50 > 0 ? usEsc / esc50 : 0.0,
                        ler50 > 0 ? usLer / ler50 : 0.0);
    }
    std::printf("Piso: libxml2 xmlReadMemory dos mesmos bytes (mesma execução). Metas: escrita e leitura >= 40%% do "
                "piso, leitura não mais lenta que a escrita, razão por chave <= 1,2.\n");
    return 0;
}
