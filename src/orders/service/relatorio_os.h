#pragma once
// The workshop order's A4 pages on the report engine: the full order (store, customer, technician,
// vehicle, notes, defect and equipment, products, services, totals, messages, warranty, phone
// password and the management copy) and the summary (one block twice on the page). Parts that do
// not apply are hidden by name: the service quantity without QTD_SERVICO, the warranty and password
// bands by their settings, the notes, the defect and equipment bands and the management copy when
// their texts are empty, the vehicle band without the technician mode.

#include "platform/report/relatorio.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace orders::servico {

// nullptr when the order does not exist.
std::unique_ptr<report::Relatorio> MontarRelatorioOs(QSqlDatabase db, int estacao, int numero, bool resumida);
// The summary alone: the store, the order's date, time and attendant, the customer with address,
// phone, contact and document, the products and services with their sums, the totals and the six
// messages, twice on one page.
std::unique_ptr<report::Relatorio> MontarResumoOs(QSqlDatabase db, int estacao, int numero);
// Shows the page in the preview; false after an error (thrown to the caller).
bool MostrarRelatorioOs(QSqlDatabase db, int estacao, int numero, bool resumida);

}  // namespace orders::servico
