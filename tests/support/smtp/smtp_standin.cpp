/*
 * Runs a small scripted SMTP server on the loopback interface, so a test can send real mail to it
 * and then inspect what arrived. One acceptor thread hands each accepted socket to its own worker,
 * which reads commands through a channel that may switch to TLS midway. Workers append login
 * attempts and finished messages to shared lists under one mutex and signal a condition variable
 * that the waiting calls sleep on. The server must be started before its port means anything, and
 * stopping joins the threads. The free functions at the end pick headers and body parts out of
 * recorded message text.
 */
#include "smtp_standin.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qvrtest {

namespace {

// The cast to unsigned char matters because toupper is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Whitespace goes first because MIME bodies are wrapped across lines. Input that cannot be
// decoded, such as a length that is not a multiple of 4, gives an empty string.
std::string b64decode(const std::string& in)
{
    std::string clean;
    for (char c : in)
        if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
    std::string out(clean.size() * 3 / 4 + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return {};
    out.resize(static_cast<std::size_t>(n));
    // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is dropped per trailing
    // '='. For "YWI=" it reports 3 bytes, pad is 1, and "ab" remains.
    std::size_t pad = 0;
    for (auto it = clean.rbegin(); it != clean.rend() && *it == '='; ++it) ++pad;
    out.resize(out.size() - std::min(pad, out.size()));
    return out;
}

std::string b64encode(const std::string& in)
{
    // The extra byte is for the terminating NUL that EVP_EncodeBlock writes but leaves out of its
    // result: 9 input bytes need 12 characters and a 13-byte buffer.
    std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Takes what stands between the angle brackets, so trailing parameters fall away: in "FROM:<ana>
// SIZE=100" the brackets are at 5 and 9, giving "ana". Without a bracket pair the whole argument
// comes back, prefix included.
std::string addressOf(const std::string& arg)
{
    const auto a = arg.find('<');
    const auto b = arg.find('>', a == std::string::npos ? 0 : a);
    if (a == std::string::npos || b == std::string::npos) return arg;
    return arg.substr(a + 1, b - a - 1);
}

// Owns the socket from construction and closes it on destruction, so a worker can simply return at
// any point to hang up. Reads and writes go in clear until startTls has run.
class Channel {
public:
    explicit Channel(int fd) : fd_(fd) {}
    ~Channel()
    {
        // The TLS close notice needs the socket still open, and SSL_free does not close a
        // descriptor given through SSL_set_fd, hence the separate close afterwards.
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::close(fd_);
    }
    // Blocks until the handshake ends. After false the channel is unusable, and the callers here
    // drop the connection.
    bool startTls(SSL_CTX* ctx)
    {
        ssl_ = SSL_new(ctx);
        SSL_set_fd(ssl_, fd_);
        if (SSL_accept(ssl_) != 1) {
            ERR_clear_error();
            return false;
        }
        // Bytes that arrived in clear before the handshake must not be read later as commands sent
        // under TLS.
        buf_.clear();
        return true;
    }
    bool tls() const { return ssl_ != nullptr; }
    bool send(const std::string& s)
    {
        std::size_t off = 0;
        // A single write may take only part of the text, so the loop continues from the first
        // unsent byte. MSG_NOSIGNAL turns a vanished peer into an error return instead of a
        // SIGPIPE that would end the test process.
        while (off < s.size()) {
            const int n = ssl_ ? SSL_write(ssl_, s.data() + off, static_cast<int>(s.size() - off))
                               : static_cast<int>(::send(fd_, s.data() + off, s.size() - off, MSG_NOSIGNAL));
            if (n <= 0) return false;
            off += static_cast<std::size_t>(n);
        }
        return true;
    }
    // One line without its CRLF; false when the peer went away.
    bool line(std::string* out)
    {
        // One read can bring several lines or half of one, so the rest waits in buf_ for the next
        // call. With "EHLO a\r\nQUIT\r\n" buffered, p is 6, 8 bytes are erased and "QUIT\r\n"
        // stays. A receive timeout also ends in false.
        for (;;) {
            const auto p = buf_.find("\r\n");
            if (p != std::string::npos) {
                *out = buf_.substr(0, p);
                buf_.erase(0, p + 2);
                return true;
            }
            char tmp[4096];
            const int n = ssl_ ? SSL_read(ssl_, tmp, sizeof tmp) : static_cast<int>(::recv(fd_, tmp, sizeof tmp, 0));
            if (n <= 0) return false;
            buf_.append(tmp, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    std::string buf_;
};

}  // namespace

// The mutex guards script, connections, workers, messages and sessions. Options, ctx and port are
// set before the acceptor thread exists and are read by the workers without it.
struct SmtpStandin::Impl {
    SmtpStandinOptions options;
    SmtpScript script;
    std::size_t connections = 0;
    SSL_CTX* ctx = nullptr;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> running{false};
    std::thread acceptor;
    std::vector<std::thread> workers;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<SmtpMessage> messages;
    std::vector<SmtpSession> sessions;

    void serve(int fd);
};

SmtpStandin::SmtpStandin(SmtpStandinOptions options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
}

// Destroying a joinable std::thread terminates the process, so the threads must be joined before
// the members go.
SmtpStandin::~SmtpStandin() { stop(); }

void SmtpStandin::start()
{
    // Without a certificate ctx stays null: STARTTLS is then neither advertised nor accepted, and
    // an implicit TLS connection is closed before the greeting.
    if (!d->options.certFile.empty()) {
        d->ctx = SSL_CTX_new(TLS_server_method());
        if (!d->ctx || SSL_CTX_use_certificate_chain_file(d->ctx, d->options.certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(d->ctx, d->options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("smtp stand-in: cannot load the certificate");
    }
    d->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(d->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below, so parallel
    // test runs do not collide.
    addr.sin_port = 0;
    if (::bind(d->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(d->listenFd, 16) != 0)
        throw std::runtime_error("smtp stand-in: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(d->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    d->port = ntohs(addr.sin_port);
    // Must be set before the thread starts, or its loop could see false and end at once.
    d->running = true;
    d->acceptor = std::thread([this] {
        while (d->running) {
            pollfd p{d->listenFd, POLLIN, 0};
            // The 50 ms limit lets the loop notice that running was cleared; a blocking accept
            // would keep stop() waiting for another client.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(d->listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            // A client that stays silent for 10 seconds fails the read, which ends its worker and
            // lets stop() finish joining.
            timeval tv{10, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            std::lock_guard<std::mutex> l(d->mutex);
            d->workers.emplace_back([this, fd] { d->serve(fd); });
        }
    });
}

void SmtpStandin::stop()
{
    // The exchange lets only the first call through, so an explicit stop followed by the
    // destructor does the work once.
    if (!d->running.exchange(false)) return;
    // The acceptor goes first, so that no worker can be added after the list is taken.
    if (d->acceptor.joinable()) d->acceptor.join();
    std::vector<std::thread> w;
    {
        std::lock_guard<std::mutex> l(d->mutex);
        // Joining happens outside the lock because a worker may need the mutex to record its
        // result; holding it here would deadlock. The TLS context is freed only after those joins,
        // since handshakes use it.
        w.swap(d->workers);
    }
    for (auto& t : w)
        if (t.joinable()) t.join();
    ::close(d->listenFd);
    if (d->ctx) SSL_CTX_free(d->ctx);
    d->ctx = nullptr;
}

int SmtpStandin::port() const { return d->port; }

// Affects connections whose worker starts afterwards; one already being served keeps the copy it
// took.
void SmtpStandin::setScript(SmtpScript script)
{
    std::lock_guard<std::mutex> l(d->mutex);
    d->script = script;
}

// Returns a copy made under the lock, so the caller can walk it while workers go on appending.
std::vector<SmtpMessage> SmtpStandin::messages() const
{
    std::lock_guard<std::mutex> l(d->mutex);
    return d->messages;
}

std::vector<SmtpSession> SmtpStandin::sessions() const
{
    std::lock_guard<std::mutex> l(d->mutex);
    return d->sessions;
}

// The count is the total since construction, not the number of new arrivals. False means the time
// ran out first.
bool SmtpStandin::waitForMessages(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> l(d->mutex);
    return d->changed.wait_for(l, timeout, [&] { return d->messages.size() >= count; });
}

// Sessions are recorded per login attempt, so a connection that never completes AUTH does not
// count, and one that tries twice counts twice.
bool SmtpStandin::waitForSessions(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> l(d->mutex);
    return d->changed.wait_for(l, timeout, [&] { return d->sessions.size() >= count; });
}

void SmtpStandin::Impl::serve(int fd)
{
    SmtpScript sc;
    {
        std::lock_guard<std::mutex> l(mutex);
        // Connections are numbered from zero, and those before fromConnection get a default
        // script. With fromConnection at 1, the first connection (0) runs unscripted and the
        // second (1) follows the script.
        if (connections++ >= script.fromConnection) sc = script;
    }
    Channel ch(fd);
    if (options.implicitTls && (!ctx || !ch.startTls(ctx))) return;
    if (!ch.send("220 127.0.0.1 ESMTP stand-in\r\n")) return;
    if (sc.drop == SmtpDrop::AfterGreeting) return;
    SmtpSession session;
    SmtpMessage msg;
    auto record = [&](bool withMessage) {
        std::lock_guard<std::mutex> l(mutex);
        if (withMessage) messages.push_back(msg);
        else sessions.push_back(session);
        changed.notify_all();
    };
    // Records the attempt whether or not it succeeds, and before replying, so a client that has
    // its answer can rely on the session being listed. The result tells only whether the reply was
    // sent; a refused login leaves the connection open.
    auto authResult = [&](const std::string& user, const std::string& pass) {
        session.authUser = user;
        session.tls = ch.tls();
        session.passwordInClear = !ch.tls();
        session.authOk = !sc.refuseLogin && user == options.user && pass == options.password;
        record(false);
        return ch.send(session.authOk ? "235 2.7.0 Authentication successful\r\n"
                                      : "535 5.7.8 Authentication credentials invalid\r\n");
    };
    std::string l;
    while (ch.line(&l)) {
        const std::string cmd = upper(l.substr(0, l.find(' ')));
        const std::string arg = l.find(' ') == std::string::npos ? std::string() : l.substr(l.find(' ') + 1);
        if (cmd == "EHLO" || cmd == "HELO") {
            std::string r = "250-127.0.0.1\r\n";
            // Offered only while the channel is still in clear, so a client that repeats EHLO
            // after the upgrade no longer sees it.
            if (!ch.tls() && options.offerStartTls && ctx) r += "250-STARTTLS\r\n";
            // A hyphen after the code means more lines follow; the space in the last "250 " ends
            // the reply.
            r += "250-AUTH " + options.mechanisms + "\r\n250 8BITMIME\r\n";
            if (!ch.send(r)) return;
        } else if (cmd == "STARTTLS") {
            if (ch.tls() || !ctx || !options.offerStartTls) {
                ch.send("502 5.5.1 not offered\r\n");
                continue;
            }
            // The go-ahead must travel in clear, before the handshake takes over the socket.
            if (!ch.send("220 2.0.0 Ready to start TLS\r\n") || !ch.startTls(ctx)) return;
            session.startTls = true;
        } else if (cmd == "AUTH") {
            const std::string mech = upper(arg.substr(0, arg.find(' ')));
            std::string initial = arg.find(' ') == std::string::npos ? std::string() : arg.substr(arg.find(' ') + 1);
            session.authMechanism = mech;
            if (mech == "PLAIN" && options.mechanisms.find("PLAIN") != std::string::npos) {
                // The credentials may come on the AUTH line itself; if they are absent, or given
                // as "=", an empty challenge asks for them on the next line.
                if (initial.empty() || initial == "=") {
                    if (!ch.send("334 \r\n") || !ch.line(&initial)) return;
                }
                const std::string dec = b64decode(initial);
                // PLAIN carries three fields split by NUL bytes, and the first is ignored. For NUL
                // "ana" NUL "x1", a is 0 and b is 4, giving user "ana" and password "x1".
                // Undecodable text is empty, so it ends in the 501 reply too.
                const auto a = dec.find('\0');
                const auto b = a == std::string::npos ? std::string::npos : dec.find('\0', a + 1);
                if (b == std::string::npos) {
                    ch.send("501 5.5.2 bad PLAIN\r\n");
                    continue;
                }
                if (!authResult(dec.substr(a + 1, b - a - 1), dec.substr(b + 1))) return;
            } else if (mech == "LOGIN" && options.mechanisms.find("LOGIN") != std::string::npos) {
                std::string u, p;
                // LOGIN asks for name and password in turn, but skips the first question when the
                // name came with the command.
                if (initial.empty()) {
                    if (!ch.send("334 " + b64encode("Username:") + "\r\n") || !ch.line(&initial)) return;
                }
                u = b64decode(initial);
                if (!ch.send("334 " + b64encode("Password:") + "\r\n") || !ch.line(&p)) return;
                if (!authResult(u, b64decode(p))) return;
            } else {
                ch.send("504 5.5.4 mechanism not supported\r\n");
                continue;
            }
            // The client has already received the success reply when the connection drops.
            if (session.authOk && sc.drop == SmtpDrop::AfterAuth) return;
        } else if (cmd == "MAIL") {
            if (!session.authOk) {
                ch.send("530 5.7.0 Authentication required\r\n");
                continue;
            }
            msg = SmtpMessage{};
            // The message takes a snapshot of the session, so it shows which login and TLS state
            // it was sent under.
            msg.session = session;
            msg.mailFrom = addressOf(arg);
            ch.send("250 2.1.0 Ok\r\n");
        } else if (cmd == "RCPT") {
            // A nonzero code refuses every recipient; otherwise the text match, which is
            // case-sensitive, refuses selected ones. Refused recipients do not enter rcptTo, and
            // the transaction goes on.
            if (sc.refuseRcptCode) {
                ch.send(std::to_string(sc.refuseRcptCode) + " 5.1.1 recipient refused\r\n");
                continue;
            }
            if (!sc.refuseRcptContaining.empty() && arg.find(sc.refuseRcptContaining) != std::string::npos) {
                ch.send("550 5.1.1 recipient refused\r\n");
                continue;
            }
            msg.rcptTo.push_back(addressOf(arg));
            ch.send("250 2.1.5 Ok\r\n");
        } else if (cmd == "DATA") {
            if (!ch.send("354 End data with <CR><LF>.<CR><LF>\r\n")) return;
            std::string data, dl;
            bool ended = false;
            while (ch.line(&dl)) {
                // Drops on the first line received after the 354, so nothing of the message is
                // recorded.
                if (sc.drop == SmtpDrop::DuringData) return;
                if (dl == ".") {
                    ended = true;
                    break;
                }
                // Senders double a leading dot so that no content line looks like the terminator;
                // "..x" becomes ".x" again. This has to follow the check for a lone dot.
                if (!dl.empty() && dl[0] == '.') dl.erase(0, 1);
                data += dl + "\r\n";
            }
            // The peer left before the final dot, so the partial text is discarded.
            if (!ended) return;
            if (sc.refuseDataCode) {
                ch.send(std::to_string(sc.refuseDataCode) + " 5.6.0 message refused\r\n");
                continue;
            }
            msg.data = data;
            // Recording precedes the reply, so a client that has seen the 250 can rely on the
            // message being listed. With AfterData the message is kept though the client never
            // gets its confirmation.
            record(true);
            if (sc.drop == SmtpDrop::AfterData) return;
            ch.send("250 2.0.0 Ok: queued\r\n");
        } else if (cmd == "RSET") {
            // Drops the sender and recipients gathered so far, while the login in session stays
            // valid.
            msg = SmtpMessage{};
            ch.send("250 2.0.0 Ok\r\n");
        } else if (cmd == "NOOP") {
            ch.send("250 2.0.0 Ok\r\n");
        } else if (cmd == "QUIT") {
            ch.send("221 2.0.0 Bye\r\n");
            return;
        } else {
            ch.send("502 5.5.2 command not recognized\r\n");
        }
    }
}

// Finds the first header of that name, ignoring case, and joins its folded lines: "Subject: Ola"
// followed by " mundo" gives "Ola mundo". An absent header and an empty one both return an empty
// string.
std::string headerOf(const std::string& data, const std::string& name)
{
    // The colon is part of the key so that "To" does not match a header such as "Topic".
    const std::string key = upper(name) + ":";
    std::size_t pos = 0;
    while (pos < data.size()) {
        const auto e = data.find("\r\n", pos);
        const std::string line = data.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
        // The blank line ends the headers, so text in the body is never taken for one.
        if (line.empty()) break;
        if (upper(line.substr(0, key.size())) == key) {
            std::string v = line.substr(key.size());
            std::size_t next = e + 2;
            while (next < data.size() && (data[next] == ' ' || data[next] == '\t')) {
                const auto e2 = data.find("\r\n", next);
                v += data.substr(next, e2 - next);
                next = e2 + 2;
            }
            const auto b = v.find_first_not_of(' ');
            return b == std::string::npos ? std::string() : v.substr(b);
        }
        if (e == std::string::npos) break;
        pos = e + 2;
    }
    return {};
}

std::string partOf(const std::string& data, const std::string& contentType)
{
    // Uppercasing keeps the length, so an offset found in the copy is valid in data. The match
    // expects exactly one space after the colon.
    const auto ct = upper(data).find("CONTENT-TYPE: " + upper(contentType));
    if (ct == std::string::npos) return {};
    const auto headEnd = data.find("\r\n\r\n", ct);
    if (headEnd == std::string::npos) return {};
    const std::string head = upper(data.substr(ct, headEnd - ct));
    const auto bodyStart = headEnd + 4;
    // The body runs to the next line starting with "--", where a MIME boundary begins, or to the
    // end of the text.
    const auto bodyEnd = data.find("\r\n--", bodyStart);
    const std::string body = data.substr(bodyStart, bodyEnd == std::string::npos ? std::string::npos : bodyEnd - bodyStart);
    // The encoding is looked for from Content-Type to the blank line, so a header placed before it
    // is not seen. Anything other than base64 is returned as it was sent.
    if (head.find("BASE64") != std::string::npos) return b64decode(body);
    return body;
}

std::string htmlPartOf(const std::string& data)
{
    return partOf(data, "text/html");
}

}  // namespace qvrtest
