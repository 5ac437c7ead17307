// Speed of the sale screen.
//   bench_sale_screen [--produtos N] [--entradas N]
// With N generated products (100,000 by default): a code typed becomes its row and the new total,
// p50/p95 over the entries (1,000 by default), round trips per plain item counted from libpq's
// trace, the same by a scanned GTIN, and the 1st item of a sale beside its 200th; the floor in the same run is the look-up
// statement and the row's insert sent bare through libpq. Then a 10-item cash sale by the screen's
// commands, first code to commit, beside the posting alone and the aim
// (posting p95 + 10 x entry p95 + 150 ms). Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes and drops a database of its own.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "sales/payment/pagamento_aberto.h"
#include "sales/posting/lancamento.h"
#include "sales/screen/venda_aberta.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

double percentil(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int produtos = 100000, entradas = 1000;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--produtos")) produtos = std::max(1000, a[i + 1].toInt());
        if (a[i] == QLatin1String("--entradas")) entradas = std::max(200, a[i + 1].toInt());
    }
    platform::ScriptedMessageBox caixas;
    const QString banco = QStringLiteral("bench_tela_%1").arg(QCoreApplication::applicationPid());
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
        funcoes::vParametrosEstacao = QStringLiteral("1");
        UFuncoesCaixa::vNumeroCaixa = 1;
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, "
                                           "preco_prazo, custo, referencia1, codigo_ean) SELECT g, 'PRODUTO ' || g, 'UN', "
                                           "1000000, true, 2.5, 2.5, 1, 'R' || g, '789' || lpad(g::text, 10, '0') FROM "
                                           "generate_series(1, %1) g;"
                                           "INSERT INTO clientes (codigo, nome) VALUES (1, 'CLIENTE') ON CONFLICT DO "
                                           "NOTHING;"
                                           "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'VENDEDOR', 1) ON "
                                           "CONFLICT DO NOTHING;"
                                           "DELETE FROM parametros_venda WHERE estacao = 1;"
                                           "INSERT INTO parametros_venda (estacao, iniciar_codigo_cliente, codigo_cliente, "
                                           "iniciar_codigo_vendedor, codigo_vendedor, controlar_cartoes) VALUES (1, 'S', "
                                           "1, 'S', 1, 'N');"
                                           "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, "
                                           "CURRENT_DATE, 'N', 1, 1); ANALYZE produtos")
                                .arg(produtos),
                            db);
        TelaVenda::VendaAberta venda(db, 1);
        if (!venda.Abrir()) throw std::runtime_error("estação");
        venda.IniciarVenda(false);
        std::mt19937 gerador(7);
        std::uniform_int_distribution<int> codigo(1, produtos);
        // Warm-up: the statements get prepared on the connection.
        venda.IncluirProduto(QString::number(codigo(gerador)));

        // Round trips of one plain item.
        QTemporaryFile traco;
        traco.open();
        FILE* f = std::fopen(traco.fileName().toLocal8Bit().constData(), "w");
        PQtrace(qvrbench::Handle(db), f);
        PQsetTraceFlags(qvrbench::Handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
        venda.IncluirProduto(QString::number(codigo(gerador)));
        PQuntrace(qvrbench::Handle(db));
        std::fclose(f);
        const int viagens = qvrbench::ViagensDoRastro(traco.fileName());

        std::vector<double> tempos, primeiros, duzentesimos, gtins;
        // `entradas` entries of the codes given, in sales of at most 200 items; each entry's time
        const auto entrar = [&](const std::function<QString()>& proximo, const std::function<void(double)>& anotar) {
            venda.LimparVenda();
            venda.IniciarVenda(false);
            for (int i = 0; i < entradas; ++i) {
                if (venda.Itens().size() == 200) {
                    venda.LimparVenda();
                    venda.IniciarVenda(false);
                }
                const QString c = proximo();
                QElapsedTimer t;
                t.start();
                venda.IncluirProduto(c);
                anotar(ms(t));
            }
        };
        entrar([&] { return QString::number(codigo(gerador)); },
               [&](double d) {
                   tempos.push_back(d);
                   if (venda.Itens().size() == 1) primeiros.push_back(d);
                   if (venda.Itens().size() == 200) duzentesimos.push_back(d);
               });
        // A scanned GTIN goes past the code and the references before it is found.
        entrar([&] { return QStringLiteral("789%1").arg(codigo(gerador), 10, 10, QLatin1Char('0')); },
               [&](double d) { gtins.push_back(d); });
        if (venda.Itens().empty()) throw std::runtime_error("GTIN não encontrado");
        // Floor: the look-up by code and the row's insert, bare.
        std::vector<double> pisos;
        const QByteArray sqlBusca = "SELECT codigo, nome, un, preco_vista, estoque FROM produtos WHERE codigo = $1::bigint";
        const QByteArray sqlInsere = "INSERT INTO tmpvendas2_1 (codigo_produto, qtd, valor_un, valor_total) VALUES "
                                     "($1::bigint, 1, 2.5, 2.5) RETURNING pk";
        for (int i = 0; i < entradas; ++i) {
            const QByteArray c = QByteArray::number(codigo(gerador));
            const char* p[] = {c.constData()};
            QElapsedTimer t;
            t.start();
            PQclear(PQexecParams(qvrbench::Handle(db), sqlBusca.constData(), 1, nullptr, p, nullptr, nullptr, 0));
            PQclear(PQexecParams(qvrbench::Handle(db), sqlInsere.constData(), 1, nullptr, p, nullptr, nullptr, 0));
            pisos.push_back(ms(t));
        }
        venda.LimparVenda();
        venda.IniciarVenda(false);
        const double p50 = percentil(tempos, 0.5), p95 = percentil(tempos, 0.95);
        std::printf("%d produtos, %d entradas\n", produtos, entradas);
        std::printf("entrada:  p50 %.2f ms  p95 %.2f ms  viagens/item %d  (meta: p95 < 50 ms, <= 3 viagens)\n", p50, p95,
                    viagens);
        std::printf("por GTIN: p50 %.2f ms  p95 %.2f ms  (meta: p95 < 50 ms)\n", percentil(gtins, 0.5),
                    percentil(gtins, 0.95));
        std::printf("piso:     p50 %.2f ms  p95 %.2f ms  (busca + insert pela libpq)\n", percentil(pisos, 0.5),
                    percentil(pisos, 0.95));
        const double m1 = percentil(primeiros, 0.5), m200 = percentil(duzentesimos, 0.5);
        std::printf("1º item %.2f ms, 200º item %.2f ms: razão %.2f (meta <= 1.2)\n", m1, m200, m1 > 0 ? m200 / m1 : 0);

        // The posting alone, then a 10-item cash sale by the commands.
        std::vector<double> lancamentos, vendas, dialogos, pagamentos;
        UFuncoesVendas::PedidoLancamento pedido;
        pedido.estacao = 1;
        pedido.numeroCaixa = 1;
        pedido.usuario = QStringLiteral("BENCH");
        for (int r = 0; r < 20; ++r) {
            for (int i = 0; i < 10; ++i) venda.IncluirProduto(QString::number(codigo(gerador)));
            funcoes::ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_1 SET dinheiro = total, troco = 0"), db);
            QElapsedTimer t;
            t.start();
            const auto res = UFuncoesVendas::Lancar(db, pedido);
            lancamentos.push_back(ms(t));
            if (!res.lancado) throw std::runtime_error(res.mensagem.toStdString());
            venda.IniciarVenda(false);
        }
        for (int r = 0; r < 20; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 10; ++i) venda.IncluirProduto(QString::number(codigo(gerador)));
            PagamentoVenda::ContextoPagamento c;
            c.abrirGaveta = [] {};
            QElapsedTimer d;
            c.dialogo = [&d, &dialogos](PagamentoVenda::PagamentoAberto& p) {
                d.start();
                p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
                p.Confirmar();
                dialogos.push_back(ms(d));
            };
            QElapsedTimer pg;
            pg.start();
            const auto res = PagamentoVenda::PagtosClick(venda, c);
            pagamentos.push_back(ms(pg));
            vendas.push_back(ms(t));
            if (!res.lancado) throw std::runtime_error(res.mensagem.toStdString());
        }
        const double lp95 = percentil(lancamentos, 0.95);
        std::printf("lançamento de 10 itens: p50 %.2f ms  p95 %.2f ms\n", percentil(lancamentos, 0.5), lp95);
        std::printf("venda de 10 itens pelos comandos: p50 %.2f ms  p95 %.2f ms  (meta <= %.2f ms)\n",
                    percentil(vendas, 0.5), percentil(vendas, 0.95), lp95 + 10 * p95 + 150);
        // The payment as the cashier waits for it: from the command (the open state read) through the
        // confirmation to the sale posted, beside the posting alone of the same ten items (its floor);
        // what the dialog itself does between opening and confirming is printed apart.
        // (the p50s compared as well: twenty postings' p95 is their slowest one, which a busy moment sets)
        const double lp50 = percentil(lancamentos, 0.5);
        std::printf("pagamento, do comando à venda lançada: p50 %.2f ms  p95 %.2f ms; lançamento sozinho p50 %.2f ms  p95 %.2f ms; "
                    "acima dele p50 %.2f ms  p95 %.2f ms (meta < 100 ms); no diálogo, do estado aberto à confirmação p95 %.3f ms\n",
                    percentil(pagamentos, 0.5), percentil(pagamentos, 0.95), lp50, lp95, percentil(pagamentos, 0.5) - lp50,
                    percentil(pagamentos, 0.95) - lp95, percentil(dialogos, 0.95));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        qvrbench::ApagarBanco(adm, banco);
    }
    return status;
}
