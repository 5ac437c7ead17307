#pragma once
// Sequence repair: every sequence behind a default nextval of a column of the public schema's
// tables is moved up to the column's highest value, never back (numbers are not issued twice);
// names are quoted; the tables that failed are reported by name.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct ResultadoSequencias {
    QStringList falhas;   // "table.column: message"
};

// Throws std::runtime_error when the repair function is missing (the migration makes it) or fails.
ResultadoSequencias ArrumarSequencias(QSqlDatabase db);

// The repair function as the migration makes it, and its body as the server keeps it.
QString SqlFuncaoSequencias();
QString CorpoFuncaoSequencias();
