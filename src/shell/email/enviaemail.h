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

// The account mail goes out through, read by every sender (the dispatch below and the monthly run on
// its worker): the station's `parametros_nota` row (email_host, email_user, email_pass, email_port,
// email_SSL, emitente_nomefantasia) when host, user and password are filled and the port is not 0;
// otherwise `configurada` is false and `conta` holds the installation's default account.
struct ContaEnvioEmail {
    platform::ContaSmtp conta;
    QString nomeRemetente;
    bool configurada = false;
};
ContaEnvioEmail ContaEmailEstacao(QSqlDatabase db);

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
    // Blind copies in messages of at most this many addresses (0: one message); the notice then
    // counts the addresses sent, the `pIgnorados` left out before and those the server refused.
    int pLote = 0;
    int pIgnorados = 0;
    // A batched sending of this message (its subject, body and attachments) that stopped on a
    // failure is taken up again by the next one: the addresses the server took then are not sent
    // again, only counted.
    QByteArray pChaveLotes;
    QStringList pJaEntregues;
    // The connection the sending started from (its name): the worker keeps the batches taken in
    // the database through a connection of its own beside it.
    QString pConexao;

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

// The list form sending the recipients in messages of at most `lote` blind copies, with one notice
// for the run that counts what was sent, the `ignorados` left out by the caller and what the
// server refused. No dialog. True when the sending thread started.
bool EnviaEmailEmLotes(const QStringList& destinatarios, const QString& assunto, const QString& mensagem,
                       const QStringList& anexos, int lote, int ignorados, QSqlDatabase db);
// The notice of a batched sending.
QString TextoResultadoLotes(int enviados, int ignorados, const QStringList& recusados);

// What runs (on the main thread) when a sending ends, sent or not, and after a cancelled dialog:
// the mailing forms enable their send buttons again. Nothing by default.
void DefinirReabilitarBotoes(std::function<void()> fn);
// A form's own part of the same (its send button), for as long as `dono` lives; several forms may
// be open at once.
void RegistrarReabilitacao(QObject* dono, std::function<void()> fn);
// Waits, processing events, until every sending thread has ended; false on time-out.
bool AguardarEnvios(int milissegundos);

}  // namespace UFuncoesGerais
