/*
 * Builds the bound query joining a product's price rows to their named tables for the commission,
 * with the table name as tie-break.
 */
#include "products/tabelas_preco.h"

namespace pesquisa {

Consulta TabelasPrecoProduto(qint64 produto)
{
    Consulta c;
    c.sql = QStringLiteral("select t.preco, t.qtd, t.tabela, n.comissao from tabela_preco_produtos t, "
                           "nome_tabela_preco n where t.codigo_produto = :pCod AND n.nome = t.tabela");
    c.valores = {{QStringLiteral(":pCod"), produto}};
    c.desempate = QStringLiteral("tabela");
    return c;
}

}  // namespace pesquisa
