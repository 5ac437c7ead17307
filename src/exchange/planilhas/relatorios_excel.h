#pragma once
// "Gerador de Relatórios": the rows of a report to export to a workbook, the sales of a period or a
// registry (products, customers, suppliers, sellers) whole. Amounts come as exact decimals (the
// workbook gets numbers it can sum); passwords and any column holding a protected value stay out,
// whatever the column is called.

#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>

namespace exchange {

// 0: the sales issued in the period; 1..4: products, customers, suppliers, sellers.
std::shared_ptr<report::VisaoDados> DadosRelatorioExcel(QSqlDatabase db, int relatorio, const QDate& de, const QDate& ate);

}  // namespace exchange
