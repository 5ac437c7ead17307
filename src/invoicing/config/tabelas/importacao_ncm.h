#pragma once
// The import of a tax-estimate table into `ncm`: the table is replaced as a whole in one
// transaction (deleted, then refilled by bound multi-row inserts of 1,500 rows sent straight through
// libpq), so a failed import leaves it as it was. Only the 8-character NCM codes are loaded; a
// table without one, or one the reader's whole-file check found problems in, is refused and `ncm`
// is not touched. A table that would drop a large share of the rows, or codes sold in the last
// days, is compared with the current one first (CompararNcm) so the user is asked before the swap.

#include "invoicing/config/tabelas/ibpt.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace fiscalconfig {

inline constexpr int kLinhasLoteNcm = 1500;

struct ResultadoImportacaoNcm {
    int inseridos = 0;
    int lotes = 0;  // insert statements sent
};

// done, total: the NCM records written so far and their count.
using ProgressoNcm = std::function<void(int feitos, int total)>;

// The records that become `ncm` rows (8-character codes), in file order.
QList<RegistroIbpt> RegistrosNcm(const TabelaIbpt& tabela);

// The new table against the current `ncm`, read before anything changes.
struct ComparacaoNcm {
    int atuais = 0;             // rows of ncm now
    int novos = 0;              // distinct NCM codes of the new table
    int vendidosAusentes = 0;   // codes of the sales of the last kDiasVendasNcm days missing from it
    QStringList exemplos;       // a few of them
};
inline constexpr int kDiasVendasNcm = 30;
// Below this share of the current rows the new table is a large drop (a cut-off file, most often).
inline constexpr int kPercentualMinimoNcm = 90;
ComparacaoNcm CompararNcm(QSqlDatabase db, const TabelaIbpt& tabela);
// The question to ask before the swap, with the counts; empty when the new table drops neither a
// large share of the rows nor a code sold in those days.
QString PerguntaSubstituicaoNcm(const ComparacaoNcm& c);

// Replaces `ncm` with the table's NCM records. Throws Exception (nothing changed) when the table
// has none or a record's exception code is not a whole number, and the database's error when a
// statement fails (the transaction rolled back).
ResultadoImportacaoNcm ImportarNcm(QSqlDatabase db, const TabelaIbpt& tabela, const ProgressoNcm& progresso = {});

}  // namespace fiscalconfig
