// Speed of the detailed cash movement report.
//   bench_cash_reports [--vezes N]
// A month (31 days) of one station with 500 posted sales a day (a third each cash, debit, card in
// two instalments: about 330 instalments a day), each with its received receivable, and 100
// receipts a day settling them. For periods of 1 and 31 days: ms of the whole run (statements and
// the program's valuation of every row), its round trips counted from libpq's trace, and the floor:
// the same statements (the report's two and the due instalments and cheques) alone through
// PQexecParams. The database is a clone of the template (QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD, QVR_TEST_TEMPLATE), dropped at the end.
#include "apoio/apoio_bench.h"
#include "cash/relatorios/declaracoes_caixa.h"
#include "reports/declaracao.h"
#include "shell/funcoes_sql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A statement with its :names as $n and the values as text, run through libpq; ms.
double pisoCaixa(PGconn* c, const QString& sqlNomeado, const funcoes::Parametros& valores)
{
    // The lookbehind skips a colon that follows another colon or a word character, so the cast in
    // "x::date" and the time "10:30" stay as they are, while "= :pDe" is taken as a name.
    static const QRegularExpression nome(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QStringList vistos;
    QString sql;
    int de = 0;
    for (auto it = nome.globalMatch(sqlNomeado); it.hasNext();) {
        const auto m = it.next();
        const QString n = QLatin1Char(':') + m.captured(1);
        // A repeated name keeps its first position, since PQexecParams numbers its values from 1:
        // ":pDe, :pAte, :pDe" becomes "$1, $2, $1" with two values sent.
        if (!vistos.contains(n)) vistos << n;
        sql += sqlNomeado.mid(de, m.capturedStart() - de) + QLatin1Char('$') + QString::number(vistos.indexOf(n) + 1);
        de = m.capturedEnd();
    }
    sql += sqlNomeado.mid(de);
    std::vector<QByteArray> textos;
    for (const QString& n : vistos) {
        QVariant v;
        for (const auto& [k, x] : valores)
            if (k == n) v = x;
        // Dates go as ISO text, such as 2026-01-31, which the server reads the same way under any
        // DateStyle; the other values go as their plain text.
        textos.push_back(v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8() : v.toString().toUtf8());
    }
    // These pointers borrow the bytes held by textos, so that vector must be complete before they
    // are taken and must outlive the call.
    std::vector<const char*> p;
    for (const QByteArray& t : textos) p.push_back(t.constData());
    // The clock starts after the names are rewritten and the values turned into text, so the floor
    // does not pay for that preparation.
    QElapsedTimer t;
    t.start();
    // No parameter types are given, so the server infers each from where its $n stands. The call
    // returns with the whole result already in client memory, so the transfer of the rows is timed
    // too.
    PGresult* r = PQexecParams(c, sql.toUtf8().constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) std::fprintf(stderr, "piso: %s\n", PQresultErrorMessage(r));
    PQclear(r);
    return t.nsecsElapsed() / 1e6;
}

// Each sale adds up to 100: g = 3 is 110 in cash less 10 change, g = 1 is 40 in cash and 60 on
// debit, g = 2 is 40 in cash and 60 on credit, due as 30 after 15 days and 30 after 30. Integer
// division spreads the days: sales 1 to 500 fall on 1 January, 501 on the 2nd, 15500 on the 31st.
void preencher(QSqlDatabase db)
{
    // The order matters: receivables and instalments are selected from the sales, and caimov2
    // looks up each receivable's lancamento by its document. ANALYZE comes last, so the planner
    // has statistics for the new rows before anything is timed.
    funcoes::ExecuteSQL(
        QStringLiteral(
            "DELETE FROM parametros_cartao WHERE estacao = 1;"
            "INSERT INTO parametros_cartao (estacao, visa_debito_juro, visa_debito_dias_reembolso, master_debito_juro, "
            "master_debito_dias_reembolso, visa_credito_juro_avista, visa_credito_reembolso, master_credito_juro_avista, "
            "master_credito_reembolso) VALUES (1, 1.5, 1, 1.8, 1, 3, 30, 3.2, 30);"
            "INSERT INTO vendas1 (numero, documento, emissao, tipo, lancado, total, dinheiro, troco, cartao, tipo_cartao, "
            "tipo_cartao_credito, bandeira, antecipacao, estacao, codigo_cliente, nome_cliente) SELECT g, g, DATE '2026-01-01' + "
            "(g - 1) / 500, 'V', 'S', 100, CASE g % 3 WHEN 0 THEN 110 ELSE 40 END, CASE g % 3 WHEN 0 THEN 10 ELSE 0 END, CASE "
            "g % 3 WHEN 0 THEN 0 ELSE 60 END, CASE g % 3 WHEN 1 THEN 'D' ELSE 'C' END, CASE g % 3 WHEN 2 THEN 'P' ELSE 'V' END, "
            "CASE g % 2 WHEN 0 THEN 'V' ELSE 'M' END, 'N', 1, 1 + g % 200, 'CLIENTE ' || g % 200 FROM generate_series(1, 15500) g;"
            "INSERT INTO receber (documento, codigo_cliente, valor, recebido) SELECT numero, codigo_cliente, total, 'S' FROM vendas1 "
            "WHERE numero <= 15500;"
            "INSERT INTO vendas4 (numero, vencimento, valor) SELECT numero, emissao + 15 * k, 30 FROM vendas1, generate_series(1, "
            "2) k WHERE numero <= 15500 AND numero % 3 = 2;"
            "INSERT INTO caimov1 (lancamento, numero, data, operacao, codigo_cliente, nome_cliente, total, dinheiro, estornado, "
            "estacao) SELECT 500000 + g, 1, DATE '2026-01-01' + (g - 1) / 100, 'R', 1 + g % 200, 'CLIENTE', 50, 50, 'N', 1 FROM "
            "generate_series(1, 3100) g;"
            "INSERT INTO caimov2 (lancamento, documento, valor, lanc_receber) SELECT 500000 + g, g, 50, r.lancamento FROM "
            "generate_series(1, 3100) g JOIN receber r ON r.documento = g;"
            "ANALYZE"),
        db);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the QGuiApplication is built, which picks its platform then. Offscreen
    // lets the bench run without a display; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int vezes = 5;
    const QStringList a = app.arguments();
    // The loop stops one short of the end, so a trailing --vezes without a number is ignored. Text
    // that is not a number converts to 0 and is raised to 1, which keeps the medians from running
    // on an empty list.
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--vezes")) vezes = std::max(1, a[i + 1].toInt());
    // The process id keeps two benches running at once from claiming the same database name.
    const QString banco = QStringLiteral("bench_caixa_%1").arg(QCoreApplication::applicationPid());
    {
        // The "adm" connection stays registered after this block, and the drop at the end takes it
        // up again by name.
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))),
                            adm);
    }
    int status = 0;
    try {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        preencher(db);
        // Must come before achar, whose result is dereferenced at once.
        relatorios_caixa::RegistrarDeclaracoesCaixa();
        const relatorios::Declaracao& d = *relatorios::Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa2"));
        std::printf("%-6s %8s %10s %8s %10s %8s\n", "dias", "linhas", "run ms", "viagens", "piso ms", "razão");
        for (int dias : {1, 31}) {
            relatorios::ValoresFiltros v = relatorios::valoresPadrao(d, QDate(2026, 1, 31));
            v.de = QStringLiteral("01/01/2026");
            // For 31 days this gives "31/01/2026", in the same day/month/year text as the start.
            v.ate = QDate(2026, 1, dias).toString(QStringLiteral("dd/MM/yyyy"));
            v.valores[QStringLiteral("caixa")] = QStringLiteral("1");
            std::vector<double> corrida, piso;
            int viagens = 0, linhas = 0;
            // Runs vezes + 1 times: the default of 5 makes six passes and keeps five.
            for (int i = 0; i <= vezes; ++i) {  // the first run warms the plans and is not counted
                QTemporaryFile traco;
                // Opening creates the file and gives it a name. It is opened again through fopen
                // because PQtrace writes to a FILE*.
                traco.open();
                FILE* f = std::fopen(traco.fileName().toLocal8Bit().constData(), "w");
                PQtrace(qvrbench::Handle(db), f);
                // The flags go after PQtrace, which resets them when it starts a trace.
                PQsetTraceFlags(qvrbench::Handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
                QElapsedTimer t;
                t.start();
                const relatorios::Execucao e = relatorios::executarDeclaracao(d, db, v);
                const double ms = t.nsecsElapsed() / 1e6;
                // Tracing stops before the stream is closed, or libpq would go on writing to a
                // closed FILE. It also keeps the floor's statements out of the trip count.
                PQuntrace(qvrbench::Handle(db));
                std::fclose(f);
                // The floor: the report's statements and the instalments and cheques due, alone.
                double p = 0;
                for (const relatorios::ConsultaDecl& c : d.variantes.front().consultas) {
                    const relatorios::MontadorConsulta m = relatorios::montar(d, c, v);
                    p += pisoCaixa(qvrbench::Handle(db), m.sql(), m.parametros());
                }
                const funcoes::Parametros periodo{{QStringLiteral(":pDe"), QDate(2026, 1, 1)}, {QStringLiteral(":pAte"), QDate(2026, 1, dias)}};
                for (const char* t4 : {"vendas4", "vendas5"})
                    p += pisoCaixa(qvrbench::Handle(db),
                                   QStringLiteral("SELECT numero, valor FROM %1 WHERE vencimento BETWEEN :pDe AND :pAte").arg(QLatin1String(t4)),
                                   periodo);
                // The skip comes after the floor has run too, so both sides are warmed before
                // their first counted pass.
                if (i == 0) continue;
                corrida.push_back(ms);
                piso.push_back(p);
                // The trace must be read inside this pass, because the temporary file is deleted
                // when traco goes out of scope.
                viagens = qvrbench::ViagensDoRastro(traco.fileName());
                linhas = e.dados.front()->quantidade();
            }
            // Sorts its own copy and takes the middle: index 2 of 5 samples, or the upper of the
            // two middle ones when the count is even.
            const auto mediana = [](std::vector<double> x) {
                std::sort(x.begin(), x.end());
                return x[x.size() / 2];
            };
            const double mc = mediana(corrida), mp = mediana(piso);
            std::printf("%-6d %8d %10.1f %8d %10.1f %8.2f\n", dias, linhas, mc, viagens, mp, mc / mp);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    // By now db has gone out of scope, so the connection can be removed. That ends its session,
    // and the server refuses to drop a database that still has one. An exception caught above also
    // passes through here, so the clone is dropped then as well.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
