/*
 * Runs fixed SELECT statements for the station and shift choices of the cash reports. lerLista
 * turns a result's first column into trimmed text in the SQL's order; the station range reads one
 * aggregate row instead.
 */
#include "reports/listas_caixa.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace relatorios {

namespace {

QStringList lerLista(QSqlDatabase db, const QString& sql)
{
    QStringList itens;
    QSqlQuery q(db);
    funcoes::Executa(q, sql);
    while (q.next()) itens << q.value(0).toString().trimmed();
    return itens;
}

}  // namespace

QStringList EstacoesDoCaixa(QSqlDatabase db, OrigemEstacoes origem)
{
    switch (origem) {
    case OrigemEstacoes::Caixa:
        return lerLista(db, QStringLiteral("select distinct estacao from caixa order by estacao"));
    case OrigemEstacoes::ParametrosCaixa:
        return lerLista(db, QStringLiteral("SELECT DISTINCT ESTACAO FROM PARAMETROS_CAIXA WHERE ESTACAO > 0 ORDER BY ESTACAO "));
    case OrigemEstacoes::ParametrosNota:
        return lerLista(db, QStringLiteral("select distinct estacao from parametros_nota order by estacao"));
    }
    // Reached only with a value outside the enumeration, which gives an empty list.
    return {};
}

QStringList TurnosDoCaixa(QSqlDatabase db)
{
    return lerLista(db, QStringLiteral("select distinct turno from caixa where turno > 0 order by turno"));
}

std::pair<int, int> FaixaDeEstacoesDoCaixa(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select MIN(estacao), MAX(estacao) from caixa"));
    // Without GROUP BY the aggregates bring one row even for an empty table; its nulls then read
    // as 0.
    const bool tem = q.next();
    return {tem ? q.value(0).toInt() : 0, tem ? q.value(1).toInt() : 0};
}

}  // namespace relatorios
