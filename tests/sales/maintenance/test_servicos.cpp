// Services of a sale followed to delivery against the migrated database: the dialog's state and
// quantity rules with their log rows, the closing checks, and the delivery computation's money cases
// (open sale, dearer and cheaper services on credit and cash sales, store credit from the card,
// cash refunds on the sale's day and later, a cancelled refund and an unbalanced sale writing nothing,
// a sale with a product returned before), and the payment of an unposted sale changed from the list.
#include "cash/contexto_caixa.h"
#include "cash/estorno/estorno_lancamento.h"
#include "cash/funcoes_caixa.h"
#include "products/estoque_estorno.h"
#include "platform/pg/pgdireto.h"
#include "sales/maintenance/estorno_devolucao.h"
#include "sales/maintenance/pagamento_lancado.h"
#include "sales/maintenance/servicos_entregues.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace UFuncoesVendas;

namespace {

const QDate kHojeSrv(2026, 5, 20);
QString ts(const char* x) { return QString::fromUtf8(x); }

QSqlDatabase bancoSrv()
{
    static QSqlDatabase db = qvrtest::openConnection(ts("servicos"));
    return db;
}
void execSrv(const QString& s, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(s, p, bancoSrv()); }
QVariant valSrv(const QString& s, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(s, p, bancoSrv()); }
QStringList linhasSrv(const QString& s, const funcoes::Parametros& p = {})
{
    QStringList r;
    for (const auto& l : pgdireto::ExecutaNomeado(bancoSrv(), s, p).linhas) {
        QStringList c;
        for (const auto& v : l) c << v.value_or(QString());
        r << c.join(u'|');
    }
    return r;
}

struct AtendenteSrv : AtendenteDevolucao {
    QList<Currency> pedidos;
    std::function<std::optional<DivisaoReembolso>(Currency)> divisao = [](Currency x) {
        return std::optional<DivisaoReembolso>(DivisaoReembolso{x, {}, {}});
    };
    QStringList avisos;
    bool Pergunta(const QString&) override { return true; }
    void Informa(const QString& t) override { avisos << t; }
    std::optional<DivisaoReembolso> Reembolso(Currency x, const QString&) override
    {
        pedidos << x;
        return divisao(x);
    }
};

class ServicosVenda : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        funcoes::vParametrosEstacao = ts("1");
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeSrv, QTime(15, 0, 0)); });
        execSrv(ts("INSERT INTO clientes (codigo, nome, credito_compra) VALUES (601, 'CARLA', 0) ON CONFLICT DO NOTHING"));
        execSrv(ts("INSERT INTO servicos (codigo, nome, valor) VALUES (950, 'LENTE', 100), (951, 'MONTAGEM', 30) ON CONFLICT "
                   "DO NOTHING"));
        execSrv(ts("INSERT INTO produtos (codigo, nome, un, ativo, estoque) VALUES (8001, 'ARMACAO', 'UN', true, 10) ON "
                   "CONFLICT (codigo) DO NOTHING"));
        execSrv(ts("DELETE FROM situacao_servico"));
        execSrv(ts("INSERT INTO situacao_servico (codigo, situacao) VALUES (1, 'LABORATÓRIO'), (2, 'GAVETA'), (3, "
                   "'FINALIZADO')"));
    }
    void SetUp() override
    {
        qvrtest::comoAdministrador(ts("DELETE FROM log"), bancoSrv());
        execSrv(ts("DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM caixa WHERE estacao = 1; UPDATE "
                   "clientes SET credito_compra = 0 WHERE codigo = 601"));
        caixa = valSrv(ts("INSERT INTO caixa (data, turno, fechado, estacao) VALUES (:d, 1, 'N', 1) RETURNING numero"),
                       {{ts(":d"), kHojeSrv}})
                    .toInt();
    }
    // A sale of one 50.00 item and services `servicos` (value each, finished with quantity 1), of
    // type `tipo`, paid `dinheiro` cash and `cartao` card; a cash sale gets its received title.
    int venda(const char* tipo, const char* lancado, std::vector<const char*> servicos, const QDate& emissao,
              const char* total, const char* dinheiro = "0", const char* cartao = "0")
    {
        const int n = valSrv(ts("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, nome_cliente, "
                                "sub_total, desconto, total, dinheiro, cartao, documento) VALUES (:e, '10:00', 1, :t, 'P', "
                                ":l, 601, 'CARLA', CAST(:s AS NUMERIC), 0, CAST(:s2 AS NUMERIC), CAST(:d AS NUMERIC), "
                                "CAST(:c AS NUMERIC), 7) RETURNING numero"),
                             {{ts(":e"), emissao}, {ts(":t"), ts(tipo)}, {ts(":l"), ts(lancado)}, {ts(":s"), ts(total)},
                              {ts(":s2"), ts(total)},
                              {ts(":d"), ts(dinheiro)}, {ts(":c"), ts(cartao)}})
                          .toInt();
        execSrv(ts("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, desconto) "
                   "VALUES (:n, 8001, 'ARMACAO', 'UN', 50, 1, 50, 0)"),
                {{ts(":n"), n}});
        for (const char* v : servicos)
            execSrv(ts("INSERT INTO vendas6 (numero, codigo_servico, servico, valor, qtd, qtd_entregue, valor_total, situacao, "
                       "entregue) VALUES (:n, 950, 'LENTE', CAST(:v AS NUMERIC), 1, 1, CAST(:v2 AS NUMERIC), 3, 'N')"),
                    {{ts(":n"), n}, {ts(":v"), ts(v)}, {ts(":v2"), ts(v)}});
        if (QLatin1String(tipo) == QLatin1String("V") && QLatin1String(lancado) == QLatin1String("S"))
            execSrv(ts("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, valor, recebido, "
                       "valor_recebido, abc) VALUES (601, 'CARLA', :e, :e2, :n, CAST(:t AS NUMERIC), 'S', CAST(:t2 AS NUMERIC), "
                       "'1/1')"),
                    {{ts(":e"), emissao}, {ts(":e2"), emissao}, {ts(":n"), n}, {ts(":t"), ts(total)}, {ts(":t2"), ts(total)}});
        return n;
    }
    // An instalment of a credit sale, open or received in cash through the register.
    void parcela(int n, const char* valor, const QDate& venc, bool recebida)
    {
        const qint64 l = valSrv(ts("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, valor, "
                                   "recebido, valor_recebido, abc) VALUES (601, 'CARLA', :e, :v, :n, CAST(:x AS NUMERIC), :r, "
                                   "CAST(:x2 AS NUMERIC), 'A') RETURNING lancamento"),
                                {{ts(":e"), kHojeSrv}, {ts(":v"), venc}, {ts(":n"), n}, {ts(":x"), ts(valor)},
                                 {ts(":r"), recebida ? ts("S") : ts("N")}, {ts(":x2"), recebida ? QVariant(ts(valor)) : QVariant()}})
                             .toLongLong();
        execSrv(ts("INSERT INTO vendas3 (numero, vencimento, valor, receber) VALUES (:n, :v, CAST(:x AS NUMERIC), :l)"),
                {{ts(":n"), n}, {ts(":v"), venc}, {ts(":x"), ts(valor)}, {ts(":l"), l}});
    }
    ContextoServicos contexto(int n) const { return {n, 1, 3, ts("JOAO"), 601, ts("CARLA")}; }
    QString cabecalho(int n)
    {
        return linhasSrv(ts("SELECT sub_total, total, dinheiro, CAST(COALESCE(credito_compra_gerado, 0) AS numeric(14,2)) FROM vendas1 "
                            "WHERE numero = :n"),
                         {{ts(":n"), n}})
            .value(0);
    }
    QStringList receber(int n)
    {
        return linhasSrv(ts("SELECT valor, recebido, abc, vencimento FROM receber WHERE documento = :n ORDER BY lancamento"),
                         {{ts(":n"), n}});
    }
    QString servicos(int n)
    {
        return linhasSrv(ts("SELECT string_agg(situacao || entregue, ',' ORDER BY pk) FROM vendas6 WHERE numero = :n"),
                         {{ts(":n"), n}})
            .value(0);
    }
    QString credito() { return valSrv(ts("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 601")).toString(); }
    int caixa = 0;
};

}  // namespace

TEST_F(ServicosVenda, EntregaAcertaOValorDaVenda)
{
    const QDate ontem = kHojeSrv.addDays(-1);
    struct Caso {
        const char* nome;
        std::function<int(ServicosVenda&)> montar;
        const char* novoValorServico;  // the service's value after the delivered quantity changed
        const char* cabecalho;         // sub_total|total|dinheiro|credito_compra_gerado after
        QStringList receber;           // valor|recebido|abc|vencimento of the titles after
        QList<Currency> reembolsos;    // refund splits asked
        int movimentosD;               // refund movements written to the register
        const char* credito;
    } casos[] = {
        {"venda aberta: só os totais",
         [](ServicosVenda& f) { return f.venda("P", "N", {"100"}, kHojeSrv, "150"); }, "120", "170.00|170.00|0.00|0.00", {},
         {}, 0, "0.00"},
        {"prazo mais cara: a parcela aberta mais nova sobe",
         [ontem](ServicosVenda& f) {
             const int n = f.venda("P", "S", {"100"}, ontem, "150");
             f.parcela(n, "75", kHojeSrv.addMonths(1), false);
             f.parcela(n, "75", kHojeSrv.addMonths(2), false);
             return n;
         },
         "130", "150.00|180.00|0.00|0.00",
         {ts("75.00|N|A|2026-06-20"), ts("105.00|N|A|2026-07-20")}, {}, 0, "0.00"},
        {"prazo mais cara sem parcela aberta: título e parcela novos",
         [ontem](ServicosVenda& f) {
             const int n = f.venda("P", "S", {"100"}, ontem, "150");
             f.parcela(n, "75", kHojeSrv.addDays(-10), true);
             f.parcela(n, "75", kHojeSrv.addDays(-5), true);
             return n;
         },
         "110", "150.00|160.00|0.00|0.00",
         {ts("75.00|S|A|2026-05-10"), ts("75.00|S|A|2026-05-15"), ts("10.00|N|C|2026-05-15")}, {}, 0, "0.00"},
        {"prazo mais barata: a parcela do excesso exato sai",
         [ontem](ServicosVenda& f) {
             const int n = f.venda("P", "S", {"100"}, ontem, "150");
             f.parcela(n, "110", kHojeSrv.addMonths(1), false);
             f.parcela(n, "40", kHojeSrv.addMonths(2), false);
             return n;
         },
         "60", "150.00|150.00|0.00|0.00", {ts("110.00|N|A|2026-06-20")}, {}, 0, "0.00"},
        {"vista de hoje mais barata em dinheiro: total e dinheiro caem, nada no caixa",
         [](ServicosVenda& f) { return f.venda("V", "S", {"100"}, kHojeSrv, "150", "150"); }, "70",
         "150.00|120.00|120.00|0.00", {ts("150.00|S|1/1|2026-05-20")}, {Currency::fromInt(30)}, 0, "0.00"},
        {"vista de ontem mais barata: devolução lançada no caixa de hoje",
         [ontem](ServicosVenda& f) { return f.venda("V", "S", {"100"}, ontem, "150", "150"); }, "70",
         "150.00|150.00|150.00|0.00", {ts("150.00|S|1/1|2026-05-19")}, {Currency::fromInt(30)}, 1, "0.00"},
        {"vista no cartão mais barata: vira crédito da cliente",
         [ontem](ServicosVenda& f) { return f.venda("V", "S", {"100"}, ontem, "150", "0", "150"); }, "70",
         "150.00|150.00|0.00|30.00", {ts("150.00|S|1/1|2026-05-19")}, {}, 0, "30.00"},
        {"vista mais cara: o restante vira título a receber",
         [ontem](ServicosVenda& f) { return f.venda("V", "S", {"100"}, ontem, "150", "150"); }, "125",
         "150.00|150.00|150.00|0.00", {ts("150.00|S|1/1|2026-05-19"), ts("25.00|N|A|2026-05-20")}, {}, 0, "0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        execSrv(ts("DELETE FROM caimov1; UPDATE clientes SET credito_compra = 0 WHERE codigo = 601"));
        const int n = c.montar(*this);
        execSrv(ts("UPDATE vendas6 SET valor = CAST(:v AS NUMERIC), valor_total = CAST(:v2 AS NUMERIC) WHERE numero = :n"),
                {{ts(":v"), ts(c.novoValorServico)}, {ts(":v2"), ts(c.novoValorServico)}, {ts(":n"), n}});
        AtendenteSrv a;
        const ResultadoEntrega r = ConcluirServicos(bancoSrv(), contexto(n), a);
        ASSERT_TRUE(r.calculado) << r.mensagem.toStdString();
        EXPECT_EQ(cabecalho(n), ts(c.cabecalho));
        EXPECT_EQ(receber(n), c.receber);
        EXPECT_EQ(a.pedidos, c.reembolsos);
        EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1 WHERE numero_venda = :n AND operacao = 'D' AND data = :d AND numero = "
                            ":c"),
                         {{ts(":n"), n}, {ts(":d"), kHojeSrv}, {ts(":c"), caixa}})
                      .toInt(),
                  c.movimentosD);
        EXPECT_EQ(credito(), ts(c.credito));
        EXPECT_EQ(servicos(n), ts("3S"));
        const QString log = valSrv(ts("SELECT operacao FROM log WHERE numero_venda = :n"), {{ts(":n"), n}}).toString();
        EXPECT_TRUE(log.startsWith(ts("VALOR RECEBER       .: "))) << log.toStdString();
        EXPECT_EQ(valSrv(ts("SELECT codigo_vendedor FROM log WHERE numero_venda = :n"), {{ts(":n"), n}}).toInt(), 3);
    }
    // the new instalment row of the dearer credit sale points at its new title
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM vendas3 v JOIN receber r ON r.lancamento = v.receber WHERE r.abc = 'C' AND "
                        "v.valor = 10")).toInt(),
              1);
}

TEST_F(ServicosVenda, FalhaNaoGravaNadaEVoltaParaAGaveta)
{
    // the refund split cancelled
    const int n = venda("V", "S", {"100"}, kHojeSrv.addDays(-1), "150", "150");
    execSrv(ts("UPDATE vendas6 SET valor_total = 70 WHERE numero = :n"), {{ts(":n"), n}});
    AtendenteSrv a;
    a.divisao = [](Currency) { return std::optional<DivisaoReembolso>(); };
    const QString antes = cabecalho(n);
    EXPECT_FALSE(ConcluirServicos(bancoSrv(), contexto(n), a).calculado);
    EXPECT_EQ(cabecalho(n), antes);
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1")).toInt(), 0);
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM log")).toInt(), 0);
    EXPECT_EQ(servicos(n), ts("2N"));

    // balanced by its titles but not by its own total
    const int m = venda("P", "S", {"100"}, kHojeSrv.addDays(-1), "140");
    parcela(m, "150", kHojeSrv.addMonths(1), false);
    AtendenteSrv b;
    EXPECT_FALSE(ConcluirServicos(bancoSrv(), contexto(m), b).calculado);
    EXPECT_EQ(servicos(m), ts("2N"));

    // a refund due from a register that is not open
    execSrv(ts("UPDATE caixa SET fechado = 'S' WHERE estacao = 1"));
    execSrv(ts("UPDATE vendas6 SET situacao = 3 WHERE numero = :n"), {{ts(":n"), n}});
    AtendenteSrv c;
    const ResultadoEntrega r = ConcluirServicos(bancoSrv(), contexto(n), c);
    EXPECT_FALSE(r.calculado);
    EXPECT_EQ(r.mensagem, UFuncoesCaixa::kCaixaNaoAberto);
    EXPECT_TRUE(c.pedidos.isEmpty());

    // an unfinished service refuses the computation and changes nothing
    execSrv(ts("UPDATE vendas6 SET situacao = 2 WHERE numero = :n"), {{ts(":n"), n}});
    EXPECT_EQ(ConcluirServicos(bancoSrv(), contexto(n), c).mensagem,
              ts("Existe serviço(s) não finalizados, impossivel fazer o cálculo!"));
}

// Services delivered after a product of the sale came back: the return already settled the
// product's value (cash refund, store credit or a lowered instalment), so a delivery at the price
// sold finds the sale balanced and charges nothing again; a return reversed since counts as no
// return, its refund back in the drawer.
TEST_F(ServicosVenda, EntregaDepoisDeUmaDevolucaoNaoCobraOProdutoDeNovo)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        std::deque<bool> respostas;  // of the return
        enum { Fica, EstornadaNaVenda, EstornadaNoCaixa } estorno;  // what undid the return before the delivery
        const char* servico;         // the service's value at the delivery
        const char* tituloNovo;      // the title it adds (nullptr: none)
        std::vector<const char*> parcelas = {"150"};  // open instalments of a credit sale, a month apart
        QDate emissao = kHojeSrv.addDays(-1);
        const char* cartao = "0";  // of a cash sale's 150, the rest in cash
    } casos[] = {
        {"vista, devolvido em dinheiro", "V", {true, false}, Caso::Fica, "100", nullptr},
        {"vista, devolvido em crédito de compra", "V", {true, true, false}, Caso::Fica, "100", nullptr},
        {"prazo, parcela aberta reduzida", "P", {true, false}, Caso::Fica, "100", nullptr},
        {"prazo do dia, a parcela mais nova excluída tira o total", "P", {true, false}, Caso::Fica, "100", nullptr,
         {"100", "50"}, kHojeSrv},
        {"vista, devolução em dinheiro estornada", "V", {true, false}, Caso::EstornadaNaVenda, "100", nullptr},
        {"vista, reembolso da devolução estornado no caixa", "V", {true, false}, Caso::EstornadaNoCaixa, "100", nullptr},
        {"vista, devolução em crédito do cartão e dinheiro, o reembolso estornado no caixa", "V", {true, false, true, false},
         Caso::EstornadaNoCaixa, "100", nullptr, {}, kHojeSrv.addDays(-1), "20"},
        {"vista, devolvido em dinheiro, serviço mais caro", "V", {true, false}, Caso::Fica, "120", "20.00|N|A|2026-05-20"},
    };
    struct Respostas : AtendenteSrv {
        std::deque<bool> respostas;
        bool Pergunta(const QString&) override
        {
            if (respostas.empty()) return true;
            const bool r = respostas.front();
            respostas.pop_front();
            return r;
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        execSrv(ts("DELETE FROM caimov1; UPDATE clientes SET credito_compra = 0 WHERE codigo = 601"));
        const bool prazo = QLatin1String(c.tipo) == QLatin1String("P");
        const QByteArray dinheiro =
            prazo ? QByteArray("0") : (Currency::fromInt(150) - Currency::fromString(ts(c.cartao))).toString(2).toLatin1();
        const int n = venda(c.tipo, "S", {"100"}, c.emissao, "150", dinheiro.constData(), c.cartao);
        for (int i = 0; prazo && i < static_cast<int>(c.parcelas.size()); ++i)
            parcela(n, c.parcelas[i], kHojeSrv.addMonths(i + 1), false);
        const qint64 item = valSrv(ts("SELECT pk FROM vendas2 WHERE numero = :n"), {{ts(":n"), n}}).toLongLong();
        MarcarDevolucao(bancoSrv(), item, Decimal::fromInt(1));
        Respostas d;
        d.respostas = c.respostas;
        const ResultadoDevolucao dev = DevolverProdutos(bancoSrv(), {n, 1, ts("MARIA"), 0, ts("Manutenção de vendas")}, d);
        ASSERT_TRUE(dev.devolvida) << dev.mensagem.toStdString();
        if (c.estorno == Caso::EstornadaNaVenda) {
            Respostas e;
            const ResultadoEstornoDevolucao est =
                EstornarDevolucao(bancoSrv(), {n, item, 1, ts("MARIA"), 0, ts("Manutenção de vendas")}, e);
            ASSERT_TRUE(est.estornado) << est.mensagem.toStdString();
        } else if (c.estorno == Caso::EstornadaNoCaixa) {
            EstornoCaixa::DefinirEstoqueEstorno(&UFuncoesProdutos::EstoqueDoEstorno());
            EstornoCaixa::PedidoEstorno e;
            e.lancamento = valSrv(ts("SELECT lancamento FROM caimov1 WHERE numero_venda = :n AND operacao = 'D'"), {{ts(":n"), n}})
                               .toInt();
            e.hoje = kHojeSrv;
            e.login = e.nomeUsuario = ts("MARIA");
            e.estacao = 1;
            ASSERT_NO_THROW(EstornoCaixa::Estornar(bancoSrv(), e));
        }
        execSrv(ts("UPDATE vendas6 SET valor = CAST(:v AS NUMERIC), valor_total = CAST(:v2 AS NUMERIC) WHERE numero = :n"),
                {{ts(":v"), ts(c.servico)}, {ts(":v2"), ts(c.servico)}, {ts(":n"), n}});
        const QString cab = cabecalho(n);
        QStringList titulos = receber(n);
        if (c.tituloNovo) titulos << ts(c.tituloNovo);
        const QString cred = credito();
        const int movimentos = valSrv(ts("SELECT count(*) FROM caimov1")).toInt();

        AtendenteSrv a;
        const ResultadoEntrega r = ConcluirServicos(bancoSrv(), contexto(n), a);
        EXPECT_TRUE(r.calculado) << r.mensagem.toStdString();
        EXPECT_EQ(servicos(n), ts("3S"));
        EXPECT_EQ(cabecalho(n), cab);
        EXPECT_EQ(receber(n), titulos);
        EXPECT_EQ(credito(), cred);
        EXPECT_TRUE(a.pedidos.isEmpty());
        EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1")).toInt(), movimentos);
    }
}

// An open instalment the delivery raised keeps the raise when a return of the sale is reversed,
// whether the return came before the delivery or after it: the reversal gives the instalment back
// what the return took, up to the sale's instalment plan, which the raise is part of.
TEST_F(ServicosVenda, ParcelaAumentadaPelaEntregaFicaNoEstornoDaDevolucao)
{
    struct Respostas : AtendenteSrv {
        std::deque<bool> respostas{true, false};  // confirm; no credit for the whole value: the instalment is lowered
        bool Pergunta(const QString&) override
        {
            if (respostas.empty()) return true;
            const bool r = respostas.front();
            respostas.pop_front();
            return r;
        }
    };
    for (const bool entregaPrimeiro : {true, false}) {
        SCOPED_TRACE(entregaPrimeiro ? "entrega antes da devolução" : "devolução antes da entrega");
        const int n = venda("P", "S", {"100"}, kHojeSrv.addDays(-1), "150");
        parcela(n, "150", kHojeSrv.addMonths(1), false);
        execSrv(ts("UPDATE vendas6 SET valor_total = 120 WHERE numero = :n"), {{ts(":n"), n}});
        const qint64 item = valSrv(ts("SELECT pk FROM vendas2 WHERE numero = :n"), {{ts(":n"), n}}).toLongLong();
        const auto entregar = [&] {
            AtendenteSrv a;
            const ResultadoEntrega r = ConcluirServicos(bancoSrv(), contexto(n), a);
            ASSERT_TRUE(r.calculado) << r.mensagem.toStdString();
        };
        const auto devolver = [&] {
            MarcarDevolucao(bancoSrv(), item, Decimal::fromInt(1));
            Respostas d;
            const ResultadoDevolucao r = DevolverProdutos(bancoSrv(), {n, 1, ts("MARIA"), 0, ts("Manutenção de vendas")}, d);
            ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
        };
        if (entregaPrimeiro) {
            entregar();
            devolver();
        } else {
            devolver();
            entregar();
        }
        ASSERT_EQ(receber(n), QStringList{ts("120.00|N|A|2026-06-20")});
        Respostas e;
        const ResultadoEstornoDevolucao est =
            EstornarDevolucao(bancoSrv(), {n, item, 1, ts("MARIA"), 0, ts("Manutenção de vendas")}, e);
        ASSERT_TRUE(est.estornado) << est.mensagem.toStdString();
        EXPECT_EQ(receber(n), QStringList{ts("170.00|N|A|2026-06-20")});
        EXPECT_EQ(cabecalho(n), ts("150.00|170.00|0.00|0.00"));
    }
}

// The refund is announced only once it is written: a sale changed by another station while the
// split was asked is refused without it; done again, it is written and then announced.
TEST_F(ServicosVenda, ReembolsoAnunciadoSoDepoisDeGravado)
{
    const int n = venda("V", "S", {"100"}, kHojeSrv.addDays(-1), "150", "150");
    execSrv(ts("UPDATE vendas6 SET valor_total = 70 WHERE numero = :n"), {{ts(":n"), n}});
    AtendenteSrv a;
    a.divisao = [n](Currency x) {
        execSrv(ts("UPDATE vendas6 SET valor_total = valor_total + 1 WHERE numero = :n"), {{ts(":n"), n}});
        return std::optional<DivisaoReembolso>(DivisaoReembolso{x, {}, {}});
    };
    const ResultadoEntrega r = ConcluirServicos(bancoSrv(), contexto(n), a);
    EXPECT_FALSE(r.calculado);
    EXPECT_TRUE(r.mensagem.startsWith(ts("A venda foi alterada por outra estação"))) << r.mensagem.toStdString();
    EXPECT_EQ(a.pedidos.size(), 1);
    EXPECT_TRUE(a.avisos.isEmpty());
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1")).toInt(), 0);
    EXPECT_EQ(servicos(n), ts("2N"));

    execSrv(ts("UPDATE vendas6 SET situacao = 3 WHERE numero = :n"), {{ts(":n"), n}});
    AtendenteSrv b;
    const ResultadoEntrega feito = ConcluirServicos(bancoSrv(), contexto(n), b);
    ASSERT_TRUE(feito.calculado) << feito.mensagem.toStdString();
    EXPECT_EQ(b.avisos, QStringList{ts("Devolução Efetuada!")});
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1 WHERE numero_venda = :n AND operacao = 'D'"), {{ts(":n"), n}}).toInt(), 1);
    EXPECT_EQ(servicos(n), ts("3S"));
}

// Two stations deliver the same sale at once: the one that finds it delivered meanwhile is
// refused and leaves the other's delivery as it was; the money moves once. A service put back in
// the drawer by another station while the delivery was asked refuses it too, before any write.
TEST_F(ServicosVenda, EntregaDeOutraEstacaoNaoEDesfeita)
{
    static QSqlDatabase outra = qvrtest::openConnection(ts("servicos_outra_estacao"));
    const int n = venda("V", "S", {"100"}, kHojeSrv.addDays(-1), "150", "150");
    execSrv(ts("UPDATE vendas6 SET valor_total = 70 WHERE numero = :n"), {{ts(":n"), n}});
    ResultadoEntrega daOutra;
    AtendenteSrv a;
    a.divisao = [&](Currency x) {
        AtendenteSrv b;
        daOutra = ConcluirServicos(outra, contexto(n), b);
        return std::optional<DivisaoReembolso>(DivisaoReembolso{x, {}, {}});
    };
    const ResultadoEntrega r = ConcluirServicos(bancoSrv(), contexto(n), a);
    ASSERT_TRUE(daOutra.calculado) << daOutra.mensagem.toStdString();
    EXPECT_FALSE(r.calculado);
    EXPECT_EQ(r.mensagem, ts("Os serviços desta venda já foram entregues por outra estação; nada foi gravado."));
    EXPECT_EQ(servicos(n), ts("3S"));
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1 WHERE numero_venda = :n AND operacao = 'D'"), {{ts(":n"), n}}).toInt(), 1);
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM log WHERE numero_venda = :n"), {{ts(":n"), n}}).toInt(), 1);
    // asked again here: nothing left to deliver
    AtendenteSrv c;
    const ResultadoEntrega denovo = ConcluirServicos(bancoSrv(), contexto(n), c);
    EXPECT_FALSE(denovo.calculado);
    EXPECT_TRUE(c.pedidos.isEmpty());
    EXPECT_EQ(servicos(n), ts("3S"));

    // a service sent back to the drawer by the other station (its value unchanged) while the
    // refund split was asked: nothing is written or marked delivered
    const int m = venda("V", "S", {"100", "30"}, kHojeSrv.addDays(-1), "180", "180");
    execSrv(ts("UPDATE vendas6 SET valor_total = 70 WHERE numero = :n AND valor = 100"), {{ts(":n"), m}});
    const qint64 segundo = LerServicos(bancoSrv(), m)[1].pk;
    AtendenteSrv d;
    d.divisao = [&](Currency x) {
        EXPECT_TRUE(MudarSituacaoServico(outra, contexto(m), segundo, kServicoGaveta).aceito);
        return std::optional<DivisaoReembolso>(DivisaoReembolso{x, {}, {}});
    };
    const ResultadoEntrega mudada = ConcluirServicos(bancoSrv(), contexto(m), d);
    EXPECT_FALSE(mudada.calculado);
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1 WHERE numero_venda = :n"), {{ts(":n"), m}}).toInt(), 0);
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM vendas6 WHERE numero = :n AND entregue = 'S'"), {{ts(":n"), m}}).toInt(), 0);
}

// The answer of the delivery's COMMIT lost on the way: it was recorded, so it is reported done and
// the services stay delivered (not sent back to the drawer); the refund is written once.
TEST_F(ServicosVenda, RespostaDoCommitDaEntregaPerdida)
{
    const int n = venda("V", "S", {"100"}, kHojeSrv.addDays(-1), "150", "150");
    execSrv(ts("UPDATE vendas6 SET valor_total = 70 WHERE numero = :n"), {{ts(":n"), n}});
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(ts("servicos_proxy"), [&](QSqlDatabase db) {
        AtendenteSrv a;
        proxy.CortarProximoCommit();
        ResultadoEntrega r;
        EXPECT_NO_THROW(r = ConcluirServicos(db, contexto(n), a));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.calculado) << r.mensagem.toStdString();
        EXPECT_EQ(a.avisos, QStringList{ts("Devolução Efetuada!")});
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
    EXPECT_EQ(servicos(n), ts("3S"));
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1 WHERE numero_venda = :n AND operacao = 'D'"), {{ts(":n"), n}}).toInt(), 1);

    // lost with a connection not made again: not known, and said so, never an error to try again
    const int m = venda("V", "S", {"100"}, kHojeSrv.addDays(-1), "150", "150");
    execSrv(ts("UPDATE vendas6 SET valor_total = 70 WHERE numero = :n"), {{ts(":n"), m}});
    proxy.ComConexao(ts("servicos_incertos"), [&](QSqlDatabase db) {
        AtendenteSrv a;
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        const ResultadoEntrega r = ConcluirServicos(db, contexto(m), a);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_FALSE(r.calculado);
        EXPECT_TRUE(r.mensagem.startsWith(ts("A conexão com o banco de dados caiu enquanto a entrega dos serviços da venda nº %1 "
                                             "era gravada e não pôde ser refeita: não se sabe se eles foram entregues.")
                                              .arg(m)))
            << r.mensagem.toStdString();
    });
    EXPECT_EQ(servicos(m), ts("3S"));
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM caimov1 WHERE numero_venda = :n AND operacao = 'D'"), {{ts(":n"), m}}).toInt(), 1);
}

TEST_F(ServicosVenda, RegrasDoDialogoComLog)
{
    const int n = venda("P", "S", {"100", "30"}, kHojeSrv, "180");
    execSrv(ts("UPDATE vendas6 SET situacao = 2, qtd_entregue = NULL WHERE numero = :n"), {{ts(":n"), n}});
    const std::vector<LinhaServico> s = LerServicos(bancoSrv(), n);
    ASSERT_EQ(s.size(), 2u);
    const ContextoServicos c = contexto(n);
    EXPECT_TRUE(PodeEditarQtdEntregue(s[0]));

    // back to the laboratory from the drawer with a requested quantity: refused, nothing recorded
    ResultadoServico r = MudarSituacaoServico(bancoSrv(), c, s[0].pk, kServicoLaboratorio);
    EXPECT_FALSE(r.aceito);
    EXPECT_EQ(r.mensagem, ts("Impossível mudar o status para LABORATÓRIO !"));
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM log")).toInt(), 0);
    // finished without a delivered quantity: refused, the attempt is recorded
    r = MudarSituacaoServico(bancoSrv(), c, s[0].pk, kServicoFinalizado);
    EXPECT_FALSE(r.aceito);
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM log")).toInt(), 1);
    EXPECT_EQ(valSrv(ts("SELECT situacao FROM vendas6 WHERE pk = :p"), {{ts(":p"), s[0].pk}}).toInt(), 2);
    // the delivered quantity sets the line's value, then the state may close
    EXPECT_TRUE(MudarQtdEntregue(bancoSrv(), c, s[0].pk, Decimal::fromString(u"1.5")).aceito);
    EXPECT_EQ(valSrv(ts("SELECT valor_total::text FROM vendas6 WHERE pk = :p"), {{ts(":p"), s[0].pk}}).toString(), ts("150.00"));
    EXPECT_TRUE(MudarSituacaoServico(bancoSrv(), c, s[0].pk, kServicoFinalizado).aceito);
    const QString log = valSrv(ts("SELECT operacao FROM log ORDER BY pk DESC LIMIT 1")).toString();
    EXPECT_EQ(log, ts("PK.: %1\r\nCÓDIGO/SERVIÇO.: 950/LENTE\r\nVALOR.: 100,00\r\nQTD SOLICITADA.: 1\r\nQTD NOVA.: 1,5\r\n"
                      "VALOR TOTAL.: 150,00\r\nSITUAÇÃO.: FINALIZADO")
                       .arg(s[0].pk));
    EXPECT_FALSE(PodeEditarQtdEntregue(LerServicos(bancoSrv(), n)[0]));

    // closing: a finished row without quantity keeps it open; a row without code disappears; all
    // finished and none delivered asks for the seller
    execSrv(ts("INSERT INTO vendas6 (numero, servico, valor, qtd) VALUES (:n, NULL, 0, 0)"), {{ts(":n"), n}});
    execSrv(ts("UPDATE vendas6 SET situacao = 3, qtd_entregue = 0.4 WHERE pk = :p"), {{ts(":p"), s[1].pk}});
    EXPECT_EQ(FecharServicos(bancoSrv(), c), ts("Serviço Sem quantidade de entrega, informe a quantidade!"));
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM vendas6 WHERE numero = :n"), {{ts(":n"), n}}).toInt(), 2);
    execSrv(ts("UPDATE vendas6 SET qtd_entregue = 1 WHERE pk = :p"), {{ts(":p"), s[1].pk}});
    ContextoServicos semVendedor = c;
    semVendedor.codigoVendedor = 0;
    EXPECT_EQ(FecharServicos(bancoSrv(), semVendedor), ts("Selecione o vendedor!"));
    EXPECT_EQ(FecharServicos(bancoSrv(), c), QString());
}

// The payment of a reversed sale changed from the list: nothing is written until confirmed, a plan
// gives at most twelve instalments summing to the total, cheques add up to their amount, a posted
// sale is only shown.
TEST_F(ServicosVenda, PagamentoDeVendaNaoLancada)
{
    execSrv(ts("DELETE FROM parcelas WHERE descricao IN ('QUINZE', '3 CHEQUES')"));
    execSrv(ts("INSERT INTO parcelas (descricao, parc1, parc2, parc3, parc4, parc5, parc6, parc7, parc8, parc9, parc10, "
               "parc11, parc12, parc13, parc14, parc15) VALUES ('QUINZE', 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, "
               "330, 360, 390, 420, 450)"));
    execSrv(ts("DELETE FROM parametros_venda WHERE estacao = 1; INSERT INTO parametros_venda (estacao) VALUES (1)"));
    const int n = venda("P", "N", {"100"}, QDate(2026, 5, 10), "150");
    parcela(n, "150", QDate(2026, 6, 10), false);
    auto p = PagamentoLancado::Abrir(bancoSrv(), n, 1);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->Editavel());
    ASSERT_TRUE(p->EscolherPlano(ts("quinze")));
    EXPECT_EQ(p->Parcelas().size(), 12u);
    Currency soma;
    for (const auto& x : p->Parcelas()) soma += x.valor;
    EXPECT_EQ(soma, Currency::fromInt(150));
    // going back (no confirmation) writes nothing
    EXPECT_EQ(valSrv(ts("SELECT count(*) FROM vendas3 WHERE numero = :n"), {{ts(":n"), n}}).toInt(), 1);
    EXPECT_EQ(p->Confirmar([](const QString&) { return true; }), QString());
    EXPECT_EQ(valSrv(ts("SELECT count(*) || '|' || sum(valor) FROM vendas3 WHERE numero = :n"), {{ts(":n"), n}}).toString(),
              ts("12|150.00"));

    // cash: three cheques of 100.00 add up to it
    const int m = venda("V", "N", {"50"}, QDate(2026, 5, 10), "100");
    auto c = PagamentoLancado::Abrir(bancoSrv(), m, 1);
    ASSERT_TRUE(c);
    // amounts each under a trillion whose change past the total is not: refused naming them, nothing written
    c->DefinirValor(ts("DINHEIRO"), Currency::fromString(ts("999999999999.99")));
    c->DefinirValor(ts("TICKET"), Currency::fromString(ts("100.01")));
    EXPECT_EQ(c->Confirmar([](const QString&) { return true; }),
              ts("Os valores de \"Dinheiro\" e \"PIX\" passam do total mais do que cabe em \"Troco\" (até "
                 "999.999.999.999,99) ! Corrija-os."));
    EXPECT_EQ(valSrv(ts("SELECT (COALESCE(dinheiro, 0) = 0 AND COALESCE(ticket, 0) = 0 AND COALESCE(troco, 0) = 0)::text FROM vendas1 "
                        "WHERE numero = :n"),
                     {{ts(":n"), m}})
                  .toString(),
              ts("true"));
    c->DefinirValor(ts("DINHEIRO"), Currency());
    c->DefinirValor(ts("TICKET"), Currency());
    c->DefinirValor(ts("CHEQUE_PRE"), Currency::fromInt(100));
    EXPECT_EQ(c->Confirmar([](const QString&) { return true; }), ts("Selecione o Parcelamento do cheque!"));
    c->DefinirQuantidadeCheques(3);
    EXPECT_EQ(c->Confirmar([](const QString&) { return true; }), QString());
    EXPECT_EQ(linhasSrv(ts("SELECT vencimento, valor FROM vendas5 WHERE numero = :n ORDER BY pk"), {{ts(":n"), m}}),
              (QStringList{ts("2026-06-10|33.33"), ts("2026-07-10|33.33"), ts("2026-08-10|33.34")}));
    EXPECT_EQ(valSrv(ts("SELECT cheque_pre::text FROM vendas1 WHERE numero = :n"), {{ts(":n"), m}}).toString(), ts("100.00"));

    // a posted sale is only shown
    const int k = venda("V", "S", {"50"}, QDate(2026, 5, 10), "100", "100");
    auto s = PagamentoLancado::Abrir(bancoSrv(), k, 1);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Editavel());
    s->DefinirValor(ts("DINHEIRO"), Currency::fromInt(1));
    EXPECT_EQ(s->Valor(ts("DINHEIRO")), Currency::fromInt(100));
    EXPECT_FALSE(s->Confirmar([](const QString&) { return true; }).isEmpty());
}

// The payment of a sale not posted changed from two stations: the one whose payment was read before
// the other's confirmation is refused and writes nothing, so the header's amounts keep matching its
// cheques; the same dialog confirmed twice, or confirmed while its commit's answer is lost, writes
// once and is reported done.
TEST_F(ServicosVenda, PagamentoMudadoPorDuasEstacoes)
{
    static QSqlDatabase outra = qvrtest::openConnection(ts("pagamento_outra_estacao"));
    execSrv(ts("DELETE FROM parametros_venda WHERE estacao = 1; INSERT INTO parametros_venda (estacao) VALUES (1)"));
    const int n = venda("V", "N", {"50"}, QDate(2026, 5, 10), "100", "100");
    auto a = PagamentoLancado::Abrir(bancoSrv(), n, 1);
    auto b = PagamentoLancado::Abrir(outra, n, 1);
    ASSERT_TRUE(a && b);
    a->DefinirValor(ts("DINHEIRO"), Currency());
    a->DefinirValor(ts("CHEQUE_PRE"), Currency::fromInt(100));
    a->DefinirQuantidadeCheques(2);
    ASSERT_EQ(a->Confirmar([](const QString&) { return true; }), QString());
    // the other station still holds the cash payment it read
    b->DefinirJuros(Currency::fromInt(10));
    b->DefinirValor(ts("DINHEIRO"), Currency::fromInt(110));
    EXPECT_EQ(b->Confirmar([](const QString&) { return true; }),
              ts("O pagamento desta venda foi alterado por outra estação depois de aberto; nada foi gravado. Abra o "
                 "pagamento de novo."));
    const auto pagamento = [&] {
        return linhasSrv(ts("SELECT dinheiro, cheque_pre, juros, total, (SELECT COALESCE(sum(valor), 0) FROM vendas5 WHERE "
                            "numero = :n) FROM vendas1 WHERE numero = :n2"),
                         {{ts(":n"), n}, {ts(":n2"), n}})
            .value(0);
    };
    EXPECT_EQ(pagamento(), ts("0.00|100.00|0.00|100.00|100.00"));
    // opened again, it is written
    b = PagamentoLancado::Abrir(outra, n, 1);
    b->DefinirJuros(Currency::fromInt(10));
    b->DefinirValor(ts("CHEQUE_PRE"), Currency::fromInt(110));
    b->DefinirQuantidadeCheques(2);
    EXPECT_EQ(b->Confirmar([](const QString&) { return true; }), QString());
    EXPECT_EQ(pagamento(), ts("0.00|110.00|10.00|110.00|110.00"));
    // confirmed again by the same dialog: its own write is no other station's
    EXPECT_EQ(b->Confirmar([](const QString&) { return true; }), QString());
    EXPECT_EQ(pagamento(), ts("0.00|110.00|10.00|110.00|110.00"));

    // the commit's answer lost: recorded, so reported done; confirmed again, still once
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(ts("pagamento_proxy"), [&](QSqlDatabase db) {
        auto c = PagamentoLancado::Abrir(db, n, 1);
        ASSERT_TRUE(c);
        c->DefinirJuros(Currency());
        c->DefinirValor(ts("CHEQUE_PRE"), Currency());
        c->DefinirValor(ts("DINHEIRO"), Currency::fromInt(100));
        proxy.CortarProximoCommit();
        QString r;
        EXPECT_NO_THROW(r = c->Confirmar([](const QString&) { return true; }));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(r, QString());
        EXPECT_EQ(c->Confirmar([](const QString&) { return true; }), QString());
    });
    EXPECT_EQ(pagamento(), ts("100.00|0.00|0.00|100.00|0"));
    // lost with a connection not made again: not known, and said so, never an unexpected error
    proxy.ComConexao(ts("pagamento_incerto"), [&](QSqlDatabase db) {
        auto c = PagamentoLancado::Abrir(db, n, 1);
        ASSERT_TRUE(c);
        c->DefinirValor(ts("DINHEIRO"), Currency());
        c->DefinirValor(ts("CHEQUE_PRE"), Currency::fromInt(100));
        c->DefinirQuantidadeCheques(1);
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        const QString r = c->Confirmar([](const QString&) { return true; });
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_TRUE(r.startsWith(ts("A conexão com o banco de dados caiu enquanto o pagamento da venda nº %1 era gravado e não "
                                    "pôde ser refeita: não se sabe se ele foi alterado.")
                                     .arg(n)))
            << r.toStdString();
        EXPECT_FALSE(r.contains(ts("inesperado"))) << r.toStdString();
    });
    EXPECT_EQ(pagamento(), ts("0.00|100.00|0.00|100.00|100.00"));
}

// A sale not posted takes new services, their code typed or chosen, name, quantity and total, and
// deletions; a posted sale refuses each, and a row of another sale is not touched.
TEST_F(ServicosVenda, VendaNaoLancadaIncluiAlteraEExclui)
{
    const int n = venda("P", "N", {}, kHojeSrv, "50");
    ASSERT_TRUE(ServicosEditaveis(bancoSrv(), n));
    const InclusaoServico inc = IncluirServico(bancoSrv(), n);
    ASSERT_GT(inc.pk, 0) << inc.mensagem.toStdString();
    const auto linha = [&](qint64 pk) {
        return linhasSrv(ts("SELECT COALESCE(codigo_servico::text, '-') || '|' || COALESCE(servico, '-') || '|' || "
                            "COALESCE(valor::text, '-') || '|' || COALESCE(valor_total::text, '-') || '|' || "
                            "COALESCE(qtd::text, '-') FROM vendas6 WHERE pk = :p"),
                         {{ts(":p"), pk}})
            .value(0);
    };
    EXPECT_EQ(linha(inc.pk), ts("-|-|-|-|-"));
    struct Caso {
        const char* codigo;
        bool aceito;
        const char* mensagem;
        const char* linha;
    };
    const Caso casos[] = {
        {"951", true, "", "951|MONTAGEM|30.00|30.00|-"},
        {"999", false, "Código  não encontrado!", "-|-|30.00|0.00|-"},
        {"950", true, "", "950|LENTE|100.00|100.00|-"},
        {" ", false, "", "-|-|100.00|0.00|-"},
        {"abc", false, "Código  não encontrado!", "-|-|100.00|0.00|-"},
        {"950", true, "", "950|LENTE|100.00|100.00|-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ResultadoServico r = DefinirServico(bancoSrv(), n, inc.pk, ts(c.codigo));
        EXPECT_EQ(r.aceito, c.aceito);
        EXPECT_EQ(r.mensagem, ts(c.mensagem));
        EXPECT_EQ(linha(inc.pk), ts(c.linha));
    }
    EXPECT_TRUE(EditarNomeServico(bancoSrv(), n, inc.pk, ts(" lente grossa ")).aceito);
    EXPECT_TRUE(EditarValorServico(bancoSrv(), n, inc.pk, CampoServico::Quantidade, Currency::fromInt(2)).aceito);
    EXPECT_TRUE(EditarValorServico(bancoSrv(), n, inc.pk, CampoServico::Total, Currency::fromInt(180)).aceito);
    EXPECT_FALSE(EditarValorServico(bancoSrv(), n, inc.pk, CampoServico::Total, Currency::fromInt(-1)).aceito);
    EXPECT_EQ(linha(inc.pk), ts("950|LENTE GROSSA|100.00|180.00|2.00"));

    // a posted sale: nothing added, changed or deleted
    const int lancada = venda("P", "S", {"100"}, kHojeSrv, "150");
    const qint64 dela = LerServicos(bancoSrv(), lancada)[0].pk;
    EXPECT_FALSE(ServicosEditaveis(bancoSrv(), lancada));
    const InclusaoServico recusada = IncluirServico(bancoSrv(), lancada);
    EXPECT_EQ(recusada.pk, 0);
    EXPECT_FALSE(recusada.mensagem.isEmpty());
    EXPECT_FALSE(ExcluirServico(bancoSrv(), lancada, dela).aceito);
    EXPECT_FALSE(DefinirServico(bancoSrv(), lancada, dela, ts("951")).aceito);
    EXPECT_EQ(LerServicos(bancoSrv(), lancada).size(), 1u);
    EXPECT_EQ(LerServicos(bancoSrv(), lancada)[0].codigoServico, 950);
    // another sale's row through this sale: refused
    EXPECT_EQ(ExcluirServico(bancoSrv(), n, dela).mensagem, ts("O serviço não existe mais nesta venda, verifique!"));

    EXPECT_TRUE(ExcluirServico(bancoSrv(), n, inc.pk).aceito);
    EXPECT_TRUE(LerServicos(bancoSrv(), n).empty());
}
