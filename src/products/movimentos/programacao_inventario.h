#pragma once
// The count schedule, declared on the registry mechanism: a count is created waiting (status 1)
// by the current user and needs a description and a start.

#include "registries/declaracao.h"

namespace movimentos {

registries::RegistroDeclaracao CadastroProgramacaoInventario(int idUsuario);

}  // namespace movimentos
