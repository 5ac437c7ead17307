#pragma once
// Protection of the secrets the program stores (passwords and access codes of outside services):
// AES-256-GCM under the installation key, stored as "enc:v1:" + Base64(nonce | ciphertext | tag).
//
// The installation key is a file of 32 random bytes beside BD.ini in the data folder (or where the
// setting "Seguranca/ArquivoChave" says), created on first use with mode 0600 and copied to every
// station together with BD.ini. A value that an earlier release stored in clear is read as it is.

#include "platform/exception.h"

#include <QByteArray>
#include <QString>

namespace platform {

class ESegredo : public Exception {
public:
    using Exception::Exception;
};

class Segredos {
public:
    static constexpr const char* kPrefixo = "enc:v1:";

    // The stored form of a secret; an empty secret stays empty. Creates the key when missing.
    static QString proteger(const QString& segredo);
    // The secret from its stored form. Throws ESegredo when the value is protected and this station
    // has no key, or the value was not made with this installation's key.
    static QString revelar(const QString& armazenado);
    static bool protegido(const QString& armazenado);

    // A keyed hash (HMAC-SHA256 under the installation key, "hmac:" + hex) of a value that must be
    // found again by equality but never read back (identification numbers). The domain separates
    // the uses of the key.
    static QString chaveado(const QString& dominio, const QString& valor);
    static bool ehChaveado(const QString& armazenado);
    // The key file in use.
    static QString arquivoChave();
};

}  // namespace platform
