#pragma once
// A small ESMTP server on 127.0.0.1 for the mail tests: AUTH PLAIN and LOGIN, implicit TLS or
// STARTTLS with the test certificates, scripted refusals and dropped connections, and every message
// it accepted recorded with its envelope.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace qvrtest {

struct SmtpStandinOptions {
    bool implicitTls = false;   // TLS from the first byte
    bool offerStartTls = true;  // on a plain connection
    std::string certFile, keyFile;
    std::string mechanisms = "PLAIN LOGIN";
    std::string user = "loja@example.com";
    std::string password = "segredo";
};

// AfterData: the message is taken (recorded, as a server queues it) and the connection closed
// before its answer, as when the answer is lost on the way.
enum class SmtpDrop { None, AfterGreeting, AfterAuth, DuringData, AfterData };

struct SmtpScript {
    bool refuseLogin = false;     // 535 to every AUTH
    int refuseRcptCode = 0;       // e.g. 550 to every RCPT
    std::string refuseRcptContaining;  // 550 to the RCPT whose address holds this text
    int refuseDataCode = 0;       // e.g. 554 after the message's final dot
    SmtpDrop drop = SmtpDrop::None;
    // the script applies from this connection on (0: the first); earlier ones are served plainly
    std::size_t fromConnection = 0;
};

struct SmtpSession {
    bool tls = false;                // the session was encrypted (implicit or STARTTLS) when it authenticated
    bool startTls = false;
    std::string authMechanism;       // "PLAIN", "LOGIN"
    std::string authUser;
    bool authOk = false;
    bool passwordInClear = false;    // credentials arrived on an unencrypted connection
};

struct SmtpMessage {
    SmtpSession session;
    std::string mailFrom;            // address between < >
    std::vector<std::string> rcptTo;
    std::string data;                // after dot-unstuffing, CRLF lines, without the final dot
};

class SmtpStandin {
public:
    explicit SmtpStandin(SmtpStandinOptions options);
    ~SmtpStandin();
    SmtpStandin(const SmtpStandin&) = delete;
    SmtpStandin& operator=(const SmtpStandin&) = delete;

    void start();  // throws std::runtime_error
    void stop();
    int port() const;

    void setScript(SmtpScript script);
    std::vector<SmtpMessage> messages() const;
    std::vector<SmtpSession> sessions() const;  // every session that sent AUTH
    bool waitForMessages(std::size_t count, std::chrono::milliseconds timeout) const;
    bool waitForSessions(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The decoded body of the message's first part of that content type (base64 or plain), "" when none.
std::string partOf(const std::string& data, const std::string& contentType);
// partOf(data, "text/html").
std::string htmlPartOf(const std::string& data);
// The value of a header of the message head (unfolded), "" when absent.
std::string headerOf(const std::string& data, const std::string& name);

}  // namespace qvrtest
