/*
 * Builds the query that joins a product's price rows to the price table names; a row whose table
 * has no match there is left out.
 */
#include "sales/screen/tabelas_preco_tela.h"

namespace TelaVenda {

pesquisa::Consulta ConsultaTabelasPrecoVenda(qint64 codigoProduto)
{
    pesquisa::Consulta c;
    c.sql = QStringLiteral("select t.preco, t.qtd, t.tabela, n.comissao from tabela_preco_produtos t, "
                           "nome_tabela_preco n where t.codigo_produto = :pCod AND n.nome = t.tabela");
    c.valores = {{QStringLiteral(":pCod"), codigoProduto}};
    c.desempate = QStringLiteral("tabela");
    return c;
}

}  // namespace TelaVenda
