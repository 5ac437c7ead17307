#pragma once
// "Alterar Numeração inicial NFe": the store's NF-e numbering moved forward. A bare row of the
// value given holds the store's highest number, so the next note takes the value plus one; a value
// at or below the store's highest is refused (it would change nothing), and the numbers skipped are
// named, to be voided. The check and the insert run under the store's number lock, the one the
// entry form takes for a new note.

#include <QSqlDatabase>
#include <QString>

namespace nfeferramentas {

struct NumeracaoAlterada {
    bool alterada = false;
    QString mensagem;  // what the window shows
};

// The store's next number (highest + 1, 1 when it has none).
int ProximoNumeroNFe(QSqlDatabase db, int loja);

// `valor`: the number the window holds ("Númeração Atual da NFe").
NumeracaoAlterada AlterarNumeracaoNFe(QSqlDatabase db, int loja, int valor);

}  // namespace nfeferramentas
