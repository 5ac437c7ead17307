// The window tests' clerk (tests/support/balconista.h) lets go of each key before the next, also
// when handling a key takes longer than the pace of the keys, as on a loaded machine: the toolkit's
// buttons take a press for the release that follows it, and cancel a press still down on Esc.

#include "support/balconista.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Each key pressed takes a few milliseconds to handle, more than the clerk's pace of one.
class TeclaLenta : public QObject {
public:
    QStringList vistas;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWidgetType() &&
            !static_cast<QWidget*>(o)->isWindow()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            vistas << QStringLiteral("%1%2").arg(e->type() == QEvent::KeyPress ? QLatin1Char('+') : QLatin1Char('-')).arg(QKeySequence(k->key()).toString());
            if (e->type() == QEvent::KeyPress) QThread::msleep(5);
        }
        return false;
    }
};

TEST(Balconista, SoltaCadaTeclaAntesDaSeguinteMesmoComTeclasLentas)
{
    QDialog d;
    auto* v = new QVBoxLayout(&d);
    auto* nome = new QLineEdit(&d);
    auto* caixa = new QCheckBox(QStringLiteral("Vale Compra"), &d);
    v->addWidget(nome);
    v->addWidget(caixa);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    nome->setFocus();
    TeclaLenta lenta;
    qApp->installEventFilter(&lenta);
    qvrtest::Balconista balconista(d.windowHandle(), QStringLiteral("ab Tab Space Esc"));
    const bool digitou = balconista.Digitar();
    qApp->removeEventFilter(&lenta);
    EXPECT_TRUE(digitou);
    EXPECT_EQ(lenta.vistas.join(u','), QStringLiteral("+A,-A,+B,-B,+Tab,-Tab,+Space,-Space,+Esc,-Esc"));
    EXPECT_EQ(nome->text(), QStringLiteral("ab"));
    EXPECT_TRUE(caixa->isChecked());
    EXPECT_FALSE(d.isVisible());   // the Esc closed the dialog, not the box's press
}

}  // namespace
