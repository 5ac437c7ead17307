#pragma once
// A software token (SoftHSM2) for the tests of A3 certificates: made in a folder of the test, with
// one key and its certificate under id 01, through the token's own tools (softhsm2-util,
// pkcs11-tool, openssl). SOFTHSM2_CONF names its configuration for the rest of the process.

#include <QString>

namespace qvrtest {

// The SoftHSM2 module's path; empty when SoftHSM2 is not installed.
QString moduloSoftHSM();

// Makes the token and returns the module's path; empty with the reason in `erro`.
QString criarTokenSoftHSM(const QString &pasta, const QString &chavePem, const QString &certPem, const QString &pin,
                          const QString &rotulo, QString *erro);

}  // namespace qvrtest
