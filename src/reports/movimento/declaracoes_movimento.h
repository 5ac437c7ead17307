#pragma once
// The movement reports as declarations: the budgets of one customer in a period with their items
// and prices (cash, credit or both; each budget's "Vencimento:" is the end of its price validity),
// the open conditional sales and loans with the items not yet returned, and the customers with
// appointments in a period with the posted sale made from each.

#include "reports/declaracao.h"

namespace relatorios_movimento {

relatorios::Declaracao OrcamentoClientePeriodo();
relatorios::Declaracao CondicionalComodato();
relatorios::Declaracao ClienteAgenda();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesMovimento();

}  // namespace relatorios_movimento
