// Stock snapshots on the server's date and the inventory workbook read back.
#include "products/ferramentas/inventario.h"

#include "shell/funcoes_sql.h"
#include "shell/principal/ferramentas/ferramentas.h"
#include "support/leitura_zip.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {
// These tests save stock snapshots in a real database and check the rows, the dates and the
// exported workbook. Both helpers look up the one connection by name, so it has to be opened by
// the suite set-up before either runs. Three fixed products are put back before each test, which
// is what lets counts and totals be literal figures. One test saves repeatedly and reads the
// table; the other follows a snapshot into the xlsx and reads its XML parts out of the zip.
QSqlDatabase bancoInventario() { return QSqlDatabase::database(QStringLiteral("inventario")); }
int contaInventario(const QString& sql) { return ValorSQL(sql, {}, bancoInventario()).toInt(); }
}  // namespace

class Inventario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("inventario")); }
    void SetUp() override
    {
        // Each product covers one case: 1 is plain (4 x 2.5 = 10), 2 has a NULL stock, and 3 is
        // inactive but has stock 9, so a snapshot that took it by mistake would raise the row
        // counts.
        ExecuteSQL(QStringLiteral("DELETE FROM inventario_periodico; DELETE FROM produtos_estoque; DELETE FROM produtos;"
                                  "INSERT INTO produtos (codigo, nome, un, custo, preco_vista, estoque, ncm, ativo) VALUES "
                                  "(1, 'A', 'UN', 2.5, 5, 4, '11111111', true), (2, 'B', 'KG', 3, 6, NULL, '22222222', true),"
                                  " (3, 'C', 'UN', 1, 1, 9, '', false)"),
                   bancoInventario());
    }
};

TEST_F(Inventario, DuasVezesNoDiaUmaLinhaPorProdutoAtivo)
{
    const QDate d = ferramentas::SalvarEstoqueAtual(bancoInventario());
    EXPECT_EQ(d, ferramentas::DataServidor(bancoInventario()));
    EXPECT_TRUE(ferramentas::InventarioSalvo(bancoInventario(), d));
    // The stock changes between the two saves so that a replaced row can be told from a kept one:
    // a skipped save would leave 4, an appended one would double the count.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = 10 WHERE codigo = 1"), bancoInventario());
    ferramentas::SalvarEstoqueAtual(bancoInventario());
    EXPECT_EQ(contaInventario(QStringLiteral("SELECT count(*) FROM inventario_periodico")), 2);
    // The total is quantity by cost, 10 x 2.5 = 25.00; by the cash price of 5 it would be 50.00.
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd::numeric(14,0) || '|' || total::numeric(14,2) FROM inventario_periodico "
                                      "WHERE codigo_produto = 1"),
                       {}, bancoInventario())
                  .toString(),
              QStringLiteral("10|25.00"));
    // A NULL stock is saved as 0. Were it saved as NULL, the concatenation would be NULL too and
    // the text empty.
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT qtd::numeric(14,0) || '|' || total::numeric(14,2) FROM inventario_periodico "
                                      "WHERE codigo_produto = 2"),
                       {}, bancoInventario())
                  .toString(),
              QStringLiteral("0|0.00"));
    // the main window's monthly snapshot of the same day replaces it too
    shell::GravaPosicaoEstoque(bancoInventario(), d);
    EXPECT_EQ(contaInventario(QStringLiteral("SELECT count(*) FROM inventario_periodico")), 2);
    // Another day adds rows instead of replacing them. The dates then come back once each, newest
    // first, however many products each day holds.
    shell::GravaPosicaoEstoque(bancoInventario(), d.addDays(-1));
    const QList<QDate> datas = ferramentas::DatasInventario(bancoInventario());
    ASSERT_EQ(datas.size(), 2);
    EXPECT_EQ(datas[0], d);
    EXPECT_EQ(datas[1], d.addDays(-1));
}

TEST_F(Inventario, PlanilhaLidaDeVolta)
{
    const QDate d = ferramentas::SalvarEstoqueAtual(bancoInventario());
    // With product 2 gone a single row is left, hence a return value of 1 and one progress call.
    ExecuteSQL(QStringLiteral("DELETE FROM inventario_periodico WHERE codigo_produto = 2"), bancoInventario());
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("inventario.xlsx"));
    QString erro;
    int chamadas = 0;
    EXPECT_EQ(ferramentas::ExportarInventario(bancoInventario(), d, arq, &erro, [&](int, int) { ++chamadas; }), 1) << erro.toStdString();
    EXPECT_EQ(chamadas, 1);
    const QString folha = qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString textos = qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
    const QString livro = qvrtest::lerDoZip(arq, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(livro.contains("Inventário de Produtos"));
    EXPECT_TRUE(textos.contains("QUANTidade EM ESTOQUE"));
    EXPECT_TRUE(textos.contains("11111111"));
    // code, cost, quantity and total as numbers
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>1</v>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>2.5</v>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>4</v>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>10</v>"))) << folha.toStdString();
    // The headings and one product need no third row, so a cell at A3 would mean the deleted
    // product was exported.
    EXPECT_FALSE(folha.contains(QStringLiteral("<c r=\"A3\"")));
}
