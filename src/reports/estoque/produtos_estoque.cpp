// The product and stock reports: purchases of one supplier, product exits by invoice, the taxation of
// each product, lots and their validity, losses and the inventory of controlled medicines, invoice
// items by product group, products without stock, negative and not sold products. A supplier's
// subtotal is the lines' cost (quantity × unit cost); invoice items are this store's exits not
// cancelled, joined by number and store; a product's stock counts once per group.
#include "declaracoes_estoque.h"
#include "fragmentos_estoque.h"

#include <QSqlDatabase>

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_estoque {

namespace {

// No period line on the page.
const QString kSemPeriodoEstoque = QStringLiteral(" ");

// The product filter shared by reports whose queries name the product differently: p.codigo in
// one, pl.codigo_produto in another. The caller passes the whole condition, starting with AND and
// using :nCod, the placeholder set here.
relatorios::FiltroDecl produtoEstoque(const QString& nomeSql)
{
    return relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Produto"),
                                    relatorios::pesquisaDe(QStringLiteral("produtos"), QStringLiteral("Pesquisa De Produtos")), nomeSql,
                                    QStringLiteral(":nCod"));
}

// The number of rows listed, whole ("Total de Produtos ...: 12").
void contarProdutosEstoque(relatorios::Execucao& e, QSqlDatabase)
{
    // No result set, or a null first one, counts as 0 rather than being dereferenced. Only the
    // first result set is counted.
    const int n = e.dados.empty() || !e.dados.front() ? 0 : e.dados.front()->quantidade();
    // "Ptotal" is the key the footer lines of ProdutosNegativos() refer to; rename both together.
    e.parametros[QStringLiteral("Ptotal")] = QString::number(n);
}

}  // namespace

// Lists the entry lines of one supplier with a total of their cost. Names and units come from the
// entry itself, without a join to the product table, so a line does not depend on the product
// still being there or active.
Declaracao ProdutosFornecedor()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosFornecedor");
    r.caption = QStringLiteral("Relatório de Produtos por Fornecedor");
    // Both ends of the period start without a default date.
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The filter's SQL is left empty because the query itself holds the condition on :nCod. There
    // is no marker that could drop out, so the report needs a supplier; the message below covers
    // an empty field.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Código"),
                                          relatorios::pesquisaDe(QStringLiteral("fornecedores"), QStringLiteral("Pesquisa De ")), {},
                                          QStringLiteral(":nCod"))};
    r.filtros.front().mensagemVazio = QStringLiteral("Codigo não informado !");
    r.filtros.front().antesDoPeriodo = true;
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Produtos Por Fornecedor");
    v.papel = report::Papel::carta();
    // The cost is rounded on each line and the total adds the rounded values, so the page adds up.
    // With 3 × 1.338 = 4.014 a line shows 4.01, and three such lines give 12.03, where rounding at
    // the end would give 12.04. The period is tested on data_atual_entrada, not on the issue date
    // used by the purchase report.
    v.consultas = {ConsultaDecl{
        QStringLiteral("produtos"),
        QStringLiteral("SELECT e1.data_atual_entrada, e1.codigo_fornecedor, e1.nome_fornecedor, "
                       "CAST(e1.codigo_fornecedor AS TEXT) || ' - ' || COALESCE(e1.nome_fornecedor, '') AS fornecedor, "
                       "e2.codigo_produto, e2.nome_produto, e2.un, e2.qtd, e2.custo_un, ROUND(e2.qtd * e2.custo_un, 2) AS custo_linha "
                       "FROM entrad1 e1 JOIN entrad2 e2 ON e2.numero = e1.numero "
                       "WHERE e1.codigo_fornecedor = :nCod AND e1.data_atual_entrada BETWEEN :pDe AND :pAte "
                       "ORDER BY e1.codigo_fornecedor, e1.data_atual_entrada, e2.numero, e2.pk")}};
    // The text shown joins code and name; the sort by supplier code and then by date sets the
    // order inside it.
    v.campoGrupo = QStringLiteral("fornecedor");
    v.legendaGrupo = QStringLiteral("Codigo / Nome: ");
    // The last argument of the "Total" column puts it in the totals; quantity and unit cost are
    // shown per line only.
    v.colunas = {ColunaRelatorio(QStringLiteral("Codigo Produto"), QStringLiteral("codigo_produto"), 28, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome Produto"), QStringLiteral("nome_produto"), 80),
                 ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 12),
                 ColunaRelatorio(QStringLiteral("Quantidade"), QStringLiteral("qtd"), 25, Alinhamento::Direita, quantidadeEstoque()),
                 ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo_un"), 25, Alinhamento::Direita, dinheiroEstoque()),
                 ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("custo_linha"), 28, Alinhamento::Direita, dinheiroEstoque(), true)};
    v.legendaTotais = QStringLiteral("Sub Total: ");
    r.variantes = {v};
    return r;
}

// Adds up the quantities that left by invoice, one row per product, name and unit.
Declaracao SaidaProdutosNota()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioSaidaProdutosNota");
    r.caption = QStringLiteral("Relatório de Saída de Produtos / Notas");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // Goes together with notasSaidaLoja() in the query, as in ProdutosNota(); keep the two calls
    // paired.
    lojaDoEmitente(r);
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Saída de Produtos / notas Fiscais");
    v.papel = report::Papel::carta();
    // notasSaidaLoja() supplies FROM, joins and WHERE, so the text after it has to start with AND.
    // The unit is part of the grouping: 10 UN and 2 CX of one product give two rows, since amounts
    // in different units cannot be merged. A changed product name also starts a row of its own.
    v.consultas = {ConsultaDecl{QStringLiteral("saidas"),
                                QStringLiteral("SELECT n2.codigo_produto, n2.nome_produto, SUM(n2.qtd) AS qtd, n2.un") + notasSaidaLoja()
                                    + QStringLiteral(" AND n1.emissao BETWEEN :pDe AND :pAte GROUP BY n2.codigo_produto, n2.nome_produto, n2.un "
                                                     "ORDER BY n2.codigo_produto, n2.nome_produto, n2.un")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Código Produto"), QStringLiteral("codigo_produto"), 30, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome Produto"), QStringLiteral("nome_produto"), 100),
                 ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 15),
                 ColunaRelatorio(QStringLiteral("Quantidade Total"), QStringLiteral("qtd"), 40, Alinhamento::Direita, quantidadeEstoque(), true)};
    // back() is the quantity column, so this has to follow the column list and the quantity must
    // stay last. The total then uses the same mask as the rows.
    v.colunas.back().mascaraTotal = quantidadeEstoque();
    r.variantes = {v};
    return r;
}

// Shows the tax profile of each product, read from one of two profile columns. The layout is built
// once in "base" and copied per profile, where the condition and the query are added.
Declaracao TributacaoProdutos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioTributacaoProdutos");
    r.caption = QStringLiteral("Relatório de Tributação dos Produtos");
    r.periodo.tem = false;
    // The order matters below: front() is taken as the product and back() as the mark for active
    // products. A filter added at either end would receive the wrong settings.
    r.filtros = {produtoEstoque(QStringLiteral(" AND p.codigo = :nCod ")),
                 relatorios::filtroOpcoes(QStringLiteral("perfil"), QStringLiteral("Escolha uma Opção "),
                                          {{QStringLiteral("Perfil NFE"), QStringLiteral("N"), {}},
                                           {QStringLiteral("Perfil SAT"), QStringLiteral("S"), {}}}),
                 relatorios::filtroMarca(QStringLiteral("ativos"), QStringLiteral("Apenas os Produtos Ativos"),
                                         QStringLiteral(" AND p.ativo = true "))};
    // Restricts what the search offers. The query is restricted by the "ativos" mark instead, so
    // an inactive product's code can still be typed and listed.
    r.filtros.front().pesquisa.filtro = QStringLiteral("ativo = true");
    r.filtros.front().dica = QStringLiteral("TECLE F6 PARA PESQUISAR!");
    // a product chosen is listed whatever the mark says
    r.filtros.back().excluidoPor = r.filtros.front().nome;
    // Whatever both profiles share has to be set before the loop copies this variant.
    VarianteDecl base;
    base.titulo = QStringLiteral("RELATÓRIO DE TRIBUTAÇÃO DOS PRODUTOS");
    // The issuer's address is put together from parameters at print time; the names inside the
    // braces must match the parameter names.
    base.obs = QStringLiteral("{param:emitente_logradouro},{param:emitente_numero}, {param:emitente_bairro} - CEP:  {param:emitente_cep} "
                              "{param:emitente_cidade}/{param:emitente_uf}");
    base.papel = report::Papel::a4(true);
    // Shared by both profiles, so the field names are those given by the aliases in the query,
    // such as reducao_icms for c.reducao.
    base.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 20, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Nome Produto"), QStringLiteral("nome"), 55),
                    ColunaRelatorio(QStringLiteral("CFOP"), QStringLiteral("cfop"), 12),
                    ColunaRelatorio(QStringLiteral("NCM"), QStringLiteral("ncm"), 16),
                    ColunaRelatorio(QStringLiteral("CEST"), QStringLiteral("cest"), 16),
                    ColunaRelatorio(QStringLiteral("ICMS"), QStringLiteral("icms"), 12, Alinhamento::Direita, dinheiroEstoque()),
                    ColunaRelatorio(QStringLiteral("DESCRIÇÃO ICMS"), QStringLiteral("descricao_icms"), 40),
                    ColunaRelatorio(QStringLiteral("PIS"), QStringLiteral("pis"), 12, Alinhamento::Direita, dinheiroEstoque()),
                    ColunaRelatorio(QStringLiteral("COFINS"), QStringLiteral("cofins"), 14, Alinhamento::Direita, dinheiroEstoque()),
                    ColunaRelatorio(QStringLiteral("REDUÇÃO ICMS"), QStringLiteral("reducao_icms"), 22, Alinhamento::Direita, dinheiroEstoque()),
                    ColunaRelatorio(QStringLiteral("ALIQUOTA DE SUBUSTITUIÇÃO"), QStringLiteral("aliquota_substituicao"), 30,
                                    Alinhamento::Direita, dinheiroEstoque()),
                    ColunaRelatorio(QStringLiteral("REDUÇÃO DE SUBSTITUIÇÃO DO ICMS"), QStringLiteral("reducao_subst_icms"), 30,
                                    Alinhamento::Direita, dinheiroEstoque())};
    // Pairs each option value with the product column that points to its profile: "N" joins
    // through codigo_perfil_fiscal, "S" through codigo_perfil_fiscal_sat.
    for (const auto& [valor, coluna] : std::vector<std::pair<const char*, const char*>>{{"N", "codigo_perfil_fiscal"},
                                                                                         {"S", "codigo_perfil_fiscal_sat"}}) {
        VarianteDecl v = base;
        v.quando = {{QStringLiteral("perfil"), QString::fromLatin1(valor)}};
        // A column name cannot be bound, so %1 takes it as text from the fixed pairs above. The
        // inner join leaves out products without a profile in that column, so a product may appear
        // under one option and not under the other. WHERE TRUE lets both markers, which begin with
        // AND, be present or absent in any combination.
        v.consultas = {ConsultaDecl{
            QStringLiteral("tributacao"),
            QStringLiteral("SELECT p.codigo, p.nome, p.cest, p.ncm, c.cfop, c.descricao_icms, c.descricao_pis, c.descricao_cofins, "
                           "c.descricao_ipi, c.icms, c.pis, c.cofins, c.reducao AS reducao_icms, c.icms_subst AS aliquota_substituicao, "
                           "c.porc_subst AS reducao_subst_icms FROM produtos p JOIN configuracao_cfop c ON c.codigo = p.%1 "
                           "WHERE TRUE {codigo} {ativos} ORDER BY p.nome, p.codigo")
                .arg(QString::fromLatin1(coluna))}};
        r.variantes.push_back(v);
    }
    return r;
}

// Lists the lots under their product, ordered by validity, so the lot that expires first comes
// first.
Declaracao ProdutoLoteValidade()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutoLoteValidade");
    r.caption = QStringLiteral("Relatório Produtos Lote Validade");
    r.periodo.tem = false;
    // The condition names pl, the lot table's alias in the query below.
    r.filtros = {produtoEstoque(QStringLiteral(" AND pl.codigo_produto = :nCod "))};
    r.filtros.front().pesquisa.filtro = QStringLiteral("ativo = true");
    // The query compares the validity with :pHoje. If today is the 10th, a lot valid until the
    // 10th reads 'VENCIDO' and one valid until the 11th has an empty text. A lot without a
    // validity date falls to the ELSE and is not marked, because a comparison with NULL is not
    // true.
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Produtos Lote Validade");
    v.obs = kSemPeriodoEstoque;
    // a lot expiring today or before is marked
    v.consultas = {ConsultaDecl{
        QStringLiteral("lotes"),
        QStringLiteral("SELECT pl.pk, pl.codigo_produto, CAST(pl.codigo_produto AS TEXT) || ' - ' || COALESCE(p.nome, '') AS produto, "
                       "pl.lote, pl.fabricacao, pl.validade, pl.qtd, p.nome, "
                       "CASE WHEN pl.validade <= CAST(:pHoje AS DATE) THEN 'VENCIDO' ELSE '' END AS vencido "
                       "FROM produto_lote pl JOIN produtos p ON p.codigo = pl.codigo_produto WHERE TRUE {codigo} "
                       "ORDER BY pl.codigo_produto, pl.validade, pl.pk")}};
    // The group text starts with the product code, which is also the first sort key, so the lots
    // of one product stay together.
    v.campoGrupo = QStringLiteral("produto");
    // Validity and manufacture have to stay at positions 1 and 2, because the red marking below
    // picks them by index.
    v.colunas = {ColunaRelatorio(QStringLiteral("Lote"), QStringLiteral("lote"), 40),
                 ColunaRelatorio(QStringLiteral("Validade"), QStringLiteral("validade"), 30),
                 ColunaRelatorio(QStringLiteral("Fabricação"), QStringLiteral("fabricacao"), 30),
                 ColunaRelatorio(QStringLiteral("Quantidade"), QStringLiteral("qtd"), 30, Alinhamento::Direita, dinheiroEstoque()),
                 ColunaRelatorio(QStringLiteral("Situação"), QStringLiteral("vencido"), 30)};
    // the dates of an expired lot in red
    v.colunas[1].campoVermelho = v.colunas[2].campoVermelho = QStringLiteral("vencido");
    r.variantes = {v};
    return r;
}

// Lists the losses of a period with their reason and the total quantity lost.
Declaracao PeriodoPerdas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPeriodoPerdas");
    r.caption = QStringLiteral("Relatório Perdas");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The name comes from a subquery with LIMIT 1, not from a join, because an nrm may occur in
    // several inventory rows. With three such rows a join would print a loss of 5 three times and
    // total 15. The lowest pk decides which description is used. The EXISTS leaves out losses
    // whose nrm is not in the inventory, and only entries with lancado = 'S' are taken.
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Perdas");
    v.papel = report::Papel::carta();
    // one line per loss, the medicine's name from the inventory
    v.consultas = {ConsultaDecl{
        QStringLiteral("perdas"),
        QStringLiteral("SELECT p.lancamento, p.data_perda, p.nrm, p.lote, p.qtd, p.un, t.perda, "
                       "(SELECT i.descricao FROM inventario i WHERE i.nrm = p.nrm ORDER BY i.pk LIMIT 1) AS descricao "
                       "FROM perdas p JOIN tipo_perda t ON t.codigo = p.motivo_perda "
                       "WHERE p.data_perda BETWEEN :pDe AND :pAte AND p.lancado = 'S' AND EXISTS (SELECT 1 FROM inventario i WHERE i.nrm = p.nrm) "
                       "ORDER BY p.lancamento, p.data_perda, t.perda")}};
    // The quantity alone is flagged for the total, which gets the caption set below.
    v.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 20, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data_perda"), 20),
                 ColunaRelatorio(QStringLiteral("Nº Reg Med."), QStringLiteral("nrm"), 25),
                 ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("descricao"), 50),
                 ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 10),
                 ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 18, Alinhamento::Direita, dinheiroEstoque(), true),
                 ColunaRelatorio(QStringLiteral("Lote"), QStringLiteral("lote"), 20),
                 ColunaRelatorio(QStringLiteral("Motivo"), QStringLiteral("perda"), 37)};
    v.legendaTotais = QStringLiteral("QTD Total Perdida:");
    r.variantes = {v};
    return r;
}

// Groups the items that left by invoice under their product group, one row per product, with
// stock, cost and value totals.
Declaracao ProdutosNota()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosNota");
    r.caption = QStringLiteral("Relatório de Produtos NFe");
    r.periodo.mensagem = QStringLiteral("Informe a Data");
    lojaDoEmitente(r);
    // The condition uses the alias p, which exists in the query only through the join inserted by
    // replace() below.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("grupo"), QStringLiteral("Grupo"),
                                          relatorios::pesquisaDe(QStringLiteral("grupo"), QStringLiteral("Pesquisa De Grupos")),
                                          QStringLiteral(" AND p.codigo_grupo = :wGRUPO "), QStringLiteral(":wGRUPO"))};
    // The product join is slipped in front of the WHERE of notasSaidaLoja() by text replacement.
    // That fragment must hold " WHERE " once, in capitals and with both spaces: without a match
    // the alias p would be undefined, with two the join would be added twice.
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Produtos Por Grupo");
    v.obs = kSemPeriodoEstoque;
    v.papel = report::Papel::a4(true);
    // The stock is a grouping key, not a sum: a product with 8 in stock and three invoice lines
    // under one name shows 8, not 24. "Custo" is the cost in the product record, while "Custo
    // Total" adds the cost stored on each item. With 2 sold at 10 and 1 at 12 the total is 32,
    // even if the record now says 12, so it need not equal cost times quantity.
    v.mensagemSemRegistros = QStringLiteral("Nenhum Registro encontrado!");
    // one line per product of the group: its stock once, the costs and values of its exits
    v.consultas = {ConsultaDecl{
        QStringLiteral("itens"),
        QStringLiteral("SELECT p.codigo_grupo, CASE WHEN p.grupo IS NULL THEN 'SEM GRUPO' ELSE p.grupo END AS grupo, "
                       "CAST(p.codigo_grupo AS TEXT) || ' - ' || CASE WHEN p.grupo IS NULL THEN 'SEM GRUPO' ELSE p.grupo END AS nome_grupo, "
                       "n2.codigo_produto, n2.nome_produto, CAST(p.codigo_subgrupo AS TEXT) || ' - ' || COALESCE(p.subgrupo, '') AS subgrupo, "
                       "p.custo AS custo_un, COALESCE(p.estoque, 0) AS estoque, SUM(n2.custo_un * n2.qtd) AS custo_total, "
                       "SUM(n2.valor_total) AS valor_total")
            + notasSaidaLoja().replace(QLatin1String(" WHERE "), QLatin1String(" JOIN produtos p ON p.codigo = n2.codigo_produto WHERE "))
            + QStringLiteral(" {grupo} AND n1.emissao BETWEEN :pDe AND :pAte "
                             "GROUP BY p.codigo_grupo, p.grupo, n2.codigo_produto, n2.nome_produto, p.codigo_subgrupo, p.subgrupo, p.custo, p.estoque "
                             "ORDER BY grupo, p.codigo_grupo, n2.codigo_produto, n2.nome_produto")}};
    // The field joins group code and name, so two groups with the same name stay apart; the sort
    // by name and then by code keeps each one in a single block.
    v.campoGrupo = QStringLiteral("nome_grupo");
    v.legendaGrupo = QStringLiteral("Grupo ");
    // Stock, total cost and total value are flagged for totals. The unit cost is not, since a sum
    // of unit costs has no meaning.
    v.colunas = {ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("codigo_produto"), 25, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome_produto"), 80),
                 ColunaRelatorio(QStringLiteral("Subgrupo"), QStringLiteral("subgrupo"), 50),
                 ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo_un"), 25, Alinhamento::Direita, dinheiroEstoque()),
                 ColunaRelatorio(QStringLiteral("Estoque"), QStringLiteral("estoque"), 30, Alinhamento::Direita, dinheiroEstoque(), true),
                 ColunaRelatorio(QStringLiteral("Custo Total"), QStringLiteral("custo_total"), 35, Alinhamento::Direita, dinheiroEstoque(), true),
                 ColunaRelatorio(QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 35, Alinhamento::Direita, dinheiroEstoque(), true)};
    v.legendaTotais = QStringLiteral("TOTAL GERAL ....:");
    r.variantes = {v};
    return r;
}

// The current inventory, without a period. The class name comes from the caller, so the same
// declaration can be registered under more than one name.
Declaracao PosicaoInventario(const QString& classe)
{
    Declaracao r;
    r.classe = classe;
    r.caption = QStringLiteral("Relatório de Inventario");
    r.periodo.tem = false;
    // The inventory is searched by bar code and description instead of the default columns, and
    // the chosen bar code is what the condition compares. The query reads a single table, so the
    // condition needs no alias.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Código"),
                                          relatorios::pesquisaDe(QStringLiteral("inventario"), QStringLiteral("Pesquisa De Inventario"),
                                                                 QStringLiteral("codigo_barra"), QStringLiteral("descricao"),
                                                                 {QStringLiteral("Código"), QStringLiteral("Descrição")}),
                                          QStringLiteral(" AND codigo_barra = :nCod "), QStringLiteral(":nCod"))};
    // The code here is a bar code, so the field takes 14 digits.
    r.filtros.front().digitos = 14;
    VarianteDecl v;
    v.titulo = QStringLiteral("Posição Atual Inventário");
    v.obs = kSemPeriodoEstoque;
    v.papel = report::Papel::carta();
    // Rows with a zero, negative or NULL quantity are left out. COALESCE protects the name:
    // joining a NULL presentation would make the whole text NULL, whereas now it reads "NAME - ".
    // Equal descriptions are ordered by pk, so the sequence is stable from run to run.
    v.consultas = {ConsultaDecl{
        QStringLiteral("inventario"),
        QStringLiteral("SELECT descricao || ' - ' || COALESCE(apresentacao, '') AS medicamento, codigo_barra, nrm, lote, quantidade, validade "
                       "FROM inventario WHERE quantidade > 0 {codigo} ORDER BY descricao, pk")}};
    // No column is flagged for totals, as the quantities belong to different medicines.
    v.colunas = {ColunaRelatorio(QStringLiteral("Medicamento"), QStringLiteral("medicamento"), 70),
                 ColunaRelatorio(QStringLiteral("Cod de Barras"), QStringLiteral("codigo_barra"), 30),
                 ColunaRelatorio(QStringLiteral("Reg Min Saúde"), QStringLiteral("nrm"), 28),
                 ColunaRelatorio(QStringLiteral("Lote"), QStringLiteral("lote"), 25),
                 ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("quantidade"), 18, Alinhamento::Direita, dinheiroEstoque()),
                 ColunaRelatorio(QStringLiteral("Validade"), QStringLiteral("validade"), 22)};
    r.variantes = {v};
    return r;
}

// Lists the products whose stock is zero or below, in the order chosen by the user.
Declaracao ProdutosSemEstoque()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosSemEstoque");
    r.caption = QStringLiteral("Relatório De Produtos Sem Estoque");
    r.periodo.tem = false;
    // Each option carries a complete ORDER BY clause, which takes the place of {ordem}; the query
    // has none of its own. Products with equal names fall back to the code, so their order is
    // fixed.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordem Por ?"),
                                          {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY codigo ")},
                                           {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY nome, codigo ")}})};
    VarianteDecl v;
    v.obs = kSemPeriodoEstoque;
    // A NULL stock counts as 0 in both the condition and the column: stocks of -3, 0 and NULL are
    // listed as -3, 0 and 0, while 1 is left out. There is no condition on "ativo", so inactive
    // products appear too.
    v.consultas = {ConsultaDecl{QStringLiteral("produtos"),
                                QStringLiteral("SELECT codigo, nome, un, COALESCE(estoque, 0) AS estoque FROM produtos "
                                               "WHERE COALESCE(estoque, 0) <= 0 {ordem}")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 30, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome"), 110),
                 ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 20),
                 ColunaRelatorio(QStringLiteral("Estoque"), QStringLiteral("estoque"), 40, Alinhamento::Direita, quantidadeEstoque())};
    r.variantes = {v};
    return r;
}

// Two reports in one form, each with two variants: products below zero or below a typed quantity,
// and products not sold with or without an entry. Variants that share a layout are made by copying
// one before its condition and query are set.
Declaracao ProdutosNegativos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosNegativos");
    r.caption = QStringLiteral("Relatório Produtos");
    // The quantity is reached by its index 2 below, so a filter inserted before it would shift
    // those settings to another field.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("relatorio"), QStringLiteral("Relatório"),
                                          {{QStringLiteral("Relatório de Produtos Negativos"), QStringLiteral("N"), {}},
                                           {QStringLiteral("Relatório de Produtos não Vendidos por Periodo"), QStringLiteral("V"), {}}}),
                 relatorios::filtroMarca(QStringLiteral("digitar"), QStringLiteral("Digitar Valor")),
                 relatorios::filtroInteiro(QStringLiteral("qtd"), QStringLiteral("Informe a Quantidade de estoque: "), {}, QStringLiteral(":Pqtd")),
                 relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                          {{QStringLiteral("Com Entrada"), QStringLiteral("C"), {}},
                                           {QStringLiteral("Sem Entrada"), QStringLiteral("S"), {}}})};
    // The quantity can be entered only while "digitar" is marked, the same mark that selects the
    // variant using :Pqtd.
    r.filtros[2].habilitadoPor = QStringLiteral("digitar");
    r.filtros[2].mensagemVazio = QStringLiteral("Digite Algum Valor!");
    // Runs for each of the variants and fills the "Ptotal" that both footers print.
    r.depoisConsultar = &contarProdutosEstoque;
    VarianteDecl negativos;
    negativos.titulo = QStringLiteral("Relatório De Pordutos  negativos");
    negativos.obs = kSemPeriodoEstoque;
    negativos.papel = report::Papel::a4(true);
    negativos.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 28, Alinhamento::Direita),
                         ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 100),
                         ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 14),
                         ColunaRelatorio(QStringLiteral("Marca"), QStringLiteral("nome_marca"), 50),
                         ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo"), 28, Alinhamento::Direita, dinheiroEstoque()),
                         ColunaRelatorio(QStringLiteral("Est. Min."), QStringLiteral("estoque_min"), 28, Alinhamento::Direita, quantidadeEstoque()),
                         ColunaRelatorio(QStringLiteral("Est. Atual"), QStringLiteral("estoque"), 28, Alinhamento::Direita, quantidadeEstoque())};
    negativos.linhasRodape = {{QStringLiteral("Total de Produtos Negativos:"), QStringLiteral("Ptotal")}};
    // Both negative stock queries start from this text, so they always return the fields the
    // shared columns need.
    const QString produtos = QStringLiteral("SELECT codigo, nome, un, custo, codigo_marca, nome_marca, estoque_min, estoque FROM produtos ");
    // Copied here, with title, columns and footer in place but no condition or query; later
    // changes to "negativos" do not reach it.
    VarianteDecl digitado = negativos;
    digitado.quando = {{QStringLiteral("relatorio"), QStringLiteral("N")}, {QStringLiteral("digitar"), QStringLiteral("S")}};
    // The limit itself is excluded: with 5 typed, a stock of 4 is listed and 5 is not. A NULL
    // stock matches neither this query nor the one below zero, unlike in ProdutosSemEstoque(),
    // where it counts as 0.
    digitado.consultas = {ConsultaDecl{QStringLiteral("negativos"),
                                       produtos + QStringLiteral("WHERE estoque < :Pqtd AND ativo = true ORDER BY codigo")}};
    // This condition also fits when "digitar" is marked, so the variant depends on standing after
    // "digitado" in the list.
    negativos.quando = {{QStringLiteral("relatorio"), QStringLiteral("N")}};
    negativos.consultas = {ConsultaDecl{QStringLiteral("negativos"), produtos + QStringLiteral("WHERE estoque < 0 AND ativo = true ORDER BY codigo")}};

    VarianteDecl naoVendidos;
    naoVendidos.titulo = QStringLiteral("Relatório De Produtos não Vendidos, com Entrada Por Periodo");
    naoVendidos.papel = report::Papel::a4(true);
    naoVendidos.mensagemSemRegistros = QStringLiteral("Nenhum Registro encontrado");
    // The field names follow the entry table, so the query that reads the product table directly
    // has to rename codigo and nome to fit.
    naoVendidos.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 28, Alinhamento::Direita),
                           ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome_produto"), 100),
                           ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 14),
                           ColunaRelatorio(QStringLiteral("Estoque"), QStringLiteral("estoque"), 28, Alinhamento::Direita, quantidadeEstoque()),
                           ColunaRelatorio(QStringLiteral("Marca"), QStringLiteral("nome_marca"), 50),
                           ColunaRelatorio(QStringLiteral("Emissão/Entrada"), QStringLiteral("emissao"), 28),
                           ColunaRelatorio(QStringLiteral("Ultima Saída"), QStringLiteral("ultima_saida"), 28)};
    naoVendidos.linhasRodape = {{QStringLiteral("Total de Produtos Não Vendidos:"), QStringLiteral("Ptotal")}};
    // Has to be copied before the next lines give "naoVendidos" its condition and query.
    VarianteDecl semEntrada = naoVendidos;
    naoVendidos.quando = {{QStringLiteral("relatorio"), QStringLiteral("V")}, {QStringLiteral("tipo"), QStringLiteral("C")}};
    // One row per entry line issued in the period and later than the product's last exit. With a
    // last exit on the 5th, an entry on the 10th is listed; with a last exit on the 10th it is
    // not, as the comparison is strict. Two entries after the last exit give two rows.
    naoVendidos.consultas = {ConsultaDecl{
        QStringLiteral("com_entrada"),
        QStringLiteral("SELECT e2.codigo_produto, e2.nome_produto, e2.un, p.nome_marca, p.estoque, e1.emissao, p.ultima_saida "
                       "FROM entrad1 e1 JOIN entrad2 e2 ON e1.numero = e2.numero JOIN produtos p ON p.codigo = e2.codigo_produto "
                       "WHERE e1.emissao BETWEEN :pDe AND :pAte AND e1.emissao > p.ultima_saida AND p.ativo IS TRUE "
                       "ORDER BY p.ultima_saida, e2.codigo_produto, e1.emissao")}};
    // Without a test on "tipo" this variant takes what the one before it leaves, which is the
    // option "S".
    semEntrada.quando = {{QStringLiteral("relatorio"), QStringLiteral("V")}};
    // There is no entry to show here, so the emission date is a NULL typed as a date: the shared
    // column finds its field and stays blank.
    semEntrada.consultas = {ConsultaDecl{
        QStringLiteral("sem_entrada"),
        QStringLiteral("SELECT codigo AS codigo_produto, nome AS nome_produto, un, nome_marca, estoque, CAST(NULL AS DATE) AS emissao, "
                       "ultima_saida, ativo FROM produtos WHERE ativo IS TRUE AND ultima_saida NOT BETWEEN :pDe AND :pAte "
                       "ORDER BY ultima_saida, codigo")}};
    // The order is part of the logic: each narrow variant stands before the broader one that would
    // match the same choices, "digitado" before "negativos" and "naoVendidos" before "semEntrada".
    r.variantes = {digitado, negativos, naoVendidos, semEntrada};
    return r;
}

}  // namespace relatorios_estoque
