// The budget entry rules over the station's work tables, and the entry window driven by keys:
// recovery of an interrupted budget, product and service lines priced exactly, the finish's
// checks and the posting it runs.
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/budgets/edicao_orcamento.h"
#include "orders/ui/frm_inclusao_orcamento.h"
#include "orders/ui/grade_rascunho.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/ui/editor_valor.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "support/esperas.h"

namespace teste_inclusao_orcamento {

using namespace orders::orcamentos;
using namespace qvrtest::orders;

SessaoOrcamento sessaoInclusao()
{
    SessaoOrcamento s;
    s.estacao = 1;
    s.usuario = QStringLiteral("MARIA");
    s.login = QStringLiteral("maria");
    s.hoje = kHojeOrders;
    return s;
}

void prepararInclusao()
{
    PrepararBase();
    Executar(QStringLiteral(
        "UPDATE produtos SET preco_vista = 10, preco_prazo = 11, custo = 6, juros = 5, usa_tabela_preco = 'N' WHERE "
        "codigo = 101; UPDATE produtos SET preco_vista = 4, preco_prazo = 4.4, custo = 2, usa_tabela_preco = 'N' WHERE "
        "codigo = 102; UPDATE parametros_orcamento SET permite_alterar_preco_un = 'S', trabalho_servico = 'S', "
        "permitir_produto_sem_estoque = true, permite_qtd_negativa = false WHERE estacao = 1"));
    TabelasOrcamento(1).CriarTabelas(Banco());
    TabelasOrcamento(1).Limpar(Banco());
}

class InclusaoOrcamentoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { prepararInclusao(); }
    platform::ScriptedMessageBox caixas;
};

// No box at all: the entry's questions and refusals go to the interlocutor handed to it (and to its
// print), whose answers decide.
class InclusaoSemCaixas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { prepararInclusao(); }
};

QString linhas()
{
    return Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,3) || ':' || valor_un_vista || ':' "
                                "|| valor_un_prazo || ':' || valor_total_vista || ':' || valor_total_prazo, ' ' ORDER BY pk) "
                                "FROM %1 WHERE codigo_produto IS NOT NULL")
                     .arg(TabelasOrcamento(1).Nome(kItens)));
}

QString totais()
{
    return Texto(QStringLiteral("SELECT total_vista || '|' || total_prazo || '|' || desconto FROM %1")
                     .arg(TabelasOrcamento(1).Nome(kCabecalho)));
}

TEST_F(InclusaoOrcamentoTeste, RecuperaOuDescartaOQueARascunhoGuardava)
{
    {
        InclusaoOrcamento e(Banco(), sessaoInclusao());
        ASSERT_TRUE(e.Abrir());
        EXPECT_FALSE(e.Iniciar(true));
        EXPECT_EQ(caixas.count(), 0);  // nothing to recover: no question
        const int pk = e.NovoItem();
        ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
        e.Fechar();
    }
    for (const bool recuperar : {true, false}) {
        InclusaoOrcamento e(Banco(), sessaoInclusao());
        ASSERT_TRUE(e.Abrir());
        caixas.answer(recuperar);
        EXPECT_EQ(e.Iniciar(true), recuperar);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Existe um orçamento que não foi finalizado, deseja recuperar?"));
        // Recovered: the line stays and a new empty line is open.
        EXPECT_EQ(linhas(), recuperar ? QStringLiteral("101:1.000:10.00:11.00:10.00:11.00") : QString());
        EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), recuperar ? 2 : 0);
        e.Fechar();
    }
    // A second screen of the station (another session) is refused while the first holds the draft.
    InclusaoOrcamento a(Banco(), sessaoInclusao());
    ASSERT_TRUE(a.Abrir());
    InclusaoOrcamento b(qvrtest::openConnection(QStringLiteral("orders_segunda_tela")), sessaoInclusao());
    EXPECT_FALSE(b.Abrir());
    EXPECT_EQ(caixas.last().text, TabelasOrcamento(1).MensagemOcupado());
}

// The connection falls as the typed budget is posted, the server having committed: the posting is
// told done and the screen, on the connection made again, still holds the station's draft, so a
// second screen of the station is refused as before.
TEST_F(InclusaoOrcamentoTeste, ATelaSegueComARascunhoDepoisDaConexaoRefeita)
{
    SessaoOrcamento s = sessaoInclusao();
    s.estacao = 3;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("inclusao_cortada"), [&](QSqlDatabase db) {
        InclusaoOrcamento e(db, s);
        ASSERT_TRUE(e.Abrir());
        e.Iniciar(false);
        ASSERT_TRUE(e.Vendedor(QStringLiteral("1")));
        ASSERT_TRUE(e.Cliente(QStringLiteral("1")));
        ASSERT_TRUE(e.Produto(e.NovoItem(), QStringLiteral("101")));
        caixas.answer(true);  // "Confima O Orçamento ?"
        proxy.CortarProximoCommit();
        EXPECT_EQ(e.Finalizar(), Fechamento::Lancado) << caixas.last().text.toStdString();
        EXPECT_EQ(proxy.Cortes(), 1);
        InclusaoOrcamento outra(qvrtest::openConnection(QStringLiteral("orders_tela_apos_corte")), s);
        EXPECT_FALSE(outra.Abrir());
        EXPECT_EQ(caixas.last().text, TabelasOrcamento(3).MensagemOcupado());
        e.Fechar();
    });
}

TEST_F(InclusaoOrcamentoTeste, LinhasPrecificadasEExatasAteOLancamento)
{
    Executar(QStringLiteral("UPDATE parametros_gerais_movimento SET modo_arredondamento = 'T' WHERE estacao = 1"));
    InclusaoOrcamento e(Banco(), sessaoInclusao());
    ASSERT_TRUE(e.Abrir());
    e.Iniciar(false);
    ASSERT_TRUE(e.Vendedor(QStringLiteral("1")));
    ASSERT_TRUE(e.Cliente(QStringLiteral("1")));
    EXPECT_EQ(e.Cabecalho().nomeCliente, QStringLiteral("ANA"));
    EXPECT_EQ(e.Cabecalho().nomeVendedor, QStringLiteral("JOAO"));
    int pk = e.NovoItem();
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
    // Cash price typed: the instalment price from the product's interest.
    e.PrecoVista(pk, Decimal::fromString(u"10"));
    EXPECT_TRUE(e.Quantidade(pk, Decimal::fromString(u"3")));
    EXPECT_EQ(linhas(), QStringLiteral("101:3.000:10.00:10.50:30.00:31.50"));
    // 3 × 0,35 truncated is exactly 1,05.
    e.PrecoVista(pk, Decimal::fromString(u"0.35"));
    EXPECT_EQ(linhas(), QStringLiteral("101:3.000:0.35:0.37:1.05:1.11"));
    e.PrecoVista(pk, Decimal::fromString(u"10"));
    // A negative quantity is refused and becomes 1.
    EXPECT_TRUE(e.Quantidade(pk, Decimal::fromString(u"-2")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Quantidade não pode ser menor que 0!"));
    EXPECT_TRUE(e.Quantidade(pk, Decimal::fromString(u"6")));
    pk = e.NovoItem();
    EXPECT_FALSE(e.Produto(pk, QStringLiteral("999")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("REF-ACU")));
    EXPECT_TRUE(e.Quantidade(pk, Decimal::fromString(u"10")));
    // A general discount of 10,00 over 60,00 and 40,00: 6,00 and 4,00 from both totals.
    e.Desconto(Currency::fromInt(10));
    EXPECT_EQ(linhas(), QStringLiteral("101:6.000:10.00:10.50:54.00:57.00 102:10.000:4.00:4.40:36.00:40.00"));
    EXPECT_EQ(totais(), QStringLiteral("90.00|97.00|10.00"));
    const int s = e.NovoServico();
    ASSERT_TRUE(e.Servico(s, QStringLiteral("1")));
    e.QuantidadeServico(s, std::nullopt);  // emptied: 1
    e.ValorServico(s, std::nullopt);       // emptied: unchanged
    EXPECT_EQ(totais(), QStringLiteral("120.00|127.00|10.00"));

    caixas.answer(true);   // "Confima O Orçamento ?"
    caixas.answer(false);  // "Imprimir orçamento?"
    ImpressoraOrcamento impressao(Banco(), 1);
    EXPECT_EQ(e.Finalizar(&impressao), Fechamento::Lancado);
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || '|' || nome_vendedor || '|' || total_vista || '|' || "
                                   "nome_usuario || '|' || lancado FROM orcamentos1")),
              QStringLiteral("1|JOAO|120.00|maria|S"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos3")), 1);
    // A new budget has started on the emptied work tables.
    EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), 0);
    EXPECT_TRUE(e.Cabecalho().codigoCliente.isEmpty());
}

TEST_F(InclusaoOrcamentoTeste, KitsEstoqueEMargem)
{
    Executar(QStringLiteral("UPDATE produtos_kit SET preco_vista = 5, preco_prazo = 6 WHERE codigo_produto = 201;"
                            "UPDATE parametros_orcamento SET permitir_produto_sem_estoque = false, exibir_ml = true WHERE "
                            "estacao = 1; UPDATE produtos SET estoque = 0 WHERE codigo = 102"));
    InclusaoOrcamento e(Banco(), sessaoInclusao());
    ASSERT_TRUE(e.Abrir());
    e.Iniciar(false);
    int pk = e.NovoItem();
    EXPECT_FALSE(e.Produto(pk, QStringLiteral("102")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Produto Sem Estoque!"));
    EXPECT_EQ(linhas(), QString());
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
    EXPECT_FALSE(e.Quantidade(pk, Decimal::fromString(u"150")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Quantidade Superior a Disponível no Estoque - Quantidade em Estoque = 100"));
    ASSERT_TRUE(e.Quantidade(pk, Decimal::fromString(u"2")));
    // A margin of 50 % over the cost of 6,00: 9,00 cash, 9,45 by the interest, both totals follow.
    e.Margem(pk, Decimal::fromString(u"50"));
    EXPECT_EQ(linhas(), QStringLiteral("101:2.000:9.00:9.45:18.00:18.90"));
    // A kit without kit control: one line per component, with the kit's prices; the component
    // without stock is refused.
    Executar(QStringLiteral("UPDATE produtos SET estoque = 50 WHERE codigo = 102"));
    pk = e.NovoItem();
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("201")));
    EXPECT_EQ(linhas(), QStringLiteral("101:2.000:9.00:9.45:18.00:18.90 101:2.000:5.00:6.00:10.00:12.00 "
                                       "102:1.000:5.00:6.00:5.00:6.00"));
}

TEST_F(InclusaoOrcamentoTeste, FinalizarConfereAntesDePerguntar)
{
    InclusaoOrcamento e(Banco(), sessaoInclusao());
    ASSERT_TRUE(e.Abrir());
    e.Iniciar(false);
    struct Caso {
        std::function<void()> passo;
        Fechamento esperado;
        const char* mensagem;
    };
    int pk = 0;
    const std::vector<Caso> casos{
        {[] {}, Fechamento::FaltaCliente, "Código Do Cliente não informado !"},
        {[&] { e.Cliente(QStringLiteral("1")); }, Fechamento::FaltaVendedor, "Código Do Vendedor não informado !"},
        {[&] { e.Vendedor(QStringLiteral("1")); }, Fechamento::SemLinhas, "Orçamento Sem Produtos ou Serviços!"},
        {[&] { pk = e.NovoItem(); }, Fechamento::SemValor, "Orçamento Sem Valor !"},
    };
    for (const Caso& c : casos) {
        c.passo();
        EXPECT_EQ(e.Finalizar(), c.esperado) << c.mensagem;
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.mensagem));
    }
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
    caixas.answer(false);  // not confirmed: the typed budget is discarded
    EXPECT_EQ(e.Finalizar(), Fechamento::Descartado);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Confima O Orçamento ?"));
    EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos1")), 0);
}

TEST_F(InclusaoSemCaixas, PerguntasERecusasPeloInterlocutor)
{
    platform::InterlocutorRoteiro quem;
    InclusaoOrcamento e(Banco(), sessaoInclusao());
    e.usarInterlocutor(quem);
    ImpressoraOrcamento impressao(Banco(), 1);
    impressao.usarInterlocutor(quem);
    ASSERT_TRUE(e.Abrir());
    e.Iniciar(false);
    int pk = e.NovoItem();
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
    const int servico = e.NovoServico();
    const QString excluir = QStringLiteral("pergunta:Deseja Realmente Excluir Este Registro?");
    struct Caso {
        const char* nome;
        std::function<int()> acao;
        std::vector<bool> respostas;
        int esperado;
        QStringList falas;
        int linhas;  // product lines of the work table after
    };
    const Caso casos[] = {
        {"código que não existe", [&] { return int(e.Produto(e.NovoItem(), QStringLiteral("999"))); }, {}, 0,
         {QStringLiteral("alerta:Código não encontrado!")}, 2},
        {"serviço que não existe", [&] { return int(e.Servico(servico, QStringLiteral("77"))); }, {}, 0,
         {QStringLiteral("alerta:Código não encontrado!")}, 2},
        {"exclusão recusada", [&] { return int(e.ExcluirItem(pk)); }, {false}, 0, {excluir}, 2},
        {"abandono recusado", [&] { return int(e.Abandonar()); }, {false}, 0,
         {QStringLiteral("pergunta:Deseja realmente cancelar o orçamento?")}, 2},
        {"sem cliente", [&] { return int(e.Finalizar(&impressao)); }, {}, int(Fechamento::FaltaCliente),
         {QStringLiteral("aviso:Código Do Cliente não informado !")}, 2},
        {"recuperação recusada", [&] { return int(e.Iniciar(true)); }, {false}, 0,
         {QStringLiteral("pergunta:Existe um orçamento que não foi finalizado, deseja recuperar?")}, 0},
    };
    for (const Caso& c : casos) {
        quem.limpar();
        for (const bool sim : c.respostas) quem.responder(sim);
        EXPECT_EQ(c.acao(), c.esperado) << c.nome;
        EXPECT_EQ(Falas(quem), c.falas) << c.nome;
        EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), c.linhas) << c.nome;
    }
    // Confirmed, posted, and the print's question answered No: nothing left to any box.
    ASSERT_TRUE(e.Cliente(QStringLiteral("1")));
    ASSERT_TRUE(e.Vendedor(QStringLiteral("1")));
    pk = e.NovoItem();
    ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
    quem.limpar();
    quem.responder(true);
    quem.responder(false);
    EXPECT_EQ(e.Finalizar(&impressao), Fechamento::Lancado);
    const int n = Contar(QStringLiteral("SELECT max(numero) FROM orcamentos1"));
    EXPECT_EQ(Falas(quem), (QStringList{QStringLiteral("pergunta:Confima O Orçamento ?"),
                                        QStringLiteral("aviso:Orçamento nº %1 lançado com sucesso!").arg(n),
                                        QStringLiteral("pergunta:Imprimir orçamento?")}));
}

void capturaInclusao(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Keys: the seller and customer codes, a product code and its quantity typed in the grid, F9 and
// the discount, Alt+F posting; Esc closes the untouched new budget.
// The two grids' column widths are the user's: kept when the window goes, restored the next time, each
// under the window's name and the grid's.
TEST_F(InclusaoOrcamentoTeste, LargurasDasGradesLembradas)
{
    for (const char* g : {"FrmInclusaoOrcamentos_GridProdutos", "FrmInclusaoOrcamentos_GridServicos"})
        platform::Settings::remove(QLatin1String(g), QStringLiteral("larguras"));
    {
        orders::ui::FrmInclusaoOrcamentos f(Banco(), sessaoInclusao());
        f.itens->setColumnWidth(orders::ui::FrmInclusaoOrcamentos::IProduto, 287);
        f.servicos->setColumnWidth(orders::ui::FrmInclusaoOrcamentos::SNome, 199);
    }
    orders::ui::FrmInclusaoOrcamentos f(Banco(), sessaoInclusao());
    EXPECT_EQ(f.itens->columnWidth(orders::ui::FrmInclusaoOrcamentos::IProduto), 287);
    EXPECT_EQ(f.servicos->columnWidth(orders::ui::FrmInclusaoOrcamentos::SNome), 199);
    for (const char* g : {"FrmInclusaoOrcamentos_GridProdutos", "FrmInclusaoOrcamentos_GridServicos"})
        platform::Settings::remove(QLatin1String(g), QStringLiteral("larguras"));
}

TEST_F(InclusaoOrcamentoTeste, TelaPorTeclas)
{
    orders::ui::FrmInclusaoOrcamentos f(Banco(), sessaoInclusao());
    f.impressao = std::make_unique<ImpressaoOrcamento>();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.Iniciar());
    std::vector<int> cartoes;
    f.cartaoCliente = [&](int c) { cartoes.push_back(c); };
    QTest::keyClicks(f.codigo_vendedor, QStringLiteral("1"));
    QTest::keyClick(f.codigo_vendedor, Qt::Key_Return);
    // "?" with no customer: said, the focus on the code
    f.consultaCliente->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não informado!"));
    EXPECT_EQ(QApplication::focusWidget(), f.codigo_cliente);
    EXPECT_TRUE(cartoes.empty());
    f.codigo_cliente->setFocus();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    EXPECT_EQ(f.nome_cliente->text(), QStringLiteral("ANA"));
    f.consultaCliente->click();
    EXPECT_EQ(cartoes, std::vector<int>{1});
    // The customer opened a line with its code cell in edit.
    ASSERT_EQ(f.itens->rowCount(), 1);
    QTRY_VERIFY(f.itens->Editando());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("101"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.itens->item(0, orders::ui::FrmInclusaoOrcamentos::IProduto)->text(), QStringLiteral("CAFE"));
    QTRY_VERIFY(f.itens->Editando() && f.itens->currentColumn() == orders::ui::FrmInclusaoOrcamentos::IQtd);
    editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.total_vista->text(), QStringLiteral("40,00"));
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_EQ(f.labelDesconto->text(), QStringLiteral("[F9] Alterar - Desconto Geral (%) :"));
    EXPECT_EQ(QApplication::focusWidget(), f.descontoPorc);
    QTest::keyClicks(f.descontoPorc, QStringLiteral("10"));
    QTest::keyClick(f.descontoPorc, Qt::Key_Return);
    QTRY_COMPARE(f.total_vista->text(), QStringLiteral("36,00"));
    capturaInclusao(&f, "orcamento_inclusao");
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista || '|' || desconto FROM orcamentos1")), QStringLiteral("36.00|4.00"));
    EXPECT_EQ(f.total_vista->text(), QStringLiteral("0,00"));
    // The new budget is untouched: Esc closes the screen.
    f.itens->setFocus();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// Alt+F right behind a customer's code that no row has, typed and not yet left: the code's refusal
// is told alone and the budget is not finalised on it (its "Código Do Cliente não informado !" came
// after, over the code's warning in the program); the focus stays on the code.
TEST_F(InclusaoOrcamentoTeste, FinalizarAtrasDeUmClienteRecusadoAvisaSoOCodigo)
{
    orders::ui::FrmInclusaoOrcamentos f(Banco(), sessaoInclusao());
    f.impressao = std::make_unique<ImpressaoOrcamento>();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.Iniciar());
    QTest::keyClicks(f.codigo_vendedor, QStringLiteral("1"));
    QTest::keyClick(f.codigo_vendedor, Qt::Key_Return);
    f.codigo_cliente->setFocus();
    caixas.clear();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("98765"));
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    QStringList textos;
    for (const auto& m : caixas.shown()) textos << m.text;
    EXPECT_EQ(textos.join(u'|').toStdString(), "Código não encontrado!");
    EXPECT_EQ(QApplication::focusWidget(), f.codigo_cliente);
}

// A figure no column of the line holds (a barcode read into the quantity, a price or a service's
// value, or the total they make) is refused naming the field instead of the server's numeric
// overflow reaching the clerk as the program's failure; the line keeps what it had.
TEST_F(InclusaoOrcamentoTeste, NumeroMaiorQueACelulaComportaDizOCampo)
{
    struct Caso {
        const char* nome;
        std::function<void(InclusaoOrcamento&, int item, int servico)> digitar;
        const char* recusa;
        const char* precoAntes = nullptr;  // typed into the cash price first, taken
        const char* servicoAntes = nullptr;  // typed into the service's value first, taken
    };
    const Caso casos[] = {
        {"código na quantidade", [](InclusaoOrcamento& e, int pk, int) { EXPECT_FALSE(e.Quantidade(pk, Decimal::fromString(u"9735587246445"))); },
         "O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula."},
        {"código no preço", [](InclusaoOrcamento& e, int pk, int) { e.PrecoVista(pk, Decimal::fromString(u"7891234567895")); },
         "O campo \"Valor UN V.\" comporta no máximo 12 dígitos antes da vírgula."},
        {"código no preço a prazo", [](InclusaoOrcamento& e, int pk, int) { e.PrecoPrazo(pk, Decimal::fromString(u"7891234567895")); },
         "O campo \"Valor UN P.\" comporta no máximo 12 dígitos antes da vírgula."},
        {"total além da coluna", [](InclusaoOrcamento& e, int pk, int) { EXPECT_FALSE(e.Quantidade(pk, Decimal::fromString(u"3000000"))); },
         "O campo \"Valor Total V.\" comporta no máximo 12 dígitos antes da vírgula.", "500000"},
        {"código no valor do serviço", [](InclusaoOrcamento& e, int, int s) { e.ValorServico(s, Decimal::fromString(u"7891234567895")); },
         "O campo \"Valor Unitário\" comporta no máximo 12 dígitos antes da vírgula."},
        // past what a money value holds at all: the figure, or the total worked out from it
        {"quantidade cujo total passa da moeda", [](InclusaoOrcamento& e, int pk, int) { EXPECT_FALSE(e.Quantidade(pk, Decimal::fromString(u"659139258031970"))); },
         "O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula."},
        {"quantidade que cabe, total que passa da moeda", [](InclusaoOrcamento& e, int pk, int) { EXPECT_FALSE(e.Quantidade(pk, Decimal::fromString(u"9999999"))); },
         "O campo \"Valor Total V.\" comporta no máximo 12 dígitos antes da vírgula.", "500000000000"},
        {"preço além da moeda", [](InclusaoOrcamento& e, int pk, int) { e.PrecoVista(pk, Decimal::fromString(u"78912345678951234")); },
         "O campo \"Valor UN V.\" comporta no máximo 12 dígitos antes da vírgula."},
        {"preço a prazo além da moeda", [](InclusaoOrcamento& e, int pk, int) { e.PrecoPrazo(pk, Decimal::fromString(u"78912345678951234")); },
         "O campo \"Valor UN P.\" comporta no máximo 12 dígitos antes da vírgula."},
        {"margem além da moeda", [](InclusaoOrcamento& e, int pk, int) { e.Margem(pk, Decimal::fromString(u"78912345678951234")); },
         "O campo \"% ML\" comporta no máximo 12 dígitos antes da vírgula."},
        {"comprimento além da moeda", [](InclusaoOrcamento& e, int pk, int) { e.Comprimento(pk, Decimal::fromString(u"78912345678951234"), Decimal::fromInt(1)); },
         "O campo \"Comprimento\" comporta no máximo 12 dígitos antes da vírgula."},
        {"comprimento e peças que cabem, total que passa da moeda",
         [](InclusaoOrcamento& e, int pk, int) { e.Comprimento(pk, Decimal::fromString(u"999999999999"), Decimal::fromString(u"9999999")); },
         "O campo \"Valor Total V.\" comporta no máximo 12 dígitos antes da vírgula."},
        {"valor do serviço além da moeda", [](InclusaoOrcamento& e, int, int s) { e.ValorServico(s, Decimal::fromString(u"78912345678951234")); },
         "O campo \"Valor Unitário\" comporta no máximo 12 dígitos antes da vírgula."},
        {"quantidade do serviço além da moeda", [](InclusaoOrcamento& e, int, int s) { e.QuantidadeServico(s, Decimal::fromString(u"78912345678951234")); },
         "O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula."},
        {"quantidade do serviço que cabe, total que passa da moeda",
         [](InclusaoOrcamento& e, int, int s) { e.QuantidadeServico(s, Decimal::fromString(u"9999999")); },
         "O campo \"TOTAL\" comporta no máximo 12 dígitos antes da vírgula.", nullptr, "999999999999"},
    };
    Executar(QStringLiteral("UPDATE produtos SET estoque = 99999999 WHERE codigo = 101"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        InclusaoOrcamento e(Banco(), sessaoInclusao());
        ASSERT_TRUE(e.Abrir());
        e.Iniciar(false);
        const int pk = e.NovoItem();
        ASSERT_TRUE(e.Produto(pk, QStringLiteral("101")));
        const int s = e.NovoServico();
        ASSERT_TRUE(e.Servico(s, QStringLiteral("1")));
        if (c.precoAntes) e.PrecoVista(pk, Decimal::fromString(QString::fromLatin1(c.precoAntes)));
        if (c.servicoAntes) e.ValorServico(s, Decimal::fromString(QString::fromLatin1(c.servicoAntes)));
        const QString antes = linhas(), totaisAntes = totais();
        caixas.clear();
        try {
            c.digitar(e, pk, s);
        } catch (const std::exception& x) {
            ADD_FAILURE() << "a falha do programa: " << x.what();
        }
        EXPECT_GE(caixas.count(), 1);
        if (caixas.count() >= 1) EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.recusa));
        EXPECT_EQ(linhas(), antes);
        EXPECT_EQ(totais(), totaisAntes);
        e.Fechar();
        TabelasOrcamento(1).Limpar(Banco());
    }
}

}  // namespace teste_inclusao_orcamento

// Inside the main window, the entry window's Alt+F is served before the menu "N&FCe" takes it; an
// Alt+letter the window does not serve still opens the menu with it.
TEST(PreviaTeclasNaJanelaPrincipal, AltDaJanelaAntesDoMenu)
{
    QMainWindow principal;
    QMenu* nfce = principal.menuBar()->addMenu(QStringLiteral("N&FCe"));
    nfce->addAction(QStringLiteral("Emitir"));
    QMenu* sat = principal.menuBar()->addMenu(QStringLiteral("&SAT"));
    sat->addAction(QStringLiteral("Emitir"));
    auto* janela = new QWidget;
    auto* campo = new QLineEdit(janela);
    principal.setCentralWidget(janela);
    int finalizados = 0;
    new orders::ui::PreviaTeclas(janela, [&](QKeyEvent* e) {
        if (e->key() != Qt::Key_F || e->modifiers() != Qt::AltModifier) return false;
        ++finalizados;
        return true;
    });
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(finalizados, 1);
    EXPECT_FALSE(nfce->isVisible());
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(finalizados, 1);
    EXPECT_TRUE(sat->isVisible());
    sat->close();
}
