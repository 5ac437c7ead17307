#pragma once
// Alt with a letter in a window of its own (a dialog): the window's visible, enabled button whose
// caption has the letter as its mnemonic is pressed, whatever field holds the focus, and the key
// is never typed into that field (with no such button it is simply dropped). Installed once per
// window, on the application while the window lives; the filter is owned by the window.

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace funcoes {

void LetrasDaJanela(QWidget* janela);

// The button pressed by its letter: it takes the focus first, and a field whose leaving refused
// what it holds (a code no row has) and took the focus back keeps it: the button is not pressed,
// as the toolkit lets go a button of its own letter that loses the focus before its click.
void PressionarPelaLetra(QAbstractButton* botao);

// A key of the window that opens a box over the field holding the focus (a search by F6 at a code
// typed and not yet left): the field is left first, as Tab leaves it, so that a code its leaving
// refuses is told alone, before any box of the key. False when it was refused (the check took the
// focus back or put away what was typed): the key's work is not done, the field keeps the focus.
// True when it stands; the focus is then the field's again, unless its check gave it to another
// field. An empty field is not left.
bool SairDoCampo(QLineEdit* campo);

}  // namespace funcoes
