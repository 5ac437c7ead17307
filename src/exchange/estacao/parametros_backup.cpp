/*
 * Reads and stores the wallpaper path of one station in its parametros_backup row, looked up by
 * station number in both directions.
 */
#include "exchange/estacao/parametros_backup.h"

#include "shell/funcoes_sql.h"

namespace exchange {

QString LerPapelDeParede(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT caminho_papel_de_parede FROM parametros_backup WHERE estacao = :nEst"),
                             {{QStringLiteral(":nEst"), estacao}}, db)
        .toString();
}

void GravarPapelDeParede(QSqlDatabase db, int estacao, const QString& caminho)
{
    // The insert adds a row only when the station has none, so the update after it has one to
    // change. Sharing a transaction, they leave no new row without its path if the update fails.
    funcoes::EmTransacao(db, [&] {
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_backup (estacao) SELECT :nEst WHERE NOT EXISTS "
                                           "(SELECT 1 FROM parametros_backup WHERE estacao = :nEst2)"),
                            {{QStringLiteral(":nEst"), estacao}, {QStringLiteral(":nEst2"), estacao}}, db);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_backup SET caminho_papel_de_parede = :pCam WHERE estacao = :nEst"),
                            {{QStringLiteral(":pCam"), caminho}, {QStringLiteral(":nEst"), estacao}}, db);
    });
}

}  // namespace exchange
