#pragma once
// The code look-ups of the payables windows: a simple search by name over a registry, the columns
// "Nome" and "Código"; the name of a typed code is NomeDoCodigo (pagamento_contas.h).

#include "finance/payables/pagamento_contas.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

class QWidget;

namespace PagamentoContas {

// F6 on a code field: the chosen row (its `codigo` and name column), or nothing.
std::optional<QSqlRecord> PesquisarCodigo(QSqlDatabase db, const QString& tabela, const QString& colunaNome,
                                          const QString& titulo, const QString& nomeLayout, QWidget* pai);

}  // namespace PagamentoContas
