#include "shell/ui/roda_com_foco.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace funcoes {

namespace {

QWidget* caixaComRoda(QObject* o)
{
    if (auto* c = qobject_cast<QComboBox*>(o)) return c;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(o)) return s;
    return nullptr;
}

}  // namespace

bool RodaSoComFoco::eventFilter(QObject* o, QEvent* e)
{
    QWidget* w = caixaComRoda(o);
    if (!w) return false;
    if (e->type() == QEvent::Polish && w->focusPolicy() == Qt::WheelFocus) {
        // the wheel would give the box the focus before it turns it
        w->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (e->type() != QEvent::Wheel || w->hasFocus()) return false;
    // the page under the pointer scrolls instead: the first ancestor that takes the wheel gets it (an
    // event sent from here does not travel up by itself)
    auto* we = static_cast<QWheelEvent*>(e);
    for (QWidget* pai = w->parentWidget(); pai; pai = pai->parentWidget()) {
        QWheelEvent copia(pai->mapFromGlobal(we->globalPosition()), we->globalPosition(), we->pixelDelta(), we->angleDelta(),
                          we->buttons(), we->modifiers(), we->phase(), we->inverted(), we->source());
        QCoreApplication::sendEvent(pai, &copia);
        if (copia.isAccepted() || pai->isWindow()) break;
    }
    return true;
}

void InstalarRodaSoComFoco()
{
    static QPointer<RodaSoComFoco> instalado;
    if (instalado || !qApp) return;
    instalado = new RodaSoComFoco(qApp);
    qApp->installEventFilter(instalado);
}

}  // namespace funcoes
