#pragma once
// The open sale of a station as the sale screen leaves it in the work tables (a header and its
// items), for the tests of the posting and of what follows it.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace qvrtest {

struct ItemVenda {
    qint64 codigo;
    const char* qtd;
    const char* valorUn;
    const char* total;
};

// Empties the station's work tables and writes the header (customer 1 "ANA", seller 1, paid in
// cash) and the items, numbered from 1.
void abrirVenda(QSqlDatabase db, int estacao, const QDate& emissao, const QString& tipo,
                const std::vector<ItemVenda>& itens, const char* desconto = "0",
                const QString& np = QStringLiteral("P"));

}  // namespace qvrtest
