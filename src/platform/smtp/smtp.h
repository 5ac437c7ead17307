#pragma once
// Sending one e-mail through an SMTP server (libcurl): implicit TLS or a plain connection that is
// upgraded with STARTTLS whenever the server offers it, the server's certificate always verified,
// login with user and password, a MIME message of an HTML body (with or without its plain-text
// alternative) and its attachments, from files or from memory. The addresses of `para` and `copias`
// are shown in the message; those of `destinatarios` go only in the envelope (blind copies). The
// password goes to the server and nowhere else.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

struct ContaSmtp {
    QString servidor;
    int porta = 25;
    QString usuario;  // login and sender address
    QString senha;
    bool tlsImplicito = false;  // TLS from the first byte ("smtps")
    QString arquivoCA;          // CA bundle of the server's chain; empty: the system's
    int tempoConexaoMs = 6000;
};

// An attachment held in memory.
struct AnexoSmtp {
    QString nome;  // file name shown to the recipient
    QByteArray dados;
    QString tipo;  // MIME type; empty: "application/octet-stream"
};

struct MensagemSmtp {
    QString remetente;      // address
    QString nomeRemetente;  // display name
    QStringList destinatarios;  // envelope only (blind copies)
    QStringList para;           // the To header and the envelope
    QStringList copias;         // the Cc header and the envelope
    QStringList responderPara;  // the Reply-To header
    QString assunto;
    QString html;
    // Plain-text alternative: with an HTML body both go as multipart/alternative, alone it is the body.
    QString texto;
    QStringList anexos;  // file paths, each declared by its extension (TipoMimeDoArquivo)
    QList<AnexoSmtp> anexosMemoria;
};

// The media type of an attachment by its file name's extension (xml, pdf, zip, html, txt, png, jpeg);
// any other: "application/octet-stream".
QString TipoMimeDoArquivo(const QString& nome);

enum class EtapaSmtp { Nenhuma, Conexao, Anexos, Envio };

struct ResultadoSmtp {
    bool ok = false;
    EtapaSmtp etapa = EtapaSmtp::Nenhuma;  // where it failed
    QString erro;
    // Envelope addresses the server refused while it took the others: the message went to the rest
    // (one refused address no longer fails the whole transaction).
    QStringList recusados;
    // The whole message was handed to the connection and it ended before the server answered: the
    // server may have taken it (sending it again may deliver it twice); a drop while a short message
    // goes looks the same from here.
    bool respostaPerdida = false;
};

// The recipients of a text of addresses separated by commas or semicolons.
QStringList SepararDestinatarios(const QString& texto);
// The message as sent after the envelope (headers and MIME body, CRLF lines); false with *erro when
// an attachment cannot be read.
bool MontarMensagem(const MensagemSmtp& m, QByteArray* saida, QString* erro);
ResultadoSmtp EnviarEmailSmtp(const ContaSmtp& conta, const MensagemSmtp& mensagem);

}  // namespace platform
