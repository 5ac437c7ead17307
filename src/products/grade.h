#pragma once
// The grade (size and colour cells) and batch pages' rules: cells merged by a relative addition,
// bar codes "GRA" + the key left-padded to ten digits, deletions blocked by the documents that
// used a cell or batch, a deleted cell's quantity taken from the stock through the stock service,
// the serial-number mode and the check of the stock against the sums of cells and batches.

#include "platform/decimal.h"
#include "products/estoque.h"
#include "platform/pg/pgdireto.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace grade {

// The numbers of the documents a query lists, joined by ", "; nullopt when it lists none.
std::optional<QString> NumerosDocumentos(QSqlDatabase db, const QString& sql, const std::vector<pgdireto::Valor>& p);
// The goods receipts or sales that used a cell (size and colour matched, NULL with NULL): the
// refusal text of its deletion ("Nº Entrada(s)" in the product's, "Nº Entrada" in the cell's).
std::optional<QString> BloqueioCelula(QSqlDatabase db, const pgdireto::Valor& produto, const pgdireto::Valor& tamanho,
                                      const pgdireto::Valor& cor, bool plural);

// "GRA" + the cell's key left-padded with zeros to ten digits (57 -> GRA0000000057).
QString CodigoBarrasGrade(qint64 pk);

struct Celula {
    qint64 produto = 0;
    std::optional<int> tamanho;
    std::optional<int> cor;
    Decimal qtd;
};
// A new cell: merged into the product's cell of the same size and colour (or the same size, or
// the same colour, when only one was chosen) by adding the quantity; otherwise inserted, with its
// bar code when both were chosen. Returns the cell's key; nullopt when neither was chosen.
std::optional<qint64> IncluirCelula(QSqlDatabase db, const Celula& c);

// Deletes a cell, lowering the product's stock by its quantity through the stock service. The
// refusal or failure text, or empty.
QString ExcluirCelula(UFuncoesProdutos::ServicoEstoque& servico, qint64 pk);
// Sets a cell's quantity to `nova` when it still is `vista` (what the user altered), moving the
// product's stock by the difference through the stock service. The refusal text, or empty.
QString AlterarCelula(UFuncoesProdutos::ServicoEstoque& servico, qint64 pk, Decimal vista, Decimal nova);

struct Lote {
    int pk = 0;
    qint64 produto = 0;
    QString lote;
    std::optional<QDate> validade;
    Decimal qtd;
};
// The save's checks of a batch (serial mode: the serial is unique among all products, the row
// being altered aside, and no expiry is asked). The refusal text, or empty.
QString VerificaLote(QSqlDatabase db, const Lote& l, bool modoSerie);
QString ExcluirLote(QSqlDatabase db, int pk);
// An altered batch: its expiry and quantity (the batch text stays), written when its quantity still
// is `vista` (what the user altered). The refusal text, or empty.
QString AlterarLote(QSqlDatabase db, const Lote& l, Decimal vista);

// A cell's and a batch's quantity as they stand now (what a refused alteration is checked against
// next); nullopt when deleted.
std::optional<Decimal> QuantidadeCelula(QSqlDatabase db, qint64 pk);
std::optional<Decimal> QuantidadeLote(QSqlDatabase db, int pk);

// The stock against the sums of cells and batches. aviso: the difference left to the user;
// estoque: the stock to set through a normal alteration.
struct Conferencia {
    QString aviso;
    std::optional<Decimal> estoque;
};
Conferencia ConferirQuantidades(QSqlDatabase db, qint64 produto, bool controlaGrade, bool controlaLote);

}  // namespace grade
