// The budget maintenance list: the period and sale filters, the profit over cost with each
// discount counted once, the row states, and the window's commands by keys.
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/budgets/finalizacao_orcamento.h"
#include "orders/budgets/itens_orcamento.h"
#include "orders/budgets/manutencao_orcamento.h"
#include "orders/ui/frm_manutencao_orcamento.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "support/durante_transacao.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <functional>

namespace teste_manutencao_orcamento {

using namespace orders::orcamentos;
using namespace qvrtest::orders;

void prepararManutencao()
{
    PrepararBase();
    // 1: finalised, unsold, cost 20 for a net cash total of 27 (a discount of 3 already taken);
    // 2: open and sold, no cost; 3: finalised, old.
    Executar(QStringLiteral(
        "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
        "total_vista, total_prazo, lancado, venda) VALUES (1, '2026-03-09', 1, 'ANA', 1, 'JOAO', 27, 30, 'S', 'N'), "
        "(2, '2026-03-10', 1, 'ANA', 1, 'JOAO', 10, 11, 'N', 'S'), (3, '2025-01-01', 1, 'ANA', 1, 'JOAO', 5, 5, 'S', 'N');"
        "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, qtd, custo_un, valor_un_vista, desconto, "
        "valor_total_vista) VALUES (1, 101, 'CAFE', 2, 10, 15, 3, 27), (2, 101, 'CAFE', 1, 0, 10, 0, 10)"));
}

class ManutencaoOrcamentoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { prepararManutencao(); }
    platform::ScriptedMessageBox caixas;
};

// No box at all: the list's commands tell and ask through the interlocutor handed to them.
class ManutencaoSemCaixas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { prepararManutencao(); }
};

class ImpressaoAnotada : public ImpressaoOrcamento {
public:
    void Imprimir(int numero) override { feitos << QStringLiteral("imprimir %1").arg(numero); }
    void Enviar(int numero) override { feitos << QStringLiteral("enviar %1").arg(numero); }
    QStringList feitos;
};

TEST_F(ManutencaoSemCaixas, RecusasEPerguntaPeloInterlocutor)
{
    platform::InterlocutorRoteiro quem;
    ImpressaoAnotada impressao;
    const auto lista = ListarOrcamentos(Banco(), std::nullopt, std::nullopt, FiltroOrcamentos::Todos);
    ASSERT_EQ(lista.size(), 3u);
    const LinhaManutencaoOrcamento* finalizado = &lista[0];
    const LinhaManutencaoOrcamento* aberto = &lista[1];
    SessaoOrcamento sessao;
    sessao.estacao = 1;
    sessao.hoje = kHojeOrders;
    const QString imprimir = QStringLiteral("alerta:Impossível imprimir Orçamento! não Foi Finalizado!");
    const QString duplicar = QStringLiteral("pergunta:Deseja duplicar o orcamento de nº 1 selecionada?");
    struct Caso {
        const char* nome;
        std::function<bool()> acao;
        std::vector<bool> respostas;
        bool esperado;
        QStringList falas;
        int linhas;  // product lines of the station's work table after
    };
    const Caso casos[] = {
        {"imprimir sem linha", [&] { return ImprimirDaLista(nullptr, impressao, quem); }, {}, false, {imprimir}, 0},
        {"imprimir em aberto", [&] { return ImprimirDaLista(aberto, impressao, quem); }, {}, false, {imprimir}, 0},
        {"enviar em aberto", [&] { return EnviarDaLista(aberto, impressao, quem); }, {}, false,
         {QStringLiteral("alerta:Impossível enviar orçamento, não foi finalizado!")}, 0},
        {"imprimir e enviar finalizado",
         [&] { return ImprimirDaLista(finalizado, impressao, quem) && EnviarDaLista(finalizado, impressao, quem); }, {},
         true, {}, 0},
        {"duplicar sem linha", [&] { return DuplicarDaLista(Banco(), nullptr, sessao, quem); }, {}, false,
         {QStringLiteral("alerta:Nenhuma venda selecionada, verifique!")}, 0},
        {"duplicar recusado", [&] { return DuplicarDaLista(Banco(), finalizado, sessao, quem); }, {false}, false,
         {duplicar}, 0},
        {"duplicar aceito", [&] { return DuplicarDaLista(Banco(), finalizado, sessao, quem); }, {true}, true,
         {duplicar, QStringLiteral("aviso:Orcamento de Nº 1 foi duplicado com sucesso!\rAgora finalize o orcamento para "
                                   "concluir.")},
         1},
    };
    for (const Caso& c : casos) {
        quem.limpar();
        for (const bool sim : c.respostas) quem.responder(sim);
        EXPECT_EQ(c.acao(), c.esperado) << c.nome;
        EXPECT_EQ(Falas(quem), c.falas) << c.nome;
        EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), c.linhas) << c.nome;
    }
    EXPECT_EQ(impressao.feitos, (QStringList{QStringLiteral("imprimir 1"), QStringLiteral("enviar 1")}));
}

QString numeros(const std::vector<LinhaManutencaoOrcamento>& v)
{
    QStringList s;
    for (const auto& l : v) s << QString::number(l.numero) + QLatin1Char(':') + l.lucro.toString(2);
    return s.join(QLatin1Char(' '));
}

TEST_F(ManutencaoOrcamentoTeste, PeriodoFiltroELucro)
{
    const QDate de = kHojeOrders.addDays(-15);
    struct Caso {
        std::optional<QDate> de;
        FiltroOrcamentos filtro;
        const char* esperado;
    };
    for (const Caso& c : {Caso{de, FiltroOrcamentos::Todos, "1:35.00 2:0.00"}, Caso{de, FiltroOrcamentos::Finalizados, "2:0.00"},
                          Caso{de, FiltroOrcamentos::EmAberto, "1:35.00"},
                          Caso{std::nullopt, FiltroOrcamentos::EmAberto, "1:35.00 3:0.00"}})
        EXPECT_EQ(numeros(ListarOrcamentos(Banco(), c.de, kHojeOrders, c.filtro)), QString::fromLatin1(c.esperado));
}

TEST_F(ManutencaoOrcamentoTeste, TelaPorTeclas)
{
    SessaoOrcamento s;
    s.estacao = 1;
    s.hoje = kHojeOrders;
    orders::ui::FrmManutencaoOrcamentos f(Banco(), s);
    struct Envios : ImpressaoOrcamento {
        std::vector<int>* enviados;
        void Enviar(int numero) override { enviados->push_back(numero); }
    };
    std::vector<int> enviados;
    auto envios = std::make_unique<Envios>();
    envios->enviados = &enviados;
    f.impressao = std::move(envios);
    int aberturas = 0;
    f.abrirInclusao = [&] { ++aberturas; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.lista->rowCount(), 2);
    // The cursor on the newest budget, open: no reversal, print refused.
    EXPECT_EQ(f.Atual()->numero, 2);
    EXPECT_EQ(f.lista->item(1, 0)->background().color(), QColor(255, 128, 128));
    EXPECT_FALSE(f.estornar->isEnabled());
    QTest::keyClick(f.lista, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Impossível imprimir Orçamento! não Foi Finalizado!"));
    QTest::keyClick(f.lista, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Impossível enviar orçamento, não foi finalizado!"));
    f.lista->setCurrentCell(0, 0);
    EXPECT_TRUE(f.estornar->isEnabled());
    QTest::keyClick(f.lista, Qt::Key_E, Qt::AltModifier);  // the finalised budget is mailed
    EXPECT_EQ(enviados, std::vector<int>{1});
    EXPECT_EQ(f.lista->item(0, 17)->text(), QStringLiteral(" 35,00%"));
    // Duplicate: asked, copied into the work tables, the entry screen opened, the list closed.
    caixas.answer(true);
    QTest::keyClick(f.lista, Qt::Key_F2);
    EXPECT_EQ(caixas.shown()[caixas.count() - 2].text, QStringLiteral("Deseja duplicar o orcamento de nº 1 selecionada?"));
    EXPECT_EQ(aberturas, 1) << caixas.last().text.toStdString();
    EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), 1);
    EXPECT_FALSE(f.isVisible());
}

// Ctrl+E, then Alt+F, whose commit's answer is lost and whose connection is not made again: told that
// whether it went through is not known, and the list is not read again over the fallen connection
// (that ended in "Ocorreu um erro inesperado" over the message).
TEST_F(ManutencaoOrcamentoTeste, EstornoEFinalizacaoCujaRespostaSePerdeNaoLeemALista)
{
    SessaoOrcamento s;
    s.estacao = 1;
    s.hoje = kHojeOrders;
    const struct {
        const char* nome;
        Qt::Key tecla;
        Qt::KeyboardModifier modificador;
        const char* lancado;
    } passos[] = {{"estorno", Qt::Key_E, Qt::ControlModifier, "N"}, {"finalização", Qt::Key_F, Qt::AltModifier, "S"}};
    qvrtest::ProxyCommit proxy;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        proxy.ComConexao(QStringLiteral("manutencao_orcamento_cortada"), [&](QSqlDatabase db) {
            orders::ui::FrmManutencaoOrcamentos f(db, s);
            f.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
            f.lista->setCurrentCell(0, 0);
            ASSERT_EQ(f.Atual() ? f.Atual()->numero : 0, 1);
            caixas.clear();
            for (int i = 0; i < 4; ++i) caixas.answer(true);
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoesAoCortar();
            QTest::keyClick(f.lista, p.tecla, p.modificador);
            proxy.RecusarLigacoes(false);
            ASSERT_GT(caixas.count(), 0);
            EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o "
                                                                     "documento era gravado")))
                << caixas.last().text.toStdString();
        });
        EXPECT_EQ(Texto(QStringLiteral("SELECT lancado FROM orcamentos1 WHERE numero = 1")), QLatin1String(p.lancado));
    }
    EXPECT_EQ(proxy.Cortes(), 2);
}

// The windows the list opens by a key take what is typed right behind it, while the window system
// still hands the keys to the list: the number typed behind F6 lands in the search's field, and the
// F2 typed behind F8 adds a line in the products of an open budget.
TEST_F(ManutencaoOrcamentoTeste, TeclasDigitadasAoAbrirAsJanelasChegamAElas)
{
    Executar(QStringLiteral("UPDATE parametros_orcamento SET liberar_alteracao = true WHERE estacao = 1; UPDATE orcamentos1 "
                            "SET lancado = 'N' WHERE numero = 1"));
    SessaoOrcamento s;
    s.estacao = 1;
    s.hoje = kHojeOrders;
    orders::ui::FrmManutencaoOrcamentos f(Banco(), s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QString digitado = QStringLiteral("-");
    TeclasAtras(&f, {Qt::Key_3}, [&](QDialog& d) {
        if (auto* p = qobject_cast<shell::FrmPesquisa*>(&d)) digitado = p->Campo()->text();
    });
    QTest::keyClick(f.lista, Qt::Key_F6);
    EXPECT_EQ(digitado, QStringLiteral("3"));

    f.lista->setCurrentCell(0, 0);
    ASSERT_EQ(f.Atual()->numero, 1);
    int linhas = -1;
    TeclasAtras(&f, {Qt::Key_F2}, [&](QDialog&) {
        linhas = Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE numero = 1"));
    });
    caixas.answer(false);  // "Deseja lancar esse Orcamento?" as the products close
    QTest::keyClick(f.lista, Qt::Key_F8);
    EXPECT_EQ(linhas, 2);
}

// Ctrl+I as a user sends it (to whatever holds the focus), after a print whose own window (the
// preview, the print dialog) took the focus and closed: the list takes its window's focus back.
// The list keeps for the user's next session, under "GuardaManutencaoVendas", the filter chosen, the
// window's size and the columns' widths.
TEST_F(ManutencaoOrcamentoTeste, FiltroJanelaELargurasLembrados)
{
    const QString grupo = QStringLiteral("GuardaManutencaoVendas");
    for (const char* k : {"filtro.ItemIndex", "janela", "larguras"}) platform::Settings::remove(grupo, QLatin1String(k));
    SessaoOrcamento s;
    s.estacao = 1;
    s.hoje = kHojeOrders;
    QSize tamanho;
    {
        orders::ui::FrmManutencaoOrcamentos f(Banco(), s);
        EXPECT_EQ(f.filtro->checkedId(), 0);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.filtro->button(2)->click();
        f.lista->setColumnWidth(3, 311);
        f.resize(1200, 600);
        tamanho = f.size();
        f.close();
    }
    orders::ui::FrmManutencaoOrcamentos outra(Banco(), s);
    EXPECT_EQ(outra.filtro->checkedId(), 2);
    EXPECT_EQ(outra.lista->columnWidth(3), 311);
    EXPECT_EQ(outra.size(), tamanho);
    for (const char* k : {"filtro.ItemIndex", "janela", "larguras"}) platform::Settings::remove(grupo, QLatin1String(k));
}

TEST_F(ManutencaoOrcamentoTeste, CtrlIDepoisDeUmaImpressaoComJanelaPropria)
{
    SessaoOrcamento s;
    s.estacao = 1;
    s.hoje = kHojeOrders;
    orders::ui::FrmManutencaoOrcamentos f(Banco(), s);
    struct Previa : ImpressaoOrcamento {
        std::vector<int>* impressos;
        void Imprimir(int numero) override
        {
            impressos->push_back(numero);
            QWidget previa;
            previa.setWindowTitle(QStringLiteral("Visualizar"));
            previa.show();
            previa.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&previa));
            // what the window manager leaves when such a window closes: no widget with the keys
            if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
            previa.close();
        }
    };
    std::vector<int> impressos;
    auto previa = std::make_unique<Previa>();
    previa->impressos = &impressos;
    f.impressao = std::move(previa);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.lista->setCurrentCell(0, 0);  // budget 1, finalised
    f.lista->setFocus();
    for (int vez = 1; vez <= 3; ++vez) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr) << vez;
        EXPECT_EQ(foco, f.lista) << vez;
        QTest::keyClick(foco, Qt::Key_I, Qt::ControlModifier);
        QTest::qWait(0);
        EXPECT_EQ(impressos.size(), size_t(vez));
    }
    // The button serves the same and gives the keys back to the list.
    f.imprimir->click();
    QTest::qWait(0);
    EXPECT_EQ(QApplication::focusWidget(), f.lista);
    EXPECT_EQ(impressos, (std::vector<int>{1, 1, 1, 1}));
}

}  // namespace teste_manutencao_orcamento

namespace teste_itens_orcamento {

using namespace orders::orcamentos;
using namespace qvrtest::orders;

void prepararItens()
{
    PrepararBase();
    Executar(QStringLiteral(
        "UPDATE produtos SET preco_vista = 10, preco_prazo = 11, custo = 6, juros = 5, usa_tabela_preco = 'N', "
        "referencia3 = 'R3' WHERE codigo = 101; UPDATE parametros_orcamento SET liberar_alteracao = true, "
        "pedir_senha_alterar_valorun = 'S' WHERE estacao = 1; UPDATE parametros_gerais_movimento SET "
        "modo_arredondamento = 'T' WHERE estacao = 1; INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, "
        "lancado, venda) VALUES (1, '2026-03-10', 1, 'N', 'N'), (2, '2026-03-10', 1, 'S', 'N')"));
}

class ItensOrcamentoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { prepararItens(); }
    platform::ScriptedMessageBox caixas;
};

// No box at all: the dialog's refusals and its deletion question go to the interlocutor handed to it.
class ItensSemCaixas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override { prepararItens(); }
};

// A session of station `estacao` on the tests' day.
SessaoOrcamento sessaoDoDia(int estacao)
{
    SessaoOrcamento s;
    s.estacao = estacao;
    s.hoje = kHojeOrders;
    return s;
}

QString linhasGuardadas()
{
    return Texto(QStringLiteral("SELECT string_agg(COALESCE(codigo_produto::text, '-') || ':' || qtd::numeric(14,3) || ':' || "
                                "valor_un_vista || ':' || valor_un_prazo || ':' || valor_total_vista || ':' || valor_total_prazo, "
                                "' ' ORDER BY pk) FROM orcamentos2 WHERE numero = 1"));
}

TEST_F(ItensOrcamentoTeste, AlteraOOrcamentoAbertoLinhaALinha)
{
    // A finalised budget is only shown.
    ItensOrcamento fechado(Banco(), 2, 1);
    EXPECT_FALSE(fechado.Alteravel());
    EXPECT_EQ(fechado.NovoItem(), 0);

    bool liberar = false;
    ItensOrcamento o(Banco(), 1, 1, {}, [&] { return liberar; });
    ASSERT_TRUE(o.Alteravel());
    const int pk = o.NovoItem();
    // A reference of any of the four columns turns into the product's code.
    ASSERT_TRUE(o.Produto(pk, QStringLiteral("R3")));
    o.Quantidade(pk, Decimal::fromString(u"3"));
    EXPECT_EQ(linhasGuardadas(), QStringLiteral("101:3.000:10.00:11.00:30.00:33.00"));
    // 50 % over the cost: 9,00 cash, 9,45 instalment, both totals.
    o.Margem(pk, Decimal::fromString(u"50"));
    EXPECT_EQ(linhasGuardadas(), QStringLiteral("101:3.000:9.00:9.45:27.00:28.35"));
    // Lowered without the manager's release: nothing changes.
    o.Margem(pk, Decimal::fromString(u"10"));
    EXPECT_EQ(linhasGuardadas(), QStringLiteral("101:3.000:9.00:9.45:27.00:28.35"));
    o.NovoItem();  // left without a code
    const int s = o.NovoServico();
    ASSERT_TRUE(o.Servico(s, QStringLiteral("1")));
    o.QuantidadeServico(s, std::nullopt);
    EXPECT_EQ(Texto(QStringLiteral("SELECT qtd::numeric(14,3) || ':' || valor_total FROM orcamentos3 WHERE numero = 1")),
              QStringLiteral("1.000:30.00"));
    o.Fechar();
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE numero = 1")), 1);
}

// The margin lowered under the manager's release while another station's dialog changes the same
// line's quantity: the new prices go over the line as it stands after the release; the quantity
// typed there was put back to the one read before it.
TEST_F(ItensOrcamentoTeste, MargemLiberadaNaoDesfazAQuantidadeDeOutraEstacao)
{
    QSqlDatabase segunda = qvrtest::openConnection(QStringLiteral("itens_orcamento2"));
    ItensOrcamento outra(segunda, 1, 1);
    int pk = 0;
    ItensOrcamento o(Banco(), 1, 1, {}, [&] {
        outra.Quantidade(pk, Decimal::fromString(u"5"));
        return true;
    });
    pk = o.NovoItem();
    ASSERT_TRUE(o.Produto(pk, QStringLiteral("101")));
    o.Margem(pk, Decimal::fromString(u"50"));
    ASSERT_EQ(linhasGuardadas(), QStringLiteral("101:1.000:9.00:9.45:9.00:9.45"));
    // 10 % over the cost of 6,00: 6,60 cash, 6,93 instalment, times the other station's 5
    o.Margem(pk, Decimal::fromString(u"10"));
    EXPECT_EQ(linhasGuardadas(), QStringLiteral("101:5.000:6.60:6.93:33.00:34.65"));
}

// Two stations' dialogs on one budget: the first adds a line and types its code while the second
// closes, which deletes the budget's lines left without a code. The product or service typed is
// written as a new line, nothing said; it was refused as a line that no longer exists (the product)
// or written over no row and told as taken (the service).
TEST_F(ItensSemCaixas, CodigoDigitadoNaLinhaQueOutraJanelaApagouFicaNumaLinhaNova)
{
    QSqlDatabase segunda = qvrtest::openConnection(QStringLiteral("itens_orcamento_fechada"));
    platform::InterlocutorRoteiro quem;
    ItensOrcamento o(Banco(), 1, 1);
    o.usarInterlocutor(quem);
    ASSERT_TRUE(o.Alteravel());
    const int pk = o.NovoItem();
    ItensOrcamento(segunda, 1, 1).Fechar();
    EXPECT_TRUE(o.Produto(pk, QStringLiteral("101")));
    EXPECT_NE(o.LinhaEscrita(), pk);
    EXPECT_EQ(linhasGuardadas(), QStringLiteral("101:1.000:10.00:11.00:10.00:11.00"));
    const int s = o.NovoServico();
    ItensOrcamento(segunda, 1, 1).Fechar();
    EXPECT_TRUE(o.Servico(s, QStringLiteral("1")));
    EXPECT_NE(o.LinhaEscrita(), s);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_servico || ':' || qtd::numeric(14,3) || ':' || valor_total, ' ') "
                                   "FROM orcamentos3 WHERE numero = 1")),
              QStringLiteral("1:1.000:30.00"));
    EXPECT_EQ(Falas(quem), QStringList{});
    // the line still there is the one written
    const int outro = o.NovoItem();
    EXPECT_TRUE(o.Produto(outro, QStringLiteral("101")));
    EXPECT_EQ(o.LinhaEscrita(), outro);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE numero = 1")), 2);
}

// Two stations' dialogs write one line at the same moment, one a figure and the other another: the
// second's write waits on the first's and is made over the line as the first left it, its totals
// made over the first's figure. The line read before was written back: the price or quantity the
// first wrote lost, the total made with the old one.
TEST_F(ItensSemCaixas, DuasEstacoesNaMesmaLinhaGuardamCadaUmaSeuValor)
{
    Executar(QStringLiteral("UPDATE parametros_orcamento SET permite_alterar_preco_un = 'S' WHERE estacao = 1"));
    struct Caso {
        const char* nome;
        const char* primeira;  // the other station's write, held uncommitted while this one's waits on it
        std::function<void(ItensOrcamento&, int)> segunda;
        const char* esperado;
    };
    const Caso casos[] = {
        {"preço, quantidade", "valor_un_vista = 12, valor_total_vista = 12",
         [](ItensOrcamento& o, int pk) { o.Quantidade(pk, Decimal::fromInt(3)); }, "101:3.000:12.00:11.00:36.00:33.00"},
        {"quantidade, preço", "qtd = 2, valor_total_vista = 20, valor_total_prazo = 22",
         [](ItensOrcamento& o, int pk) { o.PrecoVista(pk, Decimal::fromInt(15)); }, "101:2.000:15.00:11.00:30.00:22.00"},
        {"quantidade, margem", "qtd = 2, valor_total_vista = 20, valor_total_prazo = 22",
         [](ItensOrcamento& o, int pk) { o.Margem(pk, Decimal::fromInt(100)); }, "101:2.000:12.00:12.60:24.00:25.20"},
    };
    for (const Caso& c : casos) {
        Executar(QStringLiteral("DELETE FROM orcamentos2"));
        ItensOrcamento o(Banco(), 1, 1);
        const int pk = o.NovoItem();
        ASSERT_TRUE(o.Produto(pk, QStringLiteral("101")));
        ASSERT_EQ(linhasGuardadas(), QStringLiteral("101:1.000:10.00:11.00:10.00:11.00"));
        const QString falha = qvrtest::DuranteTransacao(
            QStringLiteral("itens_orcamento_mesmo_tempo"),
            [&](QSqlDatabase db) {
                funcoes::ExecuteSQL(
                    QStringLiteral("UPDATE orcamentos2 SET %1 WHERE pk = %2").arg(QString::fromLatin1(c.primeira)).arg(pk), db);
            },
            [&](QSqlDatabase db) {
                platform::InterlocutorRoteiro quem;
                ItensOrcamento dela(db, 1, 1, {}, [] { return true; });
                dela.usarInterlocutor(quem);
                c.segunda(dela, pk);
            });
        EXPECT_EQ(falha, QString()) << c.nome;
        EXPECT_EQ(linhasGuardadas(), QString::fromLatin1(c.esperado)) << c.nome;
    }
}

TEST_F(ItensSemCaixas, RecusasEPerguntaPeloInterlocutor)
{
    platform::InterlocutorRoteiro quem;
    ItensOrcamento o(Banco(), 1, 1);
    o.usarInterlocutor(quem);
    ASSERT_TRUE(o.Alteravel());
    const int pk = o.NovoItem();
    ASSERT_TRUE(o.Produto(pk, QStringLiteral("101")));
    const int vazia = o.NovoItem();
    const int s = o.NovoServico();
    const QString excluir = QStringLiteral("pergunta:Deseja realmente excluir este registro?");
    const QString naoEncontrado = QStringLiteral("alerta:Código não encontrado!");
    struct Caso {
        const char* nome;
        std::function<bool()> acao;
        std::vector<bool> respostas;
        bool esperado;
        QStringList falas;
        int linhas;  // product lines of the budget after
    };
    const Caso casos[] = {
        {"produto que não existe", [&] { return o.Produto(vazia, QStringLiteral("999")); }, {}, false, {naoEncontrado}, 2},
        {"serviço que não existe", [&] { return o.Servico(s, QStringLiteral("77")); }, {}, false, {naoEncontrado}, 2},
        {"exclusão recusada", [&] { return o.ExcluirItem(pk); }, {false}, false, {excluir}, 2},
        {"exclusão aceita", [&] { return o.ExcluirItem(pk); }, {true}, true, {excluir}, 1},
        {"exclusão do serviço recusada", [&] { return o.ExcluirServico(s); }, {false}, false, {excluir}, 1},
        // a barcode read into a figure: named by its field, nothing written
        {"código na quantidade", [&] {
             o.Quantidade(vazia, Decimal::fromString(u"9735587246445"));
             return Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE numero = 1 AND qtd > 1000")) > 0;
         }, {}, false, {QStringLiteral("alerta:O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula.")}, 1},
        {"código no valor do serviço", [&] {
             o.Servico(s, QStringLiteral("1"));
             quem.limpar();
             o.ValorServico(s, Decimal::fromString(u"7891234567895"));
             return Contar(QStringLiteral("SELECT count(*) FROM orcamentos3 WHERE numero = 1 AND valor_un > 1000")) > 0;
         }, {}, false, {QStringLiteral("alerta:O campo \"Valor Unitário\" comporta no máximo 12 dígitos antes da vírgula.")}, 1},
        // past what a money value holds at all: the figure, or the total worked out from it
        {"código além da moeda na quantidade", [&] {
             o.Quantidade(vazia, Decimal::fromString(u"78912345678951234"));
             return Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE numero = 1 AND qtd > 1000")) > 0;
         }, {}, false, {QStringLiteral("alerta:O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula.")}, 1},
        {"código além da moeda na margem", [&] {
             o.Margem(vazia, Decimal::fromString(u"78912345678951234"));
             return Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE numero = 1 AND ml > 1000")) > 0;
         }, {}, false, {QStringLiteral("alerta:O campo \"% ML\" comporta no máximo 12 dígitos antes da vírgula.")}, 1},
        {"código além da moeda no valor do serviço", [&] {
             o.ValorServico(s, Decimal::fromString(u"78912345678951234"));
             return Contar(QStringLiteral("SELECT count(*) FROM orcamentos3 WHERE numero = 1 AND valor_un > 1000")) > 0;
         }, {}, false, {QStringLiteral("alerta:O campo \"Valor Unitário\" comporta no máximo 12 dígitos antes da vírgula.")}, 1},
        {"quantidade do serviço cujo total passa da moeda", [&] {
             o.ValorServico(s, Decimal::fromString(u"99999999999"));
             quem.limpar();
             o.QuantidadeServico(s, Decimal::fromString(u"9999999"));
             return Contar(QStringLiteral("SELECT count(*) FROM orcamentos3 WHERE numero = 1 AND qtd > 1000")) > 0;
         }, {}, false, {QStringLiteral("alerta:O campo \"TOTAL\" comporta no máximo 12 dígitos antes da vírgula.")}, 1},
    };
    for (const Caso& c : casos) {
        quem.limpar();
        for (const bool sim : c.respostas) quem.responder(sim);
        EXPECT_EQ(c.acao(), c.esperado) << c.nome;
        EXPECT_EQ(Falas(quem), c.falas) << c.nome;
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos2 WHERE numero = 1")), c.linhas) << c.nome;
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM orcamentos3 WHERE numero = 1")), 1);
}

// The dialog open on an open budget that another station then finalises, its stock taken: the
// dialog changes nothing more (it says why and stops altering), so the reversal gives back exactly
// what the finalisation took.
TEST_F(ItensSemCaixas, NadaMudaDepoisQueOutraEstacaoFinalizou)
{
    Ajustes(1, true, true, false);
    Executar(QStringLiteral("UPDATE parametros_orcamento SET liberar_alteracao = true WHERE estacao = 1; UPDATE orcamentos1 "
                            "SET codigo_vendedor = 1, total_vista = 20 WHERE numero = 1"));
    platform::InterlocutorRoteiro quem;
    ItensOrcamento o(Banco(), 1, 1);
    o.usarInterlocutor(quem);
    const int pk = o.NovoItem();
    ASSERT_TRUE(o.Produto(pk, QStringLiteral("101")));
    o.Quantidade(pk, Decimal::fromInt(2));
    const int s = o.NovoServico();
    ASSERT_TRUE(o.Servico(s, QStringLiteral("1")));
    const QString inicial = Estoques();

    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra_estacao_itens"));
    platform::InterlocutorRoteiro la;
    const SessaoOrcamento sessao = sessaoDoDia(2);
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    la.responder(true);
    ASSERT_TRUE(Finalizar(outra, 1, sessao, cfg, nullptr, la).ok) << Falas(la).join(u'|').toStdString();
    const QString finalizado = Estoques();
    ASSERT_NE(finalizado, inicial);
    const QString linhas = linhasGuardadas();
    const QString servicos = QStringLiteral("SELECT string_agg(codigo_servico || ':' || qtd::numeric(14,3), ' ') FROM "
                                            "orcamentos3 WHERE numero = 1");
    const QString servicosAntes = Texto(servicos);

    quem.limpar();
    o.Quantidade(pk, Decimal::fromInt(5));
    EXPECT_EQ(Falas(quem), QStringList{QStringLiteral("alerta:O orçamento nº 1 foi finalizado em outra tela; seus produtos e "
                                                      "serviços não podem mais ser alterados.")});
    EXPECT_FALSE(o.Alteravel());
    quem.limpar();
    EXPECT_EQ(o.NovoItem(), 0);
    o.QuantidadeServico(s, Decimal::fromInt(3));
    EXPECT_FALSE(o.ExcluirItem(pk));
    EXPECT_EQ(Falas(quem), QStringList());
    EXPECT_EQ(linhasGuardadas(), linhas);
    EXPECT_EQ(Texto(servicos), servicosAntes);
    EXPECT_EQ(Estoques(), finalizado);

    la.responder(true);
    ASSERT_TRUE(Estornar(outra, 1, sessao, cfg, la).ok) << Falas(la).join(u'|').toStdString();
    EXPECT_EQ(Estoques(), inicial);
}

// A finalised budget that took its stock, sold and the sale reversed: the reversal opens the budget
// (as its header's statement does below), the stock staying with the budget's lines, which the sale
// never took. Its lines are not changed there (a line deleted would never give its stock back); once
// finalised and reversed in the maintenance the stock is back and the budget takes changes again.
TEST_F(ItensSemCaixas, OrcamentoReabertoPeloEstornoDaVendaComEstoqueNaoMuda)
{
    Ajustes(1, true, true, false);
    Executar(QStringLiteral("UPDATE parametros_orcamento SET liberar_alteracao = true WHERE estacao = 1; UPDATE orcamentos1 "
                            "SET codigo_vendedor = 1, total_vista = 20 WHERE numero = 1"));
    const QString inicial = Estoques();
    int pk = 0;
    {
        ItensOrcamento o(Banco(), 1, 1);
        pk = o.NovoItem();
        ASSERT_TRUE(o.Produto(pk, QStringLiteral("101")));
        o.Quantidade(pk, Decimal::fromInt(2));
    }
    platform::InterlocutorRoteiro la;
    const SessaoOrcamento sessao = sessaoDoDia(1);
    const ConfigOrcamento cfg = ConfigOrcamento::Ler(Banco(), 1);
    la.responder(true);
    ASSERT_TRUE(Finalizar(Banco(), 1, sessao, cfg, nullptr, la).ok) << Falas(la).join(u'|').toStdString();
    const QString finalizado = Estoques();
    ASSERT_NE(finalizado, inicial);
    Executar(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (900, 'N') ON CONFLICT DO NOTHING; UPDATE "
                            "orcamentos1 SET venda = 'S', numero_venda = 900 WHERE numero = 1; UPDATE orcamentos1 SET "
                            "venda = 'N', numero_venda = NULL, lancado = 'N' WHERE numero_venda = 900"));
    const QString linhas = linhasGuardadas();

    platform::InterlocutorRoteiro quem;
    ItensOrcamento o(Banco(), 1, 1);
    o.usarInterlocutor(quem);
    quem.responder(true);
    EXPECT_FALSE(o.ExcluirItem(pk));
    const QString retem = QStringLiteral("alerta:O orçamento nº 1 ainda retém o estoque dos seus produtos (a venda que o "
                                         "levou foi estornada): finalize-o e estorne-o na manutenção de orçamentos para "
                                         "alterá-lo.");
    EXPECT_EQ(Falas(quem), (QStringList{QStringLiteral("pergunta:Deseja realmente excluir este registro?"), retem}));
    EXPECT_FALSE(o.Alteravel());
    EXPECT_EQ(linhasGuardadas(), linhas);
    EXPECT_EQ(Estoques(), finalizado);

    la.limpar();
    la.responder(true);
    ASSERT_TRUE(Finalizar(Banco(), 1, sessao, cfg, nullptr, la).ok) << Falas(la).join(u'|').toStdString();
    EXPECT_EQ(Estoques(), finalizado);  // the lines held it: nothing taken twice
    la.responder(true);
    ASSERT_TRUE(Estornar(Banco(), 1, sessao, cfg, la).ok) << Falas(la).join(u'|').toStdString();
    EXPECT_EQ(Estoques(), inicial);
    ItensOrcamento aberto(Banco(), 1, 1);
    aberto.usarInterlocutor(quem);
    quem.limpar();
    quem.responder(true);
    EXPECT_TRUE(aberto.ExcluirItem(pk));
    EXPECT_EQ(Estoques(), inicial);
}

}  // namespace teste_itens_orcamento
