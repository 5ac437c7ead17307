/*
 * Runs an HTTP/1.1 server on loopback, with or without TLS, whose answers and failures are
 * scripted by the test. One thread accepts connections and gives each its own worker, which does
 * the handshake and then calls serveOne() until the connection ends. A reply comes from the queue,
 * else the handler, else the default, and can be delayed, paused, shortened or replaced by a
 * reset. The mutex guards the script and the records, and the condition variable changed wakes
 * both tests waiting for requests and workers holding back an answer. stop() unblocks every worker
 * and joins it before the TLS context is freed.
 */
#include "https_standin.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <csignal>
#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace qvrtest {

namespace {

// Compares without regard to case, as header names require. The sizes are compared first because
// std::equal reads b for the full length of a, and the casts are needed because tolower is
// undefined for negative char values.
bool sameName(const std::string &a, const std::string &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips blanks from both ends: " text/xml " has b = 1 and e = 8, giving the 8 characters between.
// Text made only of blanks gives an empty string.
std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Used only when the reply brings no reason of its own. A code not listed, such as 403, gets the
// word Status, so the status line is still complete.
const char *reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Empties OpenSSL's error queue for the calling thread while joining its messages. It must run on
// the thread where the call failed, and a second call finds nothing.
std::string opensslErrors()
{
    std::string out;
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!out.empty())
            out += "; ";
        out += buf;
    }
    return out;
}

// One accepted connection: plain socket or TLS over it.
class Channel {
public:
    // Takes over ssl, which may be null for plain HTTP, but not fd: serve() closes the descriptor
    // itself.
    Channel(int fd, SSL *ssl) : fd_(fd), ssl_(ssl) {}
    ~Channel()
    {
        if (ssl_)
            SSL_free(ssl_);
    }
    int read(char *buf, int size)
    {
        if (ssl_)
            return SSL_read(ssl_, buf, size);
        return static_cast<int>(::recv(fd_, buf, static_cast<size_t>(size), 0));
    }
    // Repeats until everything is sent, since a single send may take only part of the data. False
    // means that the peer is gone or the write failed, possibly after some bytes left.
    bool writeAll(const std::string &data)
    {
        size_t done = 0;
        while (done < data.size()) {
            int n;
            if (ssl_)
                n = SSL_write(ssl_, data.data() + done, static_cast<int>(data.size() - done));
            else
                n = static_cast<int>(::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    void closeOrderly()
    {
        // Sends the TLS close notice without waiting for the peer's. On a plain connection there
        // is nothing to send, and the close in serve() is the orderly end.
        if (ssl_)
            SSL_shutdown(ssl_);
    }

private:
    int fd_;
    SSL *ssl_;
};

} // namespace

// The first header of that name wins. An absent header and an empty one both give an empty string;
// headerCount() tells them apart.
std::string StandinRequest::header(const std::string &name) const
{
    for (const auto &h : headers)
        if (sameName(h.first, name))
            return h.second;
    return {};
}

int StandinRequest::headerCount(const std::string &name) const
{
    return static_cast<int>(std::count_if(headers.begin(), headers.end(),
                                          [&](const auto &h) { return sameName(h.first, name); }));
}

StandinReply StandinReply::soap(std::string body, int status)
{
    StandinReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", "application/soap+xml; charset=utf-8");
    return r;
}

StandinReply StandinReply::redirect(int status, std::string location)
{
    StandinReply r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    r.body = "moved";
    return r;
}

// With this action serveOne() sends nothing, so status, headers and body are not used.
StandinReply StandinReply::reset(std::chrono::milliseconds delay)
{
    StandinReply r;
    r.action = Action::Reset;
    r.delay = delay;
    return r;
}

// Shared state of the test's thread, the accept thread and the workers. The options, the TLS
// context, the listener and the port are set up before the accept thread starts and are read
// without the lock; the script and records from the queue to the workers need it.
struct HttpsStandin::Impl {
    StandinOptions options;
    SSL_CTX *ctx = nullptr;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::uint64_t liberacoes = 0; // releaseDelays() calls, under mutex
    std::thread acceptThread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<StandinReply> queue;
    StandinReply defaultReply;
    std::function<StandinReply(const StandinRequest &)> handler;
    std::vector<StandinRequest> received;
    int handshakeFailures = 0;
    int handshakes = 0;
    std::string lastHandshakeError;
    // Connections being served, kept so that stop() can shut them down. A worker removes its own
    // entry before closing the descriptor.
    std::set<int> openFds;
    // A finished worker stays here until stop() joins it.
    std::vector<std::thread> workers;
    std::atomic<long long> cpuNs{0};

    // Adds the serving thread's CPU time since its previous call.
    void countCpu();

    void acceptLoop();
    void serve(int fd);
    // One request and its answer; false when the connection ends.
    bool serveOne(Channel &channel, int fd, std::string &data, const std::string &tlsVersion,
                  const std::string &clientCertSubject);
    StandinReply replyFor(const StandinRequest &req);
    bool waitOrStop(std::chrono::milliseconds delay);
};

HttpsStandin::HttpsStandin(StandinOptions options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
}

HttpsStandin::~HttpsStandin()
{
    stop();
}

// Prepares TLS if asked for, opens the listener and starts the accept thread last, so that thread
// sees everything already set. Any failed step throws std::runtime_error and no thread is started.
void HttpsStandin::start()
{
    // A client that hangs up while we answer must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);

    if (d->options.tls) {
        d->ctx = SSL_CTX_new(TLS_server_method());
        if (!d->ctx)
            throw std::runtime_error("SSL_CTX_new: " + opensslErrors());
        // Old protocol versions are only reachable below security level 1.
        if (d->options.maxTlsVersion != 0 && d->options.maxTlsVersion < TLS1_2_VERSION)
            SSL_CTX_set_security_level(d->ctx, 0);
        // Zero leaves the library's own limit in place, for the minimum and the maximum alike.
        if (d->options.minTlsVersion)
            SSL_CTX_set_min_proto_version(d->ctx, d->options.minTlsVersion);
        if (d->options.maxTlsVersion)
            SSL_CTX_set_max_proto_version(d->ctx, d->options.maxTlsVersion);
        if (SSL_CTX_use_certificate_chain_file(d->ctx, d->options.certFile.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(d->ctx, d->options.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("server certificate: " + opensslErrors());
        switch (d->options.clientCert) {
        case ClientCertMode::None:
            break;
        case ClientCertMode::Optional:
            // The callback accepts whatever certificate is shown, and a client without one passes
            // too. The subject is still recorded, so a test can see what was offered.
            SSL_CTX_set_verify(d->ctx, SSL_VERIFY_PEER, [](int, X509_STORE_CTX *) { return 1; });
            break;
        case ClientCertMode::Required:
            if (SSL_CTX_load_verify_locations(d->ctx, d->options.clientCaFile.c_str(), nullptr) != 1)
                throw std::runtime_error("client CA: " + opensslErrors());
            // These CA names are sent to the client to help it choose a certificate; the
            // verification itself uses the locations loaded above. The context takes ownership of
            // the list.
            SSL_CTX_set_client_CA_list(d->ctx, SSL_load_client_CA_file(d->options.clientCaFile.c_str()));
            SSL_CTX_set_verify(d->ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
            break;
        }
    }

    d->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (d->listenFd < 0)
        throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(d->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, read back below, so tests running side by side do
    // not collide.
    addr.sin_port = 0;
    if (::bind(d->listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(d->listenFd, 16) != 0)
        throw std::runtime_error("bind/listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(d->listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    d->port = ntohs(addr.sin_port);
    // Cleared so that the object can be started again after a stop().
    d->stopping = false;
    d->acceptThread = std::thread([this] { d->acceptLoop(); });
}

void HttpsStandin::stop()
{
    // Covers a stop() without a start() and a repeated one, as when the destructor follows an
    // explicit stop().
    if (!d->acceptThread.joinable())
        return;
    d->stopping = true;
    {
        std::lock_guard lock(d->mutex);
        // Shutting the sockets down makes blocked reads return; the descriptors stay open until
        // their workers close them.
        for (int fd : d->openFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    // The mutex was taken after stopping was set, so a worker in waitOrStop() either saw the flag
    // or is already waiting and gets this signal.
    d->changed.notify_all();
    // The accept thread goes first: once it has ended, no new worker can be added to the list.
    d->acceptThread.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(d->mutex);
        // Moved out so the joins run without the lock. Workers need the mutex to remove their
        // descriptor, and joining them while holding it would deadlock.
        workers.swap(d->workers);
    }
    for (auto &t : workers)
        t.join();
    ::close(d->listenFd);
    d->listenFd = -1;
    if (d->ctx) {
        // Workers make their SSL objects from this context, so it is released only after all of
        // them have ended.
        SSL_CTX_free(d->ctx);
        d->ctx = nullptr;
    }
}

int HttpsStandin::port() const
{
    return d->port;
}

std::string HttpsStandin::baseUrl() const
{
    return std::string(d->options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(d->port);
}

// Each queued reply answers one request, in order, and goes ahead of the handler and the default.
// Requests from all connections draw on the same queue.
void HttpsStandin::enqueue(StandinReply reply)
{
    std::lock_guard lock(d->mutex);
    d->queue.push_back(std::move(reply));
}

void HttpsStandin::setDefault(StandinReply reply)
{
    std::lock_guard lock(d->mutex);
    d->defaultReply = std::move(reply);
}

// The handler runs on a worker thread with this object's mutex held, so it must not call methods
// here that lock it, such as requests() or enqueue(). In return, no two calls overlap.
void HttpsStandin::setHandler(std::function<StandinReply(const StandinRequest &)> handler)
{
    std::lock_guard lock(d->mutex);
    d->handler = std::move(handler);
}

std::vector<StandinRequest> HttpsStandin::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

std::size_t HttpsStandin::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return d->received.size();
}

int HttpsStandin::handshakeFailures() const
{
    std::lock_guard lock(d->mutex);
    return d->handshakeFailures;
}

// Counts connections that got past the TLS handshake; on a plain server each accepted connection
// counts as well.
int HttpsStandin::handshakes() const
{
    std::lock_guard lock(d->mutex);
    return d->handshakes;
}

int HttpsStandin::connectionsOpen() const
{
    std::lock_guard lock(d->mutex);
    return static_cast<int>(d->openFds.size());
}

std::string HttpsStandin::lastHandshakeError() const
{
    std::lock_guard lock(d->mutex);
    return d->lastHandshakeError;
}

// True as soon as the number recorded reaches count, false if the time runs out first. Requests
// are recorded before their answer is sent, so true does not mean that the client has its reply.
bool HttpsStandin::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->mutex);
    return d->changed.wait_for(lock, timeout, [&] { return d->received.size() >= count; });
}

// Ends the delays and pauses in progress at this moment. Because it raises a counter instead of
// setting a flag, waits that begin later still last their full time.
void HttpsStandin::releaseDelays()
{
    {
        std::lock_guard lock(d->mutex);
        ++d->liberacoes;
    }
    d->changed.notify_all();
}

// Clears the records only: queued replies, the default, the handler and the CPU total stay as they
// are.
void HttpsStandin::clearRecords()
{
    std::lock_guard lock(d->mutex);
    d->received.clear();
    d->handshakeFailures = 0;
    d->handshakes = 0;
    d->lastHandshakeError.clear();
}

long long HttpsStandin::cpuNs() const
{
    return d->cpuNs.load();
}

void HttpsStandin::Impl::countCpu()
{
    // One value per thread, starting at 0, so a worker's first call adds all the CPU time it has
    // used since it began and later calls add only the difference.
    thread_local long long last = 0;
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    const long long now = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    cpuNs += now - last;
    last = now;
}

void HttpsStandin::Impl::acceptLoop()
{
    while (!stopping) {
        pollfd p{listenFd, POLLIN, 0};
        // The 50 ms limit is how soon the loop notices stopping when nobody connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            continue;
        // Held until the worker is in the list, so a very short connection cannot remove its
        // descriptor before it was inserted.
        std::lock_guard lock(mutex);
        openFds.insert(fd);
        workers.emplace_back([this, fd] { serve(fd); });
    }
}

// Waits for the delay, a releaseDelays() or a stop. Only a stop gives false, which tells the
// caller to drop the rest of the answer.
bool HttpsStandin::Impl::waitOrStop(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex);
    // Read under the lock, so a release that comes after this point always changes the number
    // being compared.
    const std::uint64_t antes = liberacoes;
    changed.wait_for(lock, delay, [this, antes] { return stopping.load() || liberacoes != antes; });
    return !stopping.load();
}

StandinReply HttpsStandin::Impl::replyFor(const StandinRequest &req)
{
    std::lock_guard lock(mutex);
    if (!queue.empty()) {
        StandinReply r = std::move(queue.front());
        queue.pop_front();
        return r;
    }
    // Still under the mutex, which serialises handler calls across connections.
    if (handler)
        return handler(req);
    return defaultReply;
}

void HttpsStandin::Impl::serve(int fd)
{
    countCpu(); // from here on this thread serves
    // Its destructor adds the remaining CPU time on every way out. Declared before the channel, it
    // is destroyed after it and so includes the freeing of the TLS object.
    struct Count {
        Impl *d;
        ~Count() { d->countCpu(); }
    } count{this};
    SSL *ssl = nullptr;
    std::string tlsVersion, clientCertSubject;
    if (ctx) {
        ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            // No Channel exists yet, so this branch frees ssl and closes fd itself.
            std::string err = opensslErrors();
            SSL_free(ssl);
            {
                std::lock_guard lock(mutex);
                ++handshakeFailures;
                // Stored before the notification, so a woken waiter finds the count and the
                // message together.
                lastHandshakeError = err;
                openFds.erase(fd);
            }
            ::close(fd);
            changed.notify_all();
            return;
        }
        tlsVersion = SSL_get_version(ssl);
        // The get1 call returns a reference of our own, hence the X509_free below. Without a
        // client certificate the subject stays empty.
        if (X509 *peer = SSL_get1_peer_certificate(ssl)) {
            char buf[512];
            X509_NAME_oneline(X509_get_subject_name(peer), buf, sizeof buf);
            clientCertSubject = buf;
            X509_free(peer);
        }
    }
    {
        std::lock_guard lock(mutex);
        ++handshakes;
    }
    Channel channel(fd, ssl);
    std::string data; // what was read past the previous request
    while (!stopping && serveOne(channel, fd, data, tlsVersion, clientCertSubject)) {
    }
    {
        std::lock_guard lock(mutex);
        // Removed before the close: a closed number can be given to the next connection at once,
        // and stop() must not shut down somebody else's socket.
        openFds.erase(fd);
    }
    ::close(fd);
}

// Reads one request, records it and carries out the scripted reply. Bytes read beyond the request
// go back into data for the next call, so a client may send several requests without waiting.
bool HttpsStandin::Impl::serveOne(Channel &channel, int fd, std::string &data, const std::string &tlsVersion,
                                  const std::string &clientCertSubject)
{
    StandinRequest req;
    req.tlsVersion = tlsVersion;
    req.clientCertSubject = clientCertSubject;

    // Read the head, then the body by Content-Length.
    char buf[16384];
    size_t headEnd = std::string::npos;
    // Searches before reading, because the previous call may have left a whole head in data. A
    // connection that ends before the head is complete leaves no record.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int n = channel.read(buf, sizeof buf);
        if (n <= 0)
            return false;
        data.append(buf, static_cast<size_t>(n));
    }
    // Keeps the CRLF of the last header line, so the loop below finds an end for every line. For
    // "GET / HTTP/1.1\r\nHost: a\r\n\r\n" headEnd is 23 and rawHead has 25 characters.
    req.rawHead = data.substr(0, headEnd + 2);
    std::string rest = data.substr(headEnd + 4);
    size_t pos = req.rawHead.find("\r\n");
    const std::string requestLine = req.rawHead.substr(0, pos);
    const auto s1 = requestLine.find(' ');
    const auto s2 = requestLine.find(' ', s1 + 1);
    // In "GET / HTTP/1.1" the blanks are at 3 and 5, giving the method GET, a target of 5 - 3 - 1
    // = 1 character and the version from position 6.
    req.method = requestLine.substr(0, s1);
    req.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
    req.version = requestLine.substr(s2 + 1);
    pos += 2;
    while (pos < req.rawHead.size()) {
        const auto eol = req.rawHead.find("\r\n", pos);
        const std::string line = req.rawHead.substr(pos, eol - pos);
        pos = eol + 2;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        req.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    // Without a Content-Length the body is taken as empty.
    size_t contentLength = 0;
    const std::string cl = req.header("Content-Length");
    if (!cl.empty())
        contentLength = std::stoul(cl);
    // A client that asked may hold the body back until it gets this line; if the body has already
    // arrived, nothing needs to be sent.
    if (sameName(req.header("Expect"), "100-continue") && rest.size() < contentLength)
        channel.writeAll("HTTP/1.1 100 Continue\r\n\r\n");
    bool complete = true;
    while (rest.size() < contentLength) {
        const int n = channel.read(buf, sizeof buf);
        if (n <= 0) {
            // A body cut short is still recorded and answered, but the connection is not kept.
            complete = false;
            break;
        }
        rest.append(buf, static_cast<size_t>(n));
    }
    req.body = rest.substr(0, std::min(contentLength, rest.size()));
    // With a Content-Length of 5 and "helloGET" in hand, the body is "hello" and "GET" starts the
    // next request.
    data = rest.size() > contentLength ? rest.substr(contentLength) : std::string();

    StandinReply reply = replyFor(req);
    // Counted before the request becomes visible, so a test woken by waitForRequests() reads a
    // total that includes this work.
    countCpu();
    {
        std::lock_guard lock(mutex);
        // Recorded before any delay, so a test can wait for the request, act while the answer is
        // held and then release it.
        received.push_back(req);
    }
    changed.notify_all();
    if (reply.delay.count() > 0 && !waitOrStop(reply.delay))
        return false;
    switch (reply.action) {
    case StandinReply::Action::Answer: {
        // the connection goes on only where the client can tell where this answer ends
        const bool keep = options.keepAlive && complete && !reply.closeAfter && !reply.omitContentLength
            && reply.sendOnly < 0 && req.method != "HEAD" && !sameName(req.header("Connection"), "close");
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " "
            + (reply.reason.empty() ? reasonOf(reply.status) : reply.reason) + "\r\n";
        for (const auto &h : reply.headers)
            out += h.first + ": " + h.second + "\r\n";
        // States the full size even when sendOnly shortens the body, which is how the client can
        // tell that the transfer was cut.
        if (!reply.omitContentLength)
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        out += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        // An answer to HEAD carries the headers, including the body's length, but never the body.
        if (req.method == "HEAD") {
            channel.writeAll(out);
            channel.closeOrderly();
            return false;
        }
        std::string body = reply.body;
        if (reply.sendOnly >= 0 && static_cast<size_t>(reply.sendOnly) < body.size())
            body.resize(static_cast<size_t>(reply.sendOnly));
        bool written;
        // With a body of 10 bytes and pauseAfter 4, the head and 4 bytes go out, then the pause,
        // then the other 6. A value at or beyond the body's size means no pause.
        if (reply.pauseAfter >= 0 && static_cast<size_t>(reply.pauseAfter) < body.size()) {
            written = channel.writeAll(out + body.substr(0, static_cast<size_t>(reply.pauseAfter)));
            // If the server is stopping, the rest of the body is not sent.
            if (waitOrStop(reply.pause))
                written = channel.writeAll(body.substr(static_cast<size_t>(reply.pauseAfter))) && written;
        } else {
            written = channel.writeAll(out + body);
        }
        if (reply.sendOnly >= 0) {
            // A cut transfer: the connection goes without its orderly close.
            linger lg{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
            // With the linger set to zero, the close in serve() resets the connection, and
            // skipping closeOrderly() leaves out the TLS notice as well.
            return false;
        }
        countCpu();
        // A failed write ends the connection even where it could have been kept.
        if (keep && written)
            return true;
        channel.closeOrderly();
        return false;
    }
    case StandinReply::Action::Reset: {
        // The request was read and recorded, but the client gets a reset in place of an answer.
        linger lg{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        return false;
    }
    case StandinReply::Action::CloseSilently:
        // Closes properly at TLS and TCP level without sending any HTTP bytes, unlike the reset
        // above.
        channel.closeOrderly();
        return false;
    }
    return false;
}

} // namespace qvrtest
