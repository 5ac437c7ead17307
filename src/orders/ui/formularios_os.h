#pragma once
// The form openers of the workshop orders: the board ("TFrmListaOS"), the entry screen
// ("TFrmInclusaoOS", a new order or the one named by its "vNumOsCarregada" property) and the
// maintenance list ("TFrmManutencaoOS"), each with the station and the logged user.

#include <QSqlDatabase>

#include <functional>

namespace orders::ui {

void RegistrarFormulariosOs(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace orders::ui
