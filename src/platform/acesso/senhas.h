#pragma once
// Login passwords as salted password hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64),
// PBKDF2-HMAC-SHA256 through OpenSSL. A stored value without the mark is an old clear value that is
// never compared: an administrator resets it.

#include <QString>

namespace platform {

class Senhas {
public:
    static constexpr int kIteracoes = 120000;
    // A new hash with the process's count (kIteracoes unless changed below), or with the one given.
    static QString gerar(const QString& senha);
    static QString gerar(const QString& senha, int iteracoes);
    // The count of the hashes this process makes from now on. A stored hash carries its own count, so
    // every hash made before still checks. The program never changes it; the test programs make their
    // users' hashes with a thousand, which every login of a test then checks in milliseconds instead
    // of a third of a second of the server's processor.
    static void usarIteracoes(int iteracoes);
    static int iteracoes();
    // True when the password matches the stored hash (compared in constant time); false for an
    // unmarked value.
    static bool conferir(const QString& senha, const QString& armazenada);
    static bool marcada(const QString& armazenada);
    // A random password of letters and digits (for the first administrator of an installation).
    static QString aleatoria(int tamanho = 16);
};

}  // namespace platform
