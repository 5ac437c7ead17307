#pragma once
// The stock-tool forms registered by their menu rows' classes.

#include <QSqlDatabase>

#include <functional>

namespace movimentos_ui {

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno = {});

}  // namespace movimentos_ui
