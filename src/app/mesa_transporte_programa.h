#pragma once
// The transport desks' openers for the main menu ("Gerenciar CTe", "Gerenciar MDFe", the numbering
// restarts): each management desk runs its calls on a worker of its own, which builds the desk on its
// thread with two connections of its own (the rows, the journal) and a component configured from
// the station's configuration (fiscalconfig::ConfigurarCTe / ConfigurarMDFe).

#include <QSqlDatabase>

#include <functional>

namespace programa {

void RegistrarMesasTransporte(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace programa
