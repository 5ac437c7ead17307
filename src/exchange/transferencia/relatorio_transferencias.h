#pragma once
// "Relatório " of the transfer window: the movements of a period over transfere_produtos, the kind
// (received or sent) an option, each line's cost times its quantity as its total.

#include "reports/declaracao.h"

namespace exchange {

const relatorios::Declaracao& RelatorioTransferencias();

}  // namespace exchange
