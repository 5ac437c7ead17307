#pragma once
// The statements of the registries' plain lists (suppliers, carriers), by code or by name.

#include "reports/consulta.h"

namespace registries {

relatorios::MontadorConsulta ConsultaFornecedores(bool porNome);
relatorios::MontadorConsulta ConsultaTransportadoras(bool porNome);

}  // namespace registries
