#pragma once
// The five consolidation tables of the central server, declared as data: each one's creation
// statement, the columns the export copies into it (the store's CNPJ and the exported date first)
// and the local statement whose columns fill the rest, in order. The date is the statement's only
// parameter ($1); the stock snapshot takes none.

#include <QString>
#include <QStringList>

#include <vector>

namespace exchange {

struct TabelaConsolidada {
    QString nome;           // as the creation statement writes it (the server keeps it in lower case)
    QString rotulo;         // what the progress label names while it is checked
    QString rotuloCriando;  // and while it is created
    QString rotuloCopia;    // and while its rows are copied
    QString criacao;        // "CREATE TABLE <nome> (...)"
    QStringList colunas;    // copied columns: data, cnpj, then the local statement's columns
    QString consulta;       // the local rows
    bool porData = true;    // the local statement takes the date
    bool caixaVendas = true;  // part of the cash-and-sales-only mode
};

// In the order the export checks and copies them: stock, sales, items, cash movements, cash sessions.
const std::vector<TabelaConsolidada>& TabelasConsolidadas();

}  // namespace exchange
