#pragma once
// The payables maintenance over the table pagar: the listing by due-date period or by supplier, the
// insert of a whole payable (supplier, document, due date and value), the write of one cell over the row as it was listed (a code writes its
// name too; "Pago" back to 'N' clears the payment's date and amount) and the delete, refused while a
// valid cash payment, a valid payment batch or a goods receipt names the payable.

#include "finance/core/grade_versao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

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

// An account (payable or receivable) as typed in the window that adds one.
struct NovaConta {
    QString pessoa;  // the supplier's or customer's code, or its name (the start of it, when only one begins so)
    QString documento;
    QDate emissao, vencimento;  // an empty emission: today's business date
    QString valor;              // as typed: "1.234,56"
    QString historico;
};
using NovaContaPagar = NovaConta;

// The row of `tabela` (fornecedores, clientes, despesas) a typed code or name names: its code and name.
// EManutencaoRecusada naming `rotulo` when none does (and, when the table has no row at all, where
// to register one), or when the name fits more than one.
std::pair<int, QString> CodigoDoTexto(QSqlDatabase db, const QString& tabela, const QString& texto, const QString& rotulo);

// A new account checked field by field, as its insert writes it: the person of `tabela` named
// `rotulo`, a document of digits, a due date, a value above zero. EManutencaoRecusada naming the
// first field missing or wrong.
struct ContaConferida {
    std::pair<int, QString> pessoa;
    QString documento;
    QDate emissao, vencimento;
    QString valor;      // "1234.56"
    QVariant historico;  // upper case, or NULL
    // :pCod, :pNome, :pDoc, :pEmi, :pVen, :pVal and :pHist for the insert
    std::vector<std::pair<QString, QVariant>> Parametros() const;
};
ContaConferida ConferirNovaConta(QSqlDatabase db, const NovaConta& conta, const QString& tabela, const QString& rotulo);

// Inserts an open payable whole, in one statement; EManutencaoRecusada naming the first field missing
// or wrong (supplier, document, due date, a value above zero), nothing written. Its key; a payable
// whose commit's answer was lost is found written, so the window's second Confirmar adds no other.
int IncluirContaPagar(QSqlDatabase db, const NovaContaPagar& conta);

// Writes one cell; the row's new version, nullopt when the row changed or went since it was read.
// A supplier or expense code no row has: EManutencaoRecusada(kCodigoNaoEncontrado), nothing written;
// a name typed in a code column stands for the one row it names. The supplier, the document, the due
// date and the value cannot be emptied (refused naming the column). "Pago" back to 'N' is refused
// while a valid cash payment or batch pays the payable (that payment is reversed instead).
std::optional<Financeiro::LinhaGravada> GravarCelula(QSqlDatabase db, const Financeiro::LinhaVersao& linha, const QString& coluna,
                                    const QVariant& valor);

// The reason the payable may not be deleted (the payment or goods receipt that names it), if any.
std::optional<QString> MotivoNaoExcluir(QSqlDatabase db, int lancamento);

// Deletes the payable as it was listed, the reason checked again with the row locked;
// EManutencaoRecusada with it, or naming the payable (the text after the name kExclusaoDeLinhaAlterada)
// when it changed at another station since it was read: nothing deleted, the grid reloads. A
// delete whose commit's answer was lost is found done (the row gone), as those of a receivable and
// a category are.
void ExcluirPagar(QSqlDatabase db, const Financeiro::LinhaVersao& linha);
extern const QString kExclusaoDeLinhaAlterada;

}  // namespace ManutencaoPagar
