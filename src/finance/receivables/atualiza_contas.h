#pragma once
// The stored computation of interest: the work columns of every open receivable of a set of
// customers (days late, current value, interest) refreshed by the counter's rule. The rows are read
// in one statement and written back in batches of one statement each, never one round trip per title.

#include "cash/contas/juros.h"

#include <QSqlDatabase>

#include <functional>
#include <optional>
#include <vector>

namespace ContasReceber {

// Customers that have a group (clientes.codigo_grupo found in grupos_clientes) and an open
// receivable; only those of `grupo` when given. In code order.
std::vector<int> ClientesParaAtualizar(QSqlDatabase db, std::optional<int> grupo);

// Refreshes tmp_dias, tmp_valor and tmp_juros of the customers' open receivables (and clears the
// counter's marks tmp_tiporec, tmp_parcial, tmp_venc_parcial); the number of rows written.
// progresso(n) after each batch with the customers done so far.
int AtualizaContas(QSqlDatabase db, const std::vector<int>& clientes, const Financeiro::RegraJuros& regra,
                   const QDate& hoje, const std::function<void(int)>& progresso = {});

}  // namespace ContasReceber
