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
relatorios::Declaracao VendasSat();
relatorios::Declaracao VendasNfe();
relatorios::Declaracao TotalVendasPeriodo();
relatorios::Declaracao TicketMedio();
relatorios::Declaracao Sangrias();
relatorios::Declaracao ProdutosMaisVendidos();
relatorios::Declaracao ProdutosVendidosVendedor();
relatorios::Declaracao ProdutosVendidosCliente();
relatorios::Declaracao ProdutosVendidosPor();
relatorios::Declaracao ProdutosVendidosGrupoSubgrupo();
relatorios::Declaracao CurvaAbc();
relatorios::Declaracao ComissaoParcelasRecebidas();
relatorios::Declaracao VendasPorMedico();
relatorios::Declaracao BalancoVendas();
relatorios::Declaracao Dizimo();
relatorios::Declaracao LucroVendedor();
relatorios::Declaracao MediaVendedores();
relatorios::Declaracao ComissaoTabelaPreco();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesVendas();

}  // namespace relatorios_vendas
