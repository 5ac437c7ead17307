// Speed of the sale posting.
//   bench_sale_posting [--vendas N] [--itens I]
//   bench_sale_posting --estacoes N [--segundos S] [--modo quente|produtos|clientes|todos] [--vendedores]
// For sales of 1, 10, 50 and 200 items: postings/s, p50/p95 and round trips per posting counted from
// libpq's trace of the connection (every statement of the posting, the SQL layer's included), and
// its floors, each run after every timed posting (their p50 printed): the posting's own statements,
// recorded from one posting (the SQL layer's emptying of the work tables among them) and replayed
// through bare libpq as the program sent them (one trip each, those it sent together in one
// pipeline) in the posting's own transactions (the day counters' short one apart, the posting's
// READ COMMITTED one committed durably as the posting's is), over the same open sale made again
// with the same keys and taking the recorded sale's number, so that they write the rows the posting
// writes (the replayed sale's rows then deleted, untimed; piso_venda.h),
// those the program prepares kept prepared for the run as the program keeps its own (the ratio is
// to this one), the same replay preparing them again at each floor, and, as the earlier reference,
// as many trivial single-row INSERT/UPDATE statements in one committed libpq transaction. Uses the
// server
// of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes and drops a
// database of its own.
//
// With --estacoes, N processes (2 to 16), one per station, post two-item sales for S seconds (60 by
// default) in each mode asked for (all three by default):
//   quente   one hot product, with its grid cell and lot, and a second product in opposite orders on
//            even and odd stations, one customer;
//   produtos each station its own products, one customer for all;
//   clientes each station its own products and its own customer.
// Every sale is made by seller 1, as at one shop's counters; with --vendedores each station's sales
// are made by its own seller, so that every sale to the shared customer changes its last seller.
// Each mode runs after its floor (station 1 alone posting the same sales, at most 15 s) and prints
// postings/s, retries per commit, refusals, p99 and the ratio to the floor, then checks the
// invariants: stock (grid and lot) exact, history chained, numbers unique, each posting committed
// once or refused with nothing written, the customers' last purchase today with their points and
// store credit untouched. Exits 1 when one breaks or a posting was refused.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "piso_venda.h"
#include "cash/contexto_caixa.h"
#include "products/estoque.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// Stations of the hot-product run: product 1 is the hot one, with a grid cell and a lot; product
// 2 rides along, before it on even stations.
struct Fim {};  // the run is over, its status set
constexpr qint64 kEstoqueInicial = 90000;  // grid and lot quantities are numeric(8, 3)

enum class Modo { Quente, Produtos, Clientes };

bool g_vendedorPorEstacao = false;  // --vendedores

const char* nomeModo(Modo m)
{
    return m == Modo::Quente ? "quente" : m == Modo::Produtos ? "produtos" : "clientes";
}

void prepararEstacoes(QSqlDatabase db, int estacoes)
{
    funcoes::ExecuteSQL(QStringLiteral(
                            "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                            "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'P') ON CONFLICT DO NOTHING;"
                            "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES "
                            "(1, 1, 1, %1);"
                            "INSERT INTO produto_lote (pk, codigo_produto, lote, qtd) VALUES (7, 2, 'L7', %1);"
                            "INSERT INTO caixa (numero, data, fechado, estacao, turno) SELECT g, CURRENT_DATE, 'N', g, "
                            "1 FROM generate_series(2, %2) g;"
                            "INSERT INTO clientes (codigo, nome) SELECT g, 'CLIENTE ' || g FROM generate_series(2, %2) g;"
                            "INSERT INTO vendedores (codigo, nome, comissao) SELECT g, 'VENDEDOR ' || g, 1 FROM "
                            "generate_series(1, %2) g ON CONFLICT DO NOTHING")
                            .arg(kEstoqueInicial)
                            .arg(estacoes),
                        db);
    for (int e = 1; e <= estacoes; ++e)
        if (!UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(e), db).isEmpty())
            throw std::runtime_error("tabelas de trabalho");
}

void abrirVendaQuente(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t)
{
    UFuncoesVendas::LimparTabelasTMP(t, db);
    const bool invertida = t.estacao % 2 == 0;
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, emissao, tipo, np, codigo_cliente, nome_cliente, "
                                       "codigo_vendedor, sub_total, desconto, total, dinheiro, troco, lancado, "
                                       "documento) VALUES (0, CURRENT_DATE, 'V', 'P', 1, 'CLIENTE', 1, 7.5, 0, 7.5, "
                                       "7.5, 0, 'N', 0);"
                                       "INSERT INTO %2 (codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                       "num_item, grade, lote) SELECT c, 'ITEM', 'UN', 2.5 * c, c, 2.5 * c * c, n, "
                                       "CASE WHEN c = 1 THEN 'S' END, CASE WHEN c = 2 THEN 'S' END FROM (VALUES (%5, "
                                       "1), (%6, 2)) v(c, n);"
                                       "INSERT INTO %3 (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES (1, 1, "
                                       "1, 1);"
                                       "INSERT INTO %4 (codigo_produto, lote, lote_pk, qtd) VALUES (2, 'L7', 7, 2)")
                            .arg(t.vendas1, t.vendas2, t.grade, t.lote)
                            .arg(invertida ? 2 : 1)
                            .arg(invertida ? 1 : 2),
                        db);
}

// The shared-nothing sales: station e sells products 100 + 2e and 101 + 2e, to customer 1 (one
// customer for all) or to its own customer e.
void abrirVendaDistinta(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t, bool clienteProprio)
{
    UFuncoesVendas::LimparTabelasTMP(t, db);
    const int a = 100 + 2 * t.estacao;
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, emissao, tipo, np, codigo_cliente, nome_cliente, "
                                       "codigo_vendedor, sub_total, desconto, total, dinheiro, troco, lancado, "
                                       "documento) VALUES (0, CURRENT_DATE, 'V', 'P', %3, 'CLIENTE', %6, 5, 0, 5, "
                                       "5, 0, 'N', 0);"
                                       "INSERT INTO %2 (codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                       "num_item) VALUES (%4, 'ITEM', 'UN', 2.5, 1, 2.5, 1), (%5, 'ITEM', 'UN', 2.5, 1, "
                                       "2.5, 2)")
                            .arg(t.vendas1, t.vendas2)
                            .arg(clienteProprio ? t.estacao : 1)
                            .arg(a)
                            .arg(a + 1)
                            .arg(g_vendedorPorEstacao ? t.estacao : 1),
                        db);
}

void abrirVendaModo(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t, Modo m)
{
    if (m == Modo::Quente)
        abrirVendaQuente(db, t);
    else
        abrirVendaDistinta(db, t, m == Modo::Clientes);
}

int linhasAbertas(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t)
{
    int n = 0;
    for (const QString* nome : t.Todas())
        n += funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + *nome, {}, db).toInt();
    return n;
}

// One station's process: posts until the time is up and prints "lancadas tentativas recusas
// quebras" (quebras: refusals that left the open sale changed).
int filho(const QString& banco, int estacao, int segundos, Modo modo)
{
    QSqlDatabase db = qvrbench::Conectar(QStringLiteral("filho"), banco);
    const UFuncoesVendas::TabelasVenda t(estacao);
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = estacao;
    p.numeroCaixa = estacao;
    p.usuario = QStringLiteral("BENCH");
    long lancadas = 0, tentativas = 0, recusas = 0, quebras = 0;
    std::vector<double> tempos;
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < segundos * 1000LL) {
        abrirVendaModo(db, t, modo);
        const int abertas = linhasAbertas(db, t);
        QElapsedTimer uma;
        uma.start();
        const auto r = UFuncoesVendas::Lancar(db, p);
        tempos.push_back(uma.nsecsElapsed() / 1e6);
        tentativas += r.tentativas;
        if (r.lancado) {
            ++lancadas;
        } else {
            ++recusas;
            if (linhasAbertas(db, t) != abertas) ++quebras;
            std::fprintf(stderr, "estação %d: %s\n", estacao, qPrintable(r.mensagem));
        }
    }
    std::printf("%ld %ld %ld %ld\n", lancadas, tentativas, recusas, quebras);
    // every posting's time, for the run's percentiles
    for (double x : tempos) std::printf("%.3f ", x);
    std::printf("\n");
    return 0;
}

// What the invariants are measured from: the tables as a mode found them.
struct Marco {
    long vendas = 0, itens = 0, historico = 0, grade = 0, lote = 0;
    qint64 saidas = 0;  // units taken from the products' stock
    QString clientes;   // every customer's points and store credit
};

Marco marcar(QSqlDatabase db)
{
    const auto n = [&](const QString& sql) { return funcoes::ValorSQL(sql, {}, db).toLongLong(); };
    Marco m;
    m.vendas = n(QStringLiteral("SELECT COUNT(*) FROM vendas1"));
    m.itens = n(QStringLiteral("SELECT COUNT(*) FROM vendas2"));
    m.historico = n(QStringLiteral("SELECT COUNT(*) FROM produtos_estoque"));
    m.grade = n(QStringLiteral("SELECT COUNT(*) FROM vendas_grade"));
    m.lote = n(QStringLiteral("SELECT COUNT(*) FROM vendas_lote"));
    m.saidas = n(QStringLiteral("SELECT SUM(1000000 - estoque)::bigint FROM produtos"));
    m.clientes = funcoes::ValorSQL(QStringLiteral("SELECT string_agg(codigo || ':' || COALESCE(pontos, 0) || ':' || "
                                                  "COALESCE(credito_compra, 0), ' ' ORDER BY codigo) FROM clientes"),
                                   {}, db)
                     .toString();
    return m;
}

// The invariants after a mode's runs; returns the broken ones.
QStringList conferir(QSqlDatabase db, Modo modo, const Marco& antes, long lancadas)
{
    QStringList quebras;
    const auto valor = [&](const QString& sql) { return funcoes::ValorSQL(sql, {}, db).toString(); };
    const auto igual = [&](const QString& nome, const QString& sql, const QString& esperado) {
        const QString obtido = valor(sql);
        if (obtido != esperado) quebras << QStringLiteral("%1: %2, esperado %3").arg(nome, obtido, esperado);
    };
    const Marco depois = marcar(db);
    const auto delta = [&](const QString& nome, qint64 obtido, qint64 esperado) {
        if (obtido != esperado) quebras << QStringLiteral("%1: %2, esperado %3").arg(nome).arg(obtido).arg(esperado);
    };
    delta(QStringLiteral("vendas"), depois.vendas - antes.vendas, lancadas);
    delta(QStringLiteral("itens"), depois.itens - antes.itens, 2 * lancadas);
    delta(QStringLiteral("histórico"), depois.historico - antes.historico, 2 * lancadas);
    // the hot sale takes 1 of product 1 and 2 of product 2; the others 1 of each of theirs
    delta(QStringLiteral("estoque"), depois.saidas - antes.saidas, (modo == Modo::Quente ? 3 : 2) * lancadas);
    if (modo == Modo::Quente) {
        const long n = lancadas + antes.grade;  // each hot sale moves the grid cell once and the lot once
        igual(QStringLiteral("grade"), QStringLiteral("SELECT qtd::numeric(14,2)::text FROM produto_grade"),
              QStringLiteral("%1.00").arg(kEstoqueInicial - n));
        igual(QStringLiteral("lote"), QStringLiteral("SELECT qtd::numeric(14,2)::text FROM produto_lote"),
              QStringLiteral("%1.00").arg(kEstoqueInicial - 2 * n));
        delta(QStringLiteral("grade e lote das vendas"), (depois.grade - antes.grade) + (depois.lote - antes.lote),
              2 * lancadas);
    }
    // The customers sold to: bought today, from a seller of the run; points and store credit untouched.
    delta(QStringLiteral("pontos e créditos dos clientes mudados"), depois.clientes != antes.clientes, 0);
    igual(QStringLiteral("clientes sem a compra de hoje"),
          QStringLiteral("SELECT COUNT(*) FROM clientes c WHERE EXISTS (SELECT 1 FROM vendas1 v WHERE v.codigo_cliente "
                         "= c.codigo) AND (c.ultima_compra IS DISTINCT FROM CURRENT_DATE OR NOT EXISTS (SELECT 1 FROM "
                         "vendas1 v WHERE v.codigo_cliente = c.codigo AND v.codigo_vendedor = c.codigo_vendedor))"),
          QStringLiteral("0"));
    // Each history row starts where the one before it ended.
    igual(QStringLiteral("histórico encadeado"),
          QStringLiteral("SELECT COUNT(*) FROM (SELECT qtd_antiga, LAG(qtd_nova) OVER (PARTITION BY codigo_produto "
                         "ORDER BY qtd_nova DESC) AS anterior FROM produtos_estoque) h WHERE anterior IS NOT NULL AND "
                         "anterior <> qtd_antiga"),
          QStringLiteral("0"));
    igual(QStringLiteral("números únicos"),
          QStringLiteral("SELECT (SELECT COUNT(DISTINCT numero_protocolo) = COUNT(*) FROM vendas1) AND (SELECT "
                         "COUNT(DISTINCT documento) = COUNT(*) FROM vendas1)"),
          QStringLiteral("true"));
    // A posting written once: its protocol on one sale, its items and moves on that sale only.
    igual(QStringLiteral("movimentos por venda"),
          QStringLiteral("SELECT COUNT(*) FROM (SELECT cupom FROM produtos_estoque GROUP BY cupom HAVING COUNT(*) <> 2) x"),
          QStringLiteral("0"));
    return quebras;
}

struct Rodada {
    long lancadas = 0, tentativas = 0, recusas = 0, quebras = 0;
    std::vector<double> tempos;
    bool falhou = false;
};

double percentil(std::vector<double> v, int p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * p / 100)];
}

// Stations 1 to n post for the given seconds, each in its own process.
Rodada rodada(const QString& banco, int n, int segundos, Modo modo)
{
    Rodada r;
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int e = 1; e <= n; ++e) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--filho"), QString::number(e), QStringLiteral("--banco"), banco,
                  QStringLiteral("--segundos"), QString::number(segundos), QStringLiteral("--modo"),
                  QString::fromLatin1(nomeModo(modo)), QStringLiteral("--vendedores"),
                  g_vendedorPorEstacao ? QStringLiteral("1") : QStringLiteral("0")});
        filhos.push_back(std::move(p));
    }
    for (auto& p : filhos) {
        if (!p->waitForFinished(segundos * 1000 + 120000) || p->exitCode() != 0) {
            r.falhou = true;
            continue;
        }
        const QStringList linhas = QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char('\n'));
        const QStringList c = linhas.value(0).simplified().split(QLatin1Char(' '));
        if (c.size() != 4) {
            r.falhou = true;
            continue;
        }
        for (const QString& t : linhas.value(1).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            r.tempos.push_back(t.toDouble());
        r.lancadas += c[0].toLong();
        r.tentativas += c[1].toLong();
        r.recusas += c[2].toLong();
        r.quebras += c[3].toLong();
    }
    std::printf("modo %s, estações %d, %d s: %ld vendas (%.1f/s), %.3f novas tentativas por commit, %ld recusas, "
                "p50 %.2f ms, p99 %.2f ms\n",
                nomeModo(modo), n, segundos, r.lancadas, double(r.lancadas) / segundos,
                r.lancadas > 0 ? double(r.tentativas - r.lancadas - r.recusas) / r.lancadas : 0.0, r.recusas,
                percentil(r.tempos, 50), percentil(r.tempos, 99));
    return r;
}

// The floor first: one station alone posting the same sales; then the n stations together.
int estacoes(const QString& banco, QSqlDatabase db, int n, int segundos, const std::vector<Modo>& modos)
{
    prepararEstacoes(db, n);
    const int segundosPiso = std::min(segundos, 15);
    QStringList resumo;
    bool quebrou = false;
    for (const Modo modo : modos) {
        const Marco antes = marcar(db);
        const Rodada piso = rodada(banco, 1, segundosPiso, modo);
        const Rodada r = rodada(banco, n, segundos, modo);
        std::printf("modo %s: piso (1 estação) %.1f vendas/s; %d estações: %.2fx o piso\n", nomeModo(modo),
                    double(piso.lancadas) / segundosPiso, n,
                    piso.lancadas > 0 ? (double(r.lancadas) / segundos) / (double(piso.lancadas) / segundosPiso) : 0.0);
        const long quebras = piso.quebras + r.quebras;
        QStringList erros = conferir(db, modo, antes, piso.lancadas + r.lancadas);
        if (piso.falhou || r.falhou) erros << QStringLiteral("um processo de estação falhou");
        if (quebras > 0) erros << QStringLiteral("%1 recusas mudaram a venda aberta").arg(quebras);
        if (piso.recusas + r.recusas > 0) erros << QStringLiteral("%1 vendas recusadas").arg(piso.recusas + r.recusas);
        for (const QString& e : erros) std::printf("QUEBRA (%s): %s\n", nomeModo(modo), qPrintable(e));
        if (erros.isEmpty())
            std::printf("modo %s: invariantes exatos (estoque%s, histórico, números e vendas), nenhuma recusa\n",
                        nomeModo(modo), modo == Modo::Quente ? ", grade, lote" : "");
        quebrou = quebrou || !erros.isEmpty();
        resumo << QStringLiteral("%1: %2 recusas, p99 %3 ms")
                      .arg(QString::fromLatin1(nomeModo(modo)))
                      .arg(r.recusas)
                      .arg(percentil(r.tempos, 99), 0, 'f', 2);
    }
    std::printf("%d estações por modo%s: %s\n", n, g_vendedorPorEstacao ? " (um vendedor por estação)" : "",
                qPrintable(resumo.join(QStringLiteral("; "))));
    return quebrou ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int vendas = 100, nEstacoes = 0, segundos = 60, estacaoFilho = 0;
    std::vector<int> tamanhos{1, 10, 50, 200};  // --itens N: only sales of N items
    QString bancoFilho;
    std::vector<Modo> modos{Modo::Quente, Modo::Produtos, Modo::Clientes};
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--vendas")) vendas = std::max(5, a[i + 1].toInt());
        if (a[i] == QLatin1String("--estacoes")) nEstacoes = std::clamp(a[i + 1].toInt(), 2, 16);
        if (a[i] == QLatin1String("--modo")) {
            const QString m = a[i + 1];
            if (m == QLatin1String("quente")) modos = {Modo::Quente};
            else if (m == QLatin1String("produtos")) modos = {Modo::Produtos};
            else if (m == QLatin1String("clientes")) modos = {Modo::Clientes};
        }
        if (a[i] == QLatin1String("--segundos")) segundos = std::max(1, a[i + 1].toInt());
        if (a[i] == QLatin1String("--filho")) estacaoFilho = a[i + 1].toInt();
        if (a[i] == QLatin1String("--banco")) bancoFilho = a[i + 1];
        if (a[i] == QLatin1String("--itens")) tamanhos = {std::max(1, a[i + 1].toInt())};
        if (a[i] == QLatin1String("--vendedores")) g_vendedorPorEstacao = a[i + 1] != QLatin1String("0");
    }
    if (a.size() > 1 && a.back() == QLatin1String("--vendedores")) g_vendedorPorEstacao = true;
    if (estacaoFilho > 0) {
        try {
            return filho(bancoFilho, estacaoFilho, segundos, modos.front());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "estação %d: erro: %s\n", estacaoFilho, e.what());
            return 1;
        }
    }
    const QString banco = QStringLiteral("bench_vendas_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        {
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        qvrbench::venda::Semear(db);
        const UFuncoesVendas::TabelasVenda t(1);
        if (nEstacoes > 0) {
            status = estacoes(banco, db, nEstacoes, segundos, modos);
            throw Fim();
        }
        UFuncoesVendas::PedidoLancamento p;
        p.estacao = 1;
        p.numeroCaixa = 1;
        p.usuario = QStringLiteral("BENCH");

        std::printf("%-6s %10s %10s %10s %12s %8s %14s %10s %14s %14s %10s %6s %11s\n", "itens", "vendas/s", "p50 ms",
                    "p95 ms", "viagens", "1ª", "piso instr.", "razão p50", "instr. prep.", "piso trivial", "razão",
                    "instr.", "viag. piso");
        std::vector<std::pair<int, int>> porItens;   // items, round trips
        std::vector<std::pair<int, double>> p50s;    // items, p50
        QStringList minimos;                         // the minimal posting's floor, per size
        bool primeira = true;
        for (const int itens : tamanhos) {
            const int n = itens >= 200 ? std::max(5, vendas / 10) : vendas;
            std::vector<double> tempos;
            int viagensVenda = 0, viagensPrimeira = 0;
            // The first posting of the run fills the connection's caches (columns, settings'
            // statement, audit table); the second is traced as every later one runs.
            // Floor: the same number of single-row statements in one transaction, straight through
            // libpq, run after each timed posting, so both meet the same load of the machine.
            std::vector<double> pisos;
            const auto piso = [&] {
                QElapsedTimer r;
                r.start();
                PQclear(PQexec(qvrbench::Handle(db), "BEGIN"));
                for (int v = 0; v < viagensVenda - 2; ++v) {
                    const char* sql = v % 2 ? "UPDATE produtos SET ultima_saida = CURRENT_DATE WHERE codigo = 1"
                                            : "INSERT INTO contadores_dia (serie, data, valor) VALUES ('BENCH', "
                                              "CURRENT_DATE, 0) ON CONFLICT DO NOTHING";
                    PQclear(PQexecParams(qvrbench::Handle(db), sql, 0, nullptr, nullptr, nullptr, nullptr, 0));
                }
                PQclear(PQexec(qvrbench::Handle(db), "COMMIT"));
                pisos.push_back(r.nsecsElapsed() / 1e6);
            };
            // The posting's own statements, recorded from one posting (not timed, after the first)
            // and replayed over the same open sale after each timed one (piso_venda.h).
            qvrbench::venda::Gravada gravada;
            int viagensPiso = 0;
            // kept prepared for the run, as the program keeps its own; and prepared again at each floor
            std::map<QString, QByteArray> preparadas, preparadasMinima;
            std::vector<double> pisosProprios, pisosPreparando, pisosMinimos;
            qvrbench::venda::Gravada minima;  // the same writes in two trips (piso_venda.h)
            int viagensMinima = 0;
            // Each replay commits, as the posting does (its durable commit paid), and its rows go
            // again untimed.
            const auto pisoProprio = [&] {
                const double ms = qvrbench::venda::Repetir(db, gravada, t, itens, &preparadas);
                const double cada = qvrbench::venda::Repetir(db, gravada, t, itens, nullptr);
                const double min = qvrbench::venda::Repetir(db, minima, t, itens, &preparadasMinima);
                if (ms < 0 || cada < 0 || min < 0) throw std::runtime_error("o piso das instruções da venda falhou");
                pisosProprios.push_back(ms);
                pisosPreparando.push_back(cada);
                pisosMinimos.push_back(min);
            };
            for (int i = 0; i < n + 1; ++i) {
                qvrbench::venda::AbrirVenda(db, t, itens);
                QTemporaryFile traco;
                const bool rastrear = i == 1 || (i == 0 && primeira);
                FILE* f = nullptr;
                if (rastrear) {
                    traco.open();
                    f = std::fopen(qPrintable(traco.fileName()), "w");
                    PQtrace(qvrbench::Handle(db), f);
                    PQsetTraceFlags(qvrbench::Handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
                }
                QElapsedTimer r;
                r.start();
                const auto res = UFuncoesVendas::Lancar(db, p);
                const double ms = r.nsecsElapsed() / 1e6;
                if (rastrear) {
                    PQuntrace(qvrbench::Handle(db));
                    std::fclose(f);
                    (i == 0 ? viagensPrimeira : viagensVenda) = qvrbench::ViagensDoRastro(traco.fileName());
                } else if (i > 0) {
                    tempos.push_back(ms);
                    piso();
                    pisoProprio();
                }
                if (!res.lancado) throw std::runtime_error(res.mensagem.toStdString());
                if (i == 0) {
                    gravada = qvrbench::venda::Gravar(db, p, itens);
                    // QVR_BENCH_INSTRUCOES: the recorded statements, as the floor replays them ([p] prepared,
                    // [v n] sent in trip n with the others of it, [c] a command of the SQL layer)
                    if (qEnvironmentVariableIsSet("QVR_BENCH_INSTRUCOES"))
                        for (const auto& g : gravada.instrucoes)
                            std::printf("  %s%s%s%s\n", g.preparado ? "[p] " : "",
                                        g.viagem ? qPrintable(QStringLiteral("[v %1] ").arg(g.viagem)) : "",
                                        g.comando ? "[c] " : "", qPrintable(g.sql.left(110)));
                    // the floor's own round trips, counted as the posting's are (its statements prepared
                    // at the first replay, as the posting's were at the run's first posting)
                    minima = qvrbench::venda::Minima(gravada);
                    if (qvrbench::venda::Repetir(db, gravada, t, itens, &preparadas) < 0 ||
                        qvrbench::venda::Repetir(db, gravada, t, itens, &preparadas, &viagensPiso) < 0 ||
                        qvrbench::venda::Repetir(db, minima, t, itens, &preparadasMinima) < 0 ||
                        qvrbench::venda::Repetir(db, minima, t, itens, &preparadasMinima, &viagensMinima) < 0)
                        throw std::runtime_error("o piso das instruções da venda falhou");
                }
            }
            std::sort(tempos.begin(), tempos.end());
            double soma = 0;
            for (double x : tempos) soma += x;
            const double p50 = tempos[tempos.size() / 2];
            const double p95 = tempos[std::min(tempos.size() - 1, tempos.size() * 95 / 100)];
            std::sort(pisos.begin(), pisos.end());
            const double piso50 = pisos[pisos.size() / 2];
            std::sort(pisosProprios.begin(), pisosProprios.end());
            const double proprio50 = pisosProprios[pisosProprios.size() / 2];
            std::sort(pisosPreparando.begin(), pisosPreparando.end());
            const double preparando50 = pisosPreparando[pisosPreparando.size() / 2];
            std::sort(pisosMinimos.begin(), pisosMinimos.end());
            const double minimo50 = pisosMinimos[pisosMinimos.size() / 2];
            std::printf("%-6d %10.1f %10.2f %10.2f %12d %8s %14.2f %10.2f %14.2f %14.2f %10.2f %6zu %11d\n", itens,
                        1000.0 * tempos.size() / soma, p50, p95, viagensVenda,
                        primeira ? qPrintable(QString::number(viagensPrimeira)) : "-", proprio50,
                        p50 / std::max(0.001, proprio50), preparando50, piso50, p50 / std::max(0.001, piso50),
                        gravada.instrucoes.size(), viagensPiso);
            minimos.push_back(QStringLiteral("%1 itens: p50 %2 ms em %3 viagens, razão %4")
                                  .arg(itens)
                                  .arg(minimo50, 0, 'f', 2)
                                  .arg(viagensMinima)
                                  .arg(p50 / std::max(0.001, minimo50), 0, 'f', 2));
            // the floor replays the posting's trips one for one: another count is a floor that does other work
            if (viagensPiso != viagensVenda)
                std::printf("AVISO: o piso fez %d viagens, o lançamento %d\n", viagensPiso, viagensVenda);
            primeira = false;
            porItens.emplace_back(itens, viagensVenda);
            p50s.emplace_back(itens, p50);
        }
        // the least a posting of the same rows sends, beside the replay of what it sends
        std::printf("piso mínimo (as mesmas escritas, a mesma isolação e o commit durável, em duas viagens): %s\n",
                    qPrintable(minimos.join(QStringLiteral("; "))));
        // Round trips as a constant plus a fixed number per item, and the time each item adds.
        if (porItens.size() < 2) throw Fim();
        const auto [i0, v0] = porItens.front();
        const auto [i1, v1] = porItens.back();
        const double porItem = double(v1 - v0) / (i1 - i0);
        std::printf("viagens = %.1f + %.2f x itens", v0 - porItem * i0, porItem);
        bool linear = true;
        for (const auto& [i, v] : porItens)
            if (std::abs(v - (v0 + porItem * (i - i0))) > 0.5) linear = false;
        std::printf(" (%s)\n", linear ? "exato em 1, 10, 50 e 200 itens" : "não linear");
        std::printf("ms por item (p50, de 1 a 200 itens): %.3f\n",
                    (p50s.back().second - p50s.front().second) / (p50s.back().first - p50s.front().first));
    } catch (const Fim&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
