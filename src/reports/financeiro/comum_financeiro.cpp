#include "declaracoes_financeiro.h"

#include "platform/decimal.h"

namespace relatorios_financeiro {

const QString kDinheiroFinanceiro = QStringLiteral("#,##0.00");

Currency MoedaFinanceiro(const QVariant& valor) { return valor.isNull() ? Currency() : valor.value<Decimal>().toCurrency(); }

}  // namespace relatorios_financeiro
