#pragma once
// The services linked to a room in its registry ("Serviços vinculados a esse apartamentos", table
// SERVICO_APARTAMENTO): each line a catalogue service with its name and price as linked, and the
// room's number and name at the time. The list is kept apart from the room's own save: a line is
// written as it is typed.

#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace registries {

struct ServicoVinculado {
    int pk = 0;
    int codigo = 0;
    QString nome;
    Currency valor;
};
std::vector<ServicoVinculado> ServicosVinculados(QSqlDatabase db, int apartamento);

// Links catalogue service `codigo` to the room (a new line when `pk` is 0, else that line changed):
// its name and price copied. The refusal said ("Código de Servico não encontrado"), else nullopt.
std::optional<QString> VincularServico(QSqlDatabase db, int apartamento, const QString& nomeApartamento, int pk, int codigo);
void DesvincularServico(QSqlDatabase db, int pk);

}  // namespace registries
