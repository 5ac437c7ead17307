#pragma once
// The look-up behind the sale screen's price-table picker.

#include "products/pesquisa.h"

#include <QtGlobal>

namespace TelaVenda {

// A product's price tables as the picker lists them (price, quantity, table and the table's
// commission), one row per table, ordered by the table's name.
pesquisa::Consulta ConsultaTabelasPrecoVenda(qint64 codigoProduto);

}  // namespace TelaVenda
