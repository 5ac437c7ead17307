// Posting, reversal and deletion of goods receipts against the migrated database.
#include "finance/payables/escolha_pagar.h"
#include "finance/payables/pagamento_contas.h"
#include "products/entrada/documento.h"
#include "products/entrada/lancamento.h"
#include "products/entrada/pagamento.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"
#include "support/durante_transacao.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace Entrada;

namespace {

// Fixed "today" shared by the entries, the context, the open register and the due dates, so an
// expectation such as "30 days later" does not depend on the clock of the machine that runs the
// tests.
const QDate kHojeEnt(2026, 3, 10);

// Looks up the connection that SetUpTestSuite registers under this name, so it works only after
// that has run. Qt ties a connection to the thread that created it, which is why the two-station
// test opens one per thread instead of calling this.
QSqlDatabase bancoEnt() { return QSqlDatabase::database(QStringLiteral("entrada")); }

// Reads one value. Checks over several rows therefore fold them into one string with string_agg
// and an explicit ORDER BY, because without the order PostgreSQL may join the rows in any sequence
// and the text comparison would be unstable.
QVariant valorEnt(const QString& sql, const funcoes::Parametros& p = {})
{
    return funcoes::ValorSQL(sql, p, bancoEnt());
}
// A NULL reads as zero here, so comparing the result with Currency() passes for a column holding 0
// as well as for one holding NULL. Where the difference matters, test isNull() on valorEnt
// instead.
Currency moedaEnt(const QString& sql, const funcoes::Parametros& p = {})
{
    const QVariant v = valorEnt(sql, p);
    return v.isNull() ? Currency() : Currency::fromString(v.toString());
}
// The Decimal twin of moedaEnt, for quantities, with the same rule that NULL reads as zero. Both
// sides are compared as numbers, so a stock returned with trailing zeros still equals D("15").
Decimal qtdEnt(const QString& sql, const funcoes::Parametros& p = {})
{
    const QVariant v = valorEnt(sql, p);
    return v.isNull() ? Decimal() : Decimal::fromString(v.toString());
}

// Station 1 and the date match the register row that SetUp opens. The threads that play two
// stations also use this same context, so there they differ only by their connection.
ContextoEntrada contextoEnt()
{
    ContextoEntrada c;
    c.estacao = 1;
    c.hoje = kHojeEnt;
    c.hora = QTime(9, 15);
    c.login = QStringLiteral("MARIA");
    c.codigoUsuario = 3;
    c.usuarioEstoque = QStringLiteral(" MARIA Caixa: 1 Turno: 1");
    return c;
}

// Fills the item directly instead of going through the grid's functions: the line cost is simply
// cost times quantity (3 at 5 gives 15) and both prices take the same value, so no interest lies
// between them. The name is built from the code, and the refusal messages are expected to show
// this "PRODUTO 1", not the "ARROZ" of the product table.
Item itemEnt(qint64 codigo, const char* qtd, const char* custo, const char* pv = "10")
{
    Item it;
    it.codigoProduto = codigo;
    it.nomeProduto = QStringLiteral("PRODUTO %1").arg(codigo);
    it.un = QStringLiteral("UN");
    it.qtd = D(qtd);
    it.custoUn = C(custo);
    it.custoTotal = C(custo) * Currency::fromString(QString::fromLatin1(qtd));
    it.precoVista = C(pv);
    it.precoPrazo = C(pv);
    return it;
}

}  // namespace

// Runs every test on one connection and over the same seeded rows. What the tests write is really
// committed, since other connections must see it, so isolation comes from the cleaning in SetUp
// and not from a rollback.
class LancamentoEntrada : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("entrada")); }

    // Clears what earlier tests committed and seeds the figures that the expectations are worked
    // from: product 1 has stock 10 at cost 5, product 2 stock 0 at cost 20, product 3 stock -1,
    // product 4 is inactive, and account 1 holds 1000. Changing one of these changes the results
    // expected throughout the suite.
    void SetUp() override
    {
        // Detail rows go before the headers they belong to, as caimov2 before caimov1 and the
        // entrad tables before entrad1. The supplier, the colours and the sizes are deleted by
        // code only, which leaves other rows of those tables alone. The product audit table is not
        // emptied, so queries on it must filter by entry.
        funcoes::ExecuteSQL(
            QStringLiteral(
                "DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM lancamentos_banco; DELETE FROM pagamentos3; "
                "DELETE FROM pagamentos2; DELETE FROM pagamentos1; DELETE FROM pagar; DELETE FROM entrad_lote; "
                "DELETE FROM entrad_grade; DELETE FROM entrad_pesagens; DELETE FROM entrad4; DELETE FROM entrad3; "
                "DELETE FROM entrad2; DELETE FROM entrad1; DELETE FROM produto_grade; DELETE FROM produto_lote; "
                "DELETE FROM produtos_estoque; DELETE FROM produtos; DELETE FROM contas; DELETE FROM caixa; "
                "DELETE FROM fornecedores WHERE codigo = 7; DELETE FROM cores WHERE codigo IN (1, 2); DELETE FROM "
                "tamanhos WHERE codigo IN (1, 2);"
                "INSERT INTO fornecedores (codigo, nome) VALUES (7, 'DISTRIBUIDORA SOL');"
                "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL'), (2, 'VERDE');"
                "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'P'), (2, 'M');"
                "INSERT INTO contas (codigo, nome_conta, saldo_incial, saldo_atual) VALUES (1, 'CONTA MOVIMENTO', "
                "1000, 1000);"
                "INSERT INTO produtos (codigo, nome, un, estoque, custo, ml, juros, preco_vista, preco_prazo, ativo) "
                "VALUES (1, 'ARROZ', 'UN', 10, 5, 0, 0, 8, 8, true), (2, 'CAMISA', 'UN', 0, 20, 0, 0, 40, 40, true), "
                "(3, 'FEIJAO', 'UN', -1, 4, 0, 0, 6, 6, true), (4, 'VELHO', 'UN', 0, 1, 0, 0, 2, 2, false)"),
            bancoEnt());
        // The register's number comes from the database, so it is kept for the tests that must
        // name it. The row is open ('N'), for station 1 and for today; the withdrawal tests rely
        // on that.
        caixa = valorEnt(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES (:d, "
                                        "1, 'N', 1, 0) RETURNING numero"),
                         {{QStringLiteral(":d"), kHojeEnt}})
                    .toInt();
    }

    // An unposted entry of the supplier with its items.
    int entrada(const QString& tipo, const char* total, const std::vector<Item>& itens, const char* dinheiro = "0",
                const char* cartao = "0")
    {
        // The entry starts empty and gets its header in a second step, before the items.
        const int n = CriarEntrada(bancoEnt(), QStringLiteral("MARIA"), kHojeEnt);
        // The totals are what the caller says, not the sum of the items. Tests that care only
        // about stock pass "0" with items present, and such a term entry then posts without any
        // instalment.
        AlterarCabecalho(bancoEnt(), n,
                         {{QStringLiteral("codigo_fornecedor"), 7},
                          {QStringLiteral("nome_fornecedor"), QStringLiteral("DISTRIBUIDORA SOL")},
                          {QStringLiteral("documento"), 1234},
                          {QStringLiteral("tipo"), tipo},
                          {QStringLiteral("sub_total"), QString::fromLatin1(total)},
                          {QStringLiteral("total"), QString::fromLatin1(total)},
                          {QStringLiteral("dinheiro"), QString::fromLatin1(dinheiro)},
                          {QStringLiteral("cartao"), QString::fromLatin1(cartao)}});
        for (const Item& it : itens) IncluirItem(bancoEnt(), n, it);
        return n;
    }

    // Expects the posting, or the reversal when estorno is true, to fail with a message containing
    // the given text and to leave the database as it was. Use it for operations that must be all
    // or nothing.
    void esperaRecusa(int n, const ConfiguracaoEntrada& cfg, const QString& mensagem, bool estorno = false)
    {
        // The picture is taken right before the call, so whatever the test prepared earlier counts
        // as the starting state and not as a difference.
        const auto antes = qvrtest::Retratar(bancoEnt());
        try {
            if (estorno)
                EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());
            else
                LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
            ADD_FAILURE() << "aceito: " << mensagem.toStdString();
        } catch (const std::exception& e) {
            // A contained text is enough, so callers may pass just the telling part of a long
            // message; the full text received is printed when it does not match.
            EXPECT_TRUE(funcoes::MensagemErroUsuario(e).contains(mensagem)) << funcoes::MensagemErroUsuario(e).toStdString();
        }
        // ADD_FAILURE does not leave the function, so this comparison also runs when the operation
        // was wrongly accepted, and the report then shows what it wrote.
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(bancoEnt())), QStringList());
    }

    // Set anew by SetUp; GoogleTest builds a fresh fixture object for each test, so the number
    // never carries over from one to the next.
    int caixa = 0;
};

TEST_F(LancamentoEntrada, PrazoComGradeELoteLancaEstornaEExclui)
{
    // The lines cost 3 x 5 = 15 and 1 x 95 = 95, which gives the total of 110 that the three
    // instalments of 30, 30 and 50 must reach.
    const int n = entrada(QStringLiteral("P"), "110", {itemEnt(1, "3", "5"), itemEnt(2, "1", "95")});
    // The two lots add up to 5 while the item says 3. With the product on a single item this is
    // accepted and the lots decide the quantity; with the product on two items the same mismatch
    // is refused, as ProdutoEmDoisItensComLotesOuGradeEntraUmaVez checks.
    IncluirLote(bancoEnt(), n, {1, QStringLiteral("L1"), QDate(2027, 1, 1), D("4"), QString()});
    IncluirLote(bancoEnt(), n, {1, QStringLiteral("L2"), QDate(2027, 2, 1), D("1"), QString()});
    IncluirGrade(bancoEnt(), n, {2, 1, 1, D("1")});
    for (const char* v : {"30", "30", "50"}) IncluirParcela(bancoEnt(), n, {0, kHojeEnt.addDays(30), C(v), {}});
    // L1 already holds 2 before the entry, so the posting must add to an existing row (2 + 4 = 6)
    // as well as create L2, and the reversal must return L1 to 2 rather than to zero.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (1, 'L1', 2)"), bancoEnt());
    const ConfiguracaoEntrada cfg;
    // Instalments that do not add up to the total: refused, nothing written.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET total = 135, sub_total = 135 WHERE numero = :n"),
                        {{QStringLiteral(":n"), n}}, bancoEnt());
    esperaRecusa(n, cfg, kSomaParcelas);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET total = 110, sub_total = 110 WHERE numero = :n"),
                        {{QStringLiteral(":n"), n}}, bancoEnt());

    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(abc || ':' || valor::text, ',' ORDER BY abc) FROM pagar")).toString(),
              QStringLiteral("A:30.00,B:30.00,C:50.00"));
    // Each instalment keeps the key of the payable made from it. The reversal must clear these
    // links along with the payables, or a later posting would start from keys that no longer
    // exist.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM entrad3 WHERE pagar IS NULL")).toInt(), 0);
    // The lot rows say 5, not the 3 typed: 5 enter, the existing lot grows, the new one is made.
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("15"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(lote || ':' || qtd::text, ',' ORDER BY lote) FROM produto_lote")).toString(),
              QStringLiteral("L1:6.00,L2:1.00"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT controlar_lote FROM entrad2 WHERE codigo_produto = 1")).toString(), QStringLiteral("S"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_produto = 2")), D("1"));
    // The history row carries the entry's number in cupom. QString::arg replaces both %1 markers
    // with the same number, and the numeric casts fix the decimals so that the text can be
    // compared exactly.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(motivo || ':' || qtd_antiga::numeric(10,2) || '>' || qtd_nova::numeric(10,2) "
                                      "|| ':' || cupom, ',' ORDER BY codigo_produto) FROM produtos_estoque"))
                  .toString(),
              QStringLiteral("inclusao Entradas:10.00>15.00:%1,inclusao Entradas:0.00>1.00:%1").arg(n));
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 2")), C("95"));
    // each product's audit copy, as the posting left it, names the entry
    const auto auditorias = [n](const char* detalhe) {
        return valorEnt(QStringLiteral("SELECT string_agg(codigo || ':' || custo::numeric(10,2) || ':' || estoque::numeric(10,2), "
                                       "',' ORDER BY codigo) FROM tab_produtos_audit WHERE detalhe_audit = '%1%2'")
                            .arg(QString::fromUtf8(detalhe))
                            .arg(n))
            .toString();
    };
    EXPECT_EQ(auditorias("LANÇAMENTO ENTRADA DE PRODUTOS - Nº "), QStringLiteral("1:5.00:15.00,2:95.00:1.00"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT nome_fornecedor FROM produtos WHERE codigo = 2")).toString(),
              QStringLiteral("DISTRIBUIDORA SOL"));
    // A posted entry cannot be edited, posted again or deleted.
    EXPECT_THROW(AlterarCabecalho(bancoEnt(), n, {{QStringLiteral("desconto"), 1}}), EEntrada);
    EXPECT_THROW(IncluirItem(bancoEnt(), n, itemEnt(1, "1", "1")), EEntrada);
    esperaRecusa(n, cfg, kJaLancadaOutraEstacao);
    EXPECT_THROW(ExcluirEntrada(bancoEnt(), n), EEntrada);

    // An empty list means that the reversal had nothing to tell the user; a note comes back when a
    // product's cost could not be restored, as in CustoMedioVoltaOuFica.
    EXPECT_TRUE(EstornarEntrada(bancoEnt(), n, cfg, contextoEnt()).isEmpty());
    // The reversal deletes the payables, whereas payment batches and withdrawals are kept and only
    // marked as reversed (see AVistaPagaSacaEEstorna).
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM pagar")).toInt(), 0);
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM entrad3 WHERE pagar IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 2")), C("20"));
    // L2, which the posting created, stays as a row with zero instead of being removed. The second
    // posting below therefore adds to it, 0 + 1, and must still end at 1.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(lote || ':' || qtd::text, ',' ORDER BY lote) FROM produto_lote")).toString(),
              QStringLiteral("L1:2.00,L2:0.00"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM produtos_estoque WHERE motivo = 'Estorno de Entrada'")).toInt(), 2);
    EXPECT_EQ(auditorias("ESTORNO LANÇAMENTO ENTRADA DE PRODUTOS - Nº "), QStringLiteral("1:5.00:10.00,2:20.00:0.00"));
    // Reversing an entry that is no longer posted gives the same message as posting one that
    // already is: both mean that the state changed before this call.
    esperaRecusa(n, cfg, kJaLancadaOutraEstacao, true);

    // Posted again: the stock, the lots, the grid cell and the payables as the first time, once.
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("15"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(lote || ':' || qtd::text, ',' ORDER BY lote) FROM produto_lote")).toString(),
              QStringLiteral("L1:6.00,L2:1.00"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_produto = 2")), D("1"));
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 2")), C("95"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(abc || ':' || valor::text, ',' ORDER BY abc) FROM pagar")).toString(),
              QStringLiteral("A:30.00,B:30.00,C:50.00"));
    // A paid instalment stops the reversal.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE pagar SET pago = 'S' WHERE abc = 'B'"), bancoEnt());
    esperaRecusa(n, cfg, kContaPaga, true);
    // No WHERE is needed, since SetUp emptied the table and the only payables in it belong to this
    // entry.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE pagar SET pago = 'N'"), bancoEnt());
    EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());

    // With the weighing added, the entry has rows in all six tables checked below, so the deletion
    // is proved on each of them and not on tables that were empty anyway.
    IncluirPesagem(bancoEnt(), n, QStringLiteral("CAMINHAO"), D("1200.5"));
    ExcluirEntrada(bancoEnt(), n);
    for (const char* t : {"entrad1", "entrad2", "entrad3", "entrad_lote", "entrad_grade", "entrad_pesagens"})
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;
}

// An instalment paid in part keeps its 'N' mark with what is still owed: the reversal must not
// delete it while that payment is in force (reposted, the entry would owe the full value again).
TEST_F(LancamentoEntrada, ParcelaPagaEmParteImpedeOEstorno)
{
    const ConfiguracaoEntrada cfg;
    const int n = entrada(QStringLiteral("P"), "100", {itemEnt(1, "10", "10")});
    IncluirParcela(bancoEnt(), n, {0, kHojeEnt.addDays(30), C("100"), {}});
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    PagamentoContas::EscolhaPagar escolha;
    escolha.AbrirFornecedor(bancoEnt(), 7);
    // An ASSERT and not an EXPECT, because the next call addresses the payable by index 0 and
    // needs it to be there.
    ASSERT_EQ(escolha.Contas().size(), 1u);
    escolha.BaixarParcial(0, C("40"));
    PagamentoContas::PedidoPagamento p;
    p.estacao = 1;
    p.numeroCaixa = caixa;
    p.hoje = kHojeEnt;
    p.hora = QTime(10, 0);
    p.codigoFornecedor = 7;
    p.nomeFornecedor = QStringLiteral("DISTRIBUIDORA SOL");
    // The cash handed over equals the 40 marked on the payable above; the request then carries the
    // payables together with their partial amounts.
    p.formas.dinheiro = C("40");
    p.contas = escolha.Contas();
    p.sangria = false;
    const int lote = PagamentoContas::PagarContas(bancoEnt(), p);
    // After 40 of the 100 are paid, the row still says 'N' and its value is the 60 that remain.
    // The mark alone cannot show that money has already been paid.
    ASSERT_EQ(valorEnt(QStringLiteral("SELECT pago || valor::text FROM pagar")).toString(), QStringLiteral("N60.00"));

    // The partial payment is refused with the same message as a payable paid in full.
    esperaRecusa(n, cfg, kContaPaga, true);
    // The payment reversed (the payable back to its value): the entry reverses.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE pagamentos1 SET estornado = 'S' WHERE lancamento = :l; UPDATE pagar SET "
                                       "valor = valor + tmp_parcial, tmp_parcial = NULL"),
                        {{QStringLiteral(":l"), lote}}, bancoEnt());
    // The statement above did by hand what undoing a payment leaves behind: the batch marked 'S'
    // and the payable back to 60 + 40 = 100. With no payment in force, the reversal goes through
    // and deletes the payable.
    EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM pagar")).toInt(), 0);
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));
}

TEST_F(LancamentoEntrada, CustoMedioVoltaOuFica)
{
    ConfiguracaoEntrada cfg;
    cfg.calcularMediaCusto = true;
    // Stock of 10 at cost 5 receives 10 at cost 7, so the average is (10 x 5 + 10 x 7) / 20 = 6.
    // The numbers are chosen to give an exact result with no rounding in the way.
    const int n = entrada(QStringLiteral("P"), "70", {itemEnt(1, "10", "7")});
    IncluirParcela(bancoEnt(), n, {0, kHojeEnt.addDays(30), C("70"), {}});
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 1")), C("6"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("20"));
    // Nothing touched the cost since the posting, so it goes back to 5 and no note is returned.
    EXPECT_TRUE(EstornarEntrada(bancoEnt(), n, cfg, contextoEnt()).isEmpty());
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 1")), C("5"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));

    // Posted again after its reversal: the same average over the stock and cost it left.
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 1")), C("6"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("20"));
    // One payable of 70 after the second posting: the first one did not survive the reversal to be
    // counted twice.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) || ':' || sum(valor)::text FROM pagar")).toString(),
              QStringLiteral("1:70.00"));
    EXPECT_TRUE(EstornarEntrada(bancoEnt(), n, cfg, contextoEnt()).isEmpty());
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 1")), C("5"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));

    // A later receipt changed the cost: the reversal keeps it and says so.
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    // The later receipt brings 10 more at 9 over the 20 already in stock at 6, which by the same
    // average gives (120 + 90) / 30 = 7. Putting back the 5 recorded before the first entry would
    // throw away what this receipt did to the cost.
    const int m = entrada(QStringLiteral("P"), "90", {itemEnt(1, "10", "9")});
    IncluirParcela(bancoEnt(), m, {0, kHojeEnt.addDays(30), C("90"), {}});
    LancarEntrada(bancoEnt(), m, cfg, contextoEnt());
    // The cost is read rather than written as a figure, since the point is only that the reversal
    // of the first entry leaves it unchanged.
    const Currency depois = moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 1"));
    const QStringList avisos = EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("mantido")));
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 1")), depois);

    // Negative stock with the average cost, and an inactive product: refused, nothing written.
    const int neg = entrada(QStringLiteral("P"), "0", {itemEnt(3, "2", "4")});
    // The text is matched letter by letter, the two spaces before "negativo" included. The entry's
    // total is 0, so no missing instalment can be the reason for the refusal.
    esperaRecusa(neg, cfg, QStringLiteral("está com o estoque  negativo"));
    const int inativo = entrada(QStringLiteral("P"), "0", {itemEnt(4, "2", "4")});
    esperaRecusa(inativo, cfg, QStringLiteral("está inativo"));
}

TEST_F(LancamentoEntrada, AVistaPagaSacaEEstorna)
{
    ConfiguracaoEntrada cfg;
    // With this option on, a cash entry also takes the amount paid out of the open register,
    // recorded in caimov1.
    cfg.efetuarSangria = true;
    // The 100 are split into 60 in cash and 40 by card, so that each form of payment can be
    // followed into the withdrawal separately.
    const int n = entrada(QStringLiteral("V"), "100", {itemEnt(1, "10", "10")}, "60", "40");
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    // A cash entry has no instalments; its single payable is linked from the header, and it is
    // created already paid for the full value.
    const int pagar = valorEnt(QStringLiteral("SELECT pagar FROM entrad1 WHERE numero = :n"), {{QStringLiteral(":n"), n}}).toInt();
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT pago || valor::text FROM pagar WHERE lancamento = :l"), {{QStringLiteral(":l"), pagar}}).toString(),
              QStringLiteral("S100.00"));
    const int lote = valorEnt(QStringLiteral("SELECT lancamento FROM pagamentos1 WHERE numero_entrada = :n"), {{QStringLiteral(":n"), n}}).toInt();
    EXPECT_GT(lote, 0);
    // The withdrawal repeats the split of the payment and names the register it came from, which
    // must be the one opened in SetUp.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT cartao::text || '/' || dinheiro::text || '/' || total::text || '/' || numero FROM caimov1 WHERE "
                                      "lancamento_pagamento = :l"),
                       {{QStringLiteral(":l"), lote}})
                  .toString(),
              QStringLiteral("40.00/60.00/100.00/%1").arg(caixa));
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT troco FROM entrad1 WHERE numero = :n"), {{QStringLiteral(":n"), n}}), Currency());

    EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());
    // The batch and the withdrawal are marked and stay on record, while the payable is deleted and
    // the header's link to it is cleared.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT estornado FROM pagamentos1 WHERE lancamento = :l"), {{QStringLiteral(":l"), lote}}).toString(), QStringLiteral("S"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento_pagamento = :l"), {{QStringLiteral(":l"), lote}}).toString(), QStringLiteral("S"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM pagar")).toInt(), 0);
    EXPECT_TRUE(valorEnt(QStringLiteral("SELECT pagar FROM entrad1 WHERE numero = :n"), {{QStringLiteral(":n"), n}}).isNull());
    // Deleting it takes the reversed batch and withdrawal along.
    ExcluirEntrada(bancoEnt(), n);
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM pagamentos1")).toInt(), 0);
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 0);

    // A withdrawal with no open register is refused before anything is written.
    const int m = entrada(QStringLiteral("V"), "50", {itemEnt(1, "5", "10")}, "50");
    // The register is closed behind the entry's back, so the check has to come from the database
    // at posting time.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S'"), bancoEnt());
    esperaRecusa(m, cfg, QStringLiteral("caixa não está aberto"));
    // Without the withdrawal it posts, the batch on no register.
    cfg.efetuarSangria = false;
    LancarEntrada(bancoEnt(), m, cfg, contextoEnt());
    // With no withdrawal asked for, a closed register does not block the posting; the payment
    // batch simply has no register number.
    EXPECT_TRUE(valorEnt(QStringLiteral("SELECT numero FROM pagamentos1 WHERE numero_entrada = :n"), {{QStringLiteral(":n"), m}}).isNull());
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 0);
}

TEST_F(LancamentoEntrada, BancoMovimentaOSaldoEVolta)
{
    ConfiguracaoEntrada cfg;
    cfg.efetuarSangria = true;
    const int n = entrada(QStringLiteral("V"), "100", {itemEnt(1, "10", "10")}, "100");
    // The bank row covers the full 100, leaving nothing to withdraw from the register although
    // withdrawals are switched on. The cheque date is left null on purpose: the posting must fill
    // it with the day of the context.
    IncluirPagamentoBanco(bancoEnt(), n, {0, 1, QStringLiteral("CONTA MOVIMENTO"), C("100"), 0, QDate(), true, QStringLiteral("FORNECEDOR")});
    // PrepararLancamento returns the questions to put to the user before posting. The bank rows
    // match the total here, so there is nothing to ask.
    EXPECT_TRUE(PrepararLancamento(bancoEnt(), n, cfg, contextoEnt()).perguntas.empty());
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 0);  // all paid by the bank
    // The account goes from 1000 to 900 at the posting and returns to 1000 at the reversal, which
    // also deletes the bank entry.
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT saldo_atual FROM contas WHERE codigo = 1")), C("900"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT data_cheque FROM lancamentos_banco")).toDate(), kHojeEnt);
    EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());
    EXPECT_EQ(moedaEnt(QStringLiteral("SELECT saldo_atual FROM contas WHERE codigo = 1")), C("1000"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM lancamentos_banco")).toInt(), 0);

    // Bank rows below the total ask; above it, refused.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad4 SET valor = 40"), bancoEnt());
    // The bank payments typed in entrad4 survive the reversal, so the same row can be set to 40,
    // which is less than the 100 due. That is a matter for the user to confirm, not an error.
    const auto prep = PrepararLancamento(bancoEnt(), n, cfg, contextoEnt());
    ASSERT_EQ(prep.perguntas.size(), 1u);
    EXPECT_EQ(prep.perguntas[0], PerguntaEntrada::BancoMenor);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad4 SET valor = 140"), bancoEnt());
    // With 140 against a total of 100 there is nothing to confirm and the posting itself refuses.
    esperaRecusa(n, cfg, QStringLiteral("lancamentos bancários é maior"));
}

TEST_F(LancamentoEntrada, FalhaEmCadaPassoNaoDeixaNada)
{
    // Both options are on so that the posting goes through as many steps as it can, the withdrawal
    // and the average cost included.
    ConfiguracaoEntrada cfg;
    cfg.efetuarSangria = true;
    cfg.calcularMediaCusto = true;
    // Two products, one with a lot and the other with a grid cell, make the posting write to both
    // detail stocks. The quantities of 5 match the items, so nothing but the injected failure can
    // stop it.
    const int n = entrada(QStringLiteral("V"), "100", {itemEnt(1, "5", "10"), itemEnt(2, "5", "10")}, "100");
    IncluirGrade(bancoEnt(), n, {2, 1, 2, D("5")});
    IncluirLote(bancoEnt(), n, {1, QStringLiteral("L9"), QDate(), D("5"), QString()});
    // The function does nothing but raise an error; a trigger attached to one table turns any
    // matching write there into a failure in the middle of the operation. It needs the
    // administrator's connection because the objects belong to the schema and not to the ordinary
    // user's work.
    qvrtest::comoAdministrador(QStringLiteral("CREATE OR REPLACE FUNCTION falha_entrada_teste() RETURNS trigger AS $$ "
                                              "BEGIN RAISE EXCEPTION 'falha injetada'; END $$ LANGUAGE plpgsql"),
                               bancoEnt());
    // Makes one statement on one table fail, runs the operation and demands that nothing of it
    // remain. Steps done before the failing one are what this tests: if any had been committed on
    // its own, it would show up in the comparison.
    const auto injetar = [&](const char* tabela, const char* evento, bool estorno, int numero) {
        SCOPED_TRACE(std::string(tabela) + " " + evento);
        qvrtest::comoAdministrador(QStringLiteral("CREATE TRIGGER falha_entrada_teste BEFORE %1 ON %2 FOR EACH ROW "
                                                  "EXECUTE FUNCTION falha_entrada_teste()")
                                       .arg(QLatin1String(evento), QLatin1String(tabela)),
                                   bancoEnt());
        // Taken after the trigger is in place, so that creating it cannot appear as a difference.
        const auto antes = qvrtest::Retratar(bancoEnt());
        try {
            // The arguments choose the operation: estorno reverses, otherwise a DELETE event
            // deletes the entry, and the remaining events post it.
            if (estorno)
                EstornarEntrada(bancoEnt(), numero, cfg, contextoEnt());
            else if (QLatin1String(evento) == QLatin1String("DELETE"))
                ExcluirEntrada(bancoEnt(), numero);
            else
                LancarEntrada(bancoEnt(), numero, cfg, contextoEnt());
            ADD_FAILURE() << "sem falha";
        } catch (const std::exception&) {
        }
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(bancoEnt())), QStringList());
        // The trigger must go before the next call. Left in place it would break the following
        // operations and clash by name with the next one on the same table.
        qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER falha_entrada_teste ON %1").arg(QLatin1String(tabela)),
                                   bancoEnt());
    };
    // The lot and the grid cell do not exist yet, so the posting inserts them. Since each failed
    // attempt leaves nothing behind, the same entry can be tried again for every table.
    for (const char* t : {"pagar", "pagamentos1", "caimov1", "produtos_estoque", "produto_grade", "produto_lote"})
        injetar(t, "INSERT", false, n);
    injetar("entrad2", "UPDATE", false, n);
    // The posting now has to succeed, both to show that the failed attempts did no harm and to
    // give the reversals below something to reverse.
    LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
    injetar("produtos_estoque", "INSERT", true, n);
    // On the way back the lot row already exists, so the event to intercept is UPDATE and no
    // longer INSERT; the same holds for the withdrawal, which is marked and not removed.
    injetar("produto_lote", "UPDATE", true, n);
    injetar("caimov1", "UPDATE", true, n);
    // A posted entry cannot be deleted, so it is reversed for good before the failures are placed
    // on the deletion itself.
    EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());
    injetar("entrad1", "DELETE", false, n);
    injetar("entrad2", "DELETE", false, n);
}

TEST_F(LancamentoEntrada, DuasEstacoesUmaLancaEUmaEstorna)
{
    const int n = entrada(QStringLiteral("P"), "20", {itemEnt(1, "4", "5")});
    IncluirParcela(bancoEnt(), n, {0, kHojeEnt.addDays(30), C("20"), {}});
    // posting and then reversing, each pressed at two stations at once: one does it, the other is told
    struct Caso {
        bool estorno;
        const char* estoque;
        int pagar;
        // The whole stock history expected so far, not just the step of this case: the second case
        // repeats the line of the first. A double posting or reversal would add a line even if the
        // final stock happened to be right.
        const char* historico;
    } casos[] = {{false, "14", 1, "inclusao Entradas:10.00>14.00"},
                 {true, "10", 0, "inclusao Entradas:10.00>14.00,Estorno de Entrada:14.00>10.00"}};
    // The order of the cases matters, since the reversal works on the entry that the first case
    // left posted.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.estorno ? "estorno" : "lancamento");
        // Both threads add to these counters, hence the atomics. The results are checked only
        // after the joins, in the main thread.
        std::atomic<int> ok{0}, avisadas{0};
        std::vector<std::thread> ts;
        for (int t = 0; t < 2; ++t)
            ts.emplace_back([t, n, &k, &ok, &avisadas] {
                // Each thread uses its own connection name, because Qt connections cannot be
                // shared between threads and a repeated name would replace the other one.
                const QString nome = QStringLiteral("estacao_entrada%1").arg(t);
                {
                    // The inner block ends the life of this handle before removeDatabase is called
                    // below; Qt warns and leaves queries unusable when a connection is removed
                    // while still in use.
                    QSqlDatabase db = qvrtest::openConnection(nome);
                    try {
                        if (k.estorno)
                            EstornarEntrada(db, n, ConfiguracaoEntrada{}, contextoEnt());
                        else
                            LancarEntrada(db, n, ConfiguracaoEntrada{}, contextoEnt());
                        ++ok;
                    } catch (const EEntrada& e) {
                        // Only the message that the other station got there first is counted. A
                        // refusal for any other reason leaves both counters short and the test
                        // fails.
                        if (e.Message() == kJaLancadaOutraEstacao) ++avisadas;
                    }
                    db.close();
                }
                QSqlDatabase::removeDatabase(nome);
            });
        for (auto& t : ts) t.join();
        // Exactly one success and one notice, whether the two calls really overlap or run one
        // after the other.
        EXPECT_EQ(ok.load(), 1);
        EXPECT_EQ(avisadas.load(), 1);
        EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D(k.estoque));
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM pagar")).toInt(), k.pagar);
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(motivo || ':' || qtd_antiga::numeric(10,2) || '>' || "
                                          "qtd_nova::numeric(10,2), ',' ORDER BY lancamento) FROM produtos_estoque"))
                      .toString(),
                  QString::fromLatin1(k.historico));
    }
}

// A sale at another station takes the same product while the entry is posted or reversed: the
// posting waits for the sale's row and moves the stock from what the sale left, so stock and history
// are exact whichever commits first.
TEST_F(LancamentoEntrada, VendaNoMeioDoLancamentoEDoEstorno)
{
    const int n = entrada(QStringLiteral("P"), "0", {itemEnt(1, "5", "5")});
    // Runs a sale of 3 and the posting or the reversal of the entry at the same time, on separate
    // connections. It is used twice on the same entry, so the stock carries on from the first call
    // to the second.
    const auto vendaDurante = [&](bool estorno) {
        SCOPED_TRACE(estorno ? "estorno" : "lancamento");
        // The posting starts while the sale still holds the product's row, and is seen waiting for it.
        const QString falha = qvrtest::DuranteTransacao(
            QStringLiteral("venda_entrada"),
            [](QSqlDatabase venda) {
                // The sale moves the stock through the same service the program uses, under its
                // own user and reason, so its history rows can be told from those of the entry.
                UFuncoesProdutos::ServicoEstoque estoque(venda, {QStringLiteral(" JOSE Caixa: 2"), 4, QStringLiteral("Venda")});
                UFuncoesProdutos::Movimento m;
                m.codigo = 1;
                m.variacao = D("-3");
                m.motivo = QStringLiteral("Venda");
                m.cupom = 900;
                m.tipo = QStringLiteral("V");
                estoque.Movimentar(m);
            },
            [&](QSqlDatabase db) {
                // This side has to read the stock after it gets the row. Had it used the 10 seen
                // before the sale finished, the posting would write 15 and the 3 sold would come
                // back.
                if (estorno)
                    EstornarEntrada(db, n, ConfiguracaoEntrada{}, contextoEnt());
                else
                    LancarEntrada(db, n, ConfiguracaoEntrada{}, contextoEnt());
            });
        EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    };
    vendaDurante(false);  // 10, the sale takes 3 (7), the entry adds 5 (12)
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("12"));
    vendaDurante(true);   // the sale takes 3 (9), the reversal takes the 5 back (4)
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("4"));
    // The old quantity in each line equals the new one in the line before. A movement computed
    // from a stale stock would break this chain even where the final figure looked right.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(motivo || ':' || qtd_antiga::numeric(10,2) || '>' || "
                                      "qtd_nova::numeric(10,2), ',' ORDER BY lancamento) FROM produtos_estoque"))
                  .toString(),
              QStringLiteral("Venda:10.00>7.00,inclusao Entradas:7.00>12.00,Venda:12.00>9.00,Estorno de Entrada:9.00>4.00"));
}

TEST_F(LancamentoEntrada, ParcelasDaCondicaoEPostagem)
{
    // SetUp does not clear the payment conditions, so the test removes its own before creating it.
    // The second period is 0 between two real ones, to check that a gap is skipped and does not
    // end the list.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parcelas WHERE descricao = '30/60'; INSERT INTO parcelas (descricao, "
                                       "parc1, parc2, parc3) VALUES ('30/60', 30, 0, 60)"),
                        bancoEnt());
    const int n = entrada(QStringLiteral("P"), "100", {itemEnt(1, "10", "10")});
    // An unknown condition yields no instalments and no error.
    EXPECT_EQ(GerarParcelas(bancoEnt(), n, QStringLiteral("sem tal condição")), 0);
    EXPECT_EQ(GerarParcelas(bancoEnt(), n, QStringLiteral("30/60")), 2);
    auto p = LerParcelas(bancoEnt(), n);
    ASSERT_EQ(p.size(), 2u);
    // The periods count from the entry's date and both from that same day: 30 and 60 days, not 30
    // and then 60 more.
    EXPECT_EQ(p[0].vencimento, kHojeEnt.addDays(30));
    EXPECT_EQ(p[1].vencimento, kHojeEnt.addDays(60));
    EXPECT_EQ(p[0].valor, C("50"));
    // Lowering the first instalment from 50 to 40 pushes the difference to the other, 100 - 40 =
    // 60. The sum stays equal to the total, which the posting requires.
    AlterarValorParcela(bancoEnt(), n, p[0].pk, C("40"));
    // The vector holds the values as they were read, so it must be loaded again to see the change.
    p = LerParcelas(bancoEnt(), n);
    EXPECT_EQ(p[0].valor, C("40"));
    EXPECT_EQ(p[1].valor, C("60"));
    LancarEntrada(bancoEnt(), n, ConfiguracaoEntrada{}, contextoEnt());
    // The payables carry the edited values and the due dates of the instalments, lettered in
    // order.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(abc || ':' || valor::text || ':' || vencimento::text, ',' ORDER BY abc) FROM pagar")).toString(),
              QStringLiteral("A:40.00:%1,B:60.00:%2").arg(kHojeEnt.addDays(30).toString(Qt::ISODate), kHojeEnt.addDays(60).toString(Qt::ISODate)));
    // Posted: the instalments are no longer changed.
    EXPECT_THROW(AlterarValorParcela(bancoEnt(), n, p[0].pk, C("30")), EEntrada);
}

// The COMMIT's answer lost on the way (a relay cuts it): the entry was posted, read back by its flag
// and reported posted, its stock moved once.
TEST_F(LancamentoEntrada, RespostaDoCommitPerdidaEhConferida)
{
    const int n = entrada(QStringLiteral("V"), "100", {itemEnt(1, "10", "10")}, "100");
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams params = proxy.Parametros();
    const QString nome = QStringLiteral("entrada_proxy");
    {
        QSqlDatabase db = qvrtest::openConnection(nome, &params);
        // Armed only once the connection is open and right before the posting, so that the commit
        // cut is the posting's own.
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(LancarEntrada(db, n, ConfiguracaoEntrada{}, contextoEnt()));
        // Proves that the answer was really lost; without a cut the test would pass without
        // exercising anything.
        EXPECT_EQ(proxy.Cortes(), 1);
        // Read through the direct connection, which does not pass through the relay and shows what
        // the server actually committed.
        EXPECT_TRUE(LerCabecalho(bancoEnt(), n).lancado);
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT estoque::integer FROM produtos WHERE codigo = 1")).toInt(), 20);
        // The connection that lost the answer must be usable again afterwards, since the same
        // window goes on working with it.
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT 1"), {}, db).toInt(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// The reversal's COMMIT answer lost on the way: the entry was reversed, read back and told reversed
// (its notes with it), not told failed for the clerk to find "already reversed by another station".
TEST_F(LancamentoEntrada, RespostaDoCommitDoEstornoPerdidaEhConferida)
{
    const int n = entrada(QStringLiteral("V"), "100", {itemEnt(1, "10", "10")}, "100");
    // Posted over the direct connection, so that only the reversal goes through the relay.
    LancarEntrada(bancoEnt(), n, ConfiguracaoEntrada{}, contextoEnt());
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("entrada_estorno_proxy"), [&](QSqlDatabase rede) {
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(EstornarEntrada(rede, n, ConfiguracaoEntrada{}, contextoEnt()));
        EXPECT_EQ(proxy.Cortes(), 1);
    });
    EXPECT_FALSE(LerCabecalho(bancoEnt(), n).lancado);
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM pagar")).toInt(), 0);
}

// A detail row of an unposted entry (an item, an instalment, a bank payment and its replacement, a
// size and colour, a batch, a weighing) whose commit's answer is lost on the way: it is told included, so the clerk, who
// includes again what was told failed, does not leave it twice for the posting to count twice.
TEST_F(LancamentoEntrada, InclusaoCujaRespostaDoCommitSePerdeEntraUmaVez)
{
    // The entry has no items and is never posted, so each case below adds to a table that is still
    // empty for it, apart from the replacement of the bank payment.
    const int n = entrada(QStringLiteral("P"), "100", {});
    struct Caso {
        const char* tabela;
        // Returns the key of the row it wrote, which is later compared with the row found in the
        // table.
        std::function<int(QSqlDatabase)> incluir;
    };
    // The order counts: the second "entrad4" case replaces the row that the first one included.
    const std::vector<Caso> casos{
        {"entrad2", [n](QSqlDatabase db) { return IncluirItem(db, n, itemEnt(1, "10", "10")); }},
        {"entrad3", [n](QSqlDatabase db) { return IncluirParcela(db, n, {0, kHojeEnt.addDays(30), C("100"), {}}); }},
        {"entrad4",
         [n](QSqlDatabase db) {
             return IncluirPagamentoBanco(db, n, {0, 1, QStringLiteral("CONTA MOVIMENTO"), C("100"), 0, QDate(), true,
                                                  QStringLiteral("FORNECEDOR")});
         }},
        // the bank payment just included, saved again with another amount: it is replaced, not added
        // (the window's row keeps the key it read, tried again too)
        {"entrad4",
         [n, antigo = std::make_shared<int>(0)](QSqlDatabase db) {
             if (*antigo == 0)
                 *antigo = funcoes::ValorSQL(QStringLiteral("SELECT max(pk) FROM entrad4 WHERE numero = :n"),
                                             {{QStringLiteral(":n"), n}}, db)
                               .toInt();
             // The key read first is kept in shared memory because the lambda is const when called
             // through std::function and could not change a plain captured number.
             return SalvarPagamentoBanco(db, n, {*antigo, 1, QString(), C("90"), 0, QDate(), true, QStringLiteral("FORNECEDOR")});
         }},
        {"entrad_grade", [n](QSqlDatabase db) { return IncluirGrade(db, n, {2, 1, 1, D("3")}); }},
        {"entrad_lote",
         [n](QSqlDatabase db) { return IncluirLote(db, n, {1, QStringLiteral("L1"), kHojeEnt.addYears(1), D("10"), QString()}); }},
        {"entrad_pesagens", [n](QSqlDatabase db) { return IncluirPesagem(db, n, QStringLiteral("BALANCA"), D("12.5")); }},
    };
    for (const Caso& c : casos) {
        qvrtest::ProxyCommit proxy;
        // Records whether the first attempt was reported as done. The repeat in the catch below
        // imitates the user, so the count shows duplicates, but needing the repeat at all already
        // fails the test.
        bool dadoComoFeito = true;
        int pk = 0;
        proxy.ComConexao(QStringLiteral("entrada_proxy"), [&](QSqlDatabase rede) {
            proxy.CortarProximoCommit();
            try {
                pk = c.incluir(rede);
            } catch (const std::exception&) {
                // told failed, the clerk includes it again once the connection is back
                dadoComoFeito = false;
                // ASSERT_TRUE leaves only this lambda, not the test, so the checks after it still
                // run and report what was left in the table.
                ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
                pk = c.incluir(rede);
            }
            EXPECT_EQ(proxy.Cortes(), 1) << c.tabela;
        });
        EXPECT_TRUE(dadoComoFeito) << c.tabela;
        const QString tabela = QString::fromLatin1(c.tabela);
        // One row in every case, the replaced bank payment included: two would mean that it had
        // been added beside the old one.
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :n").arg(tabela), {{QStringLiteral(":n"), n}})
                      .toInt(),
                  1)
            << c.tabela;
        // The key returned must be that of the row that stands, since later edits will use it to
        // find the row.
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT max(pk) FROM %1 WHERE numero = :n").arg(tabela), {{QStringLiteral(":n"), n}})
                      .toInt(),
                  pk)
            << c.tabela;
    }
}

// A new empty entry whose answer is lost on the way (the insert's own or its commit's), the clerk
// making it again when told failed: one entry stands, not an empty one more in the list.
TEST_F(LancamentoEntrada, NovaEntradaCujaRespostaSePerdeFicaUma)
{
    // Two different moments to lose the answer. The second looks for the user's name in what the
    // server sends back, so that name is used by this test alone and serves as the marker.
    const std::function<void(qvrtest::ProxyCommit&)> cortes[] = {
        [](qvrtest::ProxyCommit& p) { p.CortarProximoCommit(); },
        [](qvrtest::ProxyCommit& p) { p.CortarRespostaCom("USUARIO_NOVA_ENTRADA"); },
    };
    for (const auto& cortar : cortes) {
        const int antes = valorEnt(QStringLiteral("SELECT count(*) FROM entrad1"), {}).toInt();
        qvrtest::ProxyCommit proxy;
        int n = 0;
        proxy.ComConexao(QStringLiteral("entrada_nova"), [&](QSqlDatabase rede) {
            // Cut from inside the callback, when the connection is already up, so that the
            // exchange needed to open it is not affected.
            cortar(proxy);
            try {
                n = CriarEntrada(rede, QStringLiteral("USUARIO_NOVA_ENTRADA"), kHojeEnt);
            } catch (const std::exception&) {
                ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
                n = CriarEntrada(rede, QStringLiteral("USUARIO_NOVA_ENTRADA"), kHojeEnt);
            }
        });
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FROM entrad1"), {}).toInt(), antes + 1);
        // The number handed back must be that of the one entry created, or the user would go on
        // typing into a different one.
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT max(numero) FROM entrad1"), {}).toInt(), n);
    }
}

// A paid entry (part by the bank, the rest withdrawn from the register) posted, reversed and posted
// again, twice: each posting pays it once (one payable paid, one batch, one withdrawal and one bank
// entry in force, the account's balance down by the bank's part), each reversal leaves none of them
// in force and the stock and the balance as they were.
TEST_F(LancamentoEntrada, AVistaComBancoLancadaEstornadaELancadaDeNovoPagaUmaVez)
{
    ConfiguracaoEntrada cfg;
    cfg.efetuarSangria = true;
    // The cash part is 60 here and the statement below sets another 40 as "outros", so that the
    // forms of payment add up to the 100. The bank row then stands for those 40.
    const int n = entrada(QStringLiteral("V"), "100", {itemEnt(1, "10", "10")}, "60");
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET outros = 40 WHERE numero = :n"), {{QStringLiteral(":n"), n}},
                        bancoEnt());
    IncluirPagamentoBanco(bancoEnt(), n,
                          {0, 1, QStringLiteral("CONTA MOVIMENTO"), C("40"), 0, QDate(), true, QStringLiteral("FORNECEDOR")});
    // stock | account balance | bank entries | withdrawals in force (cash/other/total) | batches in
    // force | payables | the entry's payable is the one standing | cash rows of withdrawals in force
    const auto estado = [n] {
        // Everything is read in a single query, so one string comparison covers all the effects.
        // The COALESCE calls matter: string_agg over no rows gives NULL, and NULL joined with ||
        // would turn the whole string into NULL.
        return valorEnt(QStringLiteral(
                            "SELECT (SELECT estoque::numeric(10,2)::text FROM produtos WHERE codigo = 1) || '|' || (SELECT "
                            "saldo_atual::text FROM contas WHERE codigo = 1) || '|' || (SELECT count(*) FROM "
                            "lancamentos_banco) || '|' || (SELECT COALESCE(string_agg(dinheiro::text || '/' || "
                            "outros::text || '/' || total::text, ','), '-') FROM caimov1 WHERE estornado = 'N') || '|' || "
                            "(SELECT count(*) FROM pagamentos1 WHERE estornado = 'N') || '|' || (SELECT "
                            "COALESCE(string_agg(pago || valor::text, ','), '-') FROM pagar) || '|' || (SELECT "
                            "COALESCE((pagar = (SELECT max(lancamento) FROM pagar))::text, '-') FROM entrad1 WHERE numero "
                            "= :n) || '|' || (SELECT count(*) FROM caimov2 c2 JOIN caimov1 c1 ON c1.lancamento = "
                            "c2.lancamento WHERE c1.estornado = 'N')"),
                        {{QStringLiteral(":n"), n}})
            .toString();
    };
    // Stock 10 + 10 = 20 and balance 1000 - 40 = 960. The withdrawal shows 60/0/60 because the 40
    // went through the bank and must not be taken from the register as well.
    const QString lancada = QStringLiteral("20.00|960.00|1|60.00/0.00/60.00|1|S100.00|true|1");
    const QString estornada = QStringLiteral("10.00|1000.00|0|-|0|-|-|0");
    // The second round is the one that finds reversed batches and withdrawals from the first; they
    // must be neither reused nor counted as in force.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        LancarEntrada(bancoEnt(), n, cfg, contextoEnt());
        EXPECT_EQ(estado(), lancada);
        EstornarEntrada(bancoEnt(), n, cfg, contextoEnt());
        EXPECT_EQ(estado(), estornada);
    }
    // every posting left its batch and withdrawal behind, reversed
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT count(*) FILTER (WHERE estornado = 'S') || '/' || count(*) FROM "
                                      "pagamentos1 WHERE numero_entrada = :n"),
                       {{QStringLiteral(":n"), n}})
                  .toString(),
              QStringLiteral("2/2"));
}

// A product on two items of the note (two lines, or a bonus line) with its lots or its grade typed
// for both: the rows stand for the two items together, so the goods enter once, each item with its
// own quantity, and go back once on the reversal; rows that do not add up to the items are refused
// naming the product, nothing written.
TEST_F(LancamentoEntrada, ProdutoEmDoisItensComLotesOuGradeEntraUmaVez)
{
    struct Caso {
        const char* nome;
        std::function<void(int)> linhas;  // the product's rows in the entry
        // A query, run after the posting and compared with the next field. Both are null in the
        // cases that are refused, which never reach that comparison.
        const char* celulas;               // the product's lot or grade stock after the posting
        const char* esperadas;
        QString recusa;                    // rows not adding up to the items: the refusal
    };
    // Builds the function that types the lots, so the cases can state just the two quantities. The
    // pointers are captured by value and refer to string literals, which live as long as the
    // program.
    const auto lotes = [](const char* a, const char* b) {
        return [a, b](int n) {
            IncluirLote(bancoEnt(), n, {1, QStringLiteral("L1"), QDate(2027, 1, 1), D(a), QString()});
            IncluirLote(bancoEnt(), n, {1, QStringLiteral("L2"), QDate(2027, 2, 1), D(b), QString()});
        };
    };
    // Same idea for the grid: two colours in the same size, so the colour is enough to identify a
    // cell in the query.
    const auto grade = [](const char* a, const char* b) {
        return [a, b](int n) {
            IncluirGrade(bancoEnt(), n, {1, 1, 1, D(a)});
            IncluirGrade(bancoEnt(), n, {1, 2, 1, D(b)});
        };
    };
    // The items are 3 and 2, adding up to 5. Only the sum has to agree: the grid passes with 4 and
    // 1, which match neither item, while 4 or 6 in all is refused.
    const Caso casos[] = {
        {"lotes", lotes("3", "2"),
         "SELECT string_agg(lote || ':' || qtd::numeric(10,2), ',' ORDER BY lote) FROM produto_lote", "L1:3.00,L2:2.00", {}},
        {"grade", grade("4", "1"),
         "SELECT string_agg(codigo_cor || ':' || qtd::numeric(10,2), ',' ORDER BY codigo_cor) FROM produto_grade",
         "1:4.00,2:1.00", {}},
        {"lotes a menos", lotes("3", "1"), nullptr, nullptr,
         QStringLiteral("O produto 1 - PRODUTO 1 está em 2 itens desta entrada, que somam 5, e os seus lotes somam 4. "
                        "Acerte as quantidades dos itens ou dos lotes para que somem o mesmo.")},
        {"grade a mais", grade("4", "2"), nullptr, nullptr,
         QStringLiteral("O produto 1 - PRODUTO 1 está em 2 itens desta entrada, que somam 5, e a sua grade soma 6. "
                        "Acerte as quantidades dos itens ou da grade para que somem o mesmo.")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // The cases share one test and thus one SetUp, so the stock and its history are put back
        // here. The earlier entries stay in the database, which is why later queries on items
        // filter by number.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produto_lote; DELETE FROM produto_grade; DELETE FROM "
                                           "produtos_estoque; UPDATE produtos SET estoque = 10 WHERE codigo = 1"),
                            bancoEnt());
        const int n = entrada(QStringLiteral("P"), "0", {itemEnt(1, "3", "5"), itemEnt(1, "2", "5")});
        k.linhas(n);
        if (!k.recusa.isEmpty()) {
            esperaRecusa(n, ConfiguracaoEntrada{}, k.recusa);
            continue;
        }
        LancarEntrada(bancoEnt(), n, ConfiguracaoEntrada{}, contextoEnt());
        EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("15"));
        // The items keep the 3 and 2 typed, in the order of inclusion; writing the sum of 5 into
        // each would bring in 10.
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(qtd::numeric(10,2)::text, ',' ORDER BY pk) FROM entrad2 WHERE "
                                          "numero = :n"),
                           {{QStringLiteral(":n"), n}})
                      .toString(),
                  QStringLiteral("3.00,2.00"));
        EXPECT_EQ(valorEnt(QString::fromLatin1(k.celulas)).toString(), QString::fromLatin1(k.esperadas));
        EstornarEntrada(bancoEnt(), n, ConfiguracaoEntrada{}, contextoEnt());
        EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));
        // One movement per item in each direction: 10 to 13 to 15 on the way in, and 15 to 12 to
        // 10 on the way out.
        EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(motivo || ':' || qtd_antiga::numeric(10,2) || '>' || "
                                          "qtd_nova::numeric(10,2), ',' ORDER BY lancamento) FROM produtos_estoque"))
                      .toString(),
                  QStringLiteral("inclusao Entradas:10.00>13.00,inclusao Entradas:13.00>15.00,Estorno de Entrada:15.00>12.00,"
                                 "Estorno de Entrada:12.00>10.00"));
    }
    // the product's name is shown as it is, whatever it holds
    Item a = itemEnt(1, "3", "5"), b = itemEnt(1, "2", "5");
    // The name contains %7, which looks like a marker of QString::arg. If the message were built
    // by chained arg calls with the name already inside, a later value could land in the middle of
    // it.
    a.nomeProduto = b.nomeProduto = QStringLiteral("ALCOOL 70%7");
    const int n = entrada(QStringLiteral("P"), "0", {a, b});
    lotes("3", "1")(n);
    esperaRecusa(n, ConfiguracaoEntrada{},
                 QStringLiteral("O produto 1 - ALCOOL 70%7 está em 2 itens desta entrada, que somam 5, e os seus lotes somam 4."));
}

// Lots and sizes typed for an item that was then deleted (or whose product was changed) stay in the
// entry without an item: the posting does not put them into stock, and the reversal must not take
// them out of it either, from lots and sizes that other receipts brought in.
TEST_F(LancamentoEntrada, LotesEGradeSemItemNaoSaemNoEstorno)
{
    // These 5 stand for goods already in stock before the entry. They give the reversal something
    // to take wrongly: with 2 typed, a mistaken reversal would leave 3.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (2, 'L9', 5);"
                                       "INSERT INTO produto_grade (codigo_produto, codigo_cor, codigo_tamanho, qtd) VALUES "
                                       "(2, 1, 1, 5)"),
                        bancoEnt());
    const int n = entrada(QStringLiteral("P"), "0", {itemEnt(1, "3", "5")});
    const int pk2 = IncluirItem(bancoEnt(), n, itemEnt(2, "2", "20"));
    IncluirLote(bancoEnt(), n, {2, QStringLiteral("L9"), QDate(2027, 1, 1), D("2"), QString()});
    IncluirGrade(bancoEnt(), n, {2, 1, 1, D("2")});
    // Removes the item by its key but not the lot and the grid cell typed for it, which creates
    // the situation under test.
    ExcluirItem(bancoEnt(), n, pk2);
    const auto celulas = [] {
        return valorEnt(QStringLiteral("SELECT (SELECT string_agg(lote || ':' || qtd::numeric(10,2), ',') FROM produto_lote "
                                       "WHERE codigo_produto = 2) || '|' || (SELECT string_agg(qtd::numeric(10,2)::text, ',') "
                                       "FROM produto_grade WHERE codigo_produto = 2)"))
            .toString();
    };
    LancarEntrada(bancoEnt(), n, ConfiguracaoEntrada{}, contextoEnt());
    // The posting must leave the 5 alone, and so must the reversal. Checking after each step keeps
    // two opposite errors, +2 and then -2, from cancelling out.
    EXPECT_EQ(celulas(), QStringLiteral("L9:5.00|5.00"));
    EstornarEntrada(bancoEnt(), n, ConfiguracaoEntrada{}, contextoEnt());
    EXPECT_EQ(celulas(), QStringLiteral("L9:5.00|5.00"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));
    EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 2")), D("0"));
}

// A weighing typed into the weighings' grid (a plain cell: any figure) over what its column holds is
// named by the field, included or changed, nothing written; not the server's overflow.
TEST_F(LancamentoEntrada, PesagemAlemDaColunaDizOCampo)
{
    const int n = entrada(QStringLiteral("P"), "0", {itemEnt(1, "3", "5")});
    const int pk = IncluirPesagem(bancoEnt(), n, QStringLiteral("CAMINHAO"), D("1200.5"));
    const QString esperada = QStringLiteral("O campo \"Peso\" comporta no máximo 11 dígitos antes da vírgula.");
    // Both ways into the column are tried, as each is a separate function and needs its own check.
    // The figure has 12 digits before the decimal point, one more than the message allows.
    for (const bool incluir : {true, false}) {
        SCOPED_TRACE(incluir ? "inclusão" : "alteração");
        try {
            if (incluir)
                IncluirPesagem(bancoEnt(), n, QStringLiteral("BALANCA"), D("789123456789"));
            else
                AlterarPesagem(bancoEnt(), n, pk, QStringLiteral("CAMINHAO"), D("789123456789"));
            ADD_FAILURE() << "aceito";
        } catch (const EEntrada& e) {
            // The whole message must match. Only EEntrada is caught, so an error raised by the
            // database itself would escape and fail the test.
            EXPECT_EQ(e.Message(), esperada);
        }
    }
    // The first weighing is still there with its old value: the refused change did not touch it
    // and the refused inclusion added no row.
    EXPECT_EQ(valorEnt(QStringLiteral("SELECT string_agg(descricao || ':' || valor::text, ',') FROM entrad_pesagens")).toString(),
              QStringLiteral("CAMINHAO:1200.500"));
}

// A posting that would take a product's stock, or the stock of a size or lot it brings, past what the
// column holds (the product on two items, or a row, whose figures each fit) is refused naming the
// product and the figures, nothing written; it ended in the server's overflow text. Up to the
// column's last figure it is posted.
TEST_F(LancamentoEntrada, EstoqueQuePassariaDaColunaRecusado)
{
    struct Caso {
        const char* nome;
        std::vector<Item> itens;
        std::function<void(int)> linhas;
        // The figures are written out, so the current stock, the quantity brought and the result
        // can all be checked against the arithmetic of the case.
        QString recusa;  // empty: posted
    };
    const QString fim = QStringLiteral(". Confira a quantidade e o estoque, operação cancelada!");
    // In the first case 999999990 + 6 = 999999996 still fits and only the further 4.5 passes the
    // limit, so the two items have to be added up before the check. The grid reaches 999999 + 2
    // and the lot 99999999 + 1, each against its own smaller limit.
    const Caso casos[] = {
        {"estoque em dois itens", {itemEnt(1, "6", "5"), itemEnt(1, "4.5", "5")}, [](int) {},
         QStringLiteral("Produto: 1 - PRODUTO 1 tem estoque 999999990 e esta entrada traz 10,5: passaria a 1000000000,5, "
                        "fora do limite (deve ser menor que 1.000.000.000)") + fim},
        {"grade", {itemEnt(2, "2", "20")}, [](int n) { IncluirGrade(bancoEnt(), n, {2, 1, 2, D("2")}); },
         QStringLiteral("Produto: 2 - PRODUTO 2 tem na grade (cor 1, tamanho 2) 999999 e esta entrada traz 2: passaria a "
                        "1000001, fora do limite (deve ser menor que 1.000.000)") + fim},
        {"lote", {itemEnt(2, "1", "20")},
         [](int n) { IncluirLote(bancoEnt(), n, {2, QStringLiteral("L9"), QDate(2027, 1, 1), D("1"), QString()}); },
         QStringLiteral("Produto: 2 - PRODUTO 2 tem no lote \"L9\" 99999999 e esta entrada traz 1: passaria a 100000000, "
                        "fora do limite (deve ser menor que 100.000.000)") + fim},
        {"até o último algarismo", {itemEnt(1, "9.99999", "5")}, [](int) {}, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Puts every stock close to its limit again for each case, since the accepted posting and
        // the seeded rows would otherwise carry over or collide with the next insert.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produto_lote; DELETE FROM produto_grade; DELETE FROM produtos_estoque; "
                                           "UPDATE produtos SET estoque = 999999990 WHERE codigo = 1; INSERT INTO "
                                           "produto_grade (codigo_produto, codigo_cor, codigo_tamanho, qtd) VALUES (2, 1, 2, "
                                           "999999); INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (2, 'L9', "
                                           "99999999)"),
                            bancoEnt());
        const int n = entrada(QStringLiteral("P"), "0", k.itens);
        k.linhas(n);
        if (!k.recusa.isEmpty()) {
            esperaRecusa(n, ConfiguracaoEntrada{}, k.recusa);
            continue;
        }
        LancarEntrada(bancoEnt(), n, ConfiguracaoEntrada{}, contextoEnt());
        // 999999990 + 9.99999 lands just below the limit of 1000000000, which shows that the check
        // refuses from the limit on and not earlier, and that no decimal is lost.
        EXPECT_EQ(qtdEnt(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("999999999.99999"));
    }
}
