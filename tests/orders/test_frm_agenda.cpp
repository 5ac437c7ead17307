// The agenda window offscreen against the migrated database: the seller's day made on opening, the
// customer typed by code in the grid, a bad status refused with nothing lost, the block mark and its
// colour, the rescheduled mark, the weekly repetition asking before it replaces, the row's log, Esc.
#include "orders/agenda/agenda.h"
#include "orders/apoio_orders.h"
#include "orders/ui/frm_agenda.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_frm_agenda {

using namespace qvrtest::orders;

const QDate kDiaTela(2026, 3, 10);

template <typename F>
bool EsperarAgenda(F cond)
{
    for (int i = 0; i < 200 && !cond(); ++i) QTest::qWait(10);
    return cond();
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
    orders::ui::FrmAgenda::Servicos s;
    s.intervalo = 60;
    s.repeticoes = 1;
    s.autor = {7, QStringLiteral("Agenda de Compromissos")};
    s.perguntarAte = [&]() -> std::optional<QDate> { return ate; };
    s.mostrarLog = [&](const std::vector<orders::agenda::LinhaLog>& l) { logVisto = l; };
    QStringList cadastros;
    s.abrirCadastro = [&](const QString& classe, const QString&) { cadastros << classe; };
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
    // a status that is not a number: said, the row as it was
    Digitar(f.grade, 2, orders::ui::FrmAgenda::CStatus, QStringLiteral("x"));
    EXPECT_TRUE(EsperarAgenda([&] { return caixas.count() > 0; }));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Status inválido: digite o código do status."));
    EXPECT_TRUE(EsperarAgenda([&] { return f.grade->item(2, orders::ui::FrmAgenda::CStatus)->text().isEmpty(); }));
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("BETO"));
    // the block mark and its colour; a booked slot is not blocked over its customer
    f.Bloquear(0);
    EXPECT_EQ(f.grade->item(0, orders::ui::FrmAgenda::CCliente)->text(), orders::agenda::kBloqueado);
    EXPECT_EQ(f.grade->item(0, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    f.Bloquear(2);
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CCliente)->text(), QStringLiteral("BETO"));
    f.Remarcar(2);
    EXPECT_EQ(f.grade->item(2, orders::ui::FrmAgenda::CObs)->text(), QStringLiteral("REMARCADO"));
    // weekly up to the 24th: the 17th already holds ANA at 09:00 for this seller and is kept (No)
    orders::agenda::AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kDiaTela.addDays(7), 60, 1);
    Executar(QStringLiteral("UPDATE agenda SET codigo_cliente = 1, nome_cliente = 'ANA' WHERE data = '2026-03-17' AND hora = "
                            "'09:00'"));
    ate = QDate(2026, 3, 24);
    caixas.answer(false);
    f.Repetir(2);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Existe um agendamento programado na data 17/03/2026")));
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

}  // namespace teste_frm_agenda
