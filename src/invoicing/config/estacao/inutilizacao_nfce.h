#pragma once
// The voiding request of the NFC-e tool over a real NF-e component: the component is configured
// like the status probe, from the store's parametros_nota row and the installation's additions, and
// carries the tool's time-out only for the request.

#include "shell/principal/ferramentas/ferramentas.h"

class RIDOzNFe;

namespace fiscalconfig {

class InutilizacaoNFCe : public shell::ComponenteInutilizacao {
public:
    // The time-out starts as the component's.
    explicit InutilizacaoNFCe(RIDOzNFe& nfe);
    // An answer of the authority (102 or a rejection) comes back as it is; a request that got no
    // answer raises its error. The component's time-out is put back whatever happens.
    Resposta Inutilizar(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
                        qint64 inicio, qint64 fim) override;

private:
    RIDOzNFe& nfe_;
};

// Configures a component of the NFC-e sale preset with the station's current configuration (the one
// the status probe reads); raises what the row lacks.
void ConfigurarInutilizacaoNFCe(RIDOzNFe& nfe);

}  // namespace fiscalconfig
