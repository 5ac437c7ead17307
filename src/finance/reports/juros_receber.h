#pragma once
// The current value of the open receivables a report lists, worked out after its statement by the
// counter's one interest rule (cash/contas/juros.h) on the station's settings, so the report, the
// counter and the stored computation agree to the cent; and the statements' daily-rate variant at
// a monthly percent typed in the window. Both replace placeholder columns of the first statement.

#include "reports/declaracao.h"

#include <QSqlDatabase>

namespace relatorios_financeiro {

// The day a run counts from: the form's clock, else the system's date.
QDate hojeDaExecucao(const relatorios::Execucao& e);

// Fills `valor_atual` (and `dias_atraso`, the whole days since the due date, negative before it)
// of every row from its `valor`, `vencimento`, `data_parc` and `tmp_valor2`.
void atualizarValoresReceber(relatorios::Execucao& e, QSqlDatabase db);

// Fills `valor_juros` and `valor_com_juros` of every row of each statement that has them: simple
// interest by the day from the due date at a thirtieth of the monthly percent of filter `juros`.
void jurosDiariosReceber(relatorios::Execucao& e, QSqlDatabase db);

}  // namespace relatorios_financeiro
