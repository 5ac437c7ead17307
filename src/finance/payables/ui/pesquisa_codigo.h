#pragma once
// The code look-ups of the payables windows: a simple search by name over a registry, the columns
// "Nome" and "Código"; and the name of a typed code.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

class QWidget;

namespace PagamentoContas {

// F6 on a code field: the chosen row (its `codigo` and name column), or nothing.
std::optional<QSqlRecord> PesquisarCodigo(QSqlDatabase db, const QString& tabela, const QString& colunaNome,
                                          const QString& titulo, const QString& nomeLayout, QWidget* pai);

// The name column of the row with that code; nothing when no row has it (or the code is no number).
std::optional<QString> NomeDoCodigo(QSqlDatabase db, const QString& tabela, const QString& colunaNome,
                                    const QString& codigo);

}  // namespace PagamentoContas
