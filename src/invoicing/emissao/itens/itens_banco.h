#pragma once
// The note's item rows in nota2, read and written whole through the column rows of item_nota.h by
// statements prepared for the connection's life (one round trip each). A row is addressed by its
// key (pk, loja); the note by its store and number. New keys come from the desk's key rule
// (GeraChaveNFe: the store's highest + 1 under a lock that lasts until the transaction ends).

#include "invoicing/emissao/itens/item_nota.h"

#include <QSqlDatabase>

#include <functional>
#include <optional>
#include <vector>

namespace nfeitens {

// (table, key column, store) → the next key; TBancoDados::GeraSequencia in the program.
using GeraChaveNFe = std::function<int(const QString& tabela, const QString& coluna, int loja)>;
// The program's key rule (the main connection's TBancoDados); empty when there is none.
GeraChaveNFe GeraChavePrograma();

struct NotaItens {
    int loja = 1;
    qint64 numero = 0;
};

std::optional<ItemNota> LerItem(QSqlDatabase db, int loja, qint64 pk);
void GravarItem(QSqlDatabase db, const ItemNota& item);
// The note's rows of one kind ('P' products, 'S' services) in key order.
std::vector<ItemNota> ItensDaNota(QSqlDatabase db, const NotaItens& nota, const QString& pS);
// A new empty row of the note ('S' rows get the unit "SV"); its key.
qint64 IncluirItem(QSqlDatabase db, const NotaItens& nota, const QString& pS, const GeraChaveNFe& geraChave);
void ExcluirItem(QSqlDatabase db, int loja, qint64 pk);
// Deletes the note's rows left without a product code.
void ExcluirItensVazios(QSqlDatabase db, const NotaItens& nota);

}  // namespace nfeitens
