#pragma once
// The reader of a station's open sale into the NFC-e's plain values: the work header and lines,
// with what their products (EAN, CEST, fuel data) and the NCM table add, the apportioned parts the
// posting computed for its rows, and the emitter from the fiscal parameters of the station in the
// current store. The emitter is read again only when its row changed since the last read.

#include "sales/fiscal/nfce_venda.h"
#include "sales/posting/lancamento.h"

#include <QSqlDatabase>

#include <vector>

namespace VendaFiscal {

// The parametros_nota row of a station in a store, as last read, with the row's version then.
struct EmitenteLidoNFCe {
    int estacao = 0, loja = 0;
    QString versao;  // empty: not read yet
    EmitenteNFCe emitente;
    int numeroInicial = 0;  // NUMERO_INICIAL_NFCE
};

struct VendaLidaNFCe {
    EmitenteNFCe emitente;
    CabecalhoNFCe cabecalho;
    std::vector<ItemNFCe> itens;
    int numeroInicial = 0;  // NUMERO_INICIAL_NFCE
};

// The station's NFC-e journal rows left open under a CNPJ (the rows its settling pass takes).
struct AbertasLidasNFCe {
    QString cnpj;  // digits; empty: not read
    std::vector<int> ids;
};

// The sale of the request, the emitter taken from `lido` when its row is unchanged (else read again
// into it). Throws EVenda when the station has no fiscal parameters in the store. The header and the
// lines are read in one trip, with the station's open journal rows under `abertas->cnpj` when given.
VendaLidaNFCe LerVendaNFCe(QSqlDatabase db, const UFuncoesVendas::PedidoDocumentoFiscal& pedido, int loja,
                           EmitenteLidoNFCe& lido, AbertasLidasNFCe* abertas = nullptr);

}  // namespace VendaFiscal
