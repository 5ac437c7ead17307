// Speed of the restaurant tables and of the agenda's day.
//   bench_orders_tables [--vezes N]
// 200 tables; 7 other stations refresh the map every 2 s and 4 enter items on their own tables while
// this one measures: the map refresh (aim: 1 round trip, p95 < 10 ms) and an item typed by code
// (aim: <= 3 round trips, p95 within 1.5 times its own statements sent bare, one by one). Then two
// stations claim the pending department tickets at once: each item claimed exactly once. Last, a day
// of 288 slots for 20 repetitions (aim: 1 round trip, within 1.2 times the raw INSERT … SELECT): the
// day opened new, beside its statements sent bare and beside the INSERT alone; the same day opened
// again (its rows read), and what making the day adds to that beside the INSERT.
// Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes
// and drops a database of its own.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "orders/agenda/agenda.h"
#include "orders/tables/comandas_mesa.h"
#include "orders/tables/itens_mesa.h"
#include "orders/tables/mesas.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Tempos {
    double p50 = 0, p95 = 0;
};

Tempos Resumo(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 95 / 100)]};
}

double Cronometrar(const std::function<void()>& fn)
{
    QElapsedTimer r;
    r.start();
    fn();
    return r.nsecsElapsed() / 1e6;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

orders::mesas::ServicosItens ServicosBench()
{
    orders::mesas::ServicosItens s;
    s.hoje = [] { return QDate::currentDate(); };
    s.liberarGerente = [] { return false; };
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int vezes = 200;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--vezes")) vezes = std::max(qvrbench::Curto(20, 5), a[i + 1].toInt());
    platform::ScriptedMessageBox caixas;  // nothing is shown
    funcoes::vParametrosEstacao = QStringLiteral("1");
    const QString banco = QStringLiteral("bench_mesas_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        using namespace orders::mesas;
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        {
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        funcoes::ExecuteSQL(QStringLiteral(
                                "INSERT INTO produtos (codigo, nome, un, estoque, ativo, tipo, preco_vista, custo, "
                                "codigo_departamento) SELECT g, 'PRODUTO ' || g, 'UN', 1000000, true, 'P', 10, 4, 5 + g % 2 "
                                "FROM generate_series(1, 1000) g;"
                                "INSERT INTO vendedores (codigo, nome) SELECT g, 'VENDEDOR ' || g FROM generate_series(1, 20) g;"
                                "DELETE FROM parametros_venda WHERE estacao = 1;"
                                "INSERT INTO parametros_venda (estacao, permitir_produto_sem_estoque) VALUES (1, 'S');"
                                "DELETE FROM parametros_gerais_movimento WHERE estacao = 1;"
                                "INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento) VALUES (1, 'A')"),
                            db);
        const QDateTime agora = QDateTime::currentDateTime();
        CriarMesas(db, 200, agora);

        // The item's statements, recorded before the other stations start: the recording hears every
        // connection of the process, and the floor must replay this station's statements only.
        ItensMesa itensBench(db, 200, DestinoMesa(), ServicosBench());
        int codigoItem = 0;
        const auto digitar = [&](int pk) { itensBench.Produto(pk, QString::number(++codigoItem % 1000 + 1)); };
        digitar(itensBench.NovoItem());  // the statements prepared once per connection
        const int pkGravado = itensBench.NovoItem();
        const auto instrucoesItem = qvrbench::Gravar([&] { digitar(pkGravado); });

        // The other stations, each on a connection of its own.
        std::atomic<bool> parar{false};
        std::atomic<int> itensDigitados{0};
        std::vector<std::thread> estacoes;
        for (int e = 0; e < 7; ++e)
            estacoes.emplace_back([&, e] {
                QSqlDatabase c = qvrbench::Conectar(QStringLiteral("mapa_%1").arg(e), banco);
                while (!parar) {
                    EstadosMesas(c, 200);
                    for (int k = 0; k < 40 && !parar; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            });
        for (int e = 0; e < 4; ++e)
            estacoes.emplace_back([&, e] {
                QSqlDatabase c = qvrbench::Conectar(QStringLiteral("itens_%1").arg(e), banco);
                ItensMesa itens(c, 10 + e, DestinoMesa(), ServicosBench());
                int k = 0;
                while (!parar) {
                    itens.Produto(itens.NovoItem(), QString::number(++k % 1000 + 1));
                    ++itensDigitados;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        std::printf("%-34s %9s %9s %9s %12s\n", "", "p50 ms", "p95 ms", "viagens", "piso p50 ms");
        {
            EstadosMesas(db, 200);  // the statement prepared once per connection
            const int viagens = qvrbench::ViagensDe(db, [&] { EstadosMesas(db, 200); });
            std::vector<double> t;
            for (int i = 0; i < vezes; ++i) {
                t.push_back(Cronometrar([&] { EstadosMesas(db, 200); }));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            const Tempos r = Resumo(t);
            std::printf("%-34s %9.2f %9.2f %9d %12s  (alvo: 1 viagem, p95 < 10 ms)\n", "mapa de 200 mesas", r.p50, r.p95,
                        viagens, "-");
        }
        {
            int pk = itensBench.NovoItem();
            const int viagens = qvrbench::ViagensDe(db, [&] { digitar(pk); });
            std::vector<double> t, pisos;  // item and floor in turn, under the same load, as many times
            int falhas = 0;
            for (int i = 0; i < vezes; ++i) {
                pk = itensBench.NovoItem();
                t.push_back(Cronometrar([&] { digitar(pk); }));
                // committed as the item is; the replay writes the recorded line again with the values
                // it holds, so it leaves nothing to clean
                const double p = qvrbench::PisoInstrucoes(db, instrucoesItem, qvrbench::FimPiso::Confirma);
                if (p < 0) ++falhas;
                else pisos.push_back(p);
            }
            if (pisos.empty()) throw std::runtime_error("o piso do item falhou em todas as vezes");
            const Tempos r = Resumo(t);
            const Tempos piso = Resumo(pisos);
            std::printf("%-34s %9.2f %9.2f %9d %12.2f  (piso p95 %.2f de %d instruções, %d falhas; razão dos p95 %.2f; "
                        "alvo: <= 3 viagens, <= 1,5)\n",
                        "item por código", r.p50, r.p95, viagens, piso.p50, piso.p95, int(instrucoesItem.size()), falhas,
                        r.p95 / piso.p95);
        }
        parar = true;
        for (std::thread& t : estacoes) t.join();
        std::printf("%-34s %9d\n", "itens digitados pelas estações", int(itensDigitados));

        {
            // Two stations claim the pending tickets of both departments at once.
            const int pendentes = funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE imprimir AND qtd > 0 "
                                                                   "AND NOT COALESCE(excluido, false)"),
                                                    {}, db)
                                      .toInt();
            std::mutex m;
            std::multiset<int> vistos;
            std::vector<std::thread> duas;
            for (int e = 0; e < 2; ++e)
                duas.emplace_back([&, e] {
                    QSqlDatabase c = qvrbench::Conectar(QStringLiteral("comanda_%1").arg(e), banco);
                    for (;;) {
                        int achados = 0;
                        for (int dep : {5, 6}) {
                            const auto v = ReivindicarItens(c, dep, 0);
                            achados += int(v.size());
                            std::lock_guard<std::mutex> g(m);
                            for (const ItemComanda& i : v) vistos.insert(i.pk);
                        }
                        if (achados == 0) break;
                    }
                });
            for (std::thread& t : duas) t.join();
            int repetidos = 0;
            for (auto it = vistos.begin(); it != vistos.end(); it = vistos.upper_bound(*it))
                repetidos += int(vistos.count(*it)) - 1;
            std::printf("%-34s %9d pendentes, %d reivindicados, %d repetidos  (alvo: todos, 0 repetidos)\n",
                        "comandas por duas estações", pendentes, int(vistos.size()), repetidos);
        }
        {
            using namespace orders::agenda;
            QDate d(2027, 1, 1);
            const auto abrir = [&](const QDate& dia) { AbrirDia(db, 1, QStringLiteral("VENDEDOR 1"), dia, 5, 20); };
            const int viagens = qvrbench::ViagensDe(db, [&] { abrir(d); });
            std::vector<double> t;
            const int n = std::max(qvrbench::Curto(20, 5), vezes / 5);
            // The floors: the day's statements as recorded, and the INSERT … SELECT alone, each sent
            // bare on a day that has no row (committed as the day is), in turn with the program's day, so that
            // the load is the same for all three.
            const QDate x(2030, 1, 1);
            const auto instrucoes = qvrbench::Gravar([&] { abrir(x); });
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM agenda WHERE data = '2030-01-01'"), db);
            // the bare INSERT … SELECT of the day's rows, with the parameters the day sent (the day
            // itself reads its rows back from the same statement)
            std::vector<qvrbench::Instrucao> insercao;
            for (const auto& i : instrucoes)
                if (i.sql.contains(QLatin1String("generate_series")))
                    insercao.push_back(
                        {QStringLiteral("INSERT INTO agenda (data, hora, codigo_vendedor, nome_vendedor) SELECT $1::date, time "
                                        "'07:00' + make_interval(mins => s * $4::integer), $2::integer, $3 FROM "
                                        "generate_series(0, $5::integer - 1) s CROSS JOIN generate_series(1, $6::integer) r "
                                        "WHERE NOT EXISTS (SELECT 1 FROM agenda WHERE data = $1::date AND codigo_vendedor = "
                                        "$2::integer) ORDER BY s, r"),
                         i.parametros, true});
            std::vector<double> pisoTodas, pisoInsercao;
            // the rows a committed floor wrote, taken away untimed so the next floor meets the day empty
            const auto limpar = [&] {
                if ((!pisoTodas.empty() && pisoTodas.back() < 0) || (!pisoInsercao.empty() && pisoInsercao.back() < 0))
                    throw std::runtime_error("piso do dia");
                if (!qvrbench::Executar(db, QStringLiteral("DELETE FROM agenda WHERE data = '2030-01-01'")))
                    throw std::runtime_error("limpeza do piso do dia");
            };
            for (int i = 0; i < n; ++i) {
                d = d.addDays(1);
                t.push_back(Cronometrar([&] { abrir(d); }));
                pisoTodas.push_back(qvrbench::PisoInstrucoes(db, instrucoes, qvrbench::FimPiso::Confirma));
                limpar();
                pisoInsercao.push_back(qvrbench::PisoInstrucoes(db, insercao, qvrbench::FimPiso::Confirma));
                limpar();
            }
            std::vector<double> reaberto;  // a day already made: the lock, an insert of nothing, the rows
            for (int i = 0; i < n; ++i) reaberto.push_back(Cronometrar([&] { abrir(d); }));
            const Tempos r = Resumo(t);
            const double pi = Mediana(pisoInsercao);
            const double pt = Mediana(pisoTodas);
            std::printf("%-34s %9.2f %9.2f %9d %12.2f  (razão p50/INSERT %.2f; as %d instruções soltas, com as linhas "
                        "lidas, %.2f ms, razão %.2f; alvo: 1 viagem, <= 1,2)\n",
                        "dia da agenda, 288 x 20", r.p50, r.p95, viagens, pi, pi > 0 ? r.p50 / pi : 0.0,
                        int(instrucoes.size()), pt, pt > 0 ? r.p50 / pt : 0.0);
            const Tempos ra = Resumo(reaberto);
            std::printf("%-34s %9.2f %9.2f  (a trava, uma inserção de nada e as linhas lidas)\n", "o mesmo dia reaberto",
                        ra.p50, ra.p95);
            // what making the day adds to reading it, beside the INSERT alone
            std::printf("%-34s %9.2f %9s %9s %12.2f  (razão %.2f; alvo: <= 1,2)\n", "dia feito, menos o dia reaberto",
                        r.p50 - ra.p50, "-", "-", pi, pi > 0 ? (r.p50 - ra.p50) / pi : 0.0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    for (const QString& n : QSqlDatabase::connectionNames())
        if (n != QLatin1String("adm")) QSqlDatabase::removeDatabase(n);
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        qvrbench::ApagarBanco(adm, banco);
    }
    return status;
}
