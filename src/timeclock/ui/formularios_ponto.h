#pragma once
// The clock's windows registered by class name for the main menu's rows.

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace ponto {

void RegistrarFormulariosPonto(std::function<QSqlDatabase()> conexao);
// The classes registered above.
QStringList ClassesFormulariosPonto();

}  // namespace ponto
