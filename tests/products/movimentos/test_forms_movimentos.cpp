// The stock-tool forms offscreen, driven by keys with scripted boxes; the rows are asserted and
// the windows saved in QVR_CAPTURAS when it is set.
#include "base_movimentos.h"
#include "products/movimentos/ui/frmalterprodutosgrupo.h"
#include "products/movimentos/ui/frmatualizaprecos.h"
#include "products/movimentos/ui/frmlancamentoinventario.h"
#include "products/movimentos/ui/frmmanutencaoextraestoque.h"
#include "products/movimentos/ui/frmvasilhame.h"
#include "platform/report/saida.h"
#include "products/ui/servicos.h"
#include "shell/ui/editor_valor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "support/esperas.h"
#include "support/proxy_commit.h"

using namespace movimentos_teste;

namespace {

// Works the stock forms with keys and clicks, then compares what the widgets show with what
// reached the database. Most tests seed rows first and build the form on them; the answers to
// confirmation boxes are queued in mensagens before the key or click that raises the boxes.
// digitarCelula enters grid values through the cell's own editor. Look-ups are replaced by a
// lambda in produtos_ui::servicos(), which is shared state and has to be put back after use. The
// window pictures are optional: without QVR_CAPTURAS this function returns at once.
void capturaMovimentos(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Types into the cell's editor and confirms it.
void digitarCelula(QTableView* g, int linha, int coluna, const QString& texto)
{
    g->setCurrentIndex(g->model()->index(linha, coluna));
    g->edit(g->currentIndex());
    // The open editor is found by its focus, so the form's window must be active.
    QWidget* editor = QApplication::focusWidget();
    // A fatal check in a helper leaves only the helper: the calling test goes on, and its own
    // checks then fail too.
    ASSERT_NE(editor, nullptr);
    // A line edit has its text selected so that the typing replaces the old value; other kinds of
    // editor just get the keys.
    if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets pending events run, so that the caller can read the row right after the call.
    QApplication::processEvents();
}

class FormsMovimentos : public BaseMovimentos {};

TEST_F(FormsMovimentos, MovimentoExtraPorTeclas)
{
    produto(1, QStringLiteral("10"));
    movimentos_ui::TFrmManutencaoExtraEstoque f(banco(), sessao(), {}, QStringLiteral("MARIA"), QDate(2026, 3, 2));
    f.resize(1000, 400);
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    // digitarCelula relies on the focus widget, which needs this window to be the active one.
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.Modelo()->rowCount(), 1);
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Codigo, QStringLiteral("1"));
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Qtd, QStringLiteral("5"));
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Tipo, QStringLiteral("E"));
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Motivo, QStringLiteral("acerto"));
    // The reason was typed in small letters and is stored in capitals. The cast drops the
    // quantity's decimals, so the text compared is plain "5".
    EXPECT_EQ(texto("SELECT motivo || '/' || CAST(qtd AS INTEGER) || '/' || saida_entrada FROM produtos_extra"), QStringLiteral("ACERTO/5/E"));
    // A letter as the quantity: refused with a clear error, nothing lost.
    mensagens.clear();
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Qtd, QStringLiteral("x"));
    EXPECT_EQ(mensagens.count(), 1);
    // The 5 typed before is still there: the refused letter neither cleared nor zeroed it.
    EXPECT_EQ(decimal("SELECT qtd FROM produtos_extra").toShortString(), QStringLiteral("5"));
    // A code read into the price or the quantity, over what the column holds (or the total it
    // makes): named by the field, not the server's numeric overflow, and nothing written.
    const QString antes = texto("SELECT qtd::text || '/' || COALESCE(valor_un::text, '-') FROM produtos_extra");
    struct Caso {
        int coluna;
        const char* lido;
        const char* dito;
    };
    // The first price has 13 digits, one over its 12. The second has 12 and fits by itself, but 5
    // x 297491672541 = 1487458362705 has 13, so the total is the field named. The third case puts
    // 13 digits into a quantity that holds 10.
    for (const Caso& c : {Caso{movimentos_ui::ModeloMovimentosExtra::ValorUn, "7891234567895",
                               "O campo \"Valor Un.\" comporta no máximo 12 dígitos antes da vírgula."},
                          Caso{movimentos_ui::ModeloMovimentosExtra::ValorUn, "297491672541",
                               "O campo \"Valor Total\" comporta no máximo 12 dígitos antes da vírgula."},
                          Caso{movimentos_ui::ModeloMovimentosExtra::Qtd, "7891234567895",
                               "O campo \"QTD\" comporta no máximo 10 dígitos antes da vírgula."}}) {
        SCOPED_TRACE(c.lido);
        mensagens.clear();
        digitarCelula(f.Grade(), 0, c.coluna, QString::fromLatin1(c.lido));
        // One message for each attempt, and fatal because last() is read next.
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, QString::fromUtf8(c.dito));
    }
    // Compared once after the three attempts, as each had to leave the row alone. COALESCE keeps a
    // NULL price from turning the whole text into NULL.
    EXPECT_EQ(texto("SELECT qtd::text || '/' || COALESCE(valor_un::text, '-') FROM produtos_extra"), antes);

    // Puts the focus on the grid, where the shortcut is sent.
    f.Grade()->setFocus();
    QTest::keyClick(f.Grade(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("15"));
    // The buttons follow the state of the movement: once posted it can only be reversed.
    EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("Lancar"))->isEnabled());
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("Estornar"))->isEnabled());
    capturaMovimentos(&f, "manutencao_extra_estoque");
    // Deleting the posted movement: asked, reversed and deleted.
    mensagens.answer(true);
    QTest::keyClick(f.Grade(), Qt::Key_F3);
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("10"));
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_extra"), 0);
    // The movement is gone but its history stays, 10 to 15 and 15 to 10.
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 2);
}

// F6 outside a cell searches the movements and goes to the one chosen; F6 in the "Código" cell
// looks up the product, which fills the row.
TEST_F(FormsMovimentos, MovimentoExtraPesquisaEProdutoPorF6)
{
    produto(1, QStringLiteral("10"));
    produto(2, QStringLiteral("3"));
    movimentos_ui::TFrmManutencaoExtraEstoque f(banco(), sessao(), {}, QStringLiteral("MARIA"), QDate(2026, 3, 2));
    f.resize(1000, 400);
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_F2);
    // F2 leaves an editor open on the new row; Escape closes it so that the next F2 reaches the
    // grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(f.Grade(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(f.Modelo()->rowCount(), 2);
    const int primeiro = f.Modelo()->Linha(0).lancamento;
    // A copy of all the services, to be put back once the searches are done.
    produtos_ui::Servicos antes = produtos_ui::servicos();
    QList<shell::ConfigPesquisa> pedidas;
    // Answers at once with a record of one field, named after the key the form asked for: product
    // 2 for the products table, the first movement otherwise. The requests are kept so their title
    // and table can be checked.
    produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& c) {
        pedidas << c;
        QSqlRecord r;
        r.append(QSqlField(c.chave, QMetaType(QMetaType::LongLong)));
        r.setValue(0, c.tabela == QLatin1String("produtos") ? 2 : primeiro);
        return std::optional<QSqlRecord>(r);
    };
    f.Grade()->setFocus();
    QTest::keyClick(f.Grade(), Qt::Key_F6);
    // Fatal, because pedidas[0] is read next.
    ASSERT_EQ(pedidas.size(), 1);
    EXPECT_EQ(pedidas[0].titulo, QStringLiteral("Pesquisa Extra De Estoque"));
    EXPECT_EQ(pedidas[0].tabela, QStringLiteral("produtos_extra"));
    EXPECT_EQ(pedidas[0].tipo, shell::TPesquisaDadosTipoPesquisa::pdAvancada);
    EXPECT_EQ(f.LinhaAtual(), 0);
    // in the code cell, half typed
    f.Grade()->setCurrentIndex(f.Modelo()->index(0, movimentos_ui::ModeloMovimentosExtra::Codigo));
    // The hint shows while the code cell is current; the end of the test finds it gone from the
    // quantity cell.
    EXPECT_EQ(f.Status()->text(), QStringLiteral("Tecle [F6] Para Pesquisar"));
    f.Grade()->edit(f.Grade()->currentIndex());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
    // Sent to the cell's editor, not the grid, because the cell is still open with a 9 in it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    // Put back before pedidas and primeiro, which the lambda holds by reference, go out of scope.
    produtos_ui::servicos() = antes;
    ASSERT_EQ(pedidas.size(), 2);
    EXPECT_EQ(pedidas[1].titulo, QStringLiteral("Pesquisa De Produtos"));
    // The row has the product chosen, 2, and not the 9 left half typed; the 1 is its quantity,
    // which nobody typed here.
    EXPECT_EQ(texto(QStringLiteral("SELECT codigo_produto || '/' || CAST(qtd AS INTEGER) FROM produtos_extra WHERE "
                                   "lancamento = ") + QString::number(primeiro)),
              QStringLiteral("2/1"));
    // Once the product is filled in, the cursor moves on to the quantity.
    EXPECT_EQ(f.Grade()->currentIndex().column(), int(movimentos_ui::ModeloMovimentosExtra::Qtd));
    EXPECT_TRUE(f.Status()->text().isEmpty());
}

// A new movement takes no type for the user: posting it untyped is refused, naming the type, and
// moves nothing; typed, it posts. The reversal's button says what it does.
TEST_F(FormsMovimentos, MovimentoExtraSemTipoNaoELancado)
{
    produto(1, QStringLiteral("10"));
    movimentos_ui::TFrmManutencaoExtraEstoque f(banco(), sessao(), {}, QStringLiteral("MARIA"), QDate(2026, 3, 2));
    f.resize(1000, 400);
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    f.activateWindow();
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("Estornar"))->text(), QStringLiteral("[Ctrl + E] - Estornar"));
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.Modelo()->rowCount(), 1);
    EXPECT_EQ(f.Modelo()->index(0, movimentos_ui::ModeloMovimentosExtra::Tipo).data().toString(), QString());
    // The empty cell stands for a NULL in the table, not for a default letter.
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_extra WHERE saida_entrada IS NULL"), 1);
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Codigo, QStringLiteral("1"));
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Qtd, QStringLiteral("5"));
    mensagens.clear();
    f.Grade()->setFocus();
    QTest::keyClick(f.Grade(), Qt::Key_L, Qt::ControlModifier);
    // last() needs at least one message. Only the start of the text is compared below.
    ASSERT_GE(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Informe o Tipo da movimentação"))) << mensagens.last().text.toStdString();
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("10"));
    // The refusal leaves the same draft in place, so giving it a type is enough to post it: 10 - 5
    // = 5.
    EXPECT_EQ(texto("SELECT lancado FROM produtos_extra"), QStringLiteral("N"));
    digitarCelula(f.Grade(), 0, movimentos_ui::ModeloMovimentosExtra::Tipo, QStringLiteral("S"));
    f.Grade()->setFocus();
    QTest::keyClick(f.Grade(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("5"));
}

TEST_F(FormsMovimentos, ContagemPorTeclasEFinalizacao)
{
    produto(1, QStringLiteral("10"));
    produto(2, QStringLiteral("3"));
    // The count's programme has to exist before the form is built, with its time already past; the
    // form must then list it as its one row.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO tab_programacao_inventario (descricao, data_programado, id_status, id_usuario) "
                                       "VALUES ('LOJA', now() - interval '1 hour', 1, 7)"),
                        banco());
    movimentos_ui::TFrmLancamentoProdutosinventario f(banco(), sessao());
    f.resize(900, 500);
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    ASSERT_EQ(f.Programacoes->model()->rowCount(), 1);
    // "Abrir" works on the programme selected in the list and turns to the counting page.
    f.Programacoes->setCurrentIndex(f.Programacoes->model()->index(0, 0));
    QTest::mouseClick(f.Abrir, Qt::LeftButton);
    ASSERT_EQ(f.Paginas->currentIndex(), 1);
    // The quantity comes first and Return in the code field stores the entry. The same product
    // counted twice makes two rows, not one with a new quantity, and the total adds them: 4 + 2,5
    // = 6,50.
    for (const auto& [qtd, codigo] : {std::pair{"4", "1"}, std::pair{"2,5", "1"}}) {
        f.SEQtd->selectAll();
        QTest::keyClicks(f.SEQtd, QString::fromLatin1(qtd));
        QTest::keyClick(f.SEQtd, Qt::Key_Return);
        QTest::keyClicks(f.EDTCodigoProduto, QString::fromLatin1(codigo));
        QTest::keyClick(f.EDTCodigoProduto, Qt::Key_Return);
    }
    EXPECT_EQ(f.Itens->model()->rowCount(), 2);
    EXPECT_EQ(f.TotalQtd->text(), QStringLiteral("6,50"));
    // The newest entry (2,5) deleted from the list and counted again.
    f.Itens->setCurrentIndex(f.Itens->model()->index(0, 0));
    // Row 0 holds the newest entry; the answer to the question about deleting it is queued before
    // the click.
    mensagens.answer(true);
    QTest::mouseClick(f.ExcluirItem, Qt::LeftButton);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Deseja excluir o produto do inventário?"));
    EXPECT_EQ(f.Itens->model()->rowCount(), 1);
    // 6,50 - 2,50 = 4,00 shows that the entry deleted was the second one.
    EXPECT_EQ(f.TotalQtd->text(), QStringLiteral("4,00"));
    f.SEQtd->selectAll();
    QTest::keyClicks(f.SEQtd, QStringLiteral("2,5"));
    QTest::keyClick(f.SEQtd, Qt::Key_Return);
    QTest::keyClicks(f.EDTCodigoProduto, QStringLiteral("1"));
    QTest::keyClick(f.EDTCodigoProduto, Qt::Key_Return);
    EXPECT_EQ(f.TotalQtd->text(), QStringLiteral("6,50"));
    capturaMovimentos(&f, "lancamento_inventario");
    // Finishing asks twice, so two answers are queued.
    mensagens.answer(true);
    mensagens.answer(true);
    QTest::mouseClick(f.Finalizar, Qt::LeftButton);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Inventário efetuado com sucesso!"));
    // The count replaces the stock, it is not added to it: product 1 goes from 10 to 6.5, and
    // product 2, which nobody counted, from 3 to 0.
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("6.5"));
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 2").toShortString(), QStringLiteral("0"));
}

TEST_F(FormsMovimentos, ReajustePerguntaAntesERecusaVazio)
{
    produto(1, QStringLiteral("1"));
    // Gives prices that can be followed by hand: 20 in cash, with 5 % interest for the term price.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 20, juros = 5"), banco());
    movimentos_ui::TFrmAtualizaPrecos f(banco(), sessao());
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    // Clicked with the value empty: the form says so before it asks anything, so no answer is
    // queued.
    QTest::mouseClick(f.reajuste, Qt::LeftButton);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Informe o Valor a acrescentarinos preços"));
    f.Valor->setFocus();
    QTest::keyClicks(f.Valor, QStringLiteral("10"));
    // The answers are taken in the order given: yes to the first box, no to the second.
    mensagens.answer(true);
    mensagens.answer(false);  // "Tem certeza desta Operação?" No: nothing changes
    QTest::mouseClick(f.reajuste, Qt::LeftButton);
    EXPECT_EQ(decimal("SELECT preco_vista FROM produtos").toShortString(), QStringLiteral("20"));
    mensagens.answer(true);
    mensagens.answer(true);
    QTest::mouseClick(f.reajuste, Qt::LeftButton);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Preços atualizados com sucesso"));
    // 20 plus 10 % is 22, and 22 plus the 5 % interest is 23.1. Had the refused attempt also
    // counted, it would be 25.41.
    EXPECT_EQ(decimal("SELECT preco_prazo FROM produtos").toShortString(), QStringLiteral("23.1"));
    capturaMovimentos(&f, "atualiza_precos");
}

TEST_F(FormsMovimentos, AlteracaoPorGrupoSoNasChavesCarregadas)
{
    for (qint64 c : {1, 2, 3}) produto(c, QStringLiteral("1"));
    // Product 3 stays outside the group for now and joins it only after the form has loaded its
    // list.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET codigo_grupo = 1 WHERE codigo IN (1, 2)"), banco());
    movimentos_ui::TFrmAlterProdutosGrupo f(banco(), sessao(), QDate(2026, 3, 2));
    f.resize(1200, 700);
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    QTest::keyClicks(f.cbgrupo, QStringLiteral("1"));
    QTest::mouseClick(f.BtnCarregaProd, Qt::LeftButton);
    EXPECT_EQ(f.Carregados(), 2);
    // Nothing ticked: said so, nothing asked.
    mensagens.clear();
    QTest::mouseClick(f.Atualizar, Qt::LeftButton);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Nenhum campo selecionado para alteração!"));
    // opcoes holds the tick boxes and campos the editors under the same keys; the tick says that
    // the field takes part in the change.
    f.opcoes.at(QStringLiteral("custo"))->setChecked(true);
    auto* custo = f.campos.at(QStringLiteral("custo"));
    custo->setFocus();
    QTest::keyClicks(custo, QStringLiteral("4,25"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET codigo_grupo = 1 WHERE codigo = 3"), banco());  // after the load
    mensagens.answer(true);
    QTest::mouseClick(f.Atualizar, Qt::LeftButton);
    // The last message is the outcome, so the question is the one before it. It speaks of 2
    // products although the group has 3 by now.
    EXPECT_EQ(mensagens.shown()[mensagens.count() - 2].text, QStringLiteral("Confirma a alteração de 2 produto(s)?"));
    // Product 3 keeps its 2.50: the change goes by the codes loaded, not by the filter run again.
    EXPECT_EQ(texto("SELECT string_agg(codigo || '=' || CAST(custo AS NUMERIC(14,2)), ',' ORDER BY codigo) FROM produtos"),
              QStringLiteral("1=4.25,2=4.25,3=2.50"));
    capturaMovimentos(&f, "alteracao_produtos_grupo");
    // The prices follow the cost and margin as typed: 10,00 at 50 % is 15,00.
    f.opcoes.at(QStringLiteral("custo"))->setChecked(true);
    f.opcoes.at(QStringLiteral("ml"))->setChecked(true);
    auto* c2 = static_cast<funcoes::EditorValor*>(f.campos.at(QStringLiteral("custo")));
    auto* ml = static_cast<funcoes::EditorValor*>(f.campos.at(QStringLiteral("ml")));
    c2->setFocus();
    QTest::keyClicks(c2, QStringLiteral("10"));
    ml->setFocus();
    QTest::keyClicks(ml, QStringLiteral("50"));
    // The unit field must be ticked to accept the focus, and moving there ends the typing in the
    // margin before the price is read.
    f.opcoes.at(QStringLiteral("un"))->setChecked(true);
    f.campos.at(QStringLiteral("un"))->setFocus();
    // preco_vista was not ticked: the form works it out from cost and margin by itself.
    EXPECT_EQ(static_cast<funcoes::EditorValor*>(f.campos.at(QStringLiteral("preco_vista")))->Valor().toString(), QStringLiteral("15.00"));
}

// The supplier and fiscal profile codes of the change area have their look-ups; a typed code that
// names nothing is cleared and said so, one that does is kept and written.
TEST_F(FormsMovimentos, AlteracaoPorGrupoBuscasDeFornecedorEPerfil)
{
    for (qint64 c : {1, 2}) produto(c, QStringLiteral("1"));
    // None of these codes is 8888, the one typed below to be refused. The subgroup belongs to the
    // new group 9074, so the two can be chosen together.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET codigo_grupo = 1;"
                                       "INSERT INTO fornecedores (codigo, nome) VALUES (9071, 'FORNECEDOR DO GRUPO');"
                                       "INSERT INTO configuracao_cfop (codigo, cfop, descricao_cfop, cst_icms, cst_ipi, "
                                       "cst_pis, cst_cofins) VALUES (9072, 5102, 'VENDA', '00', '99', '01', '01');"
                                       "INSERT INTO marca (codigo, nome) VALUES (9073, 'MARCA NOVA');"
                                       "INSERT INTO grupo (codigo, nome) VALUES (9074, 'GRUPO NOVO');"
                                       "INSERT INTO subgrupo (codigo, nome, codigo_grupo) VALUES (9075, 'SUB NOVO', 9074);"
                                       "INSERT INTO unidade_medida (un, nome) VALUES ('CXA', 'CAIXA')"),
                        banco());
    movimentos_ui::TFrmAlterProdutosGrupo f(banco(), sessao(), QDate(2026, 3, 2));
    f.resize(1200, 700);
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    QTest::keyClicks(f.cbgrupo, QStringLiteral("1"));
    QTest::mouseClick(f.BtnCarregaProd, Qt::LeftButton);
    ASSERT_EQ(f.Carregados(), 2);
    struct Caso {
        // The key of both the tick box in opcoes and the editor in campos.
        const char* opcao;
        const char* botao;
        const char* tabela;
        const char* chave;  // what the look-up hands back
        const char* nome;   // the name shown beside the code
    };
    // The group comes before the subgroup because changing the group clears the subgroup. For the
    // two fiscal profiles the label beside the code stays empty.
    const Caso casos[] = {{"codigo_fornecedor", "PesquisaFornecedor", "fornecedores", "9071", "FORNECEDOR DO GRUPO"},
                          {"PerfilFiscalNFE", "PesquisaCfopNFE", "configuracao_cfop", "9072", ""},
                          {"PerfilFiscalSAT", "PesquisaCfopSAT", "configuracao_cfop", "9072", ""},
                          {"marca", "PesquisaMarca", "marca", "9073", "MARCA NOVA"},
                          {"grupo", "PesquisaGrupo", "grupo", "9074", "GRUPO NOVO"},
                          {"subgrupo", "PesquisaSubGrupo", "subgrupo", "9075", "SUB NOVO"},
                          {"un", "PesquisaUN", "unidade_medida", "CXA", "CAIXA"}};
    // Kept to restore the real searches after the loop.
    produtos_ui::Servicos antes = produtos_ui::servicos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcao);
        const QString nome = QString::fromLatin1(c.opcao);
        QList<shell::ConfigPesquisa> pedidas;
        // Set again on each pass, since it refers to that pass's c and pedidas. The key is handed
        // back as text because the unit's key is letters, "CXA".
        produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& cfg) {
            pedidas << cfg;
            QSqlRecord r;
            r.append(QSqlField(cfg.chave, QMetaType(QMetaType::QString)));
            r.setValue(0, QString::fromLatin1(c.chave));
            return std::optional<QSqlRecord>(r);
        };
        f.opcoes.at(nome)->setChecked(true);
        // ticking "Grupo" opens its look-up at once
        EXPECT_EQ(pedidas.size(), nome == QLatin1String("grupo") ? 1 : 0);
        auto* e = qobject_cast<QLineEdit*>(f.campos.at(nome));
        // The null check comes first, so a field that is no line edit fails here and not on a null
        // pointer.
        ASSERT_TRUE(e && e->isEnabled() && e->isEnabledTo(&f));
        // typed: one that does not exist is refused
        mensagens.clear();
        e->setFocus();
        // Ticking the group has already filled the field through its look-up, so the typing starts
        // from an emptied one.
        e->clear();
        QTest::keyClicks(e, QStringLiteral("8888"));
        QTest::keyClick(e, Qt::Key_Return);
        // The code refused must not stay in the field, where the update could pick it up.
        EXPECT_TRUE(e->text().isEmpty());
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, QStringLiteral("Código não encontrado!"));
        // chosen in the look-up, its name shown beside it
        auto* b = f.findChild<QPushButton*>(QString::fromLatin1(c.botao));
        ASSERT_TRUE(b);
        // The search must ask for the right table and its key must land in the field, replacing
        // nothing typed, as the refused code was cleared.
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_FALSE(pedidas.isEmpty());
        EXPECT_EQ(pedidas.last().tabela, QString::fromLatin1(c.tabela));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.chave));
        // The label is found by the field's object name with "_nome" added, so renaming one
        // without the other breaks this check.
        auto* rotulo = f.findChild<QLabel*>(e->objectName() + QStringLiteral("_nome"));
        ASSERT_TRUE(rotulo);
        EXPECT_EQ(rotulo->text(), QString::fromLatin1(c.nome));
    }
    // the subgroups offered are the chosen group's; a group typed again clears the subgroup
    produtos_ui::servicos() = antes;
    mensagens.clear();
    // The update asks for confirmation once.
    mensagens.answer(true);
    QTest::mouseClick(f.Atualizar, Qt::LeftButton);
    // Codes and names are written together: supplier, brand and subgroup store their name beside
    // the code. A NULL in any of the columns joined would make that product's text NULL and
    // string_agg would leave it out, so the comparison also catches a field not written.
    EXPECT_EQ(texto("SELECT string_agg(codigo || '=' || codigo_fornecedor || '/' || nome_fornecedor || '/' || "
                    "codigo_perfil_fiscal || '/' || codigo_perfil_fiscal_sat || '/' || codigo_marca || '/' || nome_marca || '/' || "
                    "codigo_grupo || '/' || codigo_subgrupo || '/' || subgrupo || '/' || un, ',' ORDER BY codigo) FROM produtos"),
              QStringLiteral("1=9071/FORNECEDOR DO GRUPO/9072/9072/9073/MARCA NOVA/9074/9075/SUB NOVO/CXA,"
                             "2=9071/FORNECEDOR DO GRUPO/9072/9072/9073/MARCA NOVA/9074/9075/SUB NOVO/CXA"));
}

// The filter's group, subgroup and brand are look-ups too: the subgroups searched are the group's,
// and a group changed clears the subgroup of the filter and of the change area.
TEST_F(FormsMovimentos, AlteracaoPorGrupoFiltroPorBuscas)
{
    movimentos_ui::TFrmAlterProdutosGrupo f(banco(), sessao(), QDate(2026, 3, 2));
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    produtos_ui::Servicos antes = produtos_ui::servicos();
    QList<shell::ConfigPesquisa> pedidas;
    QString devolve;
    produtos_ui::servicos().pesquisar = [&](QWidget*, QSqlDatabase, const shell::ConfigPesquisa& cfg) {
        pedidas << cfg;
        QSqlRecord r;
        r.append(QSqlField(cfg.chave, QMetaType(QMetaType::QString)));
        r.setValue(0, devolve);
        return std::optional<QSqlRecord>(r);
    };
    // The order matters: the subgroup's search is expected to be limited to group 12, which the
    // first case has just put into the filter.
    struct Caso {
        const char* botao;
        const char* tabela;
        const char* filtro;
        const char* valor;
        QLineEdit* campo;
    } casos[] = {{"PesquisaFiltroGrupo", "grupo", "", "12", f.cbgrupo},
                 {"PesquisaFiltroSubGrupo", "subgrupo", "codigo_grupo = 12", "34", f.cbSubGrupo},
                 {"PesquisaFiltroMarca", "marca", "", "56", f.filtrarmarca}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        devolve = QString::fromLatin1(c.valor);
        QTest::mouseClick(f.findChild<QPushButton*>(QString::fromLatin1(c.botao)), Qt::LeftButton);
        ASSERT_FALSE(pedidas.isEmpty());
        EXPECT_EQ(pedidas.last().tabela, QString::fromLatin1(c.tabela));
        EXPECT_EQ(pedidas.last().filtro, QString::fromLatin1(c.filtro));
        EXPECT_EQ(c.campo->text(), devolve);
    }
    produtos_ui::servicos() = antes;
    auto* subAlterado = qobject_cast<QLineEdit*>(f.campos.at(QStringLiteral("subgrupo")));
    // A subgroup is placed in the change area as well, so that both fields have something to lose.
    subAlterado->setText(QStringLiteral("34"));
    // Set by code and not typed: going from 12 to 13 has to clear the subgroups on the change of
    // text alone, with no key and no focus leaving the field.
    f.cbgrupo->setText(QStringLiteral("13"));
    EXPECT_TRUE(f.cbSubGrupo->text().isEmpty());
    EXPECT_TRUE(subAlterado->text().isEmpty());
    // The brand doesn't depend on the group and is left as it was.
    EXPECT_EQ(f.filtrarmarca->text(), QStringLiteral("56"));
}

TEST_F(FormsMovimentos, RelatorioPromocaoDosQueTerminamNoDia)
{
    // Product 3 is the inactive one.
    for (qint64 c : {1, 2, 3}) produto(c, QStringLiteral("1"), c != 3);
    // Products 1 and 3 end their promotion on the form's day and share a name; product 2 ends the
    // day after. The doubled quote stores a single apostrophe, which must come out whole in the
    // report.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET data_fim_promocao = '2026-03-02', preco_promocao = 3.5, preco_vista = 4, "
                                       "nome = 'SUCO D''UVA' WHERE codigo IN (1, 3); UPDATE produtos SET data_fim_promocao = "
                                       "'2026-03-03', preco_promocao = 1 WHERE codigo = 2"),
                        banco());
    movimentos_ui::TFrmAlterProdutosGrupo f(banco(), sessao(), QDate(2026, 3, 2));
    f.empresa = QStringLiteral("LOJA MODELO");
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    // the button and the day go with the promotion filter, which ticks the change option
    EXPECT_FALSE(f.relatorio_promocao->isEnabled());
    f.filtro_data_promocao->setChecked(true);
    EXPECT_TRUE(f.relatorio_promocao->isEnabled());
    EXPECT_TRUE(f.opcoes.at(QStringLiteral("promocao"))->isChecked());
    // isEnabledTo asks about the field within its group, whatever the state of the group itself.
    // The filter frees only the end date, not the start.
    EXPECT_FALSE(f.campos.at(QStringLiteral("data_inicio"))->isEnabledTo(f.AlterarCampos));
    EXPECT_TRUE(f.campos.at(QStringLiteral("data_fim"))->isEnabledTo(f.AlterarCampos));
    // Nothing hands host to the form: having it alive is enough for the report to arrive in
    // visualizados.
    report::HostSaidaRoteiro host;
    QTest::mouseClick(f.relatorio_promocao, Qt::LeftButton);
    // One report of one page; both checks are fatal because the page is indexed next.
    ASSERT_EQ(host.visualizados.size(), 1u);
    ASSERT_EQ(host.visualizados[0].paginas.size(), 1u);
    const QStringList t = host.visualizados[0].paginas[0].textos();
    // contains on a string list compares whole entries, so "1" has to be printed as a text of its
    // own and not just occur inside a date.
    for (const char* esperado : {"LOJA MODELO", "Relatório Produtos Promocionais", "Promoção Dia 02/03/2026", "Código", "Nome", "UN",
                                 "Preço Prom.", "Preço a Vista", "1", "SUCO D'UVA", "3,50", "4,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("PRODUTO 2")));  // another day
    EXPECT_EQ(t.count(QStringLiteral("SUCO D'UVA")), 1);     // the inactive one left out
    // a day without promotions ending: said so, nothing printed
    f.filtro_data_fim->setDate(QDate(2026, 3, 4));
    // With the end day moved to 4 March no promotion matches; the count of reports below stays at
    // the one already shown.
    QTest::mouseClick(f.relatorio_promocao, Qt::LeftButton);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Nenhum registro encontrado!!"));
    EXPECT_EQ(host.visualizados.size(), 1u);
    f.filtro_data_promocao->setChecked(false);
    EXPECT_FALSE(f.relatorio_promocao->isEnabled());
    EXPECT_FALSE(f.opcoes.at(QStringLiteral("promocao"))->isChecked());
}

TEST_F(FormsMovimentos, VasilhamesImpressosDepoisDeGravados)
{
    // The table is emptied first so that the grid lists exactly these two.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produto_vasilhame; INSERT INTO produto_vasilhame (codigo, nome) VALUES "
                                       "(1, 'GARRAFA'), (2, 'ENGRADADO')"),
                        banco());
    std::vector<QByteArray> impressos;
    movimentos_ui::ImpressaoVasilhame impressao;
    // Joins the pieces of one print job, so impressos has one entry for each job.
    impressao.imprimir = [&](const QString&, const UFuncoesCaixa::Escritas& e) {
        QByteArray b;
        for (const QByteArray& x : e) b += x;
        impressos.push_back(b);
    };
    int proximo = 40;
    // The counter is raised before it is returned, so the first voucher gets number 41.
    movimentos_ui::TFrmVasilhame f(banco(), [&](QSqlDatabase) { return ++proximo; }, impressao);
    f.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&f), "janela");
    ASSERT_EQ(f.Quantidades()->rowCount(), 2);
    // Nothing returned: refused, nothing stored or printed.
    mensagens.answer(true);
    QTest::mouseClick(f.Imprimir, Qt::LeftButton);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Nenhum vasilhame informado!"));
    EXPECT_TRUE(impressos.empty());
    // Part of the name in small letters is enough to find "ENGRADADO".
    QTest::keyClicks(f.ChavePesquisa, QStringLiteral("eng"));
    QTest::keyClick(f.ChavePesquisa, Qt::Key_Return);
    ASSERT_EQ(f.Quantidades()->rowCount(), 1);
    // The filter has left one row, so row 0 is now container 2.
    digitarCelula(f.Grade, 0, 0, QStringLiteral("6"));
    EXPECT_EQ(f.CalculaQTD->text(), QStringLiteral("6"));
    capturaMovimentos(&f, "vasilhames");
    mensagens.answer(true);
    QTest::mouseClick(f.Imprimir, Qt::LeftButton);
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_TRUE(impressos[0].contains("2 - ENGRADADO -"));
    EXPECT_TRUE(impressos[0].endsWith("\x1B\x6D"));
    // Number 41 also shows that the refused attempt drew none, since the next would have been 42.
    EXPECT_EQ(texto("SELECT codigo || '/' || qtd_vasilhame FROM vasilhame"), QStringLiteral("41/6"));
    // After printing, the quantities are back to zero and the search no longer narrows the list.
    EXPECT_EQ(f.CalculaQTD->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Quantidades()->rowCount(), 2);
}

// A count's entry, a price update and a containers' voucher whose commit's answer is lost, the
// connection then not made again (the server out of reach), the server having written them: the
// clerk reads that whether it was saved is not known and what to check, never "tente novamente"
// (a counter scanning again counts the product twice, an update applied again raises every price
// twice); what was typed stays for the check, and the posting stands once.
TEST_F(FormsMovimentos, DesfechoIncertoNaoPedeQueSeRepita)
{
    produto(1, QStringLiteral("10"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_vista = 20; DELETE FROM produto_vasilhame; INSERT INTO "
                                       "produto_vasilhame (codigo, nome) VALUES (1, 'GARRAFA'); INSERT INTO "
                                       "tab_programacao_inventario (descricao, data_programado, id_status, id_usuario) "
                                       "VALUES ('LOJA', now() - interval '1 hour', 1, 7)"),
                        banco());
    // One proxy serves all the cases, so the cuts are counted from where they stood before each
    // action.
    qvrtest::ProxyCommit proxy;
    const auto semResposta = [&](const std::function<void()>& acao) {
        const int cortes = proxy.Cortes();
        mensagens.clear();
        proxy.CortarProximoCommit();
        // With new connections refused as well, the form can't read back what became of the
        // commit, which is what leaves the outcome unknown.
        proxy.RecusarLigacoes(true);
        acao();
        // Opened again for the next case, which needs to connect through the same proxy.
        proxy.RecusarLigacoes(false);
        // One more cut and no further: the action did reach its commit.
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
    };
    int impressos = 0;
    const struct {
        const char* nome;
        // The middle of the message, which the loop below joins to a fixed start and end.
        QString gravando;
        // Each case builds its form on the connection it is given, so the form is gone before that
        // connection is.
        std::function<void(QSqlDatabase)> rodar;
        QString depois;  // the rows as the server wrote them
        QString sql;
    } casos[] = {
        {"contagem", QStringLiteral("a contagem do produto 1 (quantidade 2,5) era gravada"),
         [&](QSqlDatabase db) {
             movimentos_ui::TFrmLancamentoProdutosinventario f(db, sessao());
             f.show();
             // A fatal check here leaves only this lambda; the loop's own checks still run.
             ASSERT_EQ(f.Programacoes->model()->rowCount(), 1);
             f.Programacoes->setCurrentIndex(f.Programacoes->model()->index(0, 0));
             QTest::mouseClick(f.Abrir, Qt::LeftButton);
             f.SEQtd->selectAll();
             QTest::keyClicks(f.SEQtd, QStringLiteral("2,5"));
             QTest::keyClick(f.SEQtd, Qt::Key_Return);
             QTest::keyClicks(f.EDTCodigoProduto, QStringLiteral("1"));
             // Only the key that stores the entry runs without an answer; opening the programme
             // and typing need a working connection.
             semResposta([&] { QTest::keyClick(f.EDTCodigoProduto, Qt::Key_Return); });
             EXPECT_EQ(mensagens.last().kind, platform::MessageKind::Error);
         },
         QStringLiteral("1/2.5"), QStringLiteral("SELECT string_agg(codigo_produto || '/' || qtd::numeric(14,3)::float8, ',') "
                                               "FROM tab_programacao_inventario_itens")},
        {"reajuste", QStringLiteral("os preços eram atualizados"),
         [&](QSqlDatabase db) {
             // The price must end at 22, which is 20 plus 10 % once; applied twice it would be
             // 24.2.
             movimentos_ui::TFrmAtualizaPrecos f(db, sessao());
             f.show();
             f.Valor->setFocus();
             QTest::keyClicks(f.Valor, QStringLiteral("10"));
             // Both questions are answered yes, so the update goes as far as its commit.
             mensagens.answer(true);
             mensagens.answer(true);
             semResposta([&] { QTest::mouseClick(f.reajuste, Qt::LeftButton); });
             EXPECT_EQ(f.Valor->Valor(), Currency::fromInt(10));  // the value typed stays
         },
         QStringLiteral("22"), QStringLiteral("SELECT preco_vista::float8 FROM produtos")},
        {"vasilhame", QStringLiteral("o voucher de vasilhames era gerado"),
         [&](QSqlDatabase db) {
             movimentos_ui::ImpressaoVasilhame impressao;
             // Only counts the jobs, as none may be printed while it isn't known whether the
             // voucher was saved.
             impressao.imprimir = [&](const QString&, const UFuncoesCaixa::Escritas&) { ++impressos; };
             movimentos_ui::TFrmVasilhame f(db, [](QSqlDatabase) { return 41; }, impressao);
             f.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
             ASSERT_EQ(f.Quantidades()->rowCount(), 1);
             digitarCelula(f.Grade, 0, 0, QStringLiteral("6"));
             mensagens.answer(true);
             semResposta([&] { QTest::mouseClick(f.Imprimir, Qt::LeftButton); });
             // The normal path sets this back to 0 after printing; here the 6 has to stay on
             // screen for the clerk to compare.
             EXPECT_EQ(f.CalculaQTD->text(), QStringLiteral("6"));  // the quantities typed stay
         },
         QStringLiteral("41/6"), QStringLiteral("SELECT codigo || '/' || qtd_vasilhame FROM vasilhame")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        proxy.ComConexao(QStringLiteral("movimentos_incerto"), c.rodar);
        // The message is the last one raised inside the case, and last() needs it to exist.
        ASSERT_GE(mensagens.count(), 1);
        const QString m = mensagens.last().text;
        // Only the part common to the three cases is compared; how the sentence ends depends on
        // what was being saved.
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto ") + c.gravando +
                                 QStringLiteral(" e não pôde ser refeita: não se sabe se ")))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral(" Confira "))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("tente"))) << m.toStdString();
        // Read through the fixture's own query helper and not the cut connection: the server did
        // write the rows, and only once.
        EXPECT_EQ(texto(c.sql), c.depois);
    }
    EXPECT_EQ(impressos, 0);
}

}  // namespace
