#pragma once
// The stock a stored budget holds. Finalising (or posting) takes each line out of stock once and
// its kit's components when kits are controlled, through the stock service, and records on the line
// (ORCAMENTOS2.BAIXOU_ESTOQUE) and on each component row (ORCAMENTOS2_KIT.BAIXOU_ESTOQUE) what was
// taken; a line that already holds stock is not taken again. Reversing gives back exactly that and
// deletes the component rows. Both run in the caller's transaction.

#include "orders/budgets/tabelas_orcamento.h"
#include "platform/decimal.h"
#include "products/estoque.h"

#include <QDate>
#include <QSqlDatabase>

#include <vector>

namespace orders::orcamentos {

struct LinhaEstoque {
    int pk = 0;
    qint64 codigo = 0;
    Decimal qtd;
    QString tipo;
};

void RetirarEstoque(QSqlDatabase db, UFuncoesProdutos::ServicoEstoque& servico, const ConfigOrcamento& cfg, int numero,
                    const QDate& data, const std::vector<LinhaEstoque>& linhas);
// The lines of the budget that hold no stock yet, in key order, locked.
std::vector<LinhaEstoque> LinhasSemEstoque(QSqlDatabase db, int numero);
void DevolverEstoque(QSqlDatabase db, UFuncoesProdutos::ServicoEstoque& servico, const ConfigOrcamento& cfg, int numero,
                     const QDate& data);

}  // namespace orders::orcamentos
