// Speed of the sale posting.
//   bench_sale_posting [--vendas N]
// For sales of 1, 10, 50 and 200 items: postings/s, p50/p95 and round trips per posting counted from
// libpq's trace of the connection (every statement of the posting, the SQL layer's included), and
// the floor: as many single-row INSERT/UPDATE statements in one libpq transaction. Uses the server
// of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes and drops a
// database of its own.
#include "cash/contexto_caixa.h"
#include "products/estoque.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QSqlDatabase conecta(const QString& nome, const QString& banco)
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

PGconn* handle(QSqlDatabase db) { return *static_cast<PGconn* const*>(db.driver()->handle().constData()); }

// Round trips in a trace: each Sync of the extended protocol and each simple Query.
int viagens(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    int n = 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("F\t") && (l.contains("\tSync") || l.contains("\tQuery\t"))) ++n;
    return n;
}

void abrirVenda(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t, int itens)
{
    UFuncoesVendas::LimparTabelasTMP(t, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, emissao, tipo, np, codigo_cliente, nome_cliente, "
                                       "codigo_vendedor, sub_total, desconto, total, dinheiro, troco, lancado, "
                                       "documento) VALUES (0, CURRENT_DATE, 'V', 'P', 1, 'CLIENTE', 1, %2, 1, %2 - 1, "
                                       "%2 - 1, 0, 'N', 0);"
                                       "INSERT INTO %3 (codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                       "num_item) SELECT g, 'ITEM', 'UN', 2.5, 1, 2.5, g FROM generate_series(1, %4) g")
                            .arg(t.vendas1)
                            .arg(QString::number(itens * 2.5, 'f', 2))
                            .arg(t.vendas2)
                            .arg(itens),
                        db);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int vendas = 100;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--vendas")) vendas = std::max(5, a[i + 1].toInt());
    const QString banco = QStringLiteral("bench_vendas_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = conecta(QStringLiteral("adm"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(banco), adm);
    }
    int status = 0;
    try {
        QSqlDatabase db = conecta(QStringLiteral("bench"), banco);
        {
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        funcoes::ExecuteSQL(QStringLiteral(
                                "INSERT INTO produtos (codigo, nome, un, estoque, ativo) SELECT g, 'PRODUTO ' || g, "
                                "'UN', 1000000, true FROM generate_series(1, 200) g;"
                                "INSERT INTO clientes (codigo, nome) VALUES (1, 'CLIENTE');"
                                "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'VENDEDOR', 1);"
                                "INSERT INTO configuracao_cfop (codigo, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES "
                                "(1, '102', '99', '49', '49') ON CONFLICT DO NOTHING;"
                                "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, CURRENT_DATE, "
                                "'N', 1, 1)"),
                            db);
        const UFuncoesVendas::TabelasVenda t(1);
        if (!UFuncoesVendas::CriarTabelas(t, db).isEmpty()) throw std::runtime_error("tabelas de trabalho");
        UFuncoesVendas::PedidoLancamento p;
        p.estacao = 1;
        p.numeroCaixa = 1;
        p.usuario = QStringLiteral("BENCH");

        std::printf("%-6s %10s %10s %10s %12s %8s %14s %10s\n", "itens", "vendas/s", "p50 ms", "p95 ms", "viagens",
                    "1ª", "piso ms (=v)", "razão p50");
        std::vector<std::pair<int, int>> porItens;   // items, round trips
        std::vector<std::pair<int, double>> p50s;    // items, p50
        bool primeira = true;
        for (const int itens : {1, 10, 50, 200}) {
            const int n = itens >= 200 ? std::max(5, vendas / 10) : vendas;
            std::vector<double> tempos;
            int viagensVenda = 0, viagensPrimeira = 0;
            // The first posting of the run fills the connection's caches (columns, settings'
            // statement, audit table); the second is traced as every later one runs.
            for (int i = 0; i < n + 1; ++i) {
                abrirVenda(db, t, itens);
                QTemporaryFile traco;
                const bool rastrear = i == 1 || (i == 0 && primeira);
                FILE* f = nullptr;
                if (rastrear) {
                    traco.open();
                    f = std::fopen(qPrintable(traco.fileName()), "w");
                    PQtrace(handle(db), f);
                    PQsetTraceFlags(handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
                }
                QElapsedTimer r;
                r.start();
                const auto res = UFuncoesVendas::Lancar(db, p);
                const double ms = r.nsecsElapsed() / 1e6;
                if (rastrear) {
                    PQuntrace(handle(db));
                    std::fclose(f);
                    (i == 0 ? viagensPrimeira : viagensVenda) = viagens(traco.fileName());
                } else if (i > 0) {
                    tempos.push_back(ms);
                }
                if (!res.lancado) throw std::runtime_error(res.mensagem.toStdString());
            }
            std::sort(tempos.begin(), tempos.end());
            double soma = 0;
            for (double x : tempos) soma += x;
            const double p50 = tempos[tempos.size() / 2];
            const double p95 = tempos[std::min(tempos.size() - 1, tempos.size() * 95 / 100)];
            // Floor: the same number of single-row statements in one transaction, straight through libpq.
            std::vector<double> pisos;
            for (int k = 0; k < 5; ++k) {
                QElapsedTimer r;
                r.start();
                PQclear(PQexec(handle(db), "BEGIN"));
                for (int v = 0; v < viagensVenda - 2; ++v) {
                    const char* sql = v % 2 ? "UPDATE produtos SET ultima_saida = CURRENT_DATE WHERE codigo = 1"
                                            : "INSERT INTO contadores_dia (serie, data, valor) VALUES ('BENCH', "
                                              "CURRENT_DATE, 0) ON CONFLICT DO NOTHING";
                    PQclear(PQexecParams(handle(db), sql, 0, nullptr, nullptr, nullptr, nullptr, 0));
                }
                PQclear(PQexec(handle(db), "COMMIT"));
                pisos.push_back(r.nsecsElapsed() / 1e6);
            }
            std::sort(pisos.begin(), pisos.end());
            std::printf("%-6d %10.1f %10.2f %10.2f %12d %8s %14.2f %10.2f\n", itens, 1000.0 * tempos.size() / soma, p50,
                        p95, viagensVenda, primeira ? qPrintable(QString::number(viagensPrimeira)) : "-", pisos[2],
                        p50 / std::max(0.001, pisos[2]));
            primeira = false;
            porItens.emplace_back(itens, viagensVenda);
            p50s.emplace_back(itens, p50);
        }
        // Round trips as a constant plus a fixed number per item, and the time each item adds.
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
