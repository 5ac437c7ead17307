#pragma once
// A small HTTPS (or plain HTTP) server on 127.0.0.1 for the transport tests: it answers scripted
// replies (SOAP bodies, redirections, delays, connection resets), may require a client
// certificate, and records every request it received. With keep-alive on, a connection serves
// request after request until either side closes it; the TLS handshakes are counted.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvrtest {

using HeaderLines = std::vector<std::pair<std::string, std::string>>;

struct StandinRequest {
    std::string method;
    std::string target;            // request target as sent ("/path?query")
    std::string version;           // "HTTP/1.1"
    HeaderLines headers;           // in the order received
    std::string rawHead;           // request line and header lines, as received, up to the blank line
    std::string body;
    std::string tlsVersion;        // "TLSv1.2", "TLSv1.3"; empty on plain HTTP
    std::string clientCertSubject; // one-line subject of the presented client certificate, empty when none

    std::string header(const std::string &name) const; // first value, case-insensitive name; "" when absent
    int headerCount(const std::string &name) const;
};

struct StandinReply {
    enum class Action {
        Answer,        // send the status line, headers and body
        Reset,         // close the connection with a TCP reset, no answer
        CloseSilently, // close the connection orderly, no answer
    };
    int status = 200;
    std::string reason;      // empty: the usual reason phrase
    HeaderLines headers;     // Content-Length and Connection are added
    std::string body;
    std::chrono::milliseconds delay{0}; // wait before acting (cut short when the server stops)
    Action action = Action::Answer;
    // Downloads: no Content-Length (the close ends the body); only the first sendOnly bytes of the
    // body sent although the full size was announced; a pause after pauseAfter bytes (cut short
    // when the server stops or the client goes away). A HEAD request gets the head alone.
    bool omitContentLength = false;
    long long sendOnly = -1;
    long long pauseAfter = -1;
    std::chrono::milliseconds pause{0};
    // With keep-alive on: the server closes the connection after this answer ("Connection: close").
    bool closeAfter = false;

    static StandinReply soap(std::string body, int status = 200);
    static StandinReply redirect(int status, std::string location);
    static StandinReply reset(std::chrono::milliseconds delay = {});
};

enum class ClientCertMode {
    None,     // no certificate asked
    Optional, // asked, any certificate accepted and recorded
    Required, // required and verified against clientCaFile
};

struct StandinOptions {
    bool tls = true;
    std::string certFile;      // PEM server certificate
    std::string keyFile;       // PEM server key
    std::string clientCaFile;  // CA of the accepted client certificates (Required)
    ClientCertMode clientCert = ClientCertMode::None;
    int minTlsVersion = 0;     // OpenSSL protocol constant (TLS1_2_VERSION ...); 0: library default
    int maxTlsVersion = 0;
    // Off: every answer says "Connection: close" and the connection ends after it.
    bool keepAlive = false;
};

class HttpsStandin {
public:
    explicit HttpsStandin(StandinOptions options);
    ~HttpsStandin();
    HttpsStandin(const HttpsStandin &) = delete;
    HttpsStandin &operator=(const HttpsStandin &) = delete;

    void start(); // binds 127.0.0.1 on a free port; throws std::runtime_error
    void stop();

    int port() const;
    std::string baseUrl() const; // "https://127.0.0.1:<port>" (http:// when not TLS)

    // Replies are taken from the queue in order; when it is empty, the handler answers when set,
    // otherwise the default reply (200 with an empty body).
    void enqueue(StandinReply reply);
    void setDefault(StandinReply reply);
    void setHandler(std::function<StandinReply(const StandinRequest &)> handler);

    std::vector<StandinRequest> requests() const;
    std::size_t requestCount() const;
    int handshakeFailures() const;
    int handshakes() const;   // TLS handshakes completed (connections opened, on plain HTTP)
    // CPU time of the threads serving connections (handshakes, requests, the handler), in
    // nanoseconds: what the server costs a program that runs it in its own process.
    long long cpuNs() const;
    int connectionsOpen() const;
    std::string lastHandshakeError() const;
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // The answers held back by their delay now leave at once (the test has done what it did
    // while they were held).
    void releaseDelays();
    void clearRecords();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qvrtest
