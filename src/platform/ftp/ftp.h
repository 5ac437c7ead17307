#pragma once
// FTP upload with libcurl: passive mode, binary transfers, the file written as "<nome>.parcial" and
// renamed to its name only once it arrived whole, so a cut leaves nothing under the final name.
// TLS (1.2: see the .cpp) is used whenever the server offers it (AUTH TLS on the control and the
// data connection) and required when the options say so; the server's certificate is verified. The
// credentials travel only in the protocol: no message this client gives names the password.

#include <QString>

namespace platform {

struct OpcoesFtp {
    QString host;
    int porta = 21;
    QString usuario;
    QString senha;
    bool exigirTls = false;      // refuse a server that does not offer TLS
    QString arquivoCA;           // PEM bundle the server is verified against; empty: the system's
    long segundosConexao = 30;
    long segundosTotal = 0;      // 0: no limit
};

struct ResultadoFtp {
    bool ok = false;
    QString erro;                // in Portuguese, when not ok
};

ResultadoFtp EnviarFtp(const OpcoesFtp& opcoes, const QString& arquivoLocal, const QString& nomeRemoto);

}  // namespace platform
