#pragma once
// The note's instalments as pure rules over exact money: a plan's shares (to cents, ties to even,
// the residue on the first instalment when positive, on the last when negative) and the spread of
// one instalment's change over the others. Neither leaves an instalment at zero or below.

#include "platform/currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace nfeemissao {

struct ParcelaNFe {
    qint64 pk = 0;
    QDate vencimento;
    Currency valor;
};

// The instalments of a plan: `dias` holds parc1..parc12 (parc1 always counts, a later zero does
// not). Empty when the note has no value.
std::vector<ParcelaNFe> ParcelasDoPlano(Currency valorNota, const QDate& emissao, const std::vector<int>& dias);

// "Recalcular": instalment `indice` (0-based) takes `novo`; the difference goes to those after it,
// or, when it is the last, to all the others from the first. The new values, or the refusal text.
struct RecalculoNFe {
    std::vector<Currency> valores;
    QString erro;  // empty when done
};
RecalculoNFe RecalcularParcelas(const std::vector<Currency>& valores, int indice, Currency novo);

// Money compared in cents (the instalments' sum and the note's value).
inline qint64 CentavosNFe(Currency c) { return c.roundABNT(2).raw() / 100; }

}  // namespace nfeemissao
