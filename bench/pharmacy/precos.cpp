// Speed of the medicine price import: 20,000 medicines (or --medicamentos N) from the price
// service's stand-in, once into an empty registry (every medicine created) and once more (every one
// altered), each beside its own statements replayed bare through libpq (qvrbench::PisoInstrucoes)
// in the same run, the creation's into another database as new as the first; and the round trips
// a medicine (from a run of its own: the timed ones are not traced).
//   bench_pharmacy_precos [--medicamentos N]
// Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes
// and drops three databases of its own.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "pharmacy/precos/importacao_abc.h"
#include "platform/settings.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"
#include "support/farmacia/standin_precos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

using namespace farmacia::precos;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int medicamentos = 20000;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--medicamentos")) medicamentos = a[i + 1].toInt();
    QTemporaryDir cfg;
    qputenv("QVR_SETTINGS_DIR", cfg.path().toUtf8());
    qvrtest::StandinPrecos servico(QStringLiteral("11222333000181"), QStringLiteral("44555666000177"), QStringLiteral("senha"));
    QList<QJsonObject> lista;
    for (int i = 1; i <= medicamentos; ++i)
        lista << qvrtest::MedicamentoABCTeste(100000 + i, i % 10 == 0 ? QStringLiteral("0") : QString::number(7890000000000LL + i),
                                              QStringLiteral("MEDICAMENTO %1").arg(i), QStringLiteral("CX %1 COMP").arg(i % 60),
                                              i % 3 == 0, QStringLiteral("%1.37").arg(i % 90), QStringLiteral("%1.99").arg(i % 90 + 5),
                                              QStringLiteral("%1.45").arg(i % 80), QStringLiteral("%1.15").arg(i % 80 + 7));
    servico.definirMedicamentos(lista, 1000);
    servico.start();
    platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCUrl"), servico.url());
    platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCCnpj"), QStringLiteral("11222333000181"));
    platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("ABCCnpjSH"), QStringLiteral("44555666000177"));
    GravarSenhaABC(QStringLiteral("senha"));

    // Each pass is timed alone; its statements and round trips come from another run of the same
    // pass (libpq's trace and the recording cost time of their own). The creation is timed into an
    // empty registry, recorded into a second one and its floor replayed into a third, each as new as
    // the first (over deleted rows the replay would meet tables and indexes already grown, which the
    // import had to grow); the alteration is timed, recorded and replayed over the registry the timed
    // creation filled, each writing the same values.
    const QString banco = QStringLiteral("bench_precos_%1").arg(QCoreApplication::applicationPid());
    const QStringList bancos = {banco, banco + QStringLiteral("_rastro"), banco + QStringLiteral("_piso")};
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        for (const QString& b : bancos) qvrbench::CriarBancoDoBench(adm, b);
    }
    const auto migrar = [](QSqlDatabase d) {
        const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
        esquema::Migracao m(defs, d, QStringLiteral("1"));
        esquema::InstalarPassos(m.etapas);
        esquema::TravaEsquema trava(d);
        if (m.Verificar().atrasado) m.Executar();
    };
    int status = 0;
    try {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), bancos[0]);
        QSqlDatabase dbRastro = qvrbench::Conectar(QStringLiteral("bench_rastro"), bancos[1]);
        QSqlDatabase dbPiso = qvrbench::Conectar(QStringLiteral("bench_piso"), bancos[2]);
        for (QSqlDatabase d : {db, dbRastro, dbPiso}) migrar(d);
        ClienteABC cliente(LerContaABC());
        const auto cronometrar = [&](ResultadoImportacao& r) {
            QElapsedTimer t;
            t.start();
            r = Importar(db, cliente, true);
            return double(t.nsecsElapsed()) / 1e6;
        };
        const auto gravar = [&](QSqlDatabase d, int& viagens) {
            return qvrbench::Gravar([&] { viagens = qvrbench::ViagensDe(d, [&] { Importar(d, cliente, true); }); });
        };
        const auto medicamentosEm = [](QSqlDatabase d) {
            return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo_abc IS NOT NULL"), {}, d).toInt();
        };
        // The import sends each statement on its own, outside a transaction: its floors commit each
        // statement as well.
        ResultadoImportacao r1, r2;
        int v1 = 0, v2 = 0;
        const double ms1 = cronometrar(r1);
        const auto i1 = gravar(dbRastro, v1);
        dbRastro.close();
        const double piso1 = qvrbench::PisoInstrucoes(dbPiso, i1, qvrbench::FimPiso::CadaInstrucao);
        if (medicamentosEm(dbPiso) != r1.incluidos) throw std::runtime_error("o piso da inclusão não gravou os mesmos medicamentos");
        dbPiso.close();
        const double ms2 = cronometrar(r2);
        const auto i2 = gravar(db, v2);
        const double piso2 = qvrbench::PisoInstrucoes(db, i2, qvrbench::FimPiso::CadaInstrucao);
        if (piso1 < 0 || piso2 < 0) throw std::runtime_error("o piso falhou");
        const std::string t1 = "incluindo", t2 = "alterando";
        std::printf("medicamentos: %d (incluídos %d, depois alterados %d)\n", medicamentos, r1.incluidos, r2.alterados);
        std::printf("%-10s %10s %10s %12s %10s %8s\n", "", "ms", "piso ms", "razão", "viagens", "por item");
        std::printf("%-10s %10.0f %10.0f %12.2f %10d %8.2f\n", t1.c_str(), ms1, piso1, ms1 / piso1, v1, double(v1) / medicamentos);
        std::printf("%-10s %10.0f %10.0f %12.2f %10d %8.2f\n", t2.c_str(), ms2, piso2, ms2 / piso2, v2, double(v2) / medicamentos);
        std::printf("metas: <= 2 viagens por medicamento, <= 1,5 x o piso (o piso não inclui o serviço nem o JSON)\n");
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "falha: %s\n", ex.what());
        status = 1;
    }
    for (const char* c : {"bench", "bench_rastro", "bench_piso"}) QSqlDatabase::removeDatabase(QString::fromLatin1(c));
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm2"), QStringLiteral("postgres"));
        for (const QString& b : bancos) qvrbench::ApagarBanco(adm, b);
    }
    return status;
}
