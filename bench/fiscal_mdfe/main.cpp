// Writing and reading speed of the MDF-e writer and reader on one core (per second of the thread's CPU
// time) for a road MDF-e of 50 and 5,000 NF-e keys, beside the floor measured in the same run: libxml2
// parsing the same bytes; and the time per key at 5,000 against 50.
//
//   fiscal_mdfe_bench [segundos por medida, padrão 1]
//   fiscal_mdfe_bench --perfil escrita|leitura [chaves] [segundos]  one operation in a loop, for a profiler

#include "apoio/escrita_leitura.h"
#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfer.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"

#include <QCoreApplication>

#include <cstdio>

using namespace mdfe;
using Doc = qvrbench::EscritaLeitura<TMDFe, TMDFeW, TMDFeR>;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto configurar = [](TMDFeW &w) { mdfefix::configurar(w); };
    if (qvrbench::Perfil<Doc>(args, 5000, mdfefix::montarChaves, configurar))
        return 0;
    const double segundos = args.size() >= 2 ? args.at(1).toDouble() : 1.0;
    std::printf("%-6s %12s %12s %12s %9s %9s %12s %12s\n", "chaves", "escritas/s", "leituras/s", "parse/s", "escrita",
                "leitura", "µs/chave esc", "µs/chave ler");
    double esc50 = 0, ler50 = 0;
    for (int chaves : {50, 5000}) {
        Doc d(chaves, mdfefix::montarChaves, configurar);
        const double escritas = d.Escritas(segundos);
        const double leituras = d.Leituras(segundos);
        const double parses = d.Parses(segundos);
        const double usEsc = 1e6 / escritas / chaves;
        const double usLer = 1e6 / leituras / chaves;
        if (chaves == 50) {
            esc50 = usEsc;
            ler50 = usLer;
        }
        std::printf("%-6d %12.0f %12.0f %12.0f %8.1f%% %8.1f%% %12.2f %12.2f\n", chaves, escritas, leituras, parses,
                    100.0 * escritas / parses, 100.0 * leituras / parses, usEsc, usLer);
        if (chaves == 5000)
            qvrbench::FecharTabela(chaves, usEsc, usLer, esc50, ler50);
    }
    return 0;
}
