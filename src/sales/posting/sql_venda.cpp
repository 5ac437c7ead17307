#include "sales/posting/sql_venda.h"

namespace UFuncoesVendas::sql {

QStringList Colunas(QSqlDatabase db, const QString& tabela)
{
    const auto r = Q(db,
                     QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' "
                                    "AND table_name = lower($1) ORDER BY ordinal_position"),
                     {tabela});
    QStringList cols;
    for (const auto& l : r.linhas) cols << Txt(l[0]).toLower();
    return cols;
}

}  // namespace UFuncoesVendas::sql
