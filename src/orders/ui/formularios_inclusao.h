#pragma once
// The form openers of the desks' entry windows ("TFrmInclusaoOrcamentos", "TFrmInclusaoCondicional"):
// each opens over the station's work tables with the logged user, or closes at once, after saying
// so, when another screen of the station holds the draft.

#include <QSqlDatabase>

#include <functional>

namespace orders::ui {

void RegistrarFormulariosInclusao(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace orders::ui
