// The goods receipt desk offscreen: its buttons drive the rules, its boxes are scripted, the rows
// are read back. With QVR_CAPTURAS set, the window is saved there as a PNG.
#include "platform/messagebox.h"
#include "products/entrada/lista_entradas.h"
#include "products/entrada/ui/frmentradaprodutos.h"
#include "shell/ui/editor_valor.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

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

// The one item the desk's tests post: 4 UN of ARROZ (product 1) at 6,00.
Item itemArroz()
{
    Item it;
    it.codigoProduto = 1;
    it.nomeProduto = QStringLiteral("ARROZ");
    it.un = QStringLiteral("UN");
    it.qtd = D("4");
    it.custoUn = C("6");
    it.custoTotal = C("24");
    return it;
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

    QTest::keyClick(&desk, Qt::Key_F2);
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
    IncluirItem(bancoDesk(), n, itemArroz());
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
    EXPECT_TRUE(lancar->isEnabled());
    EXPECT_FALSE(estornar->isEnabled());
    QTest::keyClick(&desk, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, kLancadaSucesso);
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()), D("14"));
    EXPECT_FALSE(lancar->isEnabled());
    EXPECT_TRUE(estornar->isEnabled());
    QTest::keyClick(&desk, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, kEstornadaSucesso);
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()), D("10"));
    EXPECT_TRUE(lancar->isEnabled());
    EXPECT_FALSE(estornar->isEnabled());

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

// The desk's list: the period's entries only, in number order, dates and money as the desk shows
// them, a posted entry in bold.
TEST_F(DeskEntrada, ListaDoPeriodoComDatasValoresENegrito)
{
    const QDate hoje = QDate::currentDate();
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO entrad1 (numero, emissao, total, lancado) VALUES "
                                       "(9102, :pHoje, 1234.5, 'S'), (9101, :pHoje, NULL, 'N'), (9103, :pAntes, 10, 'N')"),
                        {{QStringLiteral(":pHoje"), hoje}, {QStringLiteral(":pAntes"), hoje.addDays(-20)}}, bancoDesk());
    ModeloListaEntradas m;
    m.Ler(bancoDesk(), hoje.addDays(-15), hoje);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(0, 0).data().toInt(), 9101);
    EXPECT_EQ(m.index(1, 0).data().toInt(), 9102);
    EXPECT_EQ(m.index(1, 1).data().toString(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(m.index(1, 12).data().toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(m.index(0, 12).data().toString(), QStringLiteral("0,00"));
    EXPECT_TRUE(m.index(1, 6).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m.index(0, 6).data(Qt::FontRole).isValid());
    EXPECT_EQ(m.headerData(12, Qt::Horizontal).toString(), QStringLiteral("Total"));
}

namespace {

// A box that takes the focus as a real one does: the field that had it is left while the box is up.
class CaixaQueTomaOFoco : public platform::ScriptedMessageBox {
public:
    bool show(const platform::MessageRequest& r) override
    {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        return ScriptedMessageBox::show(r);
    }
};

}  // namespace

// Ctrl+L or Ctrl+E typed in a header field: what the field holds is posted, and the field left
// while the success box is up writes nothing into the posted entry (no "lançada por outra estação").
TEST_F(DeskEntrada, AtalhoNoCabecalhoLancaOQueFoiDigitado)
{
    struct Caso {
        const char* campo;
        const char* texto;
        const char* documento;  // the posted entry's document
    };
    const Caso casos[] = {
        {"Documento", "4711", "4711"},
        {"CodigoDespesa", "", "15"},
        {"CodigoFornecedor", "7", "15"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad1; UPDATE produtos SET estoque = 10"),
                            bancoDesk());
        CaixaQueTomaOFoco caixas;
        TFrmEntradaProdutos desk(bancoDesk(), ctx, ConfiguracaoEntrada{});
        desk.resize(1024, 600);
        desk.show();
        desk.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
        QTest::keyClick(&desk, Qt::Key_F2);
        const int n = desk.NumeroAtual();
        ASSERT_GT(n, 0);
        AlterarCabecalho(bancoDesk(), n,
                         {{QStringLiteral("codigo_fornecedor"), 7},
                          {QStringLiteral("nome_fornecedor"), QStringLiteral("DISTRIBUIDORA SOL")},
                          {QStringLiteral("documento"), 15}});
        IncluirItem(bancoDesk(), n, itemArroz());
        desk.Reabrir();
        auto* campo = desk.findChild<QLineEdit*>(QString::fromLatin1(c.campo));
        ASSERT_TRUE(campo);
        campo->setFocus();
        campo->selectAll();
        if (*c.texto)
            QTest::keyClicks(campo, QString::fromLatin1(c.texto));
        else
            QTest::keyClick(campo, Qt::Key_Delete);
        ASSERT_TRUE(campo->hasFocus());
        QTest::keyClick(campo, Qt::Key_L, Qt::ControlModifier);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, kLancadaSucesso);
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT lancado || documento FROM entrad1")).toString(),
                  QStringLiteral("S") + QString::fromLatin1(c.documento));
        EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()),
                  D("14"));
        // The reversal from the keyboard too: told once.
        caixas.clear();
        QTest::keyClick(&desk, Qt::Key_E, Qt::ControlModifier);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, kEstornadaSucesso);
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT lancado FROM entrad1")).toString(), QStringLiteral("N"));
    }
}

namespace {

// Enter in a grid's editor: the view commits it on the next turn of the event loop.
void aceitar(QWidget* editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
}

// A cell typed as a user does: the first key opens its editor, the rest go to it, Enter accepts.
void digitarCelula(QTableWidget* grade, int linha, int coluna, const QString& texto)
{
    grade->setFocus();
    grade->setCurrentCell(linha, coluna);
    QTest::keyClick(grade, texto.at(0).toLatin1());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grade) << "sem editor na coluna " << coluna;
    QTest::keyClicks(editor, texto.mid(1));
    aceitar(editor);
}

// Text typed into an editor that is then left by Enter.
void digitarCampo(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    if (auto* le = qobject_cast<QLineEdit*>(campo)) le->selectAll();
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// The window given the focus back after a dialog.
void ativar(QWidget& w)
{
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

Currency moedaDesk(const QString& sql) { return Currency::fromString(valorDesk(sql).toString()); }

}  // namespace

class DeskEntradaDigitada : public DeskEntrada {
protected:
    void SetUp() override
    {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM lancamentos_banco; DELETE FROM pagamentos3; DELETE FROM pagamentos2; "
                                           "DELETE FROM pagamentos1; "
                                           "DELETE FROM entrad3; DELETE FROM entrad4"),
                            bancoDesk());
        DeskEntrada::SetUp();
        funcoes::ExecuteSQL(
            QStringLiteral("DELETE FROM parcelas;"
                           "INSERT INTO parcelas (descricao, parc1, parc2, parc3) VALUES ('30/60/90', 30, 60, 90);"
                           "DELETE FROM despesas WHERE codigo = 8; INSERT INTO despesas (codigo, nome) VALUES (8, "
                           "'MERCADORIAS');"
                           "INSERT INTO configuracao_cfop (codigo, cfop, descricao_cfop, cst_icms, cst_ipi, cst_pis, "
                           "cst_cofins, icms, ipi) VALUES (900, 1102, 'COMPRA', '000', '49', '50', '50', 18, 0) ON "
                           "CONFLICT (codigo) DO NOTHING;"
                           "UPDATE produtos SET codigo_perfil_fiscal = 900, ml = 0, preco_vista = 5 WHERE codigo = 1;"
                           "INSERT INTO produtos (codigo, nome, un, estoque, custo, ml, preco_vista, juros, ativo, "
                           "codigo_perfil_fiscal) VALUES (2, 'FEIJAO', 'KG', 0, 2, 20, 2.40, 0, true, 900)"),
            bancoDesk());
    }

    // Types the entry's header and its two items through the desk and the items grid.
    void digitarEntrada(TFrmEntradaProdutos& desk, platform::ScriptedMessageBox& caixas)
    {
        QTest::keyClick(&desk, Qt::Key_F2);
        ASSERT_GT(desk.NumeroAtual(), 0);
        digitarCampo(desk.findChild<QLineEdit*>(QStringLiteral("Documento")), QStringLiteral("1234"));
        // An unknown supplier is said and cleared; then the right one.
        auto* fornecedor = desk.findChild<QLineEdit*>(QStringLiteral("CodigoFornecedor"));
        digitarCampo(fornecedor, QStringLiteral("99"));
        EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
        EXPECT_TRUE(fornecedor->text().isEmpty());
        fornecedor->setFocus();
        QTest::keyClick(fornecedor, Qt::Key_F6);
        EXPECT_EQ(desk.findChild<QLabel*>(QStringLiteral("NomeFornecedor"))->text(), QStringLiteral("DISTRIBUIDORA SOL"));
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT codigo_fornecedor || ' ' || nome_fornecedor FROM entrad1")).toString(),
                  QStringLiteral("7 DISTRIBUIDORA SOL"));
        // The expense charged on the payables, by code.
        digitarCampo(desk.findChild<QLineEdit*>(QStringLiteral("CodigoDespesa")), QStringLiteral("8"));
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT codigo_despesa || ' ' || nome_despesa FROM entrad1")).toString(),
                  QStringLiteral("8 MERCADORIAS"));
        capturarDesk(desk, QStringLiteral("entrada_cabecalho"));
        QTest::keyClick(&desk, Qt::Key_F9);
        ativar(desk);
    }

    // The items dialog's script: ARROZ typed by code, FEIJAO by the look-up.
    void roteiroItens(TFrmEntradaProdutos2& d, platform::ScriptedMessageBox& caixas)
    {
        using G = TFrmEntradaProdutos2;
        QTableWidget* g = d.Grade();
        QTest::keyClick(&d, Qt::Key_F2);
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->item(0, G::cQtd)->text(), QStringLiteral("1,00"));
        // The code cell takes a code, a reference or a GTIN, as the counter does.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g);
        QTest::keyClicks(editor, QStringLiteral("1"));
        aceitar(editor);
        EXPECT_EQ(g->item(0, G::cProduto)->text(), QStringLiteral("ARROZ"));
        EXPECT_EQ(g->item(0, G::cCustoAnterior)->text(), QStringLiteral("5,00"));
        EXPECT_EQ(g->currentColumn(), static_cast<int>(G::cCustoUn));
        caixas.answer(true);  // the sale price follows the new cost
        digitarCelula(g, 0, G::cCustoUn, QStringLiteral("6"));
        EXPECT_EQ(caixas.last().text, kPerguntaAtualizarPreco);
        EXPECT_EQ(g->item(0, G::cVista)->text(), QStringLiteral("6,00"));
        digitarCelula(g, 0, G::cQtd, QStringLiteral("4"));
        EXPECT_EQ(g->item(0, G::cCustoTotal)->text(), QStringLiteral("24,00"));
        EXPECT_EQ(g->item(0, G::cVIcms)->text(), QStringLiteral("0,00"));
        digitarCelula(g, 0, G::cPIcms, QStringLiteral("18"));
        EXPECT_EQ(g->item(0, G::cVIcms)->text(), QStringLiteral("4,32"));

        QTest::keyClick(&d, Qt::Key_F2);
        ASSERT_EQ(g->rowCount(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        EXPECT_EQ(g->item(1, G::cProduto)->text(), QStringLiteral("FEIJAO"));
        // The look-up left the cost being typed: 2,50 with the margin kept (20 %).
        caixas.answer(true);
        editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g);
        QTest::keyClicks(editor, QStringLiteral("2,5"));
        aceitar(editor);
        EXPECT_EQ(g->item(1, G::cVista)->text(), QStringLiteral("3,00"));
        digitarCelula(g, 1, G::cQtd, QStringLiteral("10"));
        EXPECT_EQ(g->item(1, G::cCustoTotal)->text(), QStringLiteral("25,00"));
        // Enter outside an editor moves along the row, adding nothing.
        g->setFocus();
        g->setCurrentCell(1, G::cQtd);
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(g->currentColumn(), static_cast<int>(G::cCustoTotal));
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_TRUE(d.Rodape().startsWith(QStringLiteral("Custo Total: 49,00")));
        // A row left without a product goes when the grid closes.
        QTest::keyClick(&d, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(g->rowCount(), 3);
        capturarDesk(d, QStringLiteral("entrada_itens"));
        d.accept();
    }

    // The desk shown and active, its dialogs driven by the scripts.
    std::unique_ptr<TFrmEntradaProdutos> abrirDesk(platform::ScriptedMessageBox& caixas)
    {
        caixas_ = &caixas;
        auto desk = std::make_unique<TFrmEntradaProdutos>(bancoDesk(), ctx, ConfiguracaoEntrada{}, servicosDigitados());
        desk->resize(1366, 700);
        desk->show();
        ativar(*desk);
        EXPECT_TRUE(QTest::qWaitForWindowActive(desk.get()));
        return desk;
    }

    ServicosDesk servicosDigitados()
    {
        ServicosDesk s;
        s.pesquisarProduto = [](QWidget*) { return std::optional<qint64>(2); };
        s.pesquisarFornecedor = [](QWidget*) { return std::optional<int>(7); };
        s.mostrarDialogo = [this](QDialog& d) {
            d.show();
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            if (auto* itens = qobject_cast<TFrmEntradaProdutos2*>(&d)) roteiroItens(*itens, *caixas_);
            if (auto* pagto = qobject_cast<TFrmEntradaProdutos3*>(&d) ) roteiroPagto(*pagto);
            if (d.isVisible()) d.reject();
        };
        return s;
    }

    std::function<void(TFrmEntradaProdutos3&)> roteiroPagto = [](TFrmEntradaProdutos3& d) { d.accept(); };
    platform::ScriptedMessageBox* caixas_ = nullptr;
};

TEST_F(DeskEntradaDigitada, ItensDigitadosPagosALancados)
{
    platform::ScriptedMessageBox caixas;
    const auto janela = abrirDesk(caixas);
    TFrmEntradaProdutos& desk = *janela;
    digitarEntrada(desk, caixas);
    const int n = desk.NumeroAtual();
    ASSERT_GT(n, 0);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad2")).toInt(), 2);
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT sub_total FROM entrad1")), C("49"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT total FROM entrad1")), C("49"));
    EXPECT_TRUE(desk.findChild<QLabel*>(QStringLiteral("lblTotais"))->text().contains(QStringLiteral("49,00")));
    // The header's charges: the typed total follows (freight and other expenses in, discount out).
    digitarCampo(desk.findChild<funcoes::EditorValor*>(QStringLiteral("Frete")), QStringLiteral("5"));
    digitarCampo(desk.findChild<funcoes::EditorValor*>(QStringLiteral("Desconto")), QStringLiteral("5"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT frete - desconto FROM entrad1")), C("0"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT total FROM entrad1")), C("49"));
    digitarCampo(desk.findChild<funcoes::EditorValor*>(QStringLiteral("Desconto")), QStringLiteral("0"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT total FROM entrad1")), C("54"));
    digitarCampo(desk.findChild<funcoes::EditorValor*>(QStringLiteral("Frete")), QStringLiteral("0"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT total FROM entrad1")), C("49"));

    // Paid at once without money: the posting refuses the debt.
    QTest::keyClick(&desk, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, kVistaComDebito);

    roteiroPagto = [](TFrmEntradaProdutos3& d) {
        EXPECT_EQ(d.Paginas()->currentIndex(), 0);
        EXPECT_EQ(d.Campo("Total")->Valor(), C("49"));
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("PossuiNota"))->isVisible());
        // the cash typed right behind Alt+P, to the window as the window manager gives it the keys,
        // lands in "Dinheiro"
        EXPECT_EQ(QApplication::focusWidget(), d.Campo("Dinheiro"));
        for (Qt::Key k : {Qt::Key_5, Qt::Key_0, Qt::Key_Return}) QTest::keyClick(d.windowHandle(), k);
        EXPECT_EQ(d.Campo("Dinheiro")->Valor(), C("50"));
        EXPECT_EQ(d.Campo("Troco")->Valor(), C("1"));
        // Enter went on to the next amount; the dialog stays open.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.Campo("ChequeBom"));
        capturarDesk(d, QStringLiteral("entrada_pagto"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnFechar")), Qt::LeftButton);
    };
    QTest::keyClick(&desk, Qt::Key_P, Qt::AltModifier);
    ativar(desk);
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT dinheiro FROM entrad1")), C("50"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT troco FROM entrad1")), C("1"));

    QTest::keyClick(&desk, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, kLancadaSucesso);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT lancado || tipo || documento || '/' || codigo_fornecedor FROM entrad1"))
                  .toString(),
              QStringLiteral("SV1234/7"));
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()), D("14"));
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 2")).toString()), D("10"));
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(10,2) || ':' || "
                                       "custo_total || ':' || preco_vista::numeric(10,2), ' ' ORDER BY pk) FROM entrad2"))
                  .toString(),
              QStringLiteral("1:4.00:24.00:6.00 2:10.00:25.00:3.00"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 2")), C("2.5"));

    // Posted: the grid opens read-only, Incluir off.
    bool abriu = false;
    roteiroPagto = [](TFrmEntradaProdutos3& d) { d.accept(); };
    ServicosDesk s = servicosDigitados();
    s.mostrarDialogo = [&](QDialog& d) {
        auto* itens = qobject_cast<TFrmEntradaProdutos2*>(&d);
        ASSERT_TRUE(itens);
        abriu = true;
        EXPECT_FALSE(itens->findChild<QPushButton*>(QStringLiteral("btnIncluir"))->isEnabled());
        EXPECT_FALSE(itens->Grade()->item(0, TFrmEntradaProdutos2::cCustoUn)->flags() & Qt::ItemIsEditable);
    };
    TFrmEntradaProdutos consulta(bancoDesk(), ctx, ConfiguracaoEntrada{}, s);
    consulta.SelecionarNumero(n);
    consulta.Produtos();
    EXPECT_TRUE(abriu);
}

// Amounts each within the money type that make a change past its column (a code read into two of
// the payment's fields): the fields are named and nothing of the second is written, instead of the
// server's numeric overflow told as an unexpected failure.
TEST_F(DeskEntradaDigitada, PagamentosQueSomamAlemDoTrocoDizemOsCampos)
{
    platform::ScriptedMessageBox caixas;
    const auto janela = abrirDesk(caixas);
    TFrmEntradaProdutos& desk = *janela;
    digitarEntrada(desk, caixas);
    QStringList textos;
    roteiroPagto = [&](TFrmEntradaProdutos3& d) {
        caixas.clear();
        for (const char* campo : {"Dinheiro", "ChequeBom"}) {
            d.Campo(campo)->setFocus();
            QTest::keyClicks(d.Campo(campo), QStringLiteral("900000000000"));
            QTest::keyClick(d.Campo(campo), Qt::Key_Return);
        }
        for (const auto& m : caixas.shown()) textos << m.text;
        // read while the payment is open (its cancel puts back what it found)
        EXPECT_EQ(moedaDesk(QStringLiteral("SELECT cheque_bom FROM entrad1")), C("0"));
    };
    QTest::keyClick(&desk, Qt::Key_P, Qt::AltModifier);
    ativar(desk);
    EXPECT_EQ(textos.join(u'|').toStdString(),
              "Os valores de \"Dinheiro\" e \"Cheque-Bom\" somam mais do que cabe em \"Troco\" (até 999.999.999.999,99) ! "
              "Corrija-os.");
}

TEST_F(DeskEntradaDigitada, APrazoPelaCondicao)
{
    platform::ScriptedMessageBox caixas;
    const auto janela = abrirDesk(caixas);
    TFrmEntradaProdutos& desk = *janela;
    digitarEntrada(desk, caixas);
    roteiroPagto = [this](TFrmEntradaProdutos3& d) {
        // Some money first: going on term zeroes it.
        digitarCampo(d.Campo("Dinheiro"), QStringLiteral("10"));
        QTest::keyClick(d.Paginas()->tabBar(), Qt::Key_Right);
        EXPECT_EQ(d.Paginas()->currentIndex(), 1);
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT tipo || dinheiro::numeric(10,2) FROM entrad1")).toString(),
                  QStringLiteral("P0.00"));
        d.Parcelamento()->setFocus();
        QTest::keyClick(d.Parcelamento(), Qt::Key_Down);
        EXPECT_EQ(d.Parcelamento()->currentText(), QStringLiteral("30/60/90"));
        ASSERT_EQ(d.Parcelas()->rowCount(), 3);
        // 49 in three: 16.33 each, the cent left over on the first.
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT string_agg(valor::numeric(10,2) || '@' || (vencimento - "
                                           "current_date), ' ' ORDER BY pk) FROM entrad3"))
                      .toString(),
                  QStringLiteral("16.34@30 16.33@60 16.33@90"));
        // The first typed as 19: the two after it share the difference.
        digitarCelula(d.Parcelas(), 0, 1, QStringLiteral("19"));
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT string_agg(valor::numeric(10,2)::text, ' ' ORDER BY pk) FROM entrad3"))
                      .toString(),
                  QStringLiteral("19.00 15.00 15.00"));
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    QTest::keyClick(&desk, Qt::Key_P, Qt::AltModifier);
    ativar(desk);
    QTest::keyClick(&desk, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, kLancadaSucesso);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT lancado || tipo FROM entrad1")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad3 WHERE pagar IS NOT NULL")).toInt(), 3);
}

TEST_F(DeskEntradaDigitada, PagamentoBancarioConferidoAoFechar)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_caixa (estacao, habilitar_pagamento_bancario) VALUES (1, "
                                       "'S') ON CONFLICT (estacao) DO UPDATE SET habilitar_pagamento_bancario = 'S';"
                                       "INSERT INTO parametros_venda (estacao, botao_com_sem_nota) VALUES (1, 'S') ON "
                                       "CONFLICT (estacao) DO UPDATE SET botao_com_sem_nota = 'S';"
                                       "DELETE FROM contas WHERE codigo = 5; INSERT INTO contas (codigo, nome_conta, "
                                       "saldo_atual) VALUES (5, 'BANCO DO TESTE', 1000)"),
                        bancoDesk());
    platform::ScriptedMessageBox caixas;
    const auto janela = abrirDesk(caixas);
    TFrmEntradaProdutos& desk = *janela;
    digitarEntrada(desk, caixas);
    int fechou = 0;
    roteiroPagto = [&](TFrmEntradaProdutos3& d) {
        ASSERT_TRUE(d.GrupoBancos()->isVisible());
        // With the station's "com/sem nota" button the purchase's invoice flag is offered.
        auto* nota = d.findChild<QCheckBox*>(QStringLiteral("PossuiNota"));
        ASSERT_TRUE(nota->isVisible());
        nota->setFocus();
        QTest::keyClick(nota, Qt::Key_Space);
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT possui_nota FROM entrad1")).toString(), QStringLiteral("S"));
        const auto botao = [&d](const char* nome) { return d.findChild<QPushButton*>(QString::fromLatin1(nome)); };
        auto* conta = d.findChild<QLineEdit*>(QStringLiteral("CodigoConta"));
        QTest::mouseClick(botao("btnIncluirBanco"), Qt::LeftButton);
        QTest::mouseClick(botao("btnSalvarBanco"), Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, kInformeConta);
        digitarCampo(conta, QStringLiteral("5"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("NomeConta"))->text(), QStringLiteral("BANCO DO TESTE"));
        QTest::mouseClick(botao("btnSalvarBanco"), Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, kInformeValor);
        digitarCampo(d.Campo("ValorBanco"), QStringLiteral("60"));
        QTest::mouseClick(botao("btnSalvarBanco"), Qt::LeftButton);
        ASSERT_EQ(d.Bancos()->rowCount(), 1);
        // Above the total the dialog stays.
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnFechar")), Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, kBancoMaiorQueTotal);
        EXPECT_TRUE(d.isVisible());
        // Changed to 30: below the total it asks; a no stays, a yes closes.
        d.Bancos()->selectRow(0);
        QTest::mouseClick(botao("btnAlterarBanco"), Qt::LeftButton);
        digitarCampo(d.Campo("ValorBanco"), QStringLiteral("30"));
        QTest::mouseClick(botao("btnSalvarBanco"), Qt::LeftButton);
        // The amounts paid at once still cover the total (the bank's share as "Outros").
        digitarCampo(d.Campo("Dinheiro"), QStringLiteral("19"));
        digitarCampo(d.Campo("Outros"), QStringLiteral("30"));
        caixas.answer(false);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnFechar")), Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, kBancoMenorQueTotal);
        EXPECT_TRUE(d.isVisible());
        caixas.answer(true);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnFechar")), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        ++fechou;
    };
    QTest::keyClick(&desk, Qt::Key_P, Qt::AltModifier);
    ativar(desk);
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT string_agg(codigo_conta || ' ' || nome_conta || ' ' || valor::numeric(10,2), "
                                       "', ') FROM entrad4"))
                  .toString(),
              QStringLiteral("5 BANCO DO TESTE 30.00"));
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT dinheiro + outros - total FROM entrad1")), C("0"));

    // The posting asks again about the bank's share, then pays it from the account.
    caixas.answer(true);
    QTest::keyClick(&desk, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, kLancadaSucesso);
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT sum(valor) FROM lancamentos_banco WHERE codigo_conta = 5")), C("30"));
    // A posted entry's dialog is read-only.
    roteiroPagto = [&](TFrmEntradaProdutos3& d) {
        EXPECT_FALSE(d.Campo("Dinheiro")->isEnabled() && !d.Campo("Dinheiro")->isReadOnly());
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("btnIncluirBanco"))->isEnabled());
        EXPECT_FALSE(d.Paginas()->isTabEnabled(1));
        d.accept();
    };
    QTest::keyClick(&desk, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad4")).toInt(), 1);
}

TEST_F(DeskEntradaDigitada, GradeRecusaCodigoQuantidadeEAcertaEstoque)
{
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO parametros_produtos (estacao, altera_estoque_entrada, validar_qtd_unidade_medida) "
                       "VALUES (1, true, true) ON CONFLICT (estacao) DO UPDATE SET altera_estoque_entrada = true, "
                       "validar_qtd_unidade_medida = true;"
                       "INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo, codigo_perfil_fiscal) VALUES "
                       "(3, 'INATIVO', 'UN', 0, 1, false, 900), (4, 'SEM PERFIL', 'UN', 0, 1, true, NULL)"),
        bancoDesk());
    platform::ScriptedMessageBox caixas;
    const int n = CriarEntrada(bancoDesk(), QStringLiteral("MARIA"), ctx.hoje);
    TFrmEntradaProdutos2 d(bancoDesk(), n, ctx, ConfiguracaoEntrada{}, QStringLiteral("DISTRIBUIDORA SOL"), {}, nullptr,
                           [](QWidget*) { return std::optional<qint64>(900); });
    d.show();
    ativar(d);
    using G = TFrmEntradaProdutos2;
    QTableWidget* g = d.Grade();
    EXPECT_FALSE(g->isColumnHidden(G::cEstoque));
    QTest::keyClick(&d, Qt::Key_F2);
    // Unknown and inactive: said, the code cleared and typed again at once.
    for (const char* codigo : {"99", "3"}) {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g) << codigo;
        QTest::keyClicks(editor, QString::fromLatin1(codigo));
        aceitar(editor);
        EXPECT_EQ(caixas.last().text, kCodigoNaoEncontrado) << codigo;
        EXPECT_TRUE(g->item(0, G::cCodigo)->text().isEmpty()) << codigo;
    }
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != g);
    QTest::keyClicks(editor, QStringLiteral("4"));
    aceitar(editor);
    EXPECT_EQ(caixas.last().text, kProdutoSemPerfil);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT COALESCE(codigo_produto, 0) FROM entrad2")).toInt(), 0);
    digitarCelula(g, 0, G::cCodigo, QStringLiteral("1"));
    EXPECT_EQ(g->item(0, G::cProduto)->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(g->item(0, G::cEstoque)->text(), QStringLiteral("10,00"));

    // A fraction of a unit is refused, the quantity kept.
    digitarCelula(g, 0, G::cQtd, QStringLiteral("1,5"));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Quantidade não permitida")));
    EXPECT_EQ(g->item(0, G::cQtd)->text(), QStringLiteral("1,00"));

    // The stock cell: a no leaves the product, a yes sets it with its history.
    caixas.answer(false);
    digitarCelula(g, 0, G::cEstoque, QStringLiteral("12"));
    EXPECT_EQ(caixas.last().text, kPerguntaAlterarEstoque);
    EXPECT_EQ(g->item(0, G::cEstoque)->text(), QStringLiteral("10,00"));
    caixas.answer(true);
    digitarCelula(g, 0, G::cEstoque, QStringLiteral("12"));
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()), D("12"));
    EXPECT_EQ(g->item(0, G::cEstoque)->text(), QStringLiteral("12,00"));
    // Changed by a sale meanwhile: refused against what the grid showed, the sale's stock kept.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = 11 WHERE codigo = 1"), bancoDesk());
    caixas.answer(true);
    digitarCelula(g, 0, G::cEstoque, QStringLiteral("15"));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O estoque deste produto mudou para 11"))) << caixas.last().text.toStdString();
    EXPECT_EQ(Decimal::fromString(valorDesk(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 1")).toString()), D("11"));
    EXPECT_EQ(g->item(0, G::cEstoque)->text(), QStringLiteral("11,00"));

    // The fiscal profile: an unknown code is said and cleared; the look-up brings the rates.
    digitarCelula(g, 0, G::cPerfil, QStringLiteral("77"));
    EXPECT_EQ(caixas.last().text, kPerfilNaoEncontrado);
    EXPECT_TRUE(g->item(0, G::cPerfil)->text().isEmpty());
    EXPECT_TRUE(valorDesk(QStringLiteral("SELECT codigo_cfop FROM entrad2")).isNull());
    digitarCelula(g, 0, G::cPIcms, QStringLiteral("7"));
    g->setCurrentCell(0, G::cPerfil);
    QTest::keyClick(&d, Qt::Key_F6);
    EXPECT_EQ(g->item(0, G::cPerfil)->text(), QStringLiteral("900"));
    EXPECT_EQ(g->item(0, G::cPIcms)->text(), QStringLiteral("18,00"));
    EXPECT_EQ(g->item(0, G::cCfop)->text(), QStringLiteral("1102"));
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT codigo_cfop || '/' || cfop || '/' || icms::numeric(10,2) FROM entrad2")).toString(),
              QStringLiteral("900/1102/18.00"));

    // A figure no column holds (a barcode read into the cost, the total it makes with the quantity):
    // named by its field, the row kept as it was.
    struct Figura {
        int coluna;
        const char* texto;
        const char* recusa;
    };
    digitarCelula(g, 0, G::cCustoUn, QStringLiteral("500000"));
    const QString linha = valorDesk(QStringLiteral("SELECT custo_un || '/' || qtd || '/' || custo_total FROM entrad2")).toString();
    for (const Figura& f : {Figura{G::cCustoUn, "436822500627", "O campo \"Custo UN\" comporta no máximo 9 dígitos antes da vírgula."},
                            Figura{G::cQtd, "3000000", "O campo \"Custo Total\" comporta no máximo 12 dígitos antes da vírgula."}}) {
        digitarCelula(g, 0, f.coluna, QString::fromLatin1(f.texto));
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(f.recusa)) << f.texto;
        EXPECT_EQ(valorDesk(QStringLiteral("SELECT custo_un || '/' || qtd || '/' || custo_total FROM entrad2")).toString(), linha)
            << f.texto;
    }
    digitarCelula(g, 0, G::cCustoUn, QStringLiteral("0"));

    // Posted by another station while the grid is open: a typed cell is refused, the row kept.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET lancado = 'S'"), bancoDesk());
    caixas.answer(false);
    digitarCelula(g, 0, G::cCustoUn, QStringLiteral("9"));
    EXPECT_EQ(caixas.last().text, kJaLancadaOutraEstacao);
    EXPECT_EQ(moedaDesk(QStringLiteral("SELECT custo_un FROM entrad2")), C("0"));
    EXPECT_EQ(g->item(0, G::cCustoUn)->text(), QStringLiteral("0,00"));
    d.reject();
}

// "1001" typed right behind the new entry's key (F2) is its document; posting it without a supplier
// says where a supplier is registered.
TEST_F(DeskEntrada, DocumentoDigitadoLogoAposIncluirESemFornecedorDizOndeCadastrar)
{
    platform::ScriptedMessageBox caixas;
    TFrmEntradaProdutos desk(bancoDesk(), ctx, ConfiguracaoEntrada{});
    desk.resize(1024, 600);
    desk.show();
    desk.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
    QWindow* janela = desk.windowHandle();
    QTest::keyClick(janela, Qt::Key_F2);
    for (Qt::Key k : {Qt::Key_1, Qt::Key_0, Qt::Key_0, Qt::Key_1}) QTest::keyClick(janela, k);
    QTest::keyClick(janela, Qt::Key_Tab);
    const int n = desk.NumeroAtual();
    ASSERT_GT(n, 0);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT documento FROM entrad1 WHERE numero = %1").arg(n)).toString(),
              QStringLiteral("1001"));
    EXPECT_TRUE(caixas.shown().empty()) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    QTest::mouseClick(desk.findChild<QPushButton*>(QStringLiteral("btnLancar")), Qt::LeftButton);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Código Do Fornecedor não informado !")));
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Cadastro De Fornecedores")));
}

// The options' keys: Ctrl+P prints the supplier's DANFE of an imported entry (its button disabled
// for one typed by hand, "Nota não contem xml!" for an imported one without its text), Ctrl+F the
// entry's labels, Ctrl+M the recipient's manifestation, F2 a new entry.
TEST_F(DeskEntrada, TeclasDasOpcoes)
{
    platform::ScriptedMessageBox caixas;
    QList<QByteArray> danfes;
    QList<int> etiquetas;
    int manifestacoes = 0;
    ServicosDesk s;
    s.imprimirDanfe = [&](const QByteArray& xml) { danfes << xml; };
    s.etiquetas = [&](int numero) { etiquetas << numero; };
    s.manifestacao = [&] { ++manifestacoes; };
    TFrmEntradaProdutos desk(bancoDesk(), ctx, ConfiguracaoEntrada{}, s);
    desk.resize(1024, 600);
    desk.show();
    desk.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
    QTest::keyClick(&desk, Qt::Key_F2);
    const int n = desk.NumeroAtual();
    ASSERT_GT(n, 0);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
    auto* imprimir = desk.findChild<QPushButton*>(QStringLiteral("btnImprimir"));
    ASSERT_TRUE(imprimir);
    struct Caso {
        const char* xml;
        const char* arquivo;
        bool habilitado;
        int impressos;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"N", "", false, 0, ""},
        {"S", "", true, 0, "Nota não contem xml!"},
        {"S", "<nfeProc/>", true, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.xml) + c.arquivo);
        danfes.clear();
        caixas.clear();
        funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET xml = :pX, arquivo_xml = :pA"),
                            {{QStringLiteral(":pX"), QString::fromLatin1(c.xml)},
                             {QStringLiteral(":pA"), QString::fromLatin1(c.arquivo)}},
                            bancoDesk());
        desk.Reabrir();
        EXPECT_EQ(imprimir->isEnabled(), c.habilitado);
        QTest::keyClick(&desk, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(danfes.size(), c.impressos);
        if (c.impressos) EXPECT_EQ(danfes[0], QByteArray(c.arquivo));
        EXPECT_EQ(caixas.count() == 0 ? QString() : caixas.last().text, QString::fromUtf8(c.mensagem));
    }
    QTest::keyClick(&desk, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(etiquetas, QList<int>{n});
    QTest::keyClick(&desk, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(manifestacoes, 1);
}

// The document number typed right behind F5 is the new entry's: the menu gives way to a new entry
// and the figures land in its document field.
TEST_F(DeskEntrada, DocumentoDigitadoLogoAposF5VaiParaANovaEntrada)
{
    platform::ScriptedMessageBox caixas;
    TFrmEntradaProdutos desk(bancoDesk(), ctx, ConfiguracaoEntrada{}, ServicosDesk{});
    desk.resize(1024, 600);
    desk.show();
    desk.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
    const int antes = valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt();
    QTest::keyClick(&desk, Qt::Key_F5);
    ASSERT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
    for (const char* c = "4512"; *c; ++c) {
        QWidget* alvo = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        ASSERT_NE(alvo, nullptr);
        QTest::keyClick(alvo, Qt::Key(Qt::Key_0 + (*c - '0')));
    }
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), antes + 1);
    auto* documento = desk.findChild<QLineEdit*>(QStringLiteral("Documento"));
    ASSERT_NE(documento, nullptr);
    EXPECT_EQ(documento->text(), QStringLiteral("4512"));
}

// F5 and F12 drop the menus "Incluir" and "Opções" with their items and keys, the items the desk
// does not offer hidden; Enter runs the first item (a new entry), an item chosen runs its action. Each row's
// "Ações" button deletes its entry, asking first, a posted one refused.
TEST_F(DeskEntrada, MenusIncluirEOpcoesEBotaoAcoes)
{
    platform::ScriptedMessageBox caixas;
    QList<int> etiquetas;
    ServicosDesk s;
    s.etiquetas = [&](int numero) { etiquetas << numero; };
    TFrmEntradaProdutos desk(bancoDesk(), ctx, ConfiguracaoEntrada{}, s);
    desk.resize(1024, 600);
    desk.show();
    desk.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk));
    const auto aberto = [](const char* nome) -> QMenu* {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m && m->objectName() == QLatin1String(nome) ? m : nullptr;
    };
    const auto itens = [](QMenu* m) {
        QStringList r;
        for (QAction* a : m->actions())
            if (a->isVisible()) r << a->text().replace(u'\t', u'|') + (a->isEnabled() ? QString() : QStringLiteral("|off"));
        return r;
    };

    QTest::keyClick(&desk, Qt::Key_F5);
    QMenu* incluir = aberto("MenuIncluir");
    ASSERT_TRUE(incluir);
    EXPECT_EQ(itens(incluir), QStringList({QStringLiteral("&Incluir|F2"), QStringLiteral("Importar &XML|F4"),
                                           QStringLiteral("Produtos|F9|off"), QStringLiteral("Pesagens|F10")}));
    QTest::keyClick(incluir, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(incluir->isVisible());
    const int n = desk.NumeroAtual();
    ASSERT_GT(n, 0);
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);

    // no DANFE print nor manifestation offered: hidden; the labels of an entry not posted still open
    ativar(desk);
    QTest::keyClick(&desk, Qt::Key_F12);
    QMenu* opcoes = aberto("MenuOpcoes");
    ASSERT_TRUE(opcoes);
    EXPECT_EQ(itens(opcoes), QStringList({QStringLiteral("Excluir|F3"), QStringLiteral("Pesquisar|F6"),
                                          QStringLiteral("Etiqueta Argox|Ctrl+F")}));
    QTest::keyClick(opcoes, Qt::Key_Down);
    QTest::keyClick(opcoes, Qt::Key_Down);
    QTest::keyClick(opcoes, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(etiquetas, QList<int>{n});

    // the row's button: a "no" keeps the entry, a "yes" removes it; a posted one is refused
    const auto botaoDaLinha = [&]() -> QToolButton* {
        auto* grade = desk.findChild<QTableView*>(QStringLiteral("GridEntrad1"));
        auto* m = dynamic_cast<ModeloListaEntradas*>(grade->model());
        EXPECT_EQ(grade->horizontalHeader()->visualIndex(m->ColunaAcoes()), 0);
        EXPECT_EQ(m->headerData(m->ColunaAcoes(), Qt::Horizontal).toString(), QStringLiteral("Ações"));
        auto* b = qobject_cast<QToolButton*>(grade->indexWidget(m->index(0, m->ColunaAcoes())));
        if (b) EXPECT_EQ(b->toolTip(), QStringLiteral("Clique aqui para excluir a entrada selecionada."));
        return b;
    };
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET lancado = 'S'"), bancoDesk());
    desk.Reabrir();
    ASSERT_TRUE(botaoDaLinha());
    QTest::mouseClick(botaoDaLinha(), Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, kJaLancadaExcluir);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET lancado = 'N'"), bancoDesk());
    desk.Reabrir();
    caixas.answer(false);
    QTest::mouseClick(botaoDaLinha(), Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
    caixas.answer(true);
    QTest::mouseClick(botaoDaLinha(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(valorDesk(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 0);
}
