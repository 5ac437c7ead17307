#pragma once
// The stock service as the register's reversal of a refund moves it (cash/estorno/estoque_estorno.h):
// the audit copy prepared before its transaction, the returned goods taken out again inside it as a
// 'D' movement of the refund's sale.

#include "cash/estorno/estoque_estorno.h"

namespace UFuncoesProdutos {

// The one instance, alive for the whole program.
EstornoCaixa::EstoqueEstorno& EstoqueDoEstorno();

}  // namespace UFuncoesProdutos
