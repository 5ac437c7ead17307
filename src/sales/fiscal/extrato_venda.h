#pragma once
// The SAT extract of a posted sale, apart from the NFC-e receipt (their headers cannot meet in one
// unit): the short or the full extract of the issued coupon, the call tickets after a full one,
// printed again with the preview on the default printer when the printer fails, then the optical
// order or another copy when the settings ask.

#include <QSqlDatabase>
#include <QString>

#include <functional>

class RIDOzSATExtrato;
class TCFeCanc;
namespace pcnCFe {
class TCFe;
}

namespace VendaFiscal {

void ImprimirExtratoVenda(QSqlDatabase db, int numero, const QString& cupom, bool resumo, RIDOzSATExtrato& extrato,
                          const std::function<bool(const QString&)>& pergunta);

// The cancellation receipt of a coupon the device cancelled, on the extract's printer.
void ImprimirCancelamentoSAT(RIDOzSATExtrato& extrato, pcnCFe::TCFe& cupom, TCFeCanc& cancelamento);

}  // namespace VendaFiscal
