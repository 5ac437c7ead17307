#pragma once
// The read-only viewers of what the sale screen and the manager's releases recorded, and of the
// cashback: the items deleted from sales being entered, the actions a manager released, and the
// cashback of posted sales with the running balance of one customer. Rows as the grids show them,
// every value bound.

#include "reports/grade.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>
#include <optional>
#include <vector>

namespace UFuncoesCaixa {

// "Logs de Exclusões de Vendas": the deleted items of the period, by date and product.
std::shared_ptr<report::VisaoDados> LogExclusoesVendas(QSqlDatabase db, const QDate& de, const QDate& ate);
const std::vector<relatorios::ColunaGrade>& ColunasLogExclusoes();

// "Ações Liberadas pelo Gerente": the releases of the period, by date and time.
std::shared_ptr<report::VisaoDados> LogsGerente(QSqlDatabase db, const QDate& de, const QDate& ate);
const std::vector<relatorios::ColunaGrade>& ColunasLogsGerente();

// "Extrato Movimentação CashBack". cliente 0: every customer.
// The customer's name; nullopt when no customer has the code.
std::optional<QString> NomeClienteCashBack(QSqlDatabase db, int cliente);
std::shared_ptr<report::VisaoDados> CashBackVendas(QSqlDatabase db, int cliente);
const std::vector<relatorios::ColunaGrade>& ColunasCashBackVendas();
// The items of the sales (all of them, or of one sale when `numero` > 0).
std::shared_ptr<report::VisaoDados> CashBackItens(QSqlDatabase db, int cliente, int numero = 0);
const std::vector<relatorios::ColunaGrade>& ColunasCashBackItens();
// The customer's balance statement, newest first: credits positive, debits negative (none for 0).
std::shared_ptr<report::VisaoDados> CashBackSaldo(QSqlDatabase db, int cliente);
const std::vector<relatorios::ColunaGrade>& ColunasCashBackSaldo();

}  // namespace UFuncoesCaixa
