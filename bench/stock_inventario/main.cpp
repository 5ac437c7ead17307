// Speed of the stock snapshot ("Salvar Todos Produtos"): seconds of the whole snapshot (one
// transaction: the day's rows replaced by one row per active product) and of a second one over the
// same day, beside "UPDATE produtos SET estoque = estoque" over all rows in the same run (the floor).
//   bench_inventario [--produtos N]
// Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes
// and drops a database of its own.
#include "apoio/banco_bench.h"
#include "products/ferramentas/inventario.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>
#include <functional>

namespace {

// Prepares a migrated database of generated products, then times three steps in a fixed order: the
// floor update, a first stock snapshot and a second one that finds the first one's rows. Results
// are printed only after all three have finished, together with the row count of
// inventario_periodico. The "adm" connection stays registered from creation to drop, whereas
// "bench" must be closed and removed before the drop. Errors thrown by the work set exit code 1
// and still reach that cleanup.
QSqlDatabase conectaInventario(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
    db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
    db.setPassword(qEnvironmentVariable("QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) {
        std::fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

// Same idea as a stopwatch around f, in seconds: 250,000,000 ns gives 0.25. The cast makes the
// division's floating type explicit.
double segundosInventario(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int produtos = 100000;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--produtos")) produtos = a[i + 1].toInt();
    const QString banco = QStringLiteral("bench_inventario_%1").arg(QCoreApplication::applicationPid());
    {
        // This handle ends with its block, but the connection remains registered as "adm" and is
        // fetched again by name for the drop.
        QSqlDatabase adm = conectaInventario(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        QSqlDatabase db = conectaInventario(QStringLiteral("bench"), banco);
        {
            // Check and migration run while trava exists; closing the block destroys it before the
            // products are loaded.
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        // Every tenth product is inactive, so 100,000 products leave 90,000 active ones for the
        // snapshot. The statistics are refreshed here, outside the timed steps.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, ativo) "
                                           "SELECT g, 'PRODUTO ' || g, 'UN', g % 50, 1.5, 3, g % 10 <> 0 FROM "
                                           "generate_series(1, %1) g; ANALYZE produtos")
                                .arg(produtos),
                            db);
        const double piso = segundosInventario([&] { funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = estoque"), db); });
        // The first call must come before the second: it starts with no rows for the day, while
        // the next one has a full set to replace.
        const double primeiro = segundosInventario([&] { ferramentas::SalvarEstoqueAtual(db); });
        const double segundo = segundosInventario([&] { ferramentas::SalvarEstoqueAtual(db); });
        // The count has no date filter, which works because the database is new and holds only
        // these two snapshots. With 90,000 active products, a replaced day shows 90,000 rows, and
        // a day written twice would show 180,000.
        const int linhas = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM inventario_periodico"), {}, db).toInt();
        std::printf("produtos: %d, linhas da posição: %d\n", produtos, linhas);
        std::printf("piso (UPDATE produtos SET estoque = estoque): %.3f s\n", piso);
        std::printf("posição do estoque: %.3f s (%.2f x o piso); substituída no mesmo dia: %.3f s (%.2f x)\n", primeiro,
                    primeiro / piso, segundo, segundo / piso);
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    // Removal also closes the connection if an exception skipped the close above, so no session of
    // this process blocks the drop.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        // The drop goes through the connection to the postgres database, since a session cannot
        // drop the database it is connected to.
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
