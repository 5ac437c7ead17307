#pragma once
// The fixed-expenses registry declared over the registry form (hidden expenses never found), and
// its transfer into the month's payables: asked first, then one generation run.

#include "platform/interlocutor.h"
#include "registries/declaracao.h"

#include <QDate>
#include <QSqlDatabase>

namespace Fixas {

registries::RegistroDeclaracao CadastroDespesasFixas();

// "[F9] - &Transferir/ContasPagar": the question, the generation for the month of `hoje` and its
// message, asked and told through quem; how many payables were inserted (0 also when declined or
// failed).
int TransferirDespesasFixas(QSqlDatabase db, const QDate& hoje, platform::Interlocutor& quem = platform::caixas());

}  // namespace Fixas
