#pragma once
// The field kinds the fixed-items registries declare: a plain field (upper case only as text), a
// code with its look-up and the column taking its name, a Sim/Não choice of an 'S'/'N' column.

#include "registries/declaracao.h"

namespace Fixas {

registries::CampoDeclarado CampoFixa(const char* coluna, const char* rotulo,
                                     registries::Editor editor = registries::Editor::Texto);
// Searched by name, showing "Nome" and "Código".
registries::CampoDeclarado CodigoFixa(const char* coluna, const char* rotulo, const char* nome, const char* tabela,
                                      const char* titulo);
registries::CampoDeclarado SimNaoFixa(const char* coluna, const char* rotulo);

}  // namespace Fixas
