#pragma once
// Every e-mail the program sends on its own account: the station's SMTP account (or, when the user
// agrees, the installation's default account), an optional review dialog, then a worker thread that
// sends it and reports on the main thread. The caller gets control back at once.

#include "platform/smtp/smtp.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

namespace UFuncoesGerais {

extern const QString kPerguntaContaPadrao;

// The installation's default account: settings group "EmailPadrao" (Servidor, Usuario, Senha stored
// protected, Nome, Porta with 26 as default); plain connection, upgraded by STARTTLS when offered.
struct ContaPadraoEmail {
    static platform::ContaSmtp Conta();
    static QString NomeRemetente();
    static void Gravar(const QString& servidor, const QString& usuario, const QString& senha, const QString& nome);
};

// The CA bundle the server's certificate is checked against (setting "Email/ArquivoCA").
QString ArquivoCAEmail();

class thEmailPadrao : public QThread {
    Q_OBJECT
public:
    QString pEmailDestinatario, pAssunto, pMensagem;
    QStringList pAnexos;
    QString pServidorSMTP, pSenha, pEmailEmitente, pNomeEmitente;
    int pPorta = 0;
    int pSSL = 1;  // 0: TLS from the start
    bool pNotificacao = false;
    QString pArquivoCA;

    void EnviaEmail();

protected:
    void run() override { EnviaEmail(); }
};

// The list form: recipients (comma separated), subject, HTML body, attachment paths (may be null),
// customer code (no influence), show-dialog flag, notify flag. True when a sending thread started.
bool EnviaEmail(const QString& destinatarios, const QString& assunto, const QString& mensagem,
                const QStringList* anexos, int codigoCliente, bool mostrarDialogo, bool notificacao, QSqlDatabase db);
// The single-path form.
bool EnviaEmail(const QString& destinatarios, const QString& assunto, const QString& mensagem, const QString& anexo,
                int codigoCliente, bool mostrarDialogo, bool notificacao, QSqlDatabase db);

// What runs (on the main thread) after a cancelled dialog or a successful sending: the mailing forms
// enable their send buttons again. Nothing by default.
void DefinirReabilitarBotoes(std::function<void()> fn);
// Waits, processing events, until every sending thread has ended; false on time-out.
bool AguardarEnvios(int milissegundos);

}  // namespace UFuncoesGerais
