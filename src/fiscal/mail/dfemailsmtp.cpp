/*
 * Gathers one outgoing message in FMensagem through the Add and Set calls and hands a finished
 * copy to platform::EnviarEmailSmtp when Send runs. Attachments given as bytes enter the message
 * at once, while those given as files wait as paths in FArquivos until Send. The account and
 * sender live outside the message, set by the constructor or ConfigurarMailSmtp, so Clear keeps
 * them and one configured object can send several messages in turn.
 */
#include "fiscal/mail/dfemailsmtp.h"

#include "fiscal/framework/dfeexception.h"
#include "platform/segredos.h"

#include <QFile>
#include <QFileInfo>

TDFeMailSmtp::TDFeMailSmtp(platform::ContaSmtp AConta) : Conta(std::move(AConta)) {}

void TDFeMailSmtp::Clear()
{
    FMensagem = platform::MensagemSmtp();
    FArquivos.clear();
}

void TDFeMailSmtp::AddAddress(const QString &AEndereco)
{
    // Adds to the list, so repeated calls accumulate and one text may bring several recipients.
    FMensagem.para += platform::SepararDestinatarios(AEndereco);
}

void TDFeMailSmtp::SetBody(const QString &ACorpo, const QString &ACorpoAlternativo)
{
    FMensagem.html = ACorpo;
    FMensagem.texto = ACorpoAlternativo;
}

void TDFeMailSmtp::ClearAttachments()
{
    // Attachments are held in two places; a path left in FArquivos would be attached again by the
    // next Send.
    FMensagem.anexosMemoria.clear();
    FArquivos.clear();
}

void TDFeMailSmtp::AddAttachment(const QByteArray &ADados, const QString &ANome)
{
    FMensagem.anexosMemoria.append({ANome, ADados, platform::TipoMimeDoArquivo(ANome)});
}

void TDFeMailSmtp::AddAttachmentFile(const QString &AArquivo)
{
    if (!AArquivo.trimmed().isEmpty())
        FArquivos << AArquivo;
}

void TDFeMailSmtp::AddCC(const QString &AEndereco)
{
    FMensagem.copias += platform::SepararDestinatarios(AEndereco);
}

void TDFeMailSmtp::AddBCC(const QString &AEndereco)
{
    // Blind copies go to a list apart from para and copias, and count as recipients in Send.
    FMensagem.destinatarios += platform::SepararDestinatarios(AEndereco);
}

void TDFeMailSmtp::AddReplyTo(const QString &AEndereco)
{
    FMensagem.responderPara += platform::SepararDestinatarios(AEndereco);
}

void TDFeMailSmtp::Send()
{
    // Work on a copy: the file contents appended below never reach FMensagem, so a second Send
    // does not attach them twice.
    platform::MensagemSmtp m = FMensagem;
    m.remetente = From.trimmed().isEmpty() ? Conta.usuario : From;
    m.nomeRemetente = FromName;
    // Files are read now, each typed by its own name (the client declares files as archives).
    for (const QString &a : FArquivos) {
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly))
            throw DURIvOReDedodadur(QStringLiteral("Não foi possível ler o anexo %1: %2").arg(a, f.errorString()));
        const QString nome = QFileInfo(a).fileName();
        m.anexosMemoria.append({nome, f.readAll(), platform::TipoMimeDoArquivo(nome)});
    }
    // One recipient of any kind is enough, so a message with blind copies alone passes.
    if (m.para.isEmpty() && m.copias.isEmpty() && m.destinatarios.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Nenhum destinatário informado para o email."));
    const platform::ResultadoSmtp r = platform::EnviarEmailSmtp(Conta, m);
    if (!r.ok) {
        QString texto = QStringLiteral("Erro ao enviar o email: ") + r.erro;
        if (r.respostaPerdida)
            texto += QStringLiteral("\nA mensagem inteira chegou ao servidor antes de a conexão cair: ele pode tê-la recebido. "
                                    "Confira com o destinatário antes de enviá-la de novo.");
        throw DURIvOReDedodadur(texto);
    }
    // The server took the message for some recipients and refused the others: it is not sent to
    // everyone asked for, and the caller must not say it was.
    if (!r.recusados.isEmpty()) {
        QStringList entregues;
        for (const QString &e : m.para + m.copias + m.destinatarios) {
            // The refused list is compared with bare addresses, so angle brackets and outer spaces
            // come off first.
            const QString a = QString(e).remove(u'<').remove(u'>').trimmed();
            if (!r.recusados.contains(a, Qt::CaseInsensitive)) entregues << a;
        }
        throw DURIvOReDedodadur(
            QStringLiteral("O servidor de email recusou o(s) destinatário(s) %1; a mensagem foi entregue somente a %2. "
                           "Corrija o(s) endereço(s) recusado(s) e envie só para eles.")
                .arg(r.recusados.join(QStringLiteral(", ")), entregues.join(QStringLiteral(", "))));
    }
}

void ConfigurarMailSmtp(TDFeMailSmtp &AMail, const TLinhaParametros &AParametros, const QString &AArquivoCA)
{
    AMail.Conta.servidor = AParametros.Aparado(QStringLiteral("email_host"));
    AMail.Conta.porta = AParametros.Inteiro(QStringLiteral("email_port"), 25);
    AMail.Conta.usuario = AParametros.Aparado(QStringLiteral("email_user"));
    AMail.Conta.senha = platform::Segredos::revelar(AParametros.Aparado(QStringLiteral("email_pass")));
    // The setting reads inverted: "0" turns implicit TLS on, "1" leaves it off, and so does a
    // blank value, hence the separate test for empty.
    AMail.Conta.tlsImplicito = !AParametros.Aparado(QStringLiteral("email_SSL")).isEmpty()
                               && AParametros.Inteiro(QStringLiteral("email_SSL"), 1) == 0;
    AMail.Conta.arquivoCA = AArquivoCA;
    // Replaces any sender set earlier; a different From has to be assigned after this call.
    AMail.From = AMail.Conta.usuario;
    AMail.FromName = AParametros.Texto(QStringLiteral("emitente_nomefantasia"));
}
