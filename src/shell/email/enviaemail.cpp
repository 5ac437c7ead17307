#include "shell/email/enviaemail.h"

#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/email/frm_enviar_email.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

#include <atomic>
#include <mutex>

namespace UFuncoesGerais {

const QString kPerguntaContaPadrao = QStringLiteral(
    "Conta de email não foi configurada nos parametros do sistema, deseja utilizar a conta padrão do sistema para "
    "continuar?");

namespace {
const QString kGrupo = QStringLiteral("EmailPadrao");
std::atomic<int> g_ativos{0};
std::mutex g_hookMutex;
std::function<void()> g_reabilitar;

void reabilitarBotoes()
{
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> l(g_hookMutex);
        fn = g_reabilitar;
    }
    if (!fn) return;
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::QueuedConnection);
    else
        fn();
}
}  // namespace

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
    platform::Settings::setValue(kGrupo, QStringLiteral("Senha"), platform::Segredos::proteger(senha));
    platform::Settings::setValue(kGrupo, QStringLiteral("Nome"), nome);
}

QString ArquivoCAEmail() { return platform::Settings::value(QStringLiteral("Email"), QStringLiteral("ArquivoCA")).toString(); }

void thEmailPadrao::EnviaEmail()
{
    platform::ContaSmtp conta;
    conta.servidor = pServidorSMTP.trimmed();
    conta.porta = pPorta;
    conta.usuario = pEmailEmitente.trimmed();
    conta.senha = pSenha.trimmed();
    conta.tlsImplicito = pSSL == 0;
    conta.arquivoCA = pArquivoCA;
    conta.tempoConexaoMs = 6000;
    platform::MensagemSmtp m;
    m.remetente = pEmailEmitente.trimmed();
    m.nomeRemetente = pNomeEmitente;
    m.destinatarios = platform::SepararDestinatarios(pEmailDestinatario);
    m.assunto = pAssunto;
    m.html = pMensagem;
    m.anexos = pAnexos;
    const platform::ResultadoSmtp r = platform::EnviarEmailSmtp(conta, m);
    if (r.ok) {
        if (pNotificacao) UFuncoesMensagens::Aviso(QStringLiteral("Email enviado com sucesso!"));
        reabilitarBotoes();
        return;
    }
    switch (r.etapa) {
    case platform::EtapaSmtp::Conexao:
        UFuncoesMensagens::Erro(QStringLiteral("Erro na autenticação de usuário: ") + r.erro);
        break;
    case platform::EtapaSmtp::Anexos:
        UFuncoesMensagens::Erro(QStringLiteral("Erro no anexar arquivos: ") + r.erro);
        break;
    default:
        UFuncoesMensagens::Erro(QStringLiteral("Erro no Envio do email : ") + r.erro);
        break;
    }
}

bool EnviaEmail(const QString& destinatarios, const QString& assunto, const QString& mensagem,
                const QStringList* anexos, int codigoCliente, bool mostrarDialogo, bool notificacao, QSqlDatabase db)
{
    Q_UNUSED(codigoCliente);
    try {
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

        platform::ContaSmtp conta;
        QString nome;
        int ssl = 1;
        if (!host.isEmpty() && !usuario.isEmpty() && !senhaGuardada.isEmpty() && porta != 0) {
            conta.servidor = host;
            conta.usuario = usuario;
            conta.senha = platform::Segredos::revelar(senhaGuardada);
            conta.porta = porta;
            ssl = q.value(4).isNull() ? 1 : q.value(4).toInt();
            nome = q.value(5).toString();
        } else {
            if (!UFuncoesMensagens::Pergunta(kPerguntaContaPadrao)) return false;
            conta = ContaPadraoEmail::Conta();
            nome = ContaPadraoEmail::NomeRemetente();
            ssl = 1;
        }

        QString dest = destinatarios, ass = assunto, msg = mensagem;
        if (mostrarDialogo) {
            TFrmEnviarEmail dlg;
            dlg.email_destinatario->setText(dest);
            dlg.assunto->setText(ass);
            dlg.menssagem->setPlainText(msg);
            dlg.exec();
            if (!dlg.confirmar) {
                reabilitarBotoes();
                return false;
            }
            dest = dlg.email_destinatario->text();
            ass = dlg.assunto->text();
            msg = dlg.menssagem->toPlainText();
        }

        auto* th = new thEmailPadrao;
        th->pEmailDestinatario = dest;
        th->pAssunto = ass;
        th->pMensagem = msg;
        if (anexos) th->pAnexos = *anexos;
        th->pServidorSMTP = conta.servidor;
        th->pSenha = conta.senha;
        th->pEmailEmitente = conta.usuario;
        th->pNomeEmitente = nome;
        th->pPorta = conta.porta;
        th->pSSL = ssl;
        th->pNotificacao = notificacao;
        th->pArquivoCA = ArquivoCAEmail();
        ++g_ativos;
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

bool EnviaEmail(const QString& destinatarios, const QString& assunto, const QString& mensagem, const QString& anexo,
                int codigoCliente, bool mostrarDialogo, bool notificacao, QSqlDatabase db)
{
    const QStringList lista{anexo};
    return EnviaEmail(destinatarios, assunto, mensagem, &lista, codigoCliente, mostrarDialogo, notificacao, db);
}

void DefinirReabilitarBotoes(std::function<void()> fn)
{
    std::lock_guard<std::mutex> l(g_hookMutex);
    g_reabilitar = std::move(fn);
}

bool AguardarEnvios(int milissegundos)
{
    QDeadlineTimer prazo(milissegundos);
    while (g_ativos.load() > 0) {
        if (prazo.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    return true;
}

}  // namespace UFuncoesGerais
