#pragma once
// The look-up behind the price-table pickers of the sale screen and of the open items' change.

#include "products/pesquisa.h"

#include <QtGlobal>

namespace pesquisa {

// A product's price tables as a picker lists them (preco, qtd, tabela and the table's comissao), one
// row per table, ordered by the table's name.
Consulta TabelasPrecoProduto(qint64 produto);

}  // namespace pesquisa
