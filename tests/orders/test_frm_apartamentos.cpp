// The rooms map and the stay window offscreen against the migrated database: one button per room
// row, a room reserved for today marked; the guest, receptionist, dates and lodging service written
// with nights and totals after each, the consumption typed in the grid, the advance, the closing
// rule on Esc and Alt+P to payment.
#include "cash/funcoes_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/hotel/apartamentos.h"
#include "orders/hotel/reservas.h"
#include "orders/ui/frm_apartamentos.h"
#include "orders/ui/frm_reservas.h"
#include "platform/messagebox.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/editor_valor.h"
#include "support/caixas_vistas.h"
#include "support/teclas_atras.h"
#include "support/testdb.h"

#include <QTimeEdit>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace teste_frm_apartamentos {

using namespace orders::hotel;
using namespace qvrtest::orders;

const QDate kHojeQuartos(2026, 3, 10);

template <typename F>
bool EsperarQuartos(F cond)
{
    for (int i = 0; i < 200 && !cond(); ++i) QTest::qWait(10);
    return cond();
}

void Capturar(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

TEST(TelaQuartos, MapAndStayByKeys)
{
    PrepararPrograma();
    PrepararBase();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeQuartos, QTime(14, 0)); });
    Executar(QStringLiteral(
        "DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM caimov1; DELETE FROM caixa;"
        "UPDATE produtos SET preco_vista = 10, custo = 4; UPDATE servicos SET valor = 150 WHERE codigo = 1;"
        "UPDATE parametros_venda SET permitir_produto_sem_estoque = 'S';"
        "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1)"));
    const int suite = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    const int luxo = CadastrarApartamento(Banco(), QStringLiteral("LUXO"), {});
    PedidoReserva p;
    p.apartamento = luxo;
    p.cliente = 1;
    p.nomeCliente = QStringLiteral("ANA");
    p.de = kHojeQuartos;
    p.ate = kHojeQuartos.addDays(2);
    Reservar(Banco(), p, 1);
    platform::ScriptedMessageBox caixas;

    std::vector<int> abertos;
    orders::ui::FrmApartamentos::Servicos sm;
    sm.hoje = [] { return kHojeQuartos; };
    sm.abrirEstadia = [&](int n) {
        abertos.push_back(n);
        return false;
    };
    orders::ui::FrmApartamentos mapa(Banco(), sm);
    mapa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mapa));
    ASSERT_NE(mapa.Botao(suite), nullptr);
    EXPECT_EQ(mapa.Botao(suite)->text(), QStringLiteral("%1 - SUITE").arg(suite));
    EXPECT_EQ(mapa.StatusMostrado(suite), kLivre);
    EXPECT_EQ(mapa.StatusMostrado(luxo), kReservado);
    Capturar(&mapa, "hotel_mapa");
    QTest::mouseClick(mapa.Botao(suite), Qt::LeftButton);
    EXPECT_EQ(abertos, std::vector<int>{suite});
    QTest::keyClick(&mapa, Qt::Key_Escape);
    EXPECT_FALSE(mapa.isVisible());

    orders::ui::FrmEstadia::Servicos se;
    se.hoje = [] { return kHojeQuartos; };
    se.pesquisarProduto = [](QWidget*) { return std::optional<QString>(QStringLiteral("101")); };
    QStringList pesquisas;
    se.pesquisarCliente = [&] {
        pesquisas << QStringLiteral("cliente");
        return std::optional<QString>(QStringLiteral("1"));
    };
    se.pesquisarServico = [&] {
        pesquisas << QStringLiteral("servico");
        return std::optional<QString>(QStringLiteral("1"));
    };
    orders::ui::FrmEstadia f(Banco(), suite, se);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Escrever(f.codigoCliente, QStringLiteral("99"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Hospede não encontrado!"));
    EXPECT_TRUE(f.codigoCliente->text().isEmpty());
    // F6 on the guest's and on the service's code: the chosen code through the code's own step
    f.codigoCliente->setFocus();
    QTest::keyClick(f.codigoCliente, Qt::Key_F6);
    EXPECT_EQ(f.nomeCliente->text(), QStringLiteral("ANA"));
    f.codigoServico->setFocus();
    QTest::keyClick(f.codigoServico, Qt::Key_F6);
    EXPECT_EQ(f.diarias->text(), QStringLiteral("1"));
    EXPECT_EQ(pesquisas, QStringList({QStringLiteral("cliente"), QStringLiteral("servico")}));
    // a walk-in: checked in at the hour the guest was typed, not at midnight
    EXPECT_EQ(f.horaEntrada->time(), QTime(14, 0));
    EXPECT_EQ(Texto(QStringLiteral("SELECT to_char(hora_entrada, 'HH24:MI') FROM apartamentos1 WHERE numero = %1").arg(suite)),
              QStringLiteral("14:00"));
    // the check-in time
    f.horaEntrada->setTime(QTime(14, 30));
    emit f.horaEntrada->editingFinished();
    EXPECT_EQ(Texto(QStringLiteral("SELECT to_char(hora_entrada, 'HH24:MI') FROM apartamentos1 WHERE numero = %1").arg(suite)),
              QStringLiteral("14:30"));
    EXPECT_EQ(QStringList({mapa.windowTitle(), f.windowTitle()}),
              QStringList({QStringLiteral("Controle de Apartamentos"), QStringLiteral("Inclusão de Produtos no Apartamento")}));
    EXPECT_EQ(f.total->text(), QStringLiteral("150,00"));
    f.saida->setDate(kHojeQuartos.addDays(3));
    emit f.saida->editingFinished();
    EXPECT_EQ(f.diarias->text(), QStringLiteral("3"));
    EXPECT_EQ(f.total->text(), QStringLiteral("450,00"));
    // a check-out before the check-in: said, the stay as it was
    f.saida->setDate(kHojeQuartos.addDays(-1));
    emit f.saida->editingFinished();
    EXPECT_EQ(caixas.last().text, QStringLiteral("A data de Check-out deve ser posterior à de Check-in, verifique!"));
    EXPECT_EQ(f.saida->date(), kHojeQuartos.addDays(3));
    // the consumption
    QTest::keyClick(&f, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("3*101"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(EsperarQuartos([&] { return f.total->text() == QStringLiteral("480,00"); })) << f.total->text().toStdString();
    // F6 in a new line's editor: the product of the search; F3 takes the line away again (asked once)
    QTest::keyClick(&f, Qt::Key_F2);
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_F6);
    EXPECT_TRUE(EsperarQuartos([&] { return f.total->text() == QStringLiteral("490,00"); })) << f.total->text().toStdString();
    const int perguntas = caixas.count();
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_TRUE(EsperarQuartos([&] { return f.total->text() == QStringLiteral("480,00"); })) << f.total->text().toStdString();
    EXPECT_EQ(caixas.count(), perguntas + 1);
    // the advance into the open register: its amount and its form typed on the window, by its button
    f.adiantamento->setFocus();
    QTest::keyClicks(f.adiantamento, QStringLiteral("50"));
    f.formaPagto->button(2)->click();
    f.registrarAdiantamento->click();
    EXPECT_EQ(f.credito->text(), QStringLiteral("50,00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT operacao || ':' || cartao || ':' || COALESCE(dinheiro, 0) FROM caimov1 ORDER BY lancamento "
                                   "DESC LIMIT 1")),
              QStringLiteral("A:50.00:0.00"));
    // no receptionist: Esc and Alt+P refused
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Garçom não foi informado, selecione para continuar!"));
    f.recepcionista->setCurrentIndex(f.recepcionista->findText(QStringLiteral("JOAO")));
    emit f.recepcionista->activated(f.recepcionista->currentIndex());
    Capturar(&f, "hotel_estadia");
    QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(f.Pagar());
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || ':' || diarias || ':' || total || ':' || credito_cliente FROM "
                                   "apartamentos1 WHERE numero = %1")
                        .arg(suite)),
              QStringLiteral("1:3:480.00:50.00"));
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

TEST(TelaQuartos, ReservationCalendarDialogAndTransfer)
{
    PrepararPrograma();
    PrepararBase();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeQuartos, QTime(14, 0)); });
    Executar(QStringLiteral(
        "DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM caimov1; DELETE FROM caixa;"
        "UPDATE clientes SET credito_compra = 0;"
        "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1)"));
    const int a = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    const int b = CadastrarApartamento(Banco(), QStringLiteral("LUXO"), {});
    const int c = CadastrarApartamento(Banco(), QStringLiteral("SIMPLES"), {});
    Executar(QStringLiteral("UPDATE apartamentos1 SET status = 1, data_entrada = '2026-03-10', data_saida = '2026-03-12', "
                            "codigo_cliente = 1, nome_cliente = 'ANA', credito_cliente = 20 WHERE numero = %1")
                 .arg(a));
    platform::ScriptedMessageBox caixas;

    using orders::ui::FrmReservaApartamento;
    std::function<void(FrmReservaApartamento&)> noDialogo;
    std::vector<int> estadias;
    orders::ui::FrmControleReservas::Servicos s;
    s.hoje = [] { return kHojeQuartos; };
    s.abrirReserva = [&](const QuartoCalendario& q, const QDate& noite) {
        FrmReservaApartamento d(Banco(), q, noite, {});
        d.show();
        if (noDialogo) noDialogo(d);
    };
    s.abrirEstadia = [&](int n) {
        estadias.push_back(n);
        return false;
    };
    orders::ui::FrmControleReservas cal(Banco(), s);
    cal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cal));
    // yesterday to nine days ahead, one row per room by number
    EXPECT_EQ(cal.de->date(), kHojeQuartos.addDays(-1));
    ASSERT_EQ(cal.grade->columnCount(), 11);
    ASSERT_EQ(cal.grade->rowCount(), 3);
    EXPECT_EQ(cal.grade->horizontalHeaderItem(1)->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(cal.grade->verticalHeaderItem(1)->text(), QStringLiteral("%1 - LUXO").arg(b));
    EXPECT_EQ(cal.Pintado(0, 1), Pintura::Ocupado);
    EXPECT_EQ(cal.Pintado(0, 2), Pintura::Ocupado);
    EXPECT_EQ(cal.Pintado(0, 3), Pintura::Livre);  // the check-out day

    const auto clicar = [&](int linha, int coluna) {
        const QRect r = cal.grade->visualRect(cal.grade->model()->index(linha, coluna));
        QTest::mouseClick(cal.grade->viewport(), Qt::LeftButton, {}, r.center());
    };
    // LUXO from the 10th to the 13th with an advance by card: bad code, no guest, then reserved
    noDialogo = [&](FrmReservaApartamento& d) {
        EXPECT_EQ(d.de->date(), kHojeQuartos);
        EXPECT_EQ(d.ate->date(), kHojeQuartos.addDays(1));
        EXPECT_FALSE(d.excluir->isVisible());
        QTest::mouseClick(d.confirmar, Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o Hospede que deseja Reservar o apartamento!"));
        Escrever(d.codigoCliente, QStringLiteral("99"));
        EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
        Escrever(d.codigoCliente, QStringLiteral("1"));
        EXPECT_EQ(d.nomeCliente->text(), QStringLiteral("ANA"));
        d.ate->setDate(kHojeQuartos.addDays(3));
        d.adiantamento->setText(QStringLiteral("30"));
        d.cartao->setChecked(true);
        Capturar(&d, "hotel_reserva");
        QTest::mouseClick(d.confirmar, Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Reserva Efetuada com Sucesso!"));
        EXPECT_FALSE(d.isVisible());
    };
    clicar(1, 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) || ':' || min(reservado) || ':' || max(reservado) FROM reservas WHERE "
                                   "numero_apartamento = %1 AND data_saida = '2026-03-13'")
                        .arg(b)),
              QStringLiteral("3:2026-03-10:2026-03-12"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT operacao || ':' || cartao || ':' || numero FROM caimov1")), QStringLiteral("U:30.00:1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = 1")), QStringLiteral("30"));
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(cal.Pintado(1, col), Pintura::Reservado) << col;
    EXPECT_EQ(cal.Pintado(1, 4), Pintura::Livre);
    Capturar(&cal, "hotel_calendario");

    // a period over a reserved night: refused, nothing written
    noDialogo = [&](FrmReservaApartamento& d) {
        Escrever(d.codigoCliente, QStringLiteral("1"));
        d.ate->setDate(kHojeQuartos.addDays(1));
        QTest::mouseClick(d.confirmar, Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, kMsgReservaExiste);
        EXPECT_TRUE(d.isVisible());
    };
    clicar(1, 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM reservas")), QStringLiteral("3"));
    // the check-out day of the occupied room shows the stay, nothing to confirm
    noDialogo = [&](FrmReservaApartamento& d) {
        EXPECT_EQ(d.de->date(), kHojeQuartos);
        EXPECT_EQ(d.ate->date(), kHojeQuartos.addDays(2));
        EXPECT_EQ(d.nomeCliente->text(), QStringLiteral("ANA"));
        EXPECT_EQ(d.adiantamento->text(), QStringLiteral("20,00"));
        EXPECT_FALSE(d.confirmar->isEnabled());
        EXPECT_FALSE(d.excluir->isVisible());
    };
    clicar(0, 3);
    // a reserved night: cancelled, the advance returned when the desk says so
    caixas.answer(true);
    caixas.answer(true);
    noDialogo = [&](FrmReservaApartamento& d) {
        EXPECT_TRUE(d.excluir->isVisible());
        EXPECT_FALSE(d.confirmar->isVisible());
        EXPECT_EQ(d.de->date(), kHojeQuartos);
        EXPECT_EQ(d.ate->date(), kHojeQuartos.addDays(3));
        QTest::mouseClick(d.excluir, Qt::LeftButton);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Reserva Cancelada com Sucesso!"));
    };
    clicar(1, 2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM reservas")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = 1")), QStringLiteral("0"));
    EXPECT_EQ(cal.Pintado(1, 2), Pintura::Livre);
    // a room's title opens its stay
    QHeaderView* titulos = cal.grade->verticalHeader();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(10, titulos->sectionViewportPosition(2) + 10));
    EXPECT_EQ(estadias, std::vector<int>{c});
    QTest::keyClick(&cal, Qt::Key_Escape);
    EXPECT_FALSE(cal.isVisible());

    // the occupied stay moves to a free room by F8
    orders::ui::FrmEstadia::Servicos se;
    se.hoje = [] { return kHojeQuartos; };
    std::vector<QString> destinos;
    se.transferir = [&](int origem) {
        orders::ui::FrmTransferenciaApartamento t(Banco(), origem);
        t.show();
        for (int i = 0; i < t.destino->count(); ++i) destinos.push_back(t.destino->itemText(i));
        t.destino->setCurrentIndex(t.destino->findData(c));
        Capturar(&t, "hotel_transferencia");
        caixas.answer(true);
        t.Transferir();
        return t.Destino();
    };
    orders::ui::FrmEstadia f(Banco(), a, se);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_F8);
    EXPECT_EQ(destinos, (std::vector<QString>{QStringLiteral("%1 - LUXO").arg(b), QStringLiteral("%1 - SIMPLES").arg(c)}));
    EXPECT_EQ(f.TransferidoPara(), c);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero || ':' || COALESCE(status, 0) || ':' || COALESCE(codigo_cliente, 0), "
                                   "',' ORDER BY numero) FROM apartamentos1")),
              QStringLiteral("%1:0:0,%2:0:0,%3:1:1").arg(a).arg(b).arg(c));
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

// The day of the stays' windows: the program and its base ready, the clock at 14:00 of that day, no
// stay nor reservation left from another test, then `mais`.
void DiaDosQuartos(const QString& mais)
{
    PrepararPrograma();
    PrepararBase();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeQuartos, QTime(14, 0)); });
    Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1;") + mais);
}

// A window shown and made the active one, as the receptionist has it in front when typing.
void MostrarAtiva(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace teste_frm_apartamentos

namespace teste_frm_apartamentos {

// F8 of a stay opens the transfer: the arrow typed right behind the key picks the next free room
// in its list instead of being dropped.
TEST(TelaQuartos, TransferChoiceTypedBehindF8)
{
    PrepararPrograma();
    PrepararBase();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeQuartos, QTime(14, 0)); });
    Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1"));
    const int a = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    CadastrarApartamento(Banco(), QStringLiteral("LUXO"), {});
    CadastrarApartamento(Banco(), QStringLiteral("SIMPLES"), {});
    Executar(QStringLiteral("UPDATE apartamentos1 SET status = 1, data_entrada = '2026-03-10', data_saida = '2026-03-12', "
                            "codigo_cliente = 1, nome_cliente = 'ANA' WHERE numero = %1")
                 .arg(a));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmEstadia::Servicos se;
    se.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmEstadia f(Banco(), a, se);
    MostrarAtiva(f);
    int escolhido = -1;
    qvrtest::TeclasAtras(&f, {Qt::Key_Down}, [&](QDialog& d) {
        if (auto* t = qobject_cast<orders::ui::FrmTransferenciaApartamento*>(&d)) escolhido = t->destino->currentIndex();
    });
    QTest::keyClick(&f, Qt::Key_F8);
    EXPECT_EQ(escolhido, 1);
    EXPECT_EQ(f.TransferidoPara(), 0);
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

// The room's stay window opened from the map by the room's key takes the client's code typed right
// behind it.
TEST(TelaQuartos, CodigoDigitadoAtrasDoQuartoChegaAEstadia)
{
    PrepararPrograma();
    PrepararBase();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeQuartos, QTime(14, 0)); });
    Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1"));
    const int a = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    platform::ScriptedMessageBox caixas;
    orders::ui::RegistrarFormularioApartamentos([] { return Banco(); }, 1);
    shell::Aberta aberta = shell::Formularios().Criar(QStringLiteral("TFrmControleApartamentos"));
    std::unique_ptr<QWidget> mapa(aberta.widget);
    auto* m = qobject_cast<orders::ui::FrmApartamentos*>(mapa.get());
    ASSERT_NE(m, nullptr);
    m->resize(800, 500);
    m->show();
    QApplication::setActiveWindow(m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    ASSERT_NE(m->Botao(a), nullptr);
    m->Botao(a)->setFocus();
    QString codigo;
    qvrtest::TeclasAtras(m, {Qt::Key_1}, [&](QDialog& d) {
        if (auto* e = qobject_cast<orders::ui::FrmEstadia*>(&d)) codigo = e->codigoCliente->text();
    });
    QTest::keyClick(m->Botao(a), Qt::Key_Space);
    EXPECT_EQ(codigo, QStringLiteral("1"));
    m->hide();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

// The reservation opened by a night of the calendar takes the arrow typed right behind it in its
// first date.
TEST(TelaQuartos, SetaDigitadaAtrasDaNoiteChegaAReserva)
{
    PrepararPrograma();
    PrepararBase();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeQuartos, QTime(14, 0)); });
    Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1"));
    CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmControleReservas::Servicos s;
    s.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmControleReservas calendario(Banco(), s);
    calendario.resize(900, 400);
    calendario.show();
    QApplication::setActiveWindow(&calendario);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calendario));
    QDate de;
    qvrtest::TeclasAtras(&calendario, {Qt::Key_Up}, [&](QDialog& d) {
        if (auto* r = qobject_cast<orders::ui::FrmReservaApartamento*>(&d)) de = r->de->date();
    });
    calendario.ClicarNoite(0, 1);  // the calendar opens on the day before today: tonight
    EXPECT_EQ(de, kHojeQuartos.addDays(1)) << qPrintable(de.toString(Qt::ISODate));
    calendario.hide();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

// "Até" typed before "De" in the calendar and the focus moved on: the period is refused once, in a real
// box; the box taking the focus and giving it back, or the focus going through the date again with
// the period unchanged, does not tell it again.
TEST(TelaQuartos, PeriodoRecusadoNoCalendarioEAvisadoUmaVez)
{
    PrepararPrograma();
    PrepararBase();
    orders::ui::FrmControleReservas::Servicos s;
    s.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmControleReservas cal(Banco(), s);
    cal.resize(900, 400);
    cal.show();
    QApplication::setActiveWindow(&cal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cal));
    qvrtest::CaixasVistas caixas;
    cal.ate->setFocus();
    cal.ate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(cal.ate, QStringLiteral("01032026"));
    ASSERT_EQ(cal.ate->date(), QDate(2026, 3, 1));
    QTest::keyClick(cal.ate, Qt::Key_Tab);
    QTest::qWait(600);
    cal.ate->setFocus();
    QTest::keyClick(cal.ate, Qt::Key_Tab);
    QTest::qWait(300);
    ASSERT_TRUE(caixas.Respondidas());
    EXPECT_EQ(caixas.vistas.mid(0, 3), QStringList{QStringLiteral("A data \"Até\" deve ser igual ou posterior à data \"De\".")})
        << caixas.vistas.size() << " caixas";
    // the period set right is drawn
    cal.ate->setFocus();
    cal.ate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(cal.ate, QStringLiteral("12032026"));
    QTest::keyClick(cal.ate, Qt::Key_Tab);
    EXPECT_EQ(cal.grade->columnCount(), 4);
    cal.hide();
}

// The reservation's dates typed as digits, day by day; "Reservado" one colour on the map and in the
// calendar's legend.
TEST(TelaQuartos, ReservationDatesTypedAndOneColourForReserved)
{
    PrepararPrograma();
    PrepararBase();
    Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1;"));
    const int n = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    const QuartoCalendario quarto{n, QStringLiteral("SUITE"), kLivre, {}, {}};
    orders::ui::FrmReservaApartamento d(Banco(), quarto, kHojeQuartos, {});
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.ate->setFocus();
    d.ate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d.ate, QStringLiteral("13032026"));
    EXPECT_EQ(d.ate->date(), QDate(2026, 3, 13));
    d.de->setFocus();
    d.de->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d.de, QStringLiteral("11/03/2026"));
    EXPECT_EQ(d.de->date(), QDate(2026, 3, 11));
    // as the desk does it: a click into the day (the cursor between its digits), then the date typed
    auto* texto = d.ate->findChild<QLineEdit*>();
    ASSERT_NE(texto, nullptr);
    const int x = texto->fontMetrics().horizontalAdvance(QStringLiteral("1")) + 2;
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, texto->height() / 2));
    QTest::keyClicks(texto, QStringLiteral("14032026"));
    EXPECT_EQ(d.ate->date(), QDate(2026, 3, 14));

    // reserved for today: the map marks it
    Executar(QStringLiteral("INSERT INTO reservas (numero_apartamento, reservado, data_entrada, data_saida) VALUES (%1, "
                            "'2026-03-10', '2026-03-10', '2026-03-11')")
                 .arg(n));
    orders::ui::FrmApartamentos::Servicos sm;
    sm.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmApartamentos mapa(Banco(), sm);
    mapa.Atualizar();
    ASSERT_NE(mapa.Botao(n), nullptr);
    const QColor noMapa = mapa.Botao(n)->icon().pixmap(96, 96).toImage().pixelColor(20, 20);
    orders::ui::FrmControleReservas::Servicos sc;
    sc.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmControleReservas cal(Banco(), sc);
    QString legenda;
    for (QLabel* l : cal.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Reservado")) legenda = l->styleSheet();
    EXPECT_EQ(noMapa.name(), orders::ui::CorEstadoQuarto(kReservado).name());
    EXPECT_EQ(legenda, QStringLiteral("color: %1;").arg(noMapa.name()));
}

// The reservation typed by keys alone: dates typed whole after Tab, the advance typed with the
// buttons' Alt keys around it (never typed into it), Alt+C confirming and closing the dialog.
TEST(TelaQuartos, ReservationByKeysWithAltKeys)
{
    PrepararPrograma();
    PrepararBase();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeQuartos, QTime(14, 0)); });
    Executar(QStringLiteral("DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM caimov1; "
                            "DELETE FROM caixa; UPDATE clientes SET credito_compra = 0 WHERE codigo = 1;"
                            "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1)"));
    const int n = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    const QuartoCalendario quarto{n, QStringLiteral("SUITE"), kLivre, {}, {}};
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmReservaApartamento d(Banco(), quarto, kHojeQuartos, {});
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.de->setFocus();
    QTest::keyClicks(d.de, QStringLiteral("11032026"));
    QTest::keyClick(d.de, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), d.ate);
    QTest::keyClicks(d.ate, QStringLiteral("14032026"));
    QTest::keyClick(d.ate, Qt::Key_Tab);
    EXPECT_EQ(d.de->date(), QDate(2026, 3, 11));
    EXPECT_EQ(d.ate->date(), QDate(2026, 3, 14));
    // the guest's code, then Tab to the amount paid (the search's button is F6's, not a stop)
    ASSERT_EQ(QApplication::focusWidget(), d.codigoCliente);
    QTest::keyClicks(d.codigoCliente, QStringLiteral("1"));
    QTest::keyClick(d.codigoCliente, Qt::Key_Tab);
    EXPECT_EQ(d.nomeCliente->text(), QStringLiteral("ANA"));
    ASSERT_EQ(QApplication::focusWidget(), d.adiantamento);
    QTest::keyClicks(d.adiantamento, QStringLiteral("150,00"));
    QTest::keyClick(d.adiantamento, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(d.adiantamento->text(), QStringLiteral("150,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Reserva Efetuada com Sucesso!"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) || ':' || min(reservado) || ':' || max(reservado) FROM reservas WHERE "
                                   "numero_apartamento = %1")
                        .arg(n)),
              QStringLiteral("3:2026-03-11:2026-03-13"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = 1")), QStringLiteral("150"));
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

// The receptionist types the consumption as it comes: F2 with a code still in its cell takes that
// code and opens the next line (the line being typed was removed as blank, its product never
// charged); Alt+P with one still in its cell charges it with the rest.
TEST(TelaQuartos, CodigoAindaNaCelulaEntraAntesDoComando)
{
    DiaDosQuartos(QStringLiteral("UPDATE produtos SET preco_vista = 10, custo = 4; UPDATE servicos SET valor = 150 WHERE codigo = 1;"
                                 "UPDATE parametros_venda SET permitir_produto_sem_estoque = 'S'"));
    const int a = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    Executar(QStringLiteral("UPDATE apartamentos1 SET status = 1, data_entrada = '2026-03-10', data_saida = '2026-03-12', "
                            "hora_entrada = '14:00', codigo_cliente = 1, nome_cliente = 'ANA', codigo_vendedor = 1, "
                            "nome_vendedor = 'JOAO', codigo_servico = 1, valor_servico = 150, diarias = 2, total_servico = 300, "
                            "subtotal = 300, total = 300 WHERE numero = %1")
                 .arg(a));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmEstadia::Servicos se;
    se.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmEstadia f(Banco(), a, se);
    MostrarAtiva(f);
    const auto linhas = [] {
        return Texto(QStringLiteral("SELECT string_agg(COALESCE(codigo_produto::text, '-'), ',' ORDER BY pk) FROM apartamentos2"));
    };
    QTest::keyClick(&f, Qt::Key_F2);
    for (const char* codigo : {"101", "102"}) {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(codigo));
        QTest::keyClick(editor, Qt::Key_F2);
    }
    EXPECT_TRUE(EsperarQuartos([&] { return f.grade->rowCount() == 3; }));
    EXPECT_EQ(linhas(), QStringLiteral("101,102,-"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("101"));
    QTest::keyClick(editor, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(f.Pagar());
    EXPECT_EQ(linhas(), QStringLiteral("101,102,101"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT total FROM apartamentos1 WHERE numero = %1").arg(a)), QStringLiteral("330"));
    for (const auto& c : caixas.shown()) ADD_FAILURE() << c.text.toStdString();
}

// A field of the stay typed right after a quantity left in its cell: the quantity is written with
// its line and the field with the stay. The stay the window held, read before that line's write, was
// taken for another station's change: "O apartamento foi alterado em outra estação" was said and the
// field put back.
TEST(TelaQuartos, CampoDaEstadiaDepoisDeUmaQuantidadeNaCelula)
{
    DiaDosQuartos(QStringLiteral("UPDATE produtos SET preco_vista = 10, custo = 4;"
                                 "UPDATE parametros_venda SET permitir_produto_sem_estoque = 'S'"));
    const int a = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    Executar(QStringLiteral("UPDATE apartamentos1 SET status = 1, data_entrada = '2026-03-10', data_saida = '2026-03-12', "
                            "hora_entrada = '14:00', codigo_cliente = 1, nome_cliente = 'ANA', codigo_servico = 1, "
                            "valor_servico = 150, diarias = 2, total_servico = 300, subtotal = 300, total = 300 WHERE "
                            "numero = %1")
                 .arg(a));
    Executar(QStringLiteral("INSERT INTO apartamentos2 (numero_apartamento, codigo_produto, nome_produto, un, qtd, valor_un, "
                            "valor_total) VALUES (%1, 101, 'CAFE', 'UN', 1, 10, 10)")
                 .arg(a));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmEstadia::Servicos se;
    se.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmEstadia f(Banco(), a, se);
    MostrarAtiva(f);
    f.grade->setCurrentCell(0, 4);
    f.grade->editItem(f.grade->item(0, 4));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("3"));
    f.recepcionista->setFocus();
    f.recepcionista->setCurrentIndex(f.recepcionista->findText(QStringLiteral("JOAO")));
    emit f.recepcionista->activated(f.recepcionista->currentIndex());
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(nome_vendedor, '-') || ':' || total FROM apartamentos1 WHERE numero = %1").arg(a)),
              QStringLiteral("JOAO:330.00"));
    for (const auto& c : caixas.shown()) ADD_FAILURE() << c.text.toStdString();
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

// A stay window left open on ANA's stay while another station charged it and checked BETO in: its
// Alt+P opened the sale of BETO's stay as if it were this window's. It is refused, the stay read again
// for the clerk to see; pressed again on the stay now shown, it goes to payment.
TEST(TelaQuartos, PagamentoDeUmaJanelaAntigaNaoCobraOHospedeSeguinte)
{
    DiaDosQuartos(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (2, 'BETO', 'F', true) "
                                 "ON CONFLICT DO NOTHING"));
    const int a = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
    const QString estadia = QStringLiteral(
        "UPDATE apartamentos1 SET status = 1, data_entrada = '%2', data_saida = '%3', hora_entrada = '%4', "
        "codigo_cliente = %5, nome_cliente = '%6', codigo_vendedor = 1, nome_vendedor = 'JOAO', codigo_servico = 1, "
        "valor_servico = 150, diarias = 2, total_servico = 300, subtotal = 300, total = 300 WHERE numero = %1");
    Executar(estadia.arg(a).arg(QStringLiteral("2026-03-08"), QStringLiteral("2026-03-10"), QStringLiteral("12:00"))
                 .arg(1)
                 .arg(QStringLiteral("ANA")));
    platform::ScriptedMessageBox caixas;
    orders::ui::FrmEstadia::Servicos se;
    se.hoje = [] { return kHojeQuartos; };
    orders::ui::FrmEstadia f(Banco(), a, se);
    MostrarAtiva(f);
    // at the other station: ANA's stay charged, BETO checked in
    Executar(estadia.arg(a).arg(QStringLiteral("2026-03-10"), QStringLiteral("2026-03-12"), QStringLiteral("14:00"))
                 .arg(2)
                 .arg(QStringLiteral("BETO")));
    QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
    EXPECT_FALSE(f.Pagar());
    EXPECT_EQ(caixas.last().text, DestinoApartamento().recusaAlterada);
    EXPECT_EQ(f.codigoCliente->text(), QStringLiteral("2"));
    QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(f.Pagar());
    UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
}

}  // namespace teste_frm_apartamentos
