#pragma once
// The desks that take an advance into the register, seen by the register's reversal: a table, a
// room's stay and a workshop order each give back the advance of the movement they hold, inside the
// reversal's transaction, or say why they cannot.

#include <QSqlDatabase>
#include <QString>

namespace orders {

// The advance of the register's movement `lancamento` taken back from the desk that holds it (its
// table, room or workshop order); why that desk cannot give it back now, empty when it was given
// back or no desk holds it. What the program hands the register's reversal as it starts.
QString DesfazerAdiantamento(QSqlDatabase db, int lancamento);

}  // namespace orders
