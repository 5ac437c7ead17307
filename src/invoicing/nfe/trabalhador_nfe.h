#pragma once
// The NF-e desk's worker: the generic worker (trabalhador.h) over the NF-e transmission desk.

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/nfe/transmissao_nfe.h"

namespace nfedesk {

class TrabalhadorNFe : public Trabalhador<TransmissaoNFe> {
public:
    explicit TrabalhadorNFe(Fabrica fabrica) : Trabalhador(std::move(fabrica), QStringLiteral("gerencia_nfe_trabalhador")) {}
};

}  // namespace nfedesk
