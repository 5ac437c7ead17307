// The cheque settlement desk as a cashier types its period: each digit typed into a date moves the
// date through days that are no period (the start past the end), which must not stop the typing
// with a warning; the period is loaded once it is whole, and a period left inverted is still told
// when the focus leaves the two dates.
#include "finance/cheques/ui/frm_baixa_cheque.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QSqlDatabase bancoJanelaCheque()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("cheques_janela_teste"));
    return db;
}

void digitar(QDateEdit* d, const char* digitos)
{
    d->setFocus();
    d->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d, QString::fromLatin1(digitos));
}

}  // namespace

TEST(JanelaCheques, PeriodoDigitadoSemAvisoNoMeioEInvertidoAvisado)
{
    QSqlDatabase db = bancoJanelaCheque();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov5 WHERE pk BETWEEN 7101 AND 7103; INSERT INTO caimov1 (lancamento) "
                                       "VALUES (310) ON CONFLICT DO NOTHING; INSERT INTO caimov5 (pk, lancamento, vencimento, valor, "
                                       "numero_cheque, baixa) VALUES (7101, 310, '2027-01-28', 50.00, 1001, 'N'), (7102, 310, "
                                       "'2027-02-27', 50.00, 1002, 'N'), (7103, 310, '2027-03-29', 50.00, 1003, 'N')"),
                        db);
    platform::ScriptedMessageBox caixas;
    Cheques::TFrmBaixaCheque janela(db, [] { return QDate(2026, 12, 29); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    digitar(janela.de, "01012027");
    digitar(janela.ate, "31032027");
    EXPECT_EQ(janela.de->date(), QDate(2027, 1, 1));
    EXPECT_EQ(janela.ate->date(), QDate(2027, 3, 31));
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
    int nossos = 0;
    for (int r = 0; r < janela.grade->rowCount(); ++r)
        if (const QTableWidgetItem* i = janela.grade->item(r, 0); i && i->text().startsWith(QLatin1String("100"))) ++nossos;
    EXPECT_EQ(nossos, 3);

    // the start typed past the end and left there: told when the focus leaves the dates
    digitar(janela.de, "01042027");
    EXPECT_TRUE(caixas.shown().empty());
    janela.grade->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Período incorreto!"));
}
