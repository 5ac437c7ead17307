#pragma once
// Certificates for the transport tests, made at test time (RSA-2048, SHA-256): a test CA, a
// server certificate for 127.0.0.1, one for another name, an expired one, and a company
// certificate with an ICP-Brasil style subject ("RAZAO SOCIAL:CNPJ") as PEM and PFX.

#include <string>

namespace qvrtest {

struct TestCerts {
    std::string dir;
    std::string caCert;          // PEM, the CA that signs everything below
    std::string serverCert, serverKey;          // CN 127.0.0.1, SAN IP 127.0.0.1 and DNS localhost
    std::string wrongNameCert, wrongNameKey;    // SAN DNS outro.servidor.test only
    std::string expiredCert, expiredKey;        // 127.0.0.1, validity ended yesterday
    std::string clientCert, clientKey;          // company certificate, PEM
    std::string clientPfx;                      // the same with its key as PKCS#12
    std::string clientPfxPassword;
    std::string clientCnpj;
    std::string otherCaCert;                    // a CA that signed nothing we use
    std::string strangerCert, strangerKey;      // client certificate of the other CA
};

// Creates the files in dir (once per process and folder) and returns their paths.
const TestCerts &testCerts(const std::string &dir);

std::string readFile(const std::string &path);

} // namespace qvrtest
