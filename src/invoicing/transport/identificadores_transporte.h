#pragma once
// The identifiers of a CT-e and an MDF-e checked before the document is generated, by the rule the
// registries check them with (shell/identificadores.h): every CPF, CNPJ, RENAVAM, plate and state
// registration the forms take, as a table of fields, the first invalid one named with its tab. An
// empty field is left to the entry's own checks (a required one says so there).

#include "invoicing/transport/entrada_transporte.h"
#include "invoicing/transport/preenchimento_cte.h"
#include "invoicing/transport/preenchimento_mdfe.h"

#include <optional>

namespace transportdesk {

// The first invalid identifier of the manifest (its field and tab in the entry window), or none.
std::optional<ValidacaoEntrada> IdentificadorInvalidoMDFe(const DadosMDFe& d);
// The same for the CT-e's parties (their customer rows: the CPF or CNPJ of their person type; their
// IE is the registry's, checked where the customer is saved).
std::optional<ValidacaoEntrada> IdentificadorInvalidoCTe(const DadosCTe& d);

}  // namespace transportdesk
