// The daily sales and products and the SAT sales.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

namespace {

// The day's sales under one listing: the rows counted and the "cancelled" column.
VarianteDecl vendasDoDia(const QString& listar, const QString& contadas, const QString& canceladas)
{
    // `contadas` and `canceladas` are tails beginning with AND that follow `WHERE TRUE` in the
    // FILTER clauses; they can only test vendas1, since the statement joins nothing else. HAVING
    // keeps a day only if at least one sale was counted: a day with two cancelled sales and no
    // counted one is not listed, and its cancelled value is not in the total either. A day with
    // counted sales and none cancelled shows 0 through COALESCE.
    const QString d = dinheiroMascara();
    VarianteDecl v;
    // Both keys have to match, so one variant answers one choice of `listar` while sales are being
    // shown.
    v.quando = {{QStringLiteral("mostrar"), QStringLiteral("V")}, {QStringLiteral("listar"), listar}};
    v.obs = QStringLiteral("CNPJ: {param:emitente_cnpj}   Período De {de} Até {ate}");
    // one pass over the period's sales: the counted ones and the cancelled ones of each day
    v.consultas = {ConsultaDecl{QStringLiteral("vendas"),
                                QStringLiteral("SELECT v1.emissao, SUM(v1.total) FILTER (WHERE TRUE %1) AS total, "
                                               "COALESCE(SUM(v1.total) FILTER (WHERE TRUE %2), 0) AS cancelado "
                                               "FROM vendas1 v1 WHERE v1.emissao BETWEEN :nDe AND :nAte "
                                               "GROUP BY v1.emissao HAVING COUNT(*) FILTER (WHERE TRUE %1) > 0 ORDER BY v1.emissao")
                                    .arg(contadas, canceladas)}};
    // Both values are totalled, so the foot of the list sets the counted sales beside the
    // cancelled ones, over the days listed.
    v.colunas = {ColunaRelatorio(QStringLiteral("Data do Movimento"), QStringLiteral("emissao"), 40),
                 ColunaRelatorio(QStringLiteral("Total de Vendas no dia"), QStringLiteral("total"), 60, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Total de Vendas Canceladas no dia"), QStringLiteral("cancelado"), 70, Alinhamento::Direita, d, true)};
    v.legendaTotais = QStringLiteral("Total de vendas no período");
    v.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado no Periodo selecionado!");
    return v;
}

}  // namespace

// Four variants share three filters. For the products, `listar` and `ordem` are text put into a
// single statement; for the daily sales, `listar` picks the variant and `ordem` has no effect, the
// days being in date order.
Declaracao VendasDiariasProdutos()
{
    // Quantities keep three decimals, so 0.125 of a unit is not shown as 0.13.
    const QString d = dinheiroMascara(), q = quantidadeMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendasDiariaProdutos");
    r.caption = QStringLiteral("Relatório De Vendas Diária De Produtos");
    // The statements of this report write :nDe and :nAte; the SAT and NF-e reports below use :pDe
    // and :pAte and set no names.
    r.periodo.parametroDe = QStringLiteral(":nDe");
    r.periodo.parametroAte = QStringLiteral(":nAte");
    r.textoPlanilha = QStringLiteral("Gerar no Excel");
    // The texts of `listar` serve the products statement, where vendas2 is joined. Choice `2`
    // tests v2.devolvido, which the daily statement could not resolve, so vendasDoDia is given its
    // own conditions below. The `ordem` texts are whole clauses, and the columns they name must
    // stay in the products statement's GROUP BY.
    r.filtros = {
        relatorios::filtroOpcoes(QStringLiteral("mostrar"), QStringLiteral("Mostrar"),
                   {{QStringLiteral("Vendas"), QStringLiteral("V"), {}}, {QStringLiteral("Produtos vendidos"), QStringLiteral("P"), {}}}),
        relatorios::filtroOpcoes(QStringLiteral("listar"), QStringLiteral("Listar Vendas por: "),
                   {{QStringLiteral("Todos"), QStringLiteral("0"), naoCanceladaVenda() + lancadaVenda()},
                    {QStringLiteral("Cupom Fiscal"), QStringLiteral("1"), naoCanceladaVenda() + fiscalVenda()},
                    {QStringLiteral("Cupom não Fiscal"), QStringLiteral("2"),
                     lancadaVenda() + QStringLiteral(" AND COALESCE(v2.devolvido, 'N') = 'N' AND v1.np = 'P' ")}}),
        relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar Por"),
                   {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY v2.codigo_produto, v2.nome_produto, v2.valor_un ")},
                    {QStringLiteral("Produto"), QStringLiteral("P"), QStringLiteral(" ORDER BY v2.nome_produto, v2.codigo_produto, v2.valor_un ")}}),
    };
    VarianteDecl produtos;
    // There is no `listar` key here: one variant covers the three choices, which change its rows
    // through {listar}.
    produtos.quando = {{QStringLiteral("mostrar"), QStringLiteral("P")}};
    produtos.obs = QStringLiteral("CNPJ: {param:emitente_cnpj}   - Período De {de} Até {ate}");
    // The gross value is what the customer paid before the line's discount: the item's total is
    // already net of it.
    produtos.consultas = {ConsultaDecl{
        QStringLiteral("produtos"),
        QStringLiteral("SELECT v2.codigo_produto, v2.nome_produto, v2.un, v2.valor_un, v2.custo_un, SUM(v2.qtd) AS qtd, "
                       "SUM(v2.valor_total) AS valor_total, COALESCE(ROUND(SUM(v2.qtd * v2.custo_un), 2), 0) AS total_custo, "
                       "SUM(COALESCE(v2.desconto, 0)) AS total_desconto, "
                       "ROUND(SUM(v2.valor_total + COALESCE(v2.desconto, 0)), 2) AS valor_t_desc "
                       "FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero "
                       "WHERE v1.emissao BETWEEN :nDe AND :nAte {listar} "
                       "GROUP BY v2.codigo_produto, v2.nome_produto, v2.un, v2.valor_un, v2.custo_un {ordem}")}};
    // Price and cost are part of the grouping, so a product sold at two prices takes two rows: 10
    // units at 5.00 and 3 at 4.50 give 50.00 and 13.50. With 45.00 net and a discount of 5.00,
    // Total Venda shows 45.00 and the last column 50.00. The cost is rounded once, after the sum,
    // and is 0 when no item of the row has a cost.
    produtos.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 14, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 40),
                        ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 8),
                        ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo_un"), 16, Alinhamento::Direita, d),
                        ColunaRelatorio(QStringLiteral("Venda"), QStringLiteral("valor_un"), 16, Alinhamento::Direita, d),
                        ColunaRelatorio(QStringLiteral("Qtd."), QStringLiteral("qtd"), 16, Alinhamento::Direita, q, true),
                        ColunaRelatorio(QStringLiteral("Desc."), QStringLiteral("total_desconto"), 15, Alinhamento::Direita, d, true),
                        ColunaRelatorio(QStringLiteral("Total Custo"), QStringLiteral("total_custo"), 21, Alinhamento::Direita, d, true),
                        ColunaRelatorio(QStringLiteral("Total Venda"), QStringLiteral("valor_total"), 21, Alinhamento::Direita, d, true),
                        ColunaRelatorio(QStringLiteral("TotalVenda C/Desc."), QStringLiteral("valor_t_desc"), 31, Alinhamento::Direita, d, true)};
    // Index 5 is the quantity. A column inserted before it shifts the position, and the
    // three-decimal mask would land on another total.
    produtos.colunas[5].mascaraTotal = q;
    produtos.legendaTotais = QStringLiteral("Total Geral:");
    produtos.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado no Periodo selecionado!");
    // At most one variant fits a choice, because `mostrar` and `listar` tell them apart. The two
    // conditions of a daily variant test one column in opposite ways: lancado 'S' against 'N', or
    // an empty xml_cancelado against a filled one. A sale whose lancado is neither 'S' nor 'N'
    // enters neither column.
    r.variantes = {
        produtos,
        vendasDoDia(QStringLiteral("0"), lancadaVenda(), QStringLiteral("AND v1.lancado = 'N'")),
        vendasDoDia(QStringLiteral("1"), naoCanceladaVenda() + fiscalVenda(), QStringLiteral("AND COALESCE(v1.xml_cancelado, '') <> ''")),
        vendasDoDia(QStringLiteral("2"), lancadaVenda() + QStringLiteral(" AND v1.np = 'P' "), QStringLiteral("AND v1.lancado = 'N'")),
    };
    return r;
}

// The same sales in two forms: a row per sale, or a row per sale and CFOP with a footer under each
// CFOP. The first takes its amounts from the sale's own record, the second from the items.
Declaracao VendasSat()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendasSAT");
    r.caption = QStringLiteral("Relatório Vendas SAT");
    r.obsComDoisPontos = true;
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("cfop"), QStringLiteral("Mostrar CFOP"),
                                          {{QStringLiteral("Sim"), QStringLiteral("S"), {}}, {QStringLiteral("Não"), QStringLiteral("N"), {}}}, 1)};
    // Shared by both statements so that they pick the same sales, and limited to columns of v1
    // because the plain list does not join vendas2.
    const QString condicoes = QStringLiteral("WHERE v1.emissao BETWEEN :pDe AND :pAte ") + naoCanceladaVenda() + fiscalVenda();
    VarianteDecl lista;
    lista.quando = {{QStringLiteral("cfop"), QStringLiteral("N")}};
    // The columns add up to 280 (22 + 10 + 20 + 22 + 16 + 60 + 25 + 20 + 25 + 60), more than the
    // 210 mm width of an upright A4 sheet.
    lista.papel = report::Papel::a4(true);
    lista.consultas = {ConsultaDecl{QStringLiteral("vendas"),
                                    QStringLiteral("SELECT v1.numero, v1.numero_cfe, v1.tipo, v1.documento, v1.emissao, v1.hora, v1.codigo_cliente, "
                                                   "v1.nome_cliente, v1.sub_total, v1.desconto, v1.total, v1.nome_vendedor FROM vendas1 v1 ")
                                        + condicoes + QStringLiteral(" ORDER BY v1.emissao, v1.numero")}};
    lista.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 22, Alinhamento::Direita),
                     ColunaRelatorio(QStringLiteral("Tipo"), QStringLiteral("tipo"), 10),
                     ColunaRelatorio(QStringLiteral("Nº - CFE"), QStringLiteral("numero_cfe"), 20, Alinhamento::Direita),
                     ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                     ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 16, Alinhamento::Direita),
                     ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60),
                     ColunaRelatorio(QStringLiteral("Sub-Total"), QStringLiteral("sub_total"), 25, Alinhamento::Direita, d, true),
                     ColunaRelatorio(QStringLiteral("Desc."), QStringLiteral("desconto"), 20, Alinhamento::Direita, d, true),
                     ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 25, Alinhamento::Direita, d, true),
                     ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 60)};
    lista.legendaTotais = QStringLiteral("Total");
    lista.mensagemSemRegistros = QStringLiteral("Nenhum Registro encontrado no periodo Selecionado!");
    // Copied once the paper, the total's caption and the empty-result message are set, so the CFOP
    // form inherits them; condition, statement and columns are replaced below. A setting added to
    // `lista` after this line would not reach the copy.
    VarianteDecl porCfop = lista;
    porCfop.quando = {{QStringLiteral("cfop"), QStringLiteral("S")}};
    // the totals per CFOP are the group footers of the list ordered by CFOP
    porCfop.consultas = {ConsultaDecl{QStringLiteral("vendas_cfop"),
                                      QStringLiteral("SELECT v1.numero, v1.numero_cfe, v1.emissao, v2.cfop, SUM(v2.valor_total) AS total "
                                                     "FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero ")
                                          + condicoes
                                          + QStringLiteral(" GROUP BY v1.numero, v1.numero_cfe, v1.emissao, v2.cfop "
                                                           "ORDER BY v2.cfop, v1.emissao, v1.numero")}};
    // A sale with items under two CFOPs takes two rows: 70.00 under one and 30.00 under the other
    // make up its 100.00 in two groups. The number of rows is therefore not the number of sales.
    porCfop.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 30, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Nº - CFE"), QStringLiteral("numero_cfe"), 30, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 30),
                       ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 35, Alinhamento::Direita, d, true),
                       ColunaRelatorio(QStringLiteral("CFOP"), QStringLiteral("cfop"), 25, Alinhamento::Direita)};
    // A footer closes when the value changes, so v2.cfop has to stay the first sort key of the
    // statement; sorting by date first would cut one CFOP into several groups.
    porCfop.campoGrupo = QStringLiteral("cfop");
    porCfop.legendaGrupo = QStringLiteral("CFOP: ");
    r.variantes = {lista, porCfop};
    return r;
}

// Two views of one set of invoice items, by invoice or by product. Both statements end in the same
// joins and conditions and sum the same column, so their totals agree for the same period and
// store.
Declaracao VendasNfe()
{
    const QString d = QStringLiteral("R$ #,##0.00");
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendaNFE");
    r.caption = QStringLiteral("Relatório de Vendas com NFE");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // Fills :pCodLoja in the shared conditions from the issuer's `loja`; without it the statements
    // would lack a parameter.
    r.parametrosEmitente = {{QStringLiteral(":pCodLoja"), QStringLiteral("loja")}};
    // `listar` carries no SQL and only chooses the variant. `ordem` fills {ordem} in the invoice
    // statement; the products statement has a fixed order and no place for it.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("listar"), QStringLiteral("Listar por"),
                                          {{QStringLiteral("Clientes"), QStringLiteral("C"), {}}, {QStringLiteral("Produtos"), QStringLiteral("P"), {}}}),
                 relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar por"),
                                          {{QStringLiteral("Emissão"), QStringLiteral("E"), QStringLiteral(" ORDER BY n1.emissao, n1.numero")},
                                           {QStringLiteral("Numero"), QStringLiteral("N"), QStringLiteral(" ORDER BY n1.numero")}})};
    // the store's authorised outgoing invoices, the status compared without regard to case
    const QString notas = QStringLiteral(" FROM nota1 n1 JOIN nota2 n2 ON n2.numero = n1.numero AND n2.loja = n1.loja "
                                         "LEFT JOIN clientes c ON c.codigo = n1.codigo_cliente "
                                         "WHERE n1.tipo_se = 'S' AND COALESCE(n1.cancela, 'N') = 'N' "
                                         "AND UPPER(n1.status) = UPPER('Autorizado o uso da NF-e') "
                                         "AND n1.emissao BETWEEN :pDe AND :pAte AND n1.loja = :pCodLoja ");
    // The joins above match items by number and store together, so an equal number in another
    // store adds nothing. The outer join to clientes keeps an invoice whose client has no record,
    // with a NULL CNPJ.
    VarianteDecl clientes;
    clientes.quando = {{QStringLiteral("listar"), QStringLiteral("C")}};
    clientes.titulo = QStringLiteral("Relatório De Vendas por NFE");
    clientes.papel = report::Papel::a4();
    // CFOP and CST are part of the grouping, so an invoice of 300.00 with 200.00 under one pair
    // and 100.00 under another prints two rows with the same number. `valor_nota` is then the
    // share of that pair, not the whole invoice.
    clientes.consultas = {ConsultaDecl{
        QStringLiteral("notas"),
        QStringLiteral("SELECT n1.numero, n1.emissao, n1.codigo_cliente, n1.nome_cliente, n2.cfop, n2.cst_icms, c.cnpj, "
                       "SUM(n2.valor_total) AS valor_nota")
            + notas + QStringLiteral(" GROUP BY n1.numero, n1.emissao, n1.codigo_cliente, n1.nome_cliente, n2.cfop, n2.cst_icms, c.cnpj {ordem}")}};
    clientes.colunas = {ColunaRelatorio(QStringLiteral("N° Nota"), QStringLiteral("numero"), 18, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
                        ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 15, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 55),
                        ColunaRelatorio(QStringLiteral("CFOP"), QStringLiteral("cfop"), 12, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("CST-ICMS"), QStringLiteral("cst_icms"), 15),
                        ColunaRelatorio(QStringLiteral("CNPJ"), QStringLiteral("cnpj"), 32),
                        ColunaRelatorio(QStringLiteral("Valor da Nota"), QStringLiteral("valor_nota"), 28, Alinhamento::Direita, d, true)};
    // Reached through back(), so the value must remain the last column or the currency mask goes
    // to another one.
    clientes.colunas.back().mascaraTotal = d;
    clientes.legendaTotais = QStringLiteral("Valor Total Período");
    VarianteDecl produtos;
    produtos.quando = {{QStringLiteral("listar"), QStringLiteral("P")}};
    produtos.titulo = QStringLiteral("Relatório De Vendas por notas Fiscais");
    produtos.papel = report::Papel::a4();
    // The 2 in GROUP BY and ORDER BY is the joined name and unit. The alias would not do in GROUP
    // BY: nome_produto is also a column of nota2 and would be read as that. With the unit in the
    // text, a product sold as UN and as CX makes two rows. COALESCE keeps a NULL name or unit from
    // turning the whole text NULL.
    produtos.consultas = {ConsultaDecl{
        QStringLiteral("produtos"),
        QStringLiteral("SELECT n2.codigo_produto, CAST(COALESCE(n2.nome_produto, '') || ' - ' || COALESCE(n2.un, '') AS VARCHAR(500)) AS nome_produto, "
                       "SUM(n2.qtd) AS qtd, SUM(n2.valor_total) AS valor_nota")
            + notas + QStringLiteral(" GROUP BY n2.codigo_produto, 2 ORDER BY 2, n2.codigo_produto")}};
    produtos.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 25, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 100),
                        ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 30, Alinhamento::Direita, quantidadeMascara(), true),
                        ColunaRelatorio(QStringLiteral("Valor da Nota"), QStringLiteral("valor_nota"), 40, Alinhamento::Direita, d, true)};
    // These masks go by position, 2 for the quantity and 3 for the value, so reordering the
    // columns means changing both indexes.
    produtos.colunas[2].mascaraTotal = quantidadeMascara();
    produtos.colunas[3].mascaraTotal = d;
    produtos.legendaTotais = QStringLiteral(" Total:");
    // The two conditions exclude each other, so neither variant depends on standing first.
    r.variantes = {clientes, produtos};
    return r;
}

}  // namespace relatorios_vendas
