#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The mail component a fiscal component sends its documents with.
class TDFeMail {
public:
    virtual ~TDFeMail() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(const QString &AEndereco) = 0;
    virtual void SetSubject(const QString &AAssunto) = 0;
    virtual void SetBody(const QString &ACorpo, const QString &ACorpoAlternativo) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QByteArray &ADados, const QString &ANome) = 0;
    virtual void AddAttachmentFile(const QString &AArquivo) = 0;
    virtual void AddCC(const QString &AEndereco) = 0;
    virtual void AddBCC(const QString &AEndereco) = 0;
    virtual void AddReplyTo(const QString &AEndereco) = 0;
    virtual void Send() = 0;
};

// One message through the mail component: cleared, the recipient and the subject, the body from the
// message lines with its plain-text alternative (the HTML tags removed), the stream under its name,
// each file, copies, blind copies and reply-to addresses, then sent (its errors reach the caller).
inline void EnviarEmailDFe(TDFeMail &AMail, const QString &sPara, const QString &sAssunto,
                           const QStringList &sMensagem, const QStringList &sCC, const QStringList &Anexos,
                           const QByteArray *StreamDFe, const QString &NomeArq, const QStringList &sReplyTo,
                           const QStringList &sBCC)
{
    AMail.Clear();
    AMail.AddAddress(sPara);
    AMail.SetSubject(sAssunto);
    if (!sMensagem.isEmpty()) {
        const QString corpo = sMensagem.join(QStringLiteral("\r\n"));
        QString alternativo = corpo;
        static const QRegularExpression marcas(QStringLiteral("<[^>]*>"));
        alternativo.remove(marcas);
        AMail.SetBody(corpo, alternativo);
    }
    AMail.ClearAttachments();
    if (StreamDFe)
        AMail.AddAttachment(*StreamDFe, NomeArq);
    for (const QString &a : Anexos)
        AMail.AddAttachmentFile(a);
    for (const QString &c : sCC)
        AMail.AddCC(c);
    for (const QString &c : sBCC)
        AMail.AddBCC(c);
    for (const QString &r : sReplyTo)
        AMail.AddReplyTo(r);
    AMail.Send();
}
