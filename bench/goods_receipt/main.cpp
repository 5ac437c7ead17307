// Speed of the goods-receipt posting and reversal.
//   bench_goods_receipt [--vezes N]
// For entries of 50 and 500 items over 100,000 products (every fifth item with a grade cell, every
// fifth with a lot): ms of the posting and of the reversal (the whole transaction: the time the
// product rows stay locked), round trips counted from libpq's trace of the connection, and the
// floor: the same statements the posting sent (recorded as it sent them), one by one through bare
// libpq in one transaction committed as the posting's is, on the entry set back as it was. Uses the server
// of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes and drops a
// database of its own.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "apoio/curto.h"
#include "platform/pg/pgdireto.h"
#include "products/entrada/documento.h"
#include "products/entrada/lancamento.h"
#include "products/estoque.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// the short run: the same entries over a twentieth of the registry
const int kProdutos = qvrbench::Curto(100000, 5000);

// An unposted entry of `itens` products spread over the registry, on instalments.
int montarEntrada(QSqlDatabase db, int itens, int rodada)
{
    const int n = Entrada::CriarEntrada(db, QStringLiteral("BENCH"), QDate::currentDate());
    funcoes::ExecuteSQL(
        QStringLiteral("UPDATE entrad1 SET codigo_fornecedor = 1, nome_fornecedor = 'FORNECEDOR', tipo = 'P', total = "
                       "%2, sub_total = %2 WHERE numero = %1;"
                       "INSERT INTO entrad3 (numero, vencimento, valor) VALUES (%1, CURRENT_DATE + 30, %2);"
                       "INSERT INTO entrad2 (numero, codigo_produto, nome_produto, un, qtd, custo_un, custo_total, "
                       "custo_sem_imposto, preco_vista, preco_prazo, ml, juros_prazo) SELECT %1, 1 + (g * 97 + %3) % "
                       "%5, 'PRODUTO', 'UN', 2, 5, 10, 5, 8, 8, 60, 0 FROM generate_series(1, %4) g;"
                       "INSERT INTO entrad_grade (numero, codigo_produto, codigo_cor, codigo_tamanho, qtd) SELECT %1, "
                       "codigo_produto, 1, 1, 2 FROM entrad2 WHERE numero = %1 AND pk % 5 = 0;"
                       "INSERT INTO entrad_lote (numero, codigo_produto, lote, qtd) SELECT %1, codigo_produto, 'L' || "
                       "pk, 2 FROM entrad2 WHERE numero = %1 AND pk % 5 = 1")
            .arg(n)
            .arg(itens * 10)
            .arg(rodada * 7919)
            .arg(itens)
            .arg(kProdutos),
        db);
    return n;
}

template <typename Fn>
std::pair<double, int> medirEntrada(QSqlDatabase db, Fn&& fn)
{
    QTemporaryFile traco;
    traco.open();
    FILE* f = std::fopen(traco.fileName().toLocal8Bit().constData(), "w");
    PQtrace(qvrbench::Handle(db), f);
    PQsetTraceFlags(qvrbench::Handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
    QElapsedTimer t;
    t.start();
    fn();
    const double ms = t.nsecsElapsed() / 1e6;
    PQuntrace(qvrbench::Handle(db));
    std::fclose(f);
    return {ms, qvrbench::ViagensDoRastro(traco.fileName())};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int vezes = 5;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--vezes")) vezes = std::max(1, a[i + 1].toInt());
    const QString banco = QStringLiteral("bench_entrada_%1").arg(QCoreApplication::applicationPid());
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
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (1, 'FORNECEDOR');"
                                           "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL');"
                                           "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'P');"
                                           "INSERT INTO produtos (codigo, nome, un, estoque, custo, ml, juros, "
                                           "preco_vista, preco_prazo, ponto_pedido, ativo) SELECT g, 'PRODUTO ' || g, "
                                           "'UN', 100, 5, 60, 0, 8, 8, 0, true FROM generate_series(1, %1) g;"
                                           "ANALYZE")
                                .arg(kProdutos),
                            db);
        Entrada::ContextoEntrada ctx;
        ctx.estacao = 1;
        ctx.hoje = QDate::currentDate();
        ctx.hora = QTime::currentTime();
        ctx.login = QStringLiteral("BENCH");
        const Entrada::ConfiguracaoEntrada cfg;
        std::printf("%-6s %10s %8s %8s %10s %8s %8s %10s %8s\n", "itens", "lançar ms", "viagens", "piso ms", "razão",
                    "estornar", "viagens", "piso ms", "razão");
        int rodada = 0;
        for (int itens : {50, 500}) {
            std::vector<double> lancar, estornar, pisoL, pisoE;
            int vL = 0, vE = 0;
            size_t nL = 0, nE = 0;
            for (int i = 0; i <= vezes; ++i) {  // the first run warms the plans and is not counted
                const int n = montarEntrada(db, itens, ++rodada);
                std::pair<double, int> l, e;
                const auto instrL = qvrbench::Gravar([&] { l = medirEntrada(db, [&] { Entrada::LancarEntrada(db, n, cfg, ctx); }); });
                const auto instrE = qvrbench::Gravar([&] { e = medirEntrada(db, [&] { Entrada::EstornarEntrada(db, n, cfg, ctx); }); });
                if (i == 0) continue;
                lancar.push_back(l.first);
                estornar.push_back(e.first);
                vL = l.second;
                vE = e.second;
                // The entry is back as it was before the posting: its statements again, bare, committed
                // as the posting commits; the program's reversal then takes back what the replay wrote
                // (untimed). Posted again, its reversal's statements bare, committed; the payables the
                // replayed reversal could not find (the recorded one's key is not the new posting's) are
                // deleted untimed, so the next round meets the same tables.
                pisoL.push_back(qvrbench::PisoInstrucoes(db, instrL, qvrbench::FimPiso::Confirma));
                if (pisoL.back() < 0) throw std::runtime_error("piso do lançamento");
                Entrada::EstornarEntrada(db, n, cfg, ctx);
                QSqlQuery maior(db);
                if (!maior.exec(QStringLiteral("SELECT COALESCE(MAX(lancamento), 0) FROM pagar")) || !maior.next())
                    throw std::runtime_error("último lançamento a pagar");
                const int ultimoPagar = maior.value(0).toInt();
                Entrada::LancarEntrada(db, n, cfg, ctx);
                pisoE.push_back(qvrbench::PisoInstrucoes(db, instrE, qvrbench::FimPiso::Confirma));
                if (pisoE.back() < 0) throw std::runtime_error("piso do estorno");
                if (!qvrbench::Executar(db, QStringLiteral("UPDATE entrad3 SET pagar = NULL WHERE numero = %1;"
                                                           "UPDATE entrad1 SET pagar = NULL WHERE numero = %1;"
                                                           "DELETE FROM pagar WHERE lancamento > %2")
                                                .arg(n)
                                                .arg(ultimoPagar)))
                    throw std::runtime_error("limpeza do piso do estorno");
                nL = instrL.size();
                nE = instrE.size();
            }
            const auto mediana = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            };
            const double ml = mediana(lancar), me = mediana(estornar), pl = mediana(pisoL), pe = mediana(pisoE);
            std::printf("%-6d %10.1f %8d %8.1f %10.2f %8.1f %8d %10.1f %8.2f\n", itens, ml, vL, pl, ml / pl, me, vE, pe,
                        me / pe);
            std::printf("       viagens por item: lançar %.2f, estornar %.2f; instruções no piso: %zu e %zu\n",
                        double(vL) / itens, double(vE) / itens, nL, nE);
        }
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
