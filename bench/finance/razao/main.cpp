// Speed of the bank ledger.
//   bench_finance_razao [--lancamentos N]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, gives one
// account N settled entries over a year and prints, each in its own transaction under the
// account's row lock: a credit dated before all of them (every running balance moves) and the
// deletion of that first entry (the walk back); beside them the floor, the bare window UPDATE of the
// same rows sent alone through libpq, and the balance checked against the ledger's rule.
#include "apoio/apoio_bench.h"
#include "cash/contas/razao_banco.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

void sqlRazao(QSqlDatabase db, const QString& s) { funcoes::ExecuteSQL(s, db); }

// One change of the ledger in its transaction: the account locked, the change, the walk from `desde`.
double emTransacaoRazao(QSqlDatabase db, int* viagens, const std::function<void()>& mudar, const QDate& desde)
{
    QElapsedTimer t;
    t.start();
    *viagens = qvrbench::ViagensDe(db, [&] {
        funcoes::EmTransacao(db, [&] {
            Financeiro::TravarContasBanco(db, {1});
            mudar();
            Financeiro::RecalcularRazao(db, 1, desde);
        });
    });
    return t.nsecsElapsed() / 1e6;
}

// The floor: the same window UPDATE writing every row, one statement, no check before it.
double pisoRazao(QSqlDatabase db)
{
    const char* sql =
        "WITH mov AS (SELECT l.codigo, l.data, l.data_baixa, CASE WHEN l.baixa = 'S' AND l.debito_credito = 'D' THEN -l.valor "
        "WHEN l.baixa = 'S' AND l.debito_credito = 'C' THEN l.valor ELSE 0 END AS efeito FROM lancamentos_banco l "
        "WHERE l.codigo_conta = 1 AND NOT COALESCE(l.excluido, FALSE)), "
        "corrido AS (SELECT codigo, efeito, 1000 + SUM(efeito) OVER (ORDER BY data, data_baixa, codigo ROWS BETWEEN UNBOUNDED "
        "PRECEDING AND CURRENT ROW) AS depois FROM mov) "
        "UPDATE lancamentos_banco l SET saldo_anterior = c.depois - c.efeito + 0.01, saldo_contabil = c.depois + 0.01, "
        "saldo_bancario = c.depois + 0.01 FROM corrido c WHERE l.codigo = c.codigo";
    PGconn* pg = qvrbench::Handle(db);
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexec(pg, "BEGIN");
    PQclear(r);
    r = PQexec(pg, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "piso: %s\n", PQerrorMessage(pg));
        std::exit(2);
    }
    PQclear(r);
    r = PQexec(pg, "COMMIT");
    PQclear(r);
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 50000;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--lancamentos")); i >= 0 && i + 1 < args.size())
        n = args[i + 1].toInt();
    const QString banco = QStringLiteral("bench_razao_%1").arg(QCoreApplication::applicationPid());
    int status = 0;
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        sqlRazao(adm, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                          .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))));
    }
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        // credits of 10,00 and debits of 7,00 alternating, a few a day through 2025, settled
        sqlRazao(db, QStringLiteral("INSERT INTO contas (codigo, nome_conta, nome_banco, saldo_incial, saldo_atual) VALUES (1, "
                                    "'CONTA BENCH', 'BANCO', 1000, 1000); "
                                    "INSERT INTO lancamentos_banco (codigo_conta, nome_conta, data, data_cheque, historico, "
                                    "debito_credito, baixa, valor, data_baixa) SELECT 1, 'CONTA BENCH', DATE '2025-01-02' + (g * 364 / "
                                    "%1), DATE '2025-01-02', 'LANC ' || g, CASE WHEN g % 2 = 0 THEN 'C' ELSE 'D' END, 'S', CASE "
                                    "WHEN g % 2 = 0 THEN 10 ELSE 7 END, TIMESTAMP '2025-01-02 08:00' + g * INTERVAL '1 second' "
                                    "FROM generate_series(1, %1) g; ANALYZE lancamentos_banco")
                         .arg(n));
        funcoes::EmTransacao(db, [&] {
            Financeiro::TravarContasBanco(db, {1});
            Financeiro::RecalcularRazao(db, 1, QDate(2025, 1, 1));
        });

        // a credit of 100,00 dated before every entry: every running balance moves
        int viagens = 0;
        const QDate antes(2024, 12, 31);
        const double msAntes = emTransacaoRazao(
            db, &viagens,
            [&] {
                sqlRazao(db, QStringLiteral("INSERT INTO lancamentos_banco (codigo_conta, nome_conta, data, data_cheque, historico, "
                                            "debito_credito, baixa, valor, data_baixa) VALUES (1, 'CONTA BENCH', DATE '2024-12-31', "
                                            "DATE '2024-12-31', 'RETROATIVO', 'C', 'S', 100, TIMESTAMP '2024-12-31 09:00')"));
            },
            antes);
        std::printf("lançamento retroativo antes de %d baixados: %.1f ms sob a trava, %d viagens\n", n, msAntes, viagens);
        const QString esperado = funcoes::ValorSQL(QStringLiteral("SELECT CAST(1000 + 100 + SUM(CASE debito_credito WHEN 'C' THEN valor "
                                                                  "ELSE -valor END) AS TEXT) FROM lancamentos_banco WHERE "
                                                                  "historico <> 'RETROATIVO'"),
                                                   {}, db)
                                     .toString();
        const QString saldo =
            funcoes::ValorSQL(QStringLiteral("SELECT CAST(saldo_atual AS TEXT) FROM contas WHERE codigo = 1"), {}, db).toString();
        if (saldo != esperado) {
            std::fprintf(stderr, "saldo da conta %s, a regra dá %s\n", qPrintable(saldo), qPrintable(esperado));
            status = 1;
        }
        std::printf("  saldo da conta %s (regra: %s); último saldo corrido %s\n", qPrintable(saldo), qPrintable(esperado),
                    qPrintable(funcoes::ValorSQL(QStringLiteral("SELECT CAST(saldo_contabil AS TEXT) FROM lancamentos_banco ORDER BY "
                                                                "data DESC, data_baixa DESC, codigo DESC LIMIT 1"),
                                                 {}, db)
                                   .toString()));

        // the same entry deleted as the desk deletes it, by its key: every balance moves back
        const QString retroativo =
            funcoes::ValorSQL(QStringLiteral("SELECT codigo FROM lancamentos_banco WHERE historico = 'RETROATIVO'"), {}, db).toString();
        const double msExclui = emTransacaoRazao(
            db, &viagens,
            [&] {
                sqlRazao(db, QStringLiteral("UPDATE lancamentos_banco SET excluido = TRUE, data_excluido = now() WHERE codigo = %1")
                                     .arg(retroativo));
            },
            antes);
        std::printf("o mesmo excluído: %.1f ms sob a trava, %d viagens\n", msExclui, viagens);

        const double msPiso = pisoRazao(db);
        std::printf("piso (o UPDATE da janela, sozinho, todas as linhas): %.1f ms; razão %.2f e %.2f; meta: menos de 1000 ms\n",
                    msPiso, msAntes / msPiso, msExclui / msPiso);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        sqlRazao(adm, QStringLiteral("DROP DATABASE %1").arg(banco));
    }
    return status;
}
