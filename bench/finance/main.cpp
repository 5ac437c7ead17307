// Speed of the receivables.
//   bench_finance [--titulos N]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, and prints:
//  - the stored interest computation of N open titles (100,000 by default): rows/s and round trips,
//    beside the floor, one UPDATE ... FROM unnest of the same values;
//  - a 500-title account opened at the counter (read and valued), beside its bare SELECT;
//  - the round trips of a receipt of 10 titles (none per title beyond its own writes).
#include "apoio/apoio_bench.h"
#include "cash/contexto_caixa.h"
#include "cash/recebimento/conta.h"
#include "finance/receivables/atualiza_contas.h"
#include "sales/receipts/recebe_conta.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <cstdio>

namespace {

void sql(QSqlDatabase db, const QString& s) { funcoes::ExecuteSQL(s, db); }

}  // namespace

// The steps feed one another: the floor writes back the values the measured computation left in
// receber, and the receipt settles titles from the account opened just before it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 100000;
    const QStringList args = app.arguments();
    // Without a number after --titulos the default count stays.
    if (const qsizetype i = args.indexOf(QStringLiteral("--titulos")); i >= 0 && i + 1 < args.size())
        n = args[i + 1].toInt();
    funcoes::vParametrosEstacao = QStringLiteral("1");
    const QString banco = QStringLiteral("bench_finance_%1").arg(QCoreApplication::applicationPid());
    {
        // This connection stays registered as "adm" after the block and is used again for the
        // drop.
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        sql(adm, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                     .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))));
    }
    // A fixed day, the same one the inserted due dates count back from, so the days overdue do not
    // change with the date of the run.
    const QDate hoje(2026, 3, 31);
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        // The N titles are dealt over clients 2 to 1001, about 100 each by default, from 0 to 89
        // days overdue: g = 1 goes to client 3, one day overdue, at 10 + 1/7. Client 5000 gets 500
        // titles of its own, 0 to 59 days overdue and worth 20 to 32 each, for the account and the
        // receipt.
        sql(db, QStringLiteral("INSERT INTO grupos_clientes (codigo, nome) VALUES (1, 'GRUPO'); INSERT INTO clientes "
                               "(codigo, nome, codigo_grupo) SELECT g, 'CLIENTE ' || g, 1 FROM generate_series(2, 1001) g; "
                               "INSERT INTO receber (codigo_cliente, vencimento, documento_vendas, abc, valor, recebido) "
                               "SELECT 2 + g % 1000, DATE '2026-03-31' - (g % 90), g, '1/1', 10 + (g % 997) / 7.0, 'N' "
                               "FROM generate_series(1, %1) g; INSERT INTO clientes (codigo, nome) VALUES (5000, 'CONTA "
                               "GRANDE'); INSERT INTO receber (codigo_cliente, vencimento, documento_vendas, abc, valor, "
                               "recebido) SELECT 5000, DATE '2026-03-31' - (g % 60), g, '1/1', 20 + g % 13, 'N' FROM "
                               "generate_series(1, 500) g; ANALYZE receber")
                    .arg(n));
        // With 0 to 89 days overdue, the titles fall on both sides of the 5 and the 10 days set
        // here.
        Financeiro::RegraJuros regra;
        regra.jurosMensal = Decimal::fromString(QStringLiteral("3"));
        regra.jurosMulta = Decimal::fromString(QStringLiteral("2"));
        regra.diasCarencia = 5;
        regra.diasCarenciaMulta = 10;

        // Read before the clock starts, so this query is in neither the time nor the trips.
        const auto clientes = ContasReceber::ClientesParaAtualizar(db, std::nullopt);
        QElapsedTimer t;
        int linhas = 0;
        t.start();
        // ViagensDe runs the lambda and returns its round trips, while the number of titles comes
        // out through the captured linhas. The floor is measured through the same helper, so its
        // cost weighs on both times.
        const int viagens = qvrbench::ViagensDe(db, [&] { linhas = ContasReceber::AtualizaContas(db, clientes, regra, hoje); });
        const double ms = t.nsecsElapsed() / 1e6;
        // The rate divides by seconds: 100,000 titles in 2,000 ms print as 50,000 a second.
        std::printf("juros gravados: %d títulos em %.1f ms (%.0f títulos/s), %d viagens\n", linhas, ms,
                    linhas / (ms / 1000), viagens);
        // The floor: the same values in one statement.
        QStringList l, d, v, j;
        {
            QSqlQuery q(db);
            // Numerics arrive as text instead of passing through a double, so the floor writes
            // back the digits that were stored.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            funcoes::Executa(q, QStringLiteral("SELECT lancamento, tmp_dias::int, tmp_valor, tmp_juros FROM receber WHERE "
                                               "codigo_cliente <= 1000"));
            while (q.next()) {
                l << q.value(0).toString();
                d << q.value(1).toString();
                v << q.value(2).toString();
                j << q.value(3).toString();
            }
        }
        // Builds an array literal such as {1,2,3}. The elements need no quotes because they are
        // integers and numerics.
        const auto arr = [](const QStringList& s) { return u'{' + s.join(u',') + u'}'; };
        t.restart();
        const int viagensPiso = qvrbench::ViagensDe(db, [&] {
            // The values equal those already stored, yet PostgreSQL still writes a new version of
            // each row, so the floor does real write work. Joining the arrays into text happens
            // inside the timed call and counts too.
            funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET tmp_dias = u.d, tmp_valor = u.v, tmp_juros = u.j FROM "
                                               "unnest(CAST(:pL AS integer[]), CAST(:pD AS integer[]), CAST(:pV AS "
                                               "numeric[]), CAST(:pJ AS numeric[])) AS u(l, d, v, j) WHERE "
                                               "receber.lancamento = u.l"),
                                {{QStringLiteral(":pL"), arr(l)},
                                 {QStringLiteral(":pD"), arr(d)},
                                 {QStringLiteral(":pV"), arr(v)},
                                 {QStringLiteral(":pJ"), arr(j)}},
                                db);
        });
        const double msPiso = t.nsecsElapsed() / 1e6;
        std::printf("piso (um UPDATE ... FROM unnest): %lld títulos em %.1f ms (%.0f títulos/s), %d viagens; razão %.2f\n",
                    static_cast<long long>(l.size()), msPiso, l.size() / (msPiso / 1000), viagensPiso, ms / msPiso);

        // A 500-title account at the counter, beside its bare SELECT.
        std::vector<RecebimentoConta::Titulo> conta;
        t.restart();
        // Each of the 20 passes reads the account afresh and values it, and the time is averaged.
        // The last pass leaves conta filled for the receipt below.
        for (int i = 0; i < 20; ++i) {
            conta = RecebimentoConta::LerTitulos(db, 5000);
            RecebimentoConta::CalculaTitulos(conta, regra, hoje, true);
        }
        const double msConta = t.nsecsElapsed() / 1e6 / 20;
        t.restart();
        for (int i = 0; i < 20; ++i) {
            QSqlQuery q(db);
            funcoes::Executa(q, QStringLiteral("SELECT * FROM receber WHERE codigo_cliente = :c AND recebido = 'N' ORDER BY "
                                               "vencimento, documento, abc"),
                             {{QStringLiteral(":c"), 5000}});
            // Steps through the rows without taking any value, so the floor holds no conversion
            // into titles.
            while (q.next()) {
            }
        }
        const double msSelect = t.nsecsElapsed() / 1e6 / 20;
        std::printf("conta de %zu títulos aberta em %.2f ms; SELECT puro %.2f ms\n", conta.size(), msConta, msSelect);

        // A receipt of 10 titles.
        const int caixa = funcoes::ValorSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao) VALUES "
                                                           "(:d, 1, 'N', 1) RETURNING numero"),
                                            {{QStringLiteral(":d"), hoje}}, db)
                              .toInt();
        // The titles must be marked first: Marcados and TotalizaContas below both work from conta
        // as it stands after this loop.
        for (size_t i = 0; i < 10; ++i) RecebimentoConta::BaixarTotal(conta[i]);
        RecebimentoConta::PedidoRecebimento p;
        p.estacao = 1;
        p.numeroCaixa = caixa;
        p.hoje = hoje;
        p.hora = QTime(10, 0);
        p.codigoCliente = 5000;
        p.nomeCliente = QStringLiteral("CONTA GRANDE");
        p.titulos = RecebimentoConta::Marcados(conta);
        // The whole amount received is paid in cash, so total and dinheiro are the same figure.
        p.pagamento.total = p.pagamento.dinheiro = RecebimentoConta::TotalizaContas(conta).recebido;
        // The clock restarts once the request is complete, leaving the till's insert and the
        // marking out of the receipt's time.
        t.restart();
        const int viagensRecibo = qvrbench::ViagensDe(db, [&] { RecebimentoConta::RecebeConta(db, p); });
        std::printf("recebimento de 10 títulos: %.2f ms, %d viagens\n", t.nsecsElapsed() / 1e6, viagensRecibo);
        db.close();
    }
    // Comes after the block so that no handle to the connection is alive. The server would refuse
    // the drop below while a session was still open on the clone.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        sql(adm, QStringLiteral("DROP DATABASE %1").arg(banco));
    }
    return 0;
}
