#pragma once
// The printed RPS on the report engine: provider and taker, identification, the service lines,
// the observations and the values, one A4 page per document (longer lists flow on).

#include "invoicing/nfse/documento_rps.h"
#include "platform/report/relatorio.h"

#include <memory>

namespace nfse {

std::unique_ptr<report::Relatorio> RelatorioRps(const DadosRps& d);

}  // namespace nfse
