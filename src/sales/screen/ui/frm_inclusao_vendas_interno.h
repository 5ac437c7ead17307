#pragma once
// Helpers the sale screen's files share (frm_inclusao_vendas*.cpp); private to this folder.

#include "platform/decimal.h"

#include <QString>

#include <optional>

namespace TelaVenda::tela {

// A number typed in a cell: "2,5" as shown or "2.5"; "1.250,5" with the thousands mark.
QString NumeroDaCelula(QString texto);
std::optional<Decimal> LerValor(const QString& texto);

}  // namespace TelaVenda::tela
