#pragma once
// The reader of a station's open sale into the NFC-e's plain values: the work header and lines,
// with what their products (EAN, CEST, fuel data) and the NCM table add, the apportioned parts the
// posting computed for its rows, and the emitter from the station's fiscal parameters.

#include "sales/fiscal/nfce_venda.h"
#include "sales/posting/lancamento.h"

#include <QSqlDatabase>

#include <vector>

namespace VendaFiscal {

struct VendaLidaNFCe {
    EmitenteNFCe emitente;
    CabecalhoNFCe cabecalho;
    std::vector<ItemNFCe> itens;
    int numeroInicial = 0;  // NUMERO_INICIAL_NFCE
};

// Throws EVenda when the station has no fiscal parameters.
VendaLidaNFCe LerVendaNFCe(QSqlDatabase db, const UFuncoesVendas::PedidoDocumentoFiscal& pedido);

// The CNPJ's digits, as the numbers and keys carry it.
QString DigitosCNPJ(const QString& cnpj);

}  // namespace VendaFiscal
