#pragma once
// The mouse wheel turns a combo box or a spin box only while it has the focus: scrolling a page
// under the pointer never changes a value the user did not pick. Installed once on the application
// (the main window does it), it serves every form; the wheel over an unfocused box scrolls the page.

#include <QObject>

namespace funcoes {

class RodaSoComFoco : public QObject {
public:
    explicit RodaSoComFoco(QObject* pai = nullptr) : QObject(pai) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// Installs the filter on the application once (a second call does nothing).
void InstalarRodaSoComFoco();

}  // namespace funcoes
