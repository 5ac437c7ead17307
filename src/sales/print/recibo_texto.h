#pragma once
// The non-fiscal receipt of a posted sale on the generic text printer: the receipt proper, the
// promissory note of a sale on credit, the card and cheque instalments, one ticket per whole unit
// of the items of ticket groups and the exchange voucher, as one document of byte writes.

#include "sales/print/dados_venda.h"

namespace UFuncoesVendas {

// agora: the moment printed; pergunta: the promissory-note and exchange-voucher questions.
texto::Escritas ReciboTexto(const DadosVenda& d, const AjustesImpressao& a, const QDateTime& agora,
                            const Pergunta& pergunta);

}  // namespace UFuncoesVendas
