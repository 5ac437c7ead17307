/*
 * Builds the condition as SQL text to be placed in a caller's WHERE. The single arg call puts the
 * alias in every %1, so the alias must not be v1, v2 or v6, which the subqueries use themselves.
 */
#include "sales/drafts/ordem_aberta.h"

namespace orders::servico {

QString CondicaoOrdemAberta(const QString& a)
{
    return QStringLiteral("%1.lancado = 'S' AND %1.codigo_situacao IS NOT NULL AND %1.codigo_situacao NOT IN (6, 7, 8) "
                          "AND NOT EXISTS (SELECT 1 FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero WHERE "
                          "v1.lancado = 'S' AND v2.numero_os1 = %1.numero AND COALESCE(v2.pk_os2, 0) > 0) AND NOT EXISTS "
                          "(SELECT 1 FROM vendas6 v6 JOIN vendas1 v1 ON v1.numero = v6.numero WHERE v1.lancado = 'S' AND "
                          "v6.numero_os1 = %1.numero)")
        .arg(a);
}

}  // namespace orders::servico
