// The stock tools' windows offscreen: cells typed in the grid, scripted boxes, rows asserted.
#include "products/ferramentas/ui/frmferramentas.h"
#include "products/ferramentas/ui/frmmanutencao.h"

#include "platform/decimal.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include "support/esperas.h"
#include <QTimer>
#include <gtest/gtest.h>

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {
// Looks the connection up by the name that SetUpTestSuite registers, so it works once the suite
// has been set up.
QSqlDatabase bancoFormFerramentas() { return QSqlDatabase::database(QStringLiteral("forms_ferramentas")); }
// First value of a query as text. The tests join several columns with || and cast numbers to a
// fixed scale in the SQL, so one string comparison checks a whole row without depending on stored
// decimals.
QString textoFormFerramentas(const QString& sql) { return ValorSQL(sql, {}, bancoFormFerramentas()).toString(); }

// Does nothing, not even the resize, unless QVR_CAPTURAS names a folder, so an ordinary run leaves
// the window at its own size.
void capturaFormFerramentas(QWidget* w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->resize(1100, 600);
    w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}
}  // namespace

// Fixture for the tests: one database connection shared by the suite, with the product tables
// refilled before each test. GoogleTest builds a new fixture object per test, so the box recorder
// starts empty each time and caixas.last() can't be a box from an earlier test.
class FormsFerramentas : public ::testing::Test {
protected:
    // Runs once, before the first SetUp, which already needs both the open connection and the
    // audit table prepared here.
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("forms_ferramentas"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    }
    void SetUp() override
    {
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoFormFerramentas());
        // Leaves a single product whose numbers the tests count on: juros 10 gives the 16.50
        // forward price, and estoque 5 is the starting stock in the history, inventory and entry
        // tests. Tax rates, suppliers and station parameters are not reset here, so tests that use
        // them delete their own rows first.
        ExecuteSQL(QStringLiteral("DELETE FROM inventario_periodico; DELETE FROM produtos_estoque; "
                                  "DELETE FROM confereentradas; DELETE FROM produtos;"
                                  "INSERT INTO produtos (codigo, nome, un, custo, ml, juros, preco_vista, preco_prazo, "
                                  "estoque, ativo) VALUES (1, 'PARAFUSO', 'UN', 0, 0, 10, 0, 0, 5, true)"),
                   bancoFormFerramentas());
    }
    UFuncoesProdutos::Sessao sessao{QStringLiteral(" ana"), 1, QStringLiteral("Manutenção de Produtos")};
    platform::ScriptedMessageBox caixas;
};

// Edits cells through Editar, which needs no keyboard or focus, then reads the stock change back
// in the history window.
TEST_F(FormsFerramentas, ManutencaoCelulasEHistorico)
{
    ferramentas_ui::TFrmManutencaoProdutos f(bancoFormFerramentas(), sessao);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Manutenção De Produtos - 1 - PARAFUSO"));
    // With ml still 0 this sets the cost alone; the prices are checked after the margin is in as
    // well.
    EXPECT_TRUE(f.Editar(1, QStringLiteral("custo"), QStringLiteral("10")));
    // Both prices follow from the two edits: 10 plus 50% is 15.00 for preco_vista, and 15.00 plus
    // the 10% juros is 16.50 for preco_prazo.
    EXPECT_TRUE(f.Editar(1, QStringLiteral("ml"), QStringLiteral("50")));
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT preco_vista::numeric(14,2) || '|' || preco_prazo::numeric(14,2) "
                                                  "FROM produtos WHERE codigo = 1")),
              QStringLiteral("15.00|16.50"));
    // This change from 5 to 8 is the one the history must show further down.
    EXPECT_TRUE(f.Editar(1, QStringLiteral("estoque"), QStringLiteral("8")));
    // a sale meanwhile: the grid still shows 8; the edit is refused with a clear message and nothing is lost
    ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = 7 WHERE codigo = 1"), bancoFormFerramentas());
    // Editar returns true even when the new value is refused, so its result says nothing about
    // whether the row was written; the box and the stored value have to be checked too.
    EXPECT_TRUE(f.Editar(1, QStringLiteral("estoque"), QStringLiteral("20")));
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("mudou desde que foi lido"))) << caixas.last().text.toStdString();
    // Stock stays at 7, the figure written meanwhile: neither the 8 on the grid nor the 20 typed
    // replaces it.
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT estoque::numeric(14,0) FROM produtos WHERE codigo = 1")), QStringLiteral("7"));
    EXPECT_TRUE(f.Editar(1, QStringLiteral("aliquota"), QStringLiteral("NAOEXISTE")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Aliquota não Encontrada !"));
    capturaFormFerramentas(&f, QStringLiteral("manutencao_produtos"));

    ferramentas_ui::TFrmHistoricoEstoque h(bancoFormFerramentas());
    h.show();
    // Setting the text from code doesn't stand for the clerk leaving the field, so CodigoDigitado
    // is called by hand to run the product look-up.
    h.Codigo()->setText(QStringLiteral("1"));
    h.CodigoDigitado();
    EXPECT_EQ(h.Nome()->text(), QStringLiteral("PARAFUSO"));
    h.Carregar();
    // One row, for the edit from 5 to 8. The refused edit, the UPDATE sent straight to the table
    // and the cost and margin edits add none.
    ASSERT_EQ(h.Modelo()->rowCount(), 1);
    EXPECT_EQ(h.Modelo()->index(0, 7).data().toString(), QStringLiteral("Alterado - Tinha 5 alterou para 8"));
    h.Codigo()->setText(QStringLiteral("55"));
    h.CodigoDigitado();
    EXPECT_EQ(h.Nome()->text(), QStringLiteral("TODOS"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    capturaFormFerramentas(&h, QStringLiteral("historico_estoque"));
}

// F6 is the product search, also on the tax-rate and supplier cells when they are only focused, and
// the button "[F6] - Pesquisar" the same. Inside one of those two cells being typed F6 opens the
// cell's own look-up, whose pick replaces what was typed and is written into the row (the rate then
// moves on to the reorder point); inside another cell being typed it opens nothing. The history's
// code field looks its product up with F6.
TEST_F(FormsFerramentas, ManutencaoPesquisasDasCelulas)
{
    // Deleting before inserting lets the test run again on a database that still holds these two
    // rows.
    ExecuteSQL(QStringLiteral("DELETE FROM aliquotas WHERE aliquota = 'Q7'; INSERT INTO aliquotas (aliquota, descricao) VALUES ('Q7', "
                              "'QUINZE'); DELETE FROM fornecedores WHERE codigo = 4321; INSERT INTO fornecedores (codigo, nome) VALUES "
                              "(4321, 'ZULU DISTRIBUIDORA')"),
               bancoFormFerramentas());
    // whatever opens, as the user meets it: a look-up gets the text and its first row is taken; the
    // product search is closed
    QString titulo;
    // True when the dialog that opened is the maintenance window's own product search. The title
    // can't tell, since the history's look-up is also called "Pesquisa De Produtos".
    bool busca = false;
    // Must be called before the key or click that opens the dialog: a modal dialog blocks the
    // caller, so its answer has to be queued beforehand. It also clears the results of the
    // previous call.
    const auto escolher = [&](const QString& texto) {
        titulo.clear();
        busca = false;
        // The timer fires inside the dialog's own event loop. The text is captured by value
        // because the lambda runs after escolher has returned; titulo and busca outlive it and are
        // captured by reference.
        QTimer::singleShot(0, [&titulo, &busca, texto] {
            auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // With no dialog open the title stays empty, which is what a case expecting nothing to
            // open compares against.
            if (!m) return;
            titulo = m->windowTitle();
            auto* p = qobject_cast<shell::FrmPesquisa*>(m);
            if (!p) {
                // The class name is compared by its ending, so a namespace in front of it makes no
                // difference.
                busca = QByteArray(m->metaObject()->className()).endsWith("TFrmPesquisaProdutos");
                m->reject();
                return;
            }
            QTest::keyClicks(p->Campo(), texto);
            p->Pesquisar();
            if (p->Modelo()->rowCount() > 0) p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
            p->accept();
        });
    };
    ferramentas_ui::TFrmManutencaoProdutos f(bancoFormFerramentas(), sessao);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto coluna = [&](const char* nome) { return f.Modelo()->record().indexOf(QLatin1String(nome)); };
    // keys to whatever has the focus, as the clerk's keyboard sends them
    const auto tecla = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.Grade(), k); };
    // Reads the table rather than the grid, so the checks see what was really saved. In PostgreSQL
    // joining NULL with || gives NULL, hence a COALESCE on each column that may be empty.
    const auto produto = [] {
        return textoFormFerramentas(QStringLiteral("SELECT COALESCE(aliquota, '') || '|' || COALESCE(codigo_fornecedor::text, '') || '|' || "
                                                   "COALESCE(nome_fornecedor, '') || '|' || nome FROM produtos WHERE codigo = 1"));
    };
    // Read rather than written out, because SetUp leaves the rate and supplier columns to their
    // table defaults.
    const QString antes = produto();
    struct Caso {
        const char* coluna;
        const char* digitado;  // typed into the cell first (its editor open), or nothing
        const char* escolha;   // typed into the look-up that opens
        const char* titulo;    // "" when nothing opens
        bool busca;            // the product search
        QString linha;         // the product's row after it
        const char* depois;    // the column focused after it
    };
    // The order matters, as each case starts from the row the one before left: Q7 picked in the
    // third is still expected in the fourth, and the fifth expects both Q7 and supplier 4321.
    const Caso casos[] = {
        {"aliquota", "", "", "Pesquisa De Produtos", true, antes, "aliquota"},
        {"codigo_fornecedor", "", "", "Pesquisa De Produtos", true, antes, "codigo_fornecedor"},
        {"aliquota", "Q", "Q7", "Pesquisa De Aliquotas", false, QStringLiteral("Q7|||PARAFUSO"), "ponto_pedido"},
        {"codigo_fornecedor", "43", "ZULU", "Pesquisa De Fornecedores", false, QStringLiteral("Q7|4321|ZULU DISTRIBUIDORA|PARAFUSO"),
         "codigo_fornecedor"},
        {"nome", "X", "", "", false, QStringLiteral("Q7|4321|ZULU DISTRIBUIDORA|PARAFUSO"), "nome"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.coluna) + " [" + k.digitado + "]");
        // back from a modal look-up the window is the active one again, as on the clerk's screen
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Grade()->setFocus();
        f.Grade()->setCurrentIndex(f.Modelo()->index(0, coluna(k.coluna)));
        // An empty string sends no key and leaves the cell merely focused. Otherwise the first key
        // goes to the grid and opens the editor, which then has the focus and gets the rest: for
        // "43" the 4 opens it and the 3 is typed inside.
        for (const char* c = k.digitado; *c; ++c) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.Grade(), *c);
        EXPECT_EQ(f.Editando(), *k.digitado != 0);
        // Counted before F6, since a half-typed value such as "Q" or "43" matches no record and
        // must not raise the "not found" box when the look-up takes over.
        const int alertas = int(caixas.count());
        escolher(QLatin1String(k.escolha));
        tecla(Qt::Key_F6);
        // When F6 opens nothing, the queued answer is still pending; it has to run here, or it
        // would act on the dialog of the next case.
        QCoreApplication::processEvents();
        EXPECT_EQ(titulo, QLatin1String(k.titulo));
        EXPECT_EQ(busca, k.busca);
        EXPECT_EQ(int(caixas.count()), alertas) << "what was typed is not checked";
        // An editor still open on the cell that should keep the focus is cancelled before the row
        // is read, so the "X" typed over the name is dropped and PARAFUSO stays. If the focus was
        // to move on, as from aliquota to ponto_pedido, the editor is left alone until the column
        // has been checked.
        if (f.Editando() && coluna(k.depois) == coluna(k.coluna)) tecla(Qt::Key_Escape);
        EXPECT_EQ(produto(), k.linha);
        EXPECT_EQ(f.Grade()->currentIndex().column(), coluna(k.depois));
        // Closes an editor opened on the next cell, so that the following case starts without one.
        if (f.Editando()) tecla(Qt::Key_Escape);
    }
    // the button searches the product whatever cell is focused
    f.Grade()->setCurrentIndex(f.Modelo()->index(0, coluna("aliquota")));
    // The hint goes with the cell: it shows on a column that has a look-up and is blank on the
    // name.
    EXPECT_EQ(f.Dica()->text(), QStringLiteral("Tecle [F6] Para Pesquisar"));
    escolher(QString());
    // The button is found by its caption, so changing that text means changing it here too.
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("[F6] - Pesquisar")) b->click();
    EXPECT_TRUE(busca);
    f.Grade()->setCurrentIndex(f.Modelo()->index(0, coluna("nome")));
    EXPECT_EQ(f.Dica()->text(), QString());

    ferramentas_ui::TFrmHistoricoEstoque h(bancoFormFerramentas());
    h.show();
    h.Codigo()->setFocus();
    // This look-up is a FrmPesquisa, so "PARA" is typed into it and its first row taken, which
    // fills in both code 1 and the name.
    escolher(QStringLiteral("PARA"));
    QTest::keyClick(h.Codigo(), Qt::Key_F6);
    EXPECT_EQ(titulo, QStringLiteral("Pesquisa De Produtos"));
    EXPECT_EQ(h.Codigo()->text(), QStringLiteral("1"));
    EXPECT_EQ(h.Nome()->text(), QStringLiteral("PARAFUSO"));
}

// A tax rate or a supplier typed that does not exist: the box, the value cleared, and the editor
// back on the cell however the clerk left it (Enter or Tab); a code that exists then goes on.
TEST_F(FormsFerramentas, ManutencaoCodigoNaoEncontradoVoltaACelula)
{
    // The product starts with a valid rate and supplier, so a cleared column can be told apart
    // from one that was never filled.
    ExecuteSQL(QStringLiteral("DELETE FROM aliquotas WHERE aliquota = 'Q7'; INSERT INTO aliquotas (aliquota, descricao) VALUES ('Q7', "
                              "'QUINZE'); DELETE FROM fornecedores WHERE codigo = 4321; INSERT INTO fornecedores (codigo, nome) VALUES "
                              "(4321, 'ZULU DISTRIBUIDORA'); UPDATE produtos SET aliquota = 'Q7', codigo_fornecedor = 4321, "
                              "nome_fornecedor = 'ZULU DISTRIBUIDORA' WHERE codigo = 1"),
               bancoFormFerramentas());
    ferramentas_ui::TFrmManutencaoProdutos f(bancoFormFerramentas(), sessao);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto coluna = [&](const char* nome) { return f.Modelo()->record().indexOf(QLatin1String(nome)); };
    // Types the text, then leaves the cell with the given key. The focus is looked up again for
    // each key because the first one moves it from the grid to the editor.
    const auto digitar = [&](const QString& texto, Qt::Key saida) {
        for (QChar c : texto) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.Grade(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), saida);
    };
    // The cases build on each other: the unknown rate clears just the rate, then the unknown
    // supplier clears both its code and its name, leaving "||".
    const struct Caso {
        const char* coluna;
        const char* digitado;
        Qt::Key saida;
        const char* aviso;
        const char* linha;
    } casos[] = {{"aliquota", "ZZ", Qt::Key_Return, "Aliquota não Encontrada !", "|4321|ZULU DISTRIBUIDORA"},
                 {"codigo_fornecedor", "999", Qt::Key_Tab, "Código não encontrado!", "||"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.coluna);
        f.Grade()->setFocus();
        f.Grade()->setCurrentIndex(f.Modelo()->index(0, coluna(k.coluna)));
        // Exactly one more box is expected per case; a second would mean the same value was
        // checked twice.
        const int caixasAntes = int(caixas.count());
        digitar(QLatin1String(k.digitado), k.saida);
        // the editor's commit and what follows it run from the event loop
        QTRY_VERIFY(int(caixas.count()) == caixasAntes + 1 && f.Editando());
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(k.aviso));
        EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT COALESCE(aliquota, '') || '|' || COALESCE(codigo_fornecedor::text, '') || "
                                                      "'|' || COALESCE(nome_fornecedor, '') FROM produtos WHERE codigo = 1")),
                  QString::fromUtf8(k.linha));
        EXPECT_TRUE(f.Editando());
        EXPECT_EQ(f.Grade()->currentIndex().column(), coluna(k.coluna));
        EXPECT_EQ(f.Dica()->text(), QStringLiteral("Tecle [F6] Para Pesquisar"));
        // Cancels the reopened editor so the next cell starts out focused but not in editing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // found, it stays and the focus goes on
    f.Grade()->setCurrentIndex(f.Modelo()->index(0, coluna("aliquota")));
    digitar(QStringLiteral("Q7"), Qt::Key_Tab);
    // The save happens in the event loop, so the value is polled for. As Q7 was cleared by the
    // first case, finding it proves this edit was written.
    QTRY_COMPARE(textoFormFerramentas(QStringLiteral("SELECT aliquota FROM produtos WHERE codigo = 1")), QStringLiteral("Q7"));
    QCoreApplication::processEvents();
    EXPECT_NE(f.Grade()->currentIndex().column(), coluna("aliquota"));
}

// The history keeps the period last asked for between sessions; Enter goes from field to field.
TEST_F(FormsFerramentas, HistoricoLembraOPeriodoEEnterAvanca)
{
    {
        // The first window lives in its own block so that it is gone before the second is built,
        // which makes the stored period the only way the dates can carry over.
        ferramentas_ui::TFrmHistoricoEstoque h(bancoFormFerramentas());
        h.show();
        h.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
        h.Ini()->setFocus();
        h.Ini()->setDate(QDate(2026, 3, 1));
        h.Fim()->setDate(QDate(2026, 3, 31));
        QTest::keyClick(h.Ini(), Qt::Key_Return);
        EXPECT_TRUE(h.Fim()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(h.Codigo()->hasFocus());
    }
    // Never shown: the dates must already be in place once the window is constructed.
    ferramentas_ui::TFrmHistoricoEstoque h(bancoFormFerramentas());
    EXPECT_EQ(h.Ini()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(h.Fim()->date(), QDate(2026, 3, 31));
    // Removes the stored period, which would otherwise set the dates of history windows opened by
    // later tests.
    for (const char* chave : {"Ini", "Fim"}) platform::Settings::remove(QStringLiteral("PS_historico_estoque"), QLatin1String(chave));
}

// A large catalogue opens on its first page; a product past it is still found and edited, and the
// grid reads on as it scrolls.
TEST_F(FormsFerramentas, ManutencaoLePorPaginas)
{
    // Codes 2 to 700 plus the product from SetUp make 700 rows, the total checked below.
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, custo, ml, juros, preco_vista, preco_prazo, estoque, ativo) "
                              "SELECT g, 'PRODUTO ' || g, 'UN', 1, 0, 0, 1, 1, 0, true FROM generate_series(2, 700) g"),
               bancoFormFerramentas());
    ferramentas_ui::TFrmManutencaoProdutos f(bancoFormFerramentas(), sessao);
    f.show();
    EXPECT_LT(f.Modelo()->rowCount(), 700);
    EXPECT_TRUE(f.Editar(650, QStringLiteral("custo"), QStringLiteral("3")));
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT custo::numeric(14,2)::text FROM produtos WHERE codigo = 650")),
              QStringLiteral("3.00"));
    // Editing by code also moves the grid to that product's row.
    EXPECT_EQ(f.Modelo()->Codigo(f.Grade()->currentIndex().row()), 650);
    while (f.Modelo()->canFetchMore({})) f.Modelo()->fetchMore({});
    ASSERT_EQ(f.Modelo()->rowCount(), 700);
    // Rows count from 0, so row 699 is the last one and holds code 700.
    EXPECT_EQ(f.Modelo()->Codigo(699), 700);
    // A code that isn't in the catalogue gives -1, not a nearby row.
    EXPECT_EQ(f.Modelo()->LinhaDoCodigo(701), -1);

    // a cost typed into the grid far down the list: the grid keeps what it has read and stays on that row
    const int custo = f.Modelo()->record().indexOf(QStringLiteral("custo"));
    const QModelIndex celula = f.Modelo()->index(f.Modelo()->LinhaDoCodigo(600), custo);
    f.Grade()->setCurrentIndex(celula);
    f.Grade()->edit(celula);
    QWidget* editor = nullptr;
    // The view creates its cell editor as a direct child of the viewport, so the visible child
    // there is the open editor.
    for (QWidget* w : f.Grade()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) editor = w;
    ASSERT_NE(editor, nullptr);
    // Selects what the editor already holds, so the 4 replaces the old cost instead of being added
    // to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT custo::numeric(14,2)::text FROM produtos WHERE codigo = 600")),
              QStringLiteral("4.00"));
    // Had the save made the model start over from its first page, fewer than 700 rows would be
    // loaded and the current row lost.
    EXPECT_EQ(f.Modelo()->rowCount(), 700);
    EXPECT_EQ(f.Modelo()->Codigo(f.Grade()->currentIndex().row()), 600);
    // Goes through Decimal so that the cell passes whether it shows 4 or 4.00.
    EXPECT_EQ(Decimal::fromString(f.Modelo()->index(f.Modelo()->LinhaDoCodigo(600), custo).data().toString()).toShortString(),
              QStringLiteral("4"));
}

// Saves the inventory three times: at first with nothing to replace, then with the question
// answered no, then yes.
TEST_F(FormsFerramentas, InventarioPerguntaAntesDeSubstituir)
{
    ferramentas_ui::TFrmEstoqueProdutos f(bancoFormFerramentas());
    f.show();
    f.Salvar();
    EXPECT_EQ(f.Datas()->count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Processo Concluído Com Sucesso!"));
    // Stock moves to 9 while the saved inventory still holds 5, so the quantity tells whether a
    // save replaced it.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = 9"), bancoFormFerramentas());
    // The answer has to be scripted before Salvar, which asks its question during the call.
    caixas.answer(false);
    f.Salvar();
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT qtd::numeric(14,0) FROM inventario_periodico")), QStringLiteral("5"));
    caixas.answer(true);
    f.Salvar();
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT qtd::numeric(14,0) FROM inventario_periodico")), QStringLiteral("9"));
    QTemporaryDir dir;
    // Takes the place of the file dialog, which would otherwise wait for a user; the file goes to
    // a folder that QTemporaryDir deletes at the end.
    f.escolherArquivo = [&](QWidget*) { return dir.filePath(QStringLiteral("inventario.xlsx")); };
    f.Gerar();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("inventario.xlsx"))));
    capturaFormFerramentas(&f, QStringLiteral("estoque_produtos"));
}

// Ticks the same box in two windows in turn: the close box must leave the stored value alone, Esc
// must save it.
TEST_F(FormsFerramentas, ParametrosConfirmaOuFechaDescartando)
{
    // Without a row left for station 78, the first window shows the starting values, such as the 2
    // checked below.
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_produtos WHERE estacao = 78"), bancoFormFerramentas());
    // The same parameter set is handed to both windows, so it is declared outside their blocks and
    // outlives them.
    shell::ConjuntoParametros c(QStringLiteral("ParametrosProdutos"), QStringLiteral("PARAMETROS_PRODUTOS"),
                                QStringLiteral("SELECT * FROM PARAMETROS_PRODUTOS WHERE ESTACAO =:pEst"), true);
    c.Abrir(bancoFormFerramentas(), 78);
    {
        ferramentas_ui::TFrmParametrosProdutos f(bancoFormFerramentas(), 78, c);
        f.show();
        // Compares the data behind the chosen entry, so the wording in the list can change freely.
        EXPECT_EQ(qobject_cast<QComboBox*>(f.Campo(QStringLiteral("ajustar_margem_valor")))->currentData().toInt(), 2);
        qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("controla_arma")))->setChecked(true);
        f.close();  // the close box drops it
    }
    // An unset value counts as false here; what matters is that the dropped tick didn't reach the
    // table.
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT coalesce(controla_arma, false)::text FROM parametros_produtos WHERE estacao = 78")),
              QStringLiteral("false"));
    {
        ferramentas_ui::TFrmParametrosProdutos f(bancoFormFerramentas(), 78, c);
        f.show();
        qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("controla_arma")))->setChecked(true);
        capturaFormFerramentas(&f, QStringLiteral("parametros_produtos"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent directly to the window, not to whichever field has the focus. sendEvent returns
        // once the key is handled, so the window's state can be checked straight away.
        QCoreApplication::sendEvent(&f, &esc);  // Esc confirms
        // The count covers the whole test, so neither closing way may have shown a box.
        EXPECT_EQ(caixas.count(), 0) << caixas.last().text.toStdString();
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT controla_arma::text FROM parametros_produtos WHERE estacao = 78")),
              QStringLiteral("true"));
}

// Confirms entries already held locally while the central server can't be reached, then filters
// the register by date and confirms an item another station has dealt with.
TEST_F(FormsFerramentas, ConferenciaSemServidorDizEConfirmaOsMarcados)
{
    // Two pending entries, but just product 1 exists in produtos. Its entry carries another name,
    // which shows whether confirming updates the product.
    ExecuteSQL(QStringLiteral("INSERT INTO confereentradas (emissao, numero_entrada, codigo_produto, nome_produto, qtd, custo, "
                              "ml, preco_vista, conferido, arquivado, loja_central, pk_central) VALUES ('2026-01-05', 10, 1, "
                              "'PARAFUSO NOVO', 3, 1, 100, 2, false, false, 2, 1), ('2026-01-05', 10, 2, 'OUTRO', 1, 1, 1, 1, "
                              "false, false, 2, 2)"),
               bancoFormFerramentas());
    // The connection is passed in as a function, here one that throws the way a failed connection
    // does. Today's date comes in the same way, fixed at 1 February 2026 so the register's first
    // dates don't depend on the clock.
    ferramentas_ui::TFrmConfereEntrada f(
        UFuncoesProdutos::ServicoEstoque(bancoFormFerramentas(), sessao), QStringLiteral("11.222.333/0001-81"), QDate(2021, 8, 3),
        []() -> QSqlDatabase { throw ferramentas::ECentral(QStringLiteral("Impossivel Conectar ao Servidor remoto! tente  novamente mais tarde!")); },
        [] { return QDate(2026, 2, 1); });
    f.show();
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Impossivel Conectar"))) << caixas.last().text.toStdString();
    // The failed connection is reported but doesn't stop the window from listing the entries
    // already in the table.
    ASSERT_EQ(f.Novas()->rowCount(), 2);
    // Marcar takes the entry's pk, not its row in the grid or its product code.
    f.Marcar(textoFormFerramentas(QStringLiteral("SELECT pk FROM confereentradas WHERE codigo_produto = 1")).toInt(), true);
    f.Confirmar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Entrada Lançada com Sucesso!"));
    EXPECT_EQ(f.Novas()->rowCount(), 1);
    // The 3 received are added to the 5 in stock, giving 8, and the product takes the entry's
    // name.
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT estoque::numeric(14,0) || '|' || nome FROM produtos WHERE codigo = 1")),
              QStringLiteral("8|PARAFUSO NOVO"));
    // "Registro Entradas": the confirmed rows issued between the dates (today's at first)
    EXPECT_EQ(f.RegistroDe()->date(), QDate(2026, 2, 1));
    // The confirmed entry was issued on 5 January, before the 1 February the register starts from.
    // Changing a date below refreshes the rows with no further call.
    EXPECT_EQ(f.Registro()->rowCount(), 0);
    f.RegistroDe()->setDate(QDate(2026, 1, 1));
    ASSERT_EQ(f.Registro()->rowCount(), 1);
    EXPECT_EQ(f.Registro()->data(f.Registro()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("05/01/2026"));
    EXPECT_EQ(f.Registro()->data(f.Registro()->index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("PARAFUSO NOVO"));
    // The end date is inclusive: with the 4th the entry of the 5th drops out, and with the 5th it
    // is listed again.
    f.RegistroAte()->setDate(QDate(2026, 1, 4));
    EXPECT_EQ(f.Registro()->rowCount(), 0);
    f.RegistroAte()->setDate(QDate(2026, 1, 5));
    capturaFormFerramentas(&f, QStringLiteral("confere_entrada"));

    // ticked here while another station archived it: not told as come into stock
    const int outro = textoFormFerramentas(QStringLiteral("SELECT pk FROM confereentradas WHERE codigo_produto = 2")).toInt();
    f.Marcar(outro, true);
    // Done after the tick and behind the window's back, so Confirmar has to notice it from the
    // table's present state.
    ExecuteSQL(QStringLiteral("UPDATE confereentradas SET arquivado = true WHERE pk = %1").arg(outro), bancoFormFerramentas());
    f.Confirmar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("1 item marcado não foi lançado no estoque: já tinha sido conferido ou "
                                                 "arquivado em outra estação. Confira os itens arquivados e o registro de "
                                                 "entradas."));
    // Product 2 was never in produtos, so a count of 0 shows that the skipped item didn't create
    // it.
    EXPECT_EQ(textoFormFerramentas(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 2")), QStringLiteral("0"));

    // The spaces around the address are there to be trimmed, as the field's text shows.
    ferramentas_ui::TFrmConfereTransferencias t(QStringLiteral(" servidor "), QStringLiteral("1"),
                                                [](const QString&) -> QSqlDatabase { throw ferramentas::ECentral(QStringLiteral("x")); });
    t.show();
    EXPECT_EQ(t.Endereco()->text(), QStringLiteral("servidor"));
    t.Conferir();
    // The clerk sees a fixed sentence in the window, not the exception's own text, which is just
    // "x" here.
    EXPECT_EQ(t.Situacao()->text(), QStringLiteral("Não foi possivel conectar ao Servidor remoto!"));
}
