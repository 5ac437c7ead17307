#pragma once
// The bank slips of a posted sale: the slip component gets the beneficiary and rules of the sale's
// first live batch, the bank and layout chosen by name, and one title per receivable of every live
// batch of the sale; then the linked print engine prints them. An engine that is missing is the
// component's refusal, shown like any other error of the slips.

#include "banking/core/boleto.h"
#include "sales/print/registro.h"

#include <QSqlDatabase>

namespace UFuncoesVendas {

// Fills the component (its list emptied first); false when the sale has no live batch.
bool PreencherBoletosVenda(QSqlDatabase db, int numero, RIDOzBoleto& boleto, TDateTime agora);
// The same from the rows read: the batch, the bank's name and the title rows.
void PreencherBoletos(RIDOzBoleto& boleto, const Registro& lote, const QString& nomeBanco,
                      const std::vector<Registro>& titulos, TDateTime agora);

// ImprimirBoletos with printing on: fills, prints through the component and empties its list.
// An error shows "Ocorreu um erro no momento de efetuar a impressão dos boletos." with its
// message and reaches the caller.
bool ImprimirBoletos(QSqlDatabase db, int numero, RIDOzBoleto& boleto);

}  // namespace UFuncoesVendas
