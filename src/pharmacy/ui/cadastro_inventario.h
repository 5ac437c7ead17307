#pragma once
// The inventory registry ("Cadastro De Inventario"): the initial count's stock lines, declared over
// the registry mechanism. A product's code brings its identification (registry number, name,
// presentation, class, the unit by CX/FR); the save's checks in the Part's order, then a lot the
// agency's message cannot carry and a second line of one (registry number, lot) are refused.

#include "registries/declaracao.h"

namespace farmacia::ui {

registries::RegistroDeclaracao CadastroInventario();

}  // namespace farmacia::ui
