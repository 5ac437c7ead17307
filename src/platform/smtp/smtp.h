#pragma once
// Sending one e-mail through an SMTP server (libcurl): implicit TLS or a plain connection that is
// upgraded with STARTTLS whenever the server offers it, the server's certificate always verified,
// login with user and password, a MIME message of one HTML part and its attachments. Recipients go
// only in the envelope (blind copies). The password goes to the server and nowhere else.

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

struct MensagemSmtp {
    QString remetente;      // address
    QString nomeRemetente;  // display name
    QStringList destinatarios;
    QString assunto;
    QString html;
    QStringList anexos;  // file paths, declared as "application/x-zip-compressed"
};

enum class EtapaSmtp { Nenhuma, Conexao, Anexos, Envio };

struct ResultadoSmtp {
    bool ok = false;
    EtapaSmtp etapa = EtapaSmtp::Nenhuma;  // where it failed
    QString erro;
};

// The recipients of a text of addresses separated by commas or semicolons.
QStringList SepararDestinatarios(const QString& texto);
// The message as sent after the envelope (headers and MIME body, CRLF lines); false with *erro when
// an attachment cannot be read.
bool MontarMensagem(const MensagemSmtp& m, QByteArray* saida, QString* erro);
ResultadoSmtp EnviarEmailSmtp(const ContaSmtp& conta, const MensagemSmtp& mensagem);

}  // namespace platform
