#pragma once
// The main menu's keys from every window. A key the menu binds (Ctrl+A, Ctrl+P, …) or a command key
// of the window in use (a shortcut of its own, such as a desk's Ctrl+E) acts before the focused box's
// own use of the same key (Ctrl+A selecting the box's text), as the menu did in every window; a window
// that claims a key for itself (the sale screen's Ctrl+F6) keeps it, and keys without Ctrl or Alt are
// always the box's.

#include <QObject>

#include <functional>

class QKeyEvent;
class QKeySequence;
class QWidget;

namespace shell {

class TeclasDoMenu : public QObject {
public:
    // `entrada`: the menu entry bound to the key (empty: none); `executar` runs an entry. `principal`:
    // the main window, whose own shortcuts already see the keys of the windows inside it.
    TeclasDoMenu(QWidget* principal, std::function<QString(const QKeySequence&)> entrada,
                 std::function<void(const QString&)> executar);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* principal_;
    std::function<QString(const QKeySequence&)> entrada_;
    std::function<void(const QString&)> executar_;
};

// The key of the event as a shortcut compares it (the keypad's mark left out).
QKeySequence SequenciaDaTecla(const QKeyEvent& k);

}  // namespace shell
