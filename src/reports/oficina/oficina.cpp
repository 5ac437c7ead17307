/*
 * Builds the declarations of the workshop reports on mechanics' commissions, sales by mechanic and
 * unsold service orders, and hands them to the shared register along with the service reports. A
 * factory fills a Declaracao by value: filters and period first, then one variant per way of
 * printing, with its SQL, its columns and the filter values that select it. No query runs here.
 * The SQL carries markers such as {ordem} or {mecanico|v1.}, named after the filters, and date
 * parameters named after the period, so a filter's name, its marker and its parameter have to
 * change together. RegistrarDeclaracoesOficina is the entry point.
 */
#include "declaracoes_oficina.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_oficina {

namespace {

// Built at run time like any namespace-scope QString, so the factories have to be called from
// running code and not from the initialiser of another global.
const QString kDinheiroOficina = QStringLiteral("#,##0.00");

// The parameter name goes both into the SQL condition and into the filter, so the two cannot drift
// apart. It is passed with its colon: ":pCod" gives " AND %1codigo_mecanico = :pCod ". The %1 is
// not filled here; queries supply the table alias after the bar, as in {mecanico|v1.} or
// {mecanico|m.}.
relatorios::FiltroDecl filtroMecanico(const QString& parametro)
{
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("mecanico");
    p.titulo = QStringLiteral("Pesquisa De Mecânicos");
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    // The first argument is the name the {mecanico|...} markers refer to. The condition opens with
    // AND, so a marker can only stand after a WHERE that already has a condition, and the outer
    // spaces keep it from running into the words around it.
    return relatorios::filtroCodigo(QStringLiteral("mecanico"), QStringLiteral("Código"), p,
                                    QStringLiteral(" AND %1codigo_mecanico = ") + parametro + QStringLiteral(" "), parametro);
}

// Common start for the variants of the two mechanic reports: one selecting condition, an A4 sheet
// and a single query. The columns are taken by value and moved in, so a list passed to two calls,
// such as colunasOs, is copied for each and can then be changed in one variant alone.
VarianteDecl variante(const QString& filtro, const QString& valor, const QString& titulo, const QString& sql,
                      std::vector<ColunaRelatorio> colunas)
{
    VarianteDecl v;
    // Starts with one condition; a caller that needs a second one appends it afterwards, as
    // porOsVendida does with "vinculada".
    v.quando = {{filtro, valor}};
    v.titulo = titulo;
    v.papel = report::Papel::a4();
    v.consultas = {ConsultaDecl{QStringLiteral("linhas"), sql}};
    v.colunas = std::move(colunas);
    return v;
}

// The words of the workers, from the main menu's entry.
void palavrasDoTrabalhador(Declaracao& d)
{
    // The menu caption is compared whole, with its & shortcut mark and its case. With any other
    // caption the declaration keeps the mechanic's words, so a change to that menu text has to be
    // repeated here. The menu object must exist by the time this runs.
    if (relatorios::menuRelatorios()->legendaMecanico() != QLatin1String("E&letricista")) return;
    d.caption = QStringLiteral("Relatório de Eletricista");
    // Reached by position: the "tipo" filter has to stay first in Mecanicos, with the list and the
    // commission per sale as its first two options. Reordering them would rename the wrong
    // entries.
    d.filtros[0].opcoes[0].texto = QStringLiteral("Relatorio de Eletricista");
    d.filtros[0].opcoes[1].texto = QStringLiteral("Relatorio de Comissão Eletricista");
    for (VarianteDecl& v : d.variantes) {
        // Exact text match. In Mecanicos this title belongs to the two variants of tipo 2, so
        // rewording it there without changing it here would silently stop the replacement.
        if (v.titulo == QStringLiteral("Relatorio de Comissão Mecânico")) v.titulo = QStringLiteral("Relatorio de Comissão Eletricista");
        for (ColunaRelatorio& c : v.colunas)
            if (c.legenda == QStringLiteral("MECÂNICO")) c.legenda = QStringLiteral("ELETRICISTA");
    }
}

}  // namespace

// Four kinds of report chosen by "tipo": the plain list of mechanics (0), commission per sale (1),
// per service of an order (2) and per service of a sale (3). Kind 2 has two variants, told apart
// by the "vinculada" mark.
Declaracao Mecanicos()
{
    const QString d = kDinheiroOficina;
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatoriomMecanicos");
    r.caption = QStringLiteral("Relatório de Mecânicos");
    r.periodo.vazioTudo = true;   // the period applies only when both dates are given
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The texts of "ordem" are whole ORDER BY clauses because the list query ends at its {ordem}
    // marker. Sorting by name adds the code, so that mechanics with the same name keep a fixed
    // order.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Relatorio de Mecânicos"), QStringLiteral("0"), {}},
                                           {QStringLiteral("Relatório de Comissão Mecânicos"), QStringLiteral("1"), {}},
                                           {QStringLiteral("Relatório Comissão Mecânicos por Serviço na OS"), QStringLiteral("2"), {}},
                                           {QStringLiteral("Relatório Comissão Mecânicos por Serviço na Venda"), QStringLiteral("3"), {}}}),
                 filtroMecanico(QStringLiteral(":pCod")),
                 relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordem Por ?"),
                                          {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY codigo")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY  nome, codigo")}}),
                 relatorios::filtroMarca(QStringLiteral("vinculada"), QStringLiteral("Possuir Venda Vinculada?"))};
    // Stored as a hook, so the menu caption is read when the hook runs and not when the
    // declaration is registered.
    r.aoAbrir = &palavrasDoTrabalhador;
    // This query has no date parameter and no {mecanico} marker, so neither the period nor the
    // chosen mechanic narrows the list; only the order applies.
    VarianteDecl lista = variante(QStringLiteral("tipo"), QStringLiteral("0"), {}, QStringLiteral("SELECT codigo,  nome FROM mecanico {ordem}"),
                                  {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 25, Alinhamento::Direita),
                                   ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 120)});
    lista.obs = QStringLiteral(" ");
    // per sale: each posted sale once, its commission to the cent
    VarianteDecl porVenda = variante(
        QStringLiteral("tipo"), QStringLiteral("1"), QStringLiteral("Relatorio de Comissão De Mecânico por Serviços"),
        QStringLiteral("SELECT v1.numero, v1.emissao, v1.nome_cliente, v1.total, v1.codigo_mecanico, m.codigo, m.nome, "
                       "COALESCE(m.comissao, 0) AS comissao, ROUND(COALESCE(v1.total * m.comissao / 100, 0), 2) AS tempcomissao "
                       "FROM vendas1 v1 JOIN mecanico m ON v1.codigo_mecanico = m.codigo "
                       "WHERE v1.lancado = 'S' AND v1.emissao BETWEEN :pDe AND :pAte {mecanico|v1.} ORDER BY v1.emissao, v1.numero"),
        {ColunaRelatorio(QStringLiteral("EMISSÂO"), QStringLiteral("emissao"), 22), ColunaRelatorio(QStringLiteral("CLIENTE"), QStringLiteral("nome_cliente"), 55),
         ColunaRelatorio(QStringLiteral("MECÂNICO"), QStringLiteral("nome"), 40),
         ColunaRelatorio(QStringLiteral("VALOR VENDA"), QStringLiteral("total"), 25, Alinhamento::Direita, d),
         ColunaRelatorio(QStringLiteral("COMISSAO %"), QStringLiteral("comissao"), 22, Alinhamento::Direita, d),
         ColunaRelatorio(QStringLiteral("COMISSÃO TOTAL"), QStringLiteral("tempcomissao"), 30, Alinhamento::Direita, QStringLiteral("R$#,##0.00"), true)});
    // The total has a mask of its own, apart from that of the cells. back() is the commission, the
    // only summed column of this variant, and has to remain the last one for this line to reach
    // it.
    porVenda.colunas.back().mascaraTotal = QStringLiteral("R$#,##0.00");
    // Shared by both variants of tipo 2. The commission comes from the query already rounded on
    // each line, so the total adds the cents that are printed: three services of 10.05 at 5% are
    // 0.5025 each, shown as 0.50, and add up to 1.50, where 5% of 30.15 would round to 1.51. A
    // mechanic with no percentage counts as 0.
    const std::vector<ColunaRelatorio> colunasOs{
        ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_mecanico"), 18, Alinhamento::Direita),
        ColunaRelatorio(QStringLiteral("Mecânico"), QStringLiteral("nome_mecanico"), 50),
        ColunaRelatorio(QStringLiteral("Numero OS"), QStringLiteral("numero"), 22, Alinhamento::Direita),
        ColunaRelatorio(QStringLiteral("Valor Serviço"), QStringLiteral("valor_total"), 30, Alinhamento::Direita, d, true),
        ColunaRelatorio(QStringLiteral("Comissão %"), QStringLiteral("comissao"), 25, Alinhamento::Direita, d),
        ColunaRelatorio(QStringLiteral("Valor da Comissão"), QStringLiteral("valor_comissao"), 35, Alinhamento::Direita, d, true)};
    // per service of an order: a line per service and per mechanic of the order
    const QString servicosOs = QStringLiteral(
        "SELECT m.numero, m.codigo_mecanico, m.nome_mecanico, os3.pk, os3.valor_total, COALESCE(m.comissao, 0) AS comissao, "
        "ROUND(COALESCE(os3.valor_total * m.comissao / 100, 0), 2) AS valor_comissao%1 "
        "FROM os3 JOIN os1 ON os1.numero = os3.numero JOIN osmec m ON m.numero = os1.numero %2 {mecanico|m.} "
        "ORDER BY m.numero, m.codigo_mecanico, os3.pk");
    // The first argument adds the sale number to the select list; the second adds the join and the
    // WHERE that {mecanico|m.} continues with its AND. The period here tests the date of the sale,
    // not of the order, and only posted sales count. Joining osmec and os3 on the order number
    // multiplies them: an order with two mechanics and three services gives six lines.
    VarianteDecl porOsVendida = variante(QStringLiteral("tipo"), QStringLiteral("2"), QStringLiteral("Relatorio de Comissão Mecânico"),
                                         servicosOs.arg(QStringLiteral(", v1.numero AS numero_venda"),
                                                        QStringLiteral("JOIN vendas1 v1 ON os1.numero_venda = v1.numero "
                                                                       "WHERE v1.lancado = 'S' AND v1.emissao BETWEEN :pDe AND :pAte")),
                                         colunasOs);
    // Second condition on top of tipo 2: the mark for a linked sale must be ticked.
    porOsVendida.quando.emplace_back(QStringLiteral("vinculada"), QStringLiteral("S"));
    // Goes in after the mechanic's code and name and before the order number. The variant owns its
    // copy of the columns, so colunasOs is still without the sale number when porOs takes it
    // below.
    porOsVendida.colunas.insert(porOsVendida.colunas.begin() + 2,
                                ColunaRelatorio(QStringLiteral("Numero Venda"), QStringLiteral("numero_venda"), 22, Alinhamento::Direita));
    porOsVendida.legendaTotais = QStringLiteral("Total de Serviços");
    // Same query with no extra column and no join to the sales, so orders without a sale appear
    // too and the period tests the date of the order itself.
    VarianteDecl porOs = variante(QStringLiteral("tipo"), QStringLiteral("2"), QStringLiteral("Relatorio de Comissão Mecânico"),
                                  servicosOs.arg(QString(), QStringLiteral("WHERE os1.emissao BETWEEN :pDe AND :pAte")), colunasOs);
    porOs.legendaTotais = porOsVendida.legendaTotais;
    // Pays the sale's mechanic on each service line of the sale, where tipo 1 takes the whole
    // sale. For a sale of 300.00 holding two services of 100.00, at 5%, tipo 1 shows 15.00 and
    // this one shows 5.00 twice. The inner join leaves out sales with no row in vendas6.
    VarianteDecl porServico = variante(
        QStringLiteral("tipo"), QStringLiteral("3"), QStringLiteral("Relatorio de Comissão De Mecânico por Serviços"),
        QStringLiteral("SELECT v1.emissao, v1.nome_cliente, v6.servico, v6.valor_total, v1.codigo_mecanico, m.nome AS mecanico, "
                       "COALESCE(m.comissao, 0) AS comissao, ROUND(COALESCE(v6.valor_total * m.comissao / 100, 0), 2) AS tempcomissao, v1.numero "
                       "FROM vendas1 v1 JOIN mecanico m ON v1.codigo_mecanico = m.codigo JOIN vendas6 v6 ON v6.numero = v1.numero "
                       "WHERE v1.lancado = 'S' AND v1.emissao BETWEEN :pDe AND :pAte {mecanico|v1.} ORDER BY v1.emissao, v1.numero, v6.pk"),
        {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_mecanico"), 16, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Mecânico"), QStringLiteral("mecanico"), 40),
         ColunaRelatorio(QStringLiteral("Venda"), QStringLiteral("numero"), 18, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Serviço"), QStringLiteral("servico"), 50),
         ColunaRelatorio(QStringLiteral("Valor Serviço"), QStringLiteral("valor_total"), 25, Alinhamento::Direita, d, true),
         ColunaRelatorio(QStringLiteral("Comissão %"), QStringLiteral("comissao"), 20, Alinhamento::Direita, d),
         ColunaRelatorio(QStringLiteral("Valor da Comissão"), QStringLiteral("tempcomissao"), 30, Alinhamento::Direita, d, true)});
    porServico.legendaTotais = QStringLiteral("Totalizadores:");
    // Has to run before the variants are put into r.variantes, which takes copies; a change made
    // to these locals later would not reach the report. The plain list is not given this message.
    for (VarianteDecl* v : {&porVenda, &porOsVendida, &porOs, &porServico}) v->mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    // With tipo 2 and "vinculada" ticked, the conditions of both porOsVendida and porOs hold,
    // since porOs tests the kind alone. Keep the narrower one ahead of the general one.
    r.variantes = {lista, porVenda, porOsVendida, porOs, porServico};
    return r;
}

// Posted sales of a period under their mechanic, seen as whole sales, as services or as products.
// The three queries build the same heading text, and the settings for grouping are applied to all
// three in one loop near the end.
Declaracao VendaMecanico()
{
    const QString d = kDinheiroOficina;
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendaMecanico");
    r.caption = QStringLiteral("Relatório Venda Mecânico");
    r.obsComDoisPontos = true;
    // These names have to match the :De and :Ate written in the SQL condition shared by the
    // queries below.
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    // Here the "ordem" texts begin with a comma, because the sales query already sorts by mechanic
    // and the choice only refines that. Cliente yields ORDER BY v1.codigo_mecanico,
    // v1.nome_mecanico , v1.nome_cliente, v1.numero. A text with its own ORDER BY would break the
    // statement, and sorting by anything ahead of the mechanic would scatter the groups.
    r.filtros = {filtroMecanico(QStringLiteral(":Cod")),
                 relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar"),
                                          {{QStringLiteral("Lançamento"), QStringLiteral("L"), QStringLiteral(", v1.numero")},
                                           {QStringLiteral("Cliente"), QStringLiteral("C"), QStringLiteral(", v1.nome_cliente, v1.numero")},
                                           {QStringLiteral("Emissão"), QStringLiteral("E"), QStringLiteral(", v1.emissao, v1.numero")}}),
                 relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Vendas"), QStringLiteral("V"), {}},
                                           {QStringLiteral("Serviços"), QStringLiteral("S"), {}},
                                           {QStringLiteral("Produtos"), QStringLiteral("P"), {}}})};
    // the mechanic heads its rows: code and name as one key
    const QString mecanico = QStringLiteral("COALESCE(CAST(v1.codigo_mecanico AS TEXT), '') || ' - ' || COALESCE(v1.nome_mecanico, '') AS mecanico");
    // Bare conditions with no leading AND, so that they fit straight after WHERE as well as after
    // an AND. The queries place them both ways.
    const QString periodo = QStringLiteral(" v1.emissao BETWEEN :De AND :Ate AND v1.lancado = 'S' ");
    // There is no test for a missing mechanic here, unlike in the next two variants: such sales
    // come out under the heading " - ", because COALESCE turns the null code and name into empty
    // text, where joining with a null would make the whole key null. The seller column is an
    // expression worked out by the report from two fields, not a field of the query.
    VarianteDecl vendas = variante(
        QStringLiteral("tipo"), QStringLiteral("V"), {},
        QStringLiteral("SELECT v1.numero, v1.np, CAST(CASE v1.tipo WHEN 'V' THEN 'A Vista' WHEN 'P' THEN 'A Prazo' ELSE '' END AS VARCHAR(7)) AS tipo, "
                       "v1.documento, v1.emissao, v1.codigo_cliente, v1.nome_cliente, v1.codigo_mecanico, v1.nome_mecanico, %1, "
                       "COALESCE(v1.sub_total, 0) AS sub_total, COALESCE(v1.desconto, 0) AS desconto, COALESCE(v1.total, 0) AS total, "
                       "v1.codigo_vendedor, v1.nome_vendedor FROM vendas1 v1 WHERE %2 {mecanico|v1.} "
                       "ORDER BY v1.codigo_mecanico, v1.nome_mecanico {ordem}")
            .arg(mecanico, periodo),
        {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 20, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Tipo"), QStringLiteral("tipo"), 16), ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
         ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 14, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 50),
         ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 25, Alinhamento::Direita, d, true),
         ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("codigo_vendedor + ' - ' + nome_vendedor"), 50)});
    // One line per service of the sale, so a sale without services is absent. The sort is fixed,
    // with no {ordem} marker, and starts with the mechanic to keep each group's rows together.
    VarianteDecl servicos = variante(
        QStringLiteral("tipo"), QStringLiteral("S"), {},
        QStringLiteral("SELECT v1.numero, v1.documento, v1.emissao, v1.codigo_cliente, v1.nome_cliente, v1.codigo_vendedor, v1.nome_vendedor, "
                       "v1.codigo_mecanico, v1.nome_mecanico, %1, v6.codigo_servico, v6.servico, v6.valor, v6.custo, v6.qtd, v6.valor_total "
                       "FROM vendas1 v1 JOIN vendas6 v6 ON v6.numero = v1.numero WHERE v1.codigo_mecanico IS NOT NULL AND %2 {mecanico|v1.} "
                       "ORDER BY v1.codigo_mecanico, v1.nome_mecanico, v1.numero, v6.pk")
            .arg(mecanico, periodo),
        {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 20, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
         ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 14, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 55), ColunaRelatorio(QStringLiteral("Serviço"), QStringLiteral("servico"), 55),
         ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("valor_total"), 30, Alinhamento::Direita, d, true)});
    // An item counts only if it is not returned, reversed or cancelled; a null in any of these
    // flags is read as 'N', so rows where they were never filled in stay. The sale's total is
    // renamed total_venda to keep it apart from the item's valor_total, which is the one printed
    // and summed.
    VarianteDecl produtos = variante(
        QStringLiteral("tipo"), QStringLiteral("P"), {},
        QStringLiteral("SELECT v1.numero, v1.documento, v1.emissao, v1.codigo_cliente, v1.nome_cliente, v1.total AS total_venda, v1.codigo_vendedor, "
                       "v1.nome_vendedor, v1.codigo_mecanico, v1.nome_mecanico, %1, v2.codigo_produto, v2.nome_produto, v2.un, v2.valor_un, v2.qtd, "
                       "v2.valor_total FROM vendas1 v1 JOIN vendas2 v2 ON v1.numero = v2.numero WHERE %2 AND COALESCE(v2.devolvido, 'N') = 'N' "
                       "AND COALESCE(v2.estornado, 'N') = 'N' AND COALESCE(v2.cancelado, 'N') = 'N' AND v1.codigo_mecanico IS NOT NULL {mecanico|v1.} "
                       "ORDER BY v1.codigo_mecanico, v1.nome_mecanico, v1.numero, v2.pk")
            .arg(mecanico, periodo),
        {ColunaRelatorio(QStringLiteral("Número"), QStringLiteral("numero"), 18, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
         ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 18, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 60), ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 10),
         ColunaRelatorio(QStringLiteral("Valor UN"), QStringLiteral("valor_un"), 22, Alinhamento::Direita, d),
         ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 20, Alinhamento::Direita, QStringLiteral("#,##0.000"), true),
         ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("valor_total"), 28, Alinhamento::Direita, d, true)});
    // Index 6 is the QTD column, counting from 0. Its total needs the three decimals of its cells;
    // inserting a column before it means changing this index.
    produtos.colunas[6].mascaraTotal = QStringLiteral("#,##0.000");
    // Works through pointers to the locals, so it has to come before they are copied into
    // r.variantes. The group field is the alias "mecanico" made in the SQL, holding text such as
    // "7 - Ana".
    for (VarianteDecl* v : {&vendas, &servicos, &produtos}) {
        v->campoGrupo = QStringLiteral("mecanico");
        v->legendaGrupo = QStringLiteral("Mecânico: ");
        v->legendaTotais = QStringLiteral("TOTAL GERAL:");
    }
    servicos.mensagemSemRegistros = QStringLiteral("Nenhuma Venda com mecânico encontrada  nesse período!");
    produtos.mensagemSemRegistros = servicos.mensagemSemRegistros;
    r.variantes = {vendas, servicos, produtos};
    return r;
}

// Lists the orders of a period that no sale refers to. The single variant has no condition, so it
// does not depend on any filter.
Declaracao OsNaoVendidas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioO_S_Vendas");
    r.caption = QStringLiteral("Relatório De O.S Não Vendidas");
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    // an order is sold when a sale carries its code as the document; with no sale at all every
    // order of the period is unsold
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De O.S não Vendidas ");
    // NOT EXISTS also behaves when some sales have a null document; NOT IN over the same column
    // would then return no orders at all. The sale is not tested for being posted or for its date,
    // so one from outside the period also makes its order count as sold.
    v.consultas = {ConsultaDecl{QStringLiteral("os"),
                                QStringLiteral("SELECT os.codigo, os.nome_cliente, os.valor_nota, os.telefone FROM os "
                                               "WHERE os.emissao BETWEEN :De AND :Ate "
                                               "AND NOT EXISTS (SELECT 1 FROM vendas1 v1 WHERE v1.documento = os.codigo) ORDER BY os.codigo")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Número O.S"), QStringLiteral("codigo"), 25, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 90),
                 ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor_nota"), 30, Alinhamento::Direita, kDinheiroOficina),
                 ColunaRelatorio(QStringLiteral("Telefone "), QStringLiteral("telefone"), 40)};
    r.variantes = {v};
    return r;
}

// Calls each factory once and registers the result. The declarations are therefore built at this
// moment, and whatever depends on the later state of the program belongs in a hook like the one in
// Mecanicos.
void RegistrarDeclaracoesOficina()
{
    // Makes a second call return at once, so no report is registered twice.
    static bool feito = false;
    if (feito) return;
    feito = true;
    // A new workshop report has to be added to this list to be registered. The entries must all be
    // functions without arguments that return a Declaracao, since the list needs one common
    // pointer type.
    for (auto* fabrica : {&Mecanicos, &VendaMecanico, &OsNaoVendidas, &Servicos, &ServicosEfetuados, &OrdemServicoPorGrupo,
                          &OrdensServico}) relatorios::Declaracoes().registrar(fabrica());
}

}  // namespace relatorios_oficina
