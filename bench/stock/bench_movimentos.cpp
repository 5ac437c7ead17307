// Speed of the stock tools' set postings.
//   bench_stock_movimentos [--produtos N]
// On N generated products (default 100,000): the floor "UPDATE produtos SET estoque = estoque"
// over every row, then a count finalised with a fifth of the products counted, the price update
// of every product and a bulk change of half of them. Each posting runs in one transaction that
// takes its row locks first, so its time is also how long it holds them; the ratio to the floor
// is printed beside it. Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER,
// QVR_TEST_PGPASSWORD; makes and drops a database of its own.
#include "apoio/banco_bench.h"
#include "products/movimentos/alteracao_grupo.h"
#include "products/movimentos/inventario.h"
#include "products/movimentos/reajuste.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>
#include <functional>

namespace {

// Connects twice under separate names: "adm" on the postgres database creates and finally drops
// the bench database, and "bench" works inside it. main builds the schema, fills produtos, times
// the floor update and then passes each posting through milissegundos to a printer that divides by
// that floor. The postings run one after another on the same rows, so each meets the table as the
// previous one left it. A connection that cannot be opened ends the process with code 2, while an
// exception from the work yields code 1 after the drop.
QSqlDatabase conectaEstoque(const QString& nome, const QString& banco)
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

// Wall-clock time of one call, taken in nanoseconds and divided by 1e6, so 2,500,000 ns gives 2.5.
// An exception in f passes through and no time is returned.
double milissegundos(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int produtos = 100000;
    const QStringList a = app.arguments();
    // The bound i + 1 < size makes a trailing --produtos without a value leave the default in
    // place. Text that is not a number converts to 0 and is raised to 10, which still gives 2
    // counted products and 5 in group 1.
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--produtos")) produtos = std::max(10, a[i + 1].toInt());
    // The process id in the name keeps runs going at the same time on one server from sharing a
    // database.
    const QString banco = QStringLiteral("bench_estoque_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = conectaEstoque(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        QSqlDatabase db = conectaEstoque(QStringLiteral("bench"), banco);
        {
            // The lock object lives to the end of this block, so it covers both the check and the
            // migration and is gone before the rows are inserted.
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        // The modulo signs are followed by a space, so arg() replaces only %1. Product 53, for
        // example, gets stock 3, price 14, juros 2 and group 1. ANALYZE gives the planner
        // statistics for the rows just loaded.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, juros, ativo, "
                                           "codigo_grupo) SELECT g, 'PRODUTO ' || g, 'UN', g % 50, 1, 10 + g % 7, g % 3, true, "
                                           "g % 2 FROM generate_series(1, %1) g; ANALYZE produtos")
                                .arg(produtos),
                            db);
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        const UFuncoesProdutos::Sessao sessao{QStringLiteral(" bench"), 1, QStringLiteral("bench")};
        // PostgreSQL writes a new version of each row even though the value stays the same, which
        // makes this a full-table write to compare with.
        const double piso = milissegundos([&] { funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = estoque"), db); });
        std::printf("%d produtos; piso UPDATE produtos SET estoque = estoque: %.1f ms\n", produtos, piso);
        const auto mostra = [&](const char* nome, double ms) {
            std::printf("%-44s %9.1f ms (travas durante a transação)  %5.2f x o piso\n", nome, ms, ms / piso);
        };

        movimentos::Inventario inventario(db, sessao);
        const int contagem = inventario.Programar(QStringLiteral("BENCH"), QDateTime::currentDateTime().addDays(-1));
        // Codes are g * 5, so 100,000 products give 20,000 items with codes 5, 10 up to 100,000.
        // Their stock is a multiple of 5 and the counted quantity is 3, so each counted product
        // differs from its stock.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO tab_programacao_inventario_itens (id_programacao_inventario, id, "
                                           "codigo_produto, qtd, id_usuario) SELECT :pID, g, g * 5, 3, 1 FROM generate_series(1, %1) g")
                                .arg(produtos / 5),
                            {{QStringLiteral(":pID"), contagem}}, db);
        mostra("finalização da contagem (1/5 contados)", milissegundos([&] { inventario.Finalizar(contagem); }));
        mostra("reajuste de preços (+1 %, todos)", milissegundos([&] {
                   movimentos::AplicarReajuste(db, sessao, movimentos::TipoReajuste::Percentual,
                                               movimentos::DirecaoReajuste::Acrescentar, Decimal::fromInt(1));
               }));
        movimentos::FiltroAlteracao filtro;
        filtro.grupo = 1;
        std::vector<qint64> chaves;
        // The keys are gathered before the clock starts, so reading the selection is not part of
        // the bulk change's time. Odd codes are in group 1: 50,000 of 100,000.
        for (const movimentos::LinhaAlteracao& l : movimentos::CarregarSelecao(db, filtro)) chaves.push_back(l.codigo);
        movimentos::AlteracoesProdutos alt;
        alt.custo = Decimal::fromString(QStringLiteral("2.5"));
        alt.ncm = QStringLiteral("22021000");
        mostra(qPrintable(QStringLiteral("alteração por grupo (%1 produtos)").arg(chaves.size())),
               milissegundos([&] { movimentos::AplicarAlteracoes(db, sessao, chaves, alt); }));
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    // The db handle belongs to the try block and is gone by now, also after an exception. Qt wants
    // no handle left when a connection is removed, and PostgreSQL refuses to drop a database that
    // still has sessions.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
