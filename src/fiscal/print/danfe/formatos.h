#pragma once
// Printed forms of the document fields on every DANFE and receipt: CNPJ/CPF, postcode, telephone,
// money, dates and the document number, always with Brazilian separators whatever the machine.

#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"

#include <QString>

namespace danfe {

// 99.999.999/9999-99 for 14 digits, 999.999.999-99 for 11; any other text as it stands.
QString formatarCNPJCPF(const QString& documento);
QString formatarCEP(int cep);                    // 99999-999, 0 gives 00000-000
// (99)9999-9999 for ten digits, (99)99999-9999 for eleven, 9999-9999 for eight; else as given.
QString formatarFone(const QString& fone);
QString dinheiro(Currency v, int casas = 2);     // 1.234,50
QString decimal(const Decimal& v, int casas);    // 1.234,5000
QString data(const TDateTime& d);                // DD/MM/YYYY, empty when zero
QString dataHora(const TDateTime& d);            // DD/MM/YYYY hh:nn:ss, empty when zero
QString hora(const TDateTime& d);                // hh:nn:ss, empty when zero
// A moment (the authorisation) on the wall clock of the emission, so that a form shows both in one zone:
// the emission's offset, or the machine's when it carries none. Zero stays zero.
TDateTime noFusoDaEmissao(const TDateTime& momento, const TDateTime& emissao);
// The number in nine digits grouped by "." (000.001.234).
QString numeroAgrupado(int numero);
QString zeros(int numero, int digitos);          // 000001234
QString digitos(const QString& texto);           // only the digits

}  // namespace danfe
