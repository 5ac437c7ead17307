// The conditional entry rules over the station's work tables and the entry window driven by keys:
// references, stock and repeat questions, the group totals, the finish's checks and the posting.
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/conditional/edicao_condicional.h"
#include "orders/ui/frm_inclusao_condicional.h"
#include "orders/ui/frm_manutencao_condicional.h"
#include "orders/ui/grade_rascunho.h"
#include "platform/messagebox.h"
#include "shell/funcoes_ambiente.h"

#include <QToolButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QAction>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <malloc.h>

#include "shell/principal/ui/frmpesquisa.h"

#include <gtest/gtest.h>

#include "support/esperas.h"

namespace teste_inclusao_condicional {

using namespace orders::condicionais;
using namespace qvrtest::orders;

SessaoCondicional sessaoInclusaoCond()
{
    SessaoCondicional s;
    s.estacao = 1;
    s.usuario = QStringLiteral("MARIA");
    s.login = QStringLiteral("maria");
    s.hoje = kHojeOrders;
    return s;
}

class InclusaoCondicionalTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        PrepararBase();
        Executar(QStringLiteral(
            "UPDATE produtos SET preco_vista = 10, preco_prazo = 11, usa_tabela_preco = 'N', grupo = 'BEBIDAS', "
            "codigo_grupo = 7 WHERE codigo = 101; UPDATE produtos SET preco_vista = 4, preco_prazo = 4.4, usa_tabela_preco "
            "= 'N' WHERE codigo = 102; DELETE FROM parametros_condicional WHERE estacao = 1; INSERT INTO "
            "parametros_condicional (estacao, avisar_produto_sem_estoque) VALUES (1, true)"));
        TabelasCondicional(1).CriarTabelas(Banco());
        TabelasCondicional(1).Limpar(Banco());
    }
    platform::ScriptedMessageBox caixas;
};

QString linhasCond()
{
    return Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd || ':' || valor_un::numeric(14,2) || ':' || "
                                "valor_total || ':' || nome_grupo, ' ' ORDER BY pk) FROM %1")
                     .arg(TabelasCondicional(1).Nome(kItens)));
}

TEST_F(InclusaoCondicionalTeste, LinhasPerguntasEGrupos)
{
    InclusaoCondicional e(Banco(), sessaoInclusaoCond());
    ASSERT_TRUE(e.Abrir());
    e.Iniciar();
    EXPECT_EQ(e.Cabecalho().tipo, 0);
    int pk = e.NovoItem();
    // A reference becomes its product's code.
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("ref-cafe")));
    EXPECT_TRUE(e.Quantidade(pk, Decimal::fromString(u"3")));
    pk = e.NovoItem();
    EXPECT_FALSE(e.Produto(pk, QStringLiteral("XYZ")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    // Already in the conditional: told, asked, and the row goes on No.
    caixas.answer(false);
    EXPECT_FALSE(e.Produto(pk, QStringLiteral("101")));
    EXPECT_EQ(caixas.shown()[caixas.count() - 2].text, QStringLiteral("Produto já foi adicionado!"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja adicionar novamente?"));
    pk = e.NovoItem();
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("102")));
    // Above the stock: asked; No keeps the quantity.
    caixas.answer(false);
    EXPECT_FALSE(e.Quantidade(pk, Decimal::fromString(u"60")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Quantidade maior que a de estoque do Produto, deseja continuar ?"));
    EXPECT_EQ(linhasCond(), QStringLiteral("101:3.00:10.00:30.00:BEBIDAS 102:1.00:4.00:4.00:SEM GRUPO"));
    EXPECT_EQ(e.Cabecalho().total, Currency::fromInt(34));
    const auto g = e.Grupos();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].nome, QStringLiteral("TODOS"));
    EXPECT_EQ(g[0].qtd, Decimal::fromInt(4));
    EXPECT_EQ(e.Itens(7).size(), 1u);
    // No stock: asked first.
    Executar(QStringLiteral("UPDATE produtos SET estoque = 0 WHERE codigo = 102"));
    pk = e.NovoItem();
    caixas.answer(false);
    EXPECT_FALSE(e.Produto(pk, QStringLiteral("102")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Produto sem estoque, deseja continuar?"));
}

// A figure no column of the line holds (a barcode read into the quantity or the price, or the
// total they make) is refused naming the field, before any stock question, instead of the server's
// numeric overflow reaching the clerk as the program's failure; the line keeps what it had.
TEST_F(InclusaoCondicionalTeste, NumeroMaiorQueACelulaComportaDizOCampo)
{
    struct Caso {
        const char* nome;
        const char* qtd;    // typed into "QTD" (nullptr: left as it is)
        const char* preco;  // typed into "Valor UN" first (nullptr: the product's)
        const char* recusa;
        const char* linha;
        const char* precoDepois = nullptr;  // typed into "Valor UN" after the quantity
    };
    const Caso casos[] = {
        {"código na quantidade", "9735587246445", nullptr, "O campo \"QTD\" comporta no máximo 8 dígitos antes da vírgula.",
         "102:1.00:4.00:4.00:SEM GRUPO"},
        {"código no preço", nullptr, "7891234567895", "O campo \"Valor UN\" comporta no máximo 12 dígitos antes da vírgula.",
         "102:1.00:4.00:4.00:SEM GRUPO"},
        {"total além da coluna", "30000000", "50000", "O campo \"Valor Total\" comporta no máximo 12 dígitos antes da vírgula.",
         "102:1.00:50000.00:50000.00:SEM GRUPO"},
        // a quantity and a price at their columns' limits: a total past what a money value holds
        {"total além da moeda", "99999999", "999999999999", "O campo \"Valor Total\" comporta no máximo 12 dígitos antes da vírgula.",
         "102:1.00:999999999999.00:999999999999.00:SEM GRUPO"},
        {"preço que leva o total além da moeda", "99999999", nullptr,
         "O campo \"Valor Total\" comporta no máximo 12 dígitos antes da vírgula.", "102:99999999.00:4.00:399999996.00:SEM GRUPO",
         "999999999999"},
    };
    Executar(QStringLiteral("UPDATE produtos SET estoque = 99999999 WHERE codigo = 102"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TabelasCondicional(1).Limpar(Banco());
        InclusaoCondicional e(Banco(), sessaoInclusaoCond());
        ASSERT_TRUE(e.Abrir());
        e.Iniciar(false);
        const int pk = e.NovoItem();
        ASSERT_TRUE(e.Produto(pk, QStringLiteral("102")));
        caixas.clear();
        if (c.preco) e.Preco(pk, Decimal::fromString(QString::fromLatin1(c.preco)), false);
        try {
            if (c.qtd) EXPECT_EQ(e.Quantidade(pk, Decimal::fromString(QString::fromLatin1(c.qtd))), c.precoDepois != nullptr);
            if (c.precoDepois) e.Preco(pk, Decimal::fromString(QString::fromLatin1(c.precoDepois)), false);
        } catch (const std::exception& x) {
            ADD_FAILURE() << "a falha do programa: " << x.what();
        }
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.recusa));
        EXPECT_EQ(linhasCond(), QString::fromUtf8(c.linha));
        e.Fechar();
    }
}

// A code typed when the database fails (the connection gone): said in the desk's words with the cause,
// nothing taken, the screen goes on.
TEST_F(InclusaoCondicionalTeste, FalhaAoIncluirOItemDita)
{
    const QString nome = QStringLiteral("cond_falha");
    {
        QSqlDatabase outra = qvrtest::openConnection(nome);
        SessaoCondicional sessao = sessaoInclusaoCond();
        sessao.estacao = 2;  // a station of its own: the fixture's holds station 1's draft
        InclusaoCondicional e(outra, sessao);
        ASSERT_TRUE(e.Abrir());
        e.Iniciar();
        const int pk = e.NovoItem();
        outra.close();
        EXPECT_FALSE(e.Produto(pk, QStringLiteral("101")));
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Ocorreu um erro, inclua o item  novamente!!! \r")))
            << caixas.last().text.toStdString();
    }
    QSqlDatabase::removeDatabase(nome);
}

// The station's look-up column order and confirmation sound: the sound plays once a product is
// accepted (after the stock question), never for a code not found or a product refused.
TEST_F(InclusaoCondicionalTeste, OrdemDaPesquisaESomDeConfirmacao)
{
    struct Caso {
        int coluna;
        const char* colunas;
        const char* titulos;
    };
    const Caso casos[] = {
        {1, "codigo,  nome, referencia1, ", "Código|Produto|Referência|Valor"},
        {2, "nome, codigo, referencia1, ", "Produto|Código|Referência|Valor"},
        {3, "referencia1, codigo,  nome, ", "Referência|Código|Produto|Valor"},
        {0, "codigo,  nome, referencia1, ", "Código|Produto|Referência|Valor"},
    };
    for (const Caso& c : casos) {
        const ColunasPesquisaProduto cp = ColunasPesquisaProdutoCondicional(c.coluna);
        EXPECT_EQ(cp.colunas, QString::fromUtf8(c.colunas) +
                                  QStringLiteral("preco_vista, preco_prazo, un, custo, aliquota, codigo_grupo, grupo"))
            << c.coluna;
        EXPECT_EQ(cp.titulos.join(u'|'), QString::fromUtf8(c.titulos)) << c.coluna;
    }
    QTemporaryDir pasta;
    const QString som = pasta.filePath(QStringLiteral("ok.wav"));
    QFile f(som);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Executar(QStringLiteral("UPDATE parametros_condicional SET coluna_pesquisa_padrao_produto = 3, "
                            "caminho_audio_confirmacao = '%1' WHERE estacao = 1")
                 .arg(som));
    QStringList tocados;
    funcoes::DefinirTocadorAudio([&](const QString& a) { tocados << a; });
    InclusaoCondicional e(Banco(), sessaoInclusaoCond());
    EXPECT_EQ(e.Parametros().colunaPesquisa, 3);
    ASSERT_TRUE(e.Abrir());
    e.Iniciar();
    int pk = e.NovoItem();
    EXPECT_FALSE(e.Produto(pk, QStringLiteral("XYZ")));
    EXPECT_TRUE(tocados.isEmpty());
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
    EXPECT_EQ(tocados, QStringList{som});
    Executar(QStringLiteral("UPDATE produtos SET estoque = 0 WHERE codigo = 102"));
    pk = e.NovoItem();
    caixas.answer(false);
    EXPECT_FALSE(e.Produto(pk, QStringLiteral("102")));
    EXPECT_EQ(tocados.size(), 1);
    // A file that is not there plays nothing.
    f.remove();
    pk = e.NovoItem();
    caixas.answer(true);
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("102")));
    EXPECT_EQ(tocados.size(), 1);
    funcoes::DefinirTocadorAudio({});
    e.Fechar();
}

TEST_F(InclusaoCondicionalTeste, FinalizarConfereRedataELanca)
{
    InclusaoCondicional e(Banco(), sessaoInclusaoCond());
    ASSERT_TRUE(e.Abrir());
    e.Iniciar();
    const std::vector<std::pair<std::function<void()>, const char*>> casos{
        {[] {}, "Código Do Cliente  não informado !"},
        {[&] { e.Cliente(QStringLiteral("1")); }, "Código Do Vendedor não informado !"},
        {[&] { e.Vendedor(QStringLiteral("1")); }, "Condicional Sem Produtos !"},
        {[&] { e.NovoItem(); }, "Condicional Sem Valor !"},
    };
    for (const auto& [passo, mensagem] : casos) {
        passo();
        e.Finalizar();
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(mensagem));
    }
    const int pk = e.Itens().front().pk;
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
    // Typed yesterday, finished today: dated today first, posted by the next finish.
    Executar(QStringLiteral("UPDATE %1 SET emissao = '2026-03-09'").arg(TabelasCondicional(1).Nome(kCabecalho)));
    EXPECT_EQ(e.Finalizar(), FechamentoCondicional::Redatado);
    EXPECT_EQ(e.Cabecalho().emissao, kHojeOrders);
    caixas.answer(true);
    EXPECT_EQ(e.Finalizar(), FechamentoCondicional::Lancado);
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || '|' || nome_vendedor || '|' || total || '|' || emissao FROM "
                                   "condicional1")),
              QStringLiteral("1|JOAO|10.00|2026-03-10"));
    EXPECT_EQ(Estoques(), QStringLiteral("101:99.00 102:50.00 201:10.00 202:10.00"));
    EXPECT_EQ(TabelasCondicional(1).Linhas(Banco(), kItens), 0);
}

void capturaInclusaoCond(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// The entry window shown and started, seller 1 typed in, as a clerk begins a conditional.
void AbrirComVendedor(orders::ui::FrmInclusaoCondicional& f)
{
    f.impressao = std::make_unique<ImpressaoCondicional>();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.Iniciar());
    QTest::keyClicks(f.codigo_vendedor, QStringLiteral("1"));
    QTest::keyClick(f.codigo_vendedor, Qt::Key_Return);
}

// Keys: Esc with a seller only reports the missing customer; the customer opens a line, the code
// and quantity typed in the grid, F3 on a second line, Alt+F posts.
TEST_F(InclusaoCondicionalTeste, TelaPorTeclas)
{
    orders::ui::FrmInclusaoCondicional f(Banco(), sessaoInclusaoCond());
    ASSERT_NO_FATAL_FAILURE(AbrirComVendedor(f));
    EXPECT_EQ(f.nome_vendedor->text(), QStringLiteral("JOAO"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código Do Cliente  não informado !"));
    EXPECT_TRUE(f.isVisible());
    // "?" with no customer: said; with one, the customer's card
    std::vector<int> cartoes;
    f.cartaoCliente = [&](int c) { cartoes.push_back(c); };
    f.consultaCliente->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não informado !"));
    EXPECT_TRUE(cartoes.empty());
    f.codigo_cliente->setFocus();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    EXPECT_EQ(f.nome_cliente->text(), QStringLiteral("ANA"));
    f.consultaCliente->click();
    EXPECT_EQ(cartoes, std::vector<int>{1});
    QTRY_VERIFY(f.itens->Editando());
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("101"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(f.itens->Editando() && f.itens->currentColumn() == orders::ui::FrmInclusaoCondicional::CQtd);
    editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.total->text(), QStringLiteral("20,00"));
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.itens->rowCount(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // leaves the cell, the window stays
    QTRY_VERIFY(!f.itens->Editando());
    EXPECT_TRUE(f.isVisible());
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(f.itens->rowCount(), 1);
    capturaInclusaoCond(&f, "condicional_inclusao");
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(Texto(QStringLiteral("SELECT total || '|' || (SELECT sum(qtd) FROM condicional2) FROM condicional1")),
              QStringLiteral("20.00|2.00"));
    EXPECT_EQ(f.total->text(), QStringLiteral("0,00"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// With no seller registered a conditional cannot be finished, and the message says what to register
// and where; the customer typed stays. Once a seller is registered and typed, the finish goes on.
TEST_F(InclusaoCondicionalTeste, SemVendedorCadastradoDizOQueCadastrar)
{
    Executar(QStringLiteral("DELETE FROM vendedores"));
    orders::ui::FrmInclusaoCondicional f(Banco(), sessaoInclusaoCond());
    f.impressao = std::make_unique<ImpressaoCondicional>();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.Iniciar());
    f.codigo_cliente->setFocus();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    ASSERT_EQ(f.nome_cliente->text(), QStringLiteral("ANA"));
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("Código Do Vendedor não informado !\rNão há vendedor cadastrado: cadastre um em Cadastro > "
                             "Vendedores > Cadastro De Vendedores e informe o seu código no condicional."));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.nome_cliente->text(), QStringLiteral("ANA"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM condicional1")), QStringLiteral("0"));
    Executar(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (1, 'JOAO')"));
    f.codigo_vendedor->setFocus();
    QTest::keyClicks(f.codigo_vendedor, QStringLiteral("1"));
    QTest::keyClick(f.codigo_vendedor, Qt::Key_Return);
    EXPECT_EQ(f.nome_vendedor->text(), QStringLiteral("JOAO"));
    // the customer opened a line, still empty
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Condicional Sem Valor !"));
}

// A product lent by what the clerk types or scans, found as at the counter: its code, a reference,
// its GTIN. The barcode used to be taken for an internal code and refused.
TEST_F(InclusaoCondicionalTeste, ProdutoPeloCodigoDeBarrasComoNoCaixa)
{
    Executar(QStringLiteral("UPDATE produtos SET codigo_ean = '7891234567895' WHERE codigo = 101; UPDATE produtos SET "
                            "codigo_ean = '7890000001026' WHERE codigo = 102"));
    orders::ui::FrmInclusaoCondicional f(Banco(), sessaoInclusaoCond());
    ASSERT_NO_FATAL_FAILURE(AbrirComVendedor(f));
    f.codigo_cliente->setFocus();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    struct Caso {
        const char* digitado;
        const char* linhas;
    } casos[] = {{"7891234567895", "101:1.00:10.00:10.00:BEBIDAS"},
                 {"7890000001026", "101:1.00:10.00:10.00:BEBIDAS 102:1.00:4.00:4.00:SEM GRUPO"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        if (f.itens->rowCount() > 0 && !f.itens->Editando()) QTest::keyClick(&f, Qt::Key_F2);
        QTRY_VERIFY(f.itens->Editando());
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, QLatin1String(c.digitado));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(f.itens->Editando() && f.itens->currentColumn() == orders::ui::FrmInclusaoCondicional::CQtd);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(linhasCond(), QLatin1String(c.linhas));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!f.itens->Editando());
    }
    for (const auto& m : caixas.shown()) ADD_FAILURE() << m.text.toStdString();
}

// The maintenance list by keys: the posted conditional in green, Ctrl+E gives its goods back,
// Ctrl+L takes them out again, F2 duplicates it into the entry screen's work tables.
TEST_F(InclusaoCondicionalTeste, ManutencaoPorTeclas)
{
    {
        InclusaoCondicional e(Banco(), sessaoInclusaoCond());
        ASSERT_TRUE(e.Abrir());
        e.Iniciar();
        e.Vendedor(QStringLiteral("1"));
        e.Cliente(QStringLiteral("1"));
        const int pk = e.NovoItem();
        ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
        ASSERT_TRUE(e.Quantidade(pk, Decimal::fromInt(2)));
        caixas.answer(true);
        ASSERT_EQ(e.Finalizar(), FechamentoCondicional::Lancado);
        e.Fechar();
    }
    ASSERT_EQ(Estoques(), QStringLiteral("101:98.00 102:50.00 201:10.00 202:10.00"));
    orders::ui::FrmManutencaoCondicional f(Banco(), sessaoInclusaoCond());
    f.impressao = std::make_unique<ImpressaoCondicional>();
    int aberturas = 0;
    f.abrirInclusao = [&] { ++aberturas; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.lista->rowCount(), 1);
    EXPECT_EQ(f.lista->item(0, 2)->text(), QStringLiteral("CONDICIONAL"));
    EXPECT_EQ(f.lista->item(0, 0)->background().color(), QColor(192, 220, 192));
    EXPECT_TRUE(f.estornar->isEnabled());
    EXPECT_FALSE(f.lancar->isEnabled());
    for (int i = 0; i < 4; ++i) caixas.answer(true);
    QTest::keyClick(f.lista, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Estoques(), QStringLiteral("101:100.00 102:50.00 201:10.00 202:10.00")) << caixas.last().text.toStdString();
    EXPECT_EQ(f.lista->item(0, 9)->text(), QStringLiteral("Não"));
    EXPECT_TRUE(f.lancar->isEnabled());
    for (int i = 0; i < 4; ++i) caixas.answer(true);
    QTest::keyClick(f.lista, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Estoques(), QStringLiteral("101:98.00 102:50.00 201:10.00 202:10.00")) << caixas.last().text.toStdString();
    // The open filter still lists it (nothing came back); the finished one does not.
    f.filtro->button(1)->click();
    EXPECT_EQ(f.lista->rowCount(), 0);
    f.filtro->button(2)->click();
    ASSERT_EQ(f.lista->rowCount(), 1);
    caixas.answer(true);
    QTest::keyClick(f.lista, Qt::Key_F2);
    EXPECT_EQ(aberturas, 1) << caixas.last().text.toStdString();
    EXPECT_EQ(TabelasCondicional(1).Linhas(Banco(), kItens), 1);
    EXPECT_FALSE(f.isVisible());
}

// The windows the list opens by a key take what is typed right behind it, while the window system
// still hands the keys to the list: the notes of a reversed conditional (Ctrl+O) their first line,
// its products (F9) the F2 that adds a line.
TEST_F(InclusaoCondicionalTeste, TeclasDigitadasAoAbrirAsJanelasChegamAElas)
{
    Executar(QStringLiteral(
        "UPDATE parametros_condicional SET liberar_alteracao = true WHERE estacao = 1; "
        "INSERT INTO condicional1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, total, lancado, "
        "venda, tipo) VALUES (905, '2026-03-10', 1, 'MARIA', 1, 'ANA', 20, 'N', 'N', 0); "
        "INSERT INTO condicional2 (numero, codigo_produto, nome_produto, qtd, valor_un, valor_total) VALUES "
        "(905, 101, 'CAFE', 2, 10, 20)"));
    orders::ui::FrmManutencaoCondicional f(Banco(), sessaoInclusaoCond());
    f.impressao = std::make_unique<ImpressaoCondicional>();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(f.lista->rowCount(), 1);
    QString nota = QStringLiteral("-");
    TeclasAtras(&f, {Qt::Key_O, Qt::Key_K}, [&](QDialog& d) {
        if (auto* l = d.findChild<QLineEdit*>(QStringLiteral("obs1"))) nota = l->text();
    });
    QTest::keyClick(f.lista, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(nota, QStringLiteral("ok"));

    int linhas = -1;
    TeclasAtras(&f, {Qt::Key_F2}, [&](QDialog&) {
        linhas = Contar(QStringLiteral("SELECT count(*) FROM condicional2 WHERE numero = 905"));
    });
    QTest::keyClick(f.lista, Qt::Key_F9);
    EXPECT_EQ(linhas, 2);
}

// F6 finds a conditional by number and lists every conditional of its customer (a reversed one
// without lines and outside the period among them) until the filter changes; after a reprint the
// outsourced sellers' report is offered only when the parameters ask, with the customer and the
// commission of the sale that closed the conditional.
TEST_F(InclusaoCondicionalTeste, ManutencaoPesquisaPorClienteERelatorioDeVendedores)
{
    Executar(QStringLiteral(
        "INSERT INTO vendas1 (numero, emissao, sub_total, desconto, total, codigo_vendedor, nome_vendedor, comissao) VALUES "
        "(77, '2026-03-10', 20, 0, 20, 1, 'ANA', 5.75); "
        "INSERT INTO condicional1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, total, lancado, "
        "venda, numero_venda, tipo) VALUES (901, '2026-03-10', 1, 'MARIA', 1, 'ANA', 20, 'S', 'S', 77, 0), "
        "(902, '2020-01-02', 1, 'MARIA', 1, 'ANA', 10, 'N', 'N', NULL, 0), (903, '2026-03-10', 2, 'JOSE', 1, 'ANA', 4, 'S', 'N', NULL, 0); "
        "INSERT INTO condicional2 (numero, codigo_produto, nome_produto, qtd, valor_un, valor_total) VALUES "
        "(901, 101, 'CAFE', 2, 10, 20), (903, 102, 'PAO', 1, 4, 4)"));
    orders::ui::FrmManutencaoCondicional f(Banco(), sessaoInclusaoCond());
    f.impressao = std::make_unique<ImpressaoCondicional>();
    std::vector<std::pair<QString, int>> relatorios;
    f.abrirRelatorioVendedores = [&](const VendedoresTercerizadosCondicional& d) { relatorios.emplace_back(d.codigoCliente, d.comissao); };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto numeros = [&] {
        QStringList n;
        for (int r = 0; r < f.lista->rowCount(); ++r) n << f.lista->item(r, 0)->text();
        return n.join(u' ');
    };
    EXPECT_EQ(numeros(), QStringLiteral("901 903"));
    QString titulo;
    QTimer::singleShot(0, [&] {
        shell::FrmPesquisa* p = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::FrmPesquisa*>(w); d && d->isVisible()) p = d;
        if (!p) return;
        titulo = p->windowTitle();
        QTest::keyClicks(p->Campo(), QStringLiteral("902"));
        p->Pesquisar();
        if (p->Modelo()->rowCount() > 0) p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    });
    QTest::keyClick(f.lista, Qt::Key_F6);
    EXPECT_EQ(titulo, QStringLiteral("Pesquisa De Contas A Condicionais"));
    EXPECT_EQ(numeros(), QStringLiteral("901 902")) << "every conditional of the customer found";
    ASSERT_NE(f.Atual(), nullptr);
    EXPECT_EQ(f.Atual()->numero, 902);
    EXPECT_EQ(f.lista->item(1, 2)->text(), QString()) << "no type in the search's list";
    EXPECT_TRUE(f.lancar->isEnabled()) << "the commands follow the row found";
    f.filtro->button(0)->click();
    EXPECT_EQ(numeros(), QStringLiteral("901 903")) << "the filter gives the period's list back";

    // the report: off, not asked; on, asked, and Não opens nothing
    f.lista->setCurrentCell(0, 0);
    caixas.clear();
    QTest::keyClick(f.lista, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_TRUE(relatorios.empty());
    Executar(QStringLiteral("UPDATE parametros_condicional SET imprimir_relatorio_vendedores = true WHERE estacao = 1"));
    caixas.answer(false);
    QTest::keyClick(f.lista, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja imprimir o Relatório de Vendedores Tercerizados?"));
    EXPECT_TRUE(relatorios.empty());
    caixas.answer(true);
    QTest::keyClick(f.lista, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(relatorios.size(), 1u);
    EXPECT_EQ(relatorios[0], std::make_pair(QStringLiteral("1"), 5)) << "the customer and the sale's commission, whole";
    f.lista->setCurrentCell(1, 0);
    caixas.answer(true);
    QTest::keyClick(f.lista, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(relatorios.size(), 2u);
    EXPECT_EQ(relatorios[1], std::make_pair(QStringLiteral("2"), 0)) << "no sale: no commission";
}

// With no screen the entry rules and their lines say everything through the interlocutor given:
// the finish's checks and question, the posting's notice, the lines' questions, the cancel and the
// recovery of a draft; each answer decides what is kept.
TEST_F(InclusaoCondicionalTeste, SemTelaTudoPassaPeloInterlocutor)
{
    InclusaoCondicional e(Banco(), sessaoInclusaoCond());
    ASSERT_TRUE(e.Abrir());
    e.Iniciar();
    const auto comEle = [&](platform::Interlocutor& q) -> InclusaoCondicional& {
        e.usarInterlocutor(q);
        return e;
    };
    const auto itens = [] { return QString::number(TabelasCondicional(1).Linhas(Banco(), kItens)); };
    ConferirCasos({
        {"fim sem cliente", {}, [&](platform::Interlocutor& q) {
             return QString::number(int(comEle(q).Finalizar()));
         }, QString::number(int(FechamentoCondicional::FaltaCliente)), {QStringLiteral("aviso:Código Do Cliente  não informado !")}},
        {"cliente desconhecido", {}, [&](platform::Interlocutor& q) {
             return comEle(q).Cliente(QStringLiteral("999")) ? QStringLiteral("aceito") : QStringLiteral("recusado");
         }, QStringLiteral("recusado"), {QStringLiteral("alerta:Código não encontrado!")}},
        {"produto sem estoque, Não", {false}, [&](platform::Interlocutor& q) {
             Executar(QStringLiteral("UPDATE produtos SET estoque = 0 WHERE codigo = 102"));
             const bool aceito = comEle(q).Produto(e.NovoItem(), QStringLiteral("102"));
             return (aceito ? QStringLiteral("aceito ") : QStringLiteral("recusado ")) + linhasCond();
         }, QStringLiteral("recusado "), {QStringLiteral("pergunta:Produto sem estoque, deseja continuar?")}},
        {"cancelar, Não", {false}, [&](platform::Interlocutor& q) {
             const bool cancelado = comEle(q).Abandonar();
             return (cancelado ? QStringLiteral("cancelado ") : QStringLiteral("mantido ")) + itens();
         }, QStringLiteral("mantido 1"), {QStringLiteral("pergunta:Deseja realmente cancelar a condicional?")}},
        {"recuperar, Não", {false}, [&](platform::Interlocutor& q) {
             comEle(q).Produto(e.Itens().front().pk, QStringLiteral("101"));
             e.Iniciar(true);
             return itens();
         }, QStringLiteral("0"), {QStringLiteral("pergunta:Existe um condicional que não foi finalizado, deseja recuperar?")}},
        {"fim confirmado", {true}, [&](platform::Interlocutor& q) {
             comEle(q).Cliente(QStringLiteral("1"));
             e.Vendedor(QStringLiteral("1"));
             e.Produto(e.NovoItem(), QStringLiteral("101"));
             const FechamentoCondicional f = e.Finalizar();
             return QString::number(int(f)) + u' ' + Estoques();
         }, QString::number(int(FechamentoCondicional::Lancado)) + QStringLiteral(" 101:99.00 102:0.00 201:10.00 202:10.00"),
         {QStringLiteral("pergunta:Confirmar o condicional ?"), QStringLiteral("aviso:Condicional Lançado Com Sucesso !")}},
    });
    e.Fechar();
}

// Enter in a cell being typed into: the toolkit's delegate asks for the editor's close on a later
// turn of the loop, and a refill of the grid with fewer rows frees that editor before the turn comes
// (the window's deferred frees of what its keys used run first). The close asked for a freed editor
// is let go; it read the freed editor and the program died (found by the keyboard monkey's seed 598
// of 300 keys, in the conditional entry). Freed memory is filled so that a read of it fails for sure.
TEST_F(InclusaoCondicionalTeste, FechamentoPedidoDeUmEditorJaLiberadoNaoOLe)
{
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* grade = new orders::ui::GradeRascunho({QStringLiteral("Código"), QStringLiteral("Produto")}, &janela);
    grade->DefinirEditaveis({0});
    auto* fora = new QLineEdit(&janela);
    l->addWidget(grade);
    l->addWidget(fora);
    grade->Preencher(2, [](int r) { return r + 1; }, [](int r, int) { return QString::number(r); });
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    grade->Editar(1, 0);
    ASSERT_TRUE(grade->Editando());
    QPointer<QWidget> editor = grade->indexWidget(grade->currentIndex());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->hasFocus());
    mallopt(M_PERTURB, 0x5a);
    QTest::keyClick(editor, Qt::Key_Return);  // the delegate's close is now waiting in the loop
    grade->Preencher(0, [](int) { return 0; }, [](int, int) { return QString(); });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    QApplication::processEvents();
    mallopt(M_PERTURB, 0);
    EXPECT_EQ(grade->rowCount(), 0);
}


}  // namespace teste_inclusao_condicional
