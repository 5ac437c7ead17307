/*
 * Totals a register in the background so the calling thread doesn't wait. ProtecaoTelaExecute
 * checks the parameters and the register on the caller's connection, then starts the worker, which
 * opens, uses and removes its own, because a Qt database connection may be used only in the thread
 * that created it.
 */
#include "cash/totalizacao_fundo.h"

#include "cash/funcoes_caixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QSqlError>
#include <QUuid>

namespace UFuncoesCaixa {

std::thread IniciarTotalizacaoFundo(const ConfiguracaoConexao& cfg, int numero, int estacao,
                                    platform::Interlocutor& quem)
{
    platform::Interlocutor* const dono = &quem;
    // The settings and numbers are captured by copy, since the thread can outlive this call.
    return std::thread([cfg, numero, estacao, dono] {
        // addDatabase replaces a connection of the same name, so a fresh UUID keeps overlapping
        // runs apart.
        const QString nome = QStringLiteral("qvr_totalizacao_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // Lives in an inner block so that it is destroyed before removeDatabase, which expects
            // no remaining copies of the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
            db.setHostName(cfg.servidor);
            db.setPort(cfg.porta);
            db.setDatabaseName(cfg.banco);
            db.setUserName(cfg.usuario);
            db.setPassword(cfg.senha);
            db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=QVR"));
            if (!db.open()) {
                dono->erro(QStringLiteral("Erro no momento de calcular o fechamento do caixa.") + u'\r' +
                           QStringLiteral("Erro: ") + db.lastError().text());
            } else {
                // An exception leaving a thread function would end the whole program, so failures
                // become messages here.
                try {
                    funcoes::ExecuteSQL(QStringLiteral("SET client_encoding TO 'UTF8'"), db);
                    TotalizaCaixa(db, numero, estacao, *dono);
                } catch (const std::exception& e) {
                    dono->erro(QStringLiteral("Erro no momento de calcular o fechamento do caixa.") + u'\r' +
                               QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(nome);
    });
}

bool ProtecaoTelaExecute(QSqlDatabase db, const ConfiguracaoConexao& configuracao)
{
    const LinhaParametros p = LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db);
    if (!p.Logico(QStringLiteral("atualizar_fechamento_automaticamente"))) return false;
    if (!StatusCaixaOk(false, false, db)) return false;
    // The register and station numbers are read on this thread and passed by value.
    IniciarTotalizacaoFundo(configuracao, vNumeroCaixa, funcoes::NumeroEstacao()).detach();
    return true;
}

}  // namespace UFuncoesCaixa
