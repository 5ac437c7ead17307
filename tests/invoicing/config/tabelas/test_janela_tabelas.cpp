// The updater's window offscreen: the fixture's file picked by hand and imported, a cancelled
// choice doing nothing.
#include "invoicing/config/tabelas/ui/frmatualizatabelas.h"

#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(JanelaTabelas, TheFilePickedByHandIsImported)
{
    if (!QSqlDatabase::contains(QStringLiteral("tabelas_janela"))) qvrtest::openConnection(QStringLiteral("tabelas_janela"));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("tabelas_janela"));
    funcoes::ExecuteSQL(QStringLiteral("delete from ncm"), db);
    platform::ScriptedMessageBox caixas;
    TFrmAtualizaTabelas f(db, [] { return QStringLiteral("SP"); }, [] { return QString(); });
    EXPECT_TRUE(f.Online()->isChecked());
    f.Arquivo()->setChecked(true);
    f.EscolherArquivo = [] { return QString(); };
    f.BotaoNcm()->click();
    EXPECT_EQ(caixas.count(), 0);
    f.EscolherArquivo = [] { return QStringLiteral(QVR_FIXTURES_TABELAS "/ibpt_pequena.csv"); };
    f.BotaoNcm()->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Tabela Atualizada com Sucesso"));
    EXPECT_TRUE(f.BotaoNcm()->isEnabled());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select count(*) from ncm"), {}, db).toInt(), 3);
}
