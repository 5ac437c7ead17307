#pragma once
// The prints of the store-to-store transfers: the movements of a period (relatorio_transferencias.h
// beside the transfer rules) and the send and receive lists as they stand in the window.

#include "exchange/transferencia/relatorio_transferencias.h"
#include "exchange/transferencia/transferencia.h"
#include "platform/report/saida.h"

#include <vector>

namespace exchange {

// The send list or the receive list printed on the standard page, each line's cost times its
// quantity as its total; an empty list prints nothing (the result says why).
report::ResultadoSaida ImprimirListaTransferencia(const std::vector<LinhaTransferencia>& linhas, bool recebimento,
                                                  const QString& empresa, const report::ConfiguracaoSaida& saida = {});

}  // namespace exchange
