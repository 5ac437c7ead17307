#pragma once
// Protection of the secrets the program stores (passwords and access codes of outside services):
// AES-256-GCM under the installation key, stored as "enc:v1:" + Base64(nonce | ciphertext | tag).
//
// The installation key is a file of 32 random bytes beside BD.ini in the data folder (or where the
// setting "Seguranca/ArquivoChave" says), created on first use with mode 0600 and copied to every
// station together with BD.ini. A value that an earlier release stored in clear is read as it is.
// The installation records its key's identifier where every station sees it (the database): a
// station without the file, once a key is recorded, is told to copy it and makes none of its own
// (values sealed under a second key could be read nowhere else).

#include "platform/exception.h"

#include <QByteArray>
#include <QString>

#include <functional>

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

    // The installation's record of its key: `ler` gives the identifier recorded ("" when none),
    // `gravar` records one where none is. Used only on the thread that set it (the connection's);
    // unset, or on another thread, a missing key is made as it always was.
    struct RegistroChave {
        std::function<QString()> ler;
        std::function<void(const QString&)> gravar;
    };
    static void definirRegistroChave(RegistroChave registro);
    static void removerRegistroChave();
    // What identifies the key in the record: a keyed hash of a fixed text, which reveals nothing of it.
    static QString identificadorChave();
};

}  // namespace platform
