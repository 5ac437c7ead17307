/*
 * Looks up the partner logo in parametros_nota; TemLogoParceiro has to be asked first, because the
 * other two queries name the parceiro_logo column and would fail on a database that lacks it.
 */
#include "schema/splash/logo_parceiro.h"

#include "shell/funcoes_sql.h"

namespace esquema {

bool TemLogoParceiro(QSqlDatabase db)
{
    return funcoes::CampoExiste(QStringLiteral("parametros_nota"), QStringLiteral("parceiro_logo"), db);
}

QVariant LogoParceiroDaEstacao(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("select parceiro_logo from parametros_nota where estacao = :wEst"),
                             {{QStringLiteral(":wEst"), estacao}}, db);
}

QVariant PrimeiroLogoParceiro(QSqlDatabase db)
{
    return funcoes::ValorSQL(
        QStringLiteral("SELECT parceiro_logo FROM parametros_nota where parceiro_logo is not null limit 1"), {}, db);
}

}  // namespace esquema
