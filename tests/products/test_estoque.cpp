// The stock service and the routines of the postings, against the migrated database.
#include "products/estoque.h"
#include "support/valores.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace UFuncoesProdutos;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

// The handle is looked up by name on each call, so helpers and tests all work on the one
// connection that SetUpTestSuite registers, and share its transaction when one is open.
QSqlDatabase bancoEstoque() { return QSqlDatabase::database(QStringLiteral("estoque")); }

// The name, id and form given here are the values the first test expects back in nome_usuario,
// id_usuario_audit and form_audit.
Sessao sessaoEstoque() { return Sessao{QStringLiteral("MARIA"), 7, QStringLiteral("Vendas")}; }

// toInt turns a null value into 0, so a query that finds no row reads the same as a zero count.
// The callers pass count(*), which returns one row even over an empty table.
int contarEstoque(const QString& sql, QSqlDatabase db = bancoEstoque())
{
    return ValorSQL(sql, {}, db).toInt();
}

// The value goes through its text form into Decimal, and a NULL becomes a default Decimal. A
// caller that must tell NULL from a number has to use ValorSQL directly, as the ultima_saida check
// does.
Decimal decimalSQL(const QString& sql, QSqlDatabase db = bancoEstoque())
{
    const QVariant v = ValorSQL(sql, {}, db);
    return v.isNull() ? Decimal() : Decimal::fromString(v.toString());
}

class Estoque : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture. PrepararAuditoria raises EEstoque when the
    // audit table is absent, so a database that was not migrated fails here rather than in each
    // posting.
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("estoque"));
        ServicoEstoque::PrepararAuditoria(db);
    }
    // Runs before each test, and RotinaDaBaixaComoTabela also calls it by hand between its cases.
    // Tables not emptied here (tamanhos, cores, parametros_venda) keep their rows from one test to
    // the next, so tests that use them must cope with leftovers.
    void SetUp() override
    {
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoEstoque());
        // Grid, batch and history rows go before the products they refer to, so no moment exists
        // in which they point at a product already deleted.
        ExecuteSQL(QStringLiteral("DELETE FROM produto_grade; DELETE FROM produto_lote; DELETE FROM produtos_estoque;"
                                  "DELETE FROM produtos"),
                   bancoEstoque());
    }
    // Inserts a product straight into the table, with no history row. The fixed unit 'UN' and the
    // name "PRODUTO <codigo>" are compared later with what the posting copies into
    // produtos_estoque.
    void produto(qint64 codigo, const QString& estoque, bool ativo = true)
    {
        ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo) VALUES (:c, :n, 'UN', "
                                  "CAST(:e AS NUMERIC), :a)"),
                   {{":c", codigo},
                    {":n", QStringLiteral("PRODUTO %1").arg(codigo)},
                    {":e", estoque.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(estoque)},
                    {":a", ativo}},
                   bancoEstoque());
    }
};

// Each case posts one movement of product 11 and then checks the product, its history row and its
// audit copy. The new stock is the old one minus the quantity, so a quantity of -4 on a stock of 5
// gives 9.
TEST_F(Estoque, RotinaDaBaixaComoTabela)
{
    // With retirar false the stock is taken as already reduced: it stays at 6 and a quantity of 2
    // makes the history read 8 to 6, the old value being rebuilt by adding the quantity back. With
    // baixar false nothing is written, whatever retirar says.
    struct Caso {
        const char* nome;
        const char* estoque;  // "" is NULL
        bool ativo;
        bool baixar;
        bool retirar;
        const char* qtd;
        const char* esperado;
        const char* antiga;  // nullptr: no history row
        const char* nova;
    } casos[] = {
        {"baixa simples", "10", true, true, true, "3", "7", "10", "7"},
        {"fracionada", "2.5", true, true, true, "0.75", "1.75", "2.5", "1.75"},
        {"estoque nulo conta 0", "", true, true, true, "2", "-2", "0", "-2"},
        {"quantidade negativa devolve", "5", true, true, true, "-4", "9", "5", "9"},
        {"só registra o que já saiu", "6", true, true, false, "2", "6", "8", "6"},
        {"produto inativo também move", "4", false, true, true, "1", "3", "4", "3"},
        {"parâmetro desligado", "10", true, false, true, "3", "10", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this second clean-up, product 11 and the rows of the previous case would still
        // be there, and the checks for exactly one row would fail from the second case on.
        SetUp();
        produto(11, QString::fromLatin1(c.estoque), c.ativo);
        Configuracao cfg;
        cfg.baixarEstoque = c.baixar;
        ServicoEstoque s(bancoEstoque(), sessaoEstoque());
        funcoes::EmTransacao(bancoEstoque(), [&] {
            // The code is passed with blanks around it on purpose: " 11 " must reach product 11.
            // The number 345, the letter V and the reason come back below as cupom, tipo and
            // motivo.
            BaixaEstoqueProduto(s, cfg, QStringLiteral(" 11 "), QStringLiteral("0"), D(c.qtd), c.retirar, 345,
                                QDate(2026, 3, 4), QStringLiteral("V"), QStringLiteral("LANÇAMENTO DE VENDA - Nº 345"));
        });
        EXPECT_EQ(decimalSQL(QStringLiteral("SELECT COALESCE(estoque, 0) FROM produtos WHERE codigo = 11")), D(c.esperado));
        // With the parameter off the call succeeds but leaves no trace: no history, no audit copy,
        // and ultima_saida still NULL.
        if (!c.antiga) {
            EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM produtos_estoque")), 0);
            EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM tab_produtos_audit")), 0);
            EXPECT_TRUE(ValorSQL(QStringLiteral("SELECT ultima_saida FROM produtos WHERE codigo = 11"), {}, bancoEstoque()).isNull());
            continue;
        }
        QSqlQuery q(bancoEstoque());
        // The date is compared inside the database, so the clock and time zone of the machine
        // running the test play no part.
        funcoes::Executa(q, QStringLiteral("SELECT codigo_produto, nome_produto, un, qtd_antiga, qtd_nova, motivo, "
                                           "nome_usuario, cupom, tipo, codigo_kit, data = current_date FROM produtos_estoque"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 11);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("PRODUTO 11"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("UN"));
        // Quantities are compared as Decimal because the text of a NUMERIC may carry trailing
        // zeros, which would make a string comparison fail on equal amounts.
        EXPECT_EQ(Decimal::fromString(q.value(3).toString()), D(c.antiga));
        EXPECT_EQ(Decimal::fromString(q.value(4).toString()), D(c.nova));
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("LANÇAMENTO DE VENDA - Nº 345"));
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("MARIA"));
        EXPECT_EQ(q.value(7).toInt(), 345);
        EXPECT_EQ(q.value(8).toString(), QStringLiteral("V"));
        EXPECT_EQ(q.value(9).toLongLong(), 0);
        EXPECT_TRUE(q.value(10).toBool());
        EXPECT_FALSE(q.next());
        // The product takes the date passed by the caller, 4 March 2026, while the history row
        // above carries the current date. The two must not be mixed up.
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT ultima_saida FROM produtos WHERE codigo = 11"), {}, bancoEstoque()).toDate(),
                  QDate(2026, 3, 4));
        QSqlQuery a(bancoEstoque());
        funcoes::Executa(a, QStringLiteral("SELECT codigo, estoque, acao_audit, detalhe_audit, form_audit, "
                                           "id_usuario_audit FROM tab_produtos_audit"));
        ASSERT_TRUE(a.next());
        EXPECT_EQ(a.value(0).toLongLong(), 11);
        EXPECT_EQ(Decimal::fromString(a.value(1).toString()), D(c.esperado));  // the row after the movement
        EXPECT_EQ(a.value(2).toString(), QStringLiteral("U"));
        EXPECT_EQ(a.value(3).toString(), QStringLiteral("LANÇAMENTO DE VENDA - Nº 345"));
        EXPECT_EQ(a.value(4).toString(), QStringLiteral("Vendas"));
        EXPECT_EQ(a.value(5).toInt(), 7);
        EXPECT_FALSE(a.next());
    }
}

// One unknown product makes the whole list fail. Product 1 is valid, yet its movement must vanish
// too, since EEstoque leaves EmTransacao and the transaction is rolled back.
TEST_F(Estoque, ProdutoInexistenteFalhaOLancamentoERollbackNaoDeixaNada)
{
    produto(1, QStringLiteral("10"));
    ServicoEstoque s(bancoEstoque(), sessaoEstoque());
    const Configuracao cfg;
    std::vector<ItemBaixa> itens(2);
    itens[0].codigo = QStringLiteral("1");
    itens[0].quantidade = D("2");
    itens[1].codigo = QStringLiteral("999");
    itens[1].quantidade = D("1");
    EXPECT_THROW(funcoes::EmTransacao(bancoEstoque(), [&] { BaixaEstoqueLista(s, cfg, 1, QDate::currentDate(), itens); }),
                 EEstoque);
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));
    EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM produtos_estoque")), 0);
    EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM tab_produtos_audit")), 0);
    // A depth of 0 shows that the failed call closed its own transaction. Were one left open, the
    // next EmTransacao on this shared connection would start inside it.
    EXPECT_EQ(funcoes::ProfundidadeTransacao(bancoEstoque()), 0);

    // a code that is not a number is refused the same way
    EXPECT_THROW(funcoes::EmTransacao(bancoEstoque(), [&] {
                     // A code with a fraction is rejected with EEstoque, not cut down to 12.
                     BaixaEstoqueProduto(s, cfg, QStringLiteral("12.5"), QStringLiteral("0"), D("1"), true, 1,
                                         QDate::currentDate(), QStringLiteral("V"), QStringLiteral("x"));
                 }),
                 EEstoque);
}

// A size or colour of 0 in an item addresses the cell where that column is NULL. So {901, 902}
// takes 4 to 3 and {0, 0} takes 6 to 3.5, while the cell with size 901 and no colour keeps its 3.
TEST_F(Estoque, GradeELoteBaixamACelulaEnderecada)
{
    produto(5, QStringLiteral("10"));
    // SetUp does not empty these two tables, so the rows may exist from an earlier run, and ON
    // CONFLICT lets the insert pass in that case.
    ExecuteSQL(QStringLiteral("INSERT INTO tamanhos (codigo, nome) VALUES (901, 'P') ON CONFLICT DO NOTHING;"
                              "INSERT INTO cores (codigo, nome) VALUES (902, 'AZUL') ON CONFLICT DO NOTHING"),
               bancoEstoque());
    ExecuteSQL(QStringLiteral("INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES "
                              "(5, 901, 902, 4), (5, NULL, NULL, 6), (5, 901, NULL, 3)"),
               bancoEstoque());
    ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (pk, codigo_produto, lote, qtd) VALUES (71, 5, 'A', 8), "
                              "(72, 5, 'B', 2)"),
               bancoEstoque());
    Configuracao desligado;
    desligado.baixarEstoque = false;  // the cells move even so
    ServicoEstoque s(bancoEstoque(), sessaoEstoque());
    std::vector<ItemBaixa> itens(1);
    itens[0].codigo = QStringLiteral("5");
    itens[0].quantidade = D("3");
    // What leaves each cell is the amount in its own entry, not the item's quantity of 3. The
    // batch below works the same way and is found by its pk.
    itens[0].grade = {{901, 902, D("1")}, {0, 0, D("2.5")}};
    itens[0].lotes = {{71, D("3")}};
    funcoes::EmTransacao(bancoEstoque(), [&] { BaixaEstoqueLista(s, desligado, 1, QDate::currentDate(), itens); });
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_tamanho = 901 AND codigo_cor = 902")), D("3"));
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_tamanho IS NULL")), D("3.5"));
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_tamanho = 901 AND codigo_cor IS NULL")), D("3"));
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT qtd FROM produto_lote WHERE pk = 71")), D("5"));
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT qtd FROM produto_lote WHERE pk = 72")), D("2"));
    // The product's own stock stays at 10 because baixarEstoque is false, which holds back this
    // total but not the grid and batch quantities.
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 5")), D("10"));
}

// The list is posted by ascending product code, not in the order given. Sales that lock the same
// products then lock them in the same order, so two stations do not wait on each other in a
// circle.
TEST_F(Estoque, ListaEmOrdemDeCodigo)
{
    for (int c : {3, 1, 2}) produto(c, QStringLiteral("10"));
    ServicoEstoque s(bancoEstoque(), sessaoEstoque());
    std::vector<ItemBaixa> itens;
    for (const char* c : {"3", "1", "2", "1"}) {
        ItemBaixa it;
        it.codigo = QString::fromLatin1(c);
        it.quantidade = D("1");
        // The size is read before the push, so the reason holds the item's position in the input:
        // code 3 is "item 0" and the two entries of code 1 are "item 1" and "item 3".
        it.motivo = QStringLiteral("item %1").arg(itens.size());
        itens.push_back(it);
    }
    funcoes::EmTransacao(bancoEstoque(), [&] { BaixaEstoqueLista(s, Configuracao(), 9, QDate::currentDate(), itens); });
    QSqlQuery q(bancoEstoque());
    funcoes::Executa(q, QStringLiteral("SELECT codigo_produto, motivo, qtd_nova FROM produtos_estoque ORDER BY lancamento"));
    QStringList visto;
    while (q.next()) visto << q.value(0).toString() + u':' + q.value(1).toString() + u':' + q.value(2).toString();
    // Both entries of product 1 come first and keep their input order, item 1 before item 3. The
    // second starts from the stock the first left: 10 to 9, then 9 to 8.
    EXPECT_EQ(visto.join(u' ').toStdString(), "1:item 1:9 1:item 3:8 2:item 2:9 3:item 0:9");
}

// A posting's list costs one round trip whatever its length: every product's, cell's and batch's
// statement travels together (the movement's preparation, the first time, too), and what each
// writes is what it wrote one by one: each history row chains from the one before, each audit
// copy holds the product as its movement left it.
TEST_F(Estoque, ListaNumaViagemComOMesmoQueUmAUm)
{
    for (int c : {3, 1, 2}) produto(c, QStringLiteral("10"));
    // The grid row names no size or colour, so both are NULL and the {0, 0} entry set further down
    // is the one that reaches it.
    ExecuteSQL(QStringLiteral("INSERT INTO produto_grade (codigo_produto, qtd) VALUES (3, 4);"
                              "INSERT INTO produto_lote (pk, codigo_produto, lote, qtd) VALUES (81, 2, 'A', 5)"),
               bancoEstoque());
    ServicoEstoque s(bancoEstoque(), sessaoEstoque());
    std::vector<ItemBaixa> itens;
    for (const char* c : {"3", "1", "2", "1"}) {
        ItemBaixa it;
        it.codigo = QString::fromLatin1(c);
        it.quantidade = D("1");
        it.motivo = QStringLiteral("item %1").arg(itens.size());
        itens.push_back(it);
    }
    // The indexes are input positions: itens[0] is product 3, which owns the grid cell, and
    // itens[2] is product 2, which owns batch 81.
    itens[0].grade = {{0, 0, D("1")}};
    itens[2].lotes = {{81, D("2")}};
    // Code -1 matches no product, so no audit row is written, as the four entries checked at the
    // end confirm. Without this call, finding out the columns could add a trip to the count.
    CopiaAuditoria(bancoEstoque(), sessaoEstoque(), -1, QStringLiteral("U"), QString());  // the copy's columns known
    int n = 0;
    funcoes::EmTransacao(bancoEstoque(), [&] {
        // The trips are counted inside the transaction, so opening and committing it stay out of
        // the number.
        n = qvrtest::Viagens(bancoEstoque(), [&] { BaixaEstoqueLista(s, Configuracao(), 9, QDate::currentDate(), itens); });
    });
    EXPECT_EQ(n, 1);
    QSqlQuery q(bancoEstoque());
    funcoes::Executa(q, QStringLiteral("SELECT codigo_produto, motivo, qtd_antiga, qtd_nova FROM produtos_estoque ORDER BY "
                                       "lancamento"));
    QStringList visto;
    while (q.next())
        visto << q.value(0).toString() + u':' + q.value(1).toString() + u':' + q.value(2).toString() + u'>' +
                     q.value(3).toString();
    EXPECT_EQ(visto.join(u' ').toStdString(), "1:item 1:10>9 1:item 3:9>8 2:item 2:10>9 3:item 0:10>9");
    // The cast to numeric(10, 0) drops the decimals so the text is just "9" or "8". Ordering by
    // id_audit shows the copies in the order they were written, and product 1 appears first with
    // 9, then with 8.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(codigo || '=' || estoque::numeric(10, 0), ' ' ORDER BY "
                                               "id_audit) FROM tab_produtos_audit"),
                                {}, bancoEstoque())
                  .toString()
                  .toStdString(),
              "1=9 1=8 2=9 3=9");
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT qtd FROM produto_grade WHERE codigo_produto = 3")), D("3"));
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT qtd FROM produto_lote WHERE pk = 81")), D("3"));
}

// A lot stops at its first failing statement: the error with its state reaches the caller, the
// statements after it are not run, and a statement whose preparation travelled in the failed trip
// is prepared again when next used.
TEST_F(Estoque, LoteParaNoPrimeiroErro)
{
    produto(1, QStringLiteral("10"));
    // The same text is used three times below: in the lot that fails, in the lot that works and in
    // the direct call. It has to stay identical, as the test is about reusing one prepared
    // statement.
    const QString preparada = QStringLiteral("UPDATE produtos SET estoque = estoque + $1::numeric WHERE codigo = 1 RETURNING estoque");
    QString estado;
    QStringList vistos;
    funcoes::AbreTransaction(bancoEstoque());
    try {
        pgdireto::Lote l(bancoEstoque());
        // This update itself succeeds, yet its callback must not run: vistos stays empty because a
        // later statement of the same lot fails.
        l.Adicionar(QStringLiteral("UPDATE produtos SET estoque = 20 WHERE codigo = 1"), {},
                    [&](const pgdireto::Resultado& r) { vistos << QString::number(r.afetadas); });
        // Parameters travel as text and are cast in the SQL. The "0" becomes the integer divisor,
        // and PostgreSQL reports division by zero as state 22012.
        l.Adicionar(QStringLiteral("SELECT 1 / $1::integer"), {QStringLiteral("0")});
        l.AdicionarPreparado(preparada, {QStringLiteral("5")});
        l.Enviar();
    } catch (const EDatabaseError& e) {
        estado = e.SqlState();
    }
    // After an error PostgreSQL refuses further commands in the transaction until it is rolled
    // back, so this has to come before the next query. It also undoes the update to 20, which is
    // why the stock reads 10 again.
    funcoes::CancelaTransaction(bancoEstoque());
    EXPECT_EQ(estado, QStringLiteral("22012"));
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("10"));
    // outside a transaction a trip commits as one; the prepared statement runs
    pgdireto::Lote l(bancoEstoque());
    Decimal depois;
    // The callback writes to depois by reference when Enviar delivers the results, so depois must
    // outlive the lot's sending. Cells are optionals, with no value for NULL, hence the
    // dereference.
    l.AdicionarPreparado(preparada, {QStringLiteral("5")},
                         [&](const pgdireto::Resultado& r) { depois = Decimal::fromString(*r.linhas[0][0]); });
    l.Adicionar(QStringLiteral("UPDATE produtos SET estoque = estoque * 2 WHERE codigo = 1"));
    EXPECT_EQ(qvrtest::Viagens(bancoEstoque(), [&] { l.Enviar(); }), 1);
    // The figures follow the order of the statements: 10 + 5 returns 15, doubling gives 30, and
    // the direct call below adds 1 and returns 31.
    EXPECT_EQ(depois, D("15"));
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")), D("30"));
    // This result is the server's own text, so the five decimals of the column show up in the
    // string.
    EXPECT_EQ(pgdireto::ExecutaPreparado(bancoEstoque(), preparada, {QStringLiteral("1")}).linhas[0][0].value_or(QString()),
              QStringLiteral("31.00000"));
}

// A lot sent right after a value read through the SQL layer (its query read row by row) gets every
// row of each of its statements, the first one's included.
TEST_F(Estoque, LoteDepoisDeUmaConsultaDaCamadaSql)
{
    QSqlDatabase db = bancoEstoque();
    // Simple and prepared statements are added through different methods, so each is tried right
    // after a query of the SQL layer.
    for (const bool preparada : {false, true}) {
        SCOPED_TRACE(preparada ? "preparada" : "simples");
        // a value read and the query left behind, as a form reads a count
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM generate_series(1, 3)"), {}, db).toInt(), 3);
        std::vector<size_t> linhas;
        pgdireto::Lote l(db);
        // The parameter sets the number of rows, 4 and then 2. With different sizes, a lost first
        // row or two swapped results would show up in linhas.
        const QString sql = QStringLiteral("SELECT g FROM generate_series(1, $1::integer) g");
        const auto anotar = [&](const pgdireto::Resultado& r) { linhas.push_back(r.linhas.size()); };
        if (preparada) {
            l.AdicionarPreparado(sql, {QStringLiteral("4")}, anotar);
            l.AdicionarPreparado(sql, {QStringLiteral("2")}, anotar);
        } else {
            l.Adicionar(sql, {QStringLiteral("4")}, anotar);
            l.Adicionar(sql, {QStringLiteral("2")}, anotar);
        }
        l.Enviar();
        EXPECT_EQ(linhas, (std::vector<size_t>{4, 2}));
    }
}

// A statement prepared for the connection's life over "SELECT *" still runs after its table gained a
// column (prepared again, with the new column); inside a transaction the error reaches the caller.
TEST_F(Estoque, PreparadaSobreviveAUmaColunaNova)
{
    QSqlDatabase db = bancoEstoque();
    funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE preparada_colunas (a integer); INSERT INTO preparada_colunas VALUES (1)"), db);
    const QString sql = QStringLiteral("SELECT * FROM preparada_colunas WHERE a = $1::integer");
    // This first run prepares the statement while the table has one column.
    EXPECT_EQ(pgdireto::ExecutaPreparado(db, sql, {QStringLiteral("1")}).colunas.size(), 1u);
    funcoes::ExecuteSQL(QStringLiteral("ALTER TABLE preparada_colunas ADD COLUMN b integer"), db);
    // Adding a column changes the result of SELECT *, and PostgreSQL rejects the old prepared
    // statement with state 0A000. Outside a transaction the call recovers by itself and returns
    // both columns.
    EXPECT_EQ(pgdireto::ExecutaPreparado(db, sql, {QStringLiteral("1")}).colunas.size(), 2u);
    funcoes::ExecuteSQL(QStringLiteral("ALTER TABLE preparada_colunas ADD COLUMN c integer"), db);
    QString estado;
    // Inside a transaction the same error has already aborted it, so repeating the statement could
    // not work. The caller receives 0A000 and has to roll back, after which the next call returns
    // three columns.
    funcoes::AbreTransaction(db);
    try {
        pgdireto::ExecutaPreparado(db, sql, {QStringLiteral("1")});
    } catch (const EDatabaseError& e) {
        estado = e.SqlState();
    }
    funcoes::CancelaTransaction(db);
    EXPECT_EQ(estado, QStringLiteral("0A000"));
    EXPECT_EQ(pgdireto::ExecutaPreparado(db, sql, {QStringLiteral("1")}).colunas.size(), 3u);
    // SetUp knows nothing of this table, and a leftover would make the plain CREATE TABLE fail on
    // the next run.
    funcoes::ExecuteSQL(QStringLiteral("DROP TABLE preparada_colunas"), db);
}

// Definir receives the stock the user saw as well as the new one, and writes only if the first
// still matches the table. Otherwise it raises EEstoqueAlterado, which carries the present value.
TEST_F(Estoque, DefinirEhComparaETroca)
{
    produto(8, QStringLiteral("10"));
    ServicoEstoque s(bancoEstoque(), sessaoEstoque());
    // the user saw 10; meanwhile another station sells 2
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra"));
    {
        // The sale commits on a second connection, as another station would do it, taking 10 down
        // to 8 before the first Definir runs.
        ServicoEstoque venda(outra, sessaoEstoque());
        funcoes::EmTransacao(outra, [&] {
            BaixaEstoqueProduto(venda, Configuracao(), QStringLiteral("8"), QStringLiteral("0"), D("2"), true, 1,
                                QDate::currentDate(), QStringLiteral("V"), QStringLiteral("venda"));
        });
    }
    try {
        // Expects 10 but finds 8, so the 12 is refused and the sale of 2 is kept. Had it been
        // written, those 2 units would have come back into stock.
        funcoes::EmTransacao(bancoEstoque(), [&] { s.Definir(8, D("10"), D("12"), QStringLiteral("Alterado")); });
        ADD_FAILURE() << "stock that moved was overwritten";
    } catch (const EEstoqueAlterado& e) {
        EXPECT_EQ(e.Atual(), D("8"));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("agora é 8"))) << e.what();
    }
    EXPECT_EQ(decimalSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 8")), D("8"));
    // The lambda is called at once so that r can be const, and x brings the result out of the
    // transaction's own lambda. Expecting 8 now matches, so the change goes through.
    const Resultado r = [&] {
        Resultado x;
        funcoes::EmTransacao(bancoEstoque(), [&] {
            x = s.Definir(8, D("8"), D("12"), QStringLiteral("Alterado - Tinha 8 alterou para 12"), QStringLiteral("contagem"));
        });
        return x;
    }();
    EXPECT_EQ(r.anterior, D("8"));
    EXPECT_EQ(r.novo, D("12"));
    EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM produtos_estoque WHERE qtd_antiga = 8 AND qtd_nova = 12 AND "
                                    "justificativa = 'contagem'")),
              1);
    // An unknown product is an EEstoque, even when no transaction was opened around the call.
    EXPECT_THROW(s.Definir(404, D("1"), D("2"), QStringLiteral("x")), EEstoque);
    outra.close();
}

// Each station's row of the sale settings decides whether the postings take the stock down; a station
// without a row, or with the value unset, keeps taking it down.
TEST_F(Estoque, BaixarEstoqueLidoDaLinhaDaEstacao)
{
    // Station 4 is deleted and not inserted again, which makes it the case without a row. Station
    // 3 has a row whose value is NULL. Both must read as true.
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao IN (1, 2, 3, 4);"
                              "INSERT INTO parametros_venda (estacao, baixar_estoque) VALUES (1, false), (2, true), (3, NULL)"),
               bancoEstoque());
    const struct {
        int estacao;
        bool baixar;
    } casos[] = {{1, false}, {2, true}, {3, true}, {4, true}};
    for (const auto& c : casos) EXPECT_EQ(LerConfiguracao(bancoEstoque(), c.estacao).baixarEstoque, c.baixar) << c.estacao;
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao IN (1, 2, 3)"), bancoEstoque());
}

// With the check on, UN, PCT and PAR accept whole quantities only, while KG and an empty unit
// accept fractions. A negative whole quantity such as -2 passes.
TEST_F(Estoque, ValidaQtdUnidadeMedida)
{
    platform::ScriptedMessageBox caixas;
    Configuracao ligado;
    ligado.validarQtdUnidadeMedida = true;
    // The two PCT cases mark the upper limit: 2147483647, the largest 32-bit signed integer, is
    // accepted, and 2147483648 is refused although it is whole.
    struct Caso {
        const char* un;
        const char* qtd;
        bool ok;
    } casos[] = {
        {"UN", "1.5", false}, {"UN", "3", true},  {"UN", "-2", true},   {"KG", "1.5", true},
        {"PCT", "2147483648", false}, {"PCT", "2147483647", true}, {"", "0.5", true}, {"PAR", "0.1", false},
    };
    for (const Caso& c : casos) {
        caixas.clear();
        EXPECT_EQ(ValidaQtdUnidadeMedida(ligado, QString::fromLatin1(c.un), D(c.qtd)), c.ok) << c.un << " " << c.qtd;
        EXPECT_EQ(caixas.count(), c.ok ? 0 : 1);
        // The check is off in a default Configuracao, so the quantities refused above are accepted
        // here.
        EXPECT_TRUE(ValidaQtdUnidadeMedida(Configuracao(), QString::fromLatin1(c.un), D(c.qtd)));
    }
    // The boxes are cleared at the start of each case, so this reads the one raised by the last
    // case, PAR with 0.1. A case added at the end has to be a refused one, or there is no box to
    // read.
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("Quantidade não permitida para unidade de medida do produto selecionado, verifique."));
}

// The refusal goes to the interlocutor the caller hands, as a warning, and no box is raised.
TEST(EstoqueInterlocutor, ValidaQtdUnidadeMedidaDizAQuemChamou)
{
    Configuracao ligado;
    ligado.validarQtdUnidadeMedida = true;
    struct Caso {
        const char* un;
        const char* qtd;
        bool ok;
    } casos[] = {{"UN", "1.5", false}, {"UN", "3", true}, {"KG", "1.5", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.un);
        // A new interlocutor for each case keeps the messages of one from being counted in the
        // next.
        platform::InterlocutorRoteiro quem;
        EXPECT_EQ(ValidaQtdUnidadeMedida(ligado, QString::fromLatin1(c.un), D(c.qtd), quem), c.ok);
        if (c.ok) {
            EXPECT_TRUE(quem.falas().empty());
        } else {
            // The assertion stops the test when the count is wrong, before falas()[0] is read.
            ASSERT_EQ(quem.falas().size(), 1u);
            EXPECT_EQ(quem.falas()[0].tipo, platform::Interlocutor::Tipo::Alerta);
            EXPECT_EQ(quem.falas()[0].texto,
                      QStringLiteral("Quantidade não permitida para unidade de medida do produto selecionado, verifique."));
        }
    }
}

TEST_F(Estoque, AuditoriaFeitaPelaMigracaoNuncaPelaEstacao)
{
    // The table is renamed rather than dropped, so it can be put back as it was for the tests that
    // follow.
    produto(2, QStringLiteral("1"));
    // the migration made the copy; a database that lacks it says what to run and makes nothing
    qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE tab_produtos_audit RENAME TO tab_produtos_audit_fora"),
                               bancoEstoque());
    try {
        ServicoEstoque::PrepararAuditoria(bancoEstoque());
        ADD_FAILURE() << "a auditoria faltando passou";
    } catch (const EEstoque& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("tab_produtos_audit não existe"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("qvr-migrate"))) << e.Message().toStdString();
    }
    // Checks that the failed preparation did not quietly create the table under its usual name.
    EXPECT_FALSE(funcoes::TabelaExiste(QStringLiteral("tab_produtos_audit"), bancoEstoque()));
    // The name has to be restored before the posting below, which writes its audit copy there.
    qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE tab_produtos_audit_fora RENAME TO tab_produtos_audit"),
                               bancoEstoque());
    ServicoEstoque::PrepararAuditoria(bancoEstoque());
    ServicoEstoque s(bancoEstoque(), sessaoEstoque());
    funcoes::EmTransacao(bancoEstoque(), [&] {
        BaixaEstoqueProduto(s, Configuracao(), QStringLiteral("2"), QStringLiteral("0"), D("1"), true, 1,
                            QDate::currentDate(), QStringLiteral("V"), QStringLiteral("x"));
    });
    EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM tab_produtos_audit WHERE codigo = 2")), 1);
}

// Four stations post random movements of a few products at once: every committed movement leaves
// exactly its stock change and one history row, and each product's history is a chain.
TEST_F(Estoque, QuatroEstacoesConcorrentes)
{
    const int kProdutos = 3;
    for (int c = 1; c <= kProdutos; ++c) produto(c, QStringLiteral("1000"));
    std::atomic<int> erros{0};
    // Each thread writes only to its own slot t, and both vectors have their full size before the
    // threads start, so no lock is needed. The main thread reads them after the joins.
    std::vector<std::map<int, Decimal>> somas(4);
    std::vector<int> movimentos(4, 0);
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([t, &erros, &somas, &movimentos] {
            // Qt allows a connection to be used only in the thread that created it, so each thread
            // opens its own under its own name.
            const QString nome = QStringLiteral("estacao%1").arg(t);
            {
                QSqlDatabase db = qvrtest::openConnection(nome);
                ServicoEstoque s(db, Sessao{QStringLiteral("CAIXA %1").arg(t), t, QStringLiteral("Vendas")});
                // Fixed seeds, 1234 to 1237, give each station the same sales on every run. Only
                // the way the four interleave changes.
                QRandomGenerator rnd(1234 + t);
                for (int venda = 0; venda < 40; ++venda) {
                    std::vector<ItemBaixa> itens;
                    const int n = 1 + rnd.bounded(3);
                    for (int i = 0; i < n; ++i) {
                        ItemBaixa it;
                        // The draw can repeat a code within a sale, so one product may move two or
                        // three times in a single list.
                        it.codigo = QString::number(1 + rnd.bounded(kProdutos));
                        // The draw runs from -200 to 499, which is -2.00 to 4.99: 125 becomes
                        // 1.25. The cast comes before the product because 499 * 10000000 does not
                        // fit in 32 bits.
                        it.quantidade = Decimal::fromRaw(static_cast<__int128>(rnd.bounded(-200, 500)) * 10000000);  // x.yz
                        it.motivo = QStringLiteral("VENDA %1-%2").arg(t).arg(venda);
                        itens.push_back(it);
                    }
                    try {
                        funcoes::EmTransacao(
                            db, [&] { BaixaEstoqueLista(s, Configuracao(), venda, QDate::currentDate(), itens); }, 200);
                        // Added only after EmTransacao returns, so a sale that was rolled back
                        // counts neither in the sums nor in the number of movements.
                        for (const ItemBaixa& it : itens) somas[t][it.codigo.toInt()] += it.quantidade;
                        movimentos[t] += n;
                    } catch (const std::exception& e) {
                        ++erros;
                    }
                }
                db.close();
            }
            // The inner block ends first, so db and the service holding it are gone by now. Qt
            // warns that a connection is still in use if handles remain when it is removed.
            QSqlDatabase::removeDatabase(nome);
        });
    for (auto& t : ts) t.join();
    EXPECT_EQ(erros.load(), 0);
    int total = 0;
    for (int m : movimentos) total += m;
    // One history row and one audit copy per item: a sale of three items adds three of each, even
    // when two are of the same product.
    EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM produtos_estoque")), total);
    EXPECT_EQ(contarEstoque(QStringLiteral("SELECT count(*) FROM tab_produtos_audit")), total);
    for (int c = 1; c <= kProdutos; ++c) {
        Decimal saiu;
        // A station may not have drawn this product at all, hence the find in place of an index,
        // which a const map does not offer.
        for (const auto& m : somas) {
            auto it = m.find(c);
            if (it != m.end()) saiu += it->second;
        }
        EXPECT_EQ(decimalSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = %1").arg(c)),
                  D("1000") - saiu) << c;
        QSqlQuery q(bancoEstoque());
        funcoes::Executa(q, QStringLiteral("SELECT qtd_antiga, qtd_nova FROM produtos_estoque WHERE codigo_produto = %1 "
                                           "ORDER BY lancamento").arg(c));
        // Starting at 1000, each row's old quantity must equal the new quantity of the row before.
        // A movement based on an outdated stock would break the chain, even if the final total
        // happened to match.
        Decimal anterior = D("1000");
        while (q.next()) {
            EXPECT_EQ(Decimal::fromString(q.value(0).toString()), anterior) << "produto " << c;
            anterior = Decimal::fromString(q.value(1).toString());
        }
        EXPECT_EQ(anterior, D("1000") - saiu);
    }
}

}  // namespace
