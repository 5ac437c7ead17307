#pragma once
// The price update of every product (a percentage or an amount, added or taken off the cash
// price, the term price recomputed from each product's interest) and the list of price changes
// read from the products' audit copies. The update locks the rows in code order, refuses a change
// that would make any price negative (saying how many) and writes an audit copy of every product
// in the same transaction, so the price history shows it.

#include "products/estoque.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace movimentos {

enum class TipoReajuste { Percentual, Valor };
enum class DirecaoReajuste { Acrescentar, Descontar };

// The value's display format on the form, by the two choices.
QString FormatoValorReajuste(TipoReajuste tipo, DirecaoReajuste direcao);

// Raises EEstoque on an empty value or a change that would make prices negative; returns the
// number of products changed.
int AplicarReajuste(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, TipoReajuste tipo, DirecaoReajuste direcao,
                    Decimal valor);

enum class OrdemAlteracaoPreco { Codigo, Nome, Data };

struct AlteracaoPreco {
    qint64 codigo = 0;
    QString produto;  // "codigo - nome"
    std::optional<Decimal> vistaAnterior, prazoAnterior;
    Decimal precoVista, precoPrazo;
    QString detalhe;
    int idUsuario = 0;
    QString usuario;  // the user's name, or "Usuário <id>" for a user no longer registered
    QDateTime data;
};

// Every audit copy with the previous copy's prices of the same product (in the order of the
// copies) and its place among them (`copia`, 1 for the first): the source of the price-change list
// and of its report; alias tmp.
QString CopiasPrecoProdutos();

// The audit copies whose prices differ from the product's previous copy (the first copy always),
// in the period (both dates given, else every date) and for one product (0: all).
std::vector<AlteracaoPreco> AlteracoesPreco(QSqlDatabase db, const QDate& de, const QDate& ate, qint64 produto,
                                            OrdemAlteracaoPreco ordem);

}  // namespace movimentos
