// The goods receipt desk offscreen: its buttons drive the rules, its boxes are scripted, the rows
// are read back. With QVR_CAPTURAS set, the window is saved there as a PNG.
#include "platform/messagebox.h"
#include "products/entrada/ui/frmentradaprodutos.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Entrada;

namespace {

QSqlDatabase bancoDesk() { return QSqlDatabase::database(QStringLiteral("desk")); }
QVariant valorDesk(const QString& sql) { return funcoes::ValorSQL(sql, {}, bancoDesk()); }

void capturarDesk(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w.grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

}  // namespace

class DeskEntrada : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("desk")); }
    void SetUp() override
    {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad3; DELETE FROM entrad1; DELETE FROM "
                                           "produtos_estoque; DELETE FROM produtos; DELETE FROM fornecedores WHERE codigo "
                                           "= 7; INSERT INTO fornecedores (codigo, nome) VALUES (7, 'DISTRIBUIDORA SOL');"
                                           "INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo) VALUES (1, "
                                           "'ARROZ', 'UN', 10, 5, true)"),
                            bancoDesk());
        ctx.estacao = 1;
        ctx.hoje = QDate::currentDate();
        ctx.hora = QTime(9, 0);
        ctx.login = QStringLiteral("MARIA");
    }
    ContextoEntrada ctx;
};

TEST_F(DeskEntrada, IncluiLancaEstornaEExclui)
{
    platform::ScriptedMessageBox caixas;
    TFrmEntradaProdutos desk(bancoDesk(), ctx, ConfiguracaoEntrada{});
    desk.resize(1024, 600);
    desk.show();
    desk.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
    auto* lancar = desk.findChild<QPushButton*>(QStringLiteral("btnLancar"));
    auto* estornar = desk.findChild<QPushButton*>(QStringLiteral("btnEstornar"));
    ASSERT_TRUE(lancar && estornar);

    QTest::keyClick(&desk, Qt::Key_F5);
    const int n = desk.NumeroAtual();
    ASSERT_GT(n, 0);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT lancado || tipo || nome_usuario FROM entrad1")).toString(),
              QStringLiteral("NVMARIA"));
    EXPECT_TRUE(lancar->isEnabled());
    EXPECT_FALSE(estornar->isEnabled());

    // Without supplier: a clear refusal, the entry kept.
    QTest::mouseClick(lancar, Qt::LeftButton);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, kSemFornecedor);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);

    AlterarCabecalho(bancoDesk(), n,
                     {{QStringLiteral("codigo_fornecedor"), 7},
                      {QStringLiteral("nome_fornecedor"), QStringLiteral("DISTRIBUIDORA SOL")},
                      {QStringLiteral("tipo"), QStringLiteral("P")}});
    Item it;
    it.codigoProduto = 1;
    it.nomeProduto = QStringLiteral("ARROZ");
    it.un = QStringLiteral("UN");
    it.qtd = D("4");
    it.custoUn = C("6");
    it.custoTotal = C("24");
    IncluirItem(bancoDesk(), n, it);
    desk.Reabrir();
    QTest::keyClick(&desk, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, kLancadaSucesso);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT lancado FROM entrad1")).toString(), QStringLiteral("S"));
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()), D("14"));
    EXPECT_FALSE(lancar->isEnabled());
    EXPECT_TRUE(estornar->isEnabled());
    capturarDesk(desk, QStringLiteral("entrada_lancada"));

    // A posted entry is not deleted.
    QTest::keyClick(&desk, Qt::Key_F3);
    EXPECT_EQ(caixas.last().text, kJaLancadaExcluir);

    QTest::mouseClick(estornar, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, kEstornadaSucesso);
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()), D("10"));

    // Deleting asks first: a no keeps it, a yes removes it whole.
    caixas.answer(false);
    QTest::keyClick(&desk, Qt::Key_F3);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
    caixas.answer(true);
    QTest::keyClick(&desk, Qt::Key_F3);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 0);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad2")).toInt(), 0);
    EXPECT_EQ(desk.NumeroAtual(), 0);
}
