#pragma once
// What a restored database must hold to be this system's, read from the table definitions the
// migration runs on: every base table (the migration never creates one), and in every base or
// created table each column the column pass would not add (a column the rename step renames may
// still carry its old name) and each key of the migration's list that neither the column pass nor
// the key step makes on an older database.

#include "exchange/backup/restauracao.h"

namespace exchange {

// From the definitions folder (data/schema); throws esquema::ErroDefinicao when it cannot be read.
QList<TabelaExigida> EsquemaExigido(const QString& pastaDefinicoes);

}  // namespace exchange
