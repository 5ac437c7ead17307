#pragma once
// The lodging report as a declaration: the posted sales of a period with the room each came from,
// their lodging (services) and products, cash, debit and credit card. A sale names its room by its
// table number only when the posting recorded it as a room's (ORIGEM_MESA 'A'); sales posted before
// that record was kept fall back to the number alone.

#include "reports/declaracao.h"

namespace orders::hotel {

relatorios::Declaracao RelatorioHospedagem();
// Adds it to relatorios::Declaracoes() (once): the menu row "TFrmRelatorioHospedagem" opens it.
void RegistrarRelatorioHospedagem();

}  // namespace orders::hotel
