// The windows of the trades that take an advance into the register (the stay, the reservation, the
// table's part payment, the workshop order's finish), each pressed as a hurried clerk does: once,
// twice in a row, and a second time while the first press is still running (delivered by the loop
// of the box or dialog it shows). Whatever the presses, one advance: one cash movement, the credit
// of the amount once, the amount typed cleared.
#include "cash/estorno/estorno_lancamento.h"
#include "cash/funcoes_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/hotel/apartamentos.h"
#include "orders/hotel/reservas.h"
#include "orders/service/manutencao_os.h"
#include "orders/service/tabelas_os.h"
#include "orders/tables/mesas.h"
#include "orders/ui/frm_adiantamento_mesa.h"
#include "orders/ui/frm_apartamentos.h"
#include "orders/ui/frm_inclusao_os.h"
#include "orders/ui/frm_mesa2.h"
#include "orders/ui/frm_reservas.h"
#include "orders/ui/grade_rascunho.h"
#include "platform/messagebox.h"
#include "shell/ui/editor_valor.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace teste_adiantamento_uma_vez {

using namespace qvrtest::orders;

// The two double presses test different moments. In DoisSeguidos the second press comes after the
// first has returned; in SegundoDuranteOPrimeiro it is nested inside the first, before that one
// has finished its work.
enum class Toques { Um, DoisSeguidos, SegundoDuranteOPrimeiro };

const char* NomeToques(Toques t)
{
    switch (t) {
    case Toques::Um: return "um toque";
    case Toques::DoisSeguidos: return "dois toques seguidos";
    default: return "segundo toque durante o primeiro";
    }
}

// The boxes answered as the scripted host does; the first one shown runs `aoMostrar` from inside
// it, as a press the clerk made while it was up.
class CaixasComToque : public platform::ScriptedMessageBox {
public:
    std::function<void()> aoMostrar;
    bool show(const platform::MessageRequest& r) override
    {
        // The answer is taken before the nested press runs, so this box is recorded first and any
        // box of the nested press comes after it, with its own answer.
        const bool resposta = ScriptedMessageBox::show(r);
        // The exchange empties aoMostrar before calling it. A box opened by the nested press
        // therefore finds nothing to run; otherwise each box would press again without end.
        if (auto f = std::exchange(aoMostrar, {})) f();
        return resposta;
    }
};

// Waits up to 200 rounds of 10 ms, about two seconds, with the event loop running so the windows
// can update. The condition is read once more at the end, so a change during the last wait still
// counts. It runs at least twice even when true at once, so it must have no side effects.
template <typename F>
bool Esperar(F cond)
{
    for (int i = 0; i < 200 && !cond(); ++i) QTest::qWait(10);
    return cond();
}

class AdiantamentoUmaVez : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepararPrograma();
        PrepararBase();
        // The clock is held at the same day as the cash register row inserted below and as the
        // hotel windows' hoje, so the advances fall on the register's day whatever the real date.
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeOrders, QTime(14, 0)); });
        // Runs after PrepararBase because its UPDATEs need the rows inserted there. A price of 10
        // makes the totals easy to follow: one unit of 101 is 10,00 and five are 50,00. Customer
        // credit starts at 0, so what a test finds there was put there by its own advance.
        Executar(QStringLiteral(
            "DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM mesa3; DELETE FROM mesa2;"
            "DELETE FROM mesa1; DELETE FROM caimov1; DELETE FROM caixa; UPDATE clientes SET credito_compra = 0;"
            "UPDATE produtos SET preco_vista = 10, preco_prazo = 10, custo = 4; UPDATE vendedores SET comissao = 0;"
            "UPDATE parametros_venda SET permitir_produto_sem_estoque = 'S';"
            "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1)"));
    }
    // The clock source is shared by the whole program, so it is put back for the tests that run
    // after this one.
    void TearDown() override { UFuncoesCaixa::RelogioNegocio::DefinirFonte({}); }

    // The register's movements of the test as "operation:cash:card", in order.
    static QString Movimentos()
    {
        // No movement gives an empty string and a repeated advance gives two entries,
        // "A:30.00:0.00 A:30.00:0.00", so one comparison catches both a missing and a doubled
        // posting.
        return Texto(QStringLiteral("SELECT COALESCE(string_agg(operacao || ':' || COALESCE(dinheiro, 0) || ':' || "
                                    "COALESCE(cartao, 0), ' ' ORDER BY lancamento), '') FROM caimov1"));
    }

    CaixasComToque caixas;
};

// The stay: 30,00 in cash by "Registrar Adiantamento".
TEST_F(AdiantamentoUmaVez, Estadia)
{
    for (const Toques t : {Toques::Um, Toques::DoisSeguidos, Toques::SegundoDuranteOPrimeiro}) {
        SCOPED_TRACE(NomeToques(t));
        // Each pass starts with no room and no movement, so the single entry expected below
        // belongs to this pass. The register row from SetUp stays.
        Executar(QStringLiteral("DELETE FROM apartamentos1; DELETE FROM caimov1"));
        const int quarto = orders::hotel::CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
        Executar(QStringLiteral("UPDATE apartamentos1 SET status = 1, codigo_cliente = 1, nome_cliente = 'ANA', "
                                "data_entrada = '2026-03-10', data_saida = '2026-03-11' WHERE numero = %1")
                     .arg(quarto));
        orders::ui::FrmEstadia::Servicos se;
        se.hoje = [] { return kHojeOrders; };
        // The callback is handed over before the window exists. It captures this pointer by
        // reference, so it sees the address assigned after construction and must not be called
        // before that.
        orders::ui::FrmEstadia* janela = nullptr;
        int perguntas = 0;
        // the amount as the window reads it; the second press comes while the first one is asking it
        se.perguntarAdiantamento = [&]() -> std::optional<std::pair<Currency, orders::hotel::FormaAdiantamento>> {
            // Only the first question sends the second click. If the window let that click
            // through, its own question would answer at once instead of clicking again, and the
            // extra movement would show in Movimentos.
            if (++perguntas == 1 && t == Toques::SegundoDuranteOPrimeiro)
                QTest::mouseClick(janela->registrarAdiantamento, Qt::LeftButton);
            return std::make_pair(janela->adiantamento->Valor(), orders::hotel::FormaAdiantamento::Dinheiro);
        };
        orders::ui::FrmEstadia f(Banco(), quarto, se);
        janela = &f;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.adiantamento->setFocus();
        QTest::keyClicks(f.adiantamento, QStringLiteral("30"));
        QTest::mouseClick(f.registrarAdiantamento, Qt::LeftButton);
        if (t == Toques::DoisSeguidos) QTest::mouseClick(f.registrarAdiantamento, Qt::LeftButton);
        EXPECT_EQ(Movimentos(), QStringLiteral("A:30.00:0.00"));
        // Posted twice, the credit would be 60. The number is read here as a value, hence "30",
        // while Movimentos has the database build the text and keeps the decimals.
        EXPECT_EQ(Texto(QStringLiteral("SELECT credito_cliente FROM apartamentos1 WHERE numero = %1").arg(quarto)),
                  QStringLiteral("30"));
        EXPECT_EQ(f.credito->text(), QStringLiteral("30,00"));
        EXPECT_EQ(f.adiantamento->Valor(), Currency());
        // Whatever held back the second press must be released at the end, so that a later advance
        // can still be taken in the same window.
        EXPECT_TRUE(f.registrarAdiantamento->isEnabled());
        f.hide();
    }
}

// The stay's advance whose commit's answer is lost, the connection not made again (the server out of
// reach), the server having posted it: the clerk reads that whether it was registered is not known
// and what to check, never the bare error that had it registered again (paid twice); the amount stays.
TEST_F(AdiantamentoUmaVez, EstadiaDeDesfechoIncertoNaoEDitaFalha)
{
    Executar(QStringLiteral("DELETE FROM apartamentos1; DELETE FROM caimov1"));
    const int quarto = orders::hotel::CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    Executar(QStringLiteral("UPDATE apartamentos1 SET status = 1, codigo_cliente = 1, nome_cliente = 'ANA', "
                            "data_entrada = '2026-03-10', data_saida = '2026-03-11' WHERE numero = %1")
                 .arg(quarto));
    // Only the window works on the proxy's connection. The room is created and the result read
    // through Banco(), which the cut does not touch.
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("estadia_incerta"), [&](QSqlDatabase db) {
        orders::ui::FrmEstadia::Servicos se;
        se.hoje = [] { return kHojeOrders; };
        orders::ui::FrmEstadia* janela = nullptr;
        se.perguntarAdiantamento = [&]() -> std::optional<std::pair<Currency, orders::hotel::FormaAdiantamento>> {
            // The cut is armed inside the question, when the window has already loaded and the
            // amount is about to be recorded, so the commit that loses its answer is the
            // advance's. Refusing new connections then keeps the window from looking up what
            // happened.
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            return std::make_pair(janela->adiantamento->Valor(), orders::hotel::FormaAdiantamento::Dinheiro);
        };
        orders::ui::FrmEstadia f(db, quarto, se);
        janela = &f;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.adiantamento->setFocus();
        QTest::keyClicks(f.adiantamento, QStringLiteral("30"));
        // Forgets earlier boxes, so the first one shown below comes from this click.
        caixas.clear();
        QTest::mouseClick(f.registrarAdiantamento, Qt::LeftButton);
        proxy.RecusarLigacoes(false);
        // A cleared field would tell the clerk that the advance was recorded, as it does after a
        // successful press. Here the window cannot know that.
        EXPECT_EQ(f.adiantamento->Valor(), Currency::fromInt(30)) << "what was typed stays";
        f.hide();
    });
    // Proves that the scenario took place: with no cut, the checks below would be judging an
    // ordinary press.
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    // Only the opening of the message is fixed here; the advice that follows it can be reworded
    // without breaking the test.
    EXPECT_TRUE(caixas.shown().front().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o "
                                                                      "adiantamento era gravado e não pôde ser refeita: não "
                                                                      "se sabe se ele foi registrado.")))
        << caixas.shown().front().text.toStdString();
    // The movement is there exactly once although the window never got the answer, which is why
    // reporting a plain failure would mislead.
    EXPECT_EQ(Movimentos(), QStringLiteral("A:30.00:0.00"));
}

// The reservation: 30,00 by card with "Confirmar Reserva".
TEST_F(AdiantamentoUmaVez, Reserva)
{
    for (const Toques t : {Toques::Um, Toques::DoisSeguidos, Toques::SegundoDuranteOPrimeiro}) {
        SCOPED_TRACE(NomeToques(t));
        Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos1; DELETE FROM caimov1; "
                                "UPDATE clientes SET credito_compra = 0"));
        orders::hotel::QuartoCalendario q;
        q.numero = orders::hotel::CadastrarApartamento(Banco(), QStringLiteral("LUXO"), {});
        q.nome = QStringLiteral("LUXO");
        orders::ui::FrmReservaApartamento d(Banco(), q, kHojeOrders, {});
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Escrever ends the edit of the customer's code, so the window has handled it before the
        // amount is typed and the reservation confirmed.
        Escrever(d.codigoCliente, QStringLiteral("1"));
        d.adiantamento->setFocus();
        QTest::keyClicks(d.adiantamento, QStringLiteral("30"));
        d.cartao->setChecked(true);
        // This window has no question callback to press from, so the nested click is sent from the
        // first box that the confirmation shows.
        if (t == Toques::SegundoDuranteOPrimeiro) caixas.aoMostrar = [&] { QTest::mouseClick(d.confirmar, Qt::LeftButton); };
        QTest::mouseClick(d.confirmar, Qt::LeftButton);
        if (t == Toques::DoisSeguidos) QTest::mouseClick(d.confirmar, Qt::LeftButton);
        // The lambda holds a reference to d, which dies at the end of the pass. If no box was
        // shown it would still be waiting, and a later box would call it on a destroyed window.
        caixas.aoMostrar = {};
        // A further box raised by the second press would be the last one, so this also shows that
        // the repeat added no other message after the success.
        EXPECT_EQ(caixas.last().text, QStringLiteral("Reserva Efetuada com Sucesso!"));
        EXPECT_EQ(Movimentos(), QStringLiteral("U:0.00:30.00"));
        // The reservation's advance is credited to the customer's record, unlike the stay's, which
        // goes to the room. A second posting would make it 60.
        EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = 1")), QStringLiteral("30"));
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas")), 1);
        EXPECT_EQ(d.adiantamento->Valor(), Currency());
    }
}

// The reservation whose commit's answer is lost, the connection then not made again (the server out
// of reach), the server having written it: the desk reads that whether it was made is not known and
// what to check, never the bare error; the advance typed stays.
TEST_F(AdiantamentoUmaVez, ReservaDeDesfechoIncerto)
{
    Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos1; DELETE FROM caimov1; "
                            "UPDATE clientes SET credito_compra = 0"));
    orders::hotel::QuartoCalendario q;
    q.numero = orders::hotel::CadastrarApartamento(Banco(), QStringLiteral("LUXO"), {});
    q.nome = QStringLiteral("LUXO");
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("reserva_incerta"), [&](QSqlDatabase db) {
        orders::ui::FrmReservaApartamento d(db, q, kHojeOrders, {});
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        Escrever(d.codigoCliente, QStringLiteral("1"));
        d.adiantamento->setFocus();
        QTest::keyClicks(d.adiantamento, QStringLiteral("30"));
        caixas.clear();
        // Armed just before the click, after the window has opened and the customer has been
        // handled, so the commit that is cut is the reservation's own.
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        QTest::mouseClick(d.confirmar, Qt::LeftButton);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(d.adiantamento->Valor(), Currency::fromInt(30)) << "what was typed stays";
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    // Exactly one box: neither a success message nor a second error may come with the warning that
    // the outcome is unknown.
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a reserva era "
                                                             "gravada e não pôde ser refeita: não se sabe se ela foi feita.")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas")), 1);
    // The card option is not chosen in this test, so the 30,00 is in the cash figure, not in the
    // card figure as in Reserva.
    EXPECT_EQ(Movimentos(), QStringLiteral("U:30.00:0.00"));
}

// The table's part payment: 20,00 cash and 10,00 card of 50,00 owed, by F2.
TEST_F(AdiantamentoUmaVez, Mesa)
{
    for (const Toques t : {Toques::Um, Toques::DoisSeguidos, Toques::SegundoDuranteOPrimeiro}) {
        SCOPED_TRACE(NomeToques(t));
        Executar(QStringLiteral("DELETE FROM mesa3; DELETE FROM mesa2; DELETE FROM mesa1; DELETE FROM caimov1"));
        orders::ui::FrmMesa2::Servicos s;
        s.agora = [] { return QDateTime(kHojeOrders, QTime(20, 15)); };
        bool aberta = false;
        // Stands in for running the dialog: the table window calls it and the whole payment is
        // keyed in here. A failed ASSERT leaves only this lambda, not the test, so aberta is
        // checked again outside to prove that the dialog was reached.
        s.mostrarAdiantamento = [&](orders::ui::FrmAdiantamentoMesa& d) {
            aberta = true;
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            d.dinheiro->setFocus();
            QTest::keyClicks(d.dinheiro, QStringLiteral("20"));
            d.cartao->setFocus();
            QTest::keyClicks(d.cartao, QStringLiteral("10"));
            if (t == Toques::SegundoDuranteOPrimeiro) caixas.aoMostrar = [&] { QTest::keyClick(&d, Qt::Key_F2); };
            QTest::keyClick(&d, Qt::Key_F2);
            if (t == Toques::DoisSeguidos) QTest::keyClick(&d, Qt::Key_F2);
            caixas.aoMostrar = {};
            // One row for the cash and one for the card. A payment taken twice would leave four.
            EXPECT_EQ(d.grade->rowCount(), 2);
            EXPECT_EQ(d.dinheiro->Valor() + d.cartao->Valor(), Currency());
            EXPECT_TRUE(d.incluir->isEnabled());
        };
        orders::ui::FrmMesa2 f(Banco(), 1, 4, s);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Five units of product 101 at 10,00 each give the 50,00 owed. The wait that follows is
        // needed because the total may be updated after the key has been handled.
        ASSERT_TRUE(LinhaDigitada(&f, QStringLiteral("5*101")));
        ASSERT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("50,00"); })) << f.total->text().toStdString();
        QTest::mouseClick(f.adiantamento, Qt::LeftButton);
        ASSERT_TRUE(aberta);
        // Both forms of payment go into a single register movement, while mesa3 keeps one row for
        // each form.
        EXPECT_EQ(Movimentos(), QStringLiteral("A:20.00:10.00"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(forma_pagto || ':' || valor, ' ' ORDER BY pk) FROM mesa3")),
                  QStringLiteral("0:20.00 1:10.00"));
        // What is left to pay: 50,00 less the 20,00 and 10,00 just taken. A repeated payment would
        // bring it below zero.
        EXPECT_EQ(f.total->text(), QStringLiteral("20,00"));
    }
}

// The workshop order finished with Alt+F and 20,00 in cash as its advance.
TEST_F(AdiantamentoUmaVez, OrdemDeServico)
{
    const orders::Rascunho tabelas = orders::servico::TabelasOrdemServico(1);
    // The working tables of station 1 are created once, and the empty result means no error. Each
    // pass then only clears them, so lines typed in one pass do not reach the next order.
    ASSERT_TRUE(tabelas.CriarTabelas(Banco()).isEmpty());
    for (const Toques t : {Toques::Um, Toques::DoisSeguidos, Toques::SegundoDuranteOPrimeiro}) {
        SCOPED_TRACE(NomeToques(t));
        Executar(QStringLiteral("DELETE FROM osmec; DELETE FROM os_anexos; DELETE FROM os3; DELETE FROM os2; DELETE FROM os1; "
                                "DELETE FROM os; DELETE FROM caimov1; DELETE FROM parametros_os; "
                                "INSERT INTO parametros_os (estacao, incluir_mecanico, qtd_dias_validade_precos) "
                                "VALUES (1, 'N', 7)"));
        tabelas.Limpar(Banco());
        orders::servico::SessaoOs sessao;
        sessao.estacao = 1;
        sessao.usuario = QStringLiteral("MARIA");
        // Printing is replaced by a function that does nothing, so finishing the order produces no
        // paper.
        sessao.imprimir = [](int) {};
        orders::ui::FrmInclusaoOS f(Banco(), sessao);
        int perguntas = 0;
        f.adiantamento = [&](Currency, Currency) -> std::optional<std::pair<Currency, Currency>> {
            // The second Alt+F arrives while the first finish is still asking for the advance.
            // Each question returns 20,00, so a finish that ran twice would post a second
            // movement.
            if (++perguntas == 1 && t == Toques::SegundoDuranteOPrimeiro) QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
            return std::make_pair(Currency::fromInt(20), Currency());
        };
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.AbrirOrdem(0);
        Escrever(f.codigo_vendedor, QStringLiteral("1"));
        Escrever(f.codigo_cliente, QStringLiteral("1"));
        ASSERT_TRUE(Esperar([&] { return f.nome_cliente->text() == QStringLiteral("ANA"); }));
        f.paginas->setCurrentIndex(0);
        f.produtos->setFocus();
        // Typing a line has to follow the grid: F2 opens a cell, Enter after the code moves on to
        // the quantity. Each cell is awaited before typing, and the focused widget is read again
        // each time, since keys sent too early or to the previous editor would be lost.
        QTest::keyClick(&f, Qt::Key_F2);
        ASSERT_TRUE(Esperar([&] { return f.produtos->Editando(); }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("101"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(Esperar([&] {
            return f.produtos->Editando() && f.produtos->currentColumn() == orders::ui::FrmInclusaoOS::PQtd;
        }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(Esperar([&] { return f.total_vista->text() == QStringLiteral("10,00"); })) << f.total_vista->text().toStdString();
        caixas.answer(true);  // "Confirma a Ordem de Serviço?"
        QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
        if (t == Toques::DoisSeguidos) QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
        // The 20,00 comes from the callback and not from the order, whose total is 10,00; the
        // advance is posted as given.
        EXPECT_EQ(Movimentos(), QStringLiteral("A:20.00:0.00"));
        // A second finish could also save the order again, so the orders are counted as well as
        // the movements.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM os1")), 1);
        EXPECT_TRUE(f.pagtos->isEnabled());
        f.hide();
    }
}

// Each kind of advance, 30,00 in cash, as the register's figures show it: the reversal window's value,
// the detailed closing's supply and advance beside its drawer, and the simple closing's figure beside
// the money its balances hold. A movement whose total said 0 showed 0,00 at the reversal and, for the
// reservation's supply, left the money out of "Suprimento" and of the simple closing's "Fechamento".
TEST_F(AdiantamentoUmaVez, CadaAdiantamentoMostraODinheiroTomadoNoCaixa)
{
    struct Caso {
        const char* nome;
        std::function<int()> tomar;  // takes the 30,00; the movement's key
        const char* movimento;       // "operation|total|customer"
    };
    const Currency trinta = Currency::fromInt(30);
    const std::vector<Caso> casos{
        {"ordem de serviço reaberta",
         [&] {
             // The reopened order already has 20,00 in cash recorded against a service of 80,00.
             // Finishing it with 50,00 in cash must post only the difference, 50 - 20 = 30, which
             // makes this case comparable with the other three.
             Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, venda, codigo_situacao, dinheiro, cartao, codigo_cliente, "
                                     "nome_cliente) VALUES (70, 'S', 'N', 3, 20, 0, 1, 'ANA');"
                                     "INSERT INTO os3 (numero, codigo_servico, valor_total) VALUES (70, 1, 80)"));
             const auto f = orders::servico::FinalizarReaberta(Banco(), 70, Currency::fromInt(50), Currency());
             EXPECT_TRUE(f.ok) << f.mensagem.toStdString();
             // The finish does not hand back the movement's key here, so the highest one is read.
             // That is the right one because caimov1 was emptied before the case; with no movement
             // the result is 0, which the test refuses.
             return Contar(QStringLiteral("SELECT COALESCE(MAX(lancamento), 0) FROM caimov1"));
         },
         "A|30.00|1 ANA"},
        {"mesa",
         [&] {
             // The occupied table is written straight into the database, five units at 10,00, so
             // the case exercises only the advance and no window.
             Executar(QStringLiteral("INSERT INTO mesa1 (numero, data, hora, status, sub_total, total) VALUES (6, '2026-03-10', "
                                     "'19:00:00', 1, 50, 50); INSERT INTO mesa2 (numero_mesa, codigo_produto, codigo_string, "
                                     "nome_produto, un, qtd, valor_un, valor_total) VALUES (6, 101, '101', 'CAFE', 'UN', 5, 10, 50)"));
             return orders::mesas::RegistrarAdiantamento(Banco(), 6, trinta, Currency(), 1);
         },
         "A|30.00|-"},
        {"estadia",
         [&] {
             const int quarto = orders::hotel::CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
             Executar(QStringLiteral("UPDATE apartamentos1 SET status = 1, codigo_cliente = 1, nome_cliente = 'ANA', "
                                     "data_entrada = '2026-03-10', data_saida = '2026-03-11' WHERE numero = %1")
                          .arg(quarto));
             return orders::hotel::RegistrarAdiantamento(Banco(), quarto, trinta, orders::hotel::FormaAdiantamento::Dinheiro, 1);
         },
         "A|30.00|1 ANA"},
        {"reserva",
         [&] {
             orders::hotel::PedidoReserva p;
             p.apartamento = orders::hotel::CadastrarApartamento(Banco(), QStringLiteral("LUXO"), {});
             p.cliente = 1;
             p.nomeCliente = QStringLiteral("ANA");
             // The stay is booked for days after today, 13 to 15 March, yet the money must count
             // in today's register.
             p.de = kHojeOrders.addDays(3);
             p.ate = kHojeOrders.addDays(5);
             p.adiantamento = trinta;
             orders::hotel::Reservar(Banco(), p, 1);
             return Contar(QStringLiteral("SELECT COALESCE(MAX(lancamento), 0) FROM caimov1"));
         },
         "U|30.00|1 ANA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no other movement, so the register's totals below can be compared
        // with 30,00 alone.
        Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM mesa3; "
                                "DELETE FROM mesa2; DELETE FROM mesa1; DELETE FROM os3; DELETE FROM os2; DELETE FROM os1; "
                                "DELETE FROM caimov1; UPDATE clientes SET credito_compra = 0"));
        const int lancamento = c.tomar();
        ASSERT_GT(lancamento, 0);
        // In SQL a NULL on either side of || makes the whole text NULL, so a movement without a
        // customer reads "-", as the table's does.
        EXPECT_EQ(Texto(QStringLiteral("SELECT operacao || '|' || total || '|' || COALESCE(codigo_cliente || ' ' || nome_cliente, "
                                       "'-') FROM caimov1 WHERE lancamento = %1")
                            .arg(lancamento)),
                  QString::fromLatin1(c.movimento));
        // the reversal window names the money the movement took
        EXPECT_EQ(EstornoCaixa::AbrirLancamento(Banco(), EstornoCaixa::TipoEstorno::Lancamento, QString::number(lancamento),
                                              kHojeOrders)
                      .valor,
                  trinta);
        const auto registro = UFuncoesCaixa::LerRegistro(Banco(), 1, 0);
        // Must stop the test here, since the record is dereferenced below and an empty optional
        // has no value to read.
        ASSERT_TRUE(registro.has_value());
        const UFuncoesCaixa::TotaisCaixa t = UFuncoesCaixa::CalcularTotais(Banco(), *registro, kHojeOrders);
        // A reservation is posted as operation U and the others as A, and they are shown under
        // different figures. Comparing the sum lets one check serve all the cases, and money
        // counted under both would give 60,00.
        EXPECT_EQ(t[QStringLiteral("suprim_total")] + t[QStringLiteral("adiantamento")], trinta);
        EXPECT_EQ(t[QStringLiteral("fechamento")], trinta);
        // the simple closing's figure is what its balances hold (it leaves the advances of documents out)
        Currency desconto;
        const UFuncoesCaixa::TotaisCaixa s = UFuncoesCaixa::CalcularTotaisSimples(Banco(), *registro, &desconto);
        // These figures are compared with each other and not with 30,00, because the simple
        // closing does not count every kind of advance. What matters is that a total never differs
        // from the cash behind it, which would happen if a movement filled one and not the other.
        EXPECT_EQ(s[QStringLiteral("fechamento")], s[QStringLiteral("dinheiro")]);
        EXPECT_EQ(s[QStringLiteral("suprim_total")], s[QStringLiteral("suprim_dinheiro")]);
    }
}

}  // namespace teste_adiantamento_uma_vez
