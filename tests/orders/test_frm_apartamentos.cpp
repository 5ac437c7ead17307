// The rooms map and the stay window offscreen against the migrated database: one button per room
// row, a room reserved for today marked; the guest, receptionist, dates and lodging service written
// with nights and totals after each, the consumption typed in the grid, the advance, the closing
// rule on Esc and Alt+P to payment.
#include "cash/funcoes_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/hotel/apartamentos.h"
#include "orders/hotel/reservas.h"
#include "orders/ui/frm_apartamentos.h"
#include "platform/messagebox.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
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

void Escrever(QLineEdit* e, const QString& t)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
    QTest::keyClick(e, Qt::Key_Return);
    emit e->editingFinished();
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
    se.perguntarAdiantamento = [] { return std::make_pair(Currency::fromInt(50), FormaAdiantamento::Dinheiro); };
    orders::ui::FrmEstadia f(Banco(), suite, se);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Escrever(f.codigoCliente, QStringLiteral("99"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Cliente não encontrado"));
    EXPECT_TRUE(f.codigoCliente->text().isEmpty());
    Escrever(f.codigoCliente, QStringLiteral("1"));
    EXPECT_EQ(f.nomeCliente->text(), QStringLiteral("ANA"));
    Escrever(f.codigoServico, QStringLiteral("1"));
    EXPECT_EQ(f.diarias->text(), QStringLiteral("1"));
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
    // the advance into the open register
    f.Adiantamento();
    EXPECT_EQ(f.credito->text(), QStringLiteral("50,00"));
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

}  // namespace teste_frm_apartamentos
