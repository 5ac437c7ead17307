#pragma once
// The sales reports as declarations: the daily sales and products, the SAT sales, the totals of
// a period, the average ticket, the cash withdrawals, the best-selling products, the products sold
// by one seller or one customer, grouped by customer, seller, supplier or user and by product
// group and subgroup, the ABC curve, the commission on received instalments and the sales a
// physician referred, the sales balance, the tithe, the sellers' gross profit and averages, the
// commission by price table. "Posted" is `lancado` 'S'; an item counts while neither returned nor
// reversed (`devolvido`, `estornado` 'N'); the fiscal sales are `np` C, S and N.

#include "reports/declaracao.h"

namespace relatorios_vendas {

relatorios::Declaracao VendasDiariasProdutos();
// Each posted sale of a period on its own page with its instalments, cards, cheques, products,
// grade items and services.
relatorios::Declaracao VendasDetalhadas();
relatorios::Declaracao VendasSat();
relatorios::Declaracao VendasNfe();
relatorios::Declaracao TotalVendasPeriodo();
// The posted cash sales and the receipts of accounts of a period, each summed, and both together.
relatorios::Declaracao VendasRecebimentos();
relatorios::Declaracao TicketMedio();
relatorios::Declaracao Sangrias();
relatorios::Declaracao ProdutosMaisVendidos();
relatorios::Declaracao ProdutosVendidosVendedor();
relatorios::Declaracao ProdutosVendidosCliente();
relatorios::Declaracao ProdutosVendidosPor();
relatorios::Declaracao ProdutosVendidosGrupoSubgrupo();
// Its "GERAR NO EXCEL": every item of the posted sales of the period as a sheet of its own, the
// product, group and subgroup chosen all counting; `arquivo` asked only once there are rows.
QString PlanilhaGrupoSubgrupo(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo);
relatorios::Declaracao CurvaAbc();
relatorios::Declaracao ComissaoParcelasRecebidas();
relatorios::Declaracao VendasPorMedico();
// A partner's appointments of a period and the customers linked to it, on two pages of one grid.
relatorios::Declaracao ParceiroAgenda();
relatorios::Declaracao BalancoVendas();
relatorios::Declaracao Dizimo();
relatorios::Declaracao LucroVendedor();
relatorios::Declaracao MediaVendedores();
relatorios::Declaracao ComissaoTabelaPreco();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesVendas();

}  // namespace relatorios_vendas
