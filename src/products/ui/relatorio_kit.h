#pragma once
// The kit report "RelatorioProdutosKit" on the report engine: the standard page with the company
// and the title, the kit (code, name, unit) as the observation line, one line per component (code,
// name, quantity and the three totals) and the sums of the totals at the foot.

#include "platform/report/saida.h"
#include "products/kits.h"

#include <QSqlDatabase>

#include <memory>

namespace produtos_ui {

std::unique_ptr<report::Relatorio> MontarRelatorioKit(QSqlDatabase db, const kits::RelatorioKit& dados);
// Runs it to the destination the user picks (preview, printer or PDF).
report::ResultadoSaida ImprimirRelatorioKit(QSqlDatabase db, const kits::RelatorioKit& dados,
                                            const report::ConfiguracaoSaida& saida = {});

}  // namespace produtos_ui
