// The registered services, the services performed in a period (in total or per seller) and the
// products of the service orders by customer and product group.
#include "declaracoes_oficina.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_oficina {

namespace {

// Used for amounts of money and also, in the reports below, for quantities, which are thus shown
// with two decimals.
const QString kDinheiroServicos = QStringLiteral("#,##0.00");

// Search settings for a table looked up by name and code. Besides the services it also serves the
// product groups and the customers, so a change to the captions shows in all three searches.
relatorios::ConfigPesquisa pesquisaServicos(const QString& tabela, const QString& titulo)
{
    relatorios::ConfigPesquisa p;
    p.tabela = tabela;
    p.titulo = titulo;
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    return p;
}

}  // namespace

// Prints the whole table of services with a choice of order only.
Declaracao Servicos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioServicos");
    r.caption = QStringLiteral("Relatório De Serviços");
    // The query has no date parameters, so the report is declared without a period.
    r.periodo.tem = false;
    // Whole ORDER BY clauses, because the query ends at {ordem}. The code after the name settles
    // the order of services with equal names.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordem Por ?"),
                                          {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY codigo")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY nome, codigo")}})};
    VarianteDecl v;
    v.obs = QStringLiteral(" ");
    v.papel = report::Papel::carta();
    // Selects every field, but the columns below pick theirs by name: further fields in the table
    // do no harm, while renaming one of these five would break its column.
    v.consultas = {ConsultaDecl{QStringLiteral("servicos"), QStringLiteral("SELECT * FROM servicos {ordem}")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Codigo"), QStringLiteral("codigo"), 20, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 90),
                 ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 30, Alinhamento::Direita, kDinheiroServicos),
                 ColunaRelatorio(QStringLiteral("Aliquota"), QStringLiteral("aliquota"), 20),
                 ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo"), 30, Alinhamento::Direita, kDinheiroServicos)};
    r.variantes = {v};
    return r;
}

// Two variants chosen by the "porVendedor" mark: sums per service, or sums per seller and service.
// The period keeps its own parameter names here, so the SQL uses :pDe and :pAte.
Declaracao ServicosEfetuados()
{
    const QString d = kDinheiroServicos;
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioServicosEfetuados");
    r.caption = QStringLiteral("Relatório de Serviços Efetuados");
    // The conditions name the tables by alias: v6 for the sold service line and s for the
    // registered service. Both have to remain in the shared FROM clause for the filters to work.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("servico"), QStringLiteral("Serviço"),
                                          pesquisaServicos(QStringLiteral("servicos"), QStringLiteral("Pesquisa De Serviços")),
                                          QStringLiteral(" AND v6.codigo_servico = :wCOD "), QStringLiteral(":wCOD")),
                 relatorios::filtroMarca(QStringLiteral("porVendedor"), QStringLiteral("Exibir Serviços Efetuados por Vendedores")),
                 relatorios::filtroMarca(QStringLiteral("filtrarGrupo"), QStringLiteral("Filtrar por Grupo?")),
                 relatorios::filtroCodigo(QStringLiteral("grupo"), QStringLiteral("Grupo"), pesquisaServicos(QStringLiteral("grupo"), QStringLiteral("Pesquisa De Grupos")),
                                          QStringLiteral(" AND s.codigo_grupo = :wGRUPO "), QStringLiteral(":wGRUPO"))};
    // back() is the group filter just listed, which has to stay last for this line to tie it to
    // the "filtrarGrupo" mark.
    r.filtros.back().habilitadoPor = QStringLiteral("filtrarGrupo");
    // Shared by both variants, and left open inside its WHERE so that each can add further
    // conditions before its GROUP BY. The LEFT JOIN keeps sold lines whose service is no longer in
    // the table; once a group is chosen they drop out, as their null group equals nothing.
    const QString base = QStringLiteral(" FROM vendas6 v6 JOIN vendas1 v1 ON v1.numero = v6.numero LEFT JOIN servicos s ON s.codigo = v6.codigo_servico "
                                        "WHERE v1.lancado = 'S' AND v1.emissao BETWEEN :pDe AND :pAte {grupo} ");
    VarianteDecl total;
    // This condition and the "S" of the seller variant cover the two states of the mark, so
    // exactly one of the variants applies.
    total.quando = {{QStringLiteral("porVendedor"), QStringLiteral("N")}};
    total.titulo = QStringLiteral("Relatório De Serviços Efetuados");
    total.papel = report::Papel::carta();
    // Groups by the code and the name stored on the sale line, so a service sold under two names
    // gives two rows. Profit is the value sold less cost times quantity: 3 units sold for 150.00
    // that cost 20.00 each leave 90.00. A null cost or quantity counts as 0, which leaves the full
    // value as profit.
    total.consultas = {ConsultaDecl{
        QStringLiteral("servicos"),
        QStringLiteral("SELECT v6.codigo_servico, v6.servico, SUM(COALESCE(v6.qtd, 0)) AS qtd, "
                       "SUM(COALESCE(v6.custo, 0) * COALESCE(v6.qtd, 0)) AS custo, SUM(v6.valor_total) AS valor_total, "
                       "SUM(v6.valor_total) - SUM(COALESCE(v6.custo, 0) * COALESCE(v6.qtd, 0)) AS lucro")
            + base + QStringLiteral(" {servico} GROUP BY v6.codigo_servico, v6.servico ORDER BY v6.codigo_servico")}};
    total.colunas = {ColunaRelatorio(QStringLiteral("Codigo"), QStringLiteral("codigo_servico"), 20, Alinhamento::Direita),
                     ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("servico"), 80),
                     ColunaRelatorio(QStringLiteral("Quantidade"), QStringLiteral("qtd"), 30, Alinhamento::Direita, d),
                     ColunaRelatorio(QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 32, Alinhamento::Direita, d),
                     ColunaRelatorio(QStringLiteral("Lucro"), QStringLiteral("lucro"), 32, Alinhamento::Direita, d)};
    VarianteDecl vendedor;
    vendedor.quando = {{QStringLiteral("porVendedor"), QStringLiteral("S")}};
    vendedor.titulo = QStringLiteral("Serviços Efetuados Por Vendedor");
    // {de} and {ate} mark where the two dates of the period go in the line under the title.
    vendedor.obs = QStringLiteral("Período De: {de}   Até: {ate}");
    // The columns below add up to 245 mm, wider than the 210 mm of an upright A4, so the sheet is
    // turned on its side.
    vendedor.papel = report::Papel::a4(true);
    // Only the code of the service is grouped, so its name and cost go through MAX, which also
    // lets them come from the registered service. The average price is value over quantity: 2 for
    // 100.00 and 1 for 35.00 give 45.00. The test qtd > 0 keeps that divisor above zero and also
    // drops lines with a null quantity, so this variant can add up to less than the one without
    // sellers.
    vendedor.consultas = {ConsultaDecl{
        QStringLiteral("servicos_vendedor"),
        QStringLiteral("SELECT COALESCE(CAST(v1.codigo_vendedor AS TEXT), '') || ' - ' || COALESCE(v1.nome_vendedor, '') AS vendedor, "
                       "v6.codigo_servico, MAX(s.nome) AS nome, MAX(COALESCE(s.custo, 0)) AS custo, "
                       "CAST(SUM(v6.valor_total) / SUM(v6.qtd) AS NUMERIC(14, 2)) AS preco_medio, SUM(v6.qtd) AS qtd, "
                       "SUM(v6.valor_total) AS valor_total")
            + base
            + QStringLiteral(" AND v6.qtd > 0 GROUP BY v1.codigo_vendedor, v1.nome_vendedor, v6.codigo_servico "
                             "ORDER BY v1.codigo_vendedor, v6.codigo_servico")}};
    // Names the alias built in the query from the seller's code and name; the sort by seller code
    // keeps the rows of a heading together.
    vendedor.campoGrupo = QStringLiteral("vendedor");
    vendedor.legendaGrupo = QStringLiteral("Vendedor: ");
    vendedor.legendaTotais = QStringLiteral("TOTAIS:");
    vendedor.colunas = {ColunaRelatorio(QStringLiteral("Cód."), QStringLiteral("codigo_servico"), 25, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Nome Serviço"), QStringLiteral("nome"), 110),
                        ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo"), 35, Alinhamento::Direita, d, true),
                        ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 35, Alinhamento::Direita, d, true),
                        ColunaRelatorio(QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 40, Alinhamento::Direita, d, true)};
    r.variantes = {total, vendedor};
    return r;
}

// Lists the products used in the service orders of a period, under a heading for each pair of
// customer and product group, optionally for one customer.
Declaracao OrdemServicoPorGrupo()
{
    const QString d = kDinheiroServicos;
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioOrdermServicoPorGrupoProdutos");
    r.caption = QStringLiteral("Relatório de Orderm Servico por Grupo");
    r.periodo.mensagem = QStringLiteral("Período não selecionado!");
    // The filter is called "codigo", and so is its marker in the query, although it compares the
    // customer's code and not the product's.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                          pesquisaServicos(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")),
                                          QStringLiteral(" AND os1.codigo_cliente = :wCOD "), QStringLiteral(":wCOD"))};
    VarianteDecl v;
    v.obs = QStringLiteral(" ");
    // one heading per customer and product group, its sums after it
    v.consultas = {ConsultaDecl{
        QStringLiteral("produtos_os"),
        QStringLiteral("SELECT os1.numero, os1.emissao, os1.codigo_cliente, os1.nome_cliente, os2.codigo_produto, p.nome, "
                       "COALESCE(p.codigo_grupo, 0) AS codigo_grupo, "
                       "CASE WHEN COALESCE(p.codigo_grupo, 0) = 0 THEN 'Sem Grupo' ELSE COALESCE(g.nome, p.grupo) END AS nome_grupo, "
                       "'Cliente: ' || COALESCE(os1.nome_cliente, '') || '   Grupo: ' || "
                       "CASE WHEN COALESCE(p.codigo_grupo, 0) = 0 THEN 'Sem Grupo' ELSE COALESCE(g.nome, p.grupo, '') END AS cliente_grupo, "
                       "COALESCE(os2.valor_un_vista, 0) AS valor_un, COALESCE(os2.qtd, 0) AS qtd, "
                       "COALESCE(ROUND(os2.valor_un_vista * os2.qtd, 2), 0) AS total "
                       "FROM os2 JOIN produtos p ON p.codigo = os2.codigo_produto JOIN os1 ON os1.numero = os2.numero "
                       "LEFT JOIN grupo g ON g.codigo = p.codigo_grupo WHERE os1.emissao BETWEEN :pDe AND :pAte {codigo} "
                       "ORDER BY os1.codigo_cliente, nome_grupo, os1.numero, os2.pk")}};
    // The key is already the full heading, for example "Cliente: Ana   Grupo: Sem Grupo", so no
    // group caption is set. A null or zero group gives "Sem Grupo"; a group missing from its table
    // falls back to the name kept on the product. The query sorts by customer and then by group
    // name so that equal keys come one after another.
    v.campoGrupo = QStringLiteral("cliente_grupo");
    v.legendaTotais = QStringLiteral("Totalizador geral:");
    v.colunas = {ColunaRelatorio(QStringLiteral("N° "), QStringLiteral("numero"), 18, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão:"), QStringLiteral("emissao"), 22),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 22, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 80),
                 ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 25, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Preço"), QStringLiteral("total"), 30, Alinhamento::Direita, d, true)};
    // Puts the currency sign on the sums only, after each group and at the end; the lines above
    // keep the plain mask. It relies on the total being the last column.
    v.colunas.back().mascaraTotal = QStringLiteral("R$ #,##0.00");
    r.variantes = {v};
    return r;
}

// The workshop orders emitted in a period under their status, each status once; an order whose
// status has no name is left out.
Declaracao OrdensServico()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioOS");
    r.caption = QStringLiteral("Relatório Ordem de Serviço");
    // The query below spells its dates :De and :Ate, so the period has to use these names.
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    VarianteDecl v;
    v.titulo = QStringLiteral("ORDEM DE SERVIÇO");
    v.papel = report::Papel::carta();
    // The table os1 is given the alias os here. An order whose status code has no match in
    // situacao falls out through the inner join.
    v.consultas = {ConsultaDecl{QStringLiteral("os"),
                                QStringLiteral("SELECT os.numero, os.emissao, os.hora_emissao, os.data_agendada, "
                                               "os.hora_agendada, os.nome_cliente, os.nome_vendedor, s.codigo, s.situacao "
                                               "FROM os1 os JOIN situacao s ON os.codigo_situacao = s.codigo WHERE "
                                               "os.emissao BETWEEN :De AND :Ate ORDER BY s.codigo, os.numero")}};
    // The heading shows the name of the status while the query sorts by its code. Sorting by order
    // number first would split a status over several headings.
    v.campoGrupo = QStringLiteral("situacao");
    v.legendaGrupo = QStringLiteral("Situação: ");
    // No column is marked for summing, so this report prints no figures in its totals.
    v.colunas = {ColunaRelatorio(QStringLiteral("Numero"), QStringLiteral("numero"), 18, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                 ColunaRelatorio(QStringLiteral("Hora Emissão"), QStringLiteral("hora_emissao"), 22),
                 ColunaRelatorio(QStringLiteral("Data Agendada"), QStringLiteral("data_agendada"), 24),
                 ColunaRelatorio(QStringLiteral("Hora Agendada"), QStringLiteral("hora_agendada"), 24),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 45),
                 ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 45)};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_oficina
