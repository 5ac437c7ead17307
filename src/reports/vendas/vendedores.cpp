// The gross profit of one seller and the averages of every seller (grids), over posted sales and
// the cost each item was sold at.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaGrade;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;

namespace relatorios_vendas {

// The inner SELECT gives one row per sale, its cost fetched by a subquery, and the outer one sums
// those rows by seller. Joining vendas2 directly would repeat a sale's total for each of its
// items: a sale of 100 with two items costing 30 and 20 gives 100 - 50 = 50 here, while a join
// would count 200 of sales.
Declaracao LucroVendedor()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmLucroVendedor");
    r.caption = QStringLiteral("Relatório de Lucro Por Vendedor");
    r.grade = true;
    r.excelGrade = false;
    relatorios::ConfigPesquisa p;
    p.tabela = QStringLiteral("vendedores");
    p.titulo = QStringLiteral("Pesquisa De Vendedores");
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    // The fragment opens with a space and AND because {vendedor} stands at the end of the WHERE in
    // the query below. The filter's name, that mark and the key in quando have to stay the same
    // word.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("vendedor"), QStringLiteral("Vendedor"), p, QStringLiteral(" AND v1.codigo_vendedor = :wCOD "),
                                          QStringLiteral(":wCOD"))};
    r.filtros.front().mensagemNaoEncontrado = QStringLiteral("Parceiro não encontrado!");
    // only with a seller chosen; each sale once, the cost of its items that stay sold beside it (a
    // returned row's goods are back in stock, the sale's total has its refund out)
    VarianteDecl v;
    v.quando = {{QStringLiteral("vendedor"), QStringLiteral("*")}};
    // The COALESCE around the cost sum makes a sale with no item row left cost 0; otherwise a
    // seller with only such sales would get NULL as profit. Grouping by the name kept in the sale
    // as well as the code gives a seller whose sales carry two names two rows.
    v.consultas = {ConsultaDecl{
        QStringLiteral("lucro"),
        QStringLiteral("SELECT s.codigo_vendedor, s.nome_vendedor, SUM(s.total) AS lucro_bruto, SUM(s.total) - SUM(s.custo) AS valor_liquido "
                       "FROM (SELECT v1.numero, v1.codigo_vendedor, v1.nome_vendedor, COALESCE(v1.total, 0) AS total, "
                       "COALESCE((SELECT SUM(v2.custo_un * v2.qtd) FROM vendas2 v2 WHERE v2.numero = v1.numero AND "
                       "COALESCE(v2.devolvido, 'N') <> 'S'), 0) AS custo "
                       "FROM vendas1 v1 WHERE v1.emissao BETWEEN :pDe AND :pAte ")
            + lancadaVenda() + QStringLiteral(" {vendedor}) s GROUP BY s.codigo_vendedor, s.nome_vendedor ORDER BY s.codigo_vendedor")}};
    v.mensagemSemRegistros = QStringLiteral("Não foi encontrado nenhum registro de venda vinculado ao vendedor nesse periodo!");
    // The captions do not follow the aliases: "Lucro Bruto" shows valor_liquido, the sales less
    // the cost, and "Total das Vendas" shows lucro_bruto, the plain sum of the sales.
    v.grade = {ColunaGrade{QStringLiteral("Cód. Vendedor"), QStringLiteral("codigo_vendedor"), {}, std::nullopt, {}, 30},
               ColunaGrade{QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), {}, std::nullopt, {}, 80},
               ColunaGrade{QStringLiteral("Lucro Bruto"), QStringLiteral("valor_liquido"), d, std::nullopt, {}, 40},
               ColunaGrade{QStringLiteral("Total das Vendas"), QStringLiteral("lucro_bruto"), d, std::nullopt, {}, 40}};
    r.variantes = {v};
    return r;
}

// The join gives one row per item, so a sale repeats and has to be counted with DISTINCT. A sale
// with rows of 2 and 4 units and another with one row of 2 give 8 / 2 = 4 units per sale; counting
// rows would divide by 3. The join also leaves out a sale that has no items.
Declaracao MediaVendedores()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMediaVendedores");
    r.caption = QStringLiteral("Relatório de Média de Vendedores");
    r.grade = true;
    r.excelGrade = false;
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    VarianteDecl v;
    // the items and the cost of the posted sales, per sale
    v.consultas = {ConsultaDecl{
        QStringLiteral("medias"),
        QStringLiteral("SELECT v1.codigo_vendedor AS id, v1.nome_vendedor AS vendedor, COUNT(DISTINCT v1.numero) AS vendas, SUM(v2.qtd) AS qtd, "
                       "ROUND(SUM(v2.qtd) / COUNT(DISTINCT v1.numero), 2) AS mpv, "
                       "ROUND(SUM(v2.qtd * COALESCE(v2.custo_un, 0)), 2) AS custo, "
                       "ROUND(SUM(v2.qtd * COALESCE(v2.custo_un, 0)) / COUNT(DISTINCT v1.numero), 2) AS custo_medio "
                       "FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.emissao BETWEEN :pDe AND :pAte ")
            + lancadaVenda() + QStringLiteral(" GROUP BY v1.codigo_vendedor, v1.nome_vendedor ORDER BY v1.codigo_vendedor")}};
    v.grade = {ColunaGrade{QStringLiteral("Código"), QStringLiteral("id"), {}, std::nullopt, {}, 25},
               ColunaGrade{QStringLiteral("Vendedor"), QStringLiteral("vendedor"), {}, std::nullopt, {}, 80},
               ColunaGrade{QStringLiteral("Média de Itens der Vendas"), QStringLiteral("mpv"), d, std::nullopt, {}, 45},
               ColunaGrade{QStringLiteral("Média de Custo de vendas"), QStringLiteral("custo_medio"), d, std::nullopt, {}, 45}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_vendas
