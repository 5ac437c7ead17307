/*
 * Relays database connections from a loopback port to the test server, one thread per client, and
 * can drop the answer to a chosen message or hold a message back. The test stores the text to look
 * for and arms a flag; the relay that finds the text disarms it, so one arming acts once. The
 * destructor raises fim_, which ends the waits and the relay loops.
 */
#include "support/proxy_commit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace qvrtest {

namespace {

// The simple-query message of "COMMIT": type, length 4 + 7, the text with its terminator.
const char kCommit[] = {'Q', 0, 0, 0, 11, 'C', 'O', 'M', 'M', 'I', 'T', 0};
// 12 bytes: the type and the 11 that the length field announces, itself included.
constexpr size_t kTamanhoCommit = sizeof(kCommit);

// send may take part of the buffer, hence the loop. MSG_NOSIGNAL makes a closed peer an error
// return instead of a SIGPIPE that could end the test process.
bool enviarTudo(int fd, const char* b, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, b, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (w <= 0) return false;
        b += w;
        n -= w;
    }
    return true;
}

}  // namespace

ProxyCommit::ProxyCommit()
{
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, read back below before the accepting thread starts.
    a.sin_port = 0;
    if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escuta_, 16) != 0)
        throw std::runtime_error("proxy: escuta");
    socklen_t t = sizeof a;
    ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &t);
    porta_ = ntohs(a.sin_port);
    aceitador_ = std::thread([this] { aceitar(); });
}

// The explicit size matters: as a C string the message would end at the first zero, after the Q.
void ProxyCommit::CortarProximoCommit() { CortarRespostaCom(std::string(kCommit, kTamanhoCommit)); }

void ProxyCommit::CortarRespostaCom(const std::string& trecho)
{
    {
        std::lock_guard<std::mutex> l(mutex_);
        alvo_ = trecho;
    }
    // Armed after the text is stored, so a relay that sees the flag finds the new text.
    armado_ = true;
}

void ProxyCommit::SegurarMensagemCom(const std::string& trecho)
{
    {
        std::lock_guard<std::mutex> l(mutex_);
        alvoSegurar_ = trecho;
    }
    // 1 is armed and 2 is holding: the relay waits while the value stays 2.
    segurarMensagem_ = 1;
}

ProxyCommit::~ProxyCommit()
{
    // The order counts: the accepting thread is joined before ligacoes_ is walked, since it adds
    // to it, and the sockets are closed after the relays end, so no descriptor is reused under
    // them.
    fim_ = true;
    ::shutdown(escuta_, SHUT_RDWR);
    ::close(escuta_);
    aceitador_.join();
    {
        std::lock_guard<std::mutex> l(mutex_);
        for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
    }
    for (std::thread& t : ligacoes_) t.join();
    for (int s : sockets_) ::close(s);
}

DbParams ProxyCommit::Parametros() const
{
    DbParams p = testDb();
    p.host = QStringLiteral("127.0.0.1");
    p.port = porta_;
    return p;
}

void ProxyCommit::ComConexao(const QString& nome, const std::function<void(QSqlDatabase)>& fn) const
{
    const DbParams p = Parametros();
    {
        // The inner block destroys db before removeDatabase, which needs the connection out of
        // use; fn must not keep its copy.
        QSqlDatabase db = openConnection(nome, &p);
        fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

void ProxyCommit::aceitar()
{
    while (!fim_) {
        const int c = ::accept(escuta_, nullptr, nullptr);
        if (c < 0) return;
        if (recusar_) {
            ::close(c);
            continue;
        }
        std::lock_guard<std::mutex> l(mutex_);
        sockets_.push_back(c);
        ligacoes_.emplace_back([this, c] { ligar(c); });
    }
}

// One client: both directions relayed by one poll loop; the armed COMMIT forwarded, its answer
// read from the server and dropped, both sides then shut; a held message waits before it goes on.
void ProxyCommit::ligar(int cliente)
{
    // A hold armed for connections stops one client here, before the server is contacted.
    int armada = 1;
    if (segurar_.compare_exchange_strong(armada, 2))
        while (segurar_ == 2 && !fim_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const DbParams alvo = clusterParams();
    const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
    {
        std::lock_guard<std::mutex> l(mutex_);
        sockets_.push_back(servidor);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(alvo.port));
    ::inet_pton(AF_INET, alvo.host.toLatin1().constData(), &a.sin_addr);
    if (::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::shutdown(cliente, SHUT_RDWR);
        return;
    }
    std::string janela;  // the client's last bytes, for a COMMIT split across reads
    bool cortando = false;
    char b[65536];
    for (;;) {
        pollfd fds[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
        // The 200 ms limit lets a quiet connection notice fim_.
        if (::poll(fds, 2, 200) < 0) break;
        if (fim_) break;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(cliente, b, sizeof b, 0);
            if (n <= 0) break;
            janela.append(b, static_cast<size_t>(n));
            std::string alvo, segura;
            if (armado_ || segurarMensagem_ == 1) {
                std::lock_guard<std::mutex> l(mutex_);
                if (armado_) alvo = alvo_;
                if (segurarMensagem_ == 1) segura = alvoSegurar_;
            }
            // The message itself is still forwarded below; just the answer is dropped.
            if (!alvo.empty() && janela.find(alvo) != std::string::npos && armado_.exchange(false)) cortando = true;
            int armada = 1;
            if (!segura.empty() && janela.find(segura) != std::string::npos && segurarMensagem_.compare_exchange_strong(armada, 2))
                while (segurarMensagem_ == 2 && !fim_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // the last bytes stay for a message split across reads
            const size_t guarda = std::max({alvo.size(), segura.size(), kTamanhoCommit});
            // Keeps guarda - 1 bytes: for the 12-byte COMMIT 11 stay, so one lacking its last byte
            // is completed by the next read.
            if (janela.size() >= guarda) janela.erase(0, janela.size() - (guarda - 1));
            if (!enviarTudo(servidor, b, n)) break;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(servidor, b, sizeof b, 0);
            if (n <= 0) break;
            if (cortando) {
                // the server ran the COMMIT and answered: the answer never reaches the client
                if (recusarAoCortar_.exchange(false)) recusar_ = true;
                // Counted after recusar_ is set, so a test that sees the count finds new clients
                // already refused.
                ++cortes_;
                break;
            }
            if (!enviarTudo(cliente, b, n)) break;
        }
    }
    ::shutdown(cliente, SHUT_RDWR);
    ::shutdown(servidor, SHUT_RDWR);
}

}  // namespace qvrtest
