#pragma once
// How a form shows as a child window of the main window: inside the visible area of the MDI area
// (never partly off-screen), no larger than it, with scroll bars when the form is taller or wider,
// so that its buttons stay reachable by keyboard (the focus scrolls to them) and by mouse. A form
// that closes (its work done, or cancelled) takes its child window with it. Alt plus a letter in a
// child window presses that window's own button with the letter, or fires its own shortcut or
// action bound to that key, before the main menu's entry with the same letter ("&Cadastro" would
// otherwise take the Alt+C of a "&Confirmar").

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace funcoes {

// Shows the form in the area (or brings its child window forward) and answers that window; a form
// that asks to open maximised (its window state) fills the area.
QMdiSubWindow* MostrarNaAreaMdi(QMdiArea* area, QWidget* form);
// A form already open, asked for again, comes in front where it stands: its child window is made the
// area's active one, the main window raised with it (over a window of its own such as the sale
// screen's); a form that is a window of its own is raised and activated. The cursor goes back to the
// field left in it; a form that wants it elsewhere says so after.
void TrazerAFrente(QWidget* form);
// Esc, Ctrl+F4 or Alt+F4: the keys that close a child window (or a form's window of its own) when
// no control of it took them.
bool TeclaDeFechar(const QKeyEvent* e);
// While the main window lives, every window of its own (a form, a dialog) closes by those keys as a
// child window does, its close asking; the main window itself does not.
void FecharJanelasPorTeclado(QWidget* principal);
// A window whose Part gives it those keys (the lock screen swallows them): they reach only its own
// handler.
void ManterTeclasDeFechar(QWidget* janela);
// The child window that holds the widget, or nullptr.
QMdiSubWindow* JanelaMdiDe(QWidget* w);
// Brings the child window inside the area's visible part, shrunk to it when larger.
void AjustarNaAreaMdi(QMdiArea* area, QMdiSubWindow* janela);

// Whether the child window that holds the focus binds the key to one shortcut or action of its own
// that answers now, while the main window binds it too (its menu's Ctrl+P): the child's fires.
bool TeclaPropriaDaJanelaMdi(QWidget* foco, const QKeySequence& tecla);

// Installed on the application for one area: while the focus is in a child window of the area,
// Alt+letter goes to that window's visible, enabled button whose caption has the letter as its
// mnemonic (the button is pressed), or else to its enabled shortcut or action bound to Alt+letter
// on a visible widget (it fires); with none the main window's shortcuts work as ever. Any other key
// with Ctrl or Alt that the child binds once and the main window binds too fires the child's (the
// toolkit, seeing both, would fire neither). In a dialog or window of its own that the child opened,
// the letters are that window's.
class MnemonicosDaJanelaMdi : public QObject {
public:
    explicit MnemonicosDaJanelaMdi(QMdiArea* area);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QMdiArea> area_;
    QPointer<QObject> pendente_;
    int teclaPendente_ = 0;
};

}  // namespace funcoes
