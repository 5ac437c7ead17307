#pragma once
// While a question, a dialog or a search of a window is up, the window is not freed under it: a
// deleteLater of that window (or of a window holding it) asked meanwhile, by its own close run from
// the keys typed at the box, waits until the box is gone. The box runs its loop on the window's
// stack (a slot of the window asked it), and freeing the window there frees the box and the caller
// while they still run.

#include <QList>
#include <QObject>
#include <QPointer>

namespace platform {

class ExclusaoAdiada : public QObject {
public:
    // Each window or widget given and every object holding it.
    explicit ExclusaoAdiada(std::initializer_list<QObject*> janelas);
    ~ExclusaoAdiada() override;
    ExclusaoAdiada(const ExclusaoAdiada&) = delete;
    ExclusaoAdiada& operator=(const ExclusaoAdiada&) = delete;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QPointer<QObject>> vigiados_;
    QList<QPointer<QObject>> adiados_;
};

}  // namespace platform
