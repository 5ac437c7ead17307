#include "shell/principal/pesquisa/modelo_pesquisa.h"

#include "shell/funcoes_sql.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace shell {

void ModeloPesquisa::Abrir(QSqlDatabase db, const TPesquisaDados::Consulta& c)
{
    QSqlQuery q(db);
    funcoes::Executa(q, c.sql, c.parametros);
    setQuery(std::move(q));
    while (canFetchMore()) fetchMore();
}

QVariant ModeloPesquisa::data(const QModelIndex& item, int role) const
{
    const QVariant v = QSqlQueryModel::data(item, role);
    if (role != Qt::DisplayRole || v.isNull()) return v;
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v;
}

}  // namespace shell
