#pragma once
// What the desks' entry screens share over a station's work tables: a row's columns written in one
// bound statement (the column names are the program's own, never typed text), the seller looked up
// by code, the customer policy of a desk read from the station's settings, and the text typed in a
// numeric cell read as an exact number (empty as no value).

#include "sales/drafts/situacao_cliente.h"
#include "platform/currency.h"
#include "platform/interlocutor.h"
#include "platform/decimal.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orders {

using CampoRascunho = std::pair<const char*, std::optional<QString>>;  // column, value (nullopt: NULL)

// A typed text as a column's value: empty is NULL.
inline std::optional<QString> TextoOuNulo(const QString& t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(t); }

// UPDATE of the row `pk` (the whole table when pk is 0) in one round trip; the rows it changed.
int GravarCampos(QSqlDatabase db, const QString& tabela, int pk, const std::vector<CampoRascunho>& campos);

// Whether every value of `campos` fits its column of `tabela` (a barcode read into a quantity or a
// price, or the total it makes, does not); the first that does not is told to quem naming the field
// by `rotulo` of its column, and nothing should be written.
bool CamposCabem(QSqlDatabase db, const QString& tabela, const std::vector<CampoRascunho>& campos,
                 const std::function<QString(const char*)>& rotulo, platform::Interlocutor& quem);

// The seller's name; nullopt when no seller has the code.
std::optional<QString> NomeVendedor(QSqlDatabase db, int codigo);
// The seller typed in a draft's header: code and name written (both NULL for an empty or unknown
// code, which says "Código não encontrado!" to quem); true when a seller was found.
bool GravarVendedorRascunho(QSqlDatabase db, const QString& tabelaCabecalho, const QString& texto,
                            platform::Interlocutor& quem = platform::caixas());

// The active sellers by name (code, name): the seller lists of the screens.
std::vector<std::pair<QString, QString>> VendedoresAtivos(QSqlDatabase db);

// The policy of a desk from its settings table (bloquear_cliente, exibir_status_debito, dias_carencia)
// and the debt thresholds of the general settings.
PoliticaCliente LerPoliticaCliente(QSqlDatabase db, int estacao, const QString& tabelaParametros);

// One row of a price table offered for a product, the product's rows, and the picker the screens
// inject (the chosen row, nullopt when not confirmed).
struct LinhaTabelaPreco {
    Currency preco;
    Decimal qtd;
    QString tabela;
    Currency comissao;
};
std::vector<LinhaTabelaPreco> TabelasDePreco(QSqlDatabase db, const QString& codigoProduto);
using EscolhaTabelaPreco = std::function<std::optional<LinhaTabelaPreco>(const std::vector<LinhaTabelaPreco>&)>;

// A number typed in a cell: "2,5", "1.234,5", "3"; empty gives nullopt; ok false when it is no number.
std::optional<Decimal> NumeroDigitado(const QString& texto, bool* ok = nullptr);

}  // namespace orders
