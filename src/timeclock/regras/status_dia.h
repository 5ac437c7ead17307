#pragma once
// Where each employee who punched on a day stands: at work, at lunch or gone, from the end of his
// last row. The day is the server's (the punch writes the server's date). A day of one or two rows
// only: more (one added by hand) leaves the employee out.

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

namespace ponto {

// One line per employee, in code order: the name in 45 characters, then " Expediente",
// " Almoço" or " Fim Expediente".
QStringList StatusDoDia(QSqlDatabase db, const QDate& dia);

}  // namespace ponto
