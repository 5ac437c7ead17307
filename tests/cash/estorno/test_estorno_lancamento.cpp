// The reversal of today's cash postings on a real database: a posting and its reversal leave every
// table as it was but the marks and the history rows (receipts in full and in part, with credit,
// cards and cheques; withdrawals; payments by cash and bank; refunds of part and of a whole item),
// the refusals leave everything unchanged, and two stations reversing one posting reverse it once.
#include "cash/contas/baixa.h"
#include "cash/contas/razao_banco.h"
#include "cash/estorno/estorno_lancamento.h"
#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "cash/recebimento/apoio_recebimento.h"
#include "finance/payables/escolha_pagar.h"
#include "finance/payables/pagamento_contas.h"
#include "products/estoque.h"
#include "products/estoque_estorno.h"
#include "sales/maintenance/devolucao.h"
#include "sales/maintenance/estorno_devolucao.h"
#include "sales/posting/estorno.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <latch>
#include <thread>

using namespace recebimentoteste;
using namespace EstornoCaixa;

namespace {

const auto* const kAmbienteEstorno = ::testing::AddGlobalTestEnvironment(new AmbienteRec);

// Columns the postings write whose earlier value no row keeps (the last station and days late of a
// title, the customer's last payment date, a payable's work mark, a product's last goods-out date).
const qvrtest::ColunasFora kForaEstorno{{QStringLiteral("receber"), {QStringLiteral("estacao"), QStringLiteral("dias_atraso")}},
                                        {QStringLiteral("clientes"), {QStringLiteral("ultimo_pagto")}},
                                        {QStringLiteral("pagar"), {QStringLiteral("tmp_tiporec")}},
                                        {QStringLiteral("produtos"), {QStringLiteral("ultima_saida")}}};
// History: the marked postings and their lines, cheques and instalments stay.
const QSet<QString> kHistoricoEstorno{QStringLiteral("caimov1"),     QStringLiteral("caimov2"),
                                      QStringLiteral("caimov3"),     QStringLiteral("caimov4"),
                                      QStringLiteral("caimov5"),     QStringLiteral("cheques_pre"),
                                      QStringLiteral("pagamentos1"), QStringLiteral("pagamentos2"),
                                      QStringLiteral("pagamentos3")};

qvrtest::RetratoBanco retratoEstorno() { return qvrtest::Retratar(conexaoRec(), kForaEstorno); }

QStringList linhasEstorno(const QString& sql)
{
    QSqlQuery q(conexaoRec());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql);
    QStringList r;
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i) l << (q.isNull(i) ? QString() : q.value(i).toString());
        r << l.join(u'|');
    }
    return r;
}

PedidoEstorno pedidoEstorno(int lancamento, TipoEstorno tipo = TipoEstorno::Lancamento)
{
    PedidoEstorno p;
    p.tipo = tipo;
    p.lancamento = lancamento;
    p.hoje = kHojeRec;
    p.login = QStringLiteral("ana");
    p.nomeUsuario = QStringLiteral("ana Caixa: 1 Turno: 1");
    p.idUsuario = 3;
    return p;
}

QString recusaEstorno(const PedidoEstorno& p, QSqlDatabase db = conexaoRec())
{
    try {
        Estornar(db, p);
    } catch (const EEstorno& e) {
        return e.Message();
    }
    return {};
}

}  // namespace

class EstornoLancamentoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        EstornoCaixa::DefinirEstoqueEstorno(&UFuncoesProdutos::EstoqueDoEstorno());
        funcoes::ExecuteSQL(
            QStringLiteral("DELETE FROM caimov3; DELETE FROM cheques_pre; DELETE FROM caimov4; DELETE FROM caimov5; DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM lancamentos_banco; DELETE FROM pagamentos3; DELETE FROM pagamentos2; DELETE FROM "
                           "pagamentos1; DELETE FROM pagar; DELETE FROM contas; DELETE FROM fornecedores WHERE codigo = 7; "
                           "DELETE FROM vendas2 WHERE numero = 900; DELETE FROM vendas1 WHERE numero = 900; DELETE FROM "
                           "produtos_estoque WHERE codigo_produto = 4242; DELETE FROM produtos WHERE codigo = 4242; "
                           "UPDATE parametros_caixa SET pedir_senha_estorno = 'N'"),
            conexaoRec());
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log"), conexaoRec());
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM credito_pdv"), conexaoRec());
        limparRec();
        caixa = caixaAberto();
        clienteRec(1, "30,00");
        t1 = tituloRec(1, 501, "1/2", "100,00", 10);
        t2 = tituloRec(1, 501, "2/2", "50,00", -20);
    }

    // Posts, reverses, and shows that only history changed; a second reversal is refused.
    void postaEEstorna(const std::function<int()>& postar, TipoEstorno tipo = TipoEstorno::Lancamento)
    {
        const auto antes = retratoEstorno();
        const int lanc = postar();
        ASSERT_GT(lanc, 0);
        Estornar(conexaoRec(), pedidoEstorno(lanc, tipo));
        EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno(), kHistoricoEstorno), QStringList());
        EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT DISTINCT estornado FROM caimov1")),
                  caimovVazio() ? QStringList() : QStringList{QStringLiteral("S")});
        const auto depois = retratoEstorno();
        EXPECT_EQ(recusaEstorno(pedidoEstorno(lanc, tipo)), kJaEstornado);
        EXPECT_EQ(qvrtest::Diferencas(depois, retratoEstorno()), QStringList());
    }
    bool caimovVazio() { return valorRec(QStringLiteral("SELECT count(*) FROM caimov1")).toInt() == 0; }
    // A payment at this register, today, of the chosen payables of supplier 7.
    PagamentoContas::PedidoPagamento pedidoPagamento(const std::vector<Financeiro::ContaMarcada>& contas) const
    {
        PagamentoContas::PedidoPagamento p;
        p.estacao = 1;
        p.numeroCaixa = caixa;
        p.hoje = kHojeRec;
        p.hora = QTime(10, 30);
        p.codigoFornecedor = 7;
        p.nomeFornecedor = QStringLiteral("DISTRIBUIDORA SOL");
        p.contas = contas;
        return p;
    }

    int caixa = 0, t1 = 0, t2 = 0;
};

TEST_F(EstornoLancamentoTeste, RecebimentosVoltamAoQueEram)
{
    using namespace RecebimentoConta;
    struct Caso {
        const char* nome;
        std::function<void(std::vector<Titulo>&, PedidoRecebimento&)> montar;
    };
    const Caso casos[] = {
        {"dois titulos em total",
         [](auto& conta, auto& p) {
             BaixarTotal(conta[0]);
             BaixarTotal(conta[1]);
             p = pedidoRec(p.numeroCaixa, 1, conta);
         }},
        {"parcial A com novo vencimento",
         [](auto& conta, auto& p) {
             ASSERT_TRUE(BaixarParcial(conta, 0, C("40,00"), QDate(2026, 4, 30)).ok());
             p = pedidoRec(p.numeroCaixa, 1, conta);
         }},
        {"parcial N",
         [](auto& conta, auto& p) {
             ASSERT_TRUE(BaixarParcial(conta, 0, C("40,00"), std::nullopt).ok());
             p = pedidoRec(p.numeroCaixa, 1, conta);
             p.tipoRecParc = u'N';
         }},
        {"credito usado e gerado",
         [](auto& conta, auto& p) {
             BaixarTotal(conta[1]);
             p = pedidoRec(p.numeroCaixa, 1, conta);
             p.pagamento.dinheiro = C("30,00");
             p.pagamento.creditoCompra = C("30,00");
             p.pagamento.usarCreditoCompra = true;
             p.pagamento.troco = C("10,00");
             p.gerarCreditoComTroco = true;
         }},
        {"cartao parcelado e cheques",
         [](auto& conta, auto& p) {
             BaixarTotal(conta[0]);
             p = pedidoRec(p.numeroCaixa, 1, conta);
             Pagamento& g = p.pagamento;
             g.dinheiro = C("3,00");
             g.cartao = C("50,00");
             g.chequePre = C("50,00");
             g.tipoCartao = QStringLiteral("C");
             g.tipoCartaoCredito = QStringLiteral("P");
             g.parcelasCartao = {{kHojeRec.addDays(30), C("25,00")}, {kHojeRec.addDays(60), C("25,00")}};
             ParcelaCheque pc;
             pc.vencimento = kHojeRec.addDays(15);
             pc.valor = C("50,00");
             g.parcelasCheque = {pc};
             ChequeDeclarado ch;
             ch.titular = QStringLiteral("MARIA DAS DORES");
             ch.valor = C("50,00");
             ch.dataPre = kHojeRec.addDays(15);
             g.cheques = {ch};
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        postaEEstorna([&] {
            auto conta = contaRec(1);
            PedidoRecebimento p;
            p.numeroCaixa = caixa;
            c.montar(conta, p);
            return RecebeConta(conexaoRec(), p);
        });
    }
}

TEST_F(EstornoLancamentoTeste, SangriaSoGanhaAMarca)
{
    postaEEstorna([&] {
        UFuncoesCaixa::DadosMovimento d;
        d.operacao = u'G';
        d.numeroCaixa = caixa;
        d.data = kHojeRec;
        d.valores[0] = C("20,00");
        d.total = C("20,00");
        d.historico = QStringLiteral("TROCO DO BANCO");
        return UFuncoesCaixa::LancarMovimento(conexaoRec(), d);
    });
}

TEST_F(EstornoLancamentoTeste, RecusasNaoMudamNada)
{
    using namespace RecebimentoConta;
    auto conta = contaRec(1);
    ASSERT_TRUE(BaixarParcial(conta, 0, C("40,00"), std::nullopt).ok());
    const int lanc = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
    auto outra = contaRec(1);
    BaixarTotal(outra[1]);
    const int comCredito = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, outra));

    const auto antes = retratoEstorno();
    EXPECT_EQ(recusaEstorno(pedidoEstorno(0)), kNaoEncontrado);
    EXPECT_EQ(recusaEstorno(pedidoEstorno(999999)), kNaoEncontrado);
    try {
        AbrirLancamento(conexaoRec(), TipoEstorno::Lancamento, QStringLiteral("  "), kHojeRec);
        ADD_FAILURE();
    } catch (const EEstorno& e) {
        EXPECT_EQ(e.Message(), kNumeroNaoInformado);
    }
    PedidoEstorno amanha = pedidoEstorno(lanc);
    amanha.hoje = kHojeRec.addDays(1);
    EXPECT_EQ(recusaEstorno(amanha), kDataDiferente);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caimov1 SET estornado = 'E' WHERE lancamento = %1").arg(comCredito),
                        conexaoRec());
    EXPECT_EQ(recusaEstorno(pedidoEstorno(comCredito)), kEhEstorno);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caimov1 SET estornado = 'N' WHERE lancamento = %1").arg(comCredito),
                        conexaoRec());
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S'"), conexaoRec());
    EXPECT_EQ(recusaEstorno(pedidoEstorno(lanc)), kCaixaFechado);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'N'"), conexaoRec());
    EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno()), QStringList());

    // A title received again after this receipt: the later receipt is reversed first.
    auto de_novo = contaRec(1);
    ASSERT_TRUE(BaixarParcial(de_novo, 0, C("10,00"), std::nullopt).ok());
    const int depois = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, de_novo));
    (void)depois;
    EXPECT_TRUE(recusaEstorno(pedidoEstorno(lanc)).startsWith(QStringLiteral("O título Documento 501/1/2 foi recebido de novo")))
        << recusaEstorno(pedidoEstorno(lanc)).toStdString();
}

// A title received in part at the counter and then settled where no receipt line is written (the
// bank's return of its slip, the maintenance): reversing the part would reopen a title already paid
// and drop that settlement, so it is refused and nothing changes.
TEST_F(EstornoLancamentoTeste, ParcialDeTituloQuitadoDepoisSemLancamentoRecusa)
{
    using namespace RecebimentoConta;
    const struct {
        const char* nome;
        std::function<void()> quitar;
    } casos[] = {
        {"pelo banco",
         [&] {
             ASSERT_EQ(Financeiro::LiquidarPeloBanco(conexaoRec(), {{t1, C("70,00"), kHojeRec, C("2,00")}}),
                       std::vector<int>{t1});
         }},
        {"na manutencao",
         [&] {
             funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET recebido = 'S', data_recebimento = :d, valor_recebido "
                                                "= 70 WHERE lancamento = :l"),
                                 {{QStringLiteral(":d"), kHojeRec}, {QStringLiteral(":l"), t1}}, conexaoRec());
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        auto conta = contaRec(1);
        ASSERT_TRUE(BaixarParcial(conta, 0, C("40,00"), std::nullopt).ok());
        const int lanc = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
        c.quitar();
        const auto antes = retratoEstorno();
        EXPECT_TRUE(recusaEstorno(pedidoEstorno(lanc)).startsWith(QStringLiteral("O título Documento 501/1/2 foi quitado")))
            << recusaEstorno(pedidoEstorno(lanc)).toStdString();
        EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno()), QStringList());
    }
}

// One title received in part and then again (another part, the rest): reversed from the later
// receipt, each gives back its own, and the title ends as it began.
TEST_F(EstornoLancamentoTeste, DoisRecebimentosDeUmTituloEstornadosDoUltimo)
{
    using namespace RecebimentoConta;
    const struct {
        const char* nome;
        const char* segundo;  // "0": the rest in full
    } casos[] = {{"parcial e parcial", "20,00"}, {"parcial e o resto", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        const auto antes = retratoEstorno();
        auto conta = contaRec(1);
        ASSERT_TRUE(BaixarParcial(conta, 0, C("40,00"), QDate(2026, 4, 30)).ok());
        const int primeiro = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
        auto depois = contaRec(1);
        const auto i = static_cast<size_t>(std::find_if(depois.begin(), depois.end(), [&](const auto& t) {
                                               return t.lancamento == t1;
                                           }) - depois.begin());
        ASSERT_LT(i, depois.size());
        if (C(c.segundo).isZero())
            BaixarTotal(depois[i]);
        else
            ASSERT_TRUE(BaixarParcial(depois, i, C(c.segundo), std::nullopt).ok());
        const int segundo = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, depois));
        EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT count(DISTINCT lanc_receber) FROM caimov2")), QStringList{QStringLiteral("1")});
        Estornar(conexaoRec(), pedidoEstorno(segundo));
        Estornar(conexaoRec(), pedidoEstorno(primeiro));
        EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno(), kHistoricoEstorno), QStringList());
    }
}

// A receipt reversed and made again as it was (interest on a late title, a discount shared over the
// lines, a part of the principal only, a new due date, change kept as credit) leaves the titles and
// the customer as the first one did; reversed again, as they began.
TEST_F(EstornoLancamentoTeste, RecebimentoEstornadoEFeitoDeNovoFicaComoOPrimeiro)
{
    using namespace RecebimentoConta;
    const struct {
        const char* nome;
        std::function<PedidoRecebimento(int caixa)> montar;
    } casos[] = {
        {"juros e desconto",
         [](int caixa) {
             auto conta = contaRec(1);
             BaixarTotal(conta[0]);
             BaixarTotal(conta[1]);
             PedidoRecebimento p = pedidoRec(caixa, 1, conta);
             p.pagamento.desconto = C("7,00");
             p.pagamento.total = p.pagamento.total - C("7,00");
             p.pagamento.dinheiro = p.pagamento.total;
             return p;
         }},
        {"parcial N com juros e novo vencimento",
         [](int caixa) {
             auto conta = contaRec(1);
             EXPECT_TRUE(BaixarParcial(conta, 0, C("40,00"), QDate(2026, 4, 30)).ok());
             PedidoRecebimento p = pedidoRec(caixa, 1, conta);
             p.tipoRecParc = u'N';
             return p;
         }},
        {"troco guardado como credito",
         [](int caixa) {
             auto conta = contaRec(1);
             BaixarTotal(conta[1]);
             PedidoRecebimento p = pedidoRec(caixa, 1, conta);
             p.pagamento.dinheiro = p.pagamento.total + C("15,00");
             p.pagamento.troco = C("15,00");
             p.gerarCreditoComTroco = true;
             return p;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        const auto inicio = retratoEstorno();
        const int primeiro = RecebeConta(conexaoRec(), c.montar(caixa));
        const auto recebido = retratoEstorno();
        Estornar(conexaoRec(), pedidoEstorno(primeiro));
        EXPECT_EQ(qvrtest::Diferencas(inicio, retratoEstorno(), kHistoricoEstorno), QStringList());
        const int segundo = RecebeConta(conexaoRec(), c.montar(caixa));
        EXPECT_EQ(qvrtest::Diferencas(recebido, retratoEstorno(), kHistoricoEstorno), QStringList());
        Estornar(conexaoRec(), pedidoEstorno(segundo));
        EXPECT_EQ(qvrtest::Diferencas(inicio, retratoEstorno(), kHistoricoEstorno), QStringList());
    }
}

TEST_F(EstornoLancamentoTeste, DuasEstacoesEstornamUmaVez)
{
    using namespace RecebimentoConta;
    auto conta = contaRec(1);
    BaixarTotal(conta[0]);
    const int lanc = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
    std::atomic<int> feitos{0}, recusados{0};
    std::latch largada(2);
    auto estacao = [&](int i) {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estorno_estacao_%1").arg(i));
        largada.arrive_and_wait();
        const QString r = recusaEstorno(pedidoEstorno(lanc), db);
        (r.isEmpty() ? feitos : recusados)++;
        db.close();
    };
    std::thread a(estacao, 1), b(estacao, 2);
    a.join();
    b.join();
    EXPECT_EQ(feitos.load(), 1);
    EXPECT_EQ(recusados.load(), 1);
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT recebido, valor, valor_parc FROM receber WHERE lancamento = %1").arg(t1)),
              QStringList{QStringLiteral("N|100.00|")});
}

TEST_F(EstornoLancamentoTeste, PagamentosPorCaixaEBanco)
{
    using namespace PagamentoContas;
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (7, 'DISTRIBUIDORA SOL'); INSERT "
                                       "INTO contas (codigo, nome_conta, saldo_incial, saldo_atual) VALUES (1, 'CONTA "
                                       "MOVIMENTO', 1000, 1000)"),
                        conexaoRec());
    for (int documento : {301, 302})
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, "
                                           "documento, valor, pago, abc, tmp_valor) VALUES (7, 'DISTRIBUIDORA SOL', :e, "
                                           ":v, :d, 100, 'N', '1/1', 100)"),
                            {{QStringLiteral(":e"), kHojeRec.addDays(-30)},
                             {QStringLiteral(":v"), kHojeRec},
                             {QStringLiteral(":d"), documento}},
                            conexaoRec());
    struct Caso {
        const char* nome;
        bool parcial;
        Formas formas;
        std::vector<LinhaBancaria> linhas;
    };
    Formas dinheiro;
    dinheiro.dinheiro = C("200,00");
    Formas misto;
    misto.dinheiro = C("40,00");
    misto.outros = C("100,00");
    const Caso casos[] = {
        {"dinheiro", false, dinheiro, {}},
        {"banco e dinheiro em parte", true, misto,
         {{1, QStringLiteral("CONTA MOVIMENTO"), kHojeRec, QString(), true, QStringLiteral("FORNECEDOR"), C("100,00")}}},
    };
    // A later entry of the account: the payment walks its running balance, and so does the reversal.
    Financeiro::DebitoBanco tarifa;
    tarifa.codigoConta = 1;
    tarifa.nomeConta = QStringLiteral("CONTA MOVIMENTO");
    tarifa.data = kHojeRec.addDays(1);
    tarifa.baixar = true;
    tarifa.valor = C("1,00");
    tarifa.historico = QStringLiteral("TARIFA");
    Financeiro::LancarDebitoBanco(conexaoRec(), tarifa, QDateTime(kHojeRec, QTime(9, 0)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        postaEEstorna(
            [&] {
                EscolhaPagar e;
                e.AbrirFornecedor(conexaoRec(), 7);
                if (c.parcial) {
                    e.BaixarTotal(0);
                    e.BaixarParcial(1, C("40,00"));
                } else {
                    e.BaixarTotal(0);
                    e.BaixarTotal(1);
                }
                PedidoPagamento p = pedidoPagamento(e.Contas());
                p.formas = c.formas;
                p.linhas = c.linhas;
                const int lote = PagarContas(conexaoRec(), p);
                // The reversal opens from the cash row, which leads to the payment.
                const int mov = valorRec(QStringLiteral("SELECT lancamento FROM caimov1 WHERE lancamento_pagamento = "
                                                        ":l"),
                                         {{QStringLiteral(":l"), lote}})
                                    .toInt();
                const auto aberto = AbrirLancamento(conexaoRec(), TipoEstorno::Lancamento, QString::number(mov), kHojeRec);
                EXPECT_EQ(aberto.tipo, TipoEstorno::Pagamento);
                EXPECT_EQ(aberto.lancamento, lote);
                EXPECT_EQ(aberto.descricaoOperacao, QStringLiteral("PAGAMENTO DE CONTAS"));
                return lote;
            },
            TipoEstorno::Pagamento);
    }
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT saldo_anterior, saldo_contabil FROM lancamentos_banco")),
              QStringList{QStringLiteral("1000.00|999.00")});
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT pago, valor FROM pagar ORDER BY documento")),
              (QStringList{QStringLiteral("N|100.00"), QStringLiteral("N|100.00")}));
}

// One payable of 100 paid in part and then again, in a second batch or outside the batches.
class EstornoPagamentoParteTeste : public EstornoLancamentoTeste {
protected:
    void SetUp() override
    {
        EstornoLancamentoTeste::SetUp();
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (7, 'DISTRIBUIDORA SOL')"),
                            conexaoRec());
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, "
                                           "documento, valor, pago, abc, tmp_valor) VALUES (7, 'DISTRIBUIDORA SOL', :e, "
                                           ":v, 303, 100, 'N', '1/1', 100)"),
                            {{QStringLiteral(":e"), kHojeRec.addDays(-30)}, {QStringLiteral(":v"), kHojeRec}},
                            conexaoRec());
    }
    // A batch paying `parcial` of the payable in cash (zero: the rest in full), the rest falling due
    // on `novoVencimento` when given; its number.
    int pagar(Currency parcial, std::optional<QDate> novoVencimento = std::nullopt)
    {
        using namespace PagamentoContas;
        EscolhaPagar e;
        e.AbrirFornecedor(conexaoRec(), 7);
        if (parcial.isZero())
            e.BaixarTotal(0);
        else
            e.BaixarParcial(0, parcial, novoVencimento);
        PedidoPagamento p = pedidoPagamento(e.Contas());
        p.formas.dinheiro = C("100,00");
        return PagarContas(conexaoRec(), p);
    }
    QStringList conta() { return linhasEstorno(QStringLiteral("SELECT pago, valor FROM pagar WHERE documento = 303")); }
    QString vencimento()
    {
        return valorRec(QStringLiteral("SELECT vencimento FROM pagar WHERE documento = 303")).toDate().toString(Qt::ISODate);
    }
};

// The connection falls as a reversal's commit is answered, the server having committed it: the
// reversal is read back by its mark and reported done, not failed (a receipt of accounts and a
// payment batch); trying it again is refused as already reversed, and what it gave back is given once.
TEST_F(EstornoPagamentoParteTeste, UmEstornoCujaRespostaDoCommitSePerdeEhDadoComoFeito)
{
    auto titulos = contaRec(1);
    BaixarTotal(titulos[0]);
    const int recebimento = RecebeConta(conexaoRec(), pedidoRec(caixa, 1, titulos));
    const int lote = pagar(Currency());
    ASSERT_GT(recebimento, 0);
    ASSERT_GT(lote, 0);
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams p = proxy.Parametros();
    const QString nome = QStringLiteral("estorno_proxy");
    {
        QSqlDatabase db = qvrtest::openConnection(nome, &p);
        int cortes = 0;
        for (const auto& [lanc, tipo] : {std::pair{recebimento, TipoEstorno::Lancamento}, std::pair{lote, TipoEstorno::Pagamento}}) {
            SCOPED_TRACE(lanc);
            proxy.CortarProximoCommit();
            EXPECT_EQ(recusaEstorno(pedidoEstorno(lanc, tipo), db), QString());
            EXPECT_EQ(proxy.Cortes(), ++cortes);
            EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
            EXPECT_EQ(recusaEstorno(pedidoEstorno(lanc, tipo), db), kJaEstornado);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT recebido, valor FROM receber WHERE lancamento = %1").arg(t1)),
              QStringList{QStringLiteral("N|100.00")});
    EXPECT_EQ(conta(), QStringList{QStringLiteral("N|100.00")});
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT estornado FROM caimov1 ORDER BY lancamento")),
              (QStringList{QStringLiteral("S"), QStringLiteral("S")}));
}

// The later batch reversed first: each reversal gives back what its own batch paid, and the due
// date the part had before it (a part paid with a new due date), so the payable ends as it began.
TEST_F(EstornoPagamentoParteTeste, DoisPagamentosEstornadosDoUltimo)
{
    // The payable after each batch; 0 pays the rest in full; the new due dates, in days from today
    // (0: none given).
    const struct {
        const char* nome;
        const char* segundo;
        const char* depois;
        int venc1, venc2;
    } casos[] = {{"parcial e parcial", "20,00", "N|50.00", 0, 0},
                 {"parcial e o resto", "0", "S|70.00", 0, 0},
                 {"parcial e parcial com novos vencimentos", "20,00", "N|50.00", 30, 60},
                 {"parcial com novo vencimento e parcial sem", "20,00", "N|50.00", 30, 0},
                 {"parcial com novo vencimento e o resto", "0", "S|70.00", 30, 0}};
    const auto venc = [](int dias) { return dias ? std::optional<QDate>(kHojeRec.addDays(dias)) : std::nullopt; };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE pagar SET valor = 100, pago = 'N', vencimento = :v WHERE documento = 303"),
                            {{QStringLiteral(":v"), kHojeRec}}, conexaoRec());
        const auto antes = retratoEstorno();
        const int primeiro = pagar(C("30,00"), venc(c.venc1));
        const QString entre = vencimento();
        EXPECT_EQ(entre, kHojeRec.addDays(c.venc1).toString(Qt::ISODate));
        const int segundo = pagar(C(c.segundo), venc(c.venc2));
        EXPECT_EQ(conta(), QStringList{QString::fromLatin1(c.depois)});
        Estornar(conexaoRec(), pedidoEstorno(segundo, TipoEstorno::Pagamento));
        EXPECT_EQ(conta(), QStringList{QStringLiteral("N|70.00")});
        EXPECT_EQ(vencimento(), entre);
        Estornar(conexaoRec(), pedidoEstorno(primeiro, TipoEstorno::Pagamento));
        EXPECT_EQ(conta(), QStringList{QStringLiteral("N|100.00")});
        EXPECT_EQ(vencimento(), kHojeRec.toString(Qt::ISODate));
        EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno(), kHistoricoEstorno), QStringList());
    }
}

// A batch reversed, paid again and reversed again ends as it began each time; the second batch reversed
// by two stations at once is reversed once, the other refused as reversed already, the payable given
// back once.
TEST_F(EstornoPagamentoParteTeste, PagoEstornadoPagoDeNovoEEstornadoPorDuasEstacoes)
{
    const struct {
        const char* nome;
        const char* parcial;  // 0: paid whole
        const char* pago;
    } casos[] = {{"inteira", "0", "S|100.00"}, {"parcial", "30,00", "N|70.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE pagar SET valor = 100, pago = 'N', data_pagto = NULL, valor_pago = NULL "
                                           "WHERE documento = 303"),
                            conexaoRec());
        const auto antes = retratoEstorno();
        const int primeiro = pagar(C(c.parcial));
        EXPECT_EQ(conta(), QStringList{QString::fromLatin1(c.pago)});
        Estornar(conexaoRec(), pedidoEstorno(primeiro, TipoEstorno::Pagamento));
        EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno(), kHistoricoEstorno), QStringList());
        const int segundo = pagar(C(c.parcial));
        EXPECT_EQ(conta(), QStringList{QString::fromLatin1(c.pago)});
        QString respostas[2];
        std::latch largada(2);
        auto estacao = [&](int i) {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estorno_pagamento_%1").arg(i));
            largada.arrive_and_wait();
            respostas[i] = recusaEstorno(pedidoEstorno(segundo, TipoEstorno::Pagamento), db);
            db.close();
        };
        std::thread a(estacao, 0), b(estacao, 1);
        a.join();
        b.join();
        EXPECT_EQ(QStringList({respostas[0], respostas[1]}).filter(kJaEstornado).size(), 1)
            << respostas[0].toStdString() << " / " << respostas[1].toStdString();
        EXPECT_TRUE(respostas[0].isEmpty() || respostas[1].isEmpty());
        EXPECT_EQ(conta(), QStringList{QStringLiteral("N|100.00")});
        EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno(), kHistoricoEstorno), QStringList());
        EXPECT_EQ(recusaEstorno(pedidoEstorno(primeiro, TipoEstorno::Pagamento)), kJaEstornado);
    }
}

// A title of a fixed revenue and a fixed expense (neither has a document) settled in part twice:
// reversing the first part is refused naming the title by its posting number, as the screens'
// "Nº Lanc." shows it, and the later posting to reverse first.
TEST_F(EstornoPagamentoParteTeste, SemDocumentoARecusaNomeiaOLancamento)
{
    using namespace RecebimentoConta;
    const int titulo = valorRec(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, "
                                               "valor, recebido, abc, valor_t_parc) VALUES (1, 'MARIA DAS DORES', :e, :e, "
                                               "80, 'N', 'A', 0) RETURNING lancamento"),
                                {{QStringLiteral(":e"), kHojeRec}})
                           .toInt();
    const auto receber = [&] {
        auto conta = contaRec(1);
        for (size_t i = 0; i < conta.size(); ++i)
            if (conta[i].lancamento == titulo) EXPECT_TRUE(BaixarParcial(conta, i, C("10,00"), std::nullopt).ok());
        return RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
    };
    const int r1 = receber();
    const int r2 = receber();
    EXPECT_EQ(recusaEstorno(pedidoEstorno(r1)),
              QStringLiteral("O título Nº Lanc. %1 foi recebido de novo no lançamento nº %2: estorne aquele lançamento "
                             "primeiro!")
                  .arg(titulo)
                  .arg(r2));

    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM pagar"), conexaoRec());
    const int conta = valorRec(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, "
                                              "valor, pago, historico) VALUES (7, 'DISTRIBUIDORA SOL', :e, :e, 100, 'N', "
                                              "'DESPESA FIXA - MENSAL') RETURNING lancamento"),
                               {{QStringLiteral(":e"), kHojeRec}})
                          .toInt();
    const int p1 = pagar(C("30,00"));
    const int p2 = pagar(C("20,00"));
    EXPECT_EQ(recusaEstorno(pedidoEstorno(p1, TipoEstorno::Pagamento)),
              QStringLiteral("A conta Nº Lanc. %1 foi paga de novo no pagamento nº %2: estorne aquele pagamento primeiro!")
                  .arg(conta)
                  .arg(p2));
}

// Paid in part and then marked paid in the maintenance: reversing the part would reopen a payable
// already paid and drop that payment, so it is refused and nothing changes.
TEST_F(EstornoPagamentoParteTeste, ParteDeContaQuitadaNaManutencaoRecusa)
{
    const int lote = pagar(C("30,00"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE pagar SET pago = 'S', data_pagto = :d, valor_pago = 70 WHERE documento = 303"),
                        {{QStringLiteral(":d"), kHojeRec}}, conexaoRec());
    const auto antes = retratoEstorno();
    const QString recusa = recusaEstorno(pedidoEstorno(lote, TipoEstorno::Pagamento));
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("A conta Documento 303/1/1 foi quitada"))) << recusa.toStdString();
    EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno()), QStringList());
}

// Refunds of returned goods, posted by the sale's return and reversed at the cash register.
namespace {

struct AtendenteEstorno : UFuncoesVendas::AtendenteDevolucao {
    bool Pergunta(const QString& p) override { return !p.startsWith(QStringLiteral("Deseja gerar Cr")); }
    void Informa(const QString&) override {}
    std::optional<UFuncoesVendas::DivisaoReembolso> Reembolso(Currency x, const QString&) override
    {
        return UFuncoesVendas::DivisaoReembolso{x, {}, {}};
    }
};

}  // namespace

class EstornoDevolucaoCaixaTeste : public EstornoLancamentoTeste {
protected:
    void SetUp() override
    {
        EstornoLancamentoTeste::SetUp();
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(conexaoRec());
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (4242, "
                                           "'CANECA AZUL', 'UN', true, 10, 'P')"),
                            conexaoRec());
    }
    // A posted cash sale of the product (qtd at 25,00 less `desconto` on the line), paid `cartao` by
    // card; its number.
    int venda(const char* qtd, const char* total, const char* cartao = "0", const char* desconto = "0")
    {
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, emissao, hora, estacao, tipo, np, lancado, "
                                           "codigo_cliente, nome_cliente, sub_total, total, cartao, documento) VALUES (900, "
                                           ":e, '10:00', 1, 'V', 'P', 'S', 1, 'MARIA DAS DORES', CAST(:t AS numeric), "
                                           "CAST(:t2 AS numeric), CAST(:c AS numeric), 1)"),
                            {{QStringLiteral(":e"), kHojeRec},
                             {QStringLiteral(":t"), QString::fromLatin1(total)},
                             {QStringLiteral(":t2"), QString::fromLatin1(total)},
                             {QStringLiteral(":c"), QString::fromLatin1(cartao)}},
                            conexaoRec());
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, "
                                           "valor_total, desconto, tipo, devolvido, estornado) VALUES (900, 4242, 'CANECA "
                                           "AZUL', 'UN', 25, CAST(:q AS numeric), CAST(:t AS numeric), CAST(:d AS numeric), "
                                           "'P', 'N', 'N')"),
                            {{QStringLiteral(":q"), QString::fromLatin1(qtd)},
                             {QStringLiteral(":t"), QString::fromLatin1(total)},
                             {QStringLiteral(":d"), QString::fromLatin1(desconto)}},
                            conexaoRec());
        return 900;
    }
    // Returns `qtd` of the sale's item; the refund's cash movement.
    int devolver(const char* qtd)
    {
        const qint64 pk = valorRec(QStringLiteral("SELECT pk FROM vendas2 WHERE numero = 900 ORDER BY pk LIMIT 1")).toLongLong();
        UFuncoesVendas::MarcarDevolucao(conexaoRec(), pk, Decimal::fromString(QString::fromLatin1(qtd)));
        AtendenteEstorno a;
        const auto r = UFuncoesVendas::DevolverProdutos(conexaoRec(), {900, 1, QStringLiteral("MARIA"), 3,
                                                                     QStringLiteral("Manutenção de vendas")},
                                                       a);
        EXPECT_TRUE(r.devolvida) << r.mensagem.toStdString();
        return valorRec(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'D' AND estornado = 'N'")).toInt();
    }
    // What only history may differ in: the returned row stays (reversed), stock and log rows stay.
    QStringList diferencasDevolucao(const qvrtest::RetratoBanco& antes)
    {
        QSet<QString> permitidas = kHistoricoEstorno;
        permitidas << QStringLiteral("vendas2") << QStringLiteral("produtos_estoque") << QStringLiteral("tab_produtos_audit")
                   << QStringLiteral("log");
        return qvrtest::Diferencas(antes, retratoEstorno(), permitidas);
    }
    QStringList itensVivos()
    {
        return linhasEstorno(QStringLiteral("SELECT qtd::numeric(14,2), valor_total, devolvido, qtd_devolvida::numeric(14,2) "
                                            "FROM vendas2 WHERE numero = 900 AND estornado = 'N' ORDER BY pk"));
    }
};

TEST_F(EstornoDevolucaoCaixaTeste, ItemInteiroVoltaComoNovaLinha)
{
    venda("2", "50.00");
    const auto antes = retratoEstorno();
    const int mov = devolver("2");
    ASSERT_GT(mov, 0);
    EXPECT_EQ(valorRec(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 4242")).toString(),
              QStringLiteral("12.00"));
    Estornar(conexaoRec(), pedidoEstorno(mov));
    EXPECT_EQ(diferencasDevolucao(antes), QStringList());
    EXPECT_EQ(itensVivos(), QStringList{QStringLiteral("2.00|50.00|N|0.00")});
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT estornado, devolvido FROM vendas2 WHERE qtd_devolvida > 0")),
              QStringList{QStringLiteral("S|S")});
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT qtd_antiga::numeric(14,2), qtd_nova::numeric(14,2), motivo FROM "
                                           "produtos_estoque WHERE codigo_produto = 4242 ORDER BY 1 DESC LIMIT 1")),
              QStringList{QStringLiteral("12.00|10.00|ESTORNO DE DEVOLUÇÃO, POR.: ana")});
    EXPECT_EQ(recusaEstorno(pedidoEstorno(mov)), kJaEstornado);
}

TEST_F(EstornoDevolucaoCaixaTeste, ParteDoItemVoltaParaALinhaQueFicou)
{
    venda("3", "75.00");
    const auto antes = retratoEstorno();
    const int mov = devolver("1");
    ASSERT_GT(mov, 0);
    Estornar(conexaoRec(), pedidoEstorno(mov));
    EXPECT_EQ(diferencasDevolucao(antes), QStringList());
    EXPECT_EQ(itensVivos(), QStringList{QStringLiteral("3.00|75.00|N|0.00")});
}

// A discounted line returned in part, the refund reversed and the line returned whole again: the
// part comes back at what it was sold for, so the second refund is what the customer paid.
TEST_F(EstornoDevolucaoCaixaTeste, ParteDeLinhaComDescontoVoltaPeloQueFoiVendidaEDevolveDeNovo)
{
    venda("3", "72.00", "0", "3.00");
    const int mov = devolver("1");
    ASSERT_GT(mov, 0);
    const auto total = [this](int m) {
        return valorRec(QStringLiteral("SELECT total::text FROM caimov1 WHERE lancamento = %1").arg(m)).toString();
    };
    EXPECT_EQ(total(mov), QStringLiteral("24.00"));
    Estornar(conexaoRec(), pedidoEstorno(mov));
    EXPECT_EQ(itensVivos(), QStringList{QStringLiteral("3.00|72.00|N|0.00")});
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT desconto::numeric(14,2) FROM vendas2 WHERE numero = 900 AND estornado = "
                                           "'N'")),
              QStringList{QStringLiteral("3.00")});
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT total FROM vendas1 WHERE numero = 900")), QStringList{QStringLiteral("72.00")});
    const int deNovo = devolver("3");
    ASSERT_GT(deNovo, 0);
    EXPECT_EQ(total(deNovo), QStringLiteral("72.00"));
}

// A refund reversed at the register brought the item back onto the sale: the return's reversal in
// the sale maintenance then finds nothing to reverse, whether the item came back whole or in part.
TEST_F(EstornoDevolucaoCaixaTeste, DevolucaoEstornadaNoCaixaNaoSeEstornaDeNovoNaManutencao)
{
    for (const char* parte : {"2", "1"}) {
        SCOPED_TRACE(parte);
        if (QLatin1String(parte) == QLatin1String("1")) SetUp();
        venda("2", "50.00");
        const int mov = devolver(parte);
        ASSERT_GT(mov, 0);
        Estornar(conexaoRec(), pedidoEstorno(mov));
        const auto antes = retratoEstorno();
        const qint64 devolvida =
            valorRec(QStringLiteral("SELECT pk FROM vendas2 WHERE numero = 900 AND devolvido = 'S'")).toLongLong();
        ASSERT_GT(devolvida, 0);
        AtendenteEstorno a;
        const auto r = UFuncoesVendas::EstornarDevolucao(
            conexaoRec(), {900, devolvida, 1, QStringLiteral("MARIA"), 3, QStringLiteral("Manutenção de vendas")}, a);
        EXPECT_FALSE(r.estornado);
        EXPECT_EQ(r.mensagem, QStringLiteral("A devolução deste produto já foi estornada no caixa (Estorno De Lançamento): "
                                             "ele já voltou à venda, verifique!"));
        EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno()), QStringList());
        EXPECT_EQ(itensVivos(), QStringList{QStringLiteral("2.00|50.00|N|0.00")});
        EXPECT_EQ(valorRec(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 4242")).toString(),
                  QStringLiteral("10.00"));
    }
}

// The sale reversed after a refund of part of it: the rest of its goods are back in stock and the
// sale's reversal took the refund with it. The refund is not reversed again at the register, which
// would take the returned goods out of stock for a sale that sells nothing.
TEST_F(EstornoDevolucaoCaixaTeste, VendaEstornadaDepoisDaDevolucaoLevaOReembolso)
{
    venda("3", "75.00");
    const int mov = devolver("1");
    ASSERT_GT(mov, 0);
    UFuncoesVendas::PedidoEstorno pv;
    pv.numero = 900;
    pv.estacao = 1;
    pv.numeroCaixa = caixa;
    pv.usuario = QStringLiteral("ana");
    const auto r = UFuncoesVendas::Estornar(conexaoRec(), pv);
    ASSERT_TRUE(r.estornado) << r.mensagem.toStdString();
    EXPECT_EQ(valorRec(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 4242")).toString(),
              QStringLiteral("13.00"));
    const auto antes = retratoEstorno();
    EXPECT_EQ(recusaEstorno(pedidoEstorno(mov)), kJaEstornado);
    EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno()), QStringList());
}

// One refund reversed at once by two stations, at the register and in the sale maintenance or both at
// the register: once, whichever comes first; the other is refused naming why (never an error), the goods
// leave the stock once and the item stands once on the sale.
TEST_F(EstornoDevolucaoCaixaTeste, DuasEstacoesEstornamODevolvidoUmaVez)
{
    const QString jaNoCaixa = QStringLiteral("A devolução deste produto já foi estornada no caixa (Estorno De Lançamento): "
                                             "ele já voltou à venda, verifique!");
    const struct {
        const char* nome;
        bool manutencao;  // the second station reverses the return in the sale maintenance
    } casos[] = {{"caixa e caixa", false}, {"caixa e manutenção", true}};
    for (const auto& c : casos)
        for (int rodada = 0; rodada < 3; ++rodada) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(c.nome)).arg(rodada).toStdString());
            SetUp();
            venda("2", "50.00");
            const int mov = devolver("2");
            ASSERT_GT(mov, 0);
            const qint64 devolvida =
                valorRec(QStringLiteral("SELECT pk FROM vendas2 WHERE numero = 900 AND devolvido = 'S'")).toLongLong();
            QString respostas[2];
            std::latch largada(2);
            auto estacao = [&](int i) {
                QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estorno_devolucao_%1").arg(i));
                largada.arrive_and_wait();
                if (i == 1 && c.manutencao) {
                    AtendenteEstorno a;
                    const auto r = UFuncoesVendas::EstornarDevolucao(
                        db, {900, devolvida, 2, QStringLiteral("MARIA"), 3, QStringLiteral("Manutenção de vendas")}, a);
                    respostas[i] = r.estornado ? QString() : r.mensagem;
                } else {
                    try {
                        respostas[i] = recusaEstorno(pedidoEstorno(mov), db);
                    } catch (const std::exception& e) {
                        respostas[i] = QStringLiteral("erro: ") + QString::fromUtf8(e.what());
                    }
                }
                db.close();
            };
            std::thread a(estacao, 0), b(estacao, 1);
            a.join();
            b.join();
            const int feitos = int(respostas[0].isEmpty()) + int(respostas[1].isEmpty());
            EXPECT_EQ(feitos, 1) << respostas[0].toStdString() << " / " << respostas[1].toStdString();
            for (const QString& r : respostas) {
                if (!r.isEmpty())
                    EXPECT_TRUE(r == kJaEstornado || r == jaNoCaixa ||
                                r.startsWith(QStringLiteral("A devolução foi alterada por outra estação")) ||
                                r == QStringLiteral("Este produto não está devolvido, verifique!"))
                        << r.toStdString();
            }
            // the item sold again whole, once
            EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT SUM(qtd - CASE WHEN devolvido = 'S' AND COALESCE(estornado, 'N') "
                                                   "<> 'S' THEN qtd_devolvida ELSE 0 END)::numeric(14,2) FROM vendas2 WHERE "
                                                   "numero = 900 AND NOT (devolvido = 'S' AND estornado = 'S' AND qtd_devolvida "
                                                   "> 0 AND EXISTS (SELECT 1 FROM caimov1 WHERE numero_venda_produto = vendas2.pk "
                                                   "AND estornado = 'S'))")),
                      QStringList{QStringLiteral("2.00")});
            EXPECT_EQ(valorRec(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 4242"))
                          .toString(),
                      QStringLiteral("10.00"));
            EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT total FROM vendas1 WHERE numero = 900")),
                      QStringList{QStringLiteral("50.00")});
        }
}

// The sale holds the product twice: a line brought from a conditional (the conditional took its stock,
// the sale none) and a line typed at the counter. The typed line is returned, its refund reversed at
// the register and the sale reversed: the goods come back on a line like the returned one, never added
// to the conditional's (whose reversal gives no stock back: the typed unit was lost from the stock).
TEST_F(EstornoDevolucaoCaixaTeste, DevolvidoVoltaNumaLinhaDeMesmaOrigem)
{
    venda("1", "25.00");
    funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas2 SET puxou_condicional = true, numero_condicional1 = 77, "
                                       "pk_condicional2 = 770, baixou_estoque = false WHERE numero = 900; INSERT INTO vendas2 "
                                       "(numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, desconto, tipo, "
                                       "devolvido, estornado, baixou_estoque) VALUES (900, 4242, 'CANECA AZUL', 'UN', 25, 1, "
                                       "25, 0, 'P', 'N', 'N', true); UPDATE vendas1 SET sub_total = 50, total = 50 WHERE "
                                       "numero = 900; UPDATE produtos SET estoque = 8 WHERE codigo = 4242"),
                        conexaoRec());
    const qint64 digitada = valorRec(QStringLiteral("SELECT max(pk) FROM vendas2 WHERE numero = 900")).toLongLong();
    UFuncoesVendas::MarcarDevolucao(conexaoRec(), digitada, Decimal::fromInt(1));
    AtendenteEstorno a;
    ASSERT_TRUE(UFuncoesVendas::DevolverProdutos(conexaoRec(), {900, 1, QStringLiteral("MARIA"), 3,
                                                                QStringLiteral("Manutenção de vendas")},
                                                 a)
                    .devolvida);
    const int mov = valorRec(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'D' AND estornado = 'N'")).toInt();
    ASSERT_GT(mov, 0);
    const auto estoque = [this] {
        return valorRec(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 4242")).toString();
    };
    EXPECT_EQ(estoque(), QStringLiteral("9.00"));
    Estornar(conexaoRec(), pedidoEstorno(mov));
    EXPECT_EQ(estoque(), QStringLiteral("8.00"));
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT qtd::numeric(14,2), COALESCE(puxou_condicional, false), baixou_estoque FROM "
                                           "vendas2 WHERE numero = 900 AND devolvido = 'N' ORDER BY pk")),
              (QStringList{QStringLiteral("1.00|true|false"), QStringLiteral("1.00|false|true")}));
    UFuncoesVendas::PedidoEstorno pv;
    pv.numero = 900;
    pv.estacao = 1;
    pv.numeroCaixa = caixa;
    pv.usuario = QStringLiteral("ana");
    const auto r = UFuncoesVendas::Estornar(conexaoRec(), pv);
    ASSERT_TRUE(r.estornado) << r.mensagem.toStdString();
    EXPECT_EQ(estoque(), QStringLiteral("9.00"));  // the typed unit back; the conditional's stays with the customer
}

TEST_F(EstornoDevolucaoCaixaTeste, CreditoGeradoGastoRecusa)
{
    venda("2", "50.00", "20.00");  // the card part of the refund becomes store credit
    const int mov = devolver("2");
    ASSERT_GT(mov, 0);
    EXPECT_EQ(valorRec(QStringLiteral("SELECT credito_compra::text FROM clientes WHERE codigo = 1")).toString(),
              QStringLiteral("50.00"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 19.99 WHERE codigo = 1"), conexaoRec());
    const auto antes = retratoEstorno();
    EXPECT_EQ(recusaEstorno(pedidoEstorno(mov)), kCreditoUtilizado);
    EXPECT_EQ(qvrtest::Diferencas(antes, retratoEstorno()), QStringList());
    // With the credit still there the whole refund is taken back, the credit too.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = 50 WHERE codigo = 1"), conexaoRec());
    Estornar(conexaoRec(), pedidoEstorno(mov));
    EXPECT_EQ(valorRec(QStringLiteral("SELECT credito_compra::text FROM clientes WHERE codigo = 1")).toString(),
              QStringLiteral("30.00"));
    EXPECT_EQ(linhasEstorno(QStringLiteral("SELECT total, sub_total, credito_compra_gerado FROM vendas1 WHERE numero = 900")),
              QStringList{QStringLiteral("50.00|50.00|0.00")});
    // The credit taken back, the sale no longer holds a return's credit standing: it can be reversed.
    UFuncoesVendas::PedidoEstorno venda;
    venda.numero = 900;
    venda.estacao = 1;
    venda.numeroCaixa = caixa;
    venda.usuario = QStringLiteral("ana");
    const UFuncoesVendas::ResultadoEstorno e = UFuncoesVendas::Estornar(conexaoRec(), venda);
    EXPECT_TRUE(e.estornado) << e.mensagem.toStdString();
    EXPECT_EQ(valorRec(QStringLiteral("SELECT credito_compra::text FROM clientes WHERE codigo = 1")).toString(),
              QStringLiteral("30.00"));
}

