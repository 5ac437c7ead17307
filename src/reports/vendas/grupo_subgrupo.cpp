// The products sold by product group and subgroup, with totals per subgroup, per group and in
// all, and the per-sale list of one group. One statement gives every group and subgroup pair of
// the posted items of the period (a pair whose items were all returned keeps its headings) with
// the products counted under it, so no work table is needed and two stations never meet. The
// value is gross (the line's value plus its discount); the profit is the line's value less the
// cost the item was sold at (`custo_un`), the discount taken off once; a product's cost is its
// cost in each sale to the cent, summed.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

#include "reports/planilha.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;
using report::Fonte;

namespace relatorios_vendas {

namespace {

// The items of the filters: the product alone when one is given, else the lists; the supplier.
QString itensGrupo(bool contados)
{
    // The text starts at FROM and ends inside an open WHERE, so a caller puts its select list
    // before it and a GROUP BY or a closing bracket after it. The braces hold the keys of four
    // filters declared in ProdutosVendidosGrupoSubgrupo; renaming a key there means renaming it
    // here. The inner join to produtos leaves out an item whose product has no record.
    return QStringLiteral("FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero JOIN produtos p ON p.codigo = v2.codigo_produto "
                          "WHERE v1.emissao BETWEEN :De AND :Ate ")
           + lancadaVenda() + (contados ? itemValido() : QString()) + QStringLiteral(" {codigo} {codigo_fornecedor} {lista_grupo} {lista_subgrupo} ");
}

// Both halves take the same filters through itensGrupo: t has the pairs, c the products counted
// under them. Filtering one half alone would print headings nobody asked for. The innermost query
// groups by sale as well as by product, which is what makes the rounding per sale: three sales of
// one unit at a cost of 0.333 give 0.33 + 0.33 + 0.33 = 0.99, where rounding the sum would give
// 1.00.
QString sqlGrupoSubgrupo()
{
    // IS NOT DISTINCT FROM lets a NULL group or subgroup find its products; with = it would match
    // none. For a line of 90.00 net, a discount of 10.00 and a cost of 60.00, valor_total is
    // 100.00 and lucro 30.00. The chosen order comes after group and subgroup, so it sorts
    // products inside a pair and cannot split one; the product code settles ties.
    return QStringLiteral("SELECT t.nome_grupo, t.nome_subgrupo, t.chave_subgrupo, c.codigo_produto, c.nome, c.un, c.qtd, c.custo, "
                          "c.valor_total, c.lucro FROM (SELECT DISTINCT p.grupo, p.subgrupo, COALESCE(p.grupo, '') AS nome_grupo, "
                          "COALESCE(p.subgrupo, '') AS nome_subgrupo, COALESCE(p.grupo, '') || ' / ' || COALESCE(p.subgrupo, '') AS chave_subgrupo ")
           + itensGrupo(false)
           + QStringLiteral(") t LEFT JOIN (SELECT s.grupo, s.subgrupo, s.codigo_produto, s.nome, s.un, SUM(s.qtd) AS qtd, SUM(s.custo) AS custo, "
                            "SUM(s.valor_total) AS valor_total, SUM(s.valor) - SUM(s.custo) AS lucro "
                            "FROM (SELECT p.grupo, p.subgrupo, v2.codigo_produto, p.nome, p.un, SUM(v2.qtd) AS qtd, "
                            "ROUND(SUM(v2.qtd * COALESCE(v2.custo_un, 0)), 2) AS custo, "
                            "SUM(COALESCE(v2.valor_total, 0) + COALESCE(v2.desconto, 0)) AS valor_total, SUM(COALESCE(v2.valor_total, 0)) AS valor ")
           + itensGrupo(true)
           + QStringLiteral("GROUP BY p.grupo, p.subgrupo, v2.codigo_produto, p.nome, p.un, v1.numero) s "
                            "GROUP BY s.grupo, s.subgrupo, s.codigo_produto, s.nome, s.un) c "
                            "ON c.grupo IS NOT DISTINCT FROM t.grupo AND c.subgrupo IS NOT DISTINCT FROM t.subgrupo "
                            "ORDER BY t.grupo IS NULL, t.grupo, t.subgrupo IS NULL, t.subgrupo {ordem}, c.codigo_produto");
}

// The groups, their subgroups and products on the standard page: the captions at each subgroup,
// its sums under it, the group's under the group, the whole at the end on a grey band.
std::unique_ptr<report::Relatorio> layoutGrupoSubgrupo(const relatorios::Execucao& e)
{
    using namespace report;
    // The bands `detalhe` and `totais` are fetched from this page by name further down and used at
    // once, so the standard page has to bring both.
    auto r = relatorios::paginaPadraoPropria(e);
    const QString d = dinheiroMascara();
    // One entry drives the caption, the value in the row and the three sums under it, so moving or
    // resizing a column here moves them together.
    struct Coluna {
        // Decoded as UTF-8 when printed, because a caption may carry accents; `campo` is plain
        // ASCII and also forms part of item names.
        const char* legenda;
        const char* campo;
        // In millimetres, with x counted from the left edge of the band.
        double x, largura;
    };
    // The columns touch and end at the 190 mm of the rules: 109 + 20 = 129, 129 + 20 = 149, 149 +
    // 20 = 169, 169 + 21 = 190. A wider column has to take its space from a neighbour.
    const std::vector<Coluna> numeros{{"QTD", "qtd", 109, 20}, {"Custo Total", "custo", 129, 20}, {"Valor Total", "valor_total", 149, 20},
                                      {"Lucro Líquido", "lucro", 169, 21}};
    // Places a rectangle at the very top of a band; `totais` needs an offset from the top and so
    // builds its rectangles directly.
    const auto ret = [](double x, double largura, double altura) { return QRectF(mm(x), 0, mm(largura), mm(altura)); };

    // The heading depends on rows of one group arriving together, which the statement's ORDER BY
    // provides.
    Banda& grupo = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("grupo_produto"), mm(8));
    grupo.campoGrupo = QStringLiteral("nome_grupo");
    Fonte titulo = Fonte::arial(14, true);
    titulo.sublinhado = true;
    grupo.campo(QStringLiteral("nome_grupo"), ret(0, 190, 7), QStringLiteral("nome_grupo"), titulo, Alinhamento::Centro);
    Banda& sub = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("subgrupo"), mm(6.5));
    // The joined key marks the break, not the subgroup's name: if one group ends and the next
    // begins with a subgroup of the same name, `A / X` and `B / X` still differ, while X alone
    // would not.
    sub.campoGrupo = QStringLiteral("chave_subgrupo");
    sub.campo(QStringLiteral("nome_subgrupo"), ret(0, 105, 5.5), QStringLiteral("nome_subgrupo"), Fonte::arial(11, true));
    // Captions take the x and width of the values below them, less 1 mm, so the right edges line
    // up and a figure keeps clear of the next column: QTD runs from 109 to 128 mm.
    for (const Coluna& c : numeros)
        sub.texto(QStringLiteral("legenda_%1").arg(QLatin1String(c.campo)), ret(c.x, c.largura - 1, 5.5), QString::fromUtf8(c.legenda),
                  Fonte::arial(8, true), Alinhamento::Direita);
    sub.linha(QStringLiteral("regra_subgrupo"), QPointF(0, mm(6)), QPointF(mm(190), mm(6)));

    // the detail of the standard page: a pair without counted products prints no row
    Banda* det = r->banda(QStringLiteral("detalhe"));
    det->altura = mm(4.5);
    // The text fields stop short of the first number: code from 0 to 19 mm, name from 20 to 98,
    // unit from 99 to 108, then QTD at 109.
    det->campo(QStringLiteral("codigo"), ret(0, 19, 4), QStringLiteral("codigo_produto"), Fonte::arial(8));
    det->campo(QStringLiteral("nome"), ret(20, 78, 4), QStringLiteral("nome"), Fonte::arial(8));
    det->campo(QStringLiteral("un"), ret(99, 9, 4), QStringLiteral("un"), Fonte::arial(8));
    // The product code is NULL just when the LEFT JOIN found no counted product for the pair,
    // since a counted item has matched a product by that code.
    det->antesImprimir = [](ContextoBanda& c) { return !c.campo(QStringLiteral("codigo_produto")).isNull(); };

    // Footers break on the same fields as their headings, and the subgroup's is added before the
    // group's, the reverse of the headings. `det` and `rodSub` are used again in the loop below
    // after another band was added, so they rely on adicionarBanda leaving existing bands where
    // they are.
    Banda& rodSub = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("rodape_subgrupo"), mm(6));
    rodSub.campoGrupo = QStringLiteral("chave_subgrupo");
    rodSub.texto(QStringLiteral("legenda_subgrupo"), ret(0, 100, 5), QStringLiteral("Total Geral Sub Grupo.:"), Fonte::arial(8, true));
    rodSub.linha(QStringLiteral("regra_rodape_subgrupo"), QPointF(0, mm(5.5)), QPointF(mm(190), mm(5.5)));
    Banda& rodGrupo = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("rodape_grupo_produto"), mm(7));
    rodGrupo.campoGrupo = QStringLiteral("nome_grupo");
    Fonte sublinhada = Fonte::arial(8, true);
    sublinhada.sublinhado = true;
    rodGrupo.texto(QStringLiteral("legenda_grupo"), ret(0, 100, 5), QStringLiteral("Total Geral Grupo.:"), sublinhada);
    Banda* tot = r->banda(QStringLiteral("totais"));
    tot->altura = mm(9);
    // The grey band covers 1 to 8 mm of the 9 mm height; the label (1.5 to 7.5) and the sums (2 to
    // 7) are placed inside it.
    tot->retangulo(QStringLiteral("faixa_totais"), QRectF(0, mm(1), mm(190), mm(7)), 0, QColor(220, 220, 220));
    Item& geral = tot->texto(QStringLiteral("legenda_totais"), QRectF(0, mm(1.5), mm(100), mm(6)), QStringLiteral("Total Geral.:"),
                             Fonte::arial(14, true));
    geral.cor = Qt::red;
    // Numbering starts at 3 because code, name and unit hold positions 0 to 2 in the variant's
    // column list. QTD becomes col3 and the profit col6.
    int i = 3;
    for (const Coluna& c : numeros) {
        const QString n = QStringLiteral("col%1").arg(i++);
        const QString campo = QString::fromLatin1(c.campo);
        det->campo(n, ret(c.x, c.largura - 1, 4), campo, Fonte::arial(8), Alinhamento::Direita, d);
        // All three sums name the row's own field, not the footer of the level below, so changing
        // one level leaves the others as they were. The prefixes keep the item names apart.
        rodSub.total(QStringLiteral("grupo_") + n, ret(c.x, c.largura - 1, 5), Agregado::Soma, campo, d, Fonte::arial(8, true));
        rodGrupo.total(QStringLiteral("grupoproduto_") + n, ret(c.x, c.largura - 1, 5), Agregado::Soma, campo, d, sublinhada);
        Item& t = tot->total(QStringLiteral("total_") + n, QRectF(mm(c.x), mm(2), mm(c.largura - 1), mm(5)), Agregado::Soma, campo, d,
                             Fonte::arial(8, true));
        // Raised over the grey rectangle, which covers the same area.
        t.z = 1;
    }
    return r;
}

}  // namespace

// Declares two ways to print and one spreadsheet. With `lucroVenda` marked, the per-sale list is
// meant; otherwise the group and subgroup layout. The spreadsheet has its own statement, so a
// change to which items count here has to be considered there too.
Declaracao ProdutosVendidosGrupoSubgrupo()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosVendidosPorGrupoSubGrupo");
    r.caption = QStringLiteral("Relatório Produtos Vendidos Por Grupo/SubGrupo");
    r.periodo.mensagem = QStringLiteral("Período não selecionado!");
    // The statements here write :De and :Ate, so the period's parameters are named to match.
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    relatorios::ConfigPesquisa produtos = relatorios::pesquisaDe(QStringLiteral("produtos"), QStringLiteral("Pesquisa De Produtos "));
    // Narrows the product search only. The report's statements do not test `ativo`, so past sales
    // of a product since made inactive still count.
    produtos.filtro = QStringLiteral("ativo = true");
    // a product given decides the group: the lists then count for nothing
    const QString semProduto = QStringLiteral("CAST(:wCod AS BIGINT) > 0 OR ");
    // Keys match the names in braces in the statement, and the `ordem` texts begin with a comma
    // because they continue an ORDER BY. The group and subgroup tests also use :wCod: with product
    // 15, `15 > 0` makes them true for any row, while 0 or NULL leaves the name comparison to
    // decide. So :wCod needs a binding even when no product is given. The supplier has no such
    // exception and narrows a given product too. The subselects turn codes into names because
    // produtos is compared by the group's name.
    r.filtros = {
        relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Produto"), produtos, QStringLiteral(" AND v2.codigo_produto = :wCod "),
                                 QStringLiteral(":wCod")),
        relatorios::filtroCodigo(QStringLiteral("codigo_fornecedor"), QStringLiteral("Fornecedor"),
                                 relatorios::pesquisaDe(QStringLiteral("fornecedores"), QStringLiteral("Pesquisa De Fornecedores")),
                                 QStringLiteral(" AND p.codigo_fornecedor = :wFor "), QStringLiteral(":wFor")),
        relatorios::filtroCodigo(QStringLiteral("lista_grupo"), QStringLiteral("Grupo"),
                                 relatorios::pesquisaDe(QStringLiteral("grupo"), QStringLiteral("Pesquisa De Grupos")),
                                 QStringLiteral(" AND (") + semProduto + QStringLiteral("p.grupo = (SELECT g.nome FROM grupo g WHERE g.codigo = :wGrupo)) "),
                                 QStringLiteral(":wGrupo")),
        relatorios::filtroCodigo(QStringLiteral("lista_subgrupo"), QStringLiteral("SubGrupo"),
                                 relatorios::pesquisaDe(QStringLiteral("subgrupo"), QStringLiteral("Pesquisa De SubGrupos")),
                                 QStringLiteral(" AND (") + semProduto
                                     + QStringLiteral("p.subgrupo = (SELECT s.nome FROM subgrupo s WHERE s.codigo = :wSub)) "),
                                 QStringLiteral(":wSub")),
        relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar por"),
                                 {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(", c.codigo_produto")},
                                  {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(", c.nome")},
                                  {QStringLiteral("QTD Vendida"), QStringLiteral("Q"), QStringLiteral(", c.qtd DESC")},
                                  {QStringLiteral("Valor Total"), QStringLiteral("V"), QStringLiteral(", c.valor_total DESC")}}),
        relatorios::filtroMarca(QStringLiteral("lucroVenda"), QStringLiteral("Lucro da Venda?"))};

    VarianteDecl grupos;
    grupos.titulo = QStringLiteral("Relatório De Produtos Vendidos Por Grupo/SubGrupo");
    grupos.consultas = {ConsultaDecl{QStringLiteral("grupos"), sqlGrupoSubgrupo()}};
    grupos.layoutProprio = &layoutGrupoSubgrupo;
    // the fields the layout names, for the statements' check
    const QString d = dinheiroMascara();
    // The last three have a width of 0: they feed breaks and headings and are not printed as
    // columns. A field newly used by layoutGrupoSubgrupo belongs both here and in the statement.
    grupos.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 19),
                      ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 79),
                      ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 10),
                      ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 20, Alinhamento::Direita, d, true),
                      ColunaRelatorio(QStringLiteral("Custo Total"), QStringLiteral("custo"), 20, Alinhamento::Direita, d, true),
                      ColunaRelatorio(QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 20, Alinhamento::Direita, d, true),
                      ColunaRelatorio(QStringLiteral("Lucro Líquido"), QStringLiteral("lucro"), 21, Alinhamento::Direita, d, true),
                      ColunaRelatorio(QStringLiteral("Grupo"), QStringLiteral("nome_grupo"), 0),
                      ColunaRelatorio(QStringLiteral("SubGrupo"), QStringLiteral("nome_subgrupo"), 0),
                      ColunaRelatorio(QStringLiteral("Chave"), QStringLiteral("chave_subgrupo"), 0)};

    // the items of one group, sale by sale, posted and counted; no group chosen lists nothing
    VarianteDecl porVenda;
    porVenda.quando = {{QStringLiteral("lucroVenda"), QStringLiteral("S")}};
    porVenda.titulo = QStringLiteral("Relatório Lucro de Vendas");
    // Of the filters, only the group reaches this statement; it has no place for product,
    // supplier, subgroup or order. The value comes from price and quantity and is then cast to two
    // decimals: 3 times 3.335 is 10.005, less a discount of 1.00 is 9.005, stored as 9.01. Sorting
    // by seller, sale and the item's pk keeps the items of one sale together.
    porVenda.consultas = {ConsultaDecl{
        QStringLiteral("vendas"),
        QStringLiteral("SELECT v1.numero, v1.emissao, v1.codigo_vendedor, v2.codigo_produto, v2.nome_produto, p.codigo_grupo, p.grupo, "
                       "v2.valor_un, v2.qtd, COALESCE(v2.desconto, 0) AS desconto, "
                       "CAST(COALESCE(v2.valor_un, 0) * COALESCE(v2.qtd, 0) - COALESCE(v2.desconto, 0) AS NUMERIC(14,2)) AS valor "
                       "FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero JOIN produtos p ON p.codigo = v2.codigo_produto "
                       "WHERE v1.emissao BETWEEN :De AND :Ate ")
            + lancadaVenda() + itemValido()
            + QStringLiteral(" AND p.grupo = (SELECT g.nome FROM grupo g WHERE g.codigo = :wGrupo) ORDER BY v1.codigo_vendedor, v1.numero, v2.pk")}};
    porVenda.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 20, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 70),
                        ColunaRelatorio(QStringLiteral("Cód. Vendedor"), QStringLiteral("codigo_vendedor"), 22, Alinhamento::Direita),
                        ColunaRelatorio(QStringLiteral("Valor Un"), QStringLiteral("valor_un"), 20, Alinhamento::Direita, d),
                        ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 18, Alinhamento::Direita, d),
                        ColunaRelatorio(QStringLiteral("Desconto"), QStringLiteral("desconto"), 20, Alinhamento::Direita, d),
                        ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("valor"), 20, Alinhamento::Direita, d, true)};
    // The variant with a condition comes before the one without, which would fit whether or not
    // `lucroVenda` is marked.
    r.variantes = {porVenda, grupos};
    r.textoPlanilhaPropria = QStringLiteral("GERAR NO EXCEL");
    r.arquivoPlanilhaPropria = QStringLiteral("RELATORIO_DE_VENDAS");
    r.planilhaPropria = &PlanilhaGrupoSubgrupo;
    return r;
}

// Returns a message when nothing was found, an empty string when no file was chosen, and otherwise
// what the saving returned. The file name is asked for only once there are rows, so a period
// without sales does not ask for one in vain.
QString PlanilhaGrupoSubgrupo(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo)
{
    // Every item of the posted sales of the period, returned ones too; the product, group and
    // subgroup chosen all count here, whether or not a product was given.
    relatorios::MontadorConsulta m;
    // Outer joins keep an item whose product or client has no record. The document is the CPF for
    // pessoa = 'F'; any other value, NULL included, takes the CNPJ.
    m.add(QStringLiteral("SELECT v1.numero, v2.codigo_produto, v2.nome_produto, p.grupo, p.subgrupo, v1.emissao, v1.nome_vendedor, "
                         "v1.nome_cliente, v2.valor_total AS total, CASE WHEN c.pessoa = 'F' THEN c.cpf ELSE c.cnpj END AS cpf_cnpj "
                         "FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero LEFT JOIN produtos p ON p.codigo = v2.codigo_produto "
                         "LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente WHERE v1.emissao BETWEEN :De AND :Ate")
              + lancadaVenda());
    // A date that cannot be read becomes a null QDate instead of ending the method here.
    m.bind(QStringLiteral(":De"), relatorios::lerData(v.de).value_or(QDate()));
    m.bind(QStringLiteral(":Ate"), relatorios::lerData(v.ate).value_or(QDate()));
    // Gives a filter's code, or nothing when the text is not a whole number: ` 12 ` gives 12,
    // while an empty field or `12a` fails the conversion and leaves that filter out of the
    // statement.
    const auto codigo = [&](const char* filtro) -> std::optional<qlonglong> {
        bool ok = false;
        const qlonglong c = v.valores.value(QString::fromLatin1(filtro)).trimmed().toLongLong(&ok);
        return ok ? std::optional<qlonglong>(c) : std::nullopt;
    };
    if (const auto c = codigo("codigo")) m.filtro(QStringLiteral(" AND v2.codigo_produto = :wCod "), QStringLiteral(":wCod"), *c);
    // Group and subgroup are columns of produtos, so choosing either also drops the items that the
    // outer join kept without a product record.
    if (const auto c = codigo("lista_grupo"))
        m.filtro(QStringLiteral(" AND p.grupo = (SELECT g.nome FROM grupo g WHERE g.codigo = :wGrupo) "), QStringLiteral(":wGrupo"), *c);
    if (const auto c = codigo("lista_subgrupo"))
        m.filtro(QStringLiteral(" AND p.subgrupo = (SELECT s.nome FROM subgrupo s WHERE s.codigo = :wSub) "), QStringLiteral(":wSub"), *c);
    const QString ordem = v.valores.value(QStringLiteral("ordem"));
    // `V` sorts by the sale's total, not the item's, from the lowest up, and v1.numero then keeps
    // the items of a sale together. `C`, `Q` and an empty choice fall to the last branch, by
    // product code. v2.pk fixes the order of items that are otherwise equal.
    m.add(ordem == QLatin1String("N")   ? QStringLiteral(" ORDER BY v2.nome_produto, v1.numero, v2.pk")
          : ordem == QLatin1String("V") ? QStringLiteral(" ORDER BY v1.total, v1.numero, v2.pk")
                                        : QStringLiteral(" ORDER BY v2.codigo_produto, v1.numero, v2.pk"));
    const auto linhas = m.ler(db);
    // A missing result and an empty one end with the same message.
    if (!linhas || linhas->quantidade() == 0) return QStringLiteral("Nenhum Registro encontrado no periodo Selecionado");
    const QString caminho = arquivo();
    if (caminho.isEmpty()) return {};
    relatorios::Planilha p(caminho, QStringLiteral("Relatório de Vendas"));
    relatorios::FormatoCelula cabecalho = relatorios::TituloPlanilhaEmitente(p, QStringLiteral("Relatório de Vendas"));
    cabecalho.fundo = QColor(255, 255, 0);
    // The position in this list is the column number in the sheet. The loop over the items writes
    // by counting, so an entry added or moved here needs the same change there.
    const std::vector<std::pair<const char*, double>> colunas{
        {"NÚMERO VENDA", 22}, {"CÓDIGO PRODUTO", 5}, {"DESCRIÇÃO PRODUTO", 5}, {"GRUPO", 5},      {"SUBGRUPO", 5},
        {"EMISSÃO", 16},      {"VENDEDOR", 45},      {"CLIENTE", 5},           {"CPF/CNPJ DO CLIENTE", 10}, {"VALOR", 16}};
    for (size_t c = 0; c < colunas.size(); ++c) {
        p.texto(5, int(c), QString::fromUtf8(colunas[c].first), cabecalho);
        p.largura(int(c), colunas[c].second);
    }
    relatorios::FormatoCelula data, dinheiro;
    data.formatoNumero = QStringLiteral("dd/mm/yyyy");
    dinheiro.formatoNumero = QStringLiteral("R$ #,##0.00_);(R$ #,##0.00)");
    for (int i = 0; i < linhas->quantidade(); ++i) {
        const auto campo = [&](const char* c) { return linhas->valor(i, QString::fromLatin1(c)); };
        // Headings are on row 5, so item 0 goes to row 6, right below them.
        const int l = 6 + i;
        // Cells are filled in the order of the headings: 0 to 4 text, 5 the date, 6 to 8 text, 9
        // the value.
        int coluna = 0;
        for (const char* c : {"numero", "codigo_produto", "nome_produto", "grupo", "subgrupo"})
            p.texto(l, coluna++, campo(c).toString().trimmed());
        const QDate emissao = campo("emissao").toDate();
        // Written as a number under a date format, so the sheet can sort and calculate with it. An
        // invalid date leaves the cell blank, and the count still moves on, or the seller would
        // slide into the date's column.
        if (emissao.isValid()) p.numero(l, coluna, relatorios::DiaPlanilha(emissao), data);
        ++coluna;
        for (const char* c : {"nome_vendedor", "nome_cliente", "cpf_cnpj"}) p.texto(l, coluna++, campo(c).toString().trimmed());
        relatorios::valorPlanilha(p, l, coluna, campo("total"), dinheiro, false);
    }
    return relatorios::salvarPlanilha(p, caminho);
}

}  // namespace relatorios_vendas
