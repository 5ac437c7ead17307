/*
 * Lists and cancels rows of notaservico, each function running one statement with bound parameters
 * on the connection it is given.
 */
#include "fiscal/nfe/nfse/desk.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace nfse {

std::vector<NotaServicoListada> ListarNotasServico(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT numero, emissao, codigo_cliente, nome_cliente, natureza_operacao, status FROM "
                                    "notaservico WHERE emissao BETWEEN :pDe AND :pAte ORDER BY numero"),
                     {{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}});
    std::vector<NotaServicoListada> r;
    // value(0) to value(5) follow the order of the SELECT's columns, so both change together.
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toLongLong(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString()});
    return r;
}

bool MarcarNotaServicoCancelada(QSqlDatabase db, int numero)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE notaservico SET status_rps = '1', status = 'Cancelada' WHERE numero = :pNum "
                                    "RETURNING numero"),
                     {{QStringLiteral(":pNum"), numero}});
    // RETURNING gives one row per updated invoice, so no row means that no invoice has this number
    // and nothing was changed.
    return q.next();
}

}  // namespace nfse
