#pragma once
// The trust folder: the PEM certificates the fiscal chains are checked against (the ICP-Brasil
// roots and the intermediate ACs a shop imports). A root is trusted only when its SHA-256
// fingerprint is pinned, whatever file brought it; intermediates only serve to reach a pinned root.
// The same folder's roots are added to the system bundle for TLS to the authorities, never put in
// its place. Nothing here reaches the network.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace confianca {

// SHA-256 fingerprints (upper-case hexadecimal, no separators) of the ICP-Brasil roots v5 and v10.
const QStringList &RaizesIcpBrasil();

struct Pasta {
    QString caminho;
    QStringList fixadas; // the fingerprints trusted as roots
};

// "<data folder>/confianca" with the ICP-Brasil pins, unless a program set another (tests pass
// theirs with a root of their own pinned; an empty path goes back to the data folder's).
Pasta PastaPadrao();
void DefinirPastaPadrao(const Pasta &pasta);

// Creates the folder (writable by its owner only) and puts the shipped roots in it when missing.
// Empty when they are there; otherwise what the user is told (the root's file that could not be
// written), and what stood under its name stays as it was.
QString PrepararPasta(const Pasta &pasta);

// SHA-256 of DER bytes as the pins are written.
QString ImpressaoDigital(const QByteArray &der);

enum class Resultado { Verificada, AcAusente, NaoIcp };
extern const QString kCadeiaVerificada; // "cadeia ICP-Brasil verificada"
extern const QString kAcAusente;        // "AC emissora não está na pasta de confiança (importe a cadeia do ITI)"
extern const QString kNaoIcp;           // "certificado não emitido por AC da ICP-Brasil"

struct Veredito {
    Resultado resultado = Resultado::NaoIcp;
    QString detalhe; // which AC is missing, which certificate was not valid when, ...
    bool verificada() const { return resultado == Resultado::Verificada; }
    // The verdict's text, with its detail when there is one.
    QString texto() const;
};

// The signer's certificate (DER) against the folder: its chain through the folder's intermediates
// to a pinned root, every certificate valid at `momento`, and the signer's key usable for
// signatures.
Veredito VerificarCadeia(const QByteArray &derAssinante, const QDateTime &momento, const Pasta &pasta);

struct Certificado {
    QString sujeito, emissor, impressao;
    QDateTime inicio, fim;
    bool raiz = false;
};
// The certificates of the folder, roots first, by subject.
std::vector<Certificado> Listar(const Pasta &pasta);

struct Importacao {
    QStringList adicionados; // subjects
    QStringList ignorados;   // already there
    QStringList recusados;   // "subject: reason"
    // ACs added though expired since (also in adicionados): notes signed while they were valid are
    // judged at their emission, so their chains still need them. "subject: vencida em dd/MM/yyyy"
    QStringList vencidos;
    QString resumo() const;  // the counts and each refusal, one a line
};
// Adds each CA certificate of the file (zip, PKCS#7 .p7b, PEM or DER) that chains to a pinned root
// (an AC expired at `agora` as it chained while it was valid, counted apart); a root enters only by
// its pinned fingerprint and while valid. Raises Exception when the
// file cannot be read or holds no certificate.
Importacao Importar(const QString &arquivo, const Pasta &pasta, const QDateTime &agora = QDateTime::currentDateTimeUtc());

// The CA bundle for TLS: the system bundle (SSL_CERT_FILE, else OpenSSL's default), the folder's
// pinned roots and `arquivoCA` (a shop's own proxy CA) written into one file beside the folder,
// rewritten only when one of them changed. Its path.
QString PacoteTLS(const Pasta &pasta, const QString &arquivoCA = QString());

// What the TLS handshake's failure to reach a trusted root says: the root the server's chain ends
// in and how to import it.
QString MensagemRaizAusente(const QString &servidor, const QString &raiz, const Pasta &pasta);

} // namespace confianca
