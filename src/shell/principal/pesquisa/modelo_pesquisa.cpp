#include "shell/principal/pesquisa/modelo_pesquisa.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace shell {

void ModeloPesquisa::Abrir(QSqlDatabase db, const TPesquisaDados::Consulta& c)
{
    QSqlQuery q(db);
    funcoes::Executa(q, c.sql, c.parametros);
    setQuery(std::move(q));
    while (canFetchMore()) fetchMore();
}

}  // namespace shell
