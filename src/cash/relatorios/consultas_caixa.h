#pragma once
// The statements of the cash reports (TFrmRelatorioCaixa, TFrmRelatorioFechamentoCaixa), begun
// with their fixed text: the forms add the period, station and shift the user chose, and the order.

#include "reports/consulta.h"

namespace relatorios {

// The bleeds ("G") or supplies ("U") not reversed, on the alias c, with the operation bound.
MontadorConsulta ConsultaMovimentosCaixa(const QString& operacao);
// Posted cash sales and receipts of accounts side by side, on the alias x (either list is enough
// to print).
MontadorConsulta ConsultaRecebimentosCaixa();
// The closed registers of every shift, on the alias c.
MontadorConsulta ConsultaFechamentosCaixa();
// The period's totals with the balance before it: each station's last register closed before
// :pDe, the stations' balances added up (the period still to be bound).
MontadorConsulta ConsultaResumoFechamentoCaixa();

}  // namespace relatorios
