#pragma once
// A field's hint on its window's status bar while the field has the focus ("Tecle [F6] Para
// Pesquisar" on a code with a look-up): shown when the focus comes in, cleared when it leaves.

#include <QString>

class QStatusBar;
class QWidget;

namespace funcoes {

void DicaAoFocar(QWidget* campo, QStatusBar* barra, const QString& dica);

}  // namespace funcoes
