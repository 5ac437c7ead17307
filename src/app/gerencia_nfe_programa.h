#pragma once
// The NF-e desk's opener for the main menu: each opening gets the main connection, a journal
// connection of its own, the main thread's configured NF-e component and the current store's
// fiscal parameters; its calls to the authority run on a worker of its own (a desk built on the
// worker's thread with its own connections and a component configured from the station's
// configuration).

#include <QSqlDatabase>

#include <functional>

namespace fiscalconfig {
class TConfiguradorFiscal;
}

namespace programa {

void RegistrarGerenciaNFe(std::function<QSqlDatabase()> conexao, fiscalconfig::TConfiguradorFiscal* configurador);

// The command-file monitor's timer switched on (the configuration's MONITORAR_IMPORTACAO_NFE): each
// command found opens the desk and the entry form and imports the file it names.
void LigarMonitorNFe();

}  // namespace programa
