// The desk's window offscreen: the period's notes and the pending ones in their colours, the
// buttons of the focused note, a transmission and the settling driven through the buttons, the
// answers in the message host.

#include "mesa_fixture.h"

#include "fiscal/nfe/desk/ui/frm_gerenciar_nfe.h"
#include "platform/messagebox.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace nfedesk;

class MesaNFeJanela : public mesatest::Mesa {};

TEST_F(MesaNFeJanela, ListaBotoesTransmissaoEPendencias)
{
    gerada(4151, 1, 95959595);
    auto d2 = pendenteAntiga(4152, 1, 96969696, 40);

    platform::ScriptedMessageBox caixas;
    auto m = mesa(*nfe);
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosMesaNFe{1, QStringLiteral("12345678000195"), 35});
    janela.SetPeriodo(QDate::currentDate().addDays(-15), QDate::currentDate());
    ASSERT_EQ(janela.Grade()->rowCount(), 2);
    EXPECT_EQ(janela.Grade()->item(1, 0)->text(), QStringLiteral("4152"));
    EXPECT_EQ(janela.Grade()->item(1, 0)->background().color(), QColor(255, 191, 0));
    EXPECT_TRUE(janela.Grade()->item(1, 5)->text().startsWith(QStringLiteral("Autorização, estação 2")));

    // a generated note: transmit, not cancel
    janela.Grade()->setCurrentCell(0, 0);
    EXPECT_TRUE(janela.Botao(bTransmitir)->isEnabled());
    EXPECT_FALSE(janela.Botao(bCancelar)->isEnabled());
    janela.Botao(bTransmitir)->click();
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
    EXPECT_EQ(janela.Grade()->item(0, 4)->text(), kStatusAutorizada);
    EXPECT_EQ(janela.Grade()->item(0, 0)->background().color(), QColor(192, 220, 192));
    EXPECT_FALSE(janela.Botao(bTransmitir)->isEnabled());
    EXPECT_TRUE(janela.Botao(bCancelar)->isEnabled());

    // the cancellation asks, then takes the justification typed
    caixas.answer(true);
    janela.SetPedirTexto([](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("Erro na emissao da nota")); });
    janela.Botao(bCancelar)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Cancelada Com Sucesso"));
    EXPECT_EQ(coluna(4151, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));

    // the held row is named; once its station is gone it is settled
    janela.BotaoResolver()->click();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("estação 2"))) << qPrintable(caixas.last().text);
    d2.reset();
    janela.BotaoResolver()->click();
    EXPECT_EQ(abertas(), 0) << qPrintable(caixas.last().text);
    EXPECT_EQ(janela.Grade()->rowCount(), 1);
}

} // namespace
