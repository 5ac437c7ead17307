#pragma once
// TDFeMailSmtp: the mail component the fiscal components (NF-e, SAT) send their documents with,
// over the SMTP client. It holds one message at a time: addresses, subject, the HTML body and its
// plain-text alternative, attachments from memory or from files (typed by their extension). Send
// raises DURIvOReDedodadur with the client's text (and, when the whole message had gone before the
// connection dropped, that the server may have it), or naming the recipients the server refused
// when it took the message for the others only; the account's password is never in it.

#include "fiscal/framework/component/dfemail.h"
#include "fiscal/framework/linhaparametros.h"
#include "platform/smtp/smtp.h"

#include <QList>
#include <QStringList>

class TDFeMailSmtp : public TDFeMail {
public:
    explicit TDFeMailSmtp(platform::ContaSmtp AConta = {});

    platform::ContaSmtp Conta;
    QString From;      // sender address; empty: the account's user
    QString FromName;  // sender's display name

    void Clear() override;
    void AddAddress(const QString &AEndereco) override;
    void SetSubject(const QString &AAssunto) override { FMensagem.assunto = AAssunto; }
    void SetBody(const QString &ACorpo, const QString &ACorpoAlternativo) override;
    void ClearAttachments() override;
    void AddAttachment(const QByteArray &ADados, const QString &ANome) override;
    void AddAttachmentFile(const QString &AArquivo) override;
    void AddCC(const QString &AEndereco) override;
    void AddBCC(const QString &AEndereco) override;
    void AddReplyTo(const QString &AEndereco) override;
    void Send() override;

    // The message as it stands (for inspection).
    const platform::MensagemSmtp &Mensagem() const { return FMensagem; }

private:
    platform::MensagemSmtp FMensagem;
    QStringList FArquivos;
};

// The account of the station's fiscal parameters: email_host, email_port, email_user (also the
// sender), email_pass (kept protected, revealed here), TLS from the first byte when email_SSL is 0,
// and emitente_nomefantasia as the sender's name; `AArquivoCA` names the CA bundle (empty: the system's).
void ConfigurarMailSmtp(TDFeMailSmtp &AMail, const TLinhaParametros &AParametros, const QString &AArquivoCA = QString());
