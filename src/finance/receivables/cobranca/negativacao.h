#pragma once
// The credit bureau's registration form of a customer with overdue debts: the customer's data, the
// overdue open receivables (due before the day given) and their total.

#include "platform/currency.h"
#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>
#include <optional>

namespace ContasReceber {

// One row per overdue open receivable of the customer (by due date, issue date), each with the
// customer's data; `sexo` shown as "MASC", "FEM" or a blank.
std::shared_ptr<report::VisaoDados> LinhasNegativacao(QSqlDatabase db, int cliente, const QDate& hoje);

Currency TotalNegativacao(const report::VisaoDados& linhas);

// The form: the associate (company code / name), the debtor, the documents and the total.
std::unique_ptr<report::Relatorio> RelatorioNegativacao(std::shared_ptr<report::VisaoDados> linhas, const QString& associado);

// The typed customer's name, or nothing when no customer has that code.
std::optional<QString> NomeClienteNegativacao(QSqlDatabase db, qlonglong codigo);

}  // namespace ContasReceber
