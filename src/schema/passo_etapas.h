#pragma once
// The steps 3 to 9 of the migration run in place of the driver's do-nothing ones: type changes,
// seed rows, obsolete columns, keys, data corrections, defaults and renames, with their data.

#include "schema/migracao.h"

#include <QString>

namespace esquema {

// Reads the data of the steps (data/schema/alteracoes and data/reference unless other folders are
// given) and puts the steps into the run. Throws ErroDefinicao when a data file cannot be read.
void InstalarPassos(EtapasMigracao& etapas, const QString& pastaAlteracoes = QString(), const QString& pastaReferencia = QString());

}  // namespace esquema
