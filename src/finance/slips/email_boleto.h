#pragma once
// The slip mail service over the fiscal mail component: the slip component hands it the message
// (addresses, subject, text, the slip's PDF) and it sends through the station's mail account of
// the fiscal parameters, whose password stays protected and out of every message.

#include "banking/core/boleto.h"
#include "fiscal/mail/dfemailsmtp.h"

#include <QSqlDatabase>

namespace Boletos {

class EmailBoletoSmtp : public ServicoEmailBoleto {
public:
    TDFeMailSmtp Mail;

    void Clear() override;
    void AddAddress(const QString& endereco) override { Mail.AddAddress(endereco); }
    void AddCC(const QString& endereco) override { Mail.AddCC(endereco); }
    void setSubject(const QString& assunto) override { Mail.SetSubject(assunto); }
    bool IsHTML() const override { return false; }
    void setBody(const QString& html) override;
    void setAltBody(const QString& texto) override;
    void ClearAttachments() override { Mail.ClearAttachments(); }
    void AddAttachment(const QString& caminho, const QString& descricao, bool inLine) override;
    void Send() override { Mail.Send(); }

private:
    QString m_html, m_texto;
};

// The service set to the station's account (parametros_nota); `arquivoCA` names the CA bundle
// (empty: the system's).
void ConfigurarEmailBoleto(EmailBoletoSmtp& servico, QSqlDatabase db, int estacao, const QString& arquivoCA = QString());

}  // namespace Boletos
