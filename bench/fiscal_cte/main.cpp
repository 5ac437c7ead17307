// Writing and reading speed of the CT-e writer and reader on one core (per second of the thread's CPU
// time) for a road CT-e of 50 and 990 NF-e keys, beside the floor measured in the same run: libxml2
// parsing the same bytes. Then sign + validate + verify of the same document, and the time per key at
// 990 against 50.
//
//   fiscal_cte_bench [segundos por medida, padrão 1]
//   fiscal_cte_bench --perfil escrita|leitura [chaves] [segundos]  one operation in a loop, for a profiler

#include "apoio/escrita_leitura.h"
#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/transport/cte/tool/exemplos.h"
#include "fiscal/transport/cte/xml/pctecter.h"
#include "fiscal/transport/cte/xml/pctectew.h"

#include <QCoreApplication>

#include <cstdio>

using namespace cte;
using qvrbench::PorSegundo;
using Doc = qvrbench::EscritaLeitura<TCTe, TCTeW, TCTeR>;

namespace {

QString raizFontes()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto configurar = [](TCTeW &w) { ctefix::configurar(w); };
    if (qvrbench::Perfil<Doc>(args, 990, ctefix::montarChaves, configurar))
        return 0;
    const double segundos = args.size() >= 2 ? args.at(1).toDouble() : 1.0;
    TDFeSSL ssl;
    cteexemplos::CertificadoDeTeste(ssl);
    const QString xsd = raizFontes() + QStringLiteral("/data/schemas/cte-PL_CTe_400/cte_v4.00.xsd");

    std::printf("%-6s %12s %12s %12s %9s %9s %12s %12s %10s\n", "chaves", "escritas/s", "leituras/s", "parse/s",
                "escrita", "leitura", "µs/chave esc", "µs/chave ler", "ciclo ms");
    double esc50 = 0, ler50 = 0;
    for (int chaves : {50, 990}) {
        Doc d(chaves, ctefix::montarChaves, configurar);
        TCTeW &w = d.w;
        const double escritas = d.Escritas(segundos);
        const double leituras = d.Leituras(segundos);
        const double parses = d.Parses(segundos);
        const double ciclos = PorSegundo(segundos, [&] {
            w.GerarXml();
            const AnsiString assinado =
                ssl.Assinar(AnsiString(w.Gerador().ArquivoFormatoXML().toUtf8()), QStringLiteral("CTe"), QStringLiteral("infCte"));
            QString msg;
            ssl.Validar(assinado, xsd, msg);
            ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infCte"));
        });
        const double usEsc = 1e6 / escritas / chaves;
        const double usLer = 1e6 / leituras / chaves;
        if (chaves == 50) {
            esc50 = usEsc;
            ler50 = usLer;
        }
        std::printf("%-6d %12.0f %12.0f %12.0f %8.1f%% %8.1f%% %12.2f %12.2f %10.2f\n", chaves, escritas, leituras,
                    parses, 100.0 * escritas / parses, 100.0 * leituras / parses, usEsc, usLer, 1000.0 / ciclos);
        if (chaves == 990)
            qvrbench::FecharTabela(chaves, usEsc, usLer, esc50, ler50);
    }
    return 0;
}
