/*
 * Gives the finance reports their shared parts: the money mask, a conversion of a database value
 * to Currency that accepts null, and the state and city filters, which are built anew on each call
 * so that a report can move them into its own list.
 */
#include "declaracoes_financeiro.h"

#include "platform/decimal.h"

namespace relatorios_financeiro {

const QString kDinheiroFinanceiro = QStringLiteral("#,##0.00");

Currency MoedaFinanceiro(const QVariant& valor) { return valor.isNull() ? Currency() : valor.value<Decimal>().toCurrency(); }

std::vector<relatorios::FiltroDecl> FiltrosLugarFinanceiro()
{
    std::vector<relatorios::FiltroDecl> f{
        relatorios::filtroLista(QStringLiteral("estado"), QStringLiteral("UF"), QStringLiteral("SELECT DISTINCT sigla_estado FROM cidades ORDER BY sigla_estado"),
                                QStringLiteral(" AND c.nome_estado = :pUf "), QStringLiteral(":pUf")),
        relatorios::filtroLista(QStringLiteral("cidade"), QStringLiteral("Cidade"),
                                QStringLiteral("SELECT DISTINCT nome_cidade FROM cidades WHERE sigla_estado = :pUf ORDER BY nome_cidade"),
                                QStringLiteral(" AND c.nome_cidade = :pCidade "), QStringLiteral(":pCidade"))};
    // back() is the city filter, whose list binds :pUf and so needs a chosen state; a filter added
    // after it would receive this setting in its place.
    f.back().habilitadoPor = QStringLiteral("estado");
    return f;
}

}  // namespace relatorios_financeiro
