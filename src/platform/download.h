#pragma once
// Downloads over HTTPS with libcurl for the self-updater and the look-ups of outside services:
// https only (redirects too), the server's certificate and name verified (CA bundle a setting), TLS
// 1.2 or later, the proxy when set, the request headers and a total time limit when given. A
// transfer reports the size the server announced and its progress, and can be cut from another
// thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <utility>

class QIODevice;

namespace platform {

struct OpcoesDownload {
    QString arquivoCA;           // PEM bundle the server is verified against; empty: the system's
    QString proxyServidor;       // empty: no proxy
    int proxyPorta = 0;
    QString proxyUsuario;
    QString proxySenha;
    QString userAgent = QStringLiteral("QVR-Atualizador/1.0");
    long segundosConexao = 30;
    long segundosTotal = 0;      // the whole transfer's limit; 0: none
    QStringList cabecalhos;      // request header lines ("Accept: ..."); empty: Accept "text/html, */*"
};

struct RespostaDownload {
    bool ok = false;
    bool abortado = false;       // cut by abortar()
    long status = 0;             // HTTP status of the last answer
    qint64 tamanhoAnunciado = -1;  // Content-Length of the last answer; -1 when none was sent
    qint64 recebidos = 0;
    QString erro;                // the reason, in Portuguese, when not ok
};

class ClienteDownload {
public:
    // total: the announced size, -1 when unknown
    using Inicio = std::function<void(qint64 total)>;
    using Progresso = std::function<void(qint64 recebidos)>;

    explicit ClienteDownload(OpcoesDownload opcoes = {});

    RespostaDownload head(const QString& url);
    RespostaDownload get(const QString& url, QByteArray* corpo);
    RespostaDownload get(const QString& url, QIODevice* destino);
    // A form sent as application/x-www-form-urlencoded, its fields in order (what a page's form posts).
    RespostaDownload post(const QString& url, const QList<std::pair<QString, QString>>& campos, QByteArray* corpo);

    // Keeps the cookies the servers set for this client's later transfers (a jar in memory, never a
    // file), as a page's conversation needs.
    void manterCookies(bool sim) { manterCookies_ = sim; }
    // The jar, one cookie a line in libcurl's Netscape form.
    const QStringList& cookies() const { return cookies_; }

    void aoIniciar(Inicio f) { inicio_ = std::move(f); }
    void aoReceber(Progresso f) { progresso_ = std::move(f); }

    // Cuts the running transfer (any thread); later transfers are refused until reiniciar().
    void abortar() { abortar_ = true; }
    void reiniciar() { abortar_ = false; }
    bool abortado() const { return abortar_; }

    // The message for an address that is not https ("" when it is).
    static QString recusaEndereco(const QString& url);

private:
    // corpoPost: the urlencoded form of a POST; null for GET and HEAD.
    RespostaDownload executar(const QString& url, bool somenteCabecalho,
                              const std::function<bool(const char*, size_t)>& escrever, const QByteArray* corpoPost);

    OpcoesDownload opcoes_;
    Inicio inicio_;
    Progresso progresso_;
    std::atomic<bool> abortar_{false};
    bool manterCookies_ = false;
    QStringList cookies_;
};

// Verifies a detached RSA signature over SHA-256 of the file (what `openssl dgst -sha256 -sign`
// writes) against the public key in PEM. False with the reason in erro.
bool VerificarAssinaturaArquivo(const QString& arquivo, const QByteArray& assinatura,
                                const QByteArray& chavePublicaPem, QString* erro);

}  // namespace platform
