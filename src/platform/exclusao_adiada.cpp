#include "platform/exclusao_adiada.h"

#include <QEvent>

namespace platform {

ExclusaoAdiada::ExclusaoAdiada(std::initializer_list<QObject*> janelas)
{
    for (QObject* j : janelas)
        for (QObject* w = j; w; w = w->parent()) {
            if (vigiados_.contains(w)) continue;
            vigiados_.append(w);
            w->installEventFilter(this);
        }
}

ExclusaoAdiada::~ExclusaoAdiada()
{
    for (const QPointer<QObject>& v : vigiados_)
        if (v) v->removeEventFilter(this);
    // asked again at the level of the caller, which frees them once it is back in its loop; and once
    // more from that loop, since the toolkit may drop the first ask as one already pending (one held
    // under a window's own show stayed asked and never came: the window lived on closed)
    for (const QPointer<QObject>& a : adiados_) {
        if (!a) continue;
        a->deleteLater();
        QMetaObject::invokeMethod(a.data(), [o = a] { if (o) o->deleteLater(); }, Qt::QueuedConnection);
    }
}

bool ExclusaoAdiada::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::DeferredDelete) return false;
    if (!adiados_.contains(o)) adiados_.append(o);
    return true;
}

}  // namespace platform
