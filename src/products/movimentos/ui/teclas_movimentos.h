#pragma once
// The keys every stock-tool form shares: Esc closes the form, Enter moves to the next field.

#include <QKeyEvent>
#include <QWidget>

namespace movimentos_ui {

// True when the key was one of them (and was handled).
inline bool TeclaFormMovimentos(QWidget* form, QKeyEvent* e, bool enterAvanca = true)
{
    if (e->key() == Qt::Key_Escape) form->close();
    else if (enterAvanca && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        QWidget* atual = form->focusWidget();
        if (!atual) return false;
        QWidget* n = atual->nextInFocusChain();
        while (n && n != atual && !((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisible()))
            n = n->nextInFocusChain();
        if (n) n->setFocus(Qt::TabFocusReason);
    } else
        return false;
    e->accept();
    return true;
}

}  // namespace movimentos_ui
