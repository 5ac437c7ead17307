// Writing and reading speed of the CT-e writer and reader on one core (per second of the thread's CPU
// time) for a road CT-e of 50 and 990 NF-e keys, beside the floor measured in the same run: libxml2
// parsing the same bytes. Then sign + validate + verify of the same document, and the time per key at
// 990 against 50.
//
//   fiscal_cte_bench [segundos por medida, padrão 0.3] [rodadas, padrão 9]
//   fiscal_cte_bench --perfil escrita|leitura [chaves] [segundos]  one operation in a loop, for a profiler

#include "apoio/curto.h"
#include "apoio/escrita_leitura.h"
#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/cte/exemplos/exemplos.h"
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
    double segundos = 0;
    int rodadas = 0;
    qvrbench::ArgumentosDasRodadas(args, segundos, rodadas);
    TDFeSSL ssl;
    cteexemplos::CertificadoDeTeste(ssl);
    const QString xsd = raizFontes() + QStringLiteral("/data/schemas/cte-PL_CTe_400/cte_v4.00.xsd");

    qvrbench::ImprimirCabecalho("ciclo ms");
    qvrbench::Rodadas r50;
    for (int chaves : qvrbench::Curto({50, 990}, {50})) {
        Doc d(chaves, ctefix::montarChaves, configurar);
        TCTeW &w = d.w;
        const qvrbench::Rodadas r = qvrbench::Medir(d, rodadas, segundos);
        const double ciclos = PorSegundo(segundos * 3, [&] {
            w.GerarXml();
            const AnsiString assinado =
                ssl.Assinar(AnsiString(w.Gerador().ArquivoFormatoXML().toUtf8()), QStringLiteral("CTe"), QStringLiteral("infCte"));
            QString msg;
            ssl.Validar(assinado, xsd, msg);
            ssl.VerificarAssinatura(assinado, msg, QStringLiteral("infCte"));
        });
        qvrbench::ImprimirLinha(chaves, r);
        std::printf(" %10.2f\n", 1000.0 / ciclos);
        if (chaves == 50)
            r50 = r;
        else
            qvrbench::FecharTabela(chaves, r, r50);
    }
    return 0;
}
