#pragma once
// The appointment sheet ("FICHA GERAL DE ATENDIMENTO NO ESTÚDIO") of one agenda row: the company's
// heading, the customer's and the model's data, the authorisation to be signed and the attendance's
// line, as one page of the report engine built from LerFicha's values.

#include "orders/agenda/agenda.h"
#include "platform/interlocutor.h"
#include "platform/report/relatorio.h"

#include <memory>

namespace orders::agenda {

std::unique_ptr<report::Relatorio> MontarFichaAtendimento(const FichaAgenda& f);

// Reads the row's sheet (the company of `estacao`) and runs it on the report output; false when it
// was not printed (the error said).
bool ImprimirFichaAtendimento(QSqlDatabase db, int codigo, int estacao, const QDate& hoje, platform::Interlocutor& quem);

}  // namespace orders::agenda
