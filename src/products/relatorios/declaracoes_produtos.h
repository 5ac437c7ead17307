#pragma once
// The product and stock reports as declarations. Stock log rows are read through their product
// (left joined as p), so "only active products" filters by the product row wherever the report's
// table has no `ativo`; groups are matched by key, never by a copied name; sales count posted,
// and the fiscal ones are `np` C, S and N.

#include "reports/declaracao.h"

namespace relatorios_produtos {

// "Relatório Posição Estoque": the stock history of a product, the position, with or without
// stock, the extra movements (or their workbook), the reorder point, by group, by supplier, by
// brand and the movements with justification.
relatorios::Declaracao PosicaoEstoque();
relatorios::Declaracao ListaPrecoProdutos();
relatorios::Declaracao MapaArmas();
// The grid of the products sold in a period.
relatorios::Declaracao ProdutosVendidos();
// The inventory register: stock valued at the average cost of posted receipts.
relatorios::Declaracao RegistroInventario();

// One product's statement of a period, and the purchases and sales position.
relatorios::Declaracao ExtratoProdutos();
relatorios::Declaracao PosicaoVendas();
// The price changes recorded in the products' audit copies.
relatorios::Declaracao AlteracaoPrecoProdutos();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesProdutos();

}  // namespace relatorios_produtos
