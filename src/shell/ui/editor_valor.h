#pragma once
// The one amount editor of every money field: the whole text is selected when the field takes the
// focus, so digits typed replace it as an amount ("50" is 50,00, "50,5" is 50,50); ',' is the
// decimal separator and '.' groups thousands ("1.234,56" pasted as shown). Forms read it through
// Valor() and never parse money themselves; a text that is not an amount is named by its field.

#include "platform/currency.h"

#include <QLineEdit>

#include <initializer_list>
#include <optional>

namespace funcoes {

// An amount as a user types it: "50", "50,5", "0,01", "1.234,56", "1234.56" (a lone '.' followed by
// other than three digits is the decimal point). Empty is zero; nullopt when it is not an amount or
// has more than `casas` decimals.
std::optional<Currency> LerValorDigitado(QStringView texto, int casas = 2, bool negativo = false);

// A field holding a figure (an amount, a quantity, a code typed as digits): the figure typed replaces
// the one shown. The whole text is selected when the field takes the focus, also by the click that
// gives it the focus (unless that click drags a selection of its own), so clicking a prefilled "1"
// and typing 2 gives 2, never 12. The amount editor keeps it by itself; other line edits of figures
// take it with this call (the field owns what it installs).
void FiguraInteira(QLineEdit* campo);

class EditorValor : public QLineEdit {
    Q_OBJECT
public:
    explicit EditorValor(const QString& nome, QWidget* parent = nullptr, bool somenteLeitura = false, int casas = 2);

    // The amount shown; zero when the text is empty or not an amount (see Valido()).
    Currency Valor() const;
    // an amount, and one a money column can hold (below a trillion)
    bool Valido() const;
    void DefinirValor(Currency v);
    int Casas() const { return casas_; }
    void PermitirNegativo(bool sim);

    // The caption that names the field in messages (the form's label).
    void DefinirRotulo(const QString& rotulo) { rotulo_ = rotulo; }
    QString Rotulo() const { return rotulo_.isEmpty() ? objectName() : rotulo_; }
    // "Valor inválido em \"Dinheiro\" !", or the limit named for an amount above it
    QString MensagemInvalido() const;

signals:
    void valorAlterado();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ajustarValidador();
    int casas_;
    bool negativo_ = false;
    QString rotulo_;
};

// The first of the editors whose text is not an amount: its message is shown, it takes the focus
// with its text selected, and false is answered. True when all of them hold amounts.
bool ConferirValores(std::initializer_list<const EditorValor*> editores);
// Whether every one of the editors holds an amount a column holds (no message): a form sums them
// only then, a code scanned into two of them summing past the money type.
bool TodosValidos(std::initializer_list<const EditorValor*> editores);
// A field showing what other fields make (a total, a change), each of them an amount a column holds:
// when what they make is not one, the message names the fields holding an amount and the one they
// make, the first of them that takes typing takes the focus, and false is answered.
bool ConferirSoma(const EditorValor* soma, std::initializer_list<EditorValor*> parcelas);
template <class Lista>
bool ConferirValores(const Lista& editores)
{
    for (const EditorValor* e : editores)
        if (!ConferirValores({e})) return false;
    return true;
}

}  // namespace funcoes
