#pragma once
// Customers and products from a workbook (the first sheet; row 1 the headings; column 1 the code,
// a row with it blank skipped): each row in its own transaction, so a failing row is listed
// ("Linha N: ...") and the others are written. A row's code is the record's, found or new (the
// same sheet imported again updates what it made); a product's stock moves through the stock
// service, with its history row.

#include "platform/planilha/leitor_planilha.h"
#include "products/estoque.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace exchange {

struct ResultadoImportacao {
    int gravadas = 0;
    QStringList falhas;  // "Linha N: " and the reason
    QList<int> semCodigo;  // rows with data but no code in column 1: left out
    // Rows were written and none refused; an import that wrote nothing is never a success.
    bool Sucesso() const { return gravadas > 0 && falhas.isEmpty(); }
    // The rows written, skipped (no code) and refused, and what to check when nothing was written.
    QString Mensagem() const;
};

// The progress: the row done, the last row.
using ProgressoImportacao = std::function<void(int linha, int ultima)>;

ResultadoImportacao ImportarClientes(QSqlDatabase db, const platform::LeitorPlanilha& planilha,
                                     const ProgressoImportacao& progresso = {});
ResultadoImportacao ImportarProdutos(QSqlDatabase db, const platform::LeitorPlanilha& planilha,
                                     const UFuncoesProdutos::Sessao& sessao, const ProgressoImportacao& progresso = {});

}  // namespace exchange
