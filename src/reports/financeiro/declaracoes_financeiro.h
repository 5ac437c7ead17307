#pragma once
// The finance reports as declarations: the cash flow of a period (one row per calendar day, from one
// statement: no work table), the receivables with or without invoice, one customer's receivables with
// the punctuality of each instalment ("today" from the form's clock), the other expenses and the
// fixed expenses. A receivable counts open while `recebido` is 'N', a payable while `pago` is 'N', a
// pre-dated cheque of the store while `baixa` is 'N'.

#include "reports/declaracao.h"

namespace relatorios_financeiro {

relatorios::Declaracao FluxoCaixa();
relatorios::Declaracao ContasReceberNota();
relatorios::Declaracao ContasReceberPorCliente();
relatorios::Declaracao OutrasDespesas();
relatorios::Declaracao DespesasFixas();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesFinanceiro();

}  // namespace relatorios_financeiro
