#pragma once
// Certificates for the transport tests, made at test time by the project's script
// tests/fiscal/framework/certs/make_test_certs.sh (RSA-2048, SHA-256): a test CA, a server
// certificate for 127.0.0.1, one for another name, an expired one, and the company certificate with
// an ICP-Brasil style subject ("RAZAO SOCIAL:CNPJ") as PEM and PFX.

#include <string>

namespace qvrtest {

struct TestCerts {
    std::string dir;
    std::string caCert;                      // PEM, the CA that signs everything below
    std::string serverCert, serverKey;       // 127.0.0.1 and localhost
    std::string wrongNameCert, wrongNameKey; // other names only
    std::string expiredCert, expiredKey;     // validity ended
    std::string clientCert, clientKey;       // company certificate, PEM
    std::string clientPfx;                   // the same with its key as PKCS#12
    std::string clientPfxPassword;
    std::string clientCnpj;
    std::string otherCert;                   // a certificate of another company (no CA): trusts nothing
};

// Runs the script into dir (once per process and folder) and returns the paths. Throws
// std::runtime_error when the script fails.
const TestCerts &testCerts(const std::string &dir);
// The same, but a folder that already holds a complete set (from an earlier run) keeps it: a
// stand-in started again stays trusted by a station configured with the first set.
const TestCerts &testCertsGuardados(const std::string &dir);

std::string readFile(const std::string &path);

} // namespace qvrtest

namespace qvrtest {

// The chain of the trust-folder tests, made once per process by make_trust_certs.sh into a folder
// of its own (the file names are the script's): a root the tests pin, intermediates, a supplier's
// certificate issued under them, a self-made look-alike, a root nobody pinned, a TLS server chained
// to the pinned root.
struct TrustCerts {
    std::string dir;
    std::string senha;      // password of the PFX files
    std::string raizSha256; // the fingerprint the tests pin (upper-case hexadecimal)
    std::string path(const std::string &nome) const { return dir + "/" + nome; }
};
const TrustCerts &trustCerts();

} // namespace qvrtest
