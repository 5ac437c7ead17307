#pragma once
// The test certificates of make_test_certs.sh (and the trust chain of make_trust_certs.sh) into a
// folder. The test command makes each set once per run and names its folder in QVR_TEST_CERTS
// (QVR_TEST_TRUST_CERTS): each program then gets a copy of its own (a few dozen small files)
// instead of the RSA keys made again. Run alone, a program makes its own.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace qvrtest {

// Fills <pasta> (created when missing) from the folder the variable <feitos> names (QVR_TEST_CERTS
// unless told) or by running <script> on it. Returns an empty text on success, else what went wrong.
QString fazerCertificados(const QString& pasta, const QString& script,
                          const char* feitos = "QVR_TEST_CERTS");

// The DER bytes of the first certificate of a PEM file; empty when there is none.
QByteArray DerDoPem(const QString& arquivo);

// A test's run of an outside program, before its start: xmlsec1 runs without the system's list of
// roots, which it reads whole at every start (four fifths of a verification's time); a test names
// the roots it trusts (--trusted-pem). Other programs run as they are.
void PrepararProcesso(QProcess& p, const QString& programa);

}  // namespace qvrtest
