// Speed of the medicine price import: 20,000 medicines (or --medicamentos N) from the price
// service's stand-in, once into an empty registry (every medicine created) and once more (every one
// altered), each beside its own statements replayed bare through libpq (qvrbench::PisoInstrucoes)
// in the same run, the creation's into a second database as new as the first; and the round trips
// a medicine.
//   bench_pharmacy_precos [--medicamentos N]
// Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes
// and drops a database of its own.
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

    // The creation's floor replays into a registry as new as the one the import met: a second
    // database made alike (replayed over deleted rows, the indexes already hold the names' keys and
    // the inserts cost less than into empty ones).
    const QString banco = QStringLiteral("bench_precos_%1").arg(QCoreApplication::applicationPid());
    const QString bancoPiso = banco + QStringLiteral("_piso");
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
        qvrbench::CriarBancoDoBench(adm, bancoPiso);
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
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        QSqlDatabase dbPiso = qvrbench::Conectar(QStringLiteral("bench_piso"), bancoPiso);
        migrar(db);
        migrar(dbPiso);
        ClienteABC cliente(LerContaABC());
        auto medir = [&](const char* titulo) {
            ResultadoImportacao r;
            double ms = 0;
            int viagens = 0;
            const auto instrucoes = qvrbench::Gravar([&] {
                viagens = qvrbench::ViagensDe(db, [&] {
                    QElapsedTimer t;
                    t.start();
                    r = Importar(db, cliente, true);
                    ms = double(t.nsecsElapsed()) / 1e6;
                });
            });
            return std::make_tuple(std::string(titulo), r, ms, viagens, instrucoes);
        };
        // The import sends each statement on its own, outside a transaction: its floors commit each
        // statement as well. Into the empty registry; the floor replays it into the other one.
        auto [t1, r1, ms1, v1, i1] = medir("incluindo");
        const double piso1 = qvrbench::PisoInstrucoes(dbPiso, i1, qvrbench::FimPiso::CadaInstrucao);
        if (funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo_abc IS NOT NULL"), {}, dbPiso).toInt()
            != r1.incluidos)
            throw std::runtime_error("o piso da inclusão não gravou os mesmos medicamentos");
        dbPiso.close();
        // the alterations over the registry the import filled: the replay writes the values the
        // import wrote, nothing to clean
        auto [t2, r2, ms2, v2, i2] = medir("alterando");
        const double piso2 = qvrbench::PisoInstrucoes(db, i2, qvrbench::FimPiso::CadaInstrucao);
        if (piso1 < 0 || piso2 < 0) throw std::runtime_error("o piso falhou");
        std::printf("medicamentos: %d (incluídos %d, depois alterados %d)\n", medicamentos, r1.incluidos, r2.alterados);
        std::printf("%-10s %10s %10s %12s %10s %8s\n", "", "ms", "piso ms", "razão", "viagens", "por item");
        std::printf("%-10s %10.0f %10.0f %12.2f %10d %8.2f\n", t1.c_str(), ms1, piso1, ms1 / piso1, v1, double(v1) / medicamentos);
        std::printf("%-10s %10.0f %10.0f %12.2f %10d %8.2f\n", t2.c_str(), ms2, piso2, ms2 / piso2, v2, double(v2) / medicamentos);
        std::printf("metas: <= 2 viagens por medicamento, <= 1,5 x o piso (o piso não inclui o serviço nem o JSON)\n");
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "falha: %s\n", ex.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    QSqlDatabase::removeDatabase(QStringLiteral("bench_piso"));
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm2"), QStringLiteral("postgres"));
        qvrbench::ApagarBanco(adm, banco);
        qvrbench::ApagarBanco(adm, bancoPiso);
    }
    return status;
}
