#pragma once
// The sale behind a title as its read-only window shows it: the sale's header, and the rows of its
// products, services or instalments, numbers read at full precision.

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace RecebimentoConta {

// emissao, sub_total, desconto, total, codigo_vendedor, nome_vendedor; nothing when no such sale.
std::optional<QVariantList> CabecalhoVendaTitulo(QSqlDatabase db, int numero);

enum class ParteVenda { Produtos, Servicos, Parcelas };
// The part's rows in the sale's order, the asked columns of each.
std::vector<QVariantList> LinhasVendaTitulo(QSqlDatabase db, ParteVenda parte, int numero, const QStringList& colunas);

}  // namespace RecebimentoConta
