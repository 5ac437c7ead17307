#pragma once
// Alt with a letter in a window of its own (a dialog): the window's visible, enabled button whose
// caption has the letter as its mnemonic is pressed, whatever field holds the focus, and the key
// is never typed into that field (with no such button it is simply dropped). Installed once per
// window, on the application while the window lives; the filter is owned by the window.

class QWidget;

namespace funcoes {

void LetrasDaJanela(QWidget* janela);

}  // namespace funcoes
