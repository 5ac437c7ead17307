// Writing and reading speed of the MDF-e writer and reader on one core (per second of the thread's CPU
// time) for a road MDF-e of 50 and 5,000 NF-e keys, beside the floor measured in the same run: libxml2
// parsing the same bytes; and the time per key at 5,000 against 50.
//
//   fiscal_mdfe_bench [segundos por medida, padrão 0.3] [rodadas, padrão 9]
//   fiscal_mdfe_bench --perfil escrita|leitura [chaves] [segundos]  one operation in a loop, for a profiler

#include "apoio/curto.h"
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
    double segundos = 0;
    int rodadas = 0;
    qvrbench::ArgumentosDasRodadas(args, segundos, rodadas);
    qvrbench::ImprimirCabecalho(nullptr);
    qvrbench::Rodadas r50;
    for (int chaves : qvrbench::Curto({50, 5000}, {50})) {
        Doc d(chaves, mdfefix::montarChaves, configurar);
        const qvrbench::Rodadas r = qvrbench::Medir(d, rodadas, segundos);
        qvrbench::ImprimirLinha(chaves, r);
        std::printf("\n");
        if (chaves == 50)
            r50 = r;
        else
            qvrbench::FecharTabela(chaves, r, r50);
    }
    return 0;
}
