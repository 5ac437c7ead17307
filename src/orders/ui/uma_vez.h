#pragma once
// An action that takes money in (an advance, a reservation paid in advance) runs once per press:
// its button is disabled while it runs, so a second click or key that a message box's loop hands on
// meanwhile finds it closed and is dropped, and the button opens again when the action is over
// (also when it failed). The window clears the amount after a success itself, so that a press
// right after the first one finds nothing to register.

#include <QPointer>
#include <QWidget>

#include <utility>

namespace orders::ui {

template <class Acao>
bool UmaVez(QWidget* botao, Acao&& acao)
{
    if (!botao || !botao->isEnabled()) return false;
    botao->setEnabled(false);
    struct Reabrir {
        QPointer<QWidget> b;
        ~Reabrir()
        {
            if (b) b->setEnabled(true);
        }
    } reabrir{botao};
    std::forward<Acao>(acao)();
    return true;
}

}  // namespace orders::ui
