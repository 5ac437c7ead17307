#pragma once
// "Importar Pedido": the picked sales become a new note of the entry form in one serializable
// transaction (retried a bounded number of times on a serialization failure or deadlock): the
// header from the first pick's customer, then each sale's items with the fiscal data of the
// product's profile and the sale's payment. With the sales' balance controlled, the quantity
// already invoiced is read inside that transaction, so two stations never invoice one item twice.
// Any failure rolls the whole import back and leaves the form without a note.

#include "invoicing/emissao/itens/pedidos_nfe.h"
#include "invoicing/emissao/nota_nfe.h"

#include <QString>

#include <vector>

namespace nfeimportacao {

class ImportacaoPedidosNFe : public nfeitens::ImportadorPedidosNFe {
public:
    explicit ImportacaoPedidosNFe(nfeemissao::NotaNFe& nota) : m_nota(nota) {}

    // True with the note in editing; false with "Erro no momento de importar o pedido." and the cause.
    bool ImportarPedidos(const std::vector<nfeitens::PedidoNFe>& pedidos, QString* erro) override;

private:
    // ImportarCabecalhoVenda: a new note of the order's customer.
    void ImportarCabecalhoVenda(qint64 codigoCliente, const QString& nomeCliente);
    // ImportarVenda: one sale's items and payment (instalments gathered for the end).
    void ImportarVenda(qint64 numeroVenda, std::vector<nfeemissao::ParcelaNFe>& parcelas);

    nfeemissao::NotaNFe& m_nota;
};

}  // namespace nfeimportacao
