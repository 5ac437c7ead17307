#pragma once
// The printed RPS on the report engine: provider and taker, identification, the service lines,
// the observations and the values, one A4 page per document (longer lists flow on), headed by the
// municipality's name and logo and the provider's logo when the parameters give them.

#include "invoicing/nfse/documento_rps.h"
#include "platform/report/relatorio.h"

#include <memory>

namespace nfse {

// The heading the station's parameters give the print: the municipality's name and the two pictures
// (a file that is missing or not a picture is left out, and the print goes on without it).
struct CabecalhoRps {
    QString nomePrefeitura, logoPrefeitura, logoPrestador;
};

std::unique_ptr<report::Relatorio> RelatorioRps(const DadosRps& d, const CabecalhoRps& c = {});

}  // namespace nfse
