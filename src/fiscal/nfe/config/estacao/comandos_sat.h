#pragma once
// "Ativar SAT" and "Associar" of the fiscal parameters: each runs on a worker of its own with a
// fresh component configured from the configuration in force (the code typed in the row, the
// device library), under the SAT's lease, and says success only on the device's success code.

#include "fiscal/nfe/config/configuracao.h"

#include <QString>

namespace fiscalconfig {

// Activation (sub-command 1) with the emitter's CNPJ digits and its state's code.
QString AtivarSATDaEstacao(const ConfiguracaoFiscal& c, const QString& cnpjEmitente, const QString& uf);
// The signature association: the software house's CNPJ followed by the emitter's (28 digits) and the
// row's signature.
QString AssociarAssinaturaSAT(const ConfiguracaoFiscal& c, const QString& cnpjSoftwareHouse, const QString& cnpjEmitente,
                              const QString& assinatura);

}  // namespace fiscalconfig
