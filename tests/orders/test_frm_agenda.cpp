// The agenda window offscreen against the migrated database: the seller's day made on opening, the
// customer typed by code in the grid, a bad code refused with nothing lost, the block mark and its
// colour, rebooking to a new slot, a slot booked by another station refused, the weekly repetition
// asking before it replaces, the row's log, Esc.
#include "orders/agenda/agenda.h"
#include "orders/apoio_orders.h"
#include "orders/ui/frm_agenda.h"
#include "orders/ui/frm_produtos_agenda.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace teste_frm_agenda {

using namespace qvrtest::orders;

const QDate kDiaTela(2026, 3, 10);

template <typename F>
bool EsperarAgenda(F cond)
{
    for (int i = 0; i < 200 && !cond(); ++i) QTest::qWait(10);
    return cond();
}

// The window on the test's day, shown: its 24 slots.
void MostrarDia(orders::ui::FrmAgenda& f)
{
    f.data->setSelectedDate(kDiaTela);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.grade->rowCount(), 24);
}

void Digitar(QTableWidget* g, int linha, int coluna, const QString& texto)
{
    g->setCurrentCell(linha, coluna);
    g->editItem(g->item(linha, coluna));
    QWidget* e = QApplication::focusWidget();
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (!texto.isEmpty()) QTest::keyClicks(e, texto);
    else QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_Return);
}

// The station's settings of these tests: hourly slots, one seller's column.
orders::ui::FrmAgenda::Servicos ServicosDaTela()
{
    orders::ui::FrmAgenda::Servicos s;
    s.intervalo = 60;
    s.repeticoes = 1;
    s.autor = {7, QStringLiteral("Agenda de Compromissos")};
    return s;
}

TEST(TelaAgenda, DayByKeys)
{
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral(
        "DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda;"
        "INSERT INTO vendedores (codigo, nome) VALUES (2, 'MARIA');"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo, telefone) VALUES (2, 'BETO', 'F', true, '1199998888')"));
    platform::ScriptedMessageBox caixas;
    std::vector<orders::agenda::LinhaLog> logVisto;
    QDate ate;
    orders::ui::FrmAgenda::Servicos s = ServicosDaTela();
    s.perguntarAte = [&]() -> std::optional<QDate> { return ate; };
    std::optional<std::pair<QDate, QTime>> novoHorario;
    s.perguntarNovoHorario = [&](const orders::agenda::LinhaAgenda&) { return novoHorario; };
    s.mostrarLog = [&](const std::vector<orders::agenda::LinhaLog>& l) { logVisto = l; };
    QStringList cadastros;
    s.abrirCadastro = [&](const QString& classe, const QString&) { cadastros << classe; };
    std::vector<int> fichas;
    s.imprimirFicha = [&](int codigo) { fichas.push_back(codigo); };
    {
        // a station without its agenda settings makes no day
        orders::ui::FrmAgenda::Servicos semParametros = s;
        semParametros.configurada = false;
        orders::ui::FrmAgenda sem(Banco(), semParametros);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Parametros da Agenda  não Configurados, Favor Configurar"));
        EXPECT_EQ(sem.grade->rowCount(), 0);
    }
    orders::ui::FrmAgenda f(Banco(), s);
    f.data->setSelectedDate(kDiaTela);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.cbfuncionario->currentText(), QStringLiteral("JOAO"));
    ASSERT_EQ(f.grade->rowCount(), 24);
    EXPECT_EQ(f.grade->item(0, 0)->text(), QStringLiteral("07:00"));
    EXPECT_EQ(f.grade->item(23, 0)->text(), QStringLiteral("06:00"));
    // the customer by code: name and phone copied
    Digitar(f.grade, 2, orders::ui::FrmAgenda::CCodigo, QStringLiteral("2"));
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text() == QStringLiteral("BETO"); }));
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CTelefone)->text(), QStringLiteral("1199998888"));
    // a customer code that is not a number: said, the row as it was
    Digitar(f.grade, 2, orders::ui::FrmAgenda::CCodigo, QStringLiteral("x"));
    EXPECT_TRUE(EsperarAgenda([&] { return caixas.last().text == QStringLiteral("Código de cliente inválido: digite só números."); }))
        << caixas.last().text.toStdString();
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(2, orders::ui::FrmAgenda::CCodigo)->text() == QStringLiteral("2"); }));
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("BETO"));
    // the block mark and its colour; a booked slot is not blocked over its customer
    f.Bloquear(0);
    EXPECT_EQ(f.grade->item(0, orders::ui::FrmAgenda::CCliente)->text(), orders::agenda::kBloqueado);
    EXPECT_EQ(f.grade->item(0, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    f.Bloquear(2);
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("BETO"));
    // rebooking asks the new slot: the blocked 07:00 is refused, 10:00 takes the appointment and
    // frees 09:00; moved back, 09:00 holds it marked
    novoHorario = {{kDiaTela, QTime(7, 0)}};
    f.Remarcar(2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("O horário das 07:00 de 10/03/2026 já está bloqueado: escolha outro horário."));
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("BETO"));
    // the appointment's products window open: closed by the move, which took its lines away
    const int nove = f.CodigoDaLinha(2);
    f.ProdutosServicos(2);
    QPointer<orders::ui::FrmProdutosAgenda> produtos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<orders::ui::FrmProdutosAgenda*>(w); p && p->isVisible() && p->CodigoAgenda() == nove) produtos = p;
    ASSERT_TRUE(produtos);
    novoHorario = {{kDiaTela, QTime(10, 0)}};
    f.Remarcar(2);
    EXPECT_TRUE(!produtos || !produtos->isVisible());
    EXPECT_TRUE(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text().isEmpty());
    EXPECT_EQ(f.grade->item(3, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("BETO"));
    novoHorario = {{kDiaTela, QTime(9, 0)}};
    f.Remarcar(3);
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("BETO"));
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CObs)->text(), QStringLiteral("REMARCADO"));
    EXPECT_TRUE(f.grade->item(3, orders::ui::FrmAgenda::CCliente)->text().isEmpty());
    // another station books 11:00 while this view shows it free: typing here is refused, naming
    // who holds it, and the view is read again
    {
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("agenda_tela_outra"));
        orders::agenda::DefinirCliente(outra, f.CodigoDaLinha(4), 1, s.autor, 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("agenda_tela_outra"));
    Digitar(f.grade, 4, orders::ui::FrmAgenda::CCodigo, QStringLiteral("2"));
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(4, orders::ui::FrmAgenda::CCliente)->text() == QStringLiteral("ANA"); }));
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("O horário das 11:00 já está agendado para ANA por outra estação: escolha outro horário."));
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente FROM agenda WHERE codigo = %1").arg(f.CodigoDaLinha(4))),
              QStringLiteral("ANA"));
    Executar(QStringLiteral("UPDATE agenda SET codigo_cliente = NULL, nome_cliente = NULL, telefone = NULL WHERE codigo = %1")
                 .arg(f.CodigoDaLinha(4)));
    f.Carregar();
    // weekly up to the 24th: the 17th already holds ANA at 09:00 for this seller and is kept (No)
    orders::agenda::AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kDiaTela.addDays(7), 60, 1);
    Executar(QStringLiteral("UPDATE agenda SET codigo_cliente = 1, nome_cliente = 'ANA' WHERE data = '2026-03-17' AND hora = "
                            "'09:00'"));
    ate = QDate(2026, 3, 24);
    caixas.answer(false);
    f.Repetir(2);
    {
        const auto vistas = caixas.shown();
        ASSERT_GE(vistas.size(), 2u);
        EXPECT_TRUE(vistas[vistas.size() - 2].text.startsWith(QStringLiteral("Existe um agendamento programado na data 17/03/2026")));
        EXPECT_EQ(vistas.back().text, QStringLiteral("Agendamentos efetuados com sucesso!"));
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(to_char(data, 'DD') || ':' || nome_cliente, ' ' ORDER BY data) FROM "
                                   "agenda WHERE hora = '09:00' AND nome_cliente IS NOT NULL")),
              QStringLiteral("10:BETO 17:ANA 24:BETO"));
    ate = kDiaTela;  // not after the row's date: nothing
    f.Repetir(2);
    f.MostrarLog(2);
    ASSERT_FALSE(logVisto.empty());
    EXPECT_EQ(logVisto.front().acao, QStringLiteral("U"));  // the made slot, then the customer
    EXPECT_EQ(logVisto.front().nomeCliente, QStringLiteral("BETO"));
    EXPECT_EQ(logVisto.back().obs, QStringLiteral("REMARCADO"));
    // "Imprimir" on a row: its sheet
    QTest::mouseClick(f.grade->viewport(), Qt::LeftButton, {},
                      f.grade->visualRect(f.grade->model()->index(2, orders::ui::FrmAgenda::CImprimir)).center());
    EXPECT_EQ(fichas, std::vector<int>{f.CodigoDaLinha(2)});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Agenda de Compromissos  10/03/2026"));
    // the customer's view: every day of BETO's, with its date; "Limpar" back to the seller's day
    f.codCliente->setText(QStringLiteral("2"));
    emit f.codCliente->editingFinished();
    EXPECT_EQ(f.nomeCliente->text(), QStringLiteral("BETO"));
    ASSERT_EQ(f.grade->rowCount(), 2);
    EXPECT_FALSE(f.grade->isColumnHidden(orders::ui::FrmAgenda::CData));
    EXPECT_EQ(f.grade->item(1, orders::ui::FrmAgenda::CData)->text(), QStringLiteral("24/03/2026"));
    EXPECT_FALSE(f.data->isEnabled());
    f.limpar->click();
    EXPECT_EQ(f.grade->rowCount(), 24);
    EXPECT_TRUE(f.grade->isColumnHidden(orders::ui::FrmAgenda::CData));
    EXPECT_TRUE(f.data->isEnabled());
    // the other seller's day
    f.cbfuncionario->setCurrentIndex(1);
    EXPECT_EQ(f.grade->rowCount(), 24);
    EXPECT_TRUE(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text().isEmpty());
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    f.cbfuncionario->setCurrentIndex(0);
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        f.grab().save(QDir(pasta).filePath(QStringLiteral("agenda_dia.png")));
    }
    // the two lists, by their buttons
    QTest::mouseClick(f.tiposServicos, Qt::LeftButton);
    QTest::mouseClick(f.estudios, Qt::LeftButton);
    EXPECT_EQ(cadastros, (QStringList{QStringLiteral("TFrmCadastroTiposServicosAgenda"),
                                      QStringLiteral("TFrmCadastroStudiosAgenda")}));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// A change made in the window whose commit's answer is lost, the connection then not made again (the
// server out of reach), the server having written it: the clerk reads that whether it stands is not
// known and what to check, never the bare error; the view is not read again over the fallen
// connection (the code typed stays in its cell), and each change stands once.
TEST(TelaAgenda, ChangeWhoseOutcomeIsUnknownSaysSo)
{
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral(
        "DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda;"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo, telefone) VALUES (2, 'BETO', 'F', true, '1199998888')"));
    for (const QDate& d : {kDiaTela, kDiaTela.addDays(7)})
        orders::agenda::AbrirDia(Banco(), 1, QStringLiteral("JOAO"), d, 60, 1);
    Executar(QStringLiteral("UPDATE agenda SET codigo_cliente = 2, nome_cliente = 'BETO' WHERE data = '2026-03-10' AND hora = "
                            "'09:00'"));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmAgenda::Servicos s = ServicosDaTela();
    s.perguntarNovoHorario = [](const orders::agenda::LinhaAgenda&) {
        return std::optional<std::pair<QDate, QTime>>({kDiaTela, QTime(15, 0)});
    };
    s.perguntarAte = [] { return std::optional<QDate>(kDiaTela.addDays(7)); };
    const QString marcados = QStringLiteral("SELECT string_agg(to_char(data, 'DD') || ' ' || to_char(hora, 'HH24:MI') || ' ' || "
                                            "nome_cliente, ', ' ORDER BY data, hora) FROM agenda WHERE nome_cliente IS NOT NULL");
    const struct {
        const char* nome;
        std::function<void(orders::ui::FrmAgenda&)> acao;
        QString gravando;
        QString depois;
    } casos[] = {
        {"remarcar", [](orders::ui::FrmAgenda& f) { f.Remarcar(2); },
         QStringLiteral("o agendamento das 09:00 era remarcado para 10/03/2026 às 15:00"), QStringLiteral("10 15:00 BETO")},
        {"bloquear", [](orders::ui::FrmAgenda& f) { f.Bloquear(0); }, QStringLiteral("o horário das 07:00 era bloqueado"),
         QStringLiteral("10 07:00 HORÁRIO BLOQUEADO, 10 15:00 BETO")},
        {"digitar", [](orders::ui::FrmAgenda& f) {
             f.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
             Digitar(f.grade, 1, orders::ui::FrmAgenda::CCodigo, QStringLiteral("2"));
         }, QStringLiteral("o horário das 08:00 era alterado"), QStringLiteral("10 07:00 HORÁRIO BLOQUEADO, 10 08:00 BETO, 10 15:00 BETO")},
        {"repetir", [](orders::ui::FrmAgenda& f) { f.Repetir(8); }, QStringLiteral("o agendamento era repetido até 17/03/2026"),
         QStringLiteral("10 07:00 HORÁRIO BLOQUEADO, 10 08:00 BETO, 10 15:00 BETO, 17 15:00 BETO")},
    };
    qvrtest::ProxyCommit proxy;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        proxy.ComConexao(QStringLiteral("agenda_incerta"), [&](QSqlDatabase db) {
            orders::ui::FrmAgenda f(db, s);
            MostrarDia(f);
            caixas.clear();
            const int cortes = proxy.Cortes();
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            c.acao(f);
            // the cell's write runs once its editor has closed
            EXPECT_TRUE(EsperarAgenda([&] { return caixas.count() > 0; }));
            proxy.RecusarLigacoes(false);
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            // nothing read again over the fallen connection: the code typed stays in its cell
            if (std::string_view(c.nome) == "digitar")
                EXPECT_EQ(f.grade->item(1, orders::ui::FrmAgenda::CCodigo)->text(), QStringLiteral("2"));
        });
        ASSERT_EQ(caixas.count(), 1);
        const QString m = caixas.last().text;
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto ") + c.gravando +
                                 QStringLiteral(" e não pôde ser refeita: não se sabe se ")))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral(" Confira "))) << m.toStdString();
        EXPECT_EQ(Texto(marcados), c.depois);
    }
}

// Another station's bookings reach this open view as they commit, without a refusal here: the
// day read again at once, or, while a cell is being typed, once that cell is written (what was
// typed kept and stored).
TEST(TelaAgenda, AnotherStationsBookingIsSeenWithoutARefusal)
{
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral(
        "DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda;"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo, telefone) VALUES (2, 'BETO', 'F', true, '1199998888')"));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmAgenda::Servicos s;
    s.autor = {7, QStringLiteral("Agenda de Compromissos")};
    orders::ui::FrmAgenda f(Banco(), s);
    MostrarDia(f);
    const QString nome = QStringLiteral("agenda_vista_outra");
    {
        QSqlDatabase outra = qvrtest::openConnection(nome);
        orders::agenda::DefinirCliente(outra, f.CodigoDaLinha(3), 1, s.autor, 0);
        EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(3, orders::ui::FrmAgenda::CCliente)->text() == QStringLiteral("ANA"); }));
        // the note of 12:00 being typed while the other station books 13:00
        f.grade->setCurrentCell(5, orders::ui::FrmAgenda::CObs);
        f.grade->editItem(f.grade->item(5, orders::ui::FrmAgenda::CObs));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("trazer fotos"));
        orders::agenda::DefinirCliente(outra, f.CodigoDaLinha(6), 2, s.autor, 0);
        EXPECT_TRUE(EsperarAgenda([&] { return f.RefrescoPendente(); }));
        EXPECT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(editor->text(), QStringLiteral("trazer fotos"));
        EXPECT_TRUE(f.grade->item(6, orders::ui::FrmAgenda::CCliente)->text().isEmpty());
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(6, orders::ui::FrmAgenda::CCliente)->text() == QStringLiteral("BETO"); }));
        EXPECT_EQ(f.grade->item(5, orders::ui::FrmAgenda::CObs)->text(), QStringLiteral("TRAZER FOTOS"));
        // this station's connection lost and opened again: its new session still hears the other's bookings
        QSqlDatabase propria = Banco();
        propria.close();
        ASSERT_TRUE(propria.open());
        funcoes::ConexaoReaberta(propria);
        orders::agenda::DefinirCliente(outra, f.CodigoDaLinha(7), 1, s.autor, 0);
        EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(7, orders::ui::FrmAgenda::CCliente)->text() == QStringLiteral("ANA"); }));
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(to_char(hora, 'HH24:MI') || ' ' || COALESCE(nome_cliente, '') || ' ' || "
                                   "COALESCE(obs, ''), '; ' ORDER BY hora) FROM agenda WHERE nome_cliente IS NOT NULL OR obs IS NOT NULL")),
              QStringLiteral("10:00 ANA ; 12:00  TRAZER FOTOS; 13:00 BETO ; 14:00 ANA "));
}

// Station 1 books ANA HOSPEDE at 10:00; station 2's view, refreshed, shows her: a customer typed over
// her asks first, No (the default) keeps her and writes nothing, Yes replaces her. "Remarcado"
// gives the moved appointment the rescheduled status of the status table.
TEST(TelaAgenda, TypingOverABookingAsksFirst)
{
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral(
        "DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda;"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo, telefone) VALUES (2, 'BETO', 'F', true, '1199998888'), "
        "(3, 'ANA HOSPEDE', 'F', true, '1122223333')"));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmAgenda::Servicos s = ServicosDaTela();
    std::optional<std::pair<QDate, QTime>> novoHorario;
    s.perguntarNovoHorario = [&](const orders::agenda::LinhaAgenda&) { return novoHorario; };
    orders::ui::FrmAgenda f(Banco(), s);
    f.data->setSelectedDate(kDiaTela);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.grade->item(3, 0)->text(), QStringLiteral("10:00"));
    const QString nome = QStringLiteral("agenda_estacao_1");
    {
        QSqlDatabase estacao1 = qvrtest::openConnection(nome);
        orders::agenda::DefinirCliente(estacao1, f.CodigoDaLinha(3), 3, s.autor, 0);
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(3, orders::ui::FrmAgenda::CCliente)->text() == QStringLiteral("ANA HOSPEDE"); }));
    const auto cliente = [&] {
        return Texto(QStringLiteral("SELECT codigo_cliente || ':' || nome_cliente FROM agenda WHERE codigo = %1").arg(f.CodigoDaLinha(3)));
    };
    const QString pergunta = QStringLiteral("O horário das 10:00 está agendado para ANA HOSPEDE. Substituir?");
    // no answer scripted: the default button, Não
    Digitar(f.grade, 3, orders::ui::FrmAgenda::CCodigo, QStringLiteral("2"));
    EXPECT_TRUE(EsperarAgenda([&] { return caixas.count() > 0; }));
    EXPECT_EQ(caixas.last().text, pergunta);
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(3, orders::ui::FrmAgenda::CCodigo)->text() == QStringLiteral("3"); }));
    EXPECT_EQ(cliente(), QStringLiteral("3:ANA HOSPEDE"));
    caixas.answer(true);
    Digitar(f.grade, 3, orders::ui::FrmAgenda::CCodigo, QStringLiteral("2"));
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(3, orders::ui::FrmAgenda::CCliente)->text() == QStringLiteral("BETO"); }));
    EXPECT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.last().text, pergunta);
    EXPECT_EQ(cliente(), QStringLiteral("2:BETO"));
    // the same customer typed again is no replacement: nothing asked
    Digitar(f.grade, 3, orders::ui::FrmAgenda::CCodigo, QStringLiteral("2"));
    QTest::qWait(30);
    EXPECT_EQ(caixas.count(), 2);
    // rescheduled to 12:00: "Remarcado 1"
    novoHorario = {{kDiaTela, QTime(12, 0)}};
    f.Remarcar(3);
    EXPECT_EQ(Texto(QStringLiteral("SELECT a.nome_cliente || ':' || a.obs || ':' || s.nome FROM agenda a JOIN tab_status_agenda s "
                                   "ON s.codigo = a.codigo_status WHERE a.codigo = %1").arg(f.CodigoDaLinha(5))),
              QStringLiteral("BETO:REMARCADO:Remarcado 1"));
}

// A drop-down cell: the editor opened, the entry chosen by its text, Enter.
void Escolher(QTableWidget* g, int linha, int coluna, const QString& texto)
{
    QTest::qWait(20);  // the grid read again after the last write, as before a user's next click
    g->setCurrentCell(linha, coluna);
    g->editItem(g->item(linha, coluna));
    QComboBox* c = nullptr;
    for (QComboBox* x : g->findChildren<QComboBox*>(QStringLiteral("lista")))
        if (x->isVisible()) c = x;
    ASSERT_NE(c, nullptr);
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    QTest::keyClick(c, Qt::Key_Return);
}

TEST(TelaAgenda, DropDownsSearchesProductsAndSale)
{
    using orders::ui::FrmAgenda;
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral(
        "DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda;"
        "DELETE FROM tab_tipos_servicos_agenda; DELETE FROM tab_studios_agenda;"
        "INSERT INTO tab_tipos_servicos_agenda (codigo, nome, domingo, terca) VALUES (1, 'BOOK', true, false), "
        "(2, 'NEWBORN', false, true);"
        "INSERT INTO tab_studios_agenda (codigo, nome) VALUES (1, 'ESTUDIO A');"
        "DELETE FROM parceiros WHERE codigo = 5; INSERT INTO parceiros (codigo, nome) VALUES (5, 'FOTO PARC');"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo, telefone, nome_dependente1, nascimento_dependente1) "
        "VALUES (2, 'BETO', 'F', true, '1199998888', 'LIA', '2015-05-05');"
        "UPDATE produtos SET tipo = 'P', preco_vista = 10 WHERE codigo = 101; UPDATE servicos SET valor = 150 WHERE codigo = 1"));
    platform::ScriptedMessageBox caixas;
    FrmAgenda::Servicos s;
    s.autor = {7, QStringLiteral("Agenda de Compromissos")};
    std::vector<int> produtosDe, vendasDe;
    QStringList cadastros;
    s.pesquisarCliente = [] { return std::optional<int>(2); };
    s.pesquisarParceiro = [] { return std::optional<int>(5); };
    s.abrirProdutos = [&](int c) { produtosDe.push_back(c); };
    s.iniciarVenda = [&](int c) {
        vendasDe.push_back(c);
        return true;
    };
    s.abrirCadastro = [&](const QString& classe, const QString&) { cadastros << classe; };
    FrmAgenda f(Banco(), s);
    f.data->setSelectedDate(kDiaTela);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const int codigo = f.CodigoDaLinha(3);
    ASSERT_GT(codigo, 0);
    const auto campo = [&](const char* coluna) {
        return Texto(QStringLiteral("SELECT COALESCE(%1::text, '-') FROM agenda WHERE codigo = %2").arg(QLatin1String(coluna)).arg(codigo));
    };
    // F6 on the codes: the customer's and partner's look-ups; F7 the customer registry
    f.grade->setFocus();
    f.grade->setCurrentCell(3, FrmAgenda::CCodigo);
    QTest::keyClick(f.grade, Qt::Key_F6);
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(3, FrmAgenda::CCliente)->text() == QStringLiteral("BETO"); }));
    f.grade->setCurrentCell(3, FrmAgenda::CCodigo);
    QTest::keyClick(f.grade, Qt::Key_F7);
    EXPECT_EQ(cadastros, QStringList{QStringLiteral("TFrmCadastroClientes")});
    f.grade->setCurrentCell(3, FrmAgenda::CCodParceiro);
    QTest::keyClick(f.grade, Qt::Key_F6);
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(3, FrmAgenda::CParceiro)->text() == QStringLiteral("FOTO PARC"); }));
    // the drop-downs: the day's types only, studios, statuses, the customer's models
    std::vector<QString> tipos;
    for (const auto& [c, n] : f.Opcoes(3, FrmAgenda::CTipo)) tipos.push_back(n);
    EXPECT_EQ(tipos, std::vector<QString>{QStringLiteral("BOOK")});
    // each choice written, then the grid read again with its name
    const auto texto = [&](int coluna, const QString& t) {
        return EsperarAgenda([&] { return f.grade->rowCount() > 3 && f.grade->item(3, coluna)->text() == t; });
    };
    Escolher(f.grade, 3, FrmAgenda::CTipo, QStringLiteral("BOOK"));
    EXPECT_TRUE(texto(FrmAgenda::CTipo, QStringLiteral("BOOK")));
    EXPECT_EQ(campo("codigo_tipo_servico"), QStringLiteral("1"));
    Escolher(f.grade, 3, FrmAgenda::CEstudio, QStringLiteral("ESTUDIO A"));
    EXPECT_TRUE(texto(FrmAgenda::CEstudio, QStringLiteral("ESTUDIO A")));
    EXPECT_EQ(campo("codigo_studio"), QStringLiteral("1"));
    EXPECT_EQ(f.grade->item(3, FrmAgenda::CHora)->background().color(), QColor(0x00, 0x80, 0x80));
    Escolher(f.grade, 3, FrmAgenda::CStatus, QStringLiteral("Fotografado"));
    EXPECT_TRUE(texto(FrmAgenda::CStatus, QStringLiteral("Fotografado")));
    EXPECT_EQ(campo("codigo_status"), QStringLiteral("8"));
    // a model without a birth date: said, none booked; the dependent with one: booked
    Escolher(f.grade, 3, FrmAgenda::CModelo, QStringLiteral("BETO"));
    EXPECT_TRUE(EsperarAgenda([&] {
        return caixas.count() > 0 && caixas.last().text.startsWith(QStringLiteral("Este modelo  não possui data de  nascimento"));
    }));
    QTest::qWait(50);
    EXPECT_EQ(campo("nome_modelo"), QStringLiteral("-"));
    Escolher(f.grade, 3, FrmAgenda::CModelo, QStringLiteral("LIA"));
    EXPECT_TRUE(texto(FrmAgenda::CModelo, QStringLiteral("LIA")));
    EXPECT_EQ(campo("nome_modelo"), QStringLiteral("LIA"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM tab_agenda_audit WHERE codigo = %1").arg(codigo)).toInt() >= 6, true);
    // the row's buttons
    QTest::mouseClick(f.grade->viewport(), Qt::LeftButton, {},
                      f.grade->visualRect(f.grade->model()->index(3, FrmAgenda::CProdServ)).center());
    QTest::mouseClick(f.grade->viewport(), Qt::LeftButton, {},
                      f.grade->visualRect(f.grade->model()->index(3, FrmAgenda::CVenda)).center());
    EXPECT_EQ(produtosDe, std::vector<int>{codigo});
    EXPECT_EQ(vendasDe, std::vector<int>{codigo});
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        f.grab().save(QDir(pasta).filePath(QStringLiteral("agenda_listas.png")));
    }

    // the appointment's lines: F2 on each page, codes and whole quantities typed
    orders::ui::FrmProdutosAgenda p(Banco(), codigo, 1);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    QTest::keyClick(&p, Qt::Key_F2);
    QWidget* e = QApplication::focusWidget();
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, QStringLiteral("999999"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(EsperarAgenda([&] { return caixas.last().text == QStringLiteral("Produto não encontrado"); }));
    // the refused code's cell is open again for another try
    EXPECT_TRUE(EsperarAgenda([&] {
        QWidget* w = QApplication::focusWidget();
        return qobject_cast<QLineEdit*>(w) && p.produtos->isAncestorOf(w);
    }));
    e = QApplication::focusWidget();
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, QStringLiteral("101"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(EsperarAgenda([&] { return p.produtos->rowCount() == 1 && !p.produtos->item(0, 1)->text().isEmpty(); }));
    Digitar(p.produtos, 0, orders::ui::FrmProdutosAgenda::PQtd, QStringLiteral("1,5"));
    EXPECT_TRUE(EsperarAgenda([&] { return p.produtos->item(0, orders::ui::FrmProdutosAgenda::PQtd)->text() == QStringLiteral("1"); }));
    Digitar(p.produtos, 0, orders::ui::FrmProdutosAgenda::PQtd, QStringLiteral("3"));
    EXPECT_TRUE(EsperarAgenda(
        [&] { return p.produtos->item(0, orders::ui::FrmProdutosAgenda::PValorTotal)->text() == QStringLiteral("30,00"); }));
    p.paginas->setCurrentWidget(p.servicos);
    QTest::keyClick(&p, Qt::Key_F2);
    e = QApplication::focusWidget();
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e, QStringLiteral("1"));
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_TRUE(EsperarAgenda(
        [&] { return p.servicos->rowCount() == 1 && p.servicos->item(0, orders::ui::FrmProdutosAgenda::SValorTotal)->text() == QStringLiteral("150,00"); }));
    if (!pasta.isEmpty()) p.grab().save(QDir(pasta).filePath(QStringLiteral("agenda_produtos.png")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT (SELECT string_agg(codigo_produto || ':' || qtd || ':' || valor_total, ',') FROM "
                                   "tab_produtos_agenda WHERE codigo_agenda = %1) || ' ' || (SELECT string_agg(codigo_servico "
                                   "|| ':' || qtd || ':' || valor_total, ',') FROM tab_servicos_agenda WHERE codigo_agenda = %1)")
                        .arg(codigo)),
              QStringLiteral("101:3:30.00 1:1.00:150.00"));
    // F3 deletes the current line of the visible page
    p.servicos->setCurrentCell(0, 0);
    QTest::keyClick(&p, Qt::Key_F3);
    EXPECT_EQ(p.servicos->rowCount(), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM tab_servicos_agenda")), QStringLiteral("0"));
    // a code typed into a line another station deleted meanwhile: said as such, and no cell of the
    // line now in its row is opened for the clerk's next keys
    p.paginas->setCurrentWidget(p.produtos);
    Executar(QStringLiteral("DELETE FROM tab_produtos_agenda"));
    orders::agenda::ProdutosAgenda linhas(Banco(), codigo, 1);
    const int primeira = linhas.NovoProduto();
    linhas.NovoProduto();
    p.Mostrar();
    ASSERT_EQ(p.produtos->rowCount(), 2);
    Executar(QStringLiteral("DELETE FROM tab_produtos_agenda WHERE pk = %1").arg(primeira));
    Digitar(p.produtos, 0, orders::ui::FrmProdutosAgenda::PCodigo, QStringLiteral("101"));
    EXPECT_TRUE(EsperarAgenda([&] { return p.produtos->rowCount() == 1; }));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A linha do agendamento não existe mais"))) << caixas.last().text.toStdString();
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()) && p.produtos->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(codigo_produto, 0) FROM tab_produtos_agenda")), QStringLiteral("0"));
}

// The block asked from what the view shows: another station blocked a slot this view still shows
// free, and blocking it here leaves it blocked instead of lifting the mark; a slot it booked
// meanwhile is not blocked over its booking, and the view says who holds it.
TEST(TelaAgenda, BlockFromAViewNotReadAgainUndoesNothing)
{
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral("DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda;"));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmAgenda::Servicos s;
    s.autor = {7, QStringLiteral("Agenda de Compromissos")};
    orders::ui::FrmAgenda f(Banco(), s);
    MostrarDia(f);
    const int doze = f.CodigoDaLinha(5), treze = f.CodigoDaLinha(6);
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("agenda_bloqueio_outra"));
    orders::agenda::AlternarBloqueio(outra, doze, s.autor);
    f.Bloquear(5);
    EXPECT_EQ(orders::agenda::Linha(Banco(), doze)->nomeCliente, orders::agenda::kBloqueado);
    orders::agenda::DefinirCliente(outra, treze, 1, s.autor, 0);
    f.Bloquear(6);
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || ':' || nome_cliente FROM agenda WHERE codigo = %1").arg(treze)),
              QStringLiteral("1:ANA"));
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("O horário das 13:00 já está agendado para ANA por outra estação: escolha outro horário."));
    EXPECT_EQ(f.grade->item(6, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("ANA"));
}

// Digits typed into the calendar (found by the keyboard monkey: "8609910590927" and Enter) make a day
// of a year the database takes, whatever they are: never a day past 9999, whose date the server
// refuses in English.
TEST(TelaAgenda, DigitosNoCalendarioFicamNosDiasQueOBancoAceita)
{
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral("DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda"));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmAgenda f(Banco(), ServicosDaTela());
    MostrarDia(f);
    auto* vista = f.data->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(vista, nullptr);
    for (const char* digitos : {"8609910590927", "00000000", "31129999", "01010001"}) {
        SCOPED_TRACE(digitos);
        f.activateWindow();
        vista->setFocus();
        QTest::keyClicks(vista, QString::fromLatin1(digitos));
        QTest::keyClick(vista, Qt::Key_Return);
        QTest::qWait(20);
        const QDate d = f.data->selectedDate();
        EXPECT_TRUE(d.year() >= 1900 && d.year() <= 9999) << d.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        EXPECT_EQ(caixas.count(), 0) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
        EXPECT_EQ(f.grade->rowCount(), 24);
        caixas.clear();
    }
}

}  // namespace teste_frm_agenda
