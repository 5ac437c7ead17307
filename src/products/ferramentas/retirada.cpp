/*
 * Lists the withdrawals of a period and marks one as delivered, each with a single SQL statement.
 * The list brings LOJA and PK_LOTE along with the descriptive columns, so a listed row holds the
 * four values of ChaveRetirada that MarcarEntregue needs to find it again.
 */
#include "products/ferramentas/retirada.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace ferramentas {

// All three joins are inner, so a withdrawal whose lot, invoice or product row is gone isn't
// listed at all.
std::shared_ptr<report::VisaoDados> ListarRetiradas(QSqlDatabase db, const QDate& de, const QDate& ate, bool entregues)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(
        q,
        QStringLiteral("SELECT RPL.NUMERO, PL.LOTE, N.EMISSAO AS DATA_VENDA, N.CODIGO_CLIENTE, N.NOME_CLIENTE AS CLIENTE, "
                       "RPL.CODIGO_PRODUTO, P.NOME AS PRODUTO, RPL.LOJA, RPL.PK_LOTE "
                       "FROM RETIRADA_PRODUTO_LOTE RPL "
                       "INNER JOIN PRODUTO_LOTE PL ON PL.PK = RPL.PK_LOTE AND PL.CODIGO_PRODUTO = RPL.CODIGO_PRODUTO "
                       "INNER JOIN NOTA1 N ON N.NUMERO = RPL.NUMERO AND N.LOJA = RPL.LOJA "
                       "INNER JOIN PRODUTOS P ON P.CODIGO = RPL.CODIGO_PRODUTO "
                       "WHERE N.EMISSAO BETWEEN :De AND :Ate AND RPL.ENTREGUE = :pEntregue "
                       "ORDER BY RPL.NUMERO, RPL.CODIGO_PRODUTO, PL.LOTE"),
        {{QStringLiteral(":De"), de}, {QStringLiteral(":Ate"), ate}, {QStringLiteral(":pEntregue"), entregues}});
    return report::VisaoDados::daConsulta(q);
}

bool MarcarEntregue(QSqlDatabase db, const ChaveRetirada& c)
{
    QSqlQuery q(db);
    // The test on ENTREGUE sits in the update itself, with no separate read before it. A second
    // call with the same key matches no row, so RETURNING yields nothing and next() gives false.
    funcoes::Executa(q,
                     QStringLiteral("UPDATE RETIRADA_PRODUTO_LOTE SET ENTREGUE = TRUE WHERE LOJA = :wLoja AND NUMERO = "
                                    ":wNum AND PK_LOTE = :wLote AND CODIGO_PRODUTO = :wCod AND ENTREGUE IS NOT TRUE "
                                    "RETURNING NUMERO"),
                     {{QStringLiteral(":wLoja"), c.loja},
                      {QStringLiteral(":wNum"), c.numero},
                      {QStringLiteral(":wLote"), c.pkLote},
                      {QStringLiteral(":wCod"), c.codigoProduto}});
    return q.next();
}

}  // namespace ferramentas
