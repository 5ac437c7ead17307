/*
 * Runs the status probe, the status label, the once-a-day export and a few start-up queries that
 * the main window calls for. The probe starts a detached worker that shares one Estado with the
 * object through a shared_ptr; its mutex guards the message and the running flag, so the window
 * can read either while a request is out. The rest keeps no state of its own: the label step works
 * on the caller's strings, and the database functions read the given connection and return plain
 * values.
 */
#include "shell/principal/tarefas/tarefas.h"

#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>

#include <thread>

namespace shell {

// One instance for the whole program, built on the first call; its members carry no lock, so they
// have to be set before a worker thread reads them.
ServicosFiscaisMenu& ServicosFiscais()
{
    static ServicosFiscaisMenu s;
    return s;
}

TSondaNFCe::TSondaNFCe() : e_(std::make_shared<Estado>()) {}

bool TSondaNFCe::Iniciar()
{
    // Calling an empty std::function would throw inside the worker, so an unset query is refused
    // here, before the running flag is raised.
    if (!consulta) return false;
    {
        std::lock_guard<std::mutex> l(e_->m);
        if (e_->rodando) return false;
        e_->rodando = true;
    }
    // The thread keeps the state alive on its own: the window may go while a request is out.
    std::thread([e = e_, c = consulta] {
        QString r;
        // An exception leaving a thread's function would end the program, so both handlers turn it
        // into the message shown.
        try {
            r = c();
        } catch (const std::exception& ex) {
            r = QStringLiteral("NFCe sem comunicação! Erro: ") + QString::fromUtf8(ex.what());
        } catch (...) {
            r = QStringLiteral("NFCe sem comunicação! Erro: erro desconhecido.");
        }
        // The lock is taken only once the query is over, so readers do not wait for the request.
        // Message and flag change under the same lock: whoever wakes in Aguardar finds the new
        // answer.
        std::lock_guard<std::mutex> l(e->m);
        e->mensagem = r;
        e->rodando = false;
        e->cv.notify_all();
    }).detach();
    return true;
}

bool TSondaNFCe::EmAndamento() const
{
    std::lock_guard<std::mutex> l(e_->m);
    return e_->rodando;
}

void TSondaNFCe::Aguardar() const
{
    std::unique_lock<std::mutex> l(e_->m);
    e_->cv.wait(l, [this] { return !e_->rodando; });
}

QString TSondaNFCe::Mensagem() const
{
    std::lock_guard<std::mutex> l(e_->m);
    return e_->mensagem;
}

void TSondaNFCe::DefinirMensagem(const QString& m)
{
    std::lock_guard<std::mutex> l(e_->m);
    e_->mensagem = m;
}

void TSondaNFCe::TrocarMensagem(const QString& antiga, const QString& nova)
{
    std::lock_guard<std::mutex> l(e_->m);
    if (e_->mensagem == antiga) e_->mensagem = nova;
}

// With "OK\n" and an empty caption the sizes are 3 and 0, so the text becomes "  OK" and is stored
// back; on the next tick both sizes are 4 and the caption is left to scroll. With no source active
// and no message, the last caption stays.
void RotuloStatusFiscal::Passo(bool sat, QString& msgSat, bool nfce, QString& msgNfce, int larguraPx)
{
    QString* msg = nullptr;
    bool ativoAgora = false;
    if (sat || !msgSat.isEmpty()) {
        msg = &msgSat;
        ativoAgora = sat;
    } else if (nfce || !msgNfce.isEmpty()) {
        msg = &msgNfce;
        ativoAgora = nfce;
    }
    if (msg && msg->size() != legenda.size()) {
        QString m = *msg;
        m.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        m.prepend(QStringLiteral("  "));
        *msg = m;
        ativo = ativoAgora;
        legenda = dica = m;
    }
    if (legenda.size() > larguraPx / 5) legenda = funcoes::MovimentaTexto(legenda);
    else legenda = dica;
}

bool ExportaDadosDiario(QSqlDatabase db, const QString& servidor,
                        const std::function<bool(const QString& servidor)>& exportar)
{
    const funcoes::Parametros nome = {{QStringLiteral(":pNome"), QLatin1String(kRelatorioExportacaoDiaria)}};
    // The row is looked for before exporting and inserted only after success, so a failed export
    // is tried again on the next call.
    if (funcoes::ValorSQL(QStringLiteral("select 1 from RELATORIO_AUTOMATICO where DATA_GERACAO = current_date and "
                                         "nome = :pNome"),
                          nome, db)
            .isValid())
        return false;
    if (!exportar || !exportar(servidor)) return false;
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO RELATORIO_AUTOMATICO (NOME, data_geracao, mes_REFERENCIA, GERADO) "
                                       "VALUES (:pNome, current_date, :mes, 'S')"),
                        {nome[0], {QStringLiteral(":mes"), QDate::currentDate().month()}}, db);
    return true;
}

bool OfereceBackup(bool permiteFecharSemPerguntar, const QString& servidorExportacao,
                   const std::function<bool(const QString&)>& perguntar, const std::function<void()>& backup)
{
    if (permiteFecharSemPerguntar) return false;
    // A server name of three characters or fewer counts as none, and a missing question counts as
    // a refusal.
    if (servidorExportacao.size() <= 3 && !(perguntar && perguntar(kPerguntaBackup))) return false;
    if (backup) backup();
    return true;
}

QString EnderecoAtualizacaoManual(const QString& servidorExportacao, const QString& servidorDesenvolvimento,
                                  const QString& alternativo, const QString& normal)
{
    const QString dev = servidorDesenvolvimento.trimmed();
    // An empty development server must not match: a store without an export server would otherwise
    // get the alternative address.
    if (!dev.isEmpty() && !alternativo.trimmed().isEmpty() && servidorExportacao.trimmed() == dev)
        return alternativo.trimmed();
    return normal;
}

QString TextoStatusSAT(int codigo)
{
    return codigo == 8000 ? QStringLiteral("Sat Em Operação") : QStringLiteral("Falha na Comunicação com o SAT");
}

QStringList CompromissosDoDia(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select hora, obs from agenda where data = current_date and hora >= current_time and "
                                       "obs <> '' order by hora"));
    QStringList r;
    while (q.next()) r << q.value(0).toTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + q.value(1).toString();
    return r;
}

bool ContasAPagarVencidas(QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("select count(lancamento) from pagar where pago = 'N' and vencimento <= now()"), {}, db)
               .toLongLong() > 0;
}

// The year is ignored, so someone born on 29 February is listed only in leap years.
QStringList AniversariantesDoDia(QSqlDatabase db, const QDate& hoje)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select nome from vendedores where Extract('Day' from nascimento) = :pDia "
                                       "and Extract('Month' from nascimento) = :pMes order by nome"),
                     {{QStringLiteral(":pDia"), hoje.day()}, {QStringLiteral(":pMes"), hoje.month()}});
    QStringList r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

}  // namespace shell
