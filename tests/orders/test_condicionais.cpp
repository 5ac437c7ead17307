// Conditional sales against the migrated database, with the real sale posting and reversal: the
// stock and the lines' balances at each step of a conditional's life, returns unit by unit (also
// from two stations at once), the undo, a loan sold twice, and the hand-over to the sale screen.
#include "cash/contexto_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/comum/origem_venda.h"
#include "orders/conditional/devolucao_condicional.h"
#include "orders/conditional/edicao_condicional.h"
#include "orders/conditional/itens_condicional.h"
#include "orders/conditional/lancamento_condicional.h"
#include "orders/conditional/manutencao_condicional.h"
#include "orders/conditional/relatorios_condicional.h"
#include "orders/ui/frm_devolucao_condicional.h"
#include "orders/ui/frm_itens_condicional.h"
#include "orders/ui/frm_manutencao_condicional.h"
#include "orders/ui/grade_rascunho.h"
#include "orders/ui/frm_relatorio_condicional.h"
#include "platform/interlocutor.h"
#include "platform/report/saida.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "sales/maintenance/devolucao.h"
#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/principal/acesso/usuarios.h"
#include "sales/drafts/edicao_rascunho.h"
#include "sales/drafts/situacao_cliente.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"
#include "support/venda/venda_fixture.h"

#include <QButtonGroup>
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include "support/esperas.h"
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <thread>
#include <utility>


namespace teste_condicionais {

using namespace orders::condicionais;
using namespace qvrtest::orders;
using orders::Rascunho;

SessaoCondicional sessaoCond(int estacao = 1)
{
    SessaoCondicional s;
    s.estacao = estacao;
    s.usuario = QStringLiteral("MARIA");
    s.hoje = kHojeOrders;
    s.agora = [] { return QDateTime(kHojeOrders, QTime(10, 0)); };
    return s;
}

// A conditional typed on the station: customer 1, seller 1, the lines "code:qty:price".
void digitarCondicional(int estacao, int tipo, const QStringList& linhas)
{
    const Rascunho t = TabelasCondicional(estacao);
    ASSERT_TRUE(t.CriarTabelas(Banco()).isEmpty());
    t.Limpar(Banco());
    Executar(QStringLiteral("INSERT INTO %1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                            "total, lancado, tipo) VALUES (0, '2026-03-10', 1, 'ANA', 1, 'JOAO', 100, 'S', %2)")
                 .arg(t.Nome(kCabecalho))
                 .arg(tipo));
    for (const QString& l : linhas) {
        const QStringList p = l.split(QLatin1Char(':'));
        Executar(QStringLiteral("INSERT INTO %1 (codigo_produto, nome_produto, un, qtd, valor_un, valor_total, codigo_string) "
                                "VALUES (%2, 'P%2', 'UN', %3, %4, %3 * %4, '%2')")
                     .arg(t.Nome(kItens), p[0], p[1], p[2]));
    }
}

int lancar(int tipo, const QStringList& linhas)
{
    digitarCondicional(1, tipo, linhas);
    const ResultadoCondicional r = LancarCondicional(Banco(), sessaoCond());
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    return r.numero;
}

int pk(int numero, qint64 codigo)
{
    return Contar(QStringLiteral("SELECT min(pk) FROM condicional2 WHERE numero = %1 AND codigo_produto = %2")
                      .arg(numero)
                      .arg(codigo));
}

QString saldos(int numero)
{
    return Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || COALESCE(qtd_devolvida, 0) || '/' || "
                                "COALESCE(qtd_vendida, 0) || ':' || devolvido, ' ' ORDER BY pk) FROM condicional2 WHERE "
                                "numero = %1")
                     .arg(numero));
}

// A sale of the conditional's lines ({code, qty}) posted on station 1; `antes` runs once they are
// pulled, before the posting.
UFuncoesVendas::ResultadoLancamento vender(int numero, const std::vector<std::pair<qint64, const char*>>& itens,
                                           const std::function<void()>& antes = {})
{
    std::vector<qvrtest::ItemVenda> v;
    for (const auto& [c, q] : itens) v.push_back({c, q, "1.00", q});
    qvrtest::abrirVenda(Banco(), 1, kHojeOrders, QStringLiteral("V"), v);
    const UFuncoesVendas::TabelasVenda t(1);
    int n = 0;
    for (const auto& i : itens)
        Executar(QStringLiteral("UPDATE %1 SET puxou_condicional = true, numero_condicional1 = %2, pk_condicional2 = %3 "
                                "WHERE num_item = %4")
                     .arg(t.vendas2)
                     .arg(numero)
                     .arg(pk(numero, i.first))
                     .arg(++n));
    if (antes) antes();
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = 1;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("MARIA");
    return UFuncoesVendas::Lancar(Banco(), p);
}

bool estornarVenda(int venda)
{
    UFuncoesVendas::PedidoEstorno p;
    p.numero = venda;
    p.estacao = 1;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("MARIA");
    return UFuncoesVendas::Estornar(Banco(), p).estornado;
}

class Condicional : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepararPrograma();
        funcoes::vParametrosEstacao = QStringLiteral("1");
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeOrders, QTime(15, 0)); });
        for (int e = 1; e <= 2; ++e)
            ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(e), Banco()).isEmpty());
    }
    void SetUp() override
    {
        PrepararBase();
        Executar(QStringLiteral("DELETE FROM receber; DELETE FROM caimov1; DELETE FROM vendas3; DELETE FROM caixa;"
                                "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1)"));
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(1), Banco());
    }
    platform::ScriptedMessageBox caixas;
};

TEST_F(Condicional, VidaDeUmCondicionalFielAoEstoqueEmCadaPasso)
{
    const int n = lancar(0, {QStringLiteral("101:5:2"), QStringLiteral("102:3:4")});
    EXPECT_EQ(Estoques(), QStringLiteral("101:95.00 102:47.00 201:10.00 202:10.00"));
    EXPECT_EQ(TabelasCondicional(1).Linhas(Banco(), kItens), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(motivo, ',' ORDER BY codigo_produto) FROM produtos_estoque")),
              QStringLiteral("Inclusão Condicional,Inclusão Condicional"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tab_produtos_audit WHERE detalhe_audit = 'LANÇAMENTO DE "
                                    "CONDICIONAL - Nº %1'")
                         .arg(n)),
              2);
    for (const char* c : {"101", "REF-CAFE", "102"}) EXPECT_TRUE(DevolverUnidade(Banco(), n, QLatin1String(c), sessaoCond()).ok) << c;
    EXPECT_EQ(saldos(n), QStringLiteral("101:2.00/0.00:N 102:1.00/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:97.00 102:48.00 201:10.00 202:10.00"));

    // A sale of 2 of the 3 still out: the rest comes back on its own, the sold goods take no stock.
    const auto venda = vender(n, {{101, "2"}});
    ASSERT_TRUE(venda.lancado) << venda.mensagem.toStdString();
    EXPECT_EQ(saldos(n), QStringLiteral("101:3.00/2.00:S 102:3.00/0.00:S"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:98.00 102:50.00 201:10.00 202:10.00"));
    EXPECT_EQ(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).mensagem,
              QStringLiteral("Condicional finalizado e vendido, impossível continuar!"));

    // The sale reversed: the sold goods are with the customer again, on the conditional, and so is
    // what the sale returned on its own (it leaves the stock again).
    ASSERT_TRUE(estornarVenda(venda.numero));
    EXPECT_EQ(saldos(n), QStringLiteral("101:2.00/0.00:N 102:1.00/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:97.00 102:48.00 201:10.00 202:10.00"));

    // Reversal and posting again move exactly what is out.
    ConfigCondicional cfg;
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), cfg).ok) << caixas.last().text.toStdString();
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
    EXPECT_EQ(Estornar(Banco(), n, sessaoCond(), cfg).mensagem, QStringLiteral("Condicional  não lançado !"));
    ASSERT_TRUE(LancarNovamente(Banco(), n, sessaoCond(), cfg).ok) << caixas.last().text.toStdString();
    EXPECT_EQ(Estoques(), QStringLiteral("101:97.00 102:48.00 201:10.00 202:10.00"));
    EXPECT_EQ(LancarNovamente(Banco(), n, sessaoCond(), cfg).mensagem, QStringLiteral("Condicional já lançado!"));
}

// Two stations reverse the same conditional at once, then post it again at once: each once, the other
// refused by name, the goods back in stock and out again exactly once.
TEST_F(Condicional, DuasEstacoesEstornamELancamDeNovoUmaVez)
{
    const QString inicial = Estoques();
    const int n = lancar(0, {QStringLiteral("101:5:2"), QStringLiteral("102:3:4")});
    const QString fora = Estoques();
    const struct {
        const char* nome;
        bool estornar;
        const char* recusa;
        const QString* estoques;
    } passos[] = {{"estorno", true, "Condicional  não lançado !", &inicial},
                  {"lançado de novo", false, "Condicional já lançado!", &fora},
                  {"estornado de novo", true, "Condicional  não lançado !", &inicial}};
    for (const auto& passo : passos) {
        SCOPED_TRACE(passo.nome);
        ResultadoCondicional r[2];
        std::latch largada(2);
        std::vector<std::thread> ts;
        for (int e = 0; e < 2; ++e)
            ts.emplace_back([&, e] {
                QSqlDatabase db = qvrtest::openConnection(QStringLiteral("condicional_estacao%1").arg(e));
                platform::InterlocutorRoteiro quem;
                largada.arrive_and_wait();
                r[e] = passo.estornar ? Estornar(db, n, sessaoCond(e + 1), ConfigCondicional(), quem)
                                      : LancarNovamente(db, n, sessaoCond(e + 1), ConfigCondicional(), quem);
                db.close();
            });
        for (auto& t : ts) t.join();
        EXPECT_NE(r[0].ok, r[1].ok) << r[0].mensagem.toStdString() << " / " << r[1].mensagem.toStdString();
        EXPECT_EQ((r[0].ok ? r[1] : r[0]).mensagem, QString::fromUtf8(passo.recusa));
        EXPECT_EQ(Estoques(), *passo.estoques);
    }
}

// The conditional reversed at the maintenance screen while its goods are pulled into a sale at the
// counter: the goods are back in stock, so the sale is refused and nothing moves twice.
TEST_F(Condicional, EstornadoDepoisDePuxadoParaAVendaRecusaAVenda)
{
    const int n = lancar(0, {QStringLiteral("101:5:2"), QStringLiteral("102:3:4")});
    const auto venda = vender(n, {{101, "2"}}, [&] { ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok); });
    EXPECT_FALSE(venda.lancado);
    EXPECT_EQ(venda.mensagem, QStringLiteral("O condicional nº %1 foi estornado depois que esta venda o puxou: lance-o "
                                             "novamente e puxe-o de novo.")
                                  .arg(n));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
    EXPECT_EQ(saldos(n), QStringLiteral("101:0/0.00:N 102:0/0.00:N"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT lancado || ':' || venda FROM condicional1 WHERE numero = %1").arg(n)),
              QStringLiteral("N:N"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM vendas1")), 0);
}

// A unit given back by what is scanned, found as at the counter: the GTIN and a grid cell's barcode
// as well as the code and a reference.
TEST_F(Condicional, DevolucaoPeloCodigoDeBarrasComoNoCaixa)
{
    Executar(QStringLiteral("UPDATE produtos SET codigo_ean = '7891234567895' WHERE codigo = 101;"
                            "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'M') ON CONFLICT DO NOTHING;"
                            "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                            "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd, codigo_barras) "
                            "VALUES (102, 1, 1, 10, '7890000001026')"));
    const int n = lancar(0, {QStringLiteral("101:3:2"), QStringLiteral("102:2:4")});
    for (const char* c : {"7891234567895", "7890000001026"})
        EXPECT_TRUE(DevolverUnidade(Banco(), n, QLatin1String(c), sessaoCond()).ok) << c << caixas.last().text.toStdString();
    EXPECT_EQ(saldos(n), QStringLiteral("101:1.00/0.00:N 102:1.00/0.00:N"));
    EXPECT_EQ(DevolverUnidade(Banco(), n, QStringLiteral("7899999999999"), sessaoCond()).mensagem,
              QStringLiteral("Produto não foi encontrado no condicional, verifique!"));
    Executar(QStringLiteral("DELETE FROM produto_grade"));
}

// The return desk left open on a conditional another station reverses meanwhile (every unit still
// out back in stock): its scans and undos are refused, so no unit comes back or leaves twice, and
// the conditional posted again takes out exactly what the customer holds.
TEST_F(Condicional, DevolucaoDeUmCondicionalEstornadoEmOutraEstacaoRecusada)
{
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    ASSERT_TRUE(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).ok);
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
    const QString recusa = QStringLiteral("O condicional foi estornado em outra estação: lance-o novamente para continuar "
                                          "a devolução.");
    EXPECT_EQ(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).mensagem, recusa);
    EXPECT_EQ(DesfazerDevolucao(Banco(), n, pk(n, 101), sessaoCond()).mensagem, recusa);
    EXPECT_EQ(saldos(n), QStringLiteral("101:1.00/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
    ASSERT_TRUE(LancarNovamente(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    EXPECT_EQ(Estoques(), QStringLiteral("101:96.00 102:50.00 201:10.00 202:10.00"));
}

TEST_F(Condicional, ComodatoVendidoDuasVezesEstornaSoAParteDeCadaVenda)
{
    const int n = lancar(1, {QStringLiteral("101:4:2")});
    const auto a = vender(n, {{101, "1"}});
    const auto b = vender(n, {{101, "2"}});
    ASSERT_TRUE(a.lancado && b.lancado);
    EXPECT_EQ(saldos(n), QStringLiteral("101:0/3.00:N"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT venda FROM condicional1 WHERE numero = %1").arg(n)), QStringLiteral("N"));
    ASSERT_TRUE(estornarVenda(a.numero));
    EXPECT_EQ(saldos(n), QStringLiteral("101:0/2.00:N"));
    // A sale above the balance is refused, naming the line.
    const auto c = vender(n, {{101, "3"}});
    EXPECT_FALSE(c.lancado);
    EXPECT_TRUE(c.mensagem.contains(QStringLiteral("tem saldo de 2, menor que a quantidade vendida"))) << c.mensagem.toStdString();
    EXPECT_EQ(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).mensagem,
              QStringLiteral("Não é possível estornar um condicional que já vou vendido na(s) venda(s): %1.\rÉ necessário "
                             "estornar a(s) venda(s) para continuar.")
                  .arg(b.numero));
    EXPECT_EQ(Estoques(), QStringLiteral("101:96.00 102:50.00 201:10.00 202:10.00"));
}

// Returned, the return undone, then sold: the units undone are the customer's again and the sale
// takes them with the rest, moving no stock; the sale reversed puts them back on the conditional,
// and each unit returns once more.
TEST_F(Condicional, DevolucaoDesfeitaEVendidaLevaTudoUmaVez)
{
    const int n = lancar(0, {QStringLiteral("101:3:2"), QStringLiteral("102:2:4")});
    for (const char* c : {"101", "101", "102"}) ASSERT_TRUE(DevolverUnidade(Banco(), n, QLatin1String(c), sessaoCond()).ok) << c;
    ASSERT_TRUE(DesfazerDevolucao(Banco(), n, pk(n, 101), sessaoCond()).ok);
    EXPECT_EQ(saldos(n), QStringLiteral("101:0.00/0.00:N 102:1.00/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:97.00 102:49.00 201:10.00 202:10.00"));
    EXPECT_FALSE(DesfazerDevolucao(Banco(), n, pk(n, 101), sessaoCond()).ok);
    EXPECT_EQ(Estoques(), QStringLiteral("101:97.00 102:49.00 201:10.00 202:10.00"));

    const auto venda = vender(n, {{101, "3"}, {102, "1"}});
    ASSERT_TRUE(venda.lancado) << venda.mensagem.toStdString();
    // nothing left out to come back on its own: the lines stay as the sale left them
    EXPECT_EQ(saldos(n), QStringLiteral("101:0.00/3.00:N 102:1.00/1.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:97.00 102:49.00 201:10.00 202:10.00"));
    EXPECT_EQ(DesfazerDevolucao(Banco(), n, pk(n, 102), sessaoCond()).mensagem,
              QStringLiteral("Condicional finalizado e vendido, impossível continuar!"));

    ASSERT_TRUE(estornarVenda(venda.numero));
    EXPECT_EQ(saldos(n), QStringLiteral("101:0.00/0.00:N 102:1.00/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:97.00 102:49.00 201:10.00 202:10.00"));
    for (const char* c : {"101", "101", "101", "102"}) EXPECT_TRUE(DevolverUnidade(Banco(), n, QLatin1String(c), sessaoCond()).ok) << c;
    EXPECT_EQ(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).mensagem,
              QStringLiteral("Produto já foi devolvido verifique!"));
    EXPECT_EQ(saldos(n), QStringLiteral("101:3.00/0.00:S 102:2.00/0.00:S"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
}

// A sale took one line of a conditional and the rest came back on its own; then the sold goods were
// returned at the sale's maintenance (refunded in cash) and the sale reversed. The reversal hands
// the goods that came back on their own to the customer again, off the stock: the conditional is
// open again, so they can be returned at the desk or sold, and each unit comes back once (it stayed
// closed, sold by a reversed sale, and those goods were out of stock with no way back).
TEST_F(Condicional, VendaComItensDevolvidosEstornadaReabreOCondicional)
{
    const int n = lancar(0, {QStringLiteral("101:2:2"), QStringLiteral("102:3:4")});
    const auto venda = vender(n, {{101, "2"}});
    ASSERT_TRUE(venda.lancado) << venda.mensagem.toStdString();
    EXPECT_EQ(Estoques(), QStringLiteral("101:98.00 102:50.00 201:10.00 202:10.00"));
    struct EmDinheiro : UFuncoesVendas::AtendenteDevolucao {
        bool Pergunta(const QString& p) override { return p != QStringLiteral("Deseja gerar Crédito de Compra?"); }
        void Informa(const QString&) override {}
    } atendente;
    UFuncoesVendas::PedidoDevolucao d{venda.numero, 1, QStringLiteral("MARIA"), 0, QStringLiteral("Vendas"), {}};
    d.marcas.itens[Contar(QStringLiteral("SELECT pk FROM vendas2 WHERE numero = %1").arg(venda.numero))] = Decimal::fromInt(2);
    const auto dev = UFuncoesVendas::DevolverProdutos(Banco(), d, atendente);
    ASSERT_TRUE(dev.devolvida) << dev.mensagem.toStdString();
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));

    ASSERT_TRUE(estornarVenda(venda.numero));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(venda, 'N') || ':' || COALESCE(numero_venda::text, '-') FROM condicional1 "
                                   "WHERE numero = %1")
                        .arg(n)),
              QStringLiteral("N:-"));
    EXPECT_EQ(saldos(n), QStringLiteral("101:0/2.00:N 102:0.00/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:47.00 201:10.00 202:10.00"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(DevolverUnidade(Banco(), n, QStringLiteral("102"), sessaoCond()).ok) << i;
    EXPECT_EQ(saldos(n), QStringLiteral("101:0/2.00:N 102:3.00/0.00:S"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
}

TEST_F(Condicional, FracoesVoltamUmaUnidadePorVezEODesfazerPelaLinhaClicada)
{
    const int n = lancar(0, {QStringLiteral("102:1:4"), QStringLiteral("102:2.5:4")});
    QStringList passos;
    for (int i = 0; i < 5; ++i) {
        const ResultadoDevolucao r = DevolverUnidade(Banco(), n, QStringLiteral("102"), sessaoCond());
        passos << (r.ok ? r.devolvido.toShortString() : r.mensagem);
    }
    EXPECT_EQ(passos.join(QLatin1Char('|')), QStringLiteral("1|1|1|0.5|Produto já foi devolvido verifique!"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
    const int segunda = Contar(QStringLiteral("SELECT max(pk) FROM condicional2 WHERE numero = %1").arg(n));
    EXPECT_TRUE(DesfazerDevolucao(Banco(), n, segunda, sessaoCond()).ok);
    EXPECT_EQ(saldos(n), QStringLiteral("102:1.00/0.00:S 102:0.00/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:47.50 201:10.00 202:10.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT data_devolucao IS NULL FROM condicional2 WHERE pk = %1").arg(segunda)),
              QStringLiteral("true"));
    EXPECT_EQ(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).mensagem,
              QStringLiteral("Produto não foi encontrado no condicional, verifique!"));
}

TEST_F(Condicional, DuasEstacoesDevolvendoUmaLinhaDevolvemCadaUnidadeUmaVez)
{
    const int n = lancar(0, {QStringLiteral("101:3:2")});
    std::atomic<int> ok{0};
    std::vector<std::thread> ts;
    for (int e = 1; e <= 2; ++e)
        ts.emplace_back([&, e] {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("devolucao%1").arg(e));
            for (int i = 0; i < 3; ++i)
                if (DevolverUnidade(db, n, QStringLiteral("101"), sessaoCond(e)).ok) ++ok;
        });
    for (auto& t : ts) t.join();
    EXPECT_EQ(ok.load(), 3);
    EXPECT_EQ(saldos(n), QStringLiteral("101:3.00/0.00:S"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));
}

// A scan is two round trips (its transaction's BEGIN travels with the line's statement, the stock
// movement with its COMMIT); the sound plays after a unit came back, not after a refusal.
TEST_F(Condicional, DevolucaoEmDuasViagensComOSomDeConfirmacao)
{
    const int n = lancar(0, {QStringLiteral("101:3:2")});
    QTemporaryDir pasta;
    SessaoCondicional s = sessaoCond();
    s.audioConfirmacao = pasta.filePath(QStringLiteral("ok.wav"));
    QFile f(s.audioConfirmacao);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList tocados;
    funcoes::DefinirTocadorAudio([&](const QString& a) { tocados << a; });
    ASSERT_TRUE(DevolverUnidade(Banco(), n, QStringLiteral("101"), s).ok);
    int viagens = 0;
    for (const char* codigo : {"101", "REF-CAFE"}) {
        viagens = qvrtest::Viagens(Banco(), [&] { EXPECT_TRUE(DevolverUnidade(Banco(), n, QLatin1String(codigo), s).ok); });
        EXPECT_EQ(viagens, 2) << codigo;
    }
    EXPECT_EQ(tocados.size(), 3);
    EXPECT_EQ(DevolverUnidade(Banco(), n, QStringLiteral("101"), s).mensagem,
              QStringLiteral("Produto já foi devolvido verifique!"));
    EXPECT_EQ(tocados.size(), 3);
    EXPECT_EQ(saldos(n), QStringLiteral("101:3.00/0.00:S"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(qtd_antiga::numeric(10, 0) || '>' || qtd_nova::numeric(10, 0), ' ' "
                                   "ORDER BY lancamento) FROM produtos_estoque WHERE motivo = 'Devolução Condicional'")),
              QStringLiteral("97>98 98>99 99>100"));
    funcoes::DefinirTocadorAudio({});
}

TEST_F(Condicional, FalhaNoLancamentoDeixaTudoComoEstavaEDuplicarMantemOTipo)
{
    for (const char* passo : {"cabecalho", "itens", "estoque", "limpeza"}) {
        digitarCondicional(1, 1, {QStringLiteral("101:2:3"), QStringLiteral("102:1:5")});
        const auto antes = qvrtest::Retratar(Banco());
        SessaoCondicional s = sessaoCond();
        s.aoPasso = [passo](const char* p) {
            if (QLatin1String(p) == QLatin1String(passo)) throw Exception(QStringLiteral("queda"));
        };
        EXPECT_FALSE(LancarCondicional(Banco(), s).ok);
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList()) << passo;
    }
    const ResultadoCondicional r = LancarCondicional(Banco(), sessaoCond());
    ASSERT_TRUE(r.ok);
    ASSERT_TRUE(Duplicar(Banco(), r.numero, sessaoCond()).ok);
    const Rascunho t = TabelasCondicional(1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT numero || ':' || tipo || ':' || codigo_cliente FROM %1").arg(t.Nome(kCabecalho))),
              QStringLiteral("0:1:1"));
    EXPECT_EQ(t.Linhas(Banco(), kItens), 2);
    const ResultadoCondicional d = LancarCondicional(Banco(), sessaoCond());
    ASSERT_TRUE(d.ok);
    EXPECT_NE(d.numero, r.numero);
    EXPECT_EQ(Estoques(), QStringLiteral("101:96.00 102:48.00 201:10.00 202:10.00"));
}

// The customer deleted at another station while the conditional was typed: nothing is written, the
// goods stay in stock and the conditional stays typed, the customer named.
TEST_F(Condicional, ClienteExcluidoEmOutraEstacaoNaoLevaAsMercadorias)
{
    digitarCondicional(1, 1, {QStringLiteral("101:2:3")});
    Executar(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (9, 'BIA', 'F', true)"));
    const Rascunho t = TabelasCondicional(1);
    Executar(QStringLiteral("UPDATE %1 SET codigo_cliente = 9, nome_cliente = 'BIA'").arg(t.Nome(kCabecalho)));
    Executar(QStringLiteral("DELETE FROM clientes WHERE codigo = 9"));
    const auto antes = qvrtest::Retratar(Banco());
    const ResultadoCondicional r = LancarCondicional(Banco(), sessaoCond());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("O cliente 9 não está mais no cadastro: foi excluído em outra estação enquanto "
                                         "este condicional era digitado. Nada foi gravado: informe o cliente novamente "
                                         "e confirme o condicional."));
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList());
    EXPECT_EQ(t.Linhas(Banco(), kItens), 1);
}

TEST_F(Condicional, AbertoEFinalizadoPorUmaDefinicao)
{
    const int devolvido = lancar(0, {QStringLiteral("101:1:2")});
    ASSERT_TRUE(DevolverUnidade(Banco(), devolvido, QStringLiteral("101"), sessaoCond()).ok);
    const int aberto = lancar(1, {QStringLiteral("102:2:2")});
    const auto lista = [](const char* f) {
        QStringList r;
        for (const CondicionalCliente& c : CondicionaisDoCliente(Banco(), 1, QLatin1String(f)))
            r << QString::number(c.numero) + QLatin1Char(':') + c.tipo;
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(lista("E"), QStringLiteral("%1:COMODATO").arg(aberto));
    EXPECT_EQ(lista("F"), QStringLiteral("%1:CONDICIONAL").arg(devolvido));
    EXPECT_EQ(lista("T"), QStringLiteral("%1:CONDICIONAL %2:COMODATO").arg(devolvido).arg(aberto));
}

TEST_F(Condicional, EnviarParaVendaAbreATelaComONumero)
{
    const int n = lancar(0, {QStringLiteral("101:1:2")});
    std::vector<orders::OrigemVenda> abertas;
    orders::AbridorVenda antes = orders::AbridorDaVenda();
    orders::AbridorDaVenda() = [&](const orders::OrigemVenda& o) {
        abertas.push_back(o);
        return true;
    };
    EXPECT_TRUE(EnviarParaVenda(Banco(), n));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja enviar o condicional de nº %1 selecionado?").arg(n));
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0].numeroCondicional, n);
    EXPECT_EQ(abertas[0].legenda, QStringLiteral("Devolução de condicional por produto - Botão enviar para venda."));
    Executar(QStringLiteral("UPDATE caixa SET fechado = 'S'"));
    EXPECT_FALSE(EnviarParaVenda(Banco(), n));
    EXPECT_EQ(abertas.size(), 1u);
    orders::AbridorDaVenda() = antes;
}

TEST_F(Condicional, EntradaAntigaDaDevolucaoAvisaEOfereceANova)
{
    int abertas = 0;
    caixas.answer(true);
    DevolucaoDesativada([&] { ++abertas; });
    caixas.answer(false);
    DevolucaoDesativada([&] { ++abertas; });
    EXPECT_EQ(abertas, 1);
    QStringList textos;
    for (const auto& m : caixas.shown()) textos << m.text;
    EXPECT_EQ(textos.last(), QStringLiteral("Acesse o menu Movimentação/Condicional/Devolução de condicional - produtos."));
    EXPECT_EQ(textos.size(), 5);
}

// The reports count what is out: the balance of each line, never goods sold after they left.
TEST_F(Condicional, RelatoriosContamOSaldoDasLinhas)
{
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).ok);
    const int comodato = lancar(1, {QStringLiteral("101:2:3")});
    ASSERT_TRUE(vender(comodato, {{101, "2"}}).lancado);
    const int estornado = lancar(0, {QStringLiteral("101:7:2")});
    ASSERT_TRUE(Estornar(Banco(), estornado, sessaoCond(), ConfigCondicional()).ok);
    Executar(QStringLiteral("UPDATE clientes SET endereco = 'RUA C' WHERE codigo = 1"));
    const auto textos = [&](RelatorioCondicional tipo) {
        FiltroRelatorioCondicional f;
        f.tipo = tipo;
        f.codigo = tipo == RelatorioCondicional::PorProduto ? 101 : 1;
        f.nome = QStringLiteral("CAFE");
        f.de = f.ate = kHojeOrders;
        f.empresa = QStringLiteral("LOJA BOA");
        f.cabecalho = QStringLiteral("Relatório De Condicional Por Produto");
        auto r = MontarRelatorioCondicional(Banco(), f);
        const report::Documento d = report::gerar(*r);
        QStringList t;
        for (const auto& p : d.paginas) t << p.textos();
        return t;
    };
    const QStringList produto = textos(RelatorioCondicional::PorProduto);
    EXPECT_TRUE(produto.contains(QStringLiteral("Código: 101   Produto: CAFE"))) << produto.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(produto.contains(QStringLiteral("3,00")));
    EXPECT_FALSE(produto.contains(QString::number(comodato))) << produto.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(produto.contains(QString::number(estornado)));
    const QStringList cliente = textos(RelatorioCondicional::PorClienteSimples);
    EXPECT_TRUE(cliente.contains(QStringLiteral("6,00"))) << cliente.join(QLatin1Char('|')).toStdString();
    // The detailed list: the lines not marked returned, whole (the sold loan line too).
    const QStringList detalhado = textos(RelatorioCondicional::PorClienteDetalhado);
    EXPECT_TRUE(detalhado.contains(QStringLiteral("Relatório de Condicional Detalhado")));
    EXPECT_TRUE(detalhado.contains(QStringLiteral("5,00")) && detalhado.contains(QStringLiteral("2,00")))
        << detalhado.join(QLatin1Char('|')).toStdString();
    const QStringList rua = textos(RelatorioCondicional::NaRua);
    EXPECT_EQ(rua.count(QStringLiteral("RUA C")), 1) << rua.join(QLatin1Char('|')).toStdString();
}

TEST_F(Condicional, FormularioDoRelatorioPorClientePedeOCodigo)
{
    lancar(0, {QStringLiteral("101:2:2")});
    report::HostSaidaRoteiro host;
    FrmRelatorioCondicional f(RelatorioCondicional::PorClienteSimples, Banco());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatório De Condicional Por Cliente"));
    EXPECT_FALSE(f.de->isEnabled());
    f.confirmarClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Codigo não informado !"));
    EXPECT_TRUE(host.visualizados.empty());
    f.codigo()->codigo->setText(QStringLiteral("1"));
    f.confirmarClick();
    ASSERT_EQ(host.visualizados.size(), 1u);
    EXPECT_TRUE(host.visualizados[0].paginas[0].textos().contains(QStringLiteral("4,00")));
}

TEST_F(Condicional, QtdVendidaSoComOGerenteEDentroDoSaldo)
{
    const int n = lancar(1, {QStringLiteral("101:5:2")});
    ASSERT_TRUE(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).ok);
    const int linha = pk(n, 101);
    bool libera = false;
    UFuncoesUsuarios::DialogoGerente() = [&] { return libera; };
    EXPECT_FALSE(AlterarQtdVendida(Banco(), n, linha, Decimal::fromInt(2), sessaoCond()));
    libera = true;
    EXPECT_FALSE(AlterarQtdVendida(Banco(), n, linha, Decimal::fromInt(5), sessaoCond()));
    EXPECT_EQ(caixas.last().text, QStringLiteral("A quantidade vendida deve estar entre 0 e 4."));
    EXPECT_TRUE(AlterarQtdVendida(Banco(), n, linha, Decimal::fromInt(4), sessaoCond()));
    EXPECT_EQ(saldos(n), QStringLiteral("101:1.00/4.00:N"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM logs_gerente WHERE acao = 'Alteração QTD Vendida'")), 2);
    // the connection falls as a new value's commit is answered: found written, told as done
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("qtd_vendida_cortada"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        EXPECT_TRUE(AlterarQtdVendida(db, n, linha, Decimal::fromInt(3), sessaoCond())) << caixas.last().text.toStdString();
        EXPECT_EQ(proxy.Cortes(), 1);
    });
    EXPECT_EQ(saldos(n), QStringLiteral("101:1.00/3.00:N"));
    UFuncoesUsuarios::DialogoGerente() = nullptr;
}

// One rule for the customer's standing, whichever way the customer was chosen.
TEST_F(Condicional, SituacaoDoClienteUmaRegraPorPolitica)
{
    Executar(QStringLiteral("UPDATE clientes SET credito = 'N'; INSERT INTO receber (codigo_cliente, valor, recebido, "
                            "vencimento) VALUES (1, 150, 'N', '2026-03-01')"));
    orders::PoliticaCliente p;
    p.perguntarIrregular = true;
    p.diasCarencia = 5;
    p.limites[0] = Currency::fromInt(100);
    p.limites[1] = Currency::fromInt(200);
    p.limites[2] = Currency::fromInt(300);
    p.limites[3] = Currency::fromInt(400);
    const orders::SituacaoCliente s = orders::LerSituacaoCliente(Banco(), 1, p, kHojeOrders);
    EXPECT_TRUE(s.encontrado && s.irregular && s.atrasado);
    EXPECT_EQ(s.nome, QStringLiteral("ANA"));
    EXPECT_EQ(s.face, 2);
    p.diasCarencia = 9;
    EXPECT_FALSE(orders::LerSituacaoCliente(Banco(), 1, p, kHojeOrders).atrasado);
    p.diasCarencia = 5;
    caixas.answer(true);
    p.bloquear = QStringLiteral("S");
    EXPECT_FALSE(orders::AceitaCliente(s, p));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Cliente com Situação Irregular!"));
    caixas.answer(true);
    caixas.answer(false);
    p.bloquear = QStringLiteral("N");
    EXPECT_FALSE(orders::AceitaCliente(s, p));
    p.bloquear = QStringLiteral("B");
    caixas.answer(true);
    EXPECT_TRUE(orders::AceitaCliente(s, p));
}

// The standing's questions and the seller's refusal go to the interlocutor the desk hands (a script
// here, no box at all): what it was told and what its answers made happen.
TEST(SituacaoClienteRoteiro, PerguntasERecusasPeloInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    const QString pergunta = QStringLiteral("Cliente Com Situação Irregular! Deseja Continuar mesmo Assim?");
    const QString recusa = QStringLiteral("Cliente com Situação Irregular!");
    struct Caso {
        const char* bloquear;
        bool irregular, atrasado;
        std::vector<bool> respostas;
        bool aceito;
        std::vector<std::pair<Tipo, QString>> falas;
    };
    const Caso casos[] = {
        {"S", true, false, {false}, false, {{Tipo::Pergunta, pergunta}}},
        {"S", true, true, {true}, false, {{Tipo::Pergunta, pergunta}, {Tipo::Alerta, recusa}}},
        {"N", false, true, {false}, false, {{Tipo::Pergunta, pergunta}}},
        {"N", false, true, {true}, true, {{Tipo::Pergunta, pergunta}}},
        {"B", false, true, {}, true, {}},
    };
    for (const Caso& c : casos) {
        orders::PoliticaCliente p;
        p.bloquear = QString::fromLatin1(c.bloquear);
        p.perguntarIrregular = p.bloquear == QLatin1String("S");
        orders::SituacaoCliente s;
        s.encontrado = true;
        s.irregular = c.irregular;
        s.atrasado = c.atrasado;
        platform::InterlocutorRoteiro quem;
        for (bool r : c.respostas) quem.responder(r);
        EXPECT_EQ(orders::AceitaCliente(s, p, quem), c.aceito) << c.bloquear << c.irregular << c.atrasado;
        std::vector<std::pair<Tipo, QString>> falas;
        for (const auto& f : quem.falas()) falas.emplace_back(f.tipo, f.texto);
        EXPECT_EQ(falas, c.falas) << c.bloquear << c.irregular << c.atrasado;
    }
    // The seller typed in the header: an unknown code is said and leaves both columns empty.
    PrepararPrograma();
    PrepararBase();
    const Rascunho t = TabelasCondicional(1);
    ASSERT_TRUE(t.CriarTabelas(Banco()).isEmpty());
    t.Limpar(Banco());
    Executar(QStringLiteral("INSERT INTO %1 (numero, codigo_vendedor, nome_vendedor) VALUES (0, 1, 'JOAO')").arg(t.Nome(kCabecalho)));
    const QString lido = QStringLiteral("SELECT COALESCE(codigo_vendedor::text, '-') || ':' || COALESCE(nome_vendedor, '-') FROM %1")
                             .arg(t.Nome(kCabecalho));
    platform::InterlocutorRoteiro quem;
    EXPECT_FALSE(orders::GravarVendedorRascunho(Banco(), t.Nome(kCabecalho), QStringLiteral("99"), quem));
    EXPECT_EQ(quem.textos(Tipo::Alerta), std::vector<QString>{QStringLiteral("Código não encontrado!")});
    EXPECT_EQ(Texto(lido), QStringLiteral("-:-"));
    quem.limpar();
    EXPECT_TRUE(orders::GravarVendedorRascunho(Banco(), t.Nome(kCabecalho), QStringLiteral("1"), quem));
    EXPECT_TRUE(quem.falas().empty());
    EXPECT_EQ(Texto(lido), QStringLiteral("1:JOAO"));
}

void capturaDevolucao(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// The return desk driven by keys: F6 finds the customer, the conditional, two scans (the returned
// lines and the three totals), the filter kept for the user's next desk, Esc.
TEST_F(Condicional, TelaDeDevolucaoPorTeclas)
{
    const QString grupo = QStringLiteral("QVR - Devolução de concicional por produtos");
    platform::Settings::remove(grupo, QStringLiteral("filtro.ItemIndex"));
    const int n = lancar(0, {QStringLiteral("101:3:2")});
    FrmDevolucaoCondicionalPorProduto f(Banco());
    f.sessao = sessaoCond();
    int pesquisas = 0;
    f.pesquisarCliente = [&] {
        ++pesquisas;
        return std::optional<QString>(QStringLiteral("1"));
    };
    f.resize(1000, 700);
    f.show();
    QTest::keyClick(f.codigoCliente, Qt::Key_F6);
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(f.codigoCliente->text(), QStringLiteral("1"));
    EXPECT_EQ(f.nomeCliente->text(), QStringLiteral("ANA"));
    ASSERT_EQ(f.lista->rowCount(), 1);
    EXPECT_EQ(f.lista->item(0, 0)->text(), QString::number(n));
    capturaDevolucao(&f, "devolucao_lista");
    f.AbrirCondicional(0);
    EXPECT_EQ(f.paginas->currentIndex(), 1);
    for (int i = 0; i < 2; ++i) {
        QTest::keyClicks(f.codigoDevolucao, QStringLiteral("101"));
        QTest::keyClick(f.codigoDevolucao, Qt::Key_Return);
    }
    EXPECT_EQ(f.devolvidos->rowCount(), 1);
    EXPECT_EQ(f.devolvidos->item(0, 4)->text(), QStringLiteral("2,00"));
    EXPECT_EQ(f.devolvidos->item(0, 5)->text(), QStringLiteral("4,00"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:99.00 102:50.00 201:10.00 202:10.00"));
    EXPECT_EQ(f.totalCondicional->text() + u'|' + f.totalDevolvido->text() + u'|' + f.totalVendido->text(),
              QStringLiteral("Total Condicional: R$ 6,00|Total Devolvido: R$ 4,00|Total Vendido: R$ 2,00"));
    EXPECT_TRUE(f.informacao->text().contains(QStringLiteral("ANA"))) << f.informacao->text().toStdString();
    capturaDevolucao(&f, "devolucao_produtos");
    // the filter chosen is the user's next one
    f.voltar->click();
    f.filtro->button(1)->click();
    EXPECT_EQ(platform::Settings::value(grupo, QStringLiteral("filtro.ItemIndex")).toInt(), 1);
    {
        FrmDevolucaoCondicionalPorProduto outra(Banco());
        EXPECT_EQ(outra.filtro->checkedId(), 1);
    }
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    platform::Settings::remove(grupo, QStringLiteral("filtro.ItemIndex"));
}

// Letters typed into the return desk's customer code and Enter: no customer has that code, as the
// desk says of an unknown one (the look-up itself was refused by the server, in a failure box);
// the customer's code then lists the conditionals.
TEST_F(Condicional, CodigoDoClienteComLetrasNaDevolucaoNaoEncontrado)
{
    const int n = lancar(0, {QStringLiteral("101:3:2")});
    FrmDevolucaoCondicionalPorProduto f(Banco());
    f.sessao = sessaoCond();
    f.resize(1000, 700);
    f.show();
    for (const char* codigo : {"oza", "oza18xz3", "9x"}) {
        SCOPED_TRACE(codigo);
        caixas.clear();
        f.codigoCliente->setFocus();
        f.codigoCliente->clear();
        QTest::keyClicks(f.codigoCliente, QString::fromLatin1(codigo));
        QTest::keyClick(f.codigoCliente, Qt::Key_Return);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
        EXPECT_TRUE(f.nomeCliente->text().isEmpty());
        EXPECT_EQ(f.lista->rowCount(), 0);
    }
    caixas.clear();
    f.codigoCliente->clear();
    QTest::keyClicks(f.codigoCliente, QStringLiteral("1"));
    QTest::keyClick(f.codigoCliente, Qt::Key_Return);
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(f.nomeCliente->text(), QStringLiteral("ANA"));
    ASSERT_EQ(f.lista->rowCount(), 1);
    EXPECT_EQ(f.lista->item(0, 0)->text(), QString::number(n));
}

// The item dialog of the maintenance list: the lines with what came back and what was sold, the
// groups, and only "QTD Vendida" typed (through the manager's release).
TEST_F(Condicional, DialogoDeItensMostraSaldosEDigitaSoAQtdVendida)
{
    const int n = lancar(0, {QStringLiteral("101:5:2"), QStringLiteral("102:3:4")});
    ASSERT_TRUE(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).ok);
    UFuncoesUsuarios::DialogoGerente() = [] { return true; };
    ItensCondicional itens(Banco(), n, sessaoCond());
    orders::ui::FrmItensCondicional d(itens, false);
    EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
    ASSERT_EQ(d.grade->rowCount(), 2);
    EXPECT_TRUE(d.grade->Editavel(orders::ui::FrmItensCondicional::CVendida));
    EXPECT_FALSE(d.grade->Editavel(orders::ui::FrmItensCondicional::CQtd));
    EXPECT_TRUE(d.grade->isColumnHidden(orders::ui::FrmItensCondicional::CValorPrazo));
    EXPECT_EQ(d.grupos->item(0, 0)->text(), QStringLiteral("TODOS"));
    EXPECT_EQ(d.grupos->item(0, 1)->text(), QStringLiteral("8,00"));
    EXPECT_EQ(d.grade->item(0, orders::ui::FrmItensCondicional::CDevolvida)->text(), QStringLiteral("1,00"));
    EXPECT_FALSE(d.grade->item(0, orders::ui::FrmItensCondicional::CData)->text().isEmpty());
    emit d.grade->celulaDigitada(pk(n, 101), orders::ui::FrmItensCondicional::CVendida, QStringLiteral("2,5"));
    emit d.grade->celulaDigitada(pk(n, 102), orders::ui::FrmItensCondicional::CQtd, QStringLiteral("9"));  // not typed here
    EXPECT_EQ(saldos(n), QStringLiteral("101:1.00/2.50:N 102:0/0.00:N"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:96.00 102:47.00 201:10.00 202:10.00"));  // no stock moves here
    const auto li = itens.Itens();
    ASSERT_EQ(li.size(), 2u);
    EXPECT_EQ(li[0].qtdVendida.toStringBR(2), QStringLiteral("2,50"));
    EXPECT_EQ(li[1].item.qtd.toStringBR(2), QStringLiteral("3,00"));
    // the footer sums the lines shown
    d.Carregar();
    EXPECT_EQ(d.rodape->text(), QStringLiteral("QTD: 8,00    Valor Total: %1    Qtd Devolvida: 1,00    QTD Vendida: 2,50")
                                    .arg(Texto(QStringLiteral("SELECT sum(valor_total)::numeric(14,2)::text FROM condicional2 WHERE numero = %1")
                                                   .arg(n))
                                             .replace(u'.', u',')));
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    UFuncoesUsuarios::DialogoGerente() = nullptr;
}

// F9 on a reversed conditional where LIBERAR_ALTERACAO allows it: the entry screen's line rules over
// the conditional's own rows, each change written at once with the header's totals; posting it
// again moves the edited quantities.
TEST_F(Condicional, ProdutosDeUmCondicionalEstornadoEditadosNoDialogoDeItens)
{
    using orders::ui::FrmItensCondicional;
    Executar(QStringLiteral("UPDATE produtos SET preco_vista = 10, grupo = 'BEBIDAS', codigo_grupo = 7 WHERE codigo = 101; UPDATE "
                            "produtos SET preco_vista = 4 WHERE codigo = 102; DELETE FROM parametros_condicional WHERE estacao = 1; "
                            "INSERT INTO parametros_condicional (estacao, liberar_alteracao) VALUES (1, true)"));
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    const auto total = [n] { return Texto(QStringLiteral("SELECT total::text FROM condicional1 WHERE numero = %1").arg(n)); };
    {
        // Posted: shown only, whatever the setting.
        ItensCondicional itens(Banco(), n, sessaoCond());
        FrmItensCondicional d(itens, false);
        EXPECT_FALSE(itens.Editavel());
        EXPECT_FALSE(d.incluir->isEnabled());
        EXPECT_FALSE(d.grade->Editavel(FrmItensCondicional::CCodigo));
        d.show();
        QTest::keyClick(d.grade, Qt::Key_F2);
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM condicional2 WHERE numero = %1").arg(n)), 1);
    }
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    ItensCondicional itens(Banco(), n, sessaoCond());
    ASSERT_TRUE(itens.Editavel());
    FrmItensCondicional d(itens, false);
    EXPECT_TRUE(d.incluir->isEnabled() && d.excluir->isEnabled());
    for (int c : {FrmItensCondicional::CCodigo, FrmItensCondicional::CValor, FrmItensCondicional::CQtd})
        EXPECT_TRUE(d.grade->Editavel(c)) << c;
    d.show();
    QTest::keyClick(d.grade, Qt::Key_F2);
    ASSERT_EQ(d.grade->rowCount(), 2);
    EXPECT_EQ(d.grupos->item(0, 1)->text(), QStringLiteral("5,00"));  // the new line has no product yet
    const int nova = d.grade->Chave(1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT qtd::numeric(14,2) || ':' || devolvido FROM condicional2 WHERE pk = %1").arg(nova)),
              QStringLiteral("1.00:N"));
    // A reference stands for its product; quantity and price priced by the station's rounding.
    emit d.grade->celulaDigitada(nova, FrmItensCondicional::CCodigo, QStringLiteral("ref-acu"));
    EXPECT_EQ(pk(n, 102), nova);
    EXPECT_EQ(total(), QStringLiteral("14.00"));
    emit d.grade->celulaDigitada(nova, FrmItensCondicional::CQtd, QStringLiteral("3"));
    emit d.grade->celulaDigitada(pk(n, 101), FrmItensCondicional::CValor, QStringLiteral("2,125"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2) || ':' || valor_total, ' ' "
                                   "ORDER BY pk) FROM condicional2 WHERE numero = %1")
                        .arg(n)),
              QStringLiteral("101:5.00:10.62 102:3.00:12.00"));
    EXPECT_EQ(total(), QStringLiteral("22.62"));
    // A product already on it, answered No: the new blank line goes, a filled line keeps its product.
    const int repetida = itens.NovoItem();
    caixas.answer(false);
    EXPECT_FALSE(itens.Produto(repetida, QStringLiteral("101")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja adicionar  novamente?"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM condicional2 WHERE pk = %1").arg(repetida)), 0);
    caixas.answer(false);
    EXPECT_FALSE(itens.Produto(nova, QStringLiteral("101")));
    EXPECT_EQ(pk(n, 102), nova);
    // Lines added and never filled go when the dialog closes.
    QTest::keyClick(d.grade, Qt::Key_F2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM condicional2 WHERE numero = %1").arg(n)), 3);
    d.reject();
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM condicional2 WHERE numero = %1").arg(n)), 2);
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00"));  // no stock moves here
    ASSERT_TRUE(LancarNovamente(Banco(), n, sessaoCond(), ConfigCondicional()).ok) << caixas.last().text.toStdString();
    EXPECT_EQ(Estoques(), QStringLiteral("101:95.00 102:47.00 201:10.00 202:10.00"));
}

// A reversed conditional whose lines had come back in part, then edited: a line's quantity never
// goes below what came back of it and was sold, or its posting again would put goods into stock
// that never left it (a line of 5 with 2 back typed to 1 took -1 out) and the sale closing it
// would return a negative balance. Quantities from there up are taken.
TEST_F(Condicional, QtdDeUmaLinhaEstornadaNaoFicaAbaixoDoQueVoltou)
{
    Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional "
                            "(estacao, liberar_alteracao) VALUES (1, true)"));
    const int n = lancar(1, {QStringLiteral("101:5:2")});
    const int linha = pk(n, 101);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(DevolverUnidade(Banco(), n, QStringLiteral("101"), sessaoCond()).ok);
    UFuncoesUsuarios::DialogoGerente() = [] { return true; };
    ASSERT_TRUE(AlterarQtdVendida(Banco(), n, linha, Decimal::fromInt(1), sessaoCond()));
    UFuncoesUsuarios::DialogoGerente() = nullptr;
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    EXPECT_EQ(Estoques(), QStringLiteral("101:99.00 102:50.00 201:10.00 202:10.00"));  // the sold one stays out
    ItensCondicional itens(Banco(), n, sessaoCond());
    ASSERT_TRUE(itens.Editavel());
    const struct {
        const char* qtd;
        bool aceita;
        const char* linha;
    } casos[] = {{"1", false, "5.00"}, {"2.5", false, "5.00"}, {"3", true, "3.00"}, {"4", true, "4.00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.qtd);
        EXPECT_EQ(itens.Quantidade(linha, Decimal::fromString(QString::fromLatin1(c.qtd))), c.aceita);
        if (!c.aceita)
            EXPECT_EQ(caixas.last().text, QStringLiteral("A quantidade do produto 101 não pode ser menor que a já devolvida "
                                                         "e vendida dele (3,00), verifique!"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT qtd::numeric(14,2)::text FROM condicional2 WHERE pk = %1").arg(linha)),
                  QLatin1String(c.linha));
    }
    ASSERT_TRUE(LancarNovamente(Banco(), n, sessaoCond(), ConfigCondicional()).ok) << caixas.last().text.toStdString();
    EXPECT_EQ(Estoques(), QStringLiteral("101:98.00 102:50.00 201:10.00 202:10.00"));  // the one still out
    EXPECT_EQ(saldos(n), QStringLiteral("101:2.00/1.00:N"));
}

// A reversed conditional's item dialog open at two stations: the first adds a line and types its
// product while the second's dialog closes, which clears the conditional's blank lines. The product
// reaches the conditional, once, with its total; it was written over no row and told as taken.
TEST_F(Condicional, ProdutoDigitadoNumaLinhaQueOutraEstacaoLimpouEntraNoCondicional)
{
    Executar(QStringLiteral("UPDATE produtos SET preco_vista = 4 WHERE codigo = 102; DELETE FROM parametros_condicional "
                            "WHERE estacao = 1; INSERT INTO parametros_condicional (estacao, liberar_alteracao) VALUES (1, "
                            "true)"));
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    QSqlDatabase segunda = qvrtest::openConnection(QStringLiteral("itens_condicional2"));
    ItensCondicional primeira(Banco(), n, sessaoCond());
    ItensCondicional outra(segunda, n, sessaoCond());
    ASSERT_TRUE(primeira.Editavel() && outra.Editavel());
    const int pk = primeira.NovoItem();
    ASSERT_GT(pk, 0);
    outra.Fechar();
    EXPECT_TRUE(primeira.Produto(pk, QStringLiteral("102")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2) || ':' || valor_total, ' ' "
                                   "ORDER BY codigo_produto) FROM condicional2 WHERE numero = %1")
                        .arg(n)),
              QStringLiteral("101:5.00:10.00 102:1.00:4.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT total::text FROM condicional1 WHERE numero = %1").arg(n)), QStringLiteral("14.00"));
}

// A product typed into a new line of the item dialog, as the clerk types it: the focus moves two
// cells on from the code (to "UN"; the instalment columns, shown or not, come later), or, with
// INCLUIR_PRODUTO_AUTOMATICAMENTE, a new line opens on its code. A product already on it answered
// No ends the same way, its new line gone.
TEST_F(Condicional, ProdutoDigitadoNoDialogoDeItensLevaOFocoDuasCelulasAdiante)
{
    using orders::ui::FrmItensCondicional;
    const struct Caso {
        const char* automatico;
        bool mostrarPrazo;
        const char* codigo;  // 101 is on the conditional already: answered No
        int linhas, linha, coluna;
        bool editando;
    } casos[] = {{"N", false, "102", 2, 1, FrmItensCondicional::CUn, false},
                 {"N", true, "102", 2, 1, FrmItensCondicional::CUn, false},
                 {"S", false, "102", 3, 2, FrmItensCondicional::CCodigo, true},
                 {"N", false, "101", 1, 0, FrmItensCondicional::CUn, false},
                 {"S", false, "101", 2, 1, FrmItensCondicional::CCodigo, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.automatico) + (k.mostrarPrazo ? " prazo " : " ") + k.codigo);
        Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional (estacao, "
                                "liberar_alteracao, incluir_produto_automaticamente, mostrar_preco_prazo) VALUES (1, true, '%1', %2)")
                     .arg(QLatin1String(k.automatico), k.mostrarPrazo ? QStringLiteral("true") : QStringLiteral("false")));
        const int n = lancar(0, {QStringLiteral("101:5:2")});
        ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
        ItensCondicional itens(Banco(), n, sessaoCond());
        ASSERT_TRUE(itens.Editavel());
        FrmItensCondicional d(itens, k.mostrarPrazo);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.grade, Qt::Key_F2);
        QTRY_VERIFY(d.grade->Editando() && d.grade->currentColumn() == FrmItensCondicional::CCodigo);
        if (QLatin1String(k.codigo) == QLatin1String("101")) caixas.answer(false);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, QLatin1String(k.codigo));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(d.grade->rowCount(), k.linhas);
        QTRY_COMPARE(d.grade->currentColumn(), k.coluna);
        EXPECT_EQ(d.grade->currentRow(), k.linha);
        EXPECT_EQ(d.grade->Editando(), k.editando);
        EXPECT_EQ(d.grade->item(0, FrmItensCondicional::CCodigo)->text(), QStringLiteral("101"));
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM condicional2 WHERE numero = %1 AND codigo_produto = %2").arg(n).arg(
                      QLatin1String(k.codigo))),
                  1);
        d.reject();
    }
}

// A station that never chose a rounding mode prices the lines of both desks by the ABNT rule:
// 5 × 2,125 is 10,62 (to the even cent), and 3 × the price kept to the cent (2,13) is 6,39; a line
// total never stays at 0 or at its old value.
TEST_F(Condicional, EstacaoSemModoDeArredondamentoTotalizaAsLinhasPelaABNT)
{
    Executar(QStringLiteral("UPDATE parametros_gerais_movimento SET modo_arredondamento = NULL WHERE estacao = 1; "
                            "UPDATE produtos SET preco_vista = 10 WHERE codigo = 101; DELETE FROM parametros_condicional "
                            "WHERE estacao = 1; INSERT INTO parametros_condicional (estacao, liberar_alteracao) VALUES (1, true)"));
    const auto linha = [](const QString& tabela, int pk) {
        return Texto(QStringLiteral("SELECT qtd::numeric(14,2) || ':' || valor_total FROM %1 WHERE pk = %2").arg(tabela).arg(pk));
    };
    {
        const Rascunho t = TabelasCondicional(1);
        ASSERT_TRUE(t.CriarTabelas(Banco()).isEmpty());
        t.Limpar(Banco());
        InclusaoCondicional e(Banco(), sessaoCond());
        ASSERT_TRUE(e.Abrir());
        e.Iniciar();
        const int l = e.NovoItem();
        ASSERT_TRUE(e.Produto(l, QStringLiteral("101")));
        ASSERT_TRUE(e.Quantidade(l, Decimal::fromInt(5)));
        e.Preco(l, Decimal::fromString(u"2.125"), false);
        EXPECT_EQ(linha(t.Nome(kItens), l), QStringLiteral("5.00:10.62"));
        ASSERT_TRUE(e.Quantidade(l, Decimal::fromInt(3)));
        EXPECT_EQ(linha(t.Nome(kItens), l), QStringLiteral("3.00:6.39"));
        EXPECT_EQ(e.Cabecalho().total, Currency::fromString(u"6.39"));
        e.Fechar();
    }
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    ItensCondicional itens(Banco(), n, sessaoCond());
    ASSERT_TRUE(itens.Editavel());
    const int l = pk(n, 101);
    itens.Preco(l, Decimal::fromString(u"2.125"));
    EXPECT_EQ(linha(QStringLiteral("condicional2"), l), QStringLiteral("5.00:10.62"));
    ASSERT_TRUE(itens.Quantidade(l, Decimal::fromInt(3)));
    EXPECT_EQ(linha(QStringLiteral("condicional2"), l), QStringLiteral("3.00:6.39"));
}

// The dialog opened on a reversed conditional that another station then posts changes nothing.
TEST_F(Condicional, ProdutosNaoMudamDepoisQueOutraEstacaoLancou)
{
    Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional (estacao, "
                            "liberar_alteracao) VALUES (1, true)"));
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    ItensCondicional itens(Banco(), n, sessaoCond());
    ASSERT_TRUE(itens.Editavel());
    ASSERT_TRUE(LancarNovamente(Banco(), n, sessaoCond(2), ConfigCondicional()).ok);
    const QString antes = saldos(n);
    EXPECT_EQ(itens.NovoItem(), 0);
    EXPECT_FALSE(itens.Quantidade(pk(n, 101), Decimal::fromInt(9)));
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("O condicional nº %1 foi lançado em outra tela; seus produtos não podem mais ser alterados.").arg(n));
    EXPECT_EQ(saldos(n), antes);
    EXPECT_EQ(Texto(QStringLiteral("SELECT qtd::numeric(14,2)::text FROM condicional2 WHERE numero = %1").arg(n)), QStringLiteral("5.00"));
}

// The notes' dialog in front.
QWidget* dialogoObservacoes()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmManutencaoVendasObs") && w->isVisible()) return w;
    return nullptr;
}

// Answers Yes to every question after running `antes` (what another station does while the clerk
// reads the question), and keeps what it was told.
class InterlocutorDemorado : public platform::Interlocutor {
public:
    std::function<void()> antes;
    QStringList ditos;
    void erro(const QString& t) override { ditos << QStringLiteral("erro:") + t; }
    void aviso(const QString& t, const QString& = QString()) override { ditos << QStringLiteral("aviso:") + t; }
    void alerta(const QString& t, const QString& = QString()) override { ditos << QStringLiteral("alerta:") + t; }
    bool pergunta(const QString&, const QString& = QString(), bool = true) override
    {
        if (antes) std::exchange(antes, nullptr)();
        return true;
    }
};

// The dialog asks about a quantity above the stock while another station posts the conditional
// again: the answer given, the line is not changed after that posting, so the reversal gives back
// exactly what went out.
TEST_F(Condicional, ProdutosNaoMudamQuandoOutraEstacaoLancaDuranteAPergunta)
{
    Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional (estacao, "
                            "liberar_alteracao) VALUES (1, true)"));
    const QString inicial = Estoques();
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    ItensCondicional itens(Banco(), n, sessaoCond());
    InterlocutorDemorado quem;
    itens.usarInterlocutor(quem);
    ASSERT_TRUE(itens.Editavel());
    bool lancado = false;
    quem.antes = [&] { lancado = LancarNovamente(Banco(), n, sessaoCond(2), ConfigCondicional()).ok; };
    EXPECT_FALSE(itens.Quantidade(pk(n, 101), Decimal::fromInt(500)));
    EXPECT_TRUE(lancado);
    EXPECT_EQ(quem.ditos, QStringList{QStringLiteral("alerta:O condicional nº %1 foi lançado em outra tela; seus produtos não "
                                                     "podem mais ser alterados.")
                                          .arg(n)});
    EXPECT_FALSE(itens.Editavel());
    EXPECT_EQ(Texto(QStringLiteral("SELECT qtd::numeric(14,2)::text FROM condicional2 WHERE numero = %1").arg(n)), QStringLiteral("5.00"));
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    EXPECT_EQ(Estoques(), inicial);
}

// The item dialog open at two stations: the second deletes a product line while the first types
// its quantity or price. What was typed has no line to go to and is said, nothing written; it was
// dropped without a word, as if taken.
TEST_F(Condicional, QtdOuPrecoDigitadosNumaLinhaExcluidaEmOutraEstacaoSaoDitos)
{
    Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional (estacao, "
                            "liberar_alteracao) VALUES (1, true)"));
    const int n = lancar(0, {QStringLiteral("101:5:2"), QStringLiteral("102:1:4")});
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    const QString kSumiu = QStringLiteral("alerta:A linha do condicional não existe mais: foi excluída em outra estação ou janela. "
                                          "Os produtos foram lidos de novo, confira.");
    const std::vector<std::pair<const char*, std::function<void(ItensCondicional&, int)>>> casos{
        {"quantidade", [](ItensCondicional& i, int l) { EXPECT_FALSE(i.Quantidade(l, Decimal::fromInt(3))); }},
        {"preço", [](ItensCondicional& i, int l) { i.Preco(l, Decimal::fromInt(7)); }},
    };
    for (const auto& [nome, digitar] : casos) {
        ItensCondicional itens(Banco(), n, sessaoCond());
        InterlocutorDemorado quem;
        itens.usarInterlocutor(quem);
        ASSERT_TRUE(itens.Editavel());
        const int linha = pk(n, 102);
        ASSERT_GT(linha, 0);
        Executar(QStringLiteral("DELETE FROM condicional2 WHERE pk = %1").arg(linha));
        digitar(itens, linha);
        EXPECT_EQ(quem.ditos, QStringList{kSumiu}) << nome;
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2), ' ') FROM condicional2 "
                                       "WHERE numero = %1")
                            .arg(n)),
                  QStringLiteral("101:5.00"))
            << nome;
        Executar(QStringLiteral("INSERT INTO condicional2 (numero, codigo_produto, qtd, valor_un, valor_total) VALUES (%1, 102, "
                                "1, 4, 4)")
                     .arg(n));
    }
}

// Ctrl+O's notes: changed while the conditional is not posted, only read once it is.
TEST_F(Condicional, ObservacoesSoMudamComOCondicionalNaoLancado)
{
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    QString obs[4] = {QStringLiteral("ENTREGAR"), QStringLiteral(""), QStringLiteral("APÓS 18H"), QString()};
    EXPECT_FALSE(LerObservacoesCondicional(Banco(), n).alteravel);
    EXPECT_FALSE(GravarObservacoesCondicional(Banco(), n, obs));
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("O condicional nº %1 já foi lançado; suas observações não podem ser alteradas.").arg(n));
    ASSERT_TRUE(Estornar(Banco(), n, sessaoCond(), ConfigCondicional()).ok);
    EXPECT_TRUE(LerObservacoesCondicional(Banco(), n).alteravel);
    EXPECT_TRUE(GravarObservacoesCondicional(Banco(), n, obs));
    const ObservacoesCondicional lidas = LerObservacoesCondicional(Banco(), n);
    EXPECT_EQ(lidas.obs[0], QStringLiteral("ENTREGAR"));
    EXPECT_EQ(lidas.obs[2], QStringLiteral("APÓS 18H"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM condicional1 WHERE numero = %1 AND obs2 IS NULL").arg(n)), 1);
    // The dialog of a posted one: lines and "Confirmar" disabled, nothing confirmed.
    bool desabilitados = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = dialogoObservacoes();
        ASSERT_TRUE(w);
        auto* linha = w->findChild<QLineEdit*>(QStringLiteral("obs1"));
        auto* confirmar = w->findChild<QPushButton*>(QStringLiteral("Confirmar"));
        desabilitados = linha && confirmar && !linha->isEnabled() && !confirmar->isEnabled() && linha->text() == QStringLiteral("ENTREGAR");
        static_cast<QDialog*>(w)->accept();
    });
    QString mostradas[4] = {lidas.obs[0], lidas.obs[1], lidas.obs[2], lidas.obs[3]};
    EXPECT_FALSE(orders::ui::DialogoObservacoes(nullptr, mostradas, true));
    EXPECT_TRUE(desabilitados);
    // Typed: Enter goes from line to line and closes nothing; "Confirmar" takes the four.
    QTimer::singleShot(0, [&] {
        QWidget* w = dialogoObservacoes();
        ASSERT_TRUE(w);
        for (int i = 1; i <= 2; ++i) {
            auto* linha = w->findChild<QLineEdit*>(QStringLiteral("obs%1").arg(i));
            linha->setText(QStringLiteral("LINHA %1").arg(i));
            QTest::keyClick(linha, Qt::Key_Return);
        }
        EXPECT_TRUE(w->isVisible());
        w->findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    });
    QString digitadas[4];
    EXPECT_TRUE(orders::ui::DialogoObservacoes(nullptr, digitadas, false));
    EXPECT_EQ(digitadas[0] + digitadas[1], QStringLiteral("LINHA 1LINHA 2"));
}

// With no screen, the conditional's units say everything through the interlocutor they are given:
// the return desk, the posting, the reversal and posting again, the list's notes and duplicate, and
// the item dialog's line rules; each answer decides what happens.
TEST_F(Condicional, SemTelaTudoPassaPeloInterlocutor)
{
    Executar(QStringLiteral("DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO parametros_condicional (estacao, "
                            "liberar_alteracao) VALUES (1, true)"));
    int n = 0;
    int abertas = 0;
    orders::AbridorVenda antes = orders::AbridorDaVenda();
    orders::AbridorDaVenda() = [&](const orders::OrigemVenda&) { return ++abertas > 0; };
    std::unique_ptr<ItensCondicional> itens;
    QString obs[4] = {QStringLiteral("ENTREGAR"), QString(), QString(), QString()};
    const auto sn = [](bool b) { return b ? QStringLiteral("sim") : QStringLiteral("não"); };
    const QString lancado = QStringLiteral("Condicional Lançado Com Sucesso !");
    ConferirCasos({{"lançamento que cai", {}, [&](platform::Interlocutor& q) {
                        digitarCondicional(1, 0, {QStringLiteral("101:5:2")});
                        SessaoCondicional s = sessaoCond();
                        s.aoPasso = [](const char* p) {
                            if (QLatin1String(p) == QLatin1String("estoque")) throw Exception(QStringLiteral("queda"));
                        };
                        return sn(LancarCondicional(Banco(), s, nullptr, q).ok) + u' ' + Estoques();
                    }, QStringLiteral("não 101:100.00 102:50.00 201:10.00 202:10.00"), {QStringLiteral("erro:queda")}},
                   {"lançamento", {}, [&](platform::Interlocutor& q) {
                        digitarCondicional(1, 0, {QStringLiteral("101:5:2")});
                        const ResultadoCondicional r = LancarCondicional(Banco(), sessaoCond(), nullptr, q);
                        n = r.numero;
                        return sn(r.ok) + u' ' + Estoques();
                    }, QStringLiteral("sim 101:95.00 102:50.00 201:10.00 202:10.00"), {QStringLiteral("aviso:") + lancado}}});
    ASSERT_GT(n, 0);
    ConferirCasos({
        {"devolução de um produto fora dele", {}, [&](platform::Interlocutor& q) {
             return sn(DevolverUnidade(Banco(), n, QStringLiteral("102"), sessaoCond(), q).ok);
         }, QStringLiteral("não"), {QStringLiteral("alerta:Produto não foi encontrado no condicional, verifique!")}},
        {"envio com o caixa fechado", {}, [&](platform::Interlocutor& q) {
             Executar(QStringLiteral("UPDATE caixa SET fechado = 'S'"));
             const bool enviado = EnviarParaVenda(Banco(), n, q);
             Executar(QStringLiteral("UPDATE caixa SET fechado = 'N'"));
             return sn(enviado) + u' ' + QString::number(abertas);
         }, QStringLiteral("não 0"), {QStringLiteral("alerta:O caixa não está aberto, verifique!")}},
        {"envio para a venda, Não", {false}, [&](platform::Interlocutor& q) {
             const bool enviado = EnviarParaVenda(Banco(), n, q);
             return sn(enviado) + u' ' + QString::number(abertas);
         }, QStringLiteral("não 0"), {QStringLiteral("pergunta:Deseja enviar o condicional de nº %1 selecionado?").arg(n)}},
        {"envio para a venda, Sim", {true}, [&](platform::Interlocutor& q) {
             const bool enviado = EnviarParaVenda(Banco(), n, q);
             return sn(enviado) + u' ' + QString::number(abertas);
         }, QStringLiteral("sim 1"), {QStringLiteral("pergunta:Deseja enviar o condicional de nº %1 selecionado?").arg(n)}},
        {"devolução antiga, Sim", {true}, [&](platform::Interlocutor& q) {
             int novas = 0;
             DevolucaoDesativada([&] { ++novas; }, q);
             return QString::number(novas);
         }, QStringLiteral("1"),
         {QStringLiteral("aviso:Essa devolução foi desativada, agora você deve utilizar a devolução de condicional por produtos."),
          QStringLiteral("pergunta:Deseja abrir a nova tela de devolução?")}},
        {"observações de um lançado", {}, [&](platform::Interlocutor& q) {
             return sn(GravarObservacoesCondicional(Banco(), n, obs, q));
         }, QStringLiteral("não"),
         {QStringLiteral("alerta:O condicional nº %1 já foi lançado; suas observações não podem ser alteradas.").arg(n)}},
        {"duplicar sem linha", {}, [&](platform::Interlocutor& q) {
             return sn(DuplicarCondicionalDaLista(Banco(), nullptr, sessaoCond(), q));
         }, QStringLiteral("não"), {QStringLiteral("alerta:Nenhuma condicional selecionada, verifique!")}},
        {"duplicar, Não", {false}, [&](platform::Interlocutor& q) {
             LinhaManutencaoCondicional l;
             l.numero = n;
             const bool duplicado = DuplicarCondicionalDaLista(Banco(), &l, sessaoCond(), q);
             return sn(duplicado) + u' ' + QString::number(TabelasCondicional(1).Linhas(Banco(), kItens));
         }, QStringLiteral("não 0"), {QStringLiteral("pergunta:Deseja duplicar o condicional de nº %1 selecionado?").arg(n)}},
        {"duplicar, Sim", {true}, [&](platform::Interlocutor& q) {
             LinhaManutencaoCondicional l;
             l.numero = n;
             const bool duplicado = DuplicarCondicionalDaLista(Banco(), &l, sessaoCond(), q);
             return sn(duplicado) + u' ' + QString::number(TabelasCondicional(1).Linhas(Banco(), kItens));
         }, QStringLiteral("sim 1"),
         {QStringLiteral("pergunta:Deseja duplicar o condicional de nº %1 selecionado?").arg(n),
          QStringLiteral("aviso:Condicional de Nº %1 foi duplicado com sucesso!\rAgora finalize o condicional para concluir.").arg(n)}},
        {"lançar de novo um lançado", {}, [&](platform::Interlocutor& q) {
             return LancarNovamente(Banco(), n, sessaoCond(), ConfigCondicional(), q).mensagem;
         }, QStringLiteral("Condicional já lançado!"), {QStringLiteral("aviso:Condicional já lançado!")}},
        {"estorno", {}, [&](platform::Interlocutor& q) {
             const bool estornado = Estornar(Banco(), n, sessaoCond(), ConfigCondicional(), q).ok;
             return sn(estornado) + u' ' + Estoques();
         }, QStringLiteral("sim 101:100.00 102:50.00 201:10.00 202:10.00"), {QStringLiteral("aviso:Condicional Estornado Com Sucesso !")}},
        {"lançar de novo sem valor", {}, [&](platform::Interlocutor& q) {
             Executar(QStringLiteral("UPDATE condicional1 SET total = 0 WHERE numero = %1").arg(n));
             return LancarNovamente(Banco(), n, sessaoCond(), ConfigCondicional(), q).mensagem + u' ' + Estoques();
         }, QStringLiteral("Condicional Sem Valor ! 101:100.00 102:50.00 201:10.00 202:10.00"),
         {QStringLiteral("aviso:Condicional Sem Valor !")}},
        {"item do diálogo excluído, Não", {false}, [&](platform::Interlocutor& q) {
             itens = std::make_unique<ItensCondicional>(Banco(), n, sessaoCond());
             itens->usarInterlocutor(q);
             const bool excluido = itens->Excluir(pk(n, 101));
             return sn(excluido) + u' ' + saldos(n);
         }, QStringLiteral("não 101:0/0.00:N"), {QStringLiteral("pergunta:Deseja realmente excluir este registro?")}},
        {"qtd vendida acima do saldo", {}, [&](platform::Interlocutor& q) {
             UFuncoesUsuarios::DialogoGerente() = [] { return true; };
             itens->usarInterlocutor(q);
             const bool aceito = itens->QtdVendida(pk(n, 101), Decimal::fromInt(9));
             UFuncoesUsuarios::DialogoGerente() = nullptr;
             return sn(aceito) + u' ' + saldos(n);
         }, QStringLiteral("não 101:0/0.00:N"), {QStringLiteral("alerta:A quantidade vendida deve estar entre 0 e 5.")}},
        {"código desconhecido no diálogo", {}, [&](platform::Interlocutor& q) {
             itens->usarInterlocutor(q);
             const bool aceito = itens->Produto(itens->NovoItem(), QStringLiteral("XYZ"));
             return sn(aceito) + u' ' + saldos(n) + u' ' +
                    Texto(QStringLiteral("SELECT count(*) FROM condicional2 WHERE numero = %1 AND codigo_produto IS NULL").arg(n));
         }, QStringLiteral("não 101:0/0.00:N 1"), {QStringLiteral("alerta:Código não encontrado!")}},
        {"lançado em outra tela", {}, [&](platform::Interlocutor& q) {
             Executar(QStringLiteral("UPDATE condicional1 SET lancado = 'S' WHERE numero = %1").arg(n));
             itens->usarInterlocutor(q);
             return QString::number(itens->NovoItem());
         }, QStringLiteral("0"),
         {QStringLiteral("alerta:O condicional nº %1 foi lançado em outra tela; seus produtos não podem mais ser alterados.").arg(n)}},
    });
    orders::AbridorDaVenda() = antes;
}

// The connection falls as the posting's, the reversal's and the posting again's commit is answered,
// the server having committed: each is found done and told so, the goods moved once; the posting
// again tried a second time is refused as already done.
TEST_F(Condicional, UmFechamentoCujaRespostaSePerdeValeUmaVez)
{
    digitarCondicional(1, 0, {QStringLiteral("101:5:2")});
    const QString inicial = Estoques();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("condicional_cortado"), [&](QSqlDatabase db) {
        platform::InterlocutorRoteiro q;
        proxy.CortarProximoCommit();
        const ResultadoCondicional r = LancarCondicional(db, sessaoCond(), nullptr, q);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_TRUE(r.ok) << Falas(q).join(u'|').toStdString();
        EXPECT_EQ(Falas(q), QStringList{QStringLiteral("aviso:Condicional Lançado Com Sucesso !")});
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM condicional1")), 1);
        EXPECT_EQ(TabelasCondicional(1).Linhas(Banco(), kItens), 0);
        const QString fora = QStringLiteral("101:95.00 102:50.00 201:10.00 202:10.00");
        EXPECT_EQ(Estoques(), fora);
        const ConfigCondicional cfg;
        struct Caso {
            const char* nome;
            std::function<ResultadoCondicional()> acao;
            QString fala, estoque;
        };
        const Caso casos[] = {
            {"estorno", [&] { return Estornar(db, r.numero, sessaoCond(), cfg, q); },
             QStringLiteral("aviso:Condicional Estornado Com Sucesso !"), inicial},
            {"lançado novamente", [&] { return LancarNovamente(db, r.numero, sessaoCond(), cfg, q); },
             QStringLiteral("aviso:Condicional lançado Com Sucesso !"), fora},
        };
        for (const Caso& c : casos) {
            q.limpar();
            const int cortes = proxy.Cortes();
            proxy.CortarProximoCommit();
            EXPECT_TRUE(c.acao().ok) << c.nome;
            EXPECT_EQ(proxy.Cortes(), cortes + 1) << c.nome;
            EXPECT_EQ(Falas(q), QStringList{c.fala}) << c.nome;
            EXPECT_EQ(Estoques(), c.estoque) << c.nome;
        }
        q.limpar();
        EXPECT_FALSE(LancarNovamente(db, r.numero, sessaoCond(), cfg, q).ok);
        EXPECT_EQ(Falas(q), QStringList{QStringLiteral("aviso:Condicional já lançado!")});
        EXPECT_EQ(Estoques(), fora);
    });
}

// The connection falls as a unit's return (and its undoing) is committed, the server having done
// it: the step is found done and told so, so the unit scanned again is not returned twice.
TEST_F(Condicional, DevolucaoCujaRespostaSePerdeDevolveUmaVez)
{
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    const QString fora = Estoques();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("devolucao_cortada"), [&](QSqlDatabase db) {
        platform::InterlocutorRoteiro q;
        proxy.CortarRespostaCom("COMMIT");
        const ResultadoDevolucao r = DevolverUnidade(db, n, QStringLiteral("101"), sessaoCond(), q);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.ok) << Falas(q).join(u'|').toStdString();
        EXPECT_EQ(Falas(q), QStringList());
        EXPECT_EQ(saldos(n), QStringLiteral("101:1.00/0.00:N"));
        EXPECT_EQ(Estoques(), QStringLiteral("101:96.00 102:50.00 201:10.00 202:10.00"));

        proxy.CortarRespostaCom("COMMIT");
        const ResultadoDevolucao d = DesfazerDevolucao(db, n, pk(n, 101), sessaoCond(), q);
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_TRUE(d.ok) << Falas(q).join(u'|').toStdString();
        EXPECT_EQ(Falas(q), QStringList());
        EXPECT_EQ(saldos(n), QStringLiteral("101:0.00/0.00:N"));
        EXPECT_EQ(Estoques(), fora);
    });
}

// The same at the return desk with the connection then not made again (the server out of reach): the
// clerk reads that whether the unit went back is not known and what to check, never an error to scan
// it again; the code scanned stays and the lists are not read over the fallen connection.
// Ctrl+E and Ctrl+L in the maintenance list whose commit is answered to nobody, the connection not
// made again: the box says that whether it was done is not known, and the list is not read again over
// the fallen connection (that read ended in an unexpected error behind the box). Each went through
// once on the server.
TEST_F(Condicional, EstornoELancamentoDaListaCujaRespostaSePerdeNaoLeemALista)
{
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    const struct {
        const char* nome;
        Qt::Key tecla;
        const char* lancado;
        const char* estoques;
    } passos[] = {{"estorno", Qt::Key_E, "N", "101:100.00 102:50.00 201:10.00 202:10.00"},
                  {"lançado de novo", Qt::Key_L, "S", "101:95.00 102:50.00 201:10.00 202:10.00"}};
    qvrtest::ProxyCommit proxy;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        proxy.ComConexao(QStringLiteral("manutencao_condicional_cortada"), [&](QSqlDatabase db) {
            orders::ui::FrmManutencaoCondicional f(db, sessaoCond());
            f.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
            ASSERT_EQ(f.Atual() ? f.Atual()->numero : 0, n);
            const auto antes = caixas.shown().size();
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoesAoCortar();
            QTest::keyClick(f.lista, p.tecla, Qt::ControlModifier);
            proxy.RecusarLigacoes(false);
            ASSERT_EQ(caixas.shown().size(), antes + 1);
            EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o "
                                                                     "documento era gravado")))
                << caixas.last().text.toStdString();
        });
        EXPECT_EQ(Texto(QStringLiteral("SELECT lancado FROM condicional1 WHERE numero = %1").arg(n)), QLatin1String(p.lancado));
        EXPECT_EQ(Estoques(), QLatin1String(p.estoques));
    }
    EXPECT_EQ(proxy.Cortes(), 2);
}

TEST_F(Condicional, DevolucaoDeDesfechoIncertoNaoEDitaErro)
{
    const int n = lancar(0, {QStringLiteral("101:5:2")});
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("devolucao_incerta"), [&](QSqlDatabase db) {
        FrmDevolucaoCondicionalPorProduto f(db);
        f.sessao = sessaoCond();
        f.pesquisarCliente = [] { return std::optional<QString>(QStringLiteral("1")); };
        f.show();
        QTest::keyClick(f.codigoCliente, Qt::Key_F6);
        ASSERT_EQ(f.lista->rowCount(), 1);
        f.AbrirCondicional(0);
        QTest::keyClicks(f.codigoDevolucao, QStringLiteral("101"));
        caixas.clear();
        proxy.CortarRespostaCom("COMMIT");
        proxy.RecusarLigacoesAoCortar();
        QTest::keyClick(f.codigoDevolucao, Qt::Key_Return);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(f.codigoDevolucao->text(), QStringLiteral("101"));  // the code stays
    });
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a devolução era gravada "
                                                             "e não pôde ser refeita: não se sabe se ela foi gravada.")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(saldos(n), QStringLiteral("101:1.00/0.00:N"));
}

// The connection falls as the duplicate's commit is answered, the server having committed: told
// as done (not an error the clerk would try again), the draft holding the conditional's lines once.
TEST_F(Condicional, UmaDuplicacaoCujaRespostaSePerdeEDitaFeita)
{
    digitarCondicional(1, 0, {QStringLiteral("101:5:2"), QStringLiteral("102:3:1")});
    const ResultadoCondicional r = LancarCondicional(Banco(), sessaoCond());
    ASSERT_TRUE(r.ok);
    const Rascunho t = TabelasCondicional(1);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("condicional_duplicado_cortado"), [&](QSqlDatabase db) {
        platform::InterlocutorRoteiro q;
        proxy.CortarProximoCommit();
        const ResultadoCondicional d = Duplicar(db, r.numero, sessaoCond(), q);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(Falas(q), QStringList{QStringLiteral("aviso:Condicional de Nº %1 foi duplicado com sucesso!\rAgora "
                                                       "finalize o condicional para concluir.")
                                            .arg(r.numero)});
        EXPECT_EQ(t.Linhas(Banco(), kCabecalho), 1);
        EXPECT_EQ(t.Linhas(Banco(), kItens), 2);
    });
}

}  // namespace teste_condicionais
