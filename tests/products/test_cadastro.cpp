// The registry's rules headless against the migrated database: codes, references, save, deletion,
// duplicate, kits, grade and batches.
#include "products/cadastro.h"
#include "support/valores.h"
#include "products/complementos.h"
#include "products/foto.h"
#include "products/grade.h"
#include "products/kits.h"
#include "products/paginas_cadastro.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace cadastro;
using UFuncoesProdutos::ServicoEstoque;
using UFuncoesProdutos::Sessao;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

// The handle is looked up by connection name on every call, so it works only after SetUpTestSuite
// has opened "cadastro". Qt ties a connection to the thread that made it, so threads started by a
// test need their own.
QSqlDatabase bancoCadastro() { return QSqlDatabase::database(QStringLiteral("cadastro")); }
Sessao sessaoCadastro() { return Sessao{QStringLiteral("JOSE"), 3, QStringLiteral("Cadastro de produtos")}; }
// A value that does not convert to a number reads as 0, so this is meant for count(*) queries,
// which always give a row.
int contarCadastro(const QString& sql) { return ValorSQL(sql, {}, bancoCadastro()).toInt(); }
// Goes through the value's text rather than a double, so that 58.33 or 20.4 can be compared
// exactly. NULL comes back as a default Decimal().
Decimal decCadastro(const QString& sql)
{
    const QVariant v = ValorSQL(sql, {}, bancoCadastro());
    return v.isNull() ? Decimal() : Decimal::fromString(v.toString());
}

// One connection serves the whole suite and the product tables are emptied before each test, so
// the tests may reuse fixed codes such as 50 or 70. Nothing is cleaned up after a test. Tables
// that SetUp does not name (fornecedores, tamanhos, cores, nome_tabela_preco) keep their rows,
// which is why the tests insert there with ON CONFLICT DO NOTHING or NOT EXISTS.
class Cadastro : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("cadastro"));
        // Runs once, right after the connection opens and before any test empties or counts
        // tab_produtos_audit.
        ServicoEstoque::PrepararAuditoria(db);
    }
    void SetUp() override
    {
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoCadastro());
        // The dependent rows go first and produtos last: a batch row, for one, keeps its product
        // from being deleted. Starting with no products also matters to the numbering tests, which
        // expect particular codes.
        ExecuteSQL(QStringLiteral("DELETE FROM produtos_kit; DELETE FROM produto_grade; DELETE FROM produto_lote;"
                                  "DELETE FROM produtos_estoque; DELETE FROM vendas2;"
                                  "DELETE FROM entrad2; DELETE FROM produtos"),
                   bancoCadastro());
    }
    // Inserts with plain SQL instead of GravarProduto, so the test picks the code itself and no
    // audit row appears. Amounts travel as text and are cast to NUMERIC by the server, which keeps
    // them exact. Type "K" makes the product a kit.
    void produto(qint64 c, const char* estoque = "0", const char* custo = "1", const char* tipo = "P")
    {
        ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, tipo, data_cadastro) VALUES "
                                  "(:c, :n, 'UN', CAST(:e AS NUMERIC), CAST(:k AS NUMERIC), :t, DATE '2020-01-02')"),
                   {{":c", c}, {":n", QStringLiteral("PRODUTO %1").arg(c)}, {":e", QString::fromLatin1(estoque)},
                    {":k", QString::fromLatin1(custo)}, {":t", QString::fromLatin1(tipo)}},
                   bancoCadastro());
    }
    // The smallest new product: a name and a cost of 2. The code is left unset, so GravarProduto
    // has to choose one; a test that wants a given code sets g.codigo afterwards.
    Gravacao inclusao(const char* nome)
    {
        Gravacao g;
        g.colunas = {{QStringLiteral("nome"), QString::fromLatin1(nome)}, {QStringLiteral("custo"), QVariant::fromValue(D("2"))}};
        return g;
    }
};

// With 1 to 6 taken the next code is 7. Once 5 is deleted, the lowest gap wins over the end of the
// list, so the following product gets 5 and not 8.
TEST_F(Cadastro, CodigoLivreMaisBaixoELacunas)
{
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    for (int c : {1, 2, 3, 4, 5, 6}) produto(c);
    EXPECT_EQ(GravarProduto(s, ParametrosCadastro(), inclusao("NOVO")).codigo, 7);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo = 5"), bancoCadastro());
    EXPECT_EQ(GravarProduto(s, ParametrosCadastro(), inclusao("OUTRO")).codigo, 5);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 5"), {}, bancoCadastro()).toString(),
              QStringLiteral("OUTRO"));
    // The setup insert of code 5 and its plain DELETE write no such row, so the single 'I' row
    // comes from the save through GravarProduto.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM tab_produtos_audit WHERE codigo = 5 AND acao_audit = 'I' AND "
                                    "detalhe_audit = 'NOVO PRODUTO'")), 1);
    // A code given by the caller is taken as it is: if it is in use the save is refused, not moved
    // to a free code.
    Gravacao g = inclusao("REPETIDO");
    g.codigo = 3;
    EXPECT_THROW(GravarProduto(s, ParametrosCadastro(), g), ECadastro);
}

// A shop numbering from 101: the next code is 107, not 1; a gap inside its numbering is reused.
TEST_F(Cadastro, CodigoSegueANumeracaoDaLoja)
{
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    // The six codes start at 101, so the free codes 1 to 100 lie outside the numbering and must
    // not be offered.
    for (int c : {101, 102, 103, 104, 105, 106}) produto(c);
    produto(7891234567895);  // a bar code as code is no part of the numbering
    EXPECT_EQ(GravarProduto(s, ParametrosCadastro(), inclusao("NOVO")).codigo, 107);
    // With 101 to 107 in use but for 103, the gap is filled before 108 is considered.
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo = 103"), bancoCadastro());
    EXPECT_EQ(GravarProduto(s, ParametrosCadastro(), inclusao("OUTRO")).codigo, 103);
}

// Four threads save at once from an empty table, each as a station with its own connection. Codes
// and references must come out without repeats, gaps or errors, which holds only if choosing a
// code and inserting the row cannot interleave between stations.
TEST_F(Cadastro, DuasEstacoesIncluemAoMesmoTempo)
{
    // Each thread writes only its own element and the vector never grows, so no lock is needed. A
    // thread that fails leaves its 0, which the comparison with 1 to 4 would show.
    std::vector<qint64> codigos(4, 0);
    std::atomic<int> erros{0};
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([t, &codigos, &erros] {
            // The name must differ for each thread, since adding a Qt connection under a name
            // already in use replaces the earlier one.
            const QString nome = QStringLiteral("est%1").arg(t);
            {
                // Opened inside the thread and inside this inner block: the handle has to be
                // destroyed before removeDatabase runs below.
                QSqlDatabase db = qvrtest::openConnection(nome);
                try {
                    ServicoEstoque s(db, sessaoCadastro());
                    Gravacao g;
                    g.colunas = {{QStringLiteral("nome"), QStringLiteral("EST %1").arg(t)}};
                    ParametrosCadastro p;
                    p.gerarReferencia = true;
                    codigos[t] = GravarProduto(s, p, g).codigo;
                } catch (const std::exception& e) {
                    // An exception leaving a thread's function would end the whole program, so it
                    // is turned into a test failure here.
                    ADD_FAILURE() << e.what();
                    ++erros;
                }
                db.close();
            }
            // The block above has ended, so no handle or service still holds the connection. Qt
            // warns and leaves queries unusable when a connection is removed while in use.
            QSqlDatabase::removeDatabase(nome);
        });
    // All threads are joined before codigos is read; joining also makes their writes visible here.
    for (auto& t : ts) t.join();
    EXPECT_EQ(erros.load(), 0);
    // Which station gets which code depends on timing, so only the sorted set can be compared.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<qint64>{1, 2, 3, 4}));
    // Two stations that took the same last reference would show here as fewer than four distinct
    // values. The highest, AAAE, shows how far the sequence moved for four products.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(DISTINCT referencia1) FROM produtos")), 4);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT max(referencia1) FROM produtos"), {}, bancoCadastro()).toString(),
              QStringLiteral("AAAE"));
}

// The server stores a new product but its commit's answer is lost on the way: the save reads it
// back and gives its code, so the clerk does not save it again under the next code.
TEST_F(Cadastro, InclusaoComRespostaDoCommitPerdida)
{
    produto(1);
    qvrtest::ProxyCommit proxy;
    // The callback's connection runs through the proxy, while the check after it uses the direct
    // one and so sees what the server really kept.
    proxy.ComConexao(QStringLiteral("cadastro_proxy"), [&](QSqlDatabase rede) {
        ServicoEstoque s(rede, sessaoCadastro());
        // Armed right before the save, so that the commit cut is the save's own.
        proxy.CortarProximoCommit();
        ResultadoGravacao r;
        // r is declared outside the macro so that its code can be checked below.
        EXPECT_NO_THROW(r = GravarProduto(s, ParametrosCadastro(), inclusao("PARAFUSO PELA REDE")));
        // Without this the test could pass with no answer ever lost.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(r.codigo, 2);
    });
    // One row with code 2: the product was neither lost nor stored a second time.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos WHERE nome = 'PARAFUSO PELA REDE' AND codigo = 2")), 1);
}

// A kit's new component, a size and colour's quantity added to its cell and a new batch (and a cell
// altered and deleted, a product and a batch deleted): the server commits each, its answer is lost on
// the way. Each is told done, so the clerk, who types again what was told failed, does not count it
// twice (the kit's price, the cell's and the batches' stock), nor looks for what is gone.
TEST_F(Cadastro, InclusoesCujaRespostaDoCommitSePerdeNaoContamDuasVezes)
{
    // Product 50 is the kit and 51 its component, 70 holds the grade, 80 and 81 the batches, 82
    // and 83 the lists, and 84 is deleted. The cases run in the order of the table and some build
    // on earlier ones, so they cannot be reordered freely.
    produto(50, "0", "1", "K");
    produto(51, "0", "5");
    produto(70, "10");
    produto(80);
    produto(81);
    produto(82);
    produto(83);
    produto(84);
    ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (501, 'DISTRIBUIDORA') ON CONFLICT DO NOTHING;"
                              "INSERT INTO nome_tabela_preco (nome) SELECT 'ATACADO' WHERE NOT EXISTS (SELECT 1 FROM "
                              "nome_tabela_preco WHERE nome = 'ATACADO')"),
               bancoCadastro());
    // The component's cash price of 7.5 is what gives the kit its 15 below, for a quantity of 2.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 7.5, preco_prazo = 8 WHERE codigo = 51;"
                              "INSERT INTO tamanhos (codigo, nome) VALUES (801, 'M') ON CONFLICT DO NOTHING;"
                              "INSERT INTO cores (codigo, nome) VALUES (802, 'AZUL') ON CONFLICT DO NOTHING"),
               bancoCadastro());
    // The cell starts at 3 over the direct connection. The case that adds 5 must then end at 8; if
    // the addition were counted twice it would be 13.
    ASSERT_TRUE(grade::IncluirCelula(bancoCadastro(), {70, 801, 802, D("3")}).has_value());
    // gravar does the write over the proxied connection; conferencia is a query giving one text
    // value, compared with esperado over the direct connection.
    struct Caso {
        const char* nome;
        std::function<void(QSqlDatabase)> gravar;
        const char* conferencia;
        const char* esperado;
        const char* corte = nullptr;  // the answer lost is the statement's holding this, not the commit's
    };
    const std::vector<Caso> casos{
        {"componente do kit",
         [](QSqlDatabase db) {
             // CarregaComponente takes product 51's data into c before the quantity is set.
             // Written once, the kit has 1 component and a price of 2 x 7.5 = 15; written twice it
             // would show "2 30".
             kits::Componente c;
             c.kit = 50;
             ASSERT_TRUE(kits::CarregaComponente(db, 51, c).isEmpty());
             c.qtd = D("2");
             ASSERT_TRUE(kits::GravarComponente(db, sessaoCadastro(), c).isEmpty());
             // The key must be known even though the commit's answer never came.
             EXPECT_GT(c.pk, 0);
         },
         "SELECT (SELECT count(*) FROM produtos_kit WHERE codigo_produto = 50) || ' ' || trim_scale(preco_vista) FROM produtos "
         "WHERE codigo = 50",
         "1 15"},
        {"quantidade somada à grade", [](QSqlDatabase db) { EXPECT_TRUE(grade::IncluirCelula(db, {70, 801, 802, D("5")})); },
         "SELECT count(*) || ' ' || trim_scale(sum(qtd)) FROM produto_grade WHERE codigo_produto = 70", "1 8"},
        // the cell altered (8 to 6) and then deleted: told done, not "Não é Possível ...", and the
        // stock moved once each (10, 8, 2)
        {"grade alterada",
         [](QSqlDatabase db) {
             ServicoEstoque s(db, sessaoCadastro());
             // Product 70 has a single cell, so its code alone finds the key. This read is no
             // commit and leaves the armed cut for the change that follows.
             const qint64 pk = ValorSQL(QStringLiteral("SELECT pk FROM produto_grade WHERE codigo_produto = 70"), {}, db).toLongLong();
             // Takes the quantity the caller saw, 8, and the new one, 6. The product's stock moves
             // by the difference, from 10 to 8; applied twice it would be 6.
             EXPECT_EQ(grade::AlterarCelula(s, pk, D("8"), D("6")), QString());
         },
         "SELECT string_agg(trim_scale(g.qtd)::text, ',') || ' ' || trim_scale(min(p.estoque)) FROM produto_grade g JOIN "
         "produtos p ON p.codigo = g.codigo_produto WHERE g.codigo_produto = 70",
         "6 8"},
        {"grade excluída",
         [](QSqlDatabase db) {
             ServicoEstoque s(db, sessaoCadastro());
             const qint64 pk = ValorSQL(QStringLiteral("SELECT pk FROM produto_grade WHERE codigo_produto = 70"), {}, db).toLongLong();
             // Deletes the cell of 6 left by the case before, so the stock goes from 8 to 2. An
             // empty text means done.
             EXPECT_EQ(grade::ExcluirCelula(s, pk), QString());
         },
         "SELECT (SELECT count(*) FROM produto_grade WHERE codigo_produto = 70) || ' ' || trim_scale(estoque) FROM produtos "
         "WHERE codigo = 70",
         "0 2"},
        {"lote novo",
         [](QSqlDatabase db) { paginas_cadastro::IncluirLote(db, {0, 80, QStringLiteral("L9"), QDate(2027, 1, 1), D("2")}); },
         "SELECT count(*) || ' ' || trim_scale(sum(qtd)) FROM produto_lote WHERE codigo_produto = 80", "1 2"},
        {"produto excluído",
         [](QSqlDatabase db) {
             ServicoEstoque s(db, sessaoCadastro());
             // Trying again after the lost answer would find no product 84, so the result has to
             // say excluido from the first call.
             const ResultadoExclusao r = ExcluirProduto(s, 84);
             EXPECT_TRUE(r.excluido) << r.mensagem.toStdString();
         },
         "SELECT count(*) FROM produtos WHERE codigo = 84", "0"},
        {"lote excluído",
         [](QSqlDatabase db) {
             // Finds batch L9, written by the "lote novo" case for the same product.
             const int pk = ValorSQL(QStringLiteral("SELECT pk FROM produto_lote WHERE codigo_produto = 80"), {}, db).toInt();
             EXPECT_EQ(grade::ExcluirLote(db, pk), QString());
         },
         "SELECT count(*) FROM produto_lote WHERE codigo_produto = 80", "0"},
        // the batch's statement answered by nobody: written once, whether it was kept or not
        {"lote novo, a resposta da instrução perdida",
         [](QSqlDatabase db) { paginas_cadastro::IncluirLote(db, {0, 81, QStringLiteral("L8"), QDate(2027, 1, 1), D("2")}); },
         "SELECT count(*) || ' ' || trim_scale(sum(qtd)) FROM produto_lote WHERE codigo_produto = 81", "1 2", "L8"},
        // rows that count nothing, but stand twice in the window's lists
        {"código do fornecedor",
         [](QSqlDatabase db) {
             EXPECT_GT(complementos::GravarCodigoFornecedor(db, {0, 82, 501, QStringLiteral("DISTRIBUIDORA"),
                                                                 QStringLiteral("XYZ-9")}),
                       0);
         },
         "SELECT count(*) FROM produto_fornecedor WHERE codigo_produto = 82", "1"},
        {"código do fornecedor, a resposta da instrução perdida",
         [](QSqlDatabase db) {
             // The returned key is not checked: when the statement's own answer is lost the call
             // may fail, and what counts is that one row stands in the end.
             complementos::GravarCodigoFornecedor(db, {0, 83, 501, QStringLiteral("DISTRIBUIDORA"), QStringLiteral("XYZ-8")});
         },
         "SELECT count(*) FROM produto_fornecedor WHERE codigo_produto = 83", "1", "XYZ-8"},
        {"preço da tabela",
         [](QSqlDatabase db) {
             // The leading 0 is the key of a row not yet saved. GravarPrecoTabela fills t.pk in
             // place and returns an empty text on success.
             complementos::PrecoTabela t{0, 82, QStringLiteral("ATACADO"), D("9.5"), D("1")};
             EXPECT_EQ(complementos::GravarPrecoTabela(db, t), QString());
             EXPECT_GT(t.pk, 0);
         },
         "SELECT count(*) || ' ' || trim_scale(sum(preco)) FROM tabela_preco_produtos WHERE codigo_produto = 82", "1 9.5"},
        {"conversão de unidade",
         [](QSqlDatabase db) {
             complementos::Conversao c;
             c.produto = 82;
             c.unEntrada = QStringLiteral("CX");
             c.un = QStringLiteral("UN");
             c.qtdEntrada = D("12");
             c.qtd = D("1");
             EXPECT_GT(complementos::GravarConversao(db, c), 0);
         },
         "SELECT count(*) FROM produtos_conversao_un WHERE codigo_produto = 82", "1"},
        {"foto da galeria",
         [](QSqlDatabase db) { EXPECT_EQ(foto::IncluirImagemGaleria(db, 82, QByteArray("FOTO-DA-GALERIA")), 1); },
         "SELECT count(*) FROM produtos_imagens WHERE codigo_produto = 82", "1"},
    };
    // Each case gets a new proxy, so the number of cuts checked below belongs to that case alone.
    for (const Caso& c : casos) {
        qvrtest::ProxyCommit proxy;
        bool dadoComoFeito = true;
        proxy.ComConexao(QStringLiteral("cadastro_proxy"), [&](QSqlDatabase rede) {
            // With corte set, the lost answer is that of the statement containing the text, so it
            // is not known whether the row was kept. Otherwise the server has committed and only
            // its answer is missing.
            if (c.corte) proxy.CortarRespostaCom(c.corte);
            else proxy.CortarProximoCommit();
            try {
                c.gravar(rede);
            } catch (const std::exception&) {
                // told failed, the clerk does it again once the connection is back
                dadoComoFeito = false;
                // The connection has to be restored before the second attempt. The ASSERT leaves
                // only this lambda; the checks after ComConexao still run.
                ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
                c.gravar(rede);
            }
            // Exactly one cut: it did take place, and a second attempt ran without another.
            EXPECT_EQ(proxy.Cortes(), 1) << c.nome;
            // A lost commit must not leave the connection counting an open transaction, or later
            // writes would be nested in it and not committed on their own.
            EXPECT_EQ(funcoes::ProfundidadeTransacao(rede), 0) << c.nome;
        });
        // A lost commit answer must be settled inside the call, with no exception. A lost
        // statement answer may be told as a failure, so there only the stored rows are judged.
        if (!c.corte) EXPECT_TRUE(dadoComoFeito) << c.nome;
        EXPECT_EQ(ValorSQL(QString::fromUtf8(c.conferencia), {}, bancoCadastro()).toString(), QString::fromLatin1(c.esperado))
            << c.nome;
    }
    // SetUp does not empty these four tables, so the rows of 82 and 83 would otherwise stay for
    // the tests that follow.
    ExecuteSQL(QStringLiteral("DELETE FROM produto_fornecedor WHERE codigo_produto IN (82, 83); DELETE FROM "
                              "tabela_preco_produtos WHERE codigo_produto = 82; DELETE FROM produtos_conversao_un WHERE "
                              "codigo_produto = 82; DELETE FROM produtos_imagens WHERE codigo_produto = 82"),
               bancoCadastro());
}

// ZZZZ is the last four-letter reference. The save must stop there instead of starting over or
// repeating it.
TEST_F(Cadastro, ReferenciaEsgotadaEhRecusada)
{
    produto(1);
    ExecuteSQL(QStringLiteral("UPDATE produtos SET referencia1 = 'ZZZZ'"), bancoCadastro());
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    ParametrosCadastro p;
    p.gerarReferencia = true;
    // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
    // reference reached.
    try {
        GravarProduto(s, p, inclusao("X"));
        ADD_FAILURE() << "ZZZZ was given again";
    } catch (const ECadastro& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ZZZZ")));
    }
    // Only the product from the setup remains, so the refused save inserted nothing.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos")), 1);
}

// A stock typed in the form is saved with the stock the form had opened with. The change from 10
// to 12 must reach the product and leave one history row with both quantities, the reason and the
// session's user.
TEST_F(Cadastro, AlteracaoDeEstoqueComJustificativa)
{
    produto(10, "10");
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    Gravacao g;
    // Turns the save into a change of product 10; colunas stays empty, so the stock is all it
    // alters.
    g.inclusao = false;
    g.codigo = 10;
    g.estoqueAnterior = D("10");
    g.estoque = D("12");
    g.justificativa = QStringLiteral("contagem do balanço");
    GravarProduto(s, ParametrosCadastro(), g);
    QSqlQuery q(bancoCadastro());
    funcoes::Executa(q, QStringLiteral("SELECT qtd_antiga, qtd_nova, motivo, justificativa, nome_usuario FROM produtos_estoque"));
    // Without a row the values below could not be read, so the test stops here.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 10);
    EXPECT_EQ(q.value(1).toInt(), 12);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Alterado - Tinha 10 alterou para 12"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("contagem do balanço"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("JOSE"));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 10")), D("12"));
}

TEST_F(Cadastro, VendaDuranteAlteracao)
{
    produto(20, "10");
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    // the form opened the product with stock 10; another station sells 3
    QSqlDatabase caixa = qvrtest::openConnection(QStringLiteral("caixa"));
    {
        ServicoEstoque venda(caixa, sessaoCadastro());
        // The sale is committed before the form saves, so the form's 10 is already out of date:
        // the row holds 10 - 3 = 7.
        funcoes::EmTransacao(caixa, [&] {
            UFuncoesProdutos::BaixaEstoqueProduto(venda, UFuncoesProdutos::Configuracao(), QStringLiteral("20"),
                                                  QStringLiteral("0"), D("3"), true, 77, QDate::currentDate(),
                                                  QStringLiteral("V"), QStringLiteral("LANÇAMENTO DE VENDA - Nº 77"));
        });
    }
    Gravacao preco;
    preco.inclusao = false;
    preco.codigo = 20;
    // Equal old and new stock means the user did not touch it, so the save leaves the stock alone.
    // Writing the form's 10 back would undo the sale of 3.
    preco.estoqueAnterior = D("10");
    preco.estoque = D("10");  // the stock the form shows, unchanged
    preco.colunas = {{QStringLiteral("preco_vista"), QVariant::fromValue(D("9.90"))}};
    GravarProduto(s, ParametrosCadastro(), preco);
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 20")), D("7"));
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT preco_vista FROM produtos WHERE codigo = 20")), D("9.9"));

    // The copy keeps the code and the old stock of 10; only the wanted stock and the price differ.
    Gravacao estoque = preco;
    estoque.estoque = D("15");
    estoque.colunas = {{QStringLiteral("preco_vista"), QVariant::fromValue(D("11"))}};
    // Here the stock was changed, from 10 to 15, while the row says 7. The save is refused, since
    // neither 15 nor a difference of 5 can be known to be what the user meant.
    EXPECT_THROW(GravarProduto(s, ParametrosCadastro(), estoque), UFuncoesProdutos::EEstoqueAlterado);
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 20")), D("7"));
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT preco_vista FROM produtos WHERE codigo = 20")), D("9.9"));  // nothing of it
    // The one history row is the sale's; neither the price change nor the refused save added any.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos_estoque")), 1);
    caixa.close();
}

// Sales, purchase entries and open conditionals stop a deletion with a message listing their
// numbers. Stock history does not stop it and goes with the product. A refused deletion changes
// nothing.
TEST_F(Cadastro, ExclusaoBloqueadaPorDocumentos)
{
    produto(30, "4");
    produto(31, "0");
    // Two sales for product 30, so that the message has to join several numbers.
    ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, qtd) VALUES (900, 30, 1), (901, 30, 1);"
                              "INSERT INTO entrad2 (numero, codigo_produto) VALUES (55, 31)"),
               bancoCadastro());
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    ResultadoExclusao r = ExcluirProduto(s, 30);
    EXPECT_FALSE(r.excluido);
    EXPECT_EQ(r.mensagem, QStringLiteral("Existe venda(s) deste produto, impossivel excluir!\rPara continuar estorne e "
                                         "exclua a venda! Nº Venda(s) .: 900, 901"));
    r = ExcluirProduto(s, 31);
    EXPECT_TRUE(r.mensagem.endsWith(QStringLiteral("Nº Entrada(s) .: 55"))) << r.mensagem.toStdString();
    // Both products are still there and no audit row was written for the two refusals.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos")), 2);
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM tab_produtos_audit")), 0);

    produto(32, "1");
    // This history row belongs to the product itself and is no document, so it must not block the
    // deletion.
    ExecuteSQL(QStringLiteral("INSERT INTO produtos_estoque (codigo_produto, data, qtd_antiga, qtd_nova) VALUES "
                              "(32, current_date, 0, 1)"), bancoCadastro());
    r = ExcluirProduto(s, 32);
    EXPECT_TRUE(r.excluido) << r.mensagem.toStdString();
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 32")), 0);
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos_estoque WHERE codigo_produto = 32")), 0);
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM tab_produtos_audit WHERE codigo = 32 AND acao_audit = 'D'")), 1);

    // goods still out on an open conditional (not on one given back, sold or reversed)
    produto(34, "1");
    // Only 70 still has goods out: 2 lent - 1 returned - 0 sold = 1. In 71 the balance is 1 - 1 =
    // 0, 72 is marked as sold and 73 is not posted, so the message names 70 alone.
    ExecuteSQL(QStringLiteral("INSERT INTO condicional1 (numero, venda, lancado) VALUES (70, 'N', 'S'), (71, 'N', 'S'), "
                              "(72, 'S', 'S'), (73, 'N', 'N');"
                              "INSERT INTO condicional2 (numero, codigo_produto, qtd, qtd_devolvida, qtd_vendida) VALUES "
                              "(70, 34, 2, 1, 0), (71, 34, 1, 1, 0), (72, 34, 1, 0, 0), (73, 34, 1, 0, 0)"),
               bancoCadastro());
    r = ExcluirProduto(s, 34);
    EXPECT_FALSE(r.excluido);
    EXPECT_EQ(r.mensagem, QStringLiteral("Existe condicional(is) em aberto deste produto, impossivel excluir!\rPara "
                                         "continuar devolva ou venda o condicional! Nº Condicional(is) .: 70"));
    // Now 2 - 2 - 0 = 0 on conditional 70, so nothing is out and the product may go.
    ExecuteSQL(QStringLiteral("UPDATE condicional2 SET qtd_devolvida = 2 WHERE numero = 70"), bancoCadastro());
    r = ExcluirProduto(s, 34);
    EXPECT_TRUE(r.excluido) << r.mensagem.toStdString();

    // a row of another table still refers to it: all of it is undone
    produto(33, "1");
    ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (33, 'L1', 1)"), bancoCadastro());
    r = ExcluirProduto(s, 33);
    // The database's refusal reaches the caller as a message, not as an exception.
    EXPECT_EQ(r.mensagem, QStringLiteral("Não é Possível Excluir Este Registro !"));
    // The deletion's audit row goes with the rollback; otherwise the audit would tell of a product
    // deleted that is still there.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM tab_produtos_audit WHERE codigo = 33")), 0);
}

// The copy comes back as column names and values. The code and registration date are absent, so
// that the new product gets its own, while the stock is present as 0 and not left out.
TEST_F(Cadastro, DuplicadoSemCodigoDataNemEstoque)
{
    produto(40, "25", "3.5");
    const QVariantMap m = DuplicarProduto(bancoCadastro(), 40);
    EXPECT_FALSE(m.contains(QStringLiteral("codigo")));
    EXPECT_FALSE(m.contains(QStringLiteral("data_cadastro")));
    EXPECT_EQ(m.value(QStringLiteral("estoque")).toString(), QStringLiteral("0"));
    // Compared as numbers, since the column's text may carry trailing zeros.
    EXPECT_EQ(Decimal::fromString(m.value(QStringLiteral("custo")).toString()), D("3.5"));
    EXPECT_EQ(m.value(QStringLiteral("nome")).toString(), QStringLiteral("PRODUTO 40"));
}

// A kit's cost and prices are the sums of its components, each times its quantity, and its margin
// and interest are worked out again from those sums. The component rows keep their own totals.
TEST_F(Cadastro, KitSomaSeusComponentes)
{
    produto(50, "0", "1", "K");
    produto(51, "0", "5");
    produto(52, "0", "2");
    ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 7.5, preco_prazo = 8, ml = 50, juros = 6.67 WHERE codigo = 51;"
                              "UPDATE produtos SET preco_vista = 4, preco_prazo = 4.4, ml = 100, juros = 10 WHERE codigo = 52"),
               bancoCadastro());
    kits::Componente c;
    c.kit = 50;
    // Product 50 is of type "K", and a kit cannot be a component of a kit.
    EXPECT_EQ(kits::CarregaComponente(bancoCadastro(), 50, c), QStringLiteral("Código selecionado é de um kit, impossível continuar!"));
    EXPECT_EQ(kits::CarregaComponente(bancoCadastro(), 999, c), QStringLiteral("Código  não encontrado!"));
    // Both loads above failed, so c still has no product. The product is asked for before the
    // quantity.
    EXPECT_EQ(kits::GravarComponente(bancoCadastro(), sessaoCadastro(), c), QStringLiteral("Preencha o Código do produto!"));
    ASSERT_TRUE(kits::CarregaComponente(bancoCadastro(), 51, c).isEmpty());
    EXPECT_EQ(kits::GravarComponente(bancoCadastro(), sessaoCadastro(), c), QStringLiteral("Preencha a quantidade!"));
    c.qtd = D("2");
    ASSERT_TRUE(kits::GravarComponente(bancoCadastro(), sessaoCadastro(), c).isEmpty());
    QSqlQuery q(bancoCadastro());
    // For 2 units of product 51: 2 x 7.5 = 15 cash, 2 x 8 = 16 on term and 2 x 5 = 10 of cost.
    funcoes::Executa(q, QStringLiteral("SELECT preco_vista_total, preco_prazo_total, custo_total FROM produtos_kit"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Decimal::fromString(q.value(0).toString()), D("15"));
    EXPECT_EQ(Decimal::fromString(q.value(1).toString()), D("16"));
    EXPECT_EQ(Decimal::fromString(q.value(2).toString()), D("10"));
    kits::Componente c2;
    c2.kit = 50;
    ASSERT_TRUE(kits::CarregaComponente(bancoCadastro(), 52, c2).isEmpty());
    c2.qtd = D("1");
    ASSERT_TRUE(kits::GravarComponente(bancoCadastro(), sessaoCadastro(), c2).isEmpty());
    // The sums over both components: cost 10 + 2 = 12, cash 15 + 4 = 19, on term 16 + 4.4 = 20.4.
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 50")), D("12"));
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT preco_vista FROM produtos WHERE codigo = 50")), D("19"));
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT preco_prazo FROM produtos WHERE codigo = 50")), D("20.4"));
    // Worked out from the kit's sums, not averaged from the components: 20.4 / 19 - 1 gives 7.37%,
    // where the components have 6.67 and 10.
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT juros FROM produtos WHERE codigo = 50")), D("7.37"));
    // The margin is over the cost: (19 - 12) / 12 = 58.33%.
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT ml FROM produtos WHERE codigo = 50")), D("58.33"));
    // Each of the two component saves changed the kit's product and left its audit row.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM tab_produtos_audit WHERE codigo = 50")), 2);

    // a component's cost changes: the kits that hold it follow when the user says yes
    EXPECT_FALSE(kits::PrecisaAtualizarKits(bancoCadastro(), 52, D("4"), D("4.4"), D("2")));
    // The prices and cost given are compared with those on record for 52 (4, 4.4 and 2). All equal
    // means nothing to update; a cost of 1 differs and is enough.
    EXPECT_TRUE(kits::PrecisaAtualizarKits(bancoCadastro(), 52, D("4"), D("4.4"), D("1")));
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    Gravacao g;
    g.inclusao = false;
    g.codigo = 52;
    g.colunas = {{QStringLiteral("custo"), QVariant::fromValue(D("3"))}};
    // With this set, saving the component also recalculates the kits holding it: the cost of kit
    // 50 becomes 10 + 3 = 13.
    g.atualizarKits = true;
    GravarProduto(s, ParametrosCadastro(), g);
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 50")), D("13"));
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT custo_total FROM produtos_kit WHERE codigo_produto_kit = 52")), D("3"));

    // a kit whose components cost nothing gets margin 0, not an error after rows were written
    produto(60, "0", "1", "K");
    // A cost of 0 would be the divisor in the margin, so this case has to be handled apart.
    produto(61, "0", "0");
    kits::Componente z;
    z.kit = 60;
    ASSERT_TRUE(kits::CarregaComponente(bancoCadastro(), 61, z).isEmpty());
    z.qtd = D("1");
    EXPECT_TRUE(kits::GravarComponente(bancoCadastro(), sessaoCadastro(), z).isEmpty());
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT ml FROM produtos WHERE codigo = 60")), D("0"));
}

TEST_F(Cadastro, GradeSomaExcluiEConfere)
{
    produto(70, "10");
    ExecuteSQL(QStringLiteral("INSERT INTO tamanhos (codigo, nome) VALUES (801, 'M') ON CONFLICT DO NOTHING;"
                              "INSERT INTO cores (codigo, nome) VALUES (802, 'AZUL') ON CONFLICT DO NOTHING"),
               bancoCadastro());
    const auto pk = grade::IncluirCelula(bancoCadastro(), {70, 801, 802, D("3")});
    ASSERT_TRUE(pk.has_value());
    // The bar code is derived from the cell's key, so it can only be known once the row has one.
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT codigo_barras FROM produto_grade WHERE pk = :p"), {{":p", *pk}}, bancoCadastro()).toString(),
              grade::CodigoBarrasGrade(*pk));
    // The same size and colour do not make a second cell: the quantity is added, 3 + 5 = 8, and
    // the existing key is returned.
    EXPECT_EQ(grade::IncluirCelula(bancoCadastro(), {70, 801, 802, D("5")}), pk);
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produto_grade")), 1);
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT qtd FROM produto_grade")), D("8"));
    // A cell needs a size or a colour; with neither, nothing is written and no key comes back.
    EXPECT_FALSE(grade::IncluirCelula(bancoCadastro(), {70, std::nullopt, std::nullopt, D("1")}).has_value());

    // the stock check: grade only sets the stock to the sum
    const grade::Conferencia c = grade::ConferirQuantidades(bancoCadastro(), 70, true, false);
    EXPECT_TRUE(c.aviso.isEmpty());
    // The sum of the cells, although the product holds 10. It is only returned here, not stored:
    // the deletion below still starts from 10.
    EXPECT_EQ(c.estoque, D("8"));
    // With batches also in use the two totals are compared: 8 in the grade against 6 in the
    // batches brings the warning.
    ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (70, 'L', 6)"), bancoCadastro());
    EXPECT_EQ(grade::ConferirQuantidades(bancoCadastro(), 70, true, true).aviso,
              QStringLiteral("Quantidade Grade superior que Lote, Verifique!"));

    // deleting a cell of 4 from a stock of 10 leaves 6 and a history row
    ExecuteSQL(QStringLiteral("UPDATE produto_grade SET qtd = 4"), bancoCadastro());
    ServicoEstoque s(bancoCadastro(), sessaoCadastro());
    // A sale of the same size and colour, which must keep the cell from being deleted.
    ExecuteSQL(QStringLiteral("INSERT INTO vendas_grade (numero, codigo_produto, codigo_cor, codigo_tamanho, qtd) "
                              "VALUES (NULL, 70, 802, 801, 1)"), bancoCadastro());
    EXPECT_TRUE(grade::ExcluirCelula(s, *pk).startsWith(QStringLiteral("Existe venda(s) desta grade")));
    ExecuteSQL(QStringLiteral("DELETE FROM vendas_grade"), bancoCadastro());
    EXPECT_TRUE(grade::ExcluirCelula(s, *pk).isEmpty());
    // The cell's 4 leave the product's stock: 10 - 4 = 6.
    EXPECT_EQ(decCadastro(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 70")), D("6"));
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos_estoque WHERE qtd_antiga = 10 AND qtd_nova = 6")), 1);
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produto_grade")), 0);
}

// The same check serves serial numbers and ordinary batches, by the last argument. A serial number
// must be filled in and not yet registered, but needs no expiry date. An ordinary batch needs an
// expiry date and a quantity above zero.
TEST_F(Cadastro, LotesESerie)
{
    produto(80);
    produto(81);
    // Registered under product 80 while the cases below check product 81: a serial number may not
    // repeat on another product either, nor in other letter case.
    ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, qtd) VALUES (80, 'SN123', 1)"), bancoCadastro());
    struct Caso { const char* lote; bool validade; const char* qtd; bool serie; const char* msg; } casos[] = {
        {"SN123", false, "1", true, "Esse  numero de Série já Foi Cadastrado."},
        {"sn123", false, "1", true, "Esse  numero de Série já Foi Cadastrado."},
        {"SN124", false, "1", true, ""},
        {"", false, "1", true, "Lote  não foi informada!"},
        {"L1", false, "1", false, "Validade  não foi informada!"},
        {"L1", true, "0", false, "Quantidade  não foi informada!"},
        {"L1", true, "2", false, ""},
    };
    // An empty expected text means the batch is accepted.
    for (const Caso& c : casos) {
        grade::Lote l{0, 81, QString::fromLatin1(c.lote),
                      c.validade ? std::optional<QDate>(QDate(2027, 1, 1)) : std::nullopt, D(c.qtd)};
        EXPECT_EQ(grade::VerificaLote(bancoCadastro(), l, c.serie), QString::fromUtf8(c.msg)) << c.lote;
    }
}

TEST_F(Cadastro, FornecedorConversaoEPreferencias)
{
    produto(90);
    ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (501, 'DISTRIBUIDORA') ON CONFLICT DO NOTHING"),
               bancoCadastro());
    EXPECT_EQ(complementos::NomeFornecedor(bancoCadastro(), QStringLiteral("501")), QStringLiteral("DISTRIBUIDORA"));
    EXPECT_FALSE(complementos::NomeFornecedor(bancoCadastro(), QStringLiteral("999")).has_value());
    // Text that is not a number gives no name, just like an unknown code, and raises no error.
    EXPECT_FALSE(complementos::NomeFornecedor(bancoCadastro(), QStringLiteral("5x")).has_value());
    complementos::CodigoFornecedor f{0, 90, 501, QStringLiteral("DISTRIBUIDORA"), QStringLiteral("ABC-1")};
    const int pk = complementos::GravarCodigoFornecedor(bancoCadastro(), f);
    EXPECT_GT(pk, 0);
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produto_fornecedor WHERE codigo_produto = 90 AND "
                                    "codigo_produto_fornecedor = 'ABC-1'")), 1);

    complementos::Conversao c;
    c.produto = 90;
    // The purchase unit is asked for first, then the quantity it contains.
    EXPECT_EQ(complementos::VerificaConversao(c), QStringLiteral("Favor Escolha uma Unidade de Compra para Converter!"));
    c.unEntrada = QStringLiteral("CX");
    c.un = QStringLiteral("UN");
    EXPECT_EQ(complementos::VerificaConversao(c),
              QStringLiteral("Informe a QTD que contem na Unidade de medida Selecionada na compra"));
    c.qtdEntrada = D("12");
    c.qtd = D("0");  // zero is not empty
    EXPECT_TRUE(complementos::VerificaConversao(c).isEmpty());
    c.qtd = D("1");
    complementos::GravarConversao(bancoCadastro(), c);
    // One box (CX) holding 12 becomes 1 UN. The test never sets operacao, so the '*' is what the
    // save supplies by itself.
    EXPECT_EQ(contarCadastro(QStringLiteral("SELECT count(*) FROM produtos_conversao_un WHERE codigo_produto = 90 AND un_entrada = "
                                    "'CX' AND qtd_entrada = 12 AND un = 'UN' AND qtd = 1 AND operacao = '*'")), 1);
    // With the flag off the code 3 is dropped and no value is stored for it; with it on, the code
    // passes unchanged.
    EXPECT_FALSE(complementos::Vasilhame(false, 3).has_value());
    EXPECT_EQ(complementos::Vasilhame(true, 3), 3);

    // A new folder, removed at the end of the test, so no settings of the machine are read or
    // changed.
    QTemporaryDir pasta;
    // Nothing has been saved in the folder yet, so the default search field, 1, is given.
    EXPECT_EQ(complementos::LerCampoPesquisa(pasta.path()), 1);
    complementos::GravarCampoPesquisa(pasta.path(), 4);
    EXPECT_EQ(complementos::LerCampoPesquisa(pasta.path()), 4);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("CampoPesquisaProduto.ini"))));
    complementos::GravarLayoutGrade(pasta.path(), QByteArray("\x01\x02estado"));
    // The layout must come back byte for byte, control characters included.
    EXPECT_EQ(complementos::LerLayoutGrade(pasta.path()), QByteArray("\x01\x02estado"));
}

}  // namespace
