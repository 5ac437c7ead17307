// The best-selling products and the products sold by one seller or one customer. Every list
// counts posted sales and items neither returned nor reversed. The most profitable list weighs
// the quantity sold at the product's cost of today: a new cost changes the profit of past sales.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

namespace {

// Shared tail of both ranking statements. It opens with a space so that it can follow a SELECT
// list, and leaves the WHERE open so that the two conditions, and then the caller's GROUP BY, can
// be appended. The callers depend on the aliases v1, v2 and p. The LEFT JOIN keeps items whose
// product is no longer registered; an inner join would drop their quantities from the ranking.
// ProdutosMaisVendidos sets no parameter names on its period, so :pDe and :pAte have to stay the
// period's default ones.
QString itensContados()
{
    return QStringLiteral(" FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero "
                          "LEFT JOIN produtos p ON p.codigo = v2.codigo_produto WHERE v1.emissao BETWEEN :pDe AND :pAte ")
           + lancadaVenda() + itemValido();
}

// The items of one seller's or one customer's sales.
Declaracao produtosVendidosPor(const QString& classe, const QString& caption, const QString& colunaCodigo,
                               const relatorios::ConfigPesquisa& pesquisa, const QString& rotulo, const QString& campoGrupo)
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = classe;
    r.caption = caption;
    r.periodo.parametroDe = QStringLiteral(":Ini");
    r.periodo.parametroAte = QStringLiteral(":Fim");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    r.obsComDoisPontos = true;
    // The fragment argument is empty because the statement below already compares with :nCod. That
    // comparison is fixed in the text, so there is no layout without a code, and the filter
    // therefore carries its own message for an empty one.
    relatorios::FiltroDecl codigo = relatorios::filtroCodigo(QStringLiteral("codigo"), rotulo, pesquisa, {}, QStringLiteral(":nCod"));
    codigo.mensagemVazio = QStringLiteral("Codigo não informado !");
    codigo.antesDoPeriodo = true;
    codigo.mensagemNaoEncontrado = QStringLiteral("Código não Encontrado!");
    r.filtros = {codigo};
    VarianteDecl v;
    v.papel = report::Papel::personalizado(280, 210);
    // The column name is put into the SQL text through %1, so it has to be a literal from the
    // code, while the code typed by the user travels as :nCod. arg() applies to this literal
    // alone, before the two conditions are joined on, so a percent sign in them would stay
    // untouched. The payment amounts belong to the sale and repeat on each of its items: a sale of
    // three items paid with 30.00 in cash shows 30.00 three times. A tipo other than V or P, or a
    // null one, prints blank.
    v.consultas = {ConsultaDecl{
        QStringLiteral("itens"),
        QStringLiteral("SELECT v1.codigo_vendedor, v1.nome_vendedor, v1.codigo_cliente, v1.nome_cliente, v2.nome_produto, v2.valor_un, "
                       "v2.valor_total, v1.emissao, v1.numero, v2.qtd, "
                       "CAST(CASE v1.tipo WHEN 'V' THEN 'A Vista' WHEN 'P' THEN 'A Prazo' ELSE '' END AS VARCHAR(15)) AS tipo, "
                       "v1.dinheiro, v1.cheque_bom, v1.cheque_pre, v1.cartao, v1.ticket, v1.outros "
                       "FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero "
                       "WHERE v1.%1 = :nCod AND v1.emissao BETWEEN :Ini AND :Fim ")
                .arg(colunaCodigo)
            + lancadaVenda() + itemValido() + QStringLiteral(" ORDER BY v1.emissao, v1.numero, v2.pk")}};
    v.campoGrupo = campoGrupo;
    // The group field also selects the layout: exactly "nome_vendedor" gives the seller's, and
    // another value gives the customer's. The Cliente column is added just for sellers, since the
    // customer's name already heads each group in the other report.
    v.legendaGrupo = campoGrupo == QLatin1String("nome_vendedor") ? QStringLiteral("Vendedor: ") : QStringLiteral("Cliente: ");
    if (campoGrupo == QLatin1String("nome_vendedor"))
        v.colunas.emplace_back(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 40);
    // Columns are appended one by one because the seller's layout may already hold Cliente;
    // assigning the list would lose it. No column here asks for a total, as the payment amounts
    // would be added once per item. The widths sum to 233, or 273 with Cliente, against the 280
    // given to the paper.
    for (const ColunaRelatorio& c :
         {ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 55),
          ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
          ColunaRelatorio(QStringLiteral("Valor Un"), QStringLiteral("valor_un"), 18, Alinhamento::Direita, d),
          ColunaRelatorio(QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 20, Alinhamento::Direita, d),
          ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 15, Alinhamento::Direita, quantidadeMascara()),
          ColunaRelatorio(QStringLiteral("N° Venda"), QStringLiteral("numero"), 15, Alinhamento::Direita),
          ColunaRelatorio(QStringLiteral("Pagamento"), QStringLiteral("tipo"), 18),
          ColunaRelatorio(QStringLiteral("Dinheiro"), QStringLiteral("dinheiro"), 18, Alinhamento::Direita, d),
          ColunaRelatorio(QStringLiteral("Cheque Bom"), QStringLiteral("cheque_bom"), 18, Alinhamento::Direita, d),
          ColunaRelatorio(QStringLiteral("Cheque Pré"), QStringLiteral("cheque_pre"), 18, Alinhamento::Direita, d),
          ColunaRelatorio(QStringLiteral("Cartão"), QStringLiteral("cartao"), 18, Alinhamento::Direita, d)})
        v.colunas.push_back(c);
    r.variantes = {v};
    return r;
}

}  // namespace

Declaracao ProdutosMaisVendidos()
{
    const QString d = dinheiroMascara(), q = quantidadeMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosMaisVendidos");
    r.caption = QStringLiteral("Relatório Produtos Mais Vendidos");
    r.periodo.padraoDe = -15;
    // The value becomes the LIMIT of both statements, so it is needed whichever kind of ranking is
    // chosen.
    relatorios::FiltroDecl quantidade = relatorios::filtroInteiro(QStringLiteral("qtd"), QStringLiteral("Quantidade de Produtos ?"), {},
                                                                  QStringLiteral(":wQTD"));
    quantidade.mensagemVazio = QStringLiteral("Preecha a Quantidade de Produtos!");
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo de Ralatório ?"),
                                          {{QStringLiteral("Mais Vendidos"), QStringLiteral("0"), {}},
                                           {QStringLiteral("Mais Lucrativos"), QStringLiteral("1"), {}}}),
                 quantidade};
    VarianteDecl vendidos;
    vendidos.quando = {{QStringLiteral("tipo"), QStringLiteral("0")}};
    vendidos.titulo = QStringLiteral("Relatório De Produtos mais Vendidos");
    vendidos.papel = report::Papel::a4();
    // COUNT(*) counts item lines, not distinct sales: one sale with the same product on two lines,
    // of 3 and 2 units, gives qtd_vendas 2 and qtd 5. The second sort key settles ties by code, so
    // which products make the LIMIT cut does not vary between runs.
    vendidos.consultas = {ConsultaDecl{
        QStringLiteral("vendidos"),
        QStringLiteral("SELECT v2.codigo_produto, COUNT(*) AS qtd_vendas, p.nome, p.custo, p.preco_vista, p.estoque, SUM(v2.qtd) AS qtd")
            + itensContados()
            + QStringLiteral(" GROUP BY v2.codigo_produto, p.nome, p.custo, p.preco_vista, p.estoque "
                             "ORDER BY qtd DESC, v2.codigo_produto LIMIT :wQTD")}};
    vendidos.colunas = {ColunaRelatorio(QStringLiteral("Cód. Produto"), QStringLiteral("codigo_produto"), 22, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Nome   Produto"), QStringLiteral("nome"), 60),
                        ColunaRelatorio(QStringLiteral("Estoque"), QStringLiteral("estoque"), 20, Alinhamento::Direita, q, true),
                        ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo"), 20, Alinhamento::Direita, d, true),
                        ColunaRelatorio(QStringLiteral("Preço Venda"), QStringLiteral("preco_vista"), 22, Alinhamento::Direita, d, true),
                        ColunaRelatorio(QStringLiteral("Qtd. Vendas"), QStringLiteral("qtd_vendas"), 22, Alinhamento::Direita, {}, true),
                        ColunaRelatorio(QStringLiteral("Qtd do Prod. Vend."), QStringLiteral("qtd"), 30, Alinhamento::Direita, q, true)};
    // Total masks are set by position: 2 is the stock, 5 the number of lines, 6 the quantity.
    // Inserting or moving a column means changing these indexes too.
    vendidos.colunas[2].mascaraTotal = q;
    vendidos.colunas[5].mascaraTotal = QStringLiteral("0");
    vendidos.colunas[6].mascaraTotal = q;
    vendidos.legendaTotais = QStringLiteral("TOTAIS:");
    // The copy has to come after vendidos is complete, since it takes over the title, the paper
    // and the totals caption. The condition, statement and columns are replaced whole below, which
    // also discards the total masks, so these are set again.
    VarianteDecl lucrativos = vendidos;
    lucrativos.quando = {{QStringLiteral("tipo"), QStringLiteral("1")}};
    // Profit is the sum of the line totals less cost times quantity: 10 units sold for 50.00 at a
    // cost of 3.00 give custo_total 30.00 and lucro 20.00. A missing cost counts as 0, so the same
    // sales would show 50.00. Grouping includes the name written on the item, so a code sold under
    // two names yields two rows here, unlike in the other ranking. Stock is outside the GROUP BY
    // and is therefore read through MAX.
    lucrativos.consultas = {ConsultaDecl{
        QStringLiteral("lucrativos"),
        QStringLiteral("SELECT v2.codigo_produto, v2.nome_produto, COUNT(*) AS qtd_vendas, MAX(p.estoque) AS estoque, SUM(v2.qtd) AS qtd, "
                       "ROUND(SUM(v2.valor_un) / COUNT(*), 2) AS valor_un, SUM(v2.valor_total) AS valor_total, "
                       "COALESCE(p.custo, 0) * SUM(v2.qtd) AS custo_total, "
                       "SUM(v2.valor_total) - COALESCE(p.custo, 0) * SUM(v2.qtd) AS lucro")
            + itensContados()
            + QStringLiteral(" GROUP BY v2.codigo_produto, v2.nome_produto, p.custo ORDER BY lucro DESC, v2.codigo_produto LIMIT :wQTD")}};
    lucrativos.colunas = {ColunaRelatorio(QStringLiteral("Cód. Produto"), QStringLiteral("codigo_produto"), 20, Alinhamento::Direita),
                          ColunaRelatorio(QStringLiteral("Nome   Produto"), QStringLiteral("nome_produto"), 50),
                          ColunaRelatorio(QStringLiteral("Estoque/"), QStringLiteral("estoque"), 18, Alinhamento::Direita, q, true),
                          ColunaRelatorio(QStringLiteral("Qtd. Vend/"), QStringLiteral("qtd_vendas"), 18, Alinhamento::Direita, {}, true),
                          ColunaRelatorio(QStringLiteral("Qtd Prod. Vend./"), QStringLiteral("qtd"), 24, Alinhamento::Direita, q, true),
                          ColunaRelatorio(QStringLiteral("Custo Total/"), QStringLiteral("custo_total"), 22, Alinhamento::Direita, d, true),
                          ColunaRelatorio(QStringLiteral("Valor Tot./"), QStringLiteral("valor_total"), 22, Alinhamento::Direita, d, true),
                          ColunaRelatorio(QStringLiteral("Lucro"), QStringLiteral("lucro"), 22, Alinhamento::Direita, d, true)};
    lucrativos.colunas[2].mascaraTotal = q;
    lucrativos.colunas[3].mascaraTotal = QStringLiteral("0");
    lucrativos.colunas[4].mascaraTotal = q;
    r.variantes = {vendidos, lucrativos};
    return r;
}

// Binds the shared builder to sellers. The column and group names must be spelled exactly: the
// first goes into the SQL, the second is compared as text to choose the layout.
Declaracao ProdutosVendidosVendedor()
{
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("vendedores");
    p.titulo = QStringLiteral("Pesquisa De Vendedores");
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    return produtosVendidosPor(QStringLiteral("TFrmRelatorioProdutosVendidosVendedor"), QStringLiteral("Relatório de Produtos Vendidos por Vendedor"),
                               QStringLiteral("codigo_vendedor"), p, QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"));
}

Declaracao ProdutosVendidosCliente()
{
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("clientes");
    p.titulo = QStringLiteral("Pesquisa De Clientes");
    // The search field, key and column list stay at the defaults of ConfigPesquisa, so these two
    // captions have to follow the order of the default columns.
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    return produtosVendidosPor(QStringLiteral("TFrmRelatorioProdutosVendidosCliente"), QStringLiteral("Relatório de Produtos Vendidos por Cliente"),
                               QStringLiteral("codigo_cliente"), p, QStringLiteral("Cliente"), QStringLiteral("nome_cliente"));
}

}  // namespace relatorios_vendas
