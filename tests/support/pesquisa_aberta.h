#pragma once
// The look-up window on screen, if any: one opened by a key is not the application's modal window
// (its keys typed as it opens are its own), so the window tests find it among the windows shown.

#include "shell/principal/ui/frmpesquisa.h"

#include <QApplication>
#include <QWidget>

namespace qvrtest {

inline shell::FrmPesquisa* PesquisaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<shell::FrmPesquisa*>(w); p && p->isVisible()) return p;
    return nullptr;
}

}  // namespace qvrtest
