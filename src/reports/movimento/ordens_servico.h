#pragma once
// The service-order query: the orders of a period and/or a customer, newest first, each with the
// name of its state, and an order's products and services. Either filter may be left out (both out:
// every order). Every value is bound.

#include "reports/grade.h"

#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>
#include <optional>
#include <vector>

namespace relatorios_movimento {

struct FiltroOrdensServico {
    std::optional<QDate> de, ate;   // the period counts only with both dates
    int codigoCliente = 0;          // 0: every customer
};

std::shared_ptr<report::VisaoDados> lerOrdensServico(QSqlDatabase db, const FiltroOrdensServico& f);
std::shared_ptr<report::VisaoDados> lerProdutosOrdemServico(QSqlDatabase db, int numero);
std::shared_ptr<report::VisaoDados> lerServicosOrdemServico(QSqlDatabase db, int numero);

// The grids' columns: the orders, the products (sums of both totals), the services (sum of values).
std::vector<relatorios::ColunaGrade> colunasOrdensServico();
std::vector<relatorios::ColunaGrade> colunasProdutosOrdemServico();
std::vector<relatorios::ColunaGrade> colunasServicosOrdemServico();

}  // namespace relatorios_movimento
