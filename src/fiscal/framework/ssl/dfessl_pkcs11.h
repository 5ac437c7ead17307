#pragma once

// Certificates whose private key lives on a token or smart card (A3), reached through the token's
// PKCS #11 module. The module is a setting (group "Certificado", key "ModuloPKCS11"; by default the
// system's p11-kit proxy, which reaches every token the system knows). Certificates are found on
// any token of the module by serial number (with and without a leading zero byte); the key is used
// on the token itself as an OpenSSL key, so signatures, digests and the TLS client certificate take
// the same road as a key held in software.
//
// The PIN is the facade's password or, when it is empty, what the PIN prompt answers. It is given
// to the token once per process and certificate; unloading the certificate withdraws it. It is
// never written anywhere and is wiped from memory after use.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct x509_st;

namespace dfessl {

class CertificadoOpenSSL;

// The module's path: the setting, else the p11-kit proxy.
QString ModuloPKCS11();
// A path set here (tests, the station's configuration) wins over the setting; empty drops it.
void SetModuloPKCS11(const QString &caminho);

// Asked for the PIN when the facade holds no password: the token's label and the certificate's
// holder; no answer cancels the loading.
using TPedirPINToken = std::function<std::optional<QByteArray>(const QString &token, const QString &titular)>;
void SetPedirPINToken(TPedirPINToken pedir);

// Looks for the certificate on the module's tokens. Not there: false. There: logs in when its PIN
// was not given yet (the password, else the prompt) and fills `destino` with the certificate and the
// token's key. Raises DURIvOReDedodadur for a missing module, a wrong or blocked PIN, a cancelled
// prompt, or a key the token does not hold.
bool CarregarCertificadoDoToken(const QString &numeroSerie, const QByteArray &senha, CertificadoOpenSSL &destino);

// Every certificate on the module's tokens (none when the module cannot be loaded).
void PercorrerCertificadosDoToken(const std::function<void(x509_st *)> &visitar);

// True when the loaded key is a token's (it cannot be exported).
bool ChaveEmToken(const CertificadoOpenSSL &cert);

// Withdraws the PIN given for that certificate (a logout of its token); nothing when none was.
void RetirarPINDoToken(const QString &numeroSerie);

// The module's sessions set aside (a token pulled out, maybe put back, since its key was loaded):
// the next load starts the module anew and reads its tokens again.
void ReabrirTokens();

} // namespace dfessl
