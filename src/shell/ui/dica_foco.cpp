/*
 * Ties a hint to a field's focus through an event filter that only watches, letting every event go
 * on to the field.
 */
#include "shell/ui/dica_foco.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

namespace funcoes {

namespace {

class FiltroDica : public QObject {
public:
    FiltroDica(QWidget* campo, QStatusBar* barra, const QString& dica) : QObject(campo), barra_(barra), dica_(dica) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The QPointer turns null if the bar is destroyed before the field.
        if (!barra_) return false;
        // On leaving, a message that has since replaced the hint is kept.
        if (e->type() == QEvent::FocusIn) barra_->showMessage(dica_);
        else if (e->type() == QEvent::FocusOut && barra_->currentMessage() == dica_) barra_->clearMessage();
        return false;
    }

private:
    QPointer<QStatusBar> barra_;
    QString dica_;
};

}  // namespace

void DicaAoFocar(QWidget* campo, QStatusBar* barra, const QString& dica)
{
    if (!campo || !barra) return;
    campo->installEventFilter(new FiltroDica(campo, barra, dica));
}

}  // namespace funcoes
