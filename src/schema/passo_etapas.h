#pragma once
// The steps 3 to 9 of the migration run in place of the driver's do-nothing ones: type changes,
// seed rows, obsolete columns, keys, data corrections, defaults and renames, with their data.

#include "schema/migracao.h"

#include <QString>

namespace esquema {

// Puts the steps into the run. Their data (data/schema/alteracoes and data/reference unless other
// folders are given) is read when the check first asks a step: a file that cannot be read is an
// error of the check (ErroDefinicao), which reports it like any other.
void InstalarPassos(EtapasMigracao& etapas, const QString& pastaAlteracoes = QString(), const QString& pastaReferencia = QString());

// What a start does without its window: the check under the schema's lock, with the steps of the
// default folders, and the run when the database is behind. Returns what the check found.
Verificacao VerificarEAtualizar(QSqlDatabase db, const QString& estacao);

}  // namespace esquema
