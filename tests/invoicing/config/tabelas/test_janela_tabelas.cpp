// The updater's window offscreen: the fixture's file picked by hand and imported (a damaged one
// refused), a cancelled choice doing nothing.
#include "invoicing/config/tabelas/ui/frmatualizatabelas.h"

#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Drives the updater window through its buttons and replaceable file pickers, with scripted
// message boxes standing in for real dialogs. Both tests share one named connection, opened by
// whichever runs first. Each goes from a cancelled choice to a refused file and then an accepted
// one on the same window, so the box count and the row count after each click show what that step
// did.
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
    // a damaged file is refused, the table untouched
    f.EscolherArquivo = [] { return QStringLiteral(QVR_FIXTURES_TABELAS "/ibpt_pequena.csv"); };
    f.BotaoNcm()->click();
    // Fatal on purpose: the next line reads the last box, which exists only if one was shown.
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Linha 4: 4 campos, o leiaute tem 13.")));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select count(*) from ncm"), {}, db).toInt(), 0);
    f.EscolherArquivo = [] { return QStringLiteral(QVR_FIXTURES_TABELAS "/ibpt_inteira.csv"); };
    f.BotaoNcm()->click();
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Tabela Atualizada com Sucesso"));
    EXPECT_TRUE(f.BotaoNcm()->isEnabled());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select count(*) from ncm"), {}, db).toInt(), 3);
}

// "Importar CEST": the chosen file merged and counted; a bad line named and nothing written.
TEST(JanelaTabelas, ImportarCestDoArquivoEscolhido)
{
    if (!QSqlDatabase::contains(QStringLiteral("tabelas_janela"))) qvrtest::openConnection(QStringLiteral("tabelas_janela"));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("tabelas_janela"));
    QTemporaryDir pasta;
    // The QFile is closed when the lambda returns, so the content is on disk before the window
    // opens the path.
    auto arquivo = [&pasta](const char* nome, const QByteArray& conteudo) {
        const QString f = pasta.filePath(QString::fromLatin1(nome));
        QFile a(f);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(conteudo);
        return f;
    };
    const QString bom = arquivo("cest.csv", "CEST;NCM;DESCRICAO;SEGMENTO\n1700100;19053100;Biscoitos;17\n");
    // The first line is valid and the second has a five-digit CEST, so this file also shows that a
    // good line before a bad one is not kept.
    const QString ruim = arquivo("ruim.csv", "1700200;19053200;Wafers;17\n17003;19059010;Outros;17\n");
    auto contar = [&db] { return funcoes::ValorSQL(QStringLiteral("select count(*) from tab_cest"), {}, db).toInt(); };
    // tab_cest is not emptied here, so later counts are compared with this starting value.
    const int antes = contar();
    platform::ScriptedMessageBox caixas;
    TFrmAtualizaTabelas f(db, [] { return QStringLiteral("SP"); }, [] { return QString(); });
    f.EscolherArquivoCest = [] { return QString(); };
    f.BotaoCest()->click();
    EXPECT_EQ(caixas.count(), 0);
    f.EscolherArquivoCest = [ruim] { return ruim; };
    f.BotaoCest()->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Linha 2: o CEST \"17003\" não tem 7 dígitos"))) << caixas.last().text.toStdString();
    EXPECT_EQ(contar(), antes);
    f.EscolherArquivoCest = [bom] { return bom; };
    f.BotaoCest()->click();
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Tabela CEST importada: 1 linha(s) nova(s), 0 atualizada(s)."));
    // The header line of the good file is not counted: two lines, one new row.
    EXPECT_EQ(contar(), antes + 1);
}
