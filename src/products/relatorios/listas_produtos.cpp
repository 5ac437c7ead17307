// The price list, the firearms maps, the products sold and the inventory register.
#include "declaracoes_produtos.h"
#include "fragmentos_produtos.h"

using relatorios::ColunaGrade;
using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_produtos {
namespace {

// The legend is read as UTF-8 because it may carry accents, while the field is a plain column name
// that must match the statement's output. Columns align left and stay out of the totals unless the
// flags say otherwise.
ColunaRelatorio colunaLista(const char* legenda, const char* campo, double mm, bool direita = false, const QString& mascara = {},
                            bool soma = false)
{
    return ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), mm,
                           direita ? Alinhamento::Direita : Alinhamento::Esquerda, mascara, soma);
}

}  // namespace

Declaracao ListaPrecoProdutos()
{
    const QString d = dinheiroProdutos();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioListaPrecoProdutos");
    r.caption = QStringLiteral("Relatório De Lista De Preço Produtos");
    r.periodo.tem = false;
    // The chosen text replaces {Ordem} at the end of the statement; the code as second key gives
    // products of the same name a fixed order.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("Ordem"), QStringLiteral("Ordem Por ?"),
                                          {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY codigo")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY nome, codigo")}})};
    VarianteDecl v;
    v.obs = QStringLiteral(" ");
    v.papel = report::Papel::a4();
    // A missing price prints as zero instead of an empty cell. The statement has no WHERE, so
    // inactive products are listed too.
    v.consultas = {ConsultaDecl{QStringLiteral("tabela"),
                                QStringLiteral("SELECT codigo, nome, un, COALESCE(preco_vista, 0) AS preco_vista, COALESCE(preco_prazo, 0) "
                                               "AS preco_prazo FROM produtos {Ordem}")}};
    // The widths add up to 184 mm, which leaves 26 mm of an upright A4 sheet's 210 for the
    // margins.
    v.colunas = {colunaLista("Código", "codigo", 22, true), colunaLista("Produto", "nome", 90), colunaLista("UN", "un", 12),
                 colunaLista("Preço Vista", "preco_vista", 30, true, d), colunaLista("Preço Prazo", "preco_prazo", 30, true, d)};
    r.variantes = {v};
    return r;
}

// One screen serves five reports. The value chosen in tipo_relatorio, "0" to "4", picks the
// variant through its `quando`, enables the matching order filter through `habilitadoEm`, and for
// the sales adds a condition. A new type therefore needs an option, an order list and a variant
// that carry the same value.
Declaracao MapaArmas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMapsArmas");
    r.caption = QStringLiteral("Relatório de Maps de Armas ");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // Only the sales statement has the {tipo_relatorio} mark and the alias rpl that these
    // conditions use. Types 1 and 2 split the sales by rpl.entregue, and type 3 adds nothing, so
    // it lists both kinds.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo_relatorio"), QStringLiteral("Tipo de Relatório"),
                                          {{QStringLiteral("Relatório de Estoque de Armas"), QStringLiteral("0"), {}},
                                           {QStringLiteral("Relatório de Vendas de Armas (Não Retiradas)"), QStringLiteral("1"),
                                            QStringLiteral(" AND rpl.entregue = FALSE ")},
                                           {QStringLiteral("Relatório de Vendas de Armas (Retiradas)"), QStringLiteral("2"),
                                            QStringLiteral(" AND rpl.entregue = TRUE ")},
                                           {QStringLiteral("Relatório de Vendas de Armas"), QStringLiteral("3"), {}},
                                           {QStringLiteral("Relatorio de Entrada de Armas"), QStringLiteral("4"), {}}})};
    // "Ordem Por ?": its items follow the report type; the rows keep their product's group (in code
    // order) and are ordered within it by the item chosen.
    const auto ordem = [&r](const char* nome, QStringList tipos, std::initializer_list<std::pair<const char*, const char*>> itens) {
        // The helper appends to r.filtros, so it may run only after the assignment above, which
        // replaces the whole list.
        std::vector<relatorios::OpcaoFiltro> opcoes;
        int i = 0;
        // An option's value is its position in the list, and its text starts with a comma because
        // it continues an ORDER BY that already has a first key. "Calibre" of the stock map
        // becomes value "3" and ", p.calibre", which gives ORDER BY p.codigo, p.calibre, pl.lote.
        // Reordering the items changes their values.
        for (const auto& [texto, coluna] : itens)
            opcoes.push_back({QString::fromUtf8(texto), QString::number(i++), QStringLiteral(", ") + QString::fromLatin1(coluna)});
        relatorios::FiltroDecl f = relatorios::filtroOpcoes(QString::fromLatin1(nome), QStringLiteral("Ordem Por ?"), std::move(opcoes));
        // Ties the filter to the report types it was built for, since its columns exist only in
        // their statements. The ORDER BY stays valid when nothing is inserted at the mark.
        f.habilitadoPor = QStringLiteral("tipo_relatorio");
        f.habilitadoEm = std::move(tipos);
        r.filtros.push_back(std::move(f));
    };
    // estoque has no prefix because it names the summed lot quantity of the SELECT, not the
    // product's own stock column.
    ordem("ordem_estoque", {QStringLiteral("0")},
          {{"Codigo", "p.codigo"}, {"Nome", "p.nome"}, {"Estoque", "estoque"}, {"Calibre", "p.calibre"}});
    // The three sales types run the same statement, so they share one order list and one mark.
    ordem("ordem_vendas", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
          {{"Emissão", "n1.emissao"}, {"Cliente", "n1.codigo_cliente"}, {"Produto", "n2.codigo_produto"}, {"Quantidade Vendida", "pl.qtd"}});
    ordem("ordem_entrada", {QStringLiteral("4")},
          {{"Data de Entrada", "e1.emissao"}, {"Codigo Produto", "e2.codigo_produto"}, {"Nome Produto", "e2.nome_produto"},
           {"Guia Trafego Entrada", "el.guia_trafego_entrada"}});
    // The stock map needs no period: its dates are filled with everything.
    r.periodo.vazioTudo = true;
    // Every statement below has to return these six names, whatever else it selects. With the
    // quantity and the guide the row is 212 mm wide, more than the 210 mm of an upright A4 sheet.
    const std::vector<ColunaRelatorio> comuns{colunaLista("Calibre", "calibre", 20), colunaLista("Fabrica", "fabrica", 25),
                                              colunaLista("Capacidade", "capacidade", 20, true), colunaLista("NºSerie", "lote", 30),
                                              colunaLista("Modelo", "modelo", 25), colunaLista("Marca", "marca", 30)};
    // Builds the variant of one type. The quantity and guide fields are passed in because the
    // statements name them differently: estoque, qtd_vendida or quantidade, and
    // guia_trafego_entrada, guia_trafego_saida or guia_de_entrada.
    const auto variante = [&](const char* tipo, const QString& titulo, const QString& sql, const char* legendaQtd, const char* campoQtd,
                              const char* campoGuia) {
        VarianteDecl v;
        v.quando = {{QStringLiteral("tipo_relatorio"), QString::fromLatin1(tipo)}};
        v.titulo = titulo;
        v.obs = QStringLiteral(" ");
        v.papel = report::Papel::a4(true);
        v.consultas = {ConsultaDecl{QStringLiteral("armas"), sql}};
        // Takes a copy of the common columns, so the two added below belong to this variant alone.
        v.colunas = comuns;
        // The last argument makes this the one totalled column, the figure that "Total:" refers
        // to.
        v.colunas.push_back(colunaLista(legendaQtd, campoQtd, 22, true, QStringLiteral("#,##0.00"), true));
        v.colunas.push_back(colunaLista("Guia de Trafego", campoGuia, 40));
        // Grouping relies on the rows of a product coming together, which is why every statement
        // orders by the product code before the chosen item.
        v.campoGrupo = QStringLiteral("produto");
        v.legendaGrupo = QString();
        v.legendaTotais = QStringLiteral("Total:");
        return v;
    };
    // Gives a row for each lot withdrawn on a note. Note, items and withdrawal are matched on
    // numero and loja together, and the lot on its key and product. A product without a brand
    // stays listed through the LEFT JOIN, but a sale without a withdrawal record does not appear.
    // Ordered by client, the clause reads n2.codigo_produto, n1.codigo_cliente, n1.emissao,
    // pl.lote.
    const QString vendas =
        QStringLiteral("SELECT n1.emissao, n1.codigo_cliente, n1.nome_cliente, n2.codigo_produto, n2.codigo_produto || ' - ' || p.nome AS "
                       "produto, pl.lote, rpl.guia_trafego_saida, m.nome AS marca, p.modelo, p.capacidade, p.fabrica, p.calibre, "
                       "pl.qtd AS qtd_vendida FROM nota1 n1 JOIN nota2 n2 ON n2.numero = n1.numero AND n2.loja = n1.loja "
                       "JOIN retirada_produto_lote rpl ON rpl.numero = n1.numero AND rpl.codigo_produto = n2.codigo_produto AND "
                       "rpl.loja = n1.loja JOIN produto_lote pl ON pl.pk = rpl.pk_lote AND pl.codigo_produto = rpl.codigo_produto "
                       "JOIN produtos p ON p.codigo = pl.codigo_produto LEFT JOIN marca m ON m.codigo = p.codigo_marca "
                       "WHERE n1.emissao BETWEEN :pDe AND :pAte {tipo_relatorio} ORDER BY n2.codigo_produto{ordem_vendas}, n1.emissao, pl.lote");
    // The stock map takes active products with stock and only lots that still hold a quantity. It
    // also groups by pl.fabricacao, which is not shown, so one lot with two such values prints two
    // rows. The sales variants differ only in type and title, as the condition comes from the
    // option. The entry map reads posted receipts only and takes the product's name from the
    // receipt's item instead of the registry.
    r.variantes = {
        variante("0", QStringLiteral("Relatório de Estoque de Armas"),
                 QStringLiteral("SELECT p.codigo, p.codigo || ' - ' || p.nome AS produto, SUM(pl.qtd) AS estoque, pl.lote, "
                                "pl.guia_trafego_entrada, m.nome AS marca, p.modelo, p.capacidade, p.calibre, p.fabrica FROM produtos p "
                                "JOIN produto_lote pl ON pl.codigo_produto = p.codigo LEFT JOIN marca m ON m.codigo = p.codigo_marca "
                                "WHERE p.estoque > 0 AND p.ativo = true AND pl.qtd > 0 GROUP BY p.codigo, p.nome, pl.fabricacao, m.nome, "
                                "p.modelo, p.capacidade, p.fabrica, p.calibre, pl.lote, pl.guia_trafego_entrada ORDER BY p.codigo{ordem_estoque}, pl.lote"),
                 "Estoque", "estoque", "guia_trafego_entrada"),
        variante("1", QStringLiteral("Relatório de Vendas de Armas (Não Retiradas)"), vendas, "Qtd Vendida", "qtd_vendida",
                 "guia_trafego_saida"),
        variante("2", QStringLiteral("Relatório de Vendas de Armas (Retiradas)"), vendas, "Qtd Vendida", "qtd_vendida",
                 "guia_trafego_saida"),
        variante("3", QStringLiteral("Relatório de Vendas de Armas"), vendas, "Qtd Vendida", "qtd_vendida", "guia_trafego_saida"),
        variante("4", QStringLiteral("Relatório de Entrada de Armas"),
                 QStringLiteral("SELECT e1.numero, e1.emissao AS data_de_entrada, e1.documento, e2.codigo_produto, e2.codigo_produto || "
                                "' - ' || e2.nome_produto AS produto, m.nome AS marca, p.modelo, p.capacidade, p.fabrica, p.calibre, "
                                "el.lote, el.qtd AS quantidade, el.guia_trafego_entrada AS guia_de_entrada FROM entrad1 e1 JOIN entrad2 e2 "
                                "ON e2.numero = e1.numero JOIN entrad_lote el ON el.numero = e1.numero AND el.codigo_produto = "
                                "e2.codigo_produto JOIN produtos p ON p.codigo = el.codigo_produto LEFT JOIN marca m ON m.codigo = "
                                "p.codigo_marca WHERE e1.lancado = 'S' AND e1.emissao BETWEEN :pDe AND :pAte ORDER BY e2.codigo_produto{ordem_entrada}, "
                                "e1.emissao, el.lote"),
                 "Quantidade", "quantidade", "guia_de_entrada")};
    return r;
}

// Sums the sold items by product, name, NCM and CFOP, so a product sold under two CFOPs in the
// period gives two rows, each with its own quantity and profit.
Declaracao ProdutosVendidos()
{
    const QString d = QStringLiteral("0.00;-0.00");
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosVendidos");
    r.caption = QStringLiteral("Relatório Produtos Vendidos");
    r.grade = true;
    r.tituloGrade = QStringLiteral("Relatório de Produtos Vendicos");
    r.periodo.mensagem = QStringLiteral("Período não selecionado!");
    // The statement uses :De and :Ate, so the period's parameters are renamed to match.
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    r.aguardar = true;
    // Each code filter has its own parameter, so several can apply at once; the group filter, for
    // instance, becomes " AND p.codigo_grupo = :gCod ". The order is made of two filters whose
    // texts are joined, as in " ORDER BY qtd_total" followed by " DESC". The Ordena texts
    // therefore keep a single key: with two, DESC would bind to the second alone.
    r.filtros = {
        codigoProdutos(QStringLiteral("codigo"), QStringLiteral("Produto"), QStringLiteral("produtos"), QStringLiteral("Pesquisa De Produtos "),
                       QStringLiteral(":pCod")),
        codigoProdutos(QStringLiteral("codigo_fornecedor"), QStringLiteral("Fornecedor"), QStringLiteral("fornecedores"),
                       QStringLiteral("Pesquisa De Fornecedores"), QStringLiteral(":fCod")),
        codigoProdutos(QStringLiteral("lista_grupo"), QStringLiteral("Grupo"), QStringLiteral("grupo"), QStringLiteral("Pesquisa De Grupo"),
                       QStringLiteral(":gCod")),
        codigoProdutos(QStringLiteral("lista_subgrupo"), QStringLiteral("Sub Grupo"), QStringLiteral("subgrupo"),
                       QStringLiteral("Pesquisa De Sub Grupo"), QStringLiteral(":sCod")),
        codigoProdutos(QStringLiteral("lista_marca"), QStringLiteral("Marca"), QStringLiteral("marca"), QStringLiteral("Pesquisa De Marca"),
                       QStringLiteral(":mCod")),
        relatorios::filtroOpcoes(QStringLiteral("Ordena"), QStringLiteral("Ordenar por"),
                                 {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY v2.codigo_produto")},
                                  {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY v2.nome_produto")},
                                  {QStringLiteral("QTD Venda"), QStringLiteral("Q"), QStringLiteral(" ORDER BY qtd_total")},
                                  {QStringLiteral("Valor Total"), QStringLiteral("V"), QStringLiteral(" ORDER BY valor_total")}}),
        relatorios::filtroOpcoes(QStringLiteral("Ordem"), QStringLiteral("Ordem"),
                                 {{QStringLiteral("Crescente"), QStringLiteral("A"), {}},
                                  {QStringLiteral("Descrescente"), QStringLiteral("D"), QStringLiteral(" DESC")}}),
        // The fiscal sales are posted ones of every fiscal mode (NFC-e too); the other sales are
        // posted orders whose items were not returned.
        relatorios::filtroOpcoes(QStringLiteral("GrupoCupom"), QStringLiteral("Listar Vendas por: "),
                                 {{QStringLiteral("Todos"), QStringLiteral("0"), QStringLiteral(" AND v1.lancado = 'S' ")},
                                  {QStringLiteral("Cupom Fiscal"), QStringLiteral("1"),
                                   QStringLiteral(" AND v1.xml_cancelado IS NULL AND v1.lancado = 'S' AND v1.np IN ('C', 'S', 'N') ")},
                                  {QStringLiteral("Cupom não Fiscal"), QStringLiteral("2"),
                                   QStringLiteral(" AND v1.lancado = 'S' AND v2.devolvido = 'N' AND v1.np = 'P' ")}})};
    // This is the cost now in the product registry, not the one stored with the sale. When it is
    // zero or missing the subselect gives null, and the cost and profit columns stay empty instead
    // of showing the whole sale as profit.
    const QString custo = QStringLiteral("(SELECT custo FROM produtos WHERE codigo = v2.codigo_produto AND custo > 0)");
    // COALESCE matters here: the sum of nothing but null discounts would be null and would wipe
    // out the sale value.
    const QString valor = QStringLiteral("(SUM(v2.valor_total) - SUM(COALESCE(v2.desconto, 0)))");
    VarianteDecl v;
    // %1 is the net value and %2 the unit cost. Items worth 100.00 with a discount of 10.00, 4
    // units at a cost of 15, give 90 net, 60 of cost, a profit of 30 and 50 percent. NULLIF turns
    // a zero cost into null, so the division cannot fail. The LEFT JOIN keeps items whose product
    // is no longer registered, until a group, subgroup, brand or supplier filter tests a column of
    // p.
    v.consultas = {ConsultaDecl{
        QStringLiteral("vendidos"),
        QStringLiteral("SELECT v2.codigo_produto, v2.nome_produto, v2.ncm, v2.cfop, SUM(v2.qtd) AS qtd_total, %1 AS valor_total, "
                       "%2 AS custo_un, %2 * SUM(v2.qtd) AS custo_total, ROUND(%1 - %2 * SUM(v2.qtd), 2) AS lucro, "
                       "ROUND((%1 - %2 * SUM(v2.qtd)) * 100 / NULLIF(%2 * SUM(v2.qtd), 0), 2) AS lucro_porcentagem, "
                       "(SELECT estoque FROM produtos WHERE codigo = v2.codigo_produto) AS estoque_atual "
                       "FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero LEFT JOIN produtos p ON p.codigo = v2.codigo_produto "
                       "WHERE v1.emissao BETWEEN :De AND :Ate AND COALESCE(v2.estornado, 'N') = 'N' AND v2.qtd > 0 AND "
                       "v2.custo_un > 0 {GrupoCupom} {lista_grupo|p.codigo_grupo} {lista_subgrupo|p.codigo_subgrupo} "
                       "{lista_marca|p.codigo_marca} {codigo_fornecedor|p.codigo_fornecedor} {codigo|v2.codigo_produto} "
                       "GROUP BY v2.codigo_produto, v2.nome_produto, v2.ncm, v2.cfop {Ordena}{Ordem}")
            .arg(valor, custo)}};
    // Values and quantities are totalled in the footer, but the profit percentage uses Media,
    // since a sum of percentages would mean nothing.
    v.grade = {ColunaGrade{QStringLiteral("Codigo"), QStringLiteral("codigo_produto"), {}, std::nullopt, {}, 22},
               ColunaGrade{QStringLiteral("Produto"), QStringLiteral("nome_produto"), {}, report::Agregado::Contagem,
                           QStringLiteral("QTD Produtos: ,0 ;-QTD Produtos: ,0"), 70},
               ColunaGrade{QStringLiteral("NCM"), QStringLiteral("ncm"), {}, std::nullopt, {}, 22},
               ColunaGrade{QStringLiteral("CFOP"), QStringLiteral("cfop"), {}, std::nullopt, {}, 15},
               ColunaGrade{QStringLiteral("QTD. Estoque"), QStringLiteral("estoque_atual"), {}, report::Agregado::Soma, QStringLiteral("0.00"), 25},
               ColunaGrade{QStringLiteral("QTD Vendida"), QStringLiteral("qtd_total"), {}, report::Agregado::Soma, QStringLiteral("0.00"), 25},
               ColunaGrade{QStringLiteral("Custo Total"), QStringLiteral("custo_total"), d, report::Agregado::Soma,
                           QStringLiteral("R$: ,0.00 ;-R$: ,0.00"), 28},
               ColunaGrade{QStringLiteral("Valor Total"), QStringLiteral("valor_total"), d, report::Agregado::Soma,
                           QStringLiteral("R$: ,0.00 ;-R$: ,0.00"), 28},
               ColunaGrade{QStringLiteral("Lucro"), QStringLiteral("lucro"), d, report::Agregado::Soma, QStringLiteral("R$: ,0.00 ;-R$: ,0.00"), 28},
               ColunaGrade{QStringLiteral("Lucro %"), QStringLiteral("lucro_porcentagem"), d, report::Agregado::Media,
                           QStringLiteral("Média: 0.00, % ;-Média: 0.00, %"), 25}};
    r.variantes = {v};
    return r;
}

// Has no period because it values the stock held at the moment it runs, for products with both
// stock and a registered cost above zero.
Declaracao RegistroInventario()
{
    const QString d = dinheiroProdutos();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioRegistrOinventario");
    r.caption = QStringLiteral("Registro de Inventário");
    r.periodo.tem = false;
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordem Por ?"),
                                          {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY codigo")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY nome, codigo")}})};
    // The average cost of the posted receipts only (a reversed or unposted one counts nothing).
    VarianteDecl v;
    v.obs = QStringLiteral(" ");
    v.papel = report::Papel::a4();
    // The average is weighted by quantity: receipts of 10 units for 50.00 and 30 for 210.00 give
    // 260 / 40 = 6.50, so a stock of 12 is worth 78.00. The CASE has no ELSE, so a product without
    // posted receipts, or with an average not above zero, yields null and falls back to p.custo.
    // The total is taken from the unrounded average: at 10 / 3, three units are worth 10.00, not 3
    // x 3.33 = 9.99. The inner query lets both columns use custo_base without repeating it.
    v.consultas = {ConsultaDecl{
        QStringLiteral("inventario"),
        QStringLiteral("SELECT codigo, nome, un, estoque, ROUND(custo_base, 2) AS custo_medio, ROUND(estoque * custo_base, 2) AS custo_total "
                       "FROM (SELECT p.codigo, p.nome, p.un, p.estoque, COALESCE((SELECT CASE WHEN SUM(e2.qtd) > 0 AND "
                       "SUM(e2.custo_total) / SUM(e2.qtd) > 0 THEN SUM(e2.custo_total) / SUM(e2.qtd) END FROM entrad2 e2 JOIN "
                       "entrad1 e1 ON e1.numero = e2.numero WHERE e2.codigo_produto = p.codigo AND e2.qtd > 0 AND e1.lancado = 'S'), "
                       "p.custo) AS custo_base FROM produtos p WHERE p.estoque > 0 AND p.custo > 0) t {ordem}")}};
    // Only the total cost is summed; stock in different units and average costs have no meaningful
    // total.
    v.colunas = {colunaLista("Código", "codigo", 22, true), colunaLista("Produto", "nome", 80), colunaLista("UN", "un", 12),
                 colunaLista("Estoque", "estoque", 25, true, d), colunaLista("Custo Médio", "custo_medio", 25, true, d),
                 colunaLista("Custo Total", "custo_total", 28, true, d, true)};
    v.legendaTotais = QStringLiteral("Total Estoque");
    r.variantes = {v};
    return r;
}

void RegistrarDeclaracoesProdutos()
{
    // The flag outlives the call, so a second call returns without adding the same declarations
    // again.
    static bool feito = false;
    if (feito) return;
    feito = true;
    // Each listed function runs once, and the declaration it builds goes to the registry. A new
    // report has to be added to this list as well as declared in the header, and must have the
    // same signature, because the loop takes all the pointers as one type.
    for (auto* fabrica : {&PosicaoEstoque, &ListaPrecoProdutos, &MapaArmas, &ProdutosVendidos, &RegistroInventario, &AlteracaoPrecoProdutos, &ExtratoProdutos,
                          &PosicaoVendas})
        relatorios::Declaracoes().registrar(fabrica());
}

}  // namespace relatorios_produtos
