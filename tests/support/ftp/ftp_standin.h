#pragma once
// A small FTP server on 127.0.0.1 for the upload tests: one login, passive mode (EPSV and PASV),
// binary STOR, RNFR/RNTO, AUTH TLS on the control connection and PROT P on the data connection with
// the test certificates (offered, required, or not at all), and scripted cuts: the data connection
// of the next upload closed after a number of bytes, what arrived kept under the name sent. The
// files received and every command line (the password masked) are recorded.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvrtest {

struct FtpStandinOptions {
    std::string usuario = "backup";
    std::string senha = "segredo";
    bool tlsOferecido = false;
    bool tlsExigido = false;     // USER refused before AUTH TLS
    std::string certFile, keyFile;
    // A slow server: the data connection is read only this long after it is accepted, so that
    // everything the client sends is already waiting and anything that resets the connection
    // meanwhile (a client closing with unread TLS records) loses the tail. A reset or a broken TLS
    // stream is answered 426, as real servers do.
    int msAntesDeLer = 0;
};

class FtpStandin {
public:
    explicit FtpStandin(FtpStandinOptions o);
    ~FtpStandin();
    FtpStandin(const FtpStandin&) = delete;
    FtpStandin& operator=(const FtpStandin&) = delete;

    void start();  // throws std::runtime_error
    void stop();
    int port() const;

    // The next upload's data connection is closed after this many bytes.
    void cortarProximoEnvio(long long bytes);
    std::map<std::string, std::string> arquivos() const;
    std::vector<std::string> comandos() const;
    bool usouTls() const;      // some control connection went over TLS
    bool dadosComTls() const;  // some upload's data connection did

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace qvrtest
