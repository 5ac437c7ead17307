#pragma once
// The SAT coupon (CF-e, model 59) of a sale, built from the same plain values as the sale's NFC-e
// into the SAT component's coupon, in the application form the device completes and signs. Pure:
// the same values always give the same coupon. The coupon's total, as the device computes it from
// the items and the subtotal's discount and surcharge, is what the customer pays (the sale's total
// and the advance paid before), and the payment means add up to it.

#include "fiscal/sat/pcncfe.h"
#include "sales/fiscal/nfce_venda.h"

#include <QString>

#include <vector>

namespace VendaFiscal {

struct IdentificacaoCFe {
    int numeroCaixa = 0;          // the station
    int casasValorUnitario = 2;   // the unit-price mask's decimals
    QString site;                 // the maker's web address of the sign-off text
};

inline const QString kAssinaturaCFeVenda = QStringLiteral("SAT Emitido pelo QVR (Quorvel) Conheça o QVR - ");

// Fills `cfe` (started by the component from its configuration) with the sale's coupon. Stops at
// the first item whose NCM the table lacks, with its message; a CST_ICMS that is not a number
// raises EConvertError.
ResultadoMontagem MontarCFeVenda(const EmitenteNFCe& emitente, const CabecalhoNFCe& venda,
                                 const std::vector<ItemNFCe>& itens, const IdentificacaoCFe& id, pcnCFe::TCFe& cfe);

}  // namespace VendaFiscal
