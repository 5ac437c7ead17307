/*
 * Sends emails on worker threads, from the station's account or, if the user agrees, from the
 * default one. The entry functions settle account, texts and recipients in the calling thread,
 * copy them into a thEmailPadrao and return; its EnviaEmail talks to the server, reports the
 * outcome and makes the forms usable again. Mailings in batches remember the addresses already
 * accepted, in the database or else in g_lotes, so that a repeat after a failure skips them. The
 * hooks and g_lotes are shared between threads, each under its own mutex.
 */
#include "shell/email/enviaemail.h"

#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/email/frm_enviar_email.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace UFuncoesGerais {

const QString kPerguntaContaPadrao = QStringLiteral(
    "Conta de email não foi configurada nos parametros do sistema, deseja utilizar a conta padrão do sistema para "
    "continuar?");

namespace {
const QString kGrupo = QStringLiteral("EmailPadrao");
// Sendings started and not yet finished; AguardarEnvios waits for it to reach zero.
std::atomic<int> g_ativos{0};
// Guards g_reabilitar and g_formularios. It is held only to copy or change them, not while a hook
// runs, so a hook may itself register another without a deadlock.
std::mutex g_hookMutex;
std::function<void()> g_reabilitar;
// The QPointer becomes null when the owner is destroyed, and its hook is then skipped.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> g_formularios;

// The batched sending that stopped on a failure, by its message: the addresses the server took.
// A whole sending of that message forgets it, so the same promotion sent later goes to everyone.
struct LotesInterrompidos {
    // The key from chaveLotes. One mailing is remembered at a time: a later one that has to be
    // kept here replaces it.
    QByteArray chave;
    QStringList entregues;
};
std::mutex g_lotesMutex;
LotesInterrompidos g_lotes;

// Identifies a message by subject, text and attachment strings. The files' contents and the
// recipients do not enter, so a changed list of recipients still finds the earlier deliveries.
QByteArray chaveLotes(const QString& assunto, const QString& mensagem, const QStringList& anexos)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& parte : QStringList{assunto, mensagem} + anexos) {
        h.addData(parte.toUtf8());
        // The zero byte closes each part; without it subject "ab" with text "c" and subject "a"
        // with text "bc" would share a key.
        h.addData(QByteArrayView("\0", 1));
    }
    return h.result();
}

// The same memory kept in the database (email_lotes_entregues), so that a program started again, or
// another station, takes the interrupted mailing up as well: each batch's addresses are written as the
// server takes them, and forgotten once the message went whole. Without a database the process's
// memory above serves alone.
QString chaveTexto(const QByteArray& chave) { return QString::fromLatin1(chave.toHex()); }

// A missing or closed database gives an empty list. An exception from the query is not caught
// here: it reaches EnviaEmailEmLotes, which then sends nothing.
QStringList entreguesGuardados(QSqlDatabase db, const QByteArray& chave)
{
    QStringList r;
    if (!db.isValid() || !db.isOpen()) return r;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT endereco FROM email_lotes_entregues WHERE chave = :pC ORDER BY endereco"),
                     {{QStringLiteral(":pC"), chaveTexto(chave)}});
    while (q.next()) r << q.value(0).toString();
    return r;
}

// The worker's own connection, beside the one the sending started from.
class ConexaoLotes {
public:
    // Must be created in the worker itself, as a Qt connection belongs to the thread that opened
    // it. With an unknown origin or a failed open the object stays without a name, and valida is
    // false.
    explicit ConexaoLotes(const QString& origem)
    {
        if (origem.isEmpty() || !QSqlDatabase::contains(origem)) return;
        // The object's address makes the name unique among the sendings running at the same time.
        nome_ = QStringLiteral("qvr_email_lotes_%1").arg(reinterpret_cast<quintptr>(this));
        // Cloning by name is the form Qt offers for a connection that lives in another thread.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(origem, nome_);
        if (!db.open()) {
            // The handle is dropped first, because removeDatabase expects none to be left.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome_);
            nome_.clear();
        }
    }
    ~ConexaoLotes()
    {
        if (nome_.isEmpty()) return;
        // The temporary handle dies at the end of this statement, before the connection is
        // removed.
        QSqlDatabase::database(nome_, false).close();
        QSqlDatabase::removeDatabase(nome_);
    }
    bool valida() const { return !nome_.isEmpty(); }
    // false when it could not be written (the process's memory then keeps it)
    bool guardar(const QByteArray& chave, const QStringList& enderecos) const
    {
        try {
            // Addresses are stored trimmed and in lower case, and one that is already there passes
            // without an error, so a list can be written again. A failure midway may leave part of
            // it stored; the false result then makes the caller keep the full list in memory.
            for (const QString& e : enderecos)
                funcoes::ExecuteSQL(QStringLiteral("INSERT INTO email_lotes_entregues (chave, endereco) VALUES (:pC, :pE) "
                                                   "ON CONFLICT DO NOTHING"),
                                    {{QStringLiteral(":pC"), chaveTexto(chave)}, {QStringLiteral(":pE"), e.trimmed().toLower()}},
                                    QSqlDatabase::database(nome_, false));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // An error is swallowed because the mail has already gone out, and an exception here would cut
    // off the success message that follows in EnviaEmail.
    void esquecer(const QByteArray& chave) const
    {
        try {
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM email_lotes_entregues WHERE chave = :pC"),
                                {{QStringLiteral(":pC"), chaveTexto(chave)}}, QSqlDatabase::database(nome_, false));
        } catch (const std::exception&) {
        }
    }

private:
    QString nome_;
};

QString textoJaEntregues(qsizetype n)
{
    return QStringLiteral("\nEntregues no envio anterior, não enviados de novo: %1").arg(n);
}

void reabilitarBotoes()
{
    std::function<void()> geral;
    {
        std::lock_guard<std::mutex> l(g_hookMutex);
        geral = g_reabilitar;
    }
    // the forms' parts are read on the main thread, where their owners live and die
    const std::function<void()> fn = [geral] {
        if (geral) geral();
        std::vector<std::function<void()>> fs;
        {
            std::lock_guard<std::mutex> l(g_hookMutex);
            for (const auto& [dono, f] : g_formularios)
                if (dono) fs.push_back(f);
        }
        for (const auto& f : fs) f();
    };
    // From a worker the hooks are queued to the main thread and the worker does not wait for them;
    // on the main thread, or without an application, they run at once.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::QueuedConnection);
    else
        fn();
}
}  // namespace

// Gravar does not write the port, so 26 holds unless the settings have a Porta of their own.
platform::ContaSmtp ContaPadraoEmail::Conta()
{
    platform::ContaSmtp c;
    c.servidor = platform::Settings::value(kGrupo, QStringLiteral("Servidor")).toString();
    c.usuario = platform::Settings::value(kGrupo, QStringLiteral("Usuario")).toString();
    c.senha = platform::Segredos::revelar(platform::Settings::value(kGrupo, QStringLiteral("Senha")).toString());
    c.porta = platform::Settings::value(kGrupo, QStringLiteral("Porta"), 26).toInt();
    c.tlsImplicito = false;
    return c;
}

QString ContaPadraoEmail::NomeRemetente() { return platform::Settings::value(kGrupo, QStringLiteral("Nome")).toString(); }

void ContaPadraoEmail::Gravar(const QString& servidor, const QString& usuario, const QString& senha, const QString& nome)
{
    platform::Settings::setValue(kGrupo, QStringLiteral("Servidor"), servidor);
    platform::Settings::setValue(kGrupo, QStringLiteral("Usuario"), usuario);
    // The password is stored through proteger and read back by Conta through revelar; the two must
    // change together.
    platform::Settings::setValue(kGrupo, QStringLiteral("Senha"), platform::Segredos::proteger(senha));
    platform::Settings::setValue(kGrupo, QStringLiteral("Nome"), nome);
}

QString ArquivoCAEmail() { return platform::Settings::value(QStringLiteral("Email"), QStringLiteral("ArquivoCA")).toString(); }

// Takes the station's row with the lowest loja. The returned configurada is false when the default
// account was used, which makes iniciarEnvio ask the user first.
ContaEnvioEmail ContaEmailEstacao(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT email_host, email_user, email_pass, email_port, email_ssl, "
                                    "emitente_nomefantasia FROM parametros_nota WHERE estacao = :pEst ORDER BY "
                                    "loja LIMIT 1"),
                     {{QStringLiteral(":pEst"), funcoes::NumeroEstacao()}});
    const bool linha = q.next();
    const QString host = linha ? q.value(0).toString().trimmed() : QString();
    const QString usuario = linha ? q.value(1).toString().trimmed() : QString();
    const QString senhaGuardada = linha ? q.value(2).toString().trimmed() : QString();
    const int porta = linha ? q.value(3).toInt() : 0;
    ContaEnvioEmail r;
    // The station's account counts only when complete. With host, user and password filled in but
    // port 0, the whole default account is taken; the two are not mixed.
    if (!host.isEmpty() && !usuario.isEmpty() && !senhaGuardada.isEmpty() && porta != 0) {
        r.configurada = true;
        r.conta.servidor = host;
        r.conta.usuario = usuario;
        r.conta.senha = platform::Segredos::revelar(senhaGuardada);
        r.conta.porta = porta;
        // Only a stored 0 selects implicit TLS. NULL has to be tested apart, since toInt gives 0
        // for it as well.
        r.conta.tlsImplicito = !q.value(4).isNull() && q.value(4).toInt() == 0;
        r.nomeRemetente = q.value(5).toString();
    } else {
        r.conta = ContaPadraoEmail::Conta();
        r.nomeRemetente = ContaPadraoEmail::NomeRemetente();
    }
    // The CA file and the connection time apply to both accounts, so they are set after the
    // choice.
    r.conta.arquivoCA = ArquivoCAEmail();
    r.conta.tempoConexaoMs = 6000;
    return r;
}

QString TextoResultadoLotes(int enviados, int ignorados, const QStringList& recusados)
{
    QString t = QStringLiteral("Email enviado com sucesso!\nEnviados: %1\nIgnorados (endereço inválido): %2\n"
                               "Recusados pelo servidor: %3")
                    .arg(enviados)
                    .arg(ignorados)
                    .arg(recusados.size());
    if (!recusados.isEmpty()) t += QStringLiteral("\n") + recusados.join(QStringLiteral("\n"));
    return t;
}

void thEmailPadrao::EnviaEmail()
{
    platform::ContaSmtp conta;
    conta.servidor = pServidorSMTP.trimmed();
    conta.porta = pPorta;
    conta.usuario = pEmailEmitente.trimmed();
    conta.senha = pSenha.trimmed();
    // The same convention as the email_ssl column: 0 is implicit TLS. iniciarEnvio translates the
    // flag back to 0 or 1 for this field.
    conta.tlsImplicito = pSSL == 0;
    conta.arquivoCA = pArquivoCA;
    conta.tempoConexaoMs = 6000;
    platform::MensagemSmtp m;
    m.remetente = pEmailEmitente.trimmed();
    m.nomeRemetente = pNomeEmitente;
    m.assunto = pAssunto;
    // the typed message is plain text; only a body written as HTML goes labelled so
    static const QRegularExpression marcacao(QStringLiteral("<\\s*(html|body|p|br|div|table|span|b|i|a)\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // One such tag anywhere is enough: a text with "<br>" goes as HTML, one with "2 < 3" stays
    // plain.
    if (marcacao.match(pMensagem).hasMatch()) m.html = pMensagem;
    else m.texto = pMensagem;
    m.anexos = pAnexos;
    const QStringList todos = platform::SepararDestinatarios(pEmailDestinatario);
    // Without batches the step is the whole list, and at least 1 so that the loop below also ends
    // for an empty list.
    const qsizetype lote = pLote > 0 ? pLote : std::max<qsizetype>(1, todos.size());
    platform::ResultadoSmtp r;
    QStringList recusados;
    // Starts with the earlier deliveries, so that a second failure in a row remembers both rounds.
    QStringList entregues = pJaEntregues;
    int enviados = 0;
    const bool guardarLotes = pLote > 0 && !pChaveLotes.isEmpty();
    std::optional<ConexaoLotes> banco;
    if (guardarLotes) banco.emplace(pConexao);
    // True while the database holds the accepted addresses noted so far. One failed write turns it
    // false for the rest of the sending, and the process's memory takes over if the sending fails.
    bool guardados = banco && banco->valida();
    // The earlier addresses may have come from g_lotes alone, so they are written before the new
    // ones.
    if (guardados && !pJaEntregues.isEmpty()) guardados = banco->guardar(pChaveLotes, pJaEntregues);
    // With 120 addresses and batches of 50, i takes 0, 50 and 100, and the last batch has 20. The
    // test for i == 0 forces one attempt even without recipients, so r comes from a real call.
    for (qsizetype i = 0; i == 0 || i < todos.size(); i += lote) {
        // a message to named people carries them in its To: header (clients and filters drop one
        // without it); a batch to customers keeps them blind to each other
        if (pLote > 0) m.destinatarios = todos.mid(i, lote);
        else m.para = todos.mid(i, lote);
        r = platform::EnviarEmailSmtp(conta, m);
        if (!r.ok) break;
        recusados += r.recusados;
        // One of the two lists is empty in each mode, so their sum is the size of this batch: 50
        // addresses with 2 refused add 48.
        enviados += int(m.destinatarios.size() + m.para.size() - r.recusados.size());
        QStringList doLote;
        // Refused addresses are not noted as delivered, so a repeated mailing tries them again.
        for (const QString& e : m.destinatarios)
            if (!r.recusados.contains(e, Qt::CaseInsensitive)) doLote << e;
        entregues += doLote;
        // The last batch is not written: once it is accepted the message is complete, and its rows
        // are deleted just below.
        if (guardarLotes && i + lote < todos.size() && guardados) guardados = banco->guardar(pChaveLotes, doLote);
    }
    if (guardarLotes) {
        if (r.ok && banco && banco->valida()) banco->esquecer(pChaveLotes);
        std::lock_guard<std::mutex> l(g_lotesMutex);
        // Memory is filled only when the sending failed and the database does not hold the full
        // list. Otherwise an entry for this same message is outdated and is cleared; one for
        // another message stays.
        if (!r.ok && !guardados) g_lotes = {pChaveLotes, entregues};
        else if (g_lotes.chave == pChaveLotes) g_lotes = {};
    }
    if (r.ok) {
        if (pLote > 0)
            UFuncoesMensagens::Aviso(TextoResultadoLotes(enviados, pIgnorados, recusados) +
                                     (pJaEntregues.isEmpty() ? QString() : textoJaEntregues(pJaEntregues.size())));
        else if (pNotificacao) UFuncoesMensagens::Aviso(QStringLiteral("Email enviado com sucesso!"));
        if (pLote <= 0 && !recusados.isEmpty())
            UFuncoesMensagens::Alerta(QStringLiteral("Endereços recusados pelo servidor:\n") + recusados.join(u'\n'));
        reabilitarBotoes();
        return;
    }
    // the batches the server took went out: the user is told, and sending again goes to the rest
    const QString parte = pLote > 0 && !entregues.isEmpty()
                              ? QStringLiteral("\nO email já foi entregue a %1 endereço(s); enviado de novo, vai só aos demais.")
                                    .arg(entregues.size())
                              : QString();
    switch (r.etapa) {
    case platform::EtapaSmtp::Conexao:
        UFuncoesMensagens::Erro(QStringLiteral("Erro na autenticação de usuário: ") + r.erro + parte);
        break;
    case platform::EtapaSmtp::Anexos:
        UFuncoesMensagens::Erro(QStringLiteral("Erro no anexar arquivos: ") + r.erro + parte);
        break;
    default:
        UFuncoesMensagens::Erro(QStringLiteral("Erro no Envio do email : ") + r.erro + parte);
        break;
    }
    // A failed sending leaves the forms usable: the user corrects and sends again.
    reabilitarBotoes();
}

namespace {

// Account, optional dialog and thread of one sending; `lote` > 0 sends in batches.
bool iniciarEnvio(const QString& destinatarios, const QString& assunto, const QString& mensagem,
                  const QStringList* anexos, bool mostrarDialogo, bool notificacao, int lote, int ignorados,
                  QSqlDatabase db, const QByteArray& chave = {}, const QStringList& jaEntregues = {})
{
    try {
        ContaEnvioEmail c = ContaEmailEstacao(db);
        if (!c.configurada && !UFuncoesMensagens::Pergunta(kPerguntaContaPadrao)) return false;

        QString dest = destinatarios, ass = assunto, msg = mensagem;
        if (mostrarDialogo) {
            TFrmEnviarEmail dlg;
            dlg.email_destinatario->setText(dest);
            dlg.assunto->setText(ass);
            dlg.menssagem->setPlainText(msg);
            dlg.exec();
            // The dialog's confirmar flag decides, not the value exec returns.
            if (!dlg.confirmar) {
                reabilitarBotoes();
                return false;
            }
            dest = dlg.email_destinatario->text();
            ass = dlg.assunto->text();
            msg = dlg.menssagem->toPlainText();
        }

        // The fields are filled before start and not touched here afterwards, so the worker reads
        // them without a lock.
        auto* th = new thEmailPadrao;
        th->pEmailDestinatario = dest;
        th->pAssunto = ass;
        th->pMensagem = msg;
        if (anexos) th->pAnexos = *anexos;
        th->pServidorSMTP = c.conta.servidor;
        th->pSenha = c.conta.senha;
        th->pEmailEmitente = c.conta.usuario;
        th->pNomeEmitente = c.nomeRemetente;
        th->pPorta = c.conta.porta;
        th->pSSL = c.conta.tlsImplicito ? 0 : 1;
        th->pNotificacao = notificacao;
        th->pArquivoCA = c.conta.arquivoCA;
        th->pLote = lote;
        th->pIgnorados = ignorados;
        th->pChaveLotes = chave;
        th->pJaEntregues = jaEntregues;
        // Only the connection's name crosses to the worker, which clones its own from it in
        // ConexaoLotes.
        th->pConexao = db.isValid() ? db.connectionName() : QString();
        // Raised before the start, so that a wait begun right afterwards already counts this
        // sending.
        ++g_ativos;
        // The lambda's context is th, which lives in the thread that created it, so it runs in
        // that thread's event loop and not in the worker. The count falls only when that loop
        // turns.
        QObject::connect(th, &QThread::finished, th, [th] {
            th->deleteLater();
            --g_ativos;
        });
        th->start();
        return true;
    } catch (const std::exception& e) {
        UFuncoesMensagens::Erro(QStringLiteral("Ocorreu um erro no momento de Enviar o email, verifique!") + u'\r' +
                                QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace

// True means that the thread was started, not that the mail was delivered; the outcome is shown
// later by the worker. The batch size 0 passed on puts all recipients into one message.
bool EnviaEmail(const QString& destinatarios, const QString& assunto, const QString& mensagem,
                const QStringList* anexos, int codigoCliente, bool mostrarDialogo, bool notificacao, QSqlDatabase db)
{
    Q_UNUSED(codigoCliente);
    return iniciarEnvio(destinatarios, assunto, mensagem, anexos, mostrarDialogo, notificacao, 0, 0, db);
}

// Leaves out the addresses that already got this same message, then sends the rest in batches. If
// 100 addresses go in batches of 50 and the second batch fails, calling again with the same
// subject, text and attachments mails only the other 50, plus those refused in the first. False
// means that no thread was started, which includes the case where nobody was left to mail.
bool EnviaEmailEmLotes(const QStringList& destinatarios, const QString& assunto, const QString& mensagem,
                       const QStringList& anexos, int lote, int ignorados, QSqlDatabase db)
{
    const QByteArray chave = chaveLotes(assunto, mensagem, anexos);
    QStringList jaEntregues, resto;
    try {
        jaEntregues = entreguesGuardados(db, chave);
    } catch (const std::exception& e) {
        // sending now could mail again those already mailed: told, nothing sent
        UFuncoesMensagens::Erro(QStringLiteral("Não foi possível ler os endereços que já receberam este email: ") +
                                funcoes::MensagemErroUsuario(e));
        reabilitarBotoes();
        return false;
    }
    {
        std::lock_guard<std::mutex> l(g_lotesMutex);
        // The process's memory may hold deliveries that could not be written to the database, so
        // both lists are merged, ignoring case.
        if (g_lotes.chave == chave)
            for (const QString& e : g_lotes.entregues)
                if (!jaEntregues.contains(e.trimmed(), Qt::CaseInsensitive)) jaEntregues << e;
    }
    for (const QString& d : destinatarios)
        if (!jaEntregues.contains(d.trimmed(), Qt::CaseInsensitive)) resto << d;
    // Nobody is left, so the interrupted mailing counts as complete and is forgotten. The next
    // sending of the same message finds no memory and goes to everyone again.
    if (resto.isEmpty() && !jaEntregues.isEmpty()) {
        {
            std::lock_guard<std::mutex> l(g_lotesMutex);
            if (g_lotes.chave == chave) g_lotes = {};
        }
        try {
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM email_lotes_entregues WHERE chave = :pC"),
                                {{QStringLiteral(":pC"), chaveTexto(chave)}}, db);
        } catch (const std::exception&) {
        }
        UFuncoesMensagens::Aviso(TextoResultadoLotes(0, ignorados, {}) + textoJaEntregues(jaEntregues.size()));
        reabilitarBotoes();
        return false;
    }
    // A size of 0 or less would mean an ordinary sending, with the whole list visible in the To:
    // header; the minimum of 1 keeps the mailing in batch mode.
    return iniciarEnvio(resto.join(u','), assunto, mensagem, &anexos, false, true, std::max(1, lote), ignorados, db, chave,
                        jaEntregues);
}

bool EnviaEmail(const QString& destinatarios, const QString& assunto, const QString& mensagem, const QString& anexo,
                int codigoCliente, bool mostrarDialogo, bool notificacao, QSqlDatabase db)
{
    // This list lives only until the call returns, which is enough because iniciarEnvio copies it
    // into the thread's pAnexos.
    const QStringList lista{anexo};
    return EnviaEmail(destinatarios, assunto, mensagem, &lista, codigoCliente, mostrarDialogo, notificacao, db);
}

void RegistrarReabilitacao(QObject* dono, std::function<void()> fn)
{
    std::lock_guard<std::mutex> l(g_hookMutex);
    // Entries of destroyed owners are cleared at each registration, so the list does not keep
    // growing as forms come and go.
    std::erase_if(g_formularios, [](const auto& p) { return p.first.isNull(); });
    g_formularios.emplace_back(QPointer<QObject>(dono), std::move(fn));
}

// There is a single general hook: a new one replaces the last, and an empty function turns it off.
void DefinirReabilitarBotoes(std::function<void()> fn)
{
    std::lock_guard<std::mutex> l(g_hookMutex);
    g_reabilitar = std::move(fn);
}

// Waits for running sendings while keeping the event loop alive. Call it from the thread that
// started them: the count is lowered by that loop, so a plain sleep would run into the time limit.
// False means that some were still active when time ran out.
bool AguardarEnvios(int milissegundos)
{
    // With 0 it only checks once; with -1 the timer does not expire and the wait has no limit.
    QDeadlineTimer prazo(milissegundos);
    while (g_ativos.load() > 0) {
        if (prazo.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // One more turn for calls that are still queued, such as the forms' hooks.
    QCoreApplication::processEvents();
    return true;
}

}  // namespace UFuncoesGerais
