#pragma once
// The fuel movement book: one sheet per fuel product and day in `lmc`. The sheet's derived fields
// follow the changed operand (opening stock, received total and volume available, each nozzle's
// sale, the reconciliation total); choosing the product copies its prices and pre-fills from the
// product's latest earlier sheet of the same month and year (tanks, nozzles, closing readings as the
// opening ones, the month's accumulated sales); a sheet edited from what was read is written only
// while its row is as read. The book prints on Letter: the opening term, a page per sheet (the
// term is page 1), the closing term.

#include "platform/decimal.h"
#include "platform/report/relatorio.h"
#include "reports/gravacao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace relatorios_movimento {

// Every column of the sheet in the table's order (numero first); the form's pages bind these names.
const QStringList& colunasLMC();
// Whole numbers (volumes of tanks and invoices, tank and nozzle numbers, invoice numbers).
bool colunaInteiraLMC(const QString& coluna);

using FolhaLMC = relatorios::LinhaLida;  // column -> value as typed (text) or read

// After `coluna` changed: the fields derived from it (and from those), as text. Given the month's
// earlier sales (what the product's choice found), a change of the day's sales value moves the
// accumulated value with it.
void recalcularLMC(FolhaLMC& folha, const QString& coluna, const std::optional<Decimal>& acumuladoAnterior = std::nullopt);

struct ProdutoLMC {
    qint64 codigo = 0;
    QString nome;  // "codigo-nome", as the list shows it
    QString precoVista, precoPrazo;
};
// The fuel products ("produto_especifico" = 'S'), as the list shows them.
std::vector<ProdutoLMC> produtosLMC(QSqlDatabase db);
// The product chosen for a sheet of `data` (not yet saved, `numero` the sheet's own when editing):
// prices, and from the product's latest earlier sheet of the month nozzle lines 1-8 and readings;
// the accumulated value = the month's earlier sheets' sales plus this sheet's.
// Returns the month's earlier sales when there is a source sheet.
std::optional<Decimal> escolherProdutoLMC(QSqlDatabase db, FolhaLMC& folha, const ProdutoLMC& produto);

// The sheets of a period in sheet order.
std::shared_ptr<report::VisaoDados> lerLMC(QSqlDatabase db, const QDate& de, const QDate& ate);
// A new sheet: its number.
qint64 incluirLMC(QSqlDatabase db, const FolhaLMC& folha);
// An edited sheet over the row as read: false (nothing written) when another station changed or
// deleted it since.
bool alterarLMC(QSqlDatabase db, const FolhaLMC& lida, const FolhaLMC& nova);
void excluirLMC(QSqlDatabase db, qint64 numero);

struct ParametrosLivroLMC {
    QString empresa, cnpj, ie, im, endereco, numero, bairro, cidade, estado;
    QString distribuidora, capacidade;
    QDate hoje;
};
// The book over the listed sheets.
std::unique_ptr<report::Relatorio> livroLMC(const std::shared_ptr<report::VisaoDados>& folhas, const ParametrosLivroLMC& p);

}  // namespace relatorios_movimento
