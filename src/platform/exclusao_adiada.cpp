#include "platform/exclusao_adiada.h"

#include <QEvent>
#include <QWidget>

namespace platform {

ExclusaoAdiada::ExclusaoAdiada(std::initializer_list<QWidget*> janelas)
{
    for (QWidget* j : janelas)
        for (QWidget* w = j; w; w = w->parentWidget()) {
            if (vigiados_.contains(w)) continue;
            vigiados_.append(w);
            w->installEventFilter(this);
        }
}

ExclusaoAdiada::~ExclusaoAdiada()
{
    for (const QPointer<QObject>& v : vigiados_)
        if (v) v->removeEventFilter(this);
    // asked again at the level of the caller, which frees them once it is back in its loop
    for (const QPointer<QObject>& a : adiados_)
        if (a) a->deleteLater();
}

bool ExclusaoAdiada::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::DeferredDelete) return false;
    if (!adiados_.contains(o)) adiados_.append(o);
    return true;
}

}  // namespace platform
