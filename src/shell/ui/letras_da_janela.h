#pragma once
// Alt with a letter in a window of its own (a dialog): the window's visible, enabled button whose
// caption has the letter as its mnemonic is pressed, whatever field holds the focus, and the key
// is never typed into that field (with no such button it is simply dropped). Installed once per
// window, on the application while the window lives; the filter is owned by the window.

class QAbstractButton;
class QWidget;

namespace funcoes {

void LetrasDaJanela(QWidget* janela);

// The button pressed by its letter: it takes the focus first, and a field whose leaving refused
// what it holds (a code no row has) and took the focus back keeps it: the button is not pressed,
// as the toolkit lets go a button of its own letter that loses the focus before its click.
void PressionarPelaLetra(QAbstractButton* botao);

}  // namespace funcoes
