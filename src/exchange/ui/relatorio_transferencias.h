#pragma once
// The movements of the store-to-store transfers in a period ("Relatório " of the transfer window):
// a report declaration over transfere_produtos, the kind ('E' received, 'S' sent) an option.

#include "reports/declaracao.h"

namespace exchange {

const relatorios::Declaracao& RelatorioTransferencias();

}  // namespace exchange
