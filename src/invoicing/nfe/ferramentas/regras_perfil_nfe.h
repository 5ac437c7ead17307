#pragma once
// "Regras NFe": the one row of regras_nfe that picks the CFOP profile of an NF-e item by the
// customer's state, kept from its window. Read as the entry form reads it; stored into the first
// row, or as the only row when the table is empty. A profile of 0 is stored empty.

#include "invoicing/emissao/itens/regras_nfe.h"

#include <QSqlDatabase>

namespace nfeferramentas {

void GravarRegrasNFe(QSqlDatabase db, const nfeitens::RegrasNFe& regras);

}  // namespace nfeferramentas
