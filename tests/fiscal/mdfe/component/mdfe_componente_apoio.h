#pragma once
// Helpers of the MDF-e component tests: a component set as the tests use it (the shipped schemas and
// address table, the test certificate, the fixtures' zone and CSRT) and the check of a QR signature.

#include "mdfe_apoio.h"

#include "fiscal/transport/mdfe/component/vira_mdfe.h"

namespace mdfetest {

inline const QString kCNPJCertificado = QStringLiteral("12345678000195");

void configurar(RIDOzMDFe &c);
// `openssl dgst -sha1 -verify` of a QR "sign" over the key's 44 digits with the certificate's key:
// empty when it verifies.
QString errosSign(const QString &chave, const QString &sign);

} // namespace mdfetest
