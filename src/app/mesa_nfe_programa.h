#pragma once
// The NF-e desk's opener for the main menu: each opening gets the main connection, a journal
// connection of its own, the main thread's configured NF-e component and the current store's
// fiscal parameters.

#include <QSqlDatabase>

#include <functional>

namespace fiscalconfig {
class TConfiguradorFiscal;
}

namespace programa {

void RegistrarMesaNFe(std::function<QSqlDatabase()> conexao, fiscalconfig::TConfiguradorFiscal* configurador);

}  // namespace programa
