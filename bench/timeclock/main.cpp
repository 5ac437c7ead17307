// Speed of the time clock.
//   bench_timeclock [--funcionarios N]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, and prints:
//  - a month computed for N employees (200 by default) with two punched rows on 22 days each, in ms,
//    beside the floor: the run's own statements (its reads, the generated rows in one multi-row
//    insert, the results) sent one by one through bare libpq, committed per employee as the month is;
//  - the round trips per employee for a 28-day and a 31-day month (aim: the same, at most 8);
//  - the round trips of one punch from the number typed to the commit (aim: at most 6).
#include "apoio/apoio_bench.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"
#include "timeclock/apuracao/apuracao.h"
#include "timeclock/regras/marcacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <libpq-fe.h>

#include <map>
#include <vector>

#include <cstdio>

namespace {

void sql(QSqlDatabase db, const QString& s)
{
    funcoes::ExecuteSQL(s, db);
}

// Two punched rows on each weekday of the month, up to 22 days.
void punhar(QSqlDatabase db, int n, int ano, int mes)
{
    sql(db, QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, horai_real, horas_real) "
                           "select v, 'FUNC ' || v, d, p.i, p.f, p.s, p.i, p.f from generate_series(1, %1) v, "
                           "(select d::date from generate_series(make_date(%2, %3, 1), make_date(%2, %3, 1) + interval '1 month' "
                           "- interval '1 day', interval '1 day') d where extract(isodow from d) < 6 order by d limit 22) dias, "
                           "(values ('08:00:00', '12:00:00', 'A'), ('13:00:00', '17:00:00', 'P')) p(i, f, s)")
                .arg(n).arg(ano).arg(mes));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 200;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--funcionarios")); i >= 0 && i + 1 < args.size()) n = args[i + 1].toInt();
    const QString banco = QStringLiteral("bench_timeclock_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        sql(adm, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                     .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))));
    }
    int status = 0;
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        sql(db, QStringLiteral("insert into vendedores (codigo, nome, ativo, hora_entrada_antes, hora_entrada_sabado, "
                               "carga_horario_diaria, carga_horario_sabado, carga_horaria_mensal) select v, 'FUNC ' || v, 'S', "
                               "'08:00:00', '08:00:00', '08:00:00', '04:00:00', 176 from generate_series(1, %1) v; "
                               "insert into feriados (data, descricao) values ('2026-03-19', 'FERIADO'), ('2026-02-17', 'CARNAVAL')")
                    .arg(n));
        punhar(db, n, 2026, 2);
        punhar(db, n, 2026, 3);
        sql(db, QStringLiteral("analyze horas"));

        // The month, timed, with its statements recorded for the floor.
        int viagens31 = 0;
        QElapsedTimer t;
        std::vector<qvrbench::Instrucao> instrucoes;
        t.start();
        instrucoes = qvrbench::Gravar([&] {
            viagens31 = qvrbench::ViagensDe(db, [&] { ponto::ApurarMesBanco(db, 2026, 3, std::nullopt); });
        });
        const double ms = t.nsecsElapsed() / 1e6;
        // a second time, as the month is computed again
        t.start();
        ponto::ApurarMesBanco(db, 2026, 3, std::nullopt);
        const double ms2 = t.nsecsElapsed() / 1e6;
        // The month commits one transaction per employee (each opens with its advisory lock), and its
        // floor replays those transactions as they were recorded, the reads before the first outside
        // them as the month sends them. The replay writes again the rows the second run wrote, so
        // nothing is left to clean.
        const double piso = qvrbench::PisoInstrucoes(db, instrucoes, qvrbench::FimPiso::Confirma);
        if (piso < 0) status = 1;
        std::printf("mês de 31 dias, %d funcionários: %.1f ms (de novo: %.1f ms); piso (as mesmas instruções, libpq puro): %.1f ms; "
                    "razão %.2f (alvo: até 3)\n",
                    n, ms, ms2, piso, piso > 0 ? std::min(ms, ms2) / piso : 0.0);
        const int viagens28 = qvrbench::ViagensDe(db, [&] { ponto::ApurarMesBanco(db, 2026, 2, std::nullopt); });
        const double por28 = double(viagens28 - 2) / n, por31 = double(viagens31 - 2) / n;
        std::printf("viagens por funcionário: %.2f no mês de 28 dias, %.2f no de 31 (alvo: iguais, até 8); %zu instruções\n", por28,
                    por31, instrucoes.size());
        if (por28 != por31 || por31 > 8) status = 1;

        // One punch, from the number to the commit, on the server's clock.
        UFuncoesUsuarios::GravarSenhaIdentificadora(1, QStringLiteral("13579"), db);
        sql(db, QStringLiteral("update vendedores set hora_entrada_antes = '00:00:00', hora_entrada_sabado = '00:00:00' where codigo = 1; "
                               "delete from horas where codigo_vendedor = 1 and data = current_date"));
        platform::ScriptedMessageBox caixas;
        ponto::Ponto p(db, std::make_shared<ponto::RelogioBanco>(db));
        p.mostrar = [&caixas](const ponto::Marcacao&) { caixas.answer(true); };
        ponto::ResultadoPonto r = ponto::ResultadoPonto::Nada;
        t.start();
        const int viagensPonto = qvrbench::ViagensDe(db, [&] { r = p.Registrar(QStringLiteral("13579")); });
        std::printf("uma batida: %d viagens da senha ao commit (alvo: até 6), %.1f ms, %s\n", viagensPonto, t.nsecsElapsed() / 1e6,
                    r == ponto::ResultadoPonto::Confirmado ? "gravada" : "NÃO GRAVADA");
        if (viagensPonto > 6 || r != ponto::ResultadoPonto::Confirmado) status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        sql(adm, QStringLiteral("DROP DATABASE %1").arg(banco));
    }
    return status;
}
