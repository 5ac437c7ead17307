#pragma once
// The payables maintenance over the table pagar: the listing by due-date period or by supplier, the
// insert of an empty payable, the write of one cell over the row as it was listed (a code writes its
// name too; "Pago" back to 'N' clears the payment's date and amount) and the delete, refused while a
// valid cash payment, a valid payment batch or a goods receipt names the payable.

#include "finance/core/grade_versao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace ManutencaoPagar {

extern const QString kLinhaAlterada;
extern const QString kCodigoNaoEncontrado;  // "Código não encontrado!"

// "select * from pagar where vencimento between :Ini and :Ate", keyed and versioned for the grid;
// the payable :pNovo (one just inserted, still without its dates) listed with them.
QString SqlPeriodo();
// One supplier's payables in key order.
QString SqlFornecedor();

// The columns a user may edit: the payment's three only with HABILITAR_PAGAMENTO_MCP, and its date
// and amount only on a paid row.
bool ColunaEditavel(const QString& coluna, bool pagamentoManual, bool linhaPaga);

// Inserts an open payable with only its defaults; its key.
int IncluirPagar(QSqlDatabase db);

// Writes one cell; the row's new version, nullopt when the row changed or went since it was read.
// A supplier or expense code no row has: EManutencaoRecusada(kCodigoNaoEncontrado), nothing written.
std::optional<Financeiro::LinhaGravada> GravarCelula(QSqlDatabase db, const Financeiro::LinhaVersao& linha, const QString& coluna,
                                    const QVariant& valor);

// The reason the payable may not be deleted (the payment or goods receipt that names it), if any.
std::optional<QString> MotivoNaoExcluir(QSqlDatabase db, int lancamento);

// Deletes the payable, the reason checked again with the row locked; EManutencaoRecusada with it.
void ExcluirPagar(QSqlDatabase db, int lancamento);

}  // namespace ManutencaoPagar
