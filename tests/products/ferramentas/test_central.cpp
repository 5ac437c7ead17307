// The central server's download and confirmation, over a second database standing for the server.
#include "products/ferramentas/central.h"

#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

QSqlDatabase bancoLoja() { return QSqlDatabase::database(QStringLiteral("loja_central")); }
QSqlDatabase bancoCentral() { return QSqlDatabase::database(QStringLiteral("servidor_central")); }
// Reads a single value as text, from the store's database unless another is given. The default
// connection is looked up at each call, so it can name a connection opened later, in
// SetUpTestSuite.
QString textoCentral(const QString& sql, QSqlDatabase db = bancoLoja()) { return ValorSQL(sql, {}, db).toString(); }

// SetUp registers this CNPJ on the server as store 2, which is why the tests look at loja2 and
// atualizou2.
const QString kCnpjCentral = QStringLiteral("11.222.333/0001-81");

}  // namespace

// Two databases play the two sides: the store's, with the application's tables, and one for the
// server with the tables created here. Both connections serve the whole suite, and SetUp resets
// the rows before each test.
class Central : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("loja_central"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("central"), false);
        ferramentas::ConfiguracaoCentral cfg;
        cfg.host = p.host;
        cfg.porta = p.port;
        cfg.banco = p.database;
        cfg.usuario = p.user;
        cfg.senha = p.password;
        // Opened through the production function, so its working path runs in the setup of this
        // suite; DatasTransferidasEHostDoServidor covers the refusal.
        QSqlDatabase r = ferramentas::AbrirConexaoCentral(cfg, QStringLiteral("servidor_central"));
        // The server keeps one set of columns per store: quantity, value and a downloaded flag,
        // numbered by the store's code. pk is a serial, and emptying the table doesn't restart it.
        ExecuteSQL(QStringLiteral("CREATE TABLE loja (codigo integer, cnpj varchar(20));"
                                  "CREATE TABLE entrad1 (numero integer, emissao date, codigo_fornecedor integer, "
                                  "nome_fornecedor varchar(100), online boolean);"
                                  "CREATE TABLE entrad2 (pk serial, numero integer, codigo_produto bigint, nome_produto "
                                  "varchar(100), custo_un numeric(14,2), ml numeric(14,2), preco_venda_vista numeric(14,2), "
                                  "preco_venda_prazo numeric(14,2), loja1 numeric(14,3), valor_loja1 numeric(14,2), "
                                  "atualizou1 boolean default false, loja2 numeric(14,3), valor_loja2 numeric(14,2), "
                                  "atualizou2 boolean default false);"
                                  "CREATE TABLE EstoqueConsolidado (cnpj varchar(20), data date)"),
                   r);
    }
    void SetUp() override
    {
        // Four items, of which two are due for download. Entry 11 dates from 2021-08-02, a day
        // before the cutoff the tests pass, and entry 12 isn't online. That leaves 500 with
        // quantity 4 and 501 with quantity 0, both from entry 10.
        ExecuteSQL(QStringLiteral("DELETE FROM loja; DELETE FROM entrad1; DELETE FROM entrad2; DELETE FROM EstoqueConsolidado;"
                                  "INSERT INTO loja VALUES (2, :c);"
                                  "INSERT INTO entrad1 VALUES (10, '2026-01-05', 3, 'FORN', true), (11, '2021-08-02', 3, "
                                  "'FORN', true), (12, '2026-01-06', 3, 'FORN', false);"
                                  "INSERT INTO entrad2 (numero, codigo_produto, nome_produto, custo_un, ml, preco_venda_vista, "
                                  "preco_venda_prazo, loja2, valor_loja2) VALUES (10, 500, 'CAMISA NOVA', 20, 50, 30, 33, 4, "
                                  "120), (10, 501, 'CAMISA VELHA', 10, 100, 20, 22, 0, 0), (11, 502, 'ANTIGA', 1, 1, 1, 1, 1, "
                                  "1), (12, 503, 'LOCAL', 1, 1, 1, 1, 1, 1)")
                       .replace(QStringLiteral(":c"), QStringLiteral("'") + kCnpjCentral + QStringLiteral("'")),
                   bancoCentral());
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoLoja());
        // Product 501 is registered with stock 3 and reorder point 1 while 500 is unknown here, so
        // one confirmation runs both paths: updating a product and creating one.
        ExecuteSQL(QStringLiteral("DELETE FROM confereentradashistorico; DELETE FROM confereentradas; DELETE FROM "
                                  "produtos_estoque; DELETE FROM produtos;"
                                  "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ncm, ativo) VALUES "
                                  "(501, 'VELHA', 'PC', 3, 1, '12345678', true)"),
                   bancoLoja());
    }
    // Rebuilt for each test, after SetUpTestSuite has opened the connection. The text Conferencia
    // reappears at the start of the reason written to produtos_estoque.
    UFuncoesProdutos::ServicoEstoque servico{bancoLoja(), UFuncoesProdutos::Sessao{QStringLiteral(" ana"), 1,
                                                                                    QStringLiteral("Conferencia")}};
};

TEST_F(Central, FalhaLocalBaixaUmaVezSo)
{
    // the local side fails on the first item: nothing is flagged on the server for it
    auto r = ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3), [](qint64 pk) {
        // The callback runs per item with the server's pk, and throwing from it makes that item
        // fail without stopping the next. Keys 1 and 2 hold because this is the first test of the
        // fixture to fill entrad2; SetUp's DELETE leaves the serial counting.
        if (pk == 1) throw Exception(QStringLiteral("falha simulada"));
    });
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.falhas, 1);
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT string_agg(pk::text, ',' ORDER BY pk) FROM entrad2 WHERE atualizou2"),
                           bancoCentral()),
              QStringLiteral("2"));
    // a server flag lost after the local commit: the next download does not double the row
    ExecuteSQL(QStringLiteral("UPDATE entrad2 SET atualizou2 = false"), bancoCentral());
    // Item 500 comes down now, having failed before, while 501 is already local and just gets its
    // flag back: 1 downloaded, 2 flagged.
    r = ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.marcados, 2);
    // Quantity 0 comes down as well, and 501 appears once though it was offered twice.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd, ',' ORDER BY codigo_produto) "
                                          "FROM confereentradas")),
              QStringLiteral("500:4,501:0"));
    r = ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    EXPECT_EQ(r.baixados + r.marcados, 0);
    // A CNPJ the server doesn't list as a store is an error, not an empty download.
    EXPECT_THROW(ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), QStringLiteral("00"), QDate(2021, 8, 3)),
                 ferramentas::ECentral);
}

// The conference counts whole units: a central quantity with a fraction is not taken rounded into the
// stock; the item is named and left for the next download, the others come down.
TEST_F(Central, QuantidadeFracionadaNaoEntraArredondada)
{
    ExecuteSQL(QStringLiteral("UPDATE entrad2 SET loja2 = 2.5 WHERE codigo_produto = 500"), bancoCentral());
    const auto r = ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    EXPECT_EQ(r.falhas, 1);
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(r.ultimoErro, QStringLiteral("O item 500 (CAMISA NOVA) da entrada nº 10 do servidor central tem a quantidade "
                                           "2,5, e a conferência só recebe quantidades inteiras: corrija a entrada no "
                                           "servidor central; o item fica para o próximo download."));
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd, ',') FROM confereentradas")),
              QStringLiteral("501:0"));
    // With the flag still off the next download offers the item again, by then perhaps corrected
    // on the server.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM entrad2 WHERE atualizou2 AND codigo_produto = 500"),
                           bancoCentral()),
              QStringLiteral("0"));
}

TEST_F(Central, ConfirmacaoNovosComPadroesExistentesSomam)
{
    ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    const int p500 = textoCentral(QStringLiteral("SELECT pk FROM confereentradas WHERE codigo_produto = 500")).toInt();
    const int p501 = textoCentral(QStringLiteral("SELECT pk FROM confereentradas WHERE codigo_produto = 501")).toInt();
    // 501 came down with quantity 0; 2 makes its effect on the stock visible.
    ExecuteSQL(QStringLiteral("UPDATE confereentradas SET qtd = 2 WHERE codigo_produto = 501"), bancoLoja());
    EXPECT_EQ(ferramentas::ConfirmarEntradas(servico, {p501, p500}, QDate(2026, 2, 1)), 2);
    // Created from the entry plus defaults: unit UN, NCM 61091000 and tax profile 1 aren't in the
    // downloaded data. Stock and reorder point both start at the quantity, 4.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT nome || '|' || un || '|' || estoque::numeric(14,0) || '|' || "
                                          "ponto_pedido::numeric(14,0) || '|' || ncm || '|' || codigo_perfil_fiscal || '|' "
                                          "|| preco_vista::numeric(14,2) FROM produtos WHERE codigo = 500")),
              QStringLiteral("CAMISA NOVA|UN|4|4|61091000|1|30.00"));
    // An existing product takes the entry's name and adds the quantity to both figures, stock 3 +
    // 2 = 5 and reorder point 1 + 2 = 3, but keeps its own unit PC and NCM.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT nome || '|' || un || '|' || estoque::numeric(14,0) || '|' || "
                                          "ponto_pedido::numeric(14,0) || '|' || ncm FROM produtos WHERE codigo = 501")),
              QStringLiteral("CAMISA VELHA|PC|5|3|12345678"));
    // Each confirmed row leaves a stock movement with the figures before and after; the new
    // product starts from 0.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd_antiga::numeric(14,0) || '>' || "
                                          "qtd_nova::numeric(14,0), ',' ORDER BY codigo_produto) FROM produtos_estoque")),
              QStringLiteral("500:0>4,501:3>5"));
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM confereentradashistorico")), QStringLiteral("2"));
    // confirmed rows are not confirmed twice, nor archived
    EXPECT_EQ(ferramentas::ConfirmarEntradas(servico, {p500}, QDate(2026, 2, 1)), 0);
    EXPECT_FALSE(ferramentas::ArquivarItem(bancoLoja(), p500));
}

TEST_F(Central, ListasDaConferenciaNovasArquivadasERegistro)
{
    ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    std::vector<ferramentas::EntradaNova> novas = ferramentas::EntradasNovas(bancoLoja());
    ASSERT_EQ(novas.size(), 2u);
    EXPECT_EQ(novas[0].codigoProduto, QStringLiteral("500"));
    EXPECT_EQ(novas[1].codigoProduto, QStringLiteral("501"));
    // Archiving takes one item off the list of new ones and confirming takes the other, so each
    // ends in its own list: EntradasArquivadas for 501, RegistroEntradas for 500.
    ASSERT_TRUE(ferramentas::ArquivarItem(bancoLoja(), novas[1].pk));
    EXPECT_EQ(ferramentas::ConfirmarEntradas(servico, {novas[0].pk}, QDate(2026, 2, 1)), 1);
    // neither the archived nor the confirmed one is new any more
    EXPECT_TRUE(ferramentas::EntradasNovas(bancoLoja()).empty());
    const auto arquivadas = ferramentas::EntradasArquivadas(bancoLoja());
    ASSERT_EQ(arquivadas->quantidade(), 1);
    EXPECT_EQ(arquivadas->valor(0, QStringLiteral("codigo_produto")).toString(), QStringLiteral("501"));
    const auto registro = ferramentas::RegistroEntradas(bancoLoja(), QDate(2000, 1, 1), QDate(2100, 1, 1));
    ASSERT_EQ(registro->quantidade(), 1);
    EXPECT_EQ(registro->valor(0, QStringLiteral("codigo_produto")).toString(), QStringLiteral("500"));
    EXPECT_EQ(ferramentas::RegistroEntradas(bancoLoja(), QDate(1990, 1, 1), QDate(1990, 12, 31))->quantidade(), 0);
}

TEST_F(Central, ConfirmacaoDeDuasLinhasDoMesmoProduto)
{
    ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    // a second entry of the same product: both quantities counted, the later row's name and price kept
    ExecuteSQL(QStringLiteral("UPDATE confereentradas SET qtd = 2 WHERE codigo_produto = 501;"
                              "INSERT INTO confereentradas (emissao, numero_entrada, codigo_produto, nome_produto, qtd, custo, "
                              "ml, preco_vista, conferido, arquivado, loja_central, pk_central) VALUES ('2026-01-07', 13, 501, "
                              "'CAMISA VELHA D''AGUA', 1, 11, 100, 22, false, false, 2, 999)"),
               bancoLoja());
    std::vector<int> pks;
    // No ORDER BY, so the keys may come in any order. The outcome below needs entry 10 counted
    // before entry 13, which can't be left to the order of this list.
    for (const QString& s : textoCentral(QStringLiteral("SELECT string_agg(pk::text, ',') FROM confereentradas")).split(QLatin1Char(',')))
        pks.push_back(s.toInt());
    EXPECT_EQ(ferramentas::ConfirmarEntradas(servico, pks, QDate(2026, 2, 1)), 3);
    // Stock 3 + 2 + 1 = 6 and reorder point 1 + 2 + 1 = 4. The last entry date is the day handed
    // to ConfirmarEntradas, not the entry's emission date.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT nome || '|' || estoque::numeric(14,0) || '|' || ponto_pedido::numeric(14,0) "
                                          "|| '|' || preco_vista::numeric(14,2) || '|' || ultima_entrada FROM produtos WHERE "
                                          "codigo = 501")),
              QStringLiteral("CAMISA VELHA D'AGUA|6|4|22.00|2026-02-01"));
    // The two rows aren't merged into one movement: the second starts from the 5 the first left,
    // and each reason names its own entry number.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT string_agg(qtd_antiga::numeric(14,0) || '>' || qtd_nova::numeric(14,0) || ' ' "
                                          "|| motivo, ',' ORDER BY lancamento) FROM produtos_estoque WHERE codigo_produto = 501")),
              QString::fromUtf8("3>5 Conferencia Entrada Nº 10,5>6 Conferencia Entrada Nº 13"));
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM confereentradashistorico")), QStringLiteral("3"));
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM confereentradas WHERE NOT conferido")), QStringLiteral("0"));
}

TEST_F(Central, ConfirmacaoComFalhaNaoMudaNada)
{
    ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    // a name too long for the registry fails the second product: the first stays as it was
    ExecuteSQL(QStringLiteral("UPDATE confereentradas SET nome_produto = repeat('X', 100) WHERE codigo_produto = 501"),
               bancoLoja());
    // A limit of 60 against the 100-character name makes the database refuse the row of 501, so
    // the failure comes from the write and not from a check made beforehand.
    qvrtest::comoAdministrador(
        QStringLiteral("ALTER TABLE produtos ADD CONSTRAINT teste_nome_curto CHECK (length(nome) < 60)"), bancoLoja());
    std::vector<int> pks;
    for (const QString& s : textoCentral(QStringLiteral("SELECT string_agg(pk::text, ',') FROM confereentradas")).split(QLatin1Char(',')))
        pks.push_back(s.toInt());
    // Non-fatal, so the constraint is dropped on the next line even if nothing was thrown; left in
    // place it would affect the tests that follow.
    EXPECT_ANY_THROW(ferramentas::ConfirmarEntradas(servico, pks, QDate(2026, 2, 1)));
    qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE produtos DROP CONSTRAINT teste_nome_curto"), bancoLoja());
    // The confirmation stands or falls as a whole: the valid product 500 isn't created, no row is
    // marked and no stock movement remains.
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 500")), QStringLiteral("0"));
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM confereentradas WHERE conferido")), QStringLiteral("0"));
    EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM produtos_estoque")), QStringLiteral("0"));
}

TEST_F(Central, DatasTransferidasEHostDoServidor)
{
    // Besides the wanted date, given twice, there's one after the range and one inside it that
    // belongs to another CNPJ. A single result then shows that duplicates, range and store are
    // handled.
    ExecuteSQL(QStringLiteral("INSERT INTO EstoqueConsolidado VALUES (:c, '2026-01-02'), (:c, '2026-01-02'), (:c, "
                              "'2026-01-09'), ('X', '2026-01-03')")
                   .replace(QStringLiteral(":c"), QStringLiteral("'") + kCnpjCentral + QStringLiteral("'")),
               bancoCentral());
    const auto d = ferramentas::DatasTransferidas(bancoCentral(), kCnpjCentral, QDate(2026, 1, 1), QDate(2026, 1, 5));
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0], QDate(2026, 1, 2));
    EXPECT_TRUE(ferramentas::DatasTransferidas(bancoCentral(), kCnpjCentral, QDate(2025, 1, 1), QDate(2025, 1, 5)).isEmpty());
    // An empty name, the loopback names and the directory of the local PostgreSQL socket all mean
    // the server is this machine; a network address doesn't.
    for (const char* h : {"", "localhost", "127.0.0.1", "/var/run/postgresql"}) EXPECT_TRUE(ferramentas::HostDoServidor(QLatin1String(h))) << h;
    EXPECT_FALSE(ferramentas::HostDoServidor(QStringLiteral("192.168.0.10")));
    ferramentas::ConfiguracaoCentral vazia;
    EXPECT_THROW(ferramentas::AbrirConexaoCentral(vazia, QStringLiteral("central_vazia")), ferramentas::ECentral);
}

TEST_F(Central, HostDaLojaAtualDaEstacao)
{
    // Store 2's host has blanks around it and must come back trimmed. Store 3 exists just under
    // station 42, so a lookup by store alone would find a row it must not use.
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 41;"
                              "INSERT INTO parametros_nota (estacao, loja, exportadados_servidor) VALUES "
                              "(41, 1, 'central-um'), (41, 2, ' central-dois '), (42, 3, 'outra-estacao')"),
               bancoLoja());
    const struct {
        int loja;
        const char* host;
    } casos[] = {{1, "central-um"}, {2, "central-dois"}};
    for (const auto& c : casos)
        EXPECT_EQ(ferramentas::LerConfiguracaoCentral(bancoLoja(), 41, c.loja).host, QLatin1String(c.host)) << c.loja;
    // a store with no row for this station is refused, not read from another store's row
    try {
        ferramentas::LerConfiguracaoCentral(bancoLoja(), 41, 3);
        // Records the failure without leaving the test, so the clean-up at the end still runs.
        ADD_FAILURE() << "loja sem parâmetros aceita";
    } catch (const ferramentas::ECentral& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Os parâmetros da loja 3 não foram encontrados nesta estação (41), verifique!"));
    }
    // SetUp doesn't touch parametros_nota, so the test removes its own rows.
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota WHERE estacao IN (41, 42)"), bancoLoja());
}

// Rows whose whole numbers would take a product's stock past what its column holds (the product
// registered here or new) are refused naming the product and the figures, nothing changed; it
// ended in the server's overflow text.
TEST_F(Central, ConfirmacaoQuePassariaOEstoqueDaColunaNaoMudaNada)
{
    struct Caso {
        const char* qtds;  // of 500 (new here) and 501 (stock 3)
        const char* recusa;
    };
    const Caso casos[] = {
        {"UPDATE confereentradas SET qtd = CASE codigo_produto WHEN 500 THEN 4 ELSE 999999999 END",
         "O produto 501 (VELHA) tem estoque 3 e os itens marcados trazem 999999999: o estoque passaria a 1000000002, fora "
         "do limite (deve ser menor que 1.000.000.000); nada foi lançado. Corrija a entrada no servidor central ou arquive "
         "o item."},
        {"UPDATE confereentradas SET qtd = CASE codigo_produto WHEN 500 THEN 1500000000 ELSE 2 END",
         "O produto 500 (CAMISA NOVA) tem estoque 0 e os itens marcados trazem 1500000000: o estoque passaria a "
         "1500000000, fora do limite (deve ser menor que 1.000.000.000); nada foi lançado. Corrija a entrada no servidor "
         "central ou arquive o item."},
    };
    // One download serves both cases: a refused confirmation leaves the rows unconfirmed, and each
    // UPDATE sets the quantity of both products, replacing what the case before left.
    ferramentas::BaixarEntradas(bancoLoja(), bancoCentral(), kCnpjCentral, QDate(2021, 8, 3));
    std::vector<int> pks;
    for (const QString& s : textoCentral(QStringLiteral("SELECT string_agg(pk::text, ',') FROM confereentradas")).split(QLatin1Char(',')))
        pks.push_back(s.toInt());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qtds);
        ExecuteSQL(QString::fromLatin1(c.qtds), bancoLoja());
        try {
            ferramentas::ConfirmarEntradas(servico, pks, QDate(2026, 2, 1));
            ADD_FAILURE() << "confirmada";
        } catch (const ferramentas::ECentral& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.recusa));
        }
        // The one row left is 501 as SetUp made it: in the first case 500 had an acceptable
        // quantity of 4 and still isn't created.
        EXPECT_EQ(textoCentral(QStringLiteral("SELECT string_agg(codigo || '=' || estoque::numeric(14,0) || '/' || "
                                              "ponto_pedido::numeric(14,0) || '/' || nome, ',' ORDER BY codigo) FROM produtos")),
                  QStringLiteral("501=3/1/VELHA"));
        EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM produtos_estoque")), QStringLiteral("0"));
        EXPECT_EQ(textoCentral(QStringLiteral("SELECT count(*) FROM confereentradas WHERE conferido")), QStringLiteral("0"));
    }
}
