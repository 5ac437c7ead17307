// The wheel over a page of parameters: an unfocused combo or spin box under the pointer keeps its value
// and the page scrolls; once the user has put the focus in it, the wheel turns it.
#include "shell/ui/roda_com_foco.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void rodar(QWidget* w, int passos)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120 * passos), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST(RodaSoComFoco, CaixasSemFocoNaoMudamEAPaginaRola)
{
    funcoes::InstalarRodaSoComFoco();
    funcoes::InstalarRodaSoComFoco();  // once only
    QScrollArea area;
    auto* pagina = new QWidget;
    auto* v = new QVBoxLayout(pagina);
    auto* outro = new QLineEdit;
    auto* regime = new QComboBox;
    regime->addItems({QStringLiteral("Simples Nacional"), QStringLiteral("Simples Nacional - excesso de sublimite"),
                      QStringLiteral("Regime Normal"), QStringLiteral("MEI")});
    auto* casas = new QSpinBox;
    casas->setRange(2, 7);
    auto* taxa = new QDoubleSpinBox;
    auto* data = new QDateEdit(QDate(2026, 12, 30));
    v->addWidget(outro);
    v->addWidget(regime);
    v->addWidget(casas);
    v->addWidget(taxa);
    v->addWidget(data);
    v->addSpacing(2000);
    area.setWidget(pagina);
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    outro->setFocus();
    QApplication::processEvents();

    // sentido: the wheel's turn that moves the box off its first value (a combo goes down the list,
    // a spin box up)
    struct C { QWidget* w; std::function<QString()> valor; int sentido; };
    const C caixas[] = {
        {regime, [&] { return regime->currentText(); }, 1},
        {casas, [&] { return casas->text(); }, -1},
        {taxa, [&] { return taxa->text(); }, -1},
        {data, [&] { return data->text(); }, -1},
    };
    for (const C& c : caixas) {
        SCOPED_TRACE(c.w->metaObject()->className());
        EXPECT_EQ(c.w->focusPolicy(), Qt::StrongFocus);
        const QString antes = c.valor();
        area.verticalScrollBar()->setValue(0);
        rodar(c.w, 1);
        EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the page scrolls instead";
        rodar(c.w, -1);
        rodar(c.w, -1);
        EXPECT_EQ(c.valor(), antes);
        EXPECT_FALSE(c.w->hasFocus());
        // focused by the user, the wheel turns it
        c.w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(c.w->hasFocus());
        rodar(c.w, c.sentido);
        rodar(c.w, c.sentido);
        EXPECT_NE(c.valor(), antes);
        outro->setFocus();
        QApplication::processEvents();
    }
}

}  // namespace
