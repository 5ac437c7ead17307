// The read-only viewers on a real database and offscreen: the deleted items reloaded by the end date
// only, the manager's releases by either date, and the cashback statement (posted sales only, the
// items' credit date, the balance newest first with debits negative in red, an unknown customer).
#include "cash/apoio_caixa.h"
#include "cash/ferramentas/consultas_registros.h"
#include "cash/ferramentas/ui/frm_registros.h"
#include "platform/decimal.h"
#include "platform/messagebox.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace cashtest;
using namespace UFuncoesCaixa;

namespace {

// Writes a PNG of the widget only when QVR_CAPTURAS names a folder. Unset or empty, it returns
// before touching the disk, so no assertion depends on the pictures.
void capturaRegistro(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Gathers the displayed text of one column from top to bottom, so a single comparison with a list
// checks the row count, the order and the formatting together.
QStringList coluna(const QAbstractItemModel* m, int c)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i) r << m->data(m->index(i, c), Qt::DisplayRole).toString();
    return r;
}

void executar(const QString& sql) { funcoes::ExecuteSQL(sql, conexao()); }

}  // namespace

// Every test starts from the same rows. Their dates are literals laid around kHoje, which is
// 10/03/2026 here; moving kHoje means moving these dates too.
class FrmRegistrosTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        relogio();
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda; DELETE FROM logs_gerente"), conexao());
        executar(QStringLiteral("DELETE FROM saldo_cashback; DELETE FROM vendas_cashback"));
        limpar();
        // ARROZ falls on the day, FEIJAO one day before and ANTIGO nine days before, outside every
        // range the tests ask for. The rows come from stations 1 and 2, and both are expected in
        // the list.
        executar(QStringLiteral("INSERT INTO logexclusoesvenda (estacao, data, codigo_produto, nome_produto, nome_vendedor, usuario) "
                                "VALUES (1, '2026-03-10', NULL, 'ARROZ', 'ANA', 'caixa'), (2, '2026-03-09', NULL, 'FEIJAO', 'BIA', "
                                "'caixa'), (1, '2026-03-01', NULL, 'ANTIGO', 'ANA', 'caixa')"));
        // One release on the day and one two days before, so the first view holds a single row and
        // a start date five days back brings in the second.
        executar(QStringLiteral("INSERT INTO logs_gerente (data, hora, usuario, gerente, formulario, acao) VALUES ('2026-03-10', "
                                "'09:00', 'caixa', 'gerente', 'Vendas', 'Desconto'), ('2026-03-08', '10:00', 'caixa', 'gerente', "
                                "'Caixa', 'Sangria')"));
        // The conflict clause lets this insert pass when the customer is already there from an
        // earlier test.
        executar(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (4242, 'CLIENTE CASHBACK') ON CONFLICT DO NOTHING"));
        executar(QStringLiteral("INSERT INTO cashback_config (codigo, data_validade, valor) VALUES (77, '2026-12-31', 5) ON CONFLICT DO NOTHING"));
        // Sale 2001 is posted (lancado 'S') and 2002 is not; the second exists only to be left out
        // of the statement.
        executar(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, codigo_cliente, nome_cliente) VALUES "
                                "(2001, '2026-03-05', 'V', 'S', 100, 4242, 'CLIENTE CASHBACK'), (2002, '2026-03-06', 'V', 'N', 50, "
                                "4242, 'CLIENTE CASHBACK')"));
        executar(QStringLiteral("INSERT INTO vendas2 (pk, numero, codigo_produto, nome_produto, qtd, valor_un, valor_total) VALUES "
                                "(90001, 2001, NULL, 'ITEM A', 1, 60, 60), (90002, 2001, NULL, 'ITEM B', 1, 40, 40), (90003, 2002, "
                                "NULL, 'ITEM C', 1, 50, 50)"));
        // At 5 per cent the items of 60 and 40 generate 3 and 2, the 5 expected for sale 2001. The
        // 2.5 of sale 2002 would show in the totals if unposted sales were let in.
        executar(QStringLiteral("INSERT INTO vendas_cashback (numero, pk_vendas2, codigo_cashback, valor_porc, valor_total, "
                                "valor_rateio, valor_gerar_total, dias_liberar) VALUES (2001, 90001, 77, 5, 60, 60, 3, 30), (2001, "
                                "90002, 77, 5, 40, 40, 2, 30), (2002, 90003, 77, 5, 50, 50, 2.5, 30)"));
        // valor is stored positive in both rows and tipo tells them apart: 1 for the credit, 2 for
        // the debit. The running saldo goes from 5 to 5 - 10 = -5.
        executar(QStringLiteral("INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, codigo_cliente, data, valor, tipo, "
                                "saldo) VALUES (2001, 90001, 77, 4242, '2026-03-05 10:00', 5, 1, 5), (2001, 90001, 77, 4242, "
                                "'2026-03-06 10:00', 10, 2, -5)"));
    }
    // The tests create their windows with new and don't delete them, so whatever is still open is
    // closed here before the next test looks at top-level windows.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
    }
    platform::ScriptedMessageBox caixas;
};

TEST_F(FrmRegistrosTeste, ExclusoesRecarregamPelaDataFinal)
{
    auto* f = new TFrmLogExclusaoVendas(conexao());
    f->show();
    EXPECT_EQ(coluna(f->modelo, 3), QStringList{QStringLiteral("ARROZ")});
    // Setting the start date alone must leave the list as it was, although FEIJAO of 09/03 is
    // already within the new range.
    f->Ini->setDate(kHoje.addDays(-1));
    EXPECT_EQ(coluna(f->modelo, 3), QStringList{QStringLiteral("ARROZ")});  // only the end date reloads
    f->Fim->setFocus();
    // Down then Up ends on the date it started from, yet each step is a real change and reloads.
    // The last reload runs from 09/03 to 10/03 and so picks up the start date set earlier.
    QTest::keyClick(f->Fim, Qt::Key_Down);  // 09/03: the day before
    QTest::keyClick(f->Fim, Qt::Key_Up);    // back to 10/03
    // Oldest first: FEIJAO was inserted after ARROZ but is a day older.
    EXPECT_EQ(coluna(f->modelo, 3), (QStringList{QStringLiteral("FEIJAO"), QStringLiteral("ARROZ")}));
    EXPECT_EQ(coluna(f->modelo, 1), (QStringList{QStringLiteral("09/03/2026"), QStringLiteral("10/03/2026")}));
    capturaRegistro(f, "log_exclusao_vendas");
}

TEST_F(FrmRegistrosTeste, LiberacoesDoGerentePorQualquerData)
{
    auto* f = new TfrmLogGerente(conexao());
    f->show();
    EXPECT_EQ(coluna(f->modelo, 5), QStringList{QStringLiteral("Desconto")});
    // Here a change of the start date is enough to reload, unlike in the deleted items' window.
    f->de->setDate(kHoje.addDays(-5));
    EXPECT_EQ(coluna(f->modelo, 5), (QStringList{QStringLiteral("Sangria"), QStringLiteral("Desconto")}));
    // the day as the counter reads it, as in the exclusions' log and the cashback statement
    EXPECT_EQ(coluna(f->modelo, 0), (QStringList{QStringLiteral("08/03/2026"), QStringLiteral("10/03/2026")}));
    QTest::keyClick(f, Qt::Key_Escape);
    // The window is still read after Esc, so closing it must hide it without destroying it on the
    // spot.
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FrmRegistrosTeste, ExtratoCashBack)
{
    // Headless: posted sales only, the credit date, the balance newest first.
    auto vendas = CashBackVendas(conexao(), 0);
    ASSERT_EQ(vendas->quantidade(), 1);
    // Both items of the sale are summed, 3 + 2, and compared as Decimal, so no binary rounding
    // enters.
    EXPECT_EQ(vendas->valor(0, QStringLiteral("valor_gerar_total")).value<Decimal>(), Decimal::fromString(QStringLiteral("5")));
    auto itens = CashBackItens(conexao(), 4242);
    ASSERT_EQ(itens->quantidade(), 2);
    // The credit date is the sale's date plus dias_liberar: 05/03 plus 30 days is 04/04.
    EXPECT_EQ(itens->valor(0, QStringLiteral("data_credito")).toDate(), QDate(2026, 4, 4));
    // Customer 0 means different things to the two queries: the sales above came back unfiltered,
    // while the balance without a customer is empty.
    EXPECT_EQ(CashBackSaldo(conexao(), 0)->quantidade(), 0);

    auto* f = new TFrmExtratoMovimentacaoCashBack(conexao());
    f->show();
    QTest::mouseClick(f->carregar, Qt::LeftButton);
    EXPECT_EQ(coluna(f->vendas, 0), QStringList{QStringLiteral("2001")});
    EXPECT_EQ(f->vendas->rodape(5), QStringLiteral("5,00"));
    // An unknown customer is cleared.
    f->codigo->setFocus();
    // Selecting all first makes the typed code replace whatever the field holds instead of being
    // added to it.
    f->codigo->selectAll();
    QTest::keyClicks(f->codigo, "999");
    QTest::keyClick(f->codigo, Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    EXPECT_EQ(f->codigo->text(), QString());
    f->codigo->setFocus();
    QTest::keyClicks(f->codigo, "4242");
    QTest::keyClick(f->codigo, Qt::Key_Return);
    EXPECT_EQ(f->nome->text(), QStringLiteral("CLIENTE CASHBACK"));
    f->paginas->setCurrentIndex(1);
    QTest::mouseClick(f->carregar, Qt::LeftButton);
    // The debit of 06/03 comes before the credit of 05/03. Its minus sign is made for display from
    // tipo 2, since the row stores 10.
    EXPECT_EQ(coluna(f->saldo, 0), (QStringList{QStringLiteral("-10,00"), QStringLiteral("5,00")}));
    EXPECT_EQ(f->saldo->data(f->saldo->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(f->saldo->data(f->saldo->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    capturaRegistro(f, "extrato_cashback");
}
