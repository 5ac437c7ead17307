#pragma once
// The workshop reports as declarations: the mechanics and their commissions (per sale, per service
// of an order, per service of a sale), the sales per mechanic (sales, services, products) and the
// service orders no sale took; the registered services, the services performed
// (in total or per seller) and the products of the service orders by customer and product group, and the service orders of a period by status. Sales count when posted, each once; the workers' words follow the
// main menu's mechanic entry ("E&letricista" makes them electricians).

#include "reports/declaracao.h"

namespace relatorios_oficina {

relatorios::Declaracao Mecanicos();
relatorios::Declaracao VendaMecanico();
relatorios::Declaracao OsNaoVendidas();
relatorios::Declaracao Servicos();
relatorios::Declaracao ServicosEfetuados();
relatorios::Declaracao OrdemServicoPorGrupo();
relatorios::Declaracao OrdensServico();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesOficina();

}  // namespace relatorios_oficina
