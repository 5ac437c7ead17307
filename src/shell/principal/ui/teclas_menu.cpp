#include "shell/principal/ui/teclas_menu.h"

#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace shell {

namespace {

// A shortcut of the widget or of one that holds it, in its window, bound to the key and enabled.
bool AtalhoDaJanela(QWidget* w, const QKeySequence& tecla)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        for (QShortcut* s : p->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (s->isEnabled() && s->keys().contains(tecla)) return true;
        for (QAction* a : p->actions())
            if (a->isEnabled() && a->shortcuts().contains(tecla)) return true;
        if (p->isWindow()) break;
    }
    return false;
}

// Whether a widget holding the focused one takes the key for itself, as the focused one would.
bool ReivindicadaPorQuemContem(QWidget* w, const QKeyEvent& k)
{
    QWidget* pai = w->isWindow() ? nullptr : w->parentWidget();
    if (!pai) return false;
    QKeyEvent copia(QEvent::ShortcutOverride, k.key(), k.modifiers(), k.text(), k.isAutoRepeat(), ushort(k.count()));
    copia.ignore();
    QCoreApplication::sendEvent(pai, &copia);
    return copia.isAccepted();
}

// The keys the window system still hands the window a menu key was typed in, queued before the window
// manager moves the focus to what the key opened (the scan typed right behind Ctrl+A), go to the field
// that has the focus now; the hold ends when that window, or one over it, is in use again.
class TeclasAposSair : public QObject {
public:
    explicit TeclasAposSair(QWidget* janela) : QObject(janela), janela_(janela), segurar_(janela)
    {
        setObjectName(nome());
        qApp->installEventFilter(this);
    }

    static QString nome() { return QStringLiteral("qvr_teclas_apos_sair"); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::WindowActivate || !o->isWidgetType()) return false;
        for (auto* w = static_cast<QWidget*>(o); w; w = w->parentWidget())
            if (w == janela_) {
                qApp->removeEventFilter(this);
                deleteLater();
                break;
            }
        return false;
    }

private:
    QWidget* janela_;
    funcoes::SegurarTeclas segurar_;
};

}  // namespace

QKeySequence SequenciaDaTecla(const QKeyEvent& k)
{
    return QKeySequence(QKeyCombination(k.modifiers() & ~Qt::KeypadModifier, Qt::Key(k.key())));
}

TeclasDoMenu::TeclasDoMenu(QWidget* principal, std::function<QString(const QKeySequence&)> entrada,
                           std::function<void(const QString&)> executar)
    : QObject(principal), principal_(principal), entrada_(std::move(entrada)), executar_(std::move(executar))
{
}

bool TeclasDoMenu::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w != QApplication::focusWidget()) return false;
    // A key typed in an open menu or list is its own, as every key there: an entry run from it would
    // open a window under the menu left open, and the keys typed after it would wait for that menu
    // to be activated, which a pop-up never is (the menu answered none of them again, Esc included).
    if (w->window()->windowType() == Qt::Popup) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || k->key() == Qt::Key_unknown ||
        k->key() == Qt::Key_Control || k->key() == Qt::Key_Alt || k->key() == Qt::Key_Shift)
        return false;
    const QKeySequence tecla = SequenciaDaTecla(*k);
    if (e->type() == QEvent::KeyPress) {
        // A window of its own (not inside the main window) is out of reach of the menu's shortcuts:
        // the entry is run from here, unless a modal window holds the program.
        if (w->window() == principal_ || QApplication::activeModalWidget()) return false;
        const QString entrada = entrada_(tecla);
        if (entrada.isEmpty()) return false;
        QWidget* origem = w->window();
        executar_(entrada);
        // what the entry opened is in the main window: it takes the keys typed next
        if (QApplication::activeWindow() != principal_ && !QApplication::activeModalWidget()) {
            principal_->raise();
            principal_->activateWindow();
            QApplication::setActiveWindow(principal_);
        }
        if (QApplication::activeWindow() != origem && !QApplication::activeModalWidget() && origem->isVisible() &&
            !origem->findChild<QObject*>(TeclasAposSair::nome(), Qt::FindDirectChildrenOnly))
            new TeclasAposSair(origem);
        return true;
    }
    if (entrada_(tecla).isEmpty() && !AtalhoDaJanela(w, tecla)) return false;
    if (ReivindicadaPorQuemContem(w, *k)) return false;
    // the child window in use binds the menu's key itself: the frame fires the child's
    if (funcoes::TeclaPropriaDaJanelaMdi(w, tecla)) return false;
    // not taken by the box: the shortcut runs
    e->ignore();
    return true;
}

}  // namespace shell
