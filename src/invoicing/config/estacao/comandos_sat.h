#pragma once
// "Ativar SAT" and "Associar" of the fiscal parameters: each runs on a worker of its own with a
// fresh component configured from the parameters as the window shows them (the device library and
// the code just typed, before they are confirmed), under the SAT's lease, and says success only on
// the device's success code. No library named, or an association without both CNPJs, is refused
// before the device is called.

#include "invoicing/config/configuracao.h"

#include <QString>
#include <QVariantMap>

namespace fiscalconfig {

// The configuration of a station's row as edited, with the installation's settings.
ConfiguracaoFiscal ConfiguracaoDaLinha(const QVariantMap& linha, int estacao);

// Activation (sub-command 1) with the emitter's CNPJ digits and its state's code.
QString AtivarSATDaEstacao(const ConfiguracaoFiscal& c, const QString& cnpjEmitente, const QString& uf);
// The signature association: the software house's CNPJ followed by the emitter's (28 digits) and the
// row's signature. The identities are the configuration's (the test ones in the test environment).
QString AssociarAssinaturaSAT(const ConfiguracaoFiscal& c, const QString& assinatura);
QString AssociarAssinaturaSAT(const ConfiguracaoFiscal& c, const QString& cnpjSoftwareHouse, const QString& cnpjEmitente,
                              const QString& assinatura);

}  // namespace fiscalconfig
