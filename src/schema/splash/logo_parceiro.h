#pragma once
// The partner logo the splash shows over its artwork (parametros_nota.parceiro_logo): the file
// named for this station, else the one the first station row names. Read where the column exists.

#include <QSqlDatabase>
#include <QVariant>

namespace esquema {

// Whether the station parameters have the partner logo column at all.
bool TemLogoParceiro(QSqlDatabase db);
// The file named for that station; invalid when none.
QVariant LogoParceiroDaEstacao(QSqlDatabase db, int estacao);
// The file the first station row that names one names; invalid when none.
QVariant PrimeiroLogoParceiro(QSqlDatabase db);

}  // namespace esquema
