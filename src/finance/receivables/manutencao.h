#pragma once
// The receivables maintenance over the table receber: the listing by due-date period and state, the
// insert of a whole receivable, the edit of one cell and the delete. An edit or a delete is written
// only while the row is still as the user saw it (its whole text as read), so a title received at
// the counter meanwhile is never overwritten nor deleted; a delete is refused while a receipt or a
// live bank slip names it.

#include "finance/core/grade_versao.h"
#include "finance/payables/manutencao_pagar.h"
#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace ContasReceber {

// An edit or delete that the row's state refuses; the message names the receivable.
using EManutencaoRecusada = Financeiro::EManutencaoRecusada;

enum class FiltroReceber { Todas = 0, Receber = 1, Recebidas = 2 };

// The listing's statement and its values: by period when both dates are given, by state.
struct ConsultaManutencao {
    QString sql;
    std::vector<std::pair<QString, QVariant>> parametros;
};
ConsultaManutencao SqlListagem(const std::optional<QDate>& ini, const std::optional<QDate>& fim, FiltroReceber filtro);
// "[F6] - Pesquisar": every receivable of the customer, of any date and state.
ConsultaManutencao SqlDoCliente(int codigoCliente);

// "[F9] - Produtos": the items of the sale a receivable came from (receber.documento = vendas2.numero).
struct ProdutoContaReceber {
    QString codigo, nome, un;
    Decimal valorUn, qtd, valorTotal;
};
// The receivable's sale number (receber.documento); empty when it has none.
std::optional<int> VendaDoReceber(QSqlDatabase db, int lancamento);
std::vector<ProdutoContaReceber> ProdutosDaVenda(QSqlDatabase db, int numeroVenda);

// One row of the grid with the text that identifies its version.
using LinhaManutencao = Financeiro::LinhaVersao;

// The station's RECEBER_PELO_MANUTENCAO (false without a row).
bool ReceberPeloManutencao(QSqlDatabase db, int estacao);

// The columns a user may edit, and whether "Recebido" and "Data Recebto" are among them.
bool ColunaEditavel(const QString& coluna, bool receberPeloManutencao, bool linhaRecebida);

// Inserts an open receivable whole (customer, document, due date, value above zero, as a payable is
// checked), in one statement; EManutencaoRecusada naming the first field missing or wrong, nothing
// written. Its key (one whose commit's answer was lost is found written, as a payable is).
int IncluirContaReceber(QSqlDatabase db, const ManutencaoPagar::NovaConta& conta, int estacao);

// Writes one cell; the row's new version. "recebido" 'N' also clears the receipt date and amount,
// and is refused while a receipt of the counter not reversed names the receivable; "valor" and
// "vencimento" are refused while the receivable is on a live slip already sent to the bank;
// the customer code writes the customer's name with it (EManutencaoRecusada(kCodigoNaoEncontrado)
// for a code no customer has; a blank code clears both).
// Nothing is written (nullopt) when the row changed or went since it was read: the grid reloads and
// says kLinhaAlterada.
std::optional<Financeiro::LinhaGravada> GravarCelula(QSqlDatabase db, const LinhaManutencao& linha, const QString& coluna, const QVariant& valor);
extern const QString kLinhaAlterada;
// A customer code that no customer has (the code and name stay as they were).
extern const QString kCodigoNaoEncontrado;

// Deletes the receivable as it was listed; EManutencaoRecusada while a receipt line not reversed or
// a bank slip not excluded names it, and, naming it (the text after the name kExclusaoDeLinhaAlterada),
// when it changed at another station since it was read: nothing deleted, the grid reloads.
void ExcluirReceber(QSqlDatabase db, const LinhaManutencao& linha);
extern const QString kExclusaoDeLinhaAlterada;

}  // namespace ContasReceber
