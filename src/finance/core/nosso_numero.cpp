#include "finance/core/nosso_numero.h"

#include "platform/pg/pgdireto.h"

namespace Financeiro {

// The unique key on the counter's five columns stands behind the statement. Its own transaction
// commits without waiting for the disk: the posting's commit flushes the WAL up to its own record,
// so a number a committed sale used is always on disk, and one lost in a crash belonged to no sale.
QString SqlContadorNossoNumero(const QString& origem)
{
    return QStringLiteral("WITH b AS (") + origem +
           QStringLiteral("), n AS (INSERT INTO nosso_numero (numero_conta, digito_conta, numero_agencia, "
                          "digito_agencia, carteira, nosso_numero_seq) SELECT conta, dc, ag, da, carteira, inicial + "
                          "$1::bigint FROM b, (SELECT set_config('synchronous_commit', 'off', true)) AS sem_espera"
                          " WHERE $1::bigint > 0 ON CONFLICT (numero_conta, digito_conta, numero_agencia, "
                          "digito_agencia, carteira) DO UPDATE SET nosso_numero_seq = "
                          "COALESCE(nosso_numero.nosso_numero_seq, 0) + $1::bigint RETURNING nosso_numero_seq) SELECT "
                          "b.codigo_conta, (SELECT nosso_numero_seq FROM n) FROM b");
}

const QString kColunasContadorNossoNumero =
    QStringLiteral("COALESCE(c.n_conta, '') AS conta, COALESCE(c.digito_conta, '') AS dc, COALESCE(c.numero_agencia, "
                   "'') AS ag, COALESCE(c.digito_agencia, '') AS da, ");

std::optional<qint64> ReservarNossosNumeros(QSqlDatabase db, int codigoConta, const QString& carteira, int quantidade)
{
    const auto r = pgdireto::ExecutaPreparado(
        db,
        SqlContadorNossoNumero(QStringLiteral("SELECT c.codigo AS codigo_conta, ") + kColunasContadorNossoNumero +
                               QStringLiteral("$2::text AS carteira, COALESCE(c.nosso_numero_inicial, 0) "
                                              "AS inicial FROM contas c WHERE c.codigo = $3::integer")),
        {QString::number(quantidade), carteira, QString::number(codigoConta)});
    if (r.vazio()) return std::nullopt;
    return r.linhas[0][1] ? r.linhas[0][1]->toLongLong() : 0;
}

}  // namespace Financeiro
