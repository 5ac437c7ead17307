#pragma once
// The import of a tax-estimate table into `ncm`: the table is replaced as a whole in one
// transaction (deleted, then refilled by bound multi-row inserts of 1,500 rows sent straight through
// libpq), so a failed import leaves it as it was. Only the 8-character NCM codes are loaded; a
// table without one is refused and `ncm` is not touched.

#include "invoicing/config/tabelas/ibpt.h"

#include <QSqlDatabase>
#include <QString>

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

// Replaces `ncm` with the table's NCM records. Throws Exception (nothing changed) when the table
// has none or a record's exception code is not a whole number, and the database's error when a
// statement fails (the transaction rolled back).
ResultadoImportacaoNcm ImportarNcm(QSqlDatabase db, const TabelaIbpt& tabela, const ProgressoNcm& progresso = {});

}  // namespace fiscalconfig
