#include "shell/ui/janela_mdi.h"

#include "platform/exclusao_adiada.h"
#include "shell/ui/letras_da_janela.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

namespace funcoes {

bool TeclaDeFechar(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Escape && m == Qt::NoModifier) ||
           (e->key() == Qt::Key_F4 && (m == Qt::ControlModifier || m == Qt::AltModifier));
}

namespace {

const char* const kTeclasProprias = "qvr_teclas_de_fechar_proprias";

// The keys that close a window, for the windows the main window holds and the windows of their own
// opened over it. Ctrl+F4 and Alt+F4 close the window at once, whatever control has the focus (a
// combo box takes F4 with any modifier): a key press of them only arrives when no shortcut of the
// window took it (the sale screen's Ctrl+F4 discount). Esc closes a window that neither it nor its
// controls took, its own handler running first (a form or dialog that binds Esc keeps it). The
// main window itself and pop-ups are left alone; each close asks the form (unsaved work).
class FechaPorTecla : public QObject {
public:
    explicit FechaPorTecla(QWidget* principal) : QObject(principal), principal_(principal)
    {
        setObjectName(QStringLiteral("qvr_fecha_por_tecla"));
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !TeclaDeFechar(static_cast<QKeyEvent*>(e))) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isVisible() || !principal_) return false;
        if (w->window()->property(kTeclasProprias).toBool()) return false;
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
            QWidget* janela = w->window();
            if (janela == principal_) janela = JanelaMdiDe(w);
            if (!janela || janela == principal_ || janela->windowType() == Qt::Popup || janela->windowType() == Qt::ToolTip)
                return false;
            e->accept();
            janela->close();
            return true;
        }
        if (!w->isWindow() || w == principal_ || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return false;
        e->accept();
        static_cast<QObject*>(w)->event(e);
        if (!e->isAccepted()) {
            e->accept();
            w->close();
        }
        return true;
    }

private:
    QPointer<QWidget> principal_;
};

// The form's whole size as its wish (a plain scroll area asks for a small fixed one), scrolled when
// the child window is smaller; a form of fixed size is never asked to be smaller than that size, nor
// one that chose its own size (a map or a board whose contents come after it opens) smaller than it.
class RolagemFormMdi : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize pedido;
    QSize sizeHint() const override
    {
        if (!widget()) return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()).expandedTo(widget()->minimumSize()).expandedTo(
                   pedido) +
               QSize(f, f);
    }

protected:
    // Esc, Ctrl+F4 or Alt+F4 that the form and its controls left unused closes the child window,
    // which asks the form (unsaved work); a form that binds one of them (the sale screen's Ctrl+F4
    // discount) keeps it.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!TeclaDeFechar(e)) return QScrollArea::keyPressEvent(e);
        e->accept();
        if (QMdiSubWindow* j = JanelaMdiDe(this)) j->close();
    }

    // The child window gives the focus to its scroll area when it is activated with nothing focused
    // inside (just opened, or the focused control hidden): it goes on to the form's first control
    // that takes it (else the form itself), so the form's own keys (F2, Esc...) reach it at once.
    void focusInEvent(QFocusEvent* e) override
    {
        QScrollArea::focusInEvent(e);
        QWidget* form = widget();
        if (!form || !form->isVisible()) return;
        // the control that had it last (a click on the form's blank part), else the first one
        if (QWidget* ultimo = form->focusWidget();
            ultimo && ultimo != form && form->isAncestorOf(ultimo) && ultimo->isVisible() && ultimo->isEnabled()) {
            ultimo->setFocus(e->reason());
            return;
        }
        for (QWidget* w = form->nextInFocusChain(); w && w != form && w != this; w = w->nextInFocusChain())
            if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(e->reason());
                return;
            }
        form->setFocus(e->reason());
    }

    // Closing the child window asks the form, which may refuse (unsaved work); also while the child
    // window is minimised (the form is then out of sight, not closed), so that its own close runs.
    // A form that closed itself is hidden and is not asked again.
    void closeEvent(QCloseEvent* e) override
    {
        if (widget() && !widget()->isHidden() && !widget()->close()) e->ignore();
        else e->accept();
    }
};

// Closes the child window when its form closes or is destroyed.
class FechaJanelaComForm : public QObject {
public:
    FechaJanelaComForm(QWidget* form, QMdiSubWindow* janela) : QObject(janela), form_(form), janela_(janela)
    {
        form->installEventFilter(this);
        connect(form, &QObject::destroyed, this, [this] { fechar(); });
        connect(form, &QWidget::windowTitleChanged, janela, &QWidget::setWindowTitle);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // hidden on its own (close, hide), not because the child window was minimised or closed
        if (o == form_ && e->type() == QEvent::Hide && form_ && form_->isHidden()) fechar();
        return false;
    }

private:
    void fechar()
    {
        QTimer::singleShot(0, janela_, [j = janela_] {
            if (j) j->close();
        });
    }
    QPointer<QWidget> form_;
    QPointer<QMdiSubWindow> janela_;
};

}  // namespace

void ManterTeclasDeFechar(QWidget* janela) { janela->setProperty(kTeclasProprias, true); }

void FecharJanelasPorTeclado(QWidget* principal)
{
    if (!principal->findChild<QObject*>(QStringLiteral("qvr_fecha_por_tecla"), Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new FechaPorTecla(principal));
}

QMdiSubWindow* JanelaMdiDe(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* s = qobject_cast<QMdiSubWindow*>(p)) return s;
    return nullptr;
}

void AjustarNaAreaMdi(QMdiArea* area, QMdiSubWindow* janela)
{
    const QSize visivel = area->viewport()->size();
    if (visivel.isEmpty()) return;
    QSize tamanho = janela->size().boundedTo(visivel);
    if (tamanho != janela->size()) janela->resize(tamanho);
    tamanho = janela->size();
    QPoint p = janela->pos();
    p.setX(qBound(0, p.x(), qMax(0, visivel.width() - tamanho.width())));
    p.setY(qBound(0, p.y(), qMax(0, visivel.height() - tamanho.height())));
    if (p != janela->pos()) janela->move(p);
}

namespace {

// The keys a form binds itself stay its own: the child window's menu action on the same key (its
// Close on Ctrl+F4, the sale screen's discount) would make the key ambiguous, and the toolkit then
// fires neither. The frame still closes the window by the key when the form leaves it unused.
void CederTeclasAoForm(QMdiSubWindow* janela, QWidget* form)
{
    QList<QKeySequence> doForm;
    for (QAction* a : form->actions()) doForm += a->shortcuts();
    for (QAction* a : form->findChildren<QAction*>()) doForm += a->shortcuts();
    for (QShortcut* c : form->findChildren<QShortcut*>()) doForm += c->keys();
    if (doForm.isEmpty()) return;
    QList<QAction*> proprias = janela->actions();
    if (QMenu* m = janela->systemMenu()) proprias += m->actions();
    for (QAction* a : proprias) {
        QList<QKeySequence> teclas = a->shortcuts();
        if (teclas.removeIf([&doForm](const QKeySequence& k) { return doForm.contains(k); }) > 0) a->setShortcuts(teclas);
    }
}

}  // namespace

QMdiSubWindow* MostrarNaAreaMdi(QMdiArea* area, QWidget* form)
{
    QMdiSubWindow* s = JanelaMdiDe(form);
    if (!s) {
        // a form that asks to open maximised (the grid reports) fills the area: its own window
        // state means nothing once it sits inside a child window
        const bool maximizado = form->windowState().testFlag(Qt::WindowMaximized);
        auto* rolagem = new RolagemFormMdi;
        if (form->testAttribute(Qt::WA_Resized)) rolagem->pedido = form->size();
        rolagem->setObjectName(QStringLiteral("rolagem_") + form->objectName());
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWindowTitle(form->windowTitle());
        const bool apagar = form->testAttribute(Qt::WA_DeleteOnClose);
        rolagem->setWidget(form);
        form->setAttribute(Qt::WA_DeleteOnClose, apagar);
        form->show();
        s = area->addSubWindow(rolagem);
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->setWindowTitle(form->windowTitle());
        new FechaJanelaComForm(form, s);
        CederTeclasAoForm(s, form);
        s->adjustSize();
        // A form's show handler may ask its questions at once (its open-time warnings, the sale
        // screen pulling an order): a close typed meanwhile (Esc reaching the form behind the box)
        // frees the form and its window once the show is over, never under the show that is still
        // walking their children.
        platform::ExclusaoAdiada emExibicao{form};
        if (maximizado) {
            s->showMaximized();
        } else {
            // Placed by the area for the size it had when added: brought inside what the area shows
            // before it shows, since a form's show handler may ask its questions at once (the sale
            // screen pulling an order) while the window stands where it is; again once it shows.
            AjustarNaAreaMdi(area, s);
            s->show();
            AjustarNaAreaMdi(area, s);
        }
    } else {
        platform::ExclusaoAdiada emExibicao{form};
        s->show();
    }
    // a window its own show closed (the area has let it go) is not made the active one
    if (!s->isHidden()) area->setActiveSubWindow(s);
    return s;
}

namespace {

// Whether a shortcut of the child window answers while the focus is on the widget.
bool AtalhoAtivo(const QShortcut* s, const QWidget* foco)
{
    auto* dono = qobject_cast<QWidget*>(s->parent());
    if (!s->isEnabled() || !dono || !dono->isVisible() || !dono->isEnabled()) return false;
    switch (s->context()) {
    case Qt::WidgetShortcut: return foco == dono;
    case Qt::WidgetWithChildrenShortcut: return foco == dono || dono->isAncestorOf(foco);
    default: return true;
    }
}

// Whether an action of the child window answers its shortcut: enabled, visible, and on a visible
// widget of the window (an action of a closed pop-up menu does not).
bool AcaoAtiva(const QAction* a, const QMdiSubWindow* janela)
{
    if (!a->isEnabled() || !a->isVisible()) return false;
    for (QObject* o : a->associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isVisible() && janela->isAncestorOf(w)) return true;
    }
    return false;
}

// The child window's own control answering Alt plus the key: a visible, enabled button whose
// caption has the letter as its mnemonic, or a shortcut or action bound to Alt plus the letter
// that would answer now; nullptr with none.
QObject* DonoDaTecla(QMdiSubWindow* janela, int tecla, const QWidget* foco)
{
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        // a button of a window of its own (a dialog or a window the child opened) is not the child's
        if (!b->isVisible() || !b->isEnabled() || b->window() != janela->window()) continue;
        const QKeySequence m = QKeySequence::mnemonic(b->text());
        if (!m.isEmpty() && m[0].key() == tecla) return b;
    }
    const QKeySequence alt(QKeyCombination(Qt::AltModifier, Qt::Key(tecla)));
    for (QShortcut* s : janela->findChildren<QShortcut*>())
        if (s->keys().contains(alt) && AtalhoAtivo(s, foco)) return s;
    for (QAction* a : janela->findChildren<QAction*>())
        if (a->shortcuts().contains(alt) && AcaoAtiva(a, janela)) return a;
    return nullptr;
}

// Whether the main window binds the key outside its child windows (its menu's keys): an enabled,
// visible action or an enabled shortcut of its own.
bool TeclaDaPrincipal(QWidget* principal, const QKeySequence& tecla)
{
    const auto foraDasFilhas = [](QObject* o) {
        for (; o; o = o->parent())
            if (o->isWidgetType()) return JanelaMdiDe(static_cast<QWidget*>(o)) == nullptr;
        return true;
    };
    for (QAction* a : principal->findChildren<QAction*>())
        if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(tecla) && foraDasFilhas(a)) return true;
    for (QShortcut* s : principal->findChildren<QShortcut*>())
        if (s->isEnabled() && s->keys().contains(tecla) && foraDasFilhas(s)) return true;
    return false;
}

// The child window's one shortcut or action that answers the key now, when the main window binds
// the key too: the toolkit would see both and fire neither. nullptr when the window binds it to
// none, or to two of its own (a fault of the window, left for the toolkit to report).
QObject* DonoDaTeclaDisputada(QMdiSubWindow* janela, const QKeySequence& tecla, const QWidget* foco)
{
    QObject* dono = nullptr;
    int donos = 0;
    for (QShortcut* s : janela->findChildren<QShortcut*>())
        if (s->keys().contains(tecla) && AtalhoAtivo(s, foco)) dono = s, ++donos;
    for (QAction* a : janela->findChildren<QAction*>())
        if (a->shortcuts().contains(tecla) && AcaoAtiva(a, janela)) dono = a, ++donos;
    return donos == 1 && TeclaDaPrincipal(janela->window(), tecla) ? dono : nullptr;
}

// Does what the control's key does.
void Acionar(QObject* dono)
{
    if (auto* b = qobject_cast<QAbstractButton*>(dono)) {
        PressionarPelaLetra(b);
    } else if (auto* s = qobject_cast<QShortcut*>(dono)) {
        Q_EMIT s->activated();
    } else if (auto* a = qobject_cast<QAction*>(dono)) {
        a->trigger();
    }
}

}  // namespace

void TrazerAFrente(QWidget* form)
{
    if (QMdiSubWindow* janela = JanelaMdiDe(form); janela && janela->mdiArea()) {
        // the field the clerk left in it takes the cursor back (the child window alone may give it
        // to its first button, or leave it in the window that was in front of a window of its own)
        const QPointer<QWidget> deixado = form->focusWidget();
        MostrarNaAreaMdi(janela->mdiArea(), form);
        QWidget* principal = janela->window();
        principal->raise();
        principal->activateWindow();
        QWidget* foco = QApplication::focusWidget();
        if (deixado && deixado != form && form->isAncestorOf(deixado) && deixado->isVisible() && deixado->isEnabled() &&
            (!foco || !form->isAncestorOf(foco)))
            deixado->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    form->show();
    form->raise();
    form->activateWindow();
}

bool TeclaPropriaDaJanelaMdi(QWidget* foco, const QKeySequence& tecla)
{
    QMdiSubWindow* janela = foco ? JanelaMdiDe(foco) : nullptr;
    return janela && foco->window() == janela->window() && DonoDaTeclaDisputada(janela, tecla, foco);
}

MnemonicosDaJanelaMdi::MnemonicosDaJanelaMdi(QMdiArea* area) : QObject(area), area_(area) {}

bool MnemonicosDaJanelaMdi::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // the key press that follows a claimed override presses the button
    if (e->type() == QEvent::KeyPress) {
        if (!pendente_ || k->key() != teclaPendente_) return QObject::eventFilter(o, e);
        QObject* dono = pendente_;
        pendente_ = nullptr;
        Acionar(dono);
        return true;
    }
    pendente_ = nullptr;
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    const bool altLetra = m == Qt::AltModifier && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z;
    if (!altLetra && !(m & (Qt::ControlModifier | Qt::AltModifier))) return QObject::eventFilter(o, e);
    // a key typed at an open menu or list is the menu's: the child's button behind it pressed again
    // (Alt+I at the goods entry's open include menu) would run its menu a second time inside the
    // first one's loop, and that first loop would never end
    if (QApplication::activePopupWidget()) return QObject::eventFilter(o, e);
    QWidget* foco = QApplication::focusWidget();
    QMdiSubWindow* janela = JanelaMdiDe(foco);
    if (!area_ || !janela || janela->mdiArea() != area_) return QObject::eventFilter(o, e);
    // typing in a dialog or window the child opened: that window's own letters answer, never the
    // child's buttons behind it (its "&Criar" pressed again while the dialog it opened waits); the
    // focus may still be the child's while a question it asked waits for its activation: the key
    // typed at the question is the question's ("&Excluir" pressed again asked a second question
    // over the first, and the two answers deleted one row twice)
    if (foco->window() != janela->window()) return QObject::eventFilter(o, e);
    if (o->isWidgetType() && static_cast<QWidget*>(o)->window() != janela->window()) return QObject::eventFilter(o, e);
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != janela->window())
        return QObject::eventFilter(o, e);
    // any other key with Ctrl or Alt that both the child and the menu bind (the goods entry's
    // Ctrl+P printing, the menu's Ctrl+P price look-up) is the child's, the window in use
    QObject* dono = altLetra ? DonoDaTecla(janela, k->key(), foco)
                             : DonoDaTeclaDisputada(janela, QKeySequence(QKeyCombination(m, Qt::Key(k->key()))), foco);
    if (!dono) return QObject::eventFilter(o, e);
    e->accept();
    pendente_ = dono;
    teclaPendente_ = k->key();
    return true;
}

}  // namespace funcoes
