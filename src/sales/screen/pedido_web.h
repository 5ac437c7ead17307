#pragma once
// Orders placed on-line (vendas1web, vendas2web, vendas3web, written by an outside system) as the
// counter sees them: the list, the buyer found by code or document, the cancellation of an order
// still open (refused, saying so, when another station has meanwhile concluded or cancelled it),
// and the loading of an order into the open sale, whose posting then concludes it.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "sales/screen/venda_aberta.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace TelaVenda {

struct PedidoWeb {
    int numero = 0;
    int idStatus = 1;  // 1 open, 2 concluded, 3 cancelled
    QDateTime emissao;
    int codigoVendedor = 0, codigoCliente = 0;
    QString cpfCnpj;
    int tipo = 1;  // 1 cash, 2 credit
    int tipoPedido = 0;
    QString parcelamento;
    Currency total, desconto;
};

std::vector<PedidoWeb> PedidosWeb(QSqlDatabase db);
// "Em aberto", "Concluído", "Cancelado".
QString StatusPedidoWeb(int idStatus);
// "VENDA A VISTA" or "VENDA A PRAZO - " + the instalment text.
QString TipoPedidoWeb(const PedidoWeb& p);

// The buyer: by the order's customer code, else by its document (a valid CPF, else a valid CNPJ);
// a customer found by document is written into the order. 0 when none.
int ClienteDoPedidoWeb(QSqlDatabase db, PedidoWeb& p, QString* nome = nullptr);

// The items and the payments of an order, as its details show them.
struct ItemPedidoWeb {
    qint64 codigoProduto = 0;
    QString nome;
    Decimal valorUn, qtd;
    Currency total;  // unit price x quantity
};
std::vector<ItemPedidoWeb> ItensPedidoWeb(QSqlDatabase db, int numero);
struct PagamentoPedidoWeb {
    QString descricao;
    Currency valor;
};
std::vector<PagamentoPedidoWeb> PagamentosPedidoWeb(QSqlDatabase db, int numero);

// "Deseja cancelar o pedido de nº n?", asked through `quem` with the refusal or the success; true
// when cancelled.
bool CancelarPedidoWeb(QSqlDatabase db, int numero, platform::Interlocutor& quem = platform::caixas());

// Loads the order into the open sale: header (order number, customer, seller, discount), items by
// the product registry with the order's prices, and for a cash order its payment rows and card kind;
// a credit order makes a credit sale with the instalment text. Warnings are off while it loads. An
// order no longer open (concluded or cancelled since the list was read), or one a sale cannot take
// (an item of no product, a quantity not above zero, a negative price or payment, a cash order's
// payment without a method of this store, a discount below zero or past its items), is said and
// not loaded.
bool EfetuarVendaWeb(VendaAberta& venda, int numero);

}  // namespace TelaVenda
