// The quick maintenance's cells and the stock history, against the migrated database.
#include "products/ferramentas/manutencao.h"
#include "platform/interlocutor.h"
#include "products/ferramentas/modelo_manutencao.h"
#include "products/ferramentas/inventario.h"
#include "products/ferramentas/parametros.h"
#include "products/ferramentas/retirada.h"

#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using ferramentas::ColunaManutencao;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

// These tests edit product cells, read stock history, hand over withdrawals and edit station
// parameters against a real database, mostly by calling the function and then reading the tables
// back with SQL. Edits go through one stock service per test, bound to a connection opened once
// for the suite. Each test starts with a single product whose prices are zero, interest 10 and
// stock 5, and the expected figures follow from that. The price rule is also tried alone, without
// a database, and the last test repeats two edits through the grid model.
QSqlDatabase bancoManutencao() { return QSqlDatabase::database(QStringLiteral("manutencao")); }

QString textoManutencao(const QString& sql) { return ValorSQL(sql, {}, bancoManutencao()).toString(); }

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

}  // namespace

class Manutencao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("manutencao"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    }
    void SetUp() override
    {
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoManutencao());
        // Rows that carry a product code are deleted before the products themselves, and the
        // history is emptied so that tests can count its rows from zero.
        ExecuteSQL(QStringLiteral("DELETE FROM retirada_produto_lote; DELETE FROM produto_lote; DELETE FROM produtos_estoque; "
                                  "DELETE FROM produtos"),
                   bancoManutencao());
        ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, custo, ml, juros, preco_vista, preco_prazo, "
                                  "estoque, ativo) VALUES (1, 'PARAFUSO', 'UN', 0, 0, 10, 0, 0, 5, true)"),
                   bancoManutencao());
    }
    // Built anew with each test's fixture object, before SetUp runs, so the named connection must
    // already be open from the suite set-up.
    UFuncoesProdutos::ServicoEstoque servico{bancoManutencao(),
                                              UFuncoesProdutos::Sessao{QStringLiteral(" ana Caixa: 1"), 1,
                                                                       QStringLiteral("Manutenção de Produtos")}};
    // Joins cost, margin, cash price, interest and term price, in that order, as one text with two
    // decimals. A NULL in any of them would make the whole text empty.
    QString precos()
    {
        return textoManutencao(QStringLiteral("SELECT custo::numeric(14,2) || '|' || ml::numeric(14,2) || '|' || "
                                              "preco_vista::numeric(14,2) || '|' || juros::numeric(14,2) || '|' || "
                                              "preco_prazo::numeric(14,2) FROM produtos WHERE codigo = 1"));
    }
};

TEST(RegraManutencao, TabelaDePrecos)
{
    // A cost of 10 with margin 50 gives a cash price of 15, and interest 10 on that gives 16.5.
    // Backwards, a cash price of 12 over a cost of 8 gives a margin of 50, while a zero cost gives
    // margin 0 because there is nothing to divide by. A term price of 18 over 15 gives interest
    // 20, and a term price of zero clears the interest.
    struct Caso {
        ColunaManutencao coluna;
        // The prices as they stand with the edited column already holding its new value.
        const char *custo, *ml, *vista, *juros, *prazo;
        // What the rule must return, in a different order from the inputs: cash price, margin,
        // term price, interest. The cost is not listed.
        const char *eVista, *eMl, *ePrazo, *eJuros;
    } casos[] = {
        {ColunaManutencao::Custo, "10", "50", "0", "10", "0", "15", "50", "16.5", "10"},
        {ColunaManutencao::Ml, "10", "50", "0", "10", "0", "15", "50", "16.5", "10"},
        {ColunaManutencao::PrecoVista, "0", "30", "12", "10", "0", "12", "0", "13.2", "10"},
        {ColunaManutencao::PrecoVista, "8", "0", "12", "0", "0", "12", "50", "12", "0"},
        {ColunaManutencao::PrecoPrazo, "10", "50", "15", "10", "0", "15", "50", "0", "0"},
        {ColunaManutencao::PrecoPrazo, "10", "50", "15", "0", "18", "15", "50", "18", "20"},
        // 2.675 rounds to the even cent
        {ColunaManutencao::Custo, "2.5", "7", "0", "0", "0", "2.68", "7", "2.68", "0"},
    };
    for (const Caso& c : casos) {
        precos::Precos p;
        p.custo = dec(c.custo);
        p.ml = dec(c.ml);
        p.precoVista = dec(c.vista);
        p.juros = dec(c.juros);
        p.precoPrazo = dec(c.prazo);
        const auto e = ferramentas::RegraPrecoManutencao(p, c.coluna);
        EXPECT_EQ(e.precos.precoVista, dec(c.eVista)) << int(c.coluna);
        EXPECT_EQ(e.precos.ml, dec(c.eMl)) << int(c.coluna);
        EXPECT_EQ(e.precos.precoPrazo, dec(c.ePrazo)) << int(c.coluna);
        EXPECT_EQ(e.precos.juros, dec(c.eJuros)) << int(c.coluna);
        // The edited column leads the list of columns to write, ahead of those derived from it.
        EXPECT_EQ(e.colunas.front(), c.coluna);
    }
}

TEST_F(Manutencao, CelulaGravaSuaColunaEAsDerivadas)
{
    // With margin 0 the cash price equals the cost, and the stored interest of 10 makes the term
    // price 11.00.
    ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Custo, QStringLiteral("10"));
    EXPECT_EQ(precos(), QStringLiteral("10.00|0.00|10.00|10.00|11.00"));
    // Only the margin is passed: the cost of 10 comes from the row the previous edit stored,
    // giving 15.00 and then 16.50.
    ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Ml, QStringLiteral("50"));
    EXPECT_EQ(precos(), QStringLiteral("10.00|50.00|15.00|10.00|16.50"));
    // a price changed elsewhere meanwhile keeps what this cell does not derive
    ExecuteSQL(QStringLiteral("UPDATE produtos SET nome = 'PARAFUSO 2' WHERE codigo = 1"), bancoManutencao());
    // An empty text counts as zero here. It clears the term price and the interest, and leaves the
    // cash price and margin alone.
    ferramentas::AlterarCelula(servico, 1, ColunaManutencao::PrecoPrazo, QString());
    EXPECT_EQ(precos(), QStringLiteral("10.00|50.00|15.00|0.00|0.00"));
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 1")), QStringLiteral("PARAFUSO 2"));
    // Text that is not a number throws, unlike the empty text above, which is accepted as zero.
    EXPECT_THROW(ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Custo, QStringLiteral("abc")),
                 ferramentas::EManutencao);
}

// A figure or text no column of the product holds (a barcode typed into a price, the stock or the
// unit, or the price a margin makes of the cost) is told naming the field and nothing of the cell is
// written, instead of the server's overflow.
TEST_F(Manutencao, NumeroMaiorQueAColunaDizOCampo)
{
    // The cost of 10 fills the derived prices, so that a partly written refusal would show as a
    // change in precos().
    ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Custo, QStringLiteral("10"));
    const QString antes = precos();
    const QString nomeAntes = textoManutencao(QStringLiteral("SELECT nome || '|' || un FROM produtos WHERE codigo = 1"));
    struct Caso {
        ColunaManutencao coluna;
        const char* texto;
        const char* aviso;
    };
    // The first number has 13 digits and the second 17, both beyond the 9 allowed for prices and
    // stock and the 10 for percentages. The warning names the column that was typed in, even where
    // a derived price would overflow as well.
    for (const Caso& c : {Caso{ColunaManutencao::PrecoVista, "2537116142116", "O campo \"Preço Vista\" comporta no máximo 9 dígitos antes da vírgula."},
                          Caso{ColunaManutencao::Custo, "2537116142116", "O campo \"Custo\" comporta no máximo 9 dígitos antes da vírgula."},
                          Caso{ColunaManutencao::Ml, "2537116142116", "O campo \"% ML\" comporta no máximo 10 dígitos antes da vírgula."},
                          Caso{ColunaManutencao::Estoque, "2537116142116", "O campo \"Estoque\" comporta no máximo 9 dígitos antes da vírgula."},
                          // past what the price worked out from them can take
                          Caso{ColunaManutencao::PrecoPrazo, "32745817772744390", "O campo \"Preço Prazo\" comporta no máximo 9 dígitos antes da vírgula."},
                          Caso{ColunaManutencao::Juros, "32745817772744390", "O campo \"Juros\" comporta no máximo 10 dígitos antes da vírgula."},
                          Caso{ColunaManutencao::PrecoVista, "32745817772744390", "O campo \"Preço Vista\" comporta no máximo 9 dígitos antes da vírgula."},
                          Caso{ColunaManutencao::Ml, "32745817772744390", "O campo \"% ML\" comporta no máximo 10 dígitos antes da vírgula."},
                          Caso{ColunaManutencao::Un, "0642156683611", "O campo \"UN\" comporta no máximo 4 caracteres (foram informados 13)."},
                          Caso{ColunaManutencao::Nome, "PARAFUSO SEXTAVADO ZINCADO 8 X 40 MM CAIXA COM CEM UNIDADES PARA MADEIRA E CONCRETO, COM BUCHA E ARRUELA",
                               "O campo \"Nome\" comporta no máximo 100 caracteres (foram informados 104)."}}) {
        SCOPED_TRACE(c.aviso);
        // The last argument is the stock the grid shows. It is 0 here while the product has 5, so
        // the stock case gets its size warning only because the size is checked before the two are
        // compared; otherwise it would throw.
        const auto r = ferramentas::AlterarCelula(servico, 1, c.coluna, QString::fromLatin1(c.texto), dec("0"));
        // The expected warnings carry accents and are read as UTF-8, whereas the typed texts are
        // plain ASCII.
        EXPECT_EQ(r.aviso, QString::fromUtf8(c.aviso));
        // An empty list tells the caller that no column was stored; the checks below confirm it in
        // the table.
        EXPECT_TRUE(r.gravados.empty());
        EXPECT_EQ(precos(), antes);
        EXPECT_EQ(textoManutencao(QStringLiteral("SELECT nome || '|' || un FROM produtos WHERE codigo = 1")), nomeAntes);
    }
    // The refused stock figure must not leave a history row either.
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT count(*) FROM produtos_estoque")), QStringLiteral("0"));
}

TEST_F(Manutencao, EstoqueComparaEGravaHistorico)
{
    // The shown 5 matches the stored stock, so 8 is written along with one history row. The min()
    // calls merely let that row's values sit beside count(*) without grouping.
    ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Estoque, QStringLiteral("8"), dec("5"));
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT count(*) || '|' || min(qtd_antiga)::numeric(14,0) || '|' || "
                                             "min(qtd_nova)::numeric(14,0) || '|' || min(motivo) FROM produtos_estoque")),
              QStringLiteral("1|5|8|Alterado - Tinha 5 alterou para 8"));
    // retyped: nothing written
    ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Estoque, QStringLiteral("8"), dec("8"));
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT count(*) FROM produtos_estoque")), QStringLiteral("1"));
    // a sale meanwhile: the grid still shows 8, the stock is 7 now
    ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = estoque - 1 WHERE codigo = 1"), bancoManutencao());
    // The shown 8 no longer matches the stored 7, so the edit throws. Writing 20 regardless would
    // silently swallow the sale.
    EXPECT_THROW(ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Estoque, QStringLiteral("20"), dec("8")),
                 UFuncoesProdutos::EEstoqueAlterado);
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT estoque::numeric(14,0) FROM produtos WHERE codigo = 1")),
              QStringLiteral("7"));
    // The refused edit adds no history, so the count stays at the one row of the first change.
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT count(*) FROM produtos_estoque")), QStringLiteral("1"));
}

TEST_F(Manutencao, CodigosNaoEncontradosLimpam)
{
    // SetUp does not empty this table, so the code is deleted before it is inserted, leaving
    // exactly one ZZ on repeated runs.
    ExecuteSQL(QStringLiteral("DELETE FROM aliquotas WHERE aliquota = 'ZZ'; INSERT INTO aliquotas (aliquota) VALUES ('ZZ')"),
               bancoManutencao());
    // Lower case is accepted, and the code is stored as the table has it, ZZ.
    auto r = ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Aliquota, QStringLiteral("zz"));
    EXPECT_TRUE(r.aviso.isEmpty());
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT aliquota FROM produtos WHERE codigo = 1")), QStringLiteral("ZZ"));
    // An unknown code is a warning and not an exception, yet it does write: the column goes from
    // ZZ to NULL instead of keeping the old code.
    r = ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Aliquota, QStringLiteral("QQ"));
    EXPECT_EQ(r.aviso, QStringLiteral("Aliquota não Encontrada !"));
    EXPECT_TRUE(ValorSQL(QStringLiteral("SELECT aliquota FROM produtos WHERE codigo = 1"), {}, bancoManutencao()).isNull());
    // The supplier code has its own wording for the same case. This relies on no supplier having
    // the code 987654.
    r = ferramentas::AlterarCelula(servico, 1, ColunaManutencao::CodigoFornecedor, QStringLiteral("987654"));
    EXPECT_EQ(r.aviso, QStringLiteral("Código não encontrado!"));
}

TEST_F(Manutencao, HistoricoPorPeriodoEProduto)
{
    const QDate d(2026, 3, 10);
    // Product 2 is inactive on purpose: its history must still be listed, while the lookup of
    // active names further down must not find it.
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ativo) VALUES (2, 'PORCA', 'UN', false);"
                              "INSERT INTO produtos_estoque (codigo_produto, nome_produto, data, qtd_antiga, qtd_nova) "
                              "VALUES (1, 'A', '2026-03-01', 0, 1), (2, 'B', '2026-03-10', 1, 2), (1, 'A', '2026-03-10', 1, 3)"),
               bancoManutencao());
    struct Caso {
        // The period applies only when both ends are given, and it includes them: d to d finds the
        // row of that very day, while a start without an end still returns the row of 1 March.
        std::optional<QDate> ini, fim;
        std::optional<qint64> cod;
        QString esperado;
    } casos[] = {
        {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("1,2,1")},
        {std::nullopt, std::nullopt, 1, QStringLiteral("1,1")},
        {d, d, 1, QStringLiteral("1")},
        {d, std::nullopt, std::nullopt, QStringLiteral("1,2,1")},
    };
    for (const Caso& c : casos) {
        const auto h = ferramentas::SqlHistoricoEstoque(c.ini, c.fim, c.cod);
        QSqlQuery q(bancoManutencao());
        // The text and its parameters come as a pair from one call and have to be run together, as
        // both follow from the filters given.
        funcoes::Executa(q, h.sql, h.parametros);
        QStringList cods;
        while (q.next()) cods << q.value(QStringLiteral("codigo_produto")).toString();
        // The codes are joined in the order read, so a change of sort order can fail this as well
        // as a wrong filter.
        EXPECT_EQ(cods.join(QLatin1Char(',')), c.esperado) << h.sql.toStdString();
    }
    EXPECT_EQ(ferramentas::NomeProdutoAtivo(bancoManutencao(), 1), QStringLiteral("PARAFUSO"));
    EXPECT_TRUE(ferramentas::NomeProdutoAtivo(bancoManutencao(), 2).isEmpty());
    EXPECT_EQ(ferramentas::TituloHistoricoEstoque(QDate(2026, 3, 1), d),
              QStringLiteral("Histórico do Estoque - 01/03/2026 á 10/03/2026"));
}

TEST_F(Manutencao, RetiradaEntregueUmaVez)
{
    // Note 9001 is 3 days old and 9002 is 40, so a 15-day window holds only the first. The client
    // is inserted only if absent because SetUp leaves that table alone.
    ExecuteSQL(QStringLiteral("DELETE FROM retirada_produto_lote; DELETE FROM produto_lote;"
                              "INSERT INTO clientes (codigo, nome) SELECT 77, 'JOAO' WHERE NOT EXISTS (SELECT 1 FROM clientes WHERE codigo = 77);"
                              "INSERT INTO nota1 (numero, loja, emissao, codigo_cliente, nome_cliente) VALUES (9001, 1, CURRENT_DATE - 3, 77, 'JOAO'),"
                              " (9002, 1, CURRENT_DATE - 40, 77, 'JOAO');"
                              "INSERT INTO produto_lote (pk, codigo_produto, lote) VALUES (501, 1, 'SN-1'), (502, 1, 'SN-2');"
                              "INSERT INTO retirada_produto_lote (numero, loja, pk_lote, codigo_produto, entregue) VALUES "
                              "(9001, 1, 501, 1, false), (9002, 1, 502, 1, false)"),
               bancoManutencao());
    // The notes are dated from the server's CURRENT_DATE, so the window is taken from the server
    // as well; the local clock could differ by a day.
    const QDate hoje = ferramentas::DataServidor(bancoManutencao());
    auto v = ferramentas::ListarRetiradas(bancoManutencao(), hoje.addDays(-15), hoje, false);
    ASSERT_EQ(v->quantidade(), 1);
    EXPECT_EQ(v->valor(0, QStringLiteral("LOTE")).toString(), QStringLiteral("SN-1"));
    EXPECT_EQ(v->valor(0, QStringLiteral("CLIENTE")).toString(), QStringLiteral("JOAO"));
    // The store comes before the note number here, the reverse of the insert above; then the lot's
    // pk and the product code.
    const ferramentas::ChaveRetirada k{1, 9001, 501, 1};
    EXPECT_TRUE(ferramentas::MarcarEntregue(bancoManutencao(), k));
    // The second call finds the item already delivered and returns false, which lets a caller tell
    // a repeated delivery from the first.
    EXPECT_FALSE(ferramentas::MarcarEntregue(bancoManutencao(), k));
    // The last argument picks undelivered (false) or delivered (true) items, so the marked one
    // moves from one list to the other.
    EXPECT_EQ(ferramentas::ListarRetiradas(bancoManutencao(), hoje.addDays(-15), hoje, false)->quantidade(), 0);
    EXPECT_EQ(ferramentas::ListarRetiradas(bancoManutencao(), hoje.addDays(-15), hoje, true)->quantidade(), 1);
}

TEST_F(Manutencao, ParametrosLinhaNovaConfirmaOuDescarta)
{
    // With no row for station 77 the editor has to start a new one, and the values it shows first
    // cannot be left over from an earlier run.
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_produtos WHERE estacao = 77"), bancoManutencao());
    shell::ConjuntoParametros c(QStringLiteral("ParametrosProdutos"), QStringLiteral("PARAMETROS_PRODUTOS"),
                                QStringLiteral("SELECT * FROM PARAMETROS_PRODUTOS WHERE ESTACAO =:pEst"), true);
    c.Abrir(bancoManutencao(), 77);
    ferramentas::EditorParametrosProdutos ed(bancoManutencao(), 77, c);
    // Nothing has been set yet, so this 2 is a default of the new row.
    EXPECT_EQ(ed.Valor(QStringLiteral("ajustar_margem_valor")).toInt(), 2);
    // Field names are accepted in upper or lower case, as the mix in these calls shows.
    ed.Definir(QStringLiteral("AVISAR_PONTO_PEDIDO"), false);
    ed.Definir(QStringLiteral("controla_arma"), true);
    ed.Cancelar();
    // The text is "false" and not empty, so a row for the station exists even after cancelling;
    // coalesce covers a column left NULL.
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT coalesce(controla_arma, false)::text FROM parametros_produtos WHERE estacao = 77")),
              QStringLiteral("false"));
    EXPECT_FALSE(ed.Valor(QStringLiteral("controla_arma")).toBool());  // the set dropped it too
    ed.Definir(QStringLiteral("AVISAR_PONTO_PEDIDO"), false);
    ed.Definir(QStringLiteral("controla_arma"), true);
    ed.Definir(QStringLiteral("casas_decimais"), 4);
    ed.Confirmar();
    // Each value is stored in its column's own form: the first false as the letter N, the second
    // as a boolean, the third as a number, which together read "Ntrue4".
    EXPECT_EQ(textoManutencao(QStringLiteral("SELECT avisar_ponto_pedido || controla_arma::text || casas_decimais FROM "
                                             "parametros_produtos WHERE estacao = 77")),
              QStringLiteral("Ntrue4"));
    EXPECT_TRUE(ed.Valor(QStringLiteral("controla_arma")).toBool());
    // A fixed count of the field bindings: adding or removing one means changing this number too.
    EXPECT_EQ(ferramentas::LigacoesParametrosProdutos().size(), 28u);
}

// An edit of the grid that finds no code warns, and a value refused is an error, both told to the
// interlocutor the form handed the grid; the row is read again either way.
TEST_F(Manutencao, GradeDizAQuemAFormaDeu)
{
    QString recusado;
    // The expected text is taken from the real exception through the same user-message conversion,
    // so this test does not repeat the wording. Without a throw it stays empty and the assertion
    // below stops the test.
    try {
        ferramentas::AlterarCelula(servico, 1, ColunaManutencao::Custo, QStringLiteral("abc"));
    } catch (const std::exception& e) {
        recusado = funcoes::MensagemErroUsuario(e);
    }
    ASSERT_FALSE(recusado.isEmpty());
    ferramentas::ModeloManutencao m(servico, nullptr);
    platform::InterlocutorRoteiro quem;
    m.usarInterlocutor(quem);
    m.Reabrir();
    ASSERT_EQ(m.rowCount(), 1);
    struct Caso {
        // A position in the grid, not a ColunaManutencao value: 8 answers as the rate code and 3
        // as the cost.
        int coluna;
        const char* digitado;
        platform::Interlocutor::Tipo tipo;
        QString dito;
    } casos[] = {
        {8, "QQ", platform::Interlocutor::Tipo::Alerta, QStringLiteral("Aliquota não Encontrada !")},
        {3, "abc", platform::Interlocutor::Tipo::Erro, recusado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Forgets what the previous case said, so that exactly one message can be expected from
        // this edit.
        quem.limpar();
        // The edit returns true even when the value is refused; the failure shows only in what the
        // interlocutor was told.
        EXPECT_TRUE(m.setData(m.index(0, c.coluna), QString::fromLatin1(c.digitado), Qt::EditRole));
        ASSERT_EQ(quem.falas().size(), 1u);
        EXPECT_EQ(quem.falas()[0].tipo, c.tipo);
        EXPECT_EQ(quem.falas()[0].texto, c.dito);
        EXPECT_EQ(m.rowCount(), 1);
    }
}
