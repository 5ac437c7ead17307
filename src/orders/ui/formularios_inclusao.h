#pragma once
// The form openers of the desks' entry and maintenance windows (budgets and conditionals), each
// with the station and the logged user. An entry window closes at once, after saying so, when
// another screen of the station holds the draft; a maintenance list closes its desk's entry window.

#include <QSqlDatabase>

#include <functional>

namespace orders::ui {

void RegistrarFormulariosInclusao(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace orders::ui
