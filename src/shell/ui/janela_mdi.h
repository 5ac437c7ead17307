#pragma once
// How a form shows as a child window of the main window: inside the visible area of the MDI area
// (never partly off-screen), no larger than it, with scroll bars when the form is taller or wider,
// so that its buttons stay reachable by keyboard (the focus scrolls to them) and by mouse. A form
// that closes (its work done, or cancelled) takes its child window with it.

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace funcoes {

// Shows the form in the area (or brings its child window forward) and answers that window.
QMdiSubWindow* MostrarNaAreaMdi(QMdiArea* area, QWidget* form);
// The child window that holds the widget, or nullptr.
QMdiSubWindow* JanelaMdiDe(QWidget* w);
// Brings the child window inside the area's visible part, shrunk to it when larger.
void AjustarNaAreaMdi(QMdiArea* area, QMdiSubWindow* janela);

}  // namespace funcoes
