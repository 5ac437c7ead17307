#include "shell/principal/pesquisa/modelo_pesquisa.h"

#include "shell/funcoes_sql.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>

#include <cmath>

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
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // amounts and quantities as the rest of the program shows them: decimal comma, two places at
        // least, the places a price by the litre or a cost has kept (up to five)
        const double d = v.toDouble();
        int casas = 2;
        while (casas < 5 && std::abs(d * std::pow(10.0, casas) - std::round(d * std::pow(10.0, casas))) > 1e-6) ++casas;
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, 'f', casas);
    }
    return v;
}

}  // namespace shell
