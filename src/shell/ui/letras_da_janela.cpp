/*
 * Watches the application's key events for one window and turns Alt plus a letter or digit into a
 * click on its matching button. Each such key comes twice: the shortcut check is claimed if a
 * button matches, then the press looks the button up again and clicks it. Focus moves before the
 * click, so a field's leaving checks run first and can stop it. SairDoCampo forces the same checks
 * without a button.
 */
#include "shell/ui/letras_da_janela.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace funcoes {

namespace {

class Letras : public QObject {
public:
    explicit Letras(QWidget* janela) : QObject(janela), janela_(janela) { qApp->installEventFilter(this); }
    ~Letras() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(o);
        // isAncestorOf stops at window boundaries, so keys in a dialog opened from this window
        // pass through.
        if (!janela_ || !w || !janela_->isVisible() || (w != janela_ && !janela_->isAncestorOf(w))) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        // Ctrl with Alt is let through: AltGr can arrive that way and types characters.
        if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier))) return false;
        QAbstractButton* b = botao(k->key());
        if (e->type() == QEvent::ShortcutOverride) {
            if (!b) return false;
            // claimed, so no other shortcut takes it; the press that follows answers
            e->accept();
            return true;
        }
        if (b) {
            PressionarPelaLetra(b);
            return true;
        }
        // no button of this window answers it: a letter with Alt is still no character of a field
        return !k->text().isEmpty() && o != janela_;
    }

private:
    QAbstractButton* botao(int tecla) const
    {
        // Function keys and arrows lie above Key_Z, so Alt+F4 finds no button.
        if (!janela_ || tecla < Qt::Key_0 || tecla > Qt::Key_Z) return nullptr;
        for (QAbstractButton* b : janela_->findChildren<QAbstractButton*>()) {
            // findChildren also descends into child windows, hence the window() test.
            if (!b->isVisible() || !b->isEnabled() || b->window() != janela_) continue;
            const QKeySequence s = QKeySequence::mnemonic(b->text());
            if (!s.isEmpty() && s[0].key() == tecla) return b;
        }
        return nullptr;
    }

    QPointer<QWidget> janela_;
};

}  // namespace

void PressionarPelaLetra(QAbstractButton* botao)
{
    // Moving the focus runs the left field's handlers, which may destroy the button.
    QPointer<QAbstractButton> b(botao);
    b->setFocus(Qt::ShortcutFocusReason);
    // the window's own focus, kept even while the window waits for its activation
    if (!b || (b->focusPolicy() != Qt::NoFocus && b->window()->focusWidget() != b)) return;
    b->click();
}

bool SairDoCampo(QLineEdit* campo)
{
    const QString digitado = campo->text();
    if (digitado.trimmed().isEmpty()) return true;
    QPointer<QLineEdit> c(campo);
    QPointer<QWidget> janela(campo->window());
    // The field's leaving handlers run inside this call and may even destroy the field or its
    // window, which counts as refused.
    campo->clearFocus();
    if (!c || !janela) return false;
    QWidget* foco = janela->focusWidget();
    // foco is read before the focus is given back below, so that return is not taken for a
    // refusal.
    const bool recusado = foco == c || c->text().trimmed().isEmpty();
    if (!foco) c->setFocus(Qt::OtherFocusReason);
    return !recusado;
}

void LetrasDaJanela(QWidget* janela)
{
    static const char* const kMarca = "qvr_letras_da_janela";
    // The mark on the window makes a repeated call do nothing.
    if (!janela || janela->property(kMarca).toBool()) return;
    janela->setProperty(kMarca, true);
    new Letras(janela);
}

}  // namespace funcoes
