/*
 * Runs a small FTP server on one background thread that accepts a client, serves its whole session
 * and only then accepts the next. Impl::atender() reads command lines and answers them; an upload
 * opens a second connection through the passive listener and stores the bytes in memory under the
 * name given. Settings made by the test and the records it reads cross threads under the mutex m.
 * start() must come before port() is used, and stop() joins the thread before releasing what it
 * uses.
 */
#include "ftp_standin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qvrtest {

namespace {
// Opens a loopback listener on a port chosen by the system, since sin_port stays 0, and reads the
// number back with getsockname. Used for the control port and for each passive data port. The
// caller owns the descriptor.
int ouvir(int* porta)
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 8) != 0) {
        ::close(s);
        throw std::runtime_error("ftp standin: bind");
    }
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    *porta = ntohs(a.sin_port);
    return s;
}

// Waits at most ms milliseconds for a client and returns -1 if none came. The limit lets the
// accept loop look at its stop flag and keeps an upload from waiting forever.
int aceitar(int s, int ms)
{
    pollfd p{s, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return -1;
    return ::accept(s, nullptr, nullptr);
}

// One connection, control or data, plain until ssl is set. It owns both the descriptor and the SSL
// object, so it must not be copied.
struct Canal {
    int fd = -1;
    SSL* ssl = nullptr;
    std::string pendente;
    ~Canal() { fechar(); }
    // Can be called more than once, as both members are reset. The TLS goodbye has to be sent
    // before the descriptor is closed.
    void fechar()
    {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // Zero or less means the end or an error; the upload loop tells them apart through
    // SSL_get_error.
    int ler(char* b, int n) { return ssl ? SSL_read(ssl, b, n) : static_cast<int>(::recv(fd, b, static_cast<size_t>(n), 0)); }
    void escrever(const std::string& t)
    {
        if (ssl) SSL_write(ssl, t.data(), static_cast<int>(t.size()));
        else ::send(fd, t.data(), t.size(), MSG_NOSIGNAL);
    }
    // Returns one line without its CRLF and keeps the surplus in pendente. If "USER a\r\nPASS
    // b\r\n" arrives in one read, the second call answers "PASS b" without reading again. An
    // unfinished line at the end of the connection is dropped.
    bool linha(std::string* l)
    {
        for (;;) {
            const auto p = pendente.find("\r\n");
            if (p != std::string::npos) {
                *l = pendente.substr(0, p);
                pendente.erase(0, p + 2);
                return true;
            }
            char b[1024];
            const int n = ler(b, sizeof b);
            if (n <= 0) return false;
            pendente.append(b, static_cast<size_t>(n));
        }
    }
};
}  // namespace

struct FtpStandin::Impl {
    FtpStandinOptions o;
    int escuta = -1, porta = 0;
    std::atomic<bool> parar{false};
    std::thread laco;
    SSL_CTX* ctx = nullptr;
    mutable std::mutex m;
    std::map<std::string, std::string> arquivos;
    std::vector<std::string> comandos;
    // Bytes after which the next upload is cut; negative means no cut.
    long long corte = -1;
    bool tls = false, dadosTls = false;

    void registrar(const std::string& c)
    {
        std::lock_guard<std::mutex> g(m);
        comandos.push_back(c.rfind("PASS ", 0) == 0 ? std::string("PASS ****") : c);
    }

    void atender(int fd);
};

// Serves one control connection to its end. parar is looked at only between lines, so stop() waits
// until the current client disconnects or sends another line.
void FtpStandin::Impl::atender(int fd)
{
    Canal c;
    c.fd = fd;
    c.escrever("220 QVR FTP stand-in\r\n");
    bool logado = false, protegido = false;
    std::string usuario, renomear;
    int passivo = -1;
    std::string l;
    while (!parar && c.linha(&l)) {
        registrar(l);
        const std::string cmd = l.substr(0, l.find(' '));
        // Everything after the first blank is the argument, so a file name with spaces stays
        // whole.
        const std::string arg = l.find(' ') == std::string::npos ? std::string() : l.substr(l.find(' ') + 1);
        if ((cmd == "AUTH") && o.tlsOferecido && (arg == "TLS" || arg == "SSL")) {
            // This reply must leave in plain text, so ssl is set only afterwards; from then on the
            // same channel reads and writes through TLS.
            c.escrever("234 AUTH TLS OK\r\n");
            c.ssl = SSL_new(ctx);
            SSL_set_fd(c.ssl, c.fd);
            if (SSL_accept(c.ssl) <= 0) return;
            std::lock_guard<std::mutex> g(m);
            tls = true;
        } else if (cmd == "AUTH") {
            c.escrever("502 TLS not offered\r\n");
        } else if (cmd == "USER") {
            if (o.tlsExigido && !c.ssl) c.escrever("530 TLS required\r\n");
            else {
                usuario = arg;
                c.escrever("331 Password required\r\n");
            }
        } else if (cmd == "PASS") {
            // A wrong password sent after a good login also logs the session out.
            logado = usuario == o.usuario && arg == o.senha;
            c.escrever(logado ? "230 Logged in\r\n" : "530 Login incorrect\r\n");
        } else if (!logado && cmd != "QUIT" && cmd != "FEAT") {
            c.escrever("530 Not logged in\r\n");
        } else if (cmd == "FEAT") {
            c.escrever(o.tlsOferecido ? "211-Features\r\n AUTH TLS\r\n PBSZ\r\n PROT\r\n EPSV\r\n211 End\r\n" : "211-Features\r\n EPSV\r\n211 End\r\n");
        } else if (cmd == "PBSZ") {
            c.escrever("200 PBSZ=0\r\n");
        } else if (cmd == "PROT") {
            protegido = arg == "P";
            c.escrever("200 PROT ok\r\n");
        } else if (cmd == "PWD") {
            c.escrever("257 \"/\" is the current directory\r\n");
        } else if (cmd == "CWD") {
            c.escrever("250 OK\r\n");
        } else if (cmd == "TYPE") {
            c.escrever("200 Type set\r\n");
        } else if (cmd == "SYST") {
            c.escrever("215 UNIX Type: L8\r\n");
        } else if (cmd == "EPSV" || cmd == "PASV") {
            // A repeated EPSV or PASV replaces the earlier listener, so at most one is open per
            // session.
            if (passivo >= 0) ::close(passivo);
            int p = 0;
            passivo = ouvir(&p);
            // PASV sends the port as two bytes: 50000 becomes 195,80, because 195 * 256 + 80 =
            // 50000.
            c.escrever(cmd == "EPSV" ? "229 Entering Extended Passive Mode (|||" + std::to_string(p) + "|)\r\n"
                                     : "227 Entering Passive Mode (127,0,0,1," + std::to_string(p / 256) + "," +
                                           std::to_string(p % 256) + ")\r\n");
        } else if (cmd == "STOR") {
            if (passivo < 0) {
                c.escrever("425 Use PASV first\r\n");
                continue;
            }
            // Sent before the data connection is accepted; a client that connected early is
            // already waiting in the listener's queue.
            c.escrever("150 Opening data connection\r\n");
            Canal dados;
            dados.fd = aceitar(passivo, 5000);
            ::close(passivo);
            // Each listener serves one transfer, so the next STOR needs a new EPSV or PASV.
            passivo = -1;
            if (dados.fd < 0) {
                c.escrever("425 No data connection\r\n");
                continue;
            }
            if (protegido) {
                dados.ssl = SSL_new(ctx);
                SSL_set_fd(dados.ssl, dados.fd);
                if (SSL_accept(dados.ssl) <= 0) {
                    c.escrever("425 TLS failed\r\n");
                    continue;
                }
                std::lock_guard<std::mutex> g(m);
                dadosTls = true;
            }
            long long limite;
            int atrasoLeitura;
            {
                std::lock_guard<std::mutex> g(m);
                // The cut is read and cleared together, so it hits one upload only. Uploads
                // refused earlier with 425 do not use it up.
                limite = corte;
                corte = -1;
                atrasoLeitura = o.msAntesDeLer;
            }
            std::string corpo;
            char b[16384];
            bool cortado = false, quebrado = false;
            if (atrasoLeitura > 0) std::this_thread::sleep_for(std::chrono::milliseconds(atrasoLeitura));
            for (;;) {
                const int n = dados.ler(b, sizeof b);
                // Over TLS, a zero read counts as the end of the file only when the peer closed
                // the TLS stream properly; on a plain socket zero is the normal end.
                if (n < 0 || (n == 0 && dados.ssl && SSL_get_error(dados.ssl, n) != SSL_ERROR_ZERO_RETURN)) {
                    // a reset or a broken TLS stream: what arrived is not the whole file (a real
                    // server answers 426 and keeps the part)
                    quebrado = true;
                    break;
                }
                if (n == 0) break;
                corpo.append(b, static_cast<size_t>(n));
                if (limite >= 0 && static_cast<long long>(corpo.size()) >= limite) {
                    // Trims what the last read brought beyond the limit: with a limit of 10 and a
                    // first read of 16 bytes, 10 are kept. A file shorter than the limit completes
                    // normally.
                    corpo.resize(static_cast<size_t>(limite));
                    cortado = true;
                    break;
                }
            }
            if (cortado) {
                // a cut: the socket reset with no goodbye, what arrived stays under the name sent
                linger lg{1, 0};
                ::setsockopt(dados.fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
                if (dados.ssl) {
                    // Freed without SSL_shutdown so that no TLS goodbye is sent; fechar() then
                    // finds ssl null and only closes the socket, which the zero linger turns into
                    // a reset.
                    SSL_free(dados.ssl);
                    dados.ssl = nullptr;
                }
                dados.fechar();
            } else {
                dados.fechar();
            }
            {
                std::lock_guard<std::mutex> g(m);
                // Stored before the reply goes out, so a client that has read 226 finds the file
                // in arquivos(). A partial file replaces an earlier one of the same name too.
                arquivos[arg] = corpo;
            }
            c.escrever(cortado || quebrado ? "426 Connection closed; transfer aborted\r\n" : "226 Transfer complete\r\n");
            // A cut also ends the control connection, so the client has to connect and log in
            // again.
            if (cortado) return;
        } else if (cmd == "RNFR") {
            std::lock_guard<std::mutex> g(m);
            if (arquivos.count(arg)) {
                renomear = arg;
                c.escrever("350 Ready for RNTO\r\n");
            } else c.escrever("550 No such file\r\n");
        } else if (cmd == "RNTO") {
            std::lock_guard<std::mutex> g(m);
            if (renomear.empty() || !arquivos.count(renomear)) c.escrever("503 RNFR first\r\n");
            else {
                // An existing file under the new name is overwritten.
                arquivos[arg] = arquivos[renomear];
                arquivos.erase(renomear);
                renomear.clear();
                c.escrever("250 Renamed\r\n");
            }
        } else if (cmd == "QUIT") {
            c.escrever("221 Bye\r\n");
            break;
        } else {
            c.escrever("502 Not implemented\r\n");
        }
    }
    // A listener opened but never used by a STOR is still open here.
    if (passivo >= 0) ::close(passivo);
}

FtpStandin::FtpStandin(FtpStandinOptions o) : d(std::make_unique<Impl>()) { d->o = std::move(o); }
FtpStandin::~FtpStandin() { stop(); }

void FtpStandin::start()
{
    // a client gone mid-answer must not end the test program (TLS writes go through write())
    std::signal(SIGPIPE, SIG_IGN);
    if (d->o.tlsOferecido) {
        // Control and data connections use this one context, so a client may offer its control
        // session again when it opens the data connection.
        d->ctx = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_chain_file(d->ctx, d->o.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(d->ctx, d->o.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("ftp standin: certificate");
        SSL_CTX_set_session_id_context(d->ctx, reinterpret_cast<const unsigned char*>("qvr"), 3);
    }
    // The port is known before the thread starts, so port() is valid as soon as start() returns.
    d->escuta = ouvir(&d->porta);
    d->laco = std::thread([this] {
        while (!d->parar) {
            const int fd = aceitar(d->escuta, 100);
            if (fd >= 0) d->atender(fd);
        }
    });
}

void FtpStandin::stop()
{
    // Makes a second stop(), or one without a start(), do nothing; the destructor relies on this.
    if (!d->laco.joinable()) return;
    d->parar = true;
    // The thread uses the listener and the TLS context, so both are released only after the join.
    d->laco.join();
    ::close(d->escuta);
    if (d->ctx) SSL_CTX_free(d->ctx);
    d->ctx = nullptr;
}

int FtpStandin::port() const { return d->porta; }
void FtpStandin::cortarProximoEnvio(long long bytes)
{
    std::lock_guard<std::mutex> g(d->m);
    d->corte = bytes;
}
std::map<std::string, std::string> FtpStandin::arquivos() const
{
    std::lock_guard<std::mutex> g(d->m);
    return d->arquivos;
}
std::vector<std::string> FtpStandin::comandos() const
{
    std::lock_guard<std::mutex> g(d->m);
    return d->comandos;
}
bool FtpStandin::usouTls() const
{
    std::lock_guard<std::mutex> g(d->m);
    return d->tls;
}
bool FtpStandin::dadosComTls() const
{
    std::lock_guard<std::mutex> g(d->m);
    return d->dadosTls;
}

}  // namespace qvrtest
