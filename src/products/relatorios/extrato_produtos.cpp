// The statement of one product: what was received and sold of it in a period, posted documents
// only (a sum over no document stays empty).
#include "declaracoes_produtos.h"
#include "fragmentos_produtos.h"

using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::LinhaResumo;
using relatorios::VarianteDecl;

namespace relatorios_produtos {

// The statement has no mark for the product filter: it uses :pCod directly, in the name and in all
// four sums, so a code has to be given.
Declaracao ExtratoProdutos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmExtratoProdutos");
    r.caption = QStringLiteral("Extrato De Produtos");
    r.obsComDoisPontos = true;
    relatorios::FiltroDecl codigo = codigoProdutos(QStringLiteral("codigo"), QStringLiteral("Produto"), QStringLiteral("produtos"),
                                                   QStringLiteral("Pesquisa De Produtos"), QStringLiteral(":pCod"));
    // This condition belongs to the look-up only; the statement itself does not test ativo.
    codigo.pesquisa.filtro = QStringLiteral("ativo = true");
    codigo.mensagemVazio = QStringLiteral("Codigo não informado !");
    codigo.antesDoPeriodo = true;
    r.filtros = {codigo};
    // Builds one sum as a subselect of its own, for example SUM(COALESCE(i.qtd, 0)) over entrad1 d
    // joined to entrad2 i. Joining receipts and sales in a single FROM would multiply the rows of
    // one by those of the other and inflate both sums.
    const auto soma = [](const char* coluna, const char* tabela, const char* itens) {
        return QStringLiteral("(SELECT SUM(COALESCE(i.%1, 0)) FROM %2 d JOIN %3 i ON i.numero = d.numero WHERE d.emissao BETWEEN "
                              ":pDe AND :pAte AND d.lancado = 'S' AND i.codigo_produto = :pCod)")
            .arg(QLatin1String(coluna), QLatin1String(tabela), QLatin1String(itens));
    };
    VarianteDecl v;
    v.papel = report::Papel::a4();
    // The outer SELECT has no FROM, so it gives exactly one row even for a product without
    // documents. The four sums fill %1 to %4 in the order of the column names.
    v.consultas = {ConsultaDecl{
        QStringLiteral("extrato"),
        QStringLiteral("SELECT (SELECT nome FROM produtos WHERE codigo = :pCod) AS produto, %1 AS entradas_qtd, %2 AS "
                       "entradas_valor_total, %3 AS vendas_qtd, %4 AS vendas_valor_total")
            .arg(soma("qtd", "entrad1", "entrad2"), soma("custo_total", "entrad1", "entrad2"), soma("qtd", "vendas1", "vendas2"),
                 soma("valor_total", "vendas1", "vendas2"))}};
    v.linhas = {LinhaResumo{QStringLiteral("Produto"), QStringLiteral("produto"), {}},
                LinhaResumo{QStringLiteral("Entradas - QTD"), QStringLiteral("entradas_qtd")},
                LinhaResumo{QStringLiteral("Entradas - Valor"), QStringLiteral("entradas_valor_total")},
                LinhaResumo{QStringLiteral("Saídas - QTD"), QStringLiteral("vendas_qtd")},
                LinhaResumo{QStringLiteral("Saídas - Valor"), QStringLiteral("vendas_valor_total")}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_produtos
