#pragma once
// The eyeglass prescription registry: the customer and the doctor by code (their names copied), the
// far and near values of each eye, and the printed prescription.

#include "registries/cadastros/cadastros.h"

#include <QVariantMap>

namespace registries {

class ControladorRegistro;

RegistroDeclaracao CadastroReceitas();

// The customer chosen in the look-up: code, name, district and the telephone as stored (a code
// typed instead fills the telephone without punctuation).
void EscolherClienteReceita(ControladorRegistro& c, const QVariantMap& cliente);
// The doctor chosen in the look-up: code and name.
void EscolherMedicoReceita(ControladorRegistro& c, const QVariantMap& medico);

}  // namespace registries
