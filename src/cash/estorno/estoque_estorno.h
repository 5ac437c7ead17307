#pragma once
// The stock of a reversed refund: the goods the customer returned leave the stock again. The
// register knows no stock: the products' stock service moves it (UFuncoesProdutos::EstoqueDoEstorno,
// products/estoque_estorno.h), handed to the reversal by the program as it starts (src/app) and by
// the tests that reverse refunds. Without one, a refund's reversal is refused before it writes.

#include "platform/decimal.h"

#include <QSqlDatabase>
#include <QString>

namespace EstornoCaixa {

// The goods of a refund taken out of the stock again, by the user who reverses it.
struct SaidaEstorno {
    QString produto;     // the refund line's product code as stored
    Decimal quantidade;  // the quantity returned, taken out again
    QString motivo;      // the stock history's reason
    int venda = 0;       // the refund's sale, the history's document
    QString usuario;     // the user text postings store
    int idUsuario = 0;
    QString formulario;  // the form named in the audit copies
};

class EstoqueEstorno {
public:
    virtual ~EstoqueEstorno() = default;
    // Outside the transaction, before a refund's reversal opens it.
    virtual void Preparar(QSqlDatabase db) = 0;
    // Inside the reversal's transaction: an error rolls the reversal back.
    virtual void Retirar(QSqlDatabase db, const SaidaEstorno& saida) = 0;
};

// The stock the reversals move (the caller keeps it alive while reversals run); nullptr: none.
void DefinirEstoqueEstorno(EstoqueEstorno* estoque);

}  // namespace EstornoCaixa
