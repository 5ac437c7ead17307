#pragma once
// The prints of the store-to-store transfers: the movements of a period ("Relatório " of the
// transfer window, a report declaration over transfere_produtos, the kind an option) and the
// send and receive lists as they stand in the window.

#include "exchange/transferencia/transferencia.h"
#include "platform/report/saida.h"
#include "reports/declaracao.h"

#include <vector>

namespace exchange {

const relatorios::Declaracao& RelatorioTransferencias();

// The send list or the receive list printed on the standard page, each line's cost times its
// quantity as its total; an empty list prints nothing (the result says why).
report::ResultadoSaida ImprimirListaTransferencia(const std::vector<LinhaTransferencia>& linhas, bool recebimento,
                                                  const QString& empresa, const report::ConfiguracaoSaida& saida = {});

}  // namespace exchange
