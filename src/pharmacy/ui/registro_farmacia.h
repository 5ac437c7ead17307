#pragma once
// The pharmacy's windows registered by class name, for the main window's menu and its gated SNGPC
// commands; and the popular-pharmacy programme on the sale screen and in the sale print.

#include <QSqlDatabase>

#include <functional>

namespace farmacia::ui {

void RegistrarFormulariosFarmacia(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace farmacia::ui
