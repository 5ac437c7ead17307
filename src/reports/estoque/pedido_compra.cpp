// The purchase suggestion and the goods received of a period. The suggestion lists, under its
// supplier, brand or group, every active product sold in the period (posted sales, items neither
// returned nor reversed) with its stock, the quantity sold and what to buy (sold less stock, never
// below 0); for a supplier or a brand it adds that owner's active products that did not sell. The
// goods received list each invoice line of the period under its supplier, with the grand total.
#include "declaracoes_estoque.h"
#include "fragmentos_estoque.h"

#include <QSqlQuery>

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_estoque {

namespace {

// Each row ties one "agrupar" choice to its table, column, filter and wording.
// sugestaoPedidoCompra builds the query and layout from it, donoNaObsPedidoCompra the observation.
// The table and column names enter the SQL as plain text through arg(), so they must stay fixed
// literals and never come from what the user types.
struct DonoPedidoCompra {
    // Compared with the chosen value of "agrupar", so it has to be one of the letters offered in
    // PedidoCompra().
    const char* agrupar;       // the option's letter
    const char* tabela;        // the owners' table
    const char* coluna;        // the product's column naming its owner
    // Serves twice: as the marker name in the SQL ({codigo|p.} for the supplier) and as the key of
    // the typed code in the filter values. It must equal the filter's name in PedidoCompra().
    const char* filtro;        // the code filter of the owner
    // The same placeholder as in that filter's own condition, because the second half of the union
    // compares with it directly.
    const char* parametro;
    const char* palavra;       // "Fornecedor", "Marca", "Grupo" in the observation
    bool custo;                // the supplier's layout shows the cost
    // When false, the query has no union and carries the {subgrupo} marker instead.
    bool naoVendidos;          // the owner's products not sold follow
};

const DonoPedidoCompra kDonosPedidoCompra[] = {
    {"F", "fornecedores", "codigo_fornecedor", "codigo", ":wFORN", "Fornecedor", true, true},
    {"M", "marca", "codigo_marca", "codigo_marca", ":wMARCA", "Marca", false, true},
    {"G", "grupo", "codigo_grupo", "grupo", ":wGRUPO", "Grupo", false, false},
};

QString nomeDonoPedidoCompra(QSqlDatabase db, const char* tabela, const QString& codigo)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT nome FROM %1 WHERE codigo = :nCod").arg(QString::fromLatin1(tabela)));
    q.bindValue(QStringLiteral(":nCod"), codigo.toLongLong());
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("TODOS");
}

// The observation names the owner chosen: "  Fornecedor : 12 - NOME", "  Grupo : NOME - SubGrupo : NOME".
void donoNaObsPedidoCompra(relatorios::Execucao& e, QSqlDatabase db)
{
    const auto& v = e.valores.valores;
    // The goods received layout (value "1") gets no owner in its observation.
    if (v.value(QStringLiteral("tiporelatorio")) != QLatin1String("0")) return;
    for (const DonoPedidoCompra& d : kDonosPedidoCompra) {
        // The letters in the table differ, so at most one row adds its text.
        if (v.value(QStringLiteral("agrupar")) != QLatin1String(d.agrupar)) continue;
        const QString codigo = v.value(QString::fromLatin1(d.filtro)).trimmed();
        // An empty code means no owner was chosen, and the answer is known without a query.
        const QString nome = codigo.isEmpty() ? QStringLiteral("TODOS") : nomeDonoPedidoCompra(db, d.tabela, codigo);
        if (QLatin1String(d.agrupar) == QLatin1String("G")) {
            const QString sub = v.value(QStringLiteral("subgrupo")).trimmed();
            e.obs += QStringLiteral("  Grupo : ") + nome + QStringLiteral(" - SubGrupo : ")
                     + (sub.isEmpty() ? QString() : nomeDonoPedidoCompra(db, "subgrupo", sub));
        } else {
            e.obs += QStringLiteral("  %1 : %2 - %3").arg(QString::fromLatin1(d.palavra), codigo, nome);
        }
    }
}

// Builds one suggestion variant from a table row: the products sold as part 1, for some owners the
// unsold ones as part 2, then the columns. The field names of part 1 are the contract with the
// columns and the grouping below.
VarianteDecl sugestaoPedidoCompra(const DonoPedidoCompra& d)
{
    const QString tabela = QString::fromLatin1(d.tabela), coluna = QStringLiteral("p.") + QString::fromLatin1(d.coluna),
                  filtro = QString::fromLatin1(d.filtro), parametro = QString::fromLatin1(d.parametro);
    // The body of the NOT EXISTS further down. It repeats the joins, period and sale condition of
    // the main query, so that "not sold" is the exact opposite of "sold"; change both together.
    // The alias v2 is needed by the condition added after it.
    const QString contadas = QStringLiteral("FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.emissao BETWEEN :pDe AND :pAte ")
                             + vendaContaEstoque();
    // With 10 sold and 4 in stock the suggestion is 6; with 15 in stock, 10 - 15 is cut to 0; a
    // NULL stock counts as 0 and gives 10; a stock of -2 gives 12. The inner join on the owner
    // drops products whose owner column is empty. Each literal gets its own arg() before the
    // pieces are joined, so %1 means something different in each.
    QString sql = QStringLiteral(
                      "SELECT 1 AS parte, o.codigo AS codigo_dono, CAST(o.codigo AS TEXT) || ' - ' || COALESCE(o.nome, '') AS dono, "
                      "p.codigo, p.nome, p.custo, p.estoque, SUM(v2.qtd) AS qtd_vendida, "
                      "GREATEST(SUM(v2.qtd) - COALESCE(p.estoque, 0), 0) AS qtd_compra, CAST('' AS TEXT) AS pedido "
                      "FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero JOIN produtos p ON p.codigo = v2.codigo_produto "
                      "JOIN %1 o ON o.codigo = %2 WHERE v1.emissao BETWEEN :pDe AND :pAte ")
                      .arg(tabela, coluna)
                  + vendaContaEstoque() + QStringLiteral(" AND p.ativo = true {%1|p.} ").arg(filtro)
                  + (d.naoVendidos ? QString() : QStringLiteral(" {subgrupo} "))
                  + QStringLiteral(" GROUP BY o.codigo, o.nome, p.codigo, p.nome, p.custo, p.estoque ");
    // The columns must match part 1 in number and order, since a union takes its names from the
    // first SELECT. The owner is compared with the parameter directly, not through a marker, so
    // the condition is always there and a NULL parameter matches no product.
    if (d.naoVendidos)
        sql += QStringLiteral("UNION ALL SELECT 2, NULL, 'Produtos não Vendidos', p.codigo, p.nome, p.custo, p.estoque, 0, 0, '' "
                              "FROM produtos p WHERE %1 = %2 AND p.ativo = true AND NOT EXISTS (SELECT 1 %3 AND v2.codigo_produto = p.codigo) ")
                   .arg(coluna, parametro, contadas);
    // "parte" comes first to put the unsold products after every owner. The owner's code follows,
    // keeping the rows of one owner together for the grouping by "dono".
    sql += QStringLiteral(" ORDER BY parte, codigo_dono, nome, codigo");
    VarianteDecl v;
    // Both conditions must hold, so the three suggestion variants exclude each other and the goods
    // received.
    v.quando = {{QStringLiteral("tiporelatorio"), QStringLiteral("0")}, {QStringLiteral("agrupar"), QString::fromLatin1(d.agrupar)}};
    v.titulo = QStringLiteral("Relatório De Compra de Produtos");
    v.papel = report::Papel::a4(true);
    v.consultas = {ConsultaDecl{QStringLiteral("sugestao"), sql}};
    v.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    v.campoGrupo = QStringLiteral("dono");
    v.colunas = {ColunaRelatorio(QStringLiteral("Código Produto"), QStringLiteral("codigo"), 30, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome Produto"), QStringLiteral("nome"), 100)};
    // The query brings the cost for every owner; only the layout differs. Columns are appended in
    // page order, so this one has to be added between the name and the stock.
    if (d.custo) v.colunas.emplace_back(QStringLiteral("Custo"), QStringLiteral("custo"), 25, Alinhamento::Direita, dinheiroEstoque());
    v.colunas.emplace_back(QStringLiteral("Est. Atual"), QStringLiteral("estoque"), 25, Alinhamento::Direita, quantidadeEstoque());
    v.colunas.emplace_back(QStringLiteral("Qtd Venda"), QStringLiteral("qtd_vendida"), 25, Alinhamento::Direita, quantidadeEstoque());
    v.colunas.emplace_back(QStringLiteral("Sugestão"), QStringLiteral("qtd_compra"), 25, Alinhamento::Direita, quantidadeEstoque());
    // The query fills this field with an empty text, so the column prints blank.
    v.colunas.emplace_back(QStringLiteral("Pedido"), QStringLiteral("pedido"), 30);
    return v;
}

}  // namespace

Declaracao PedidoCompra()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPedidoCompra");
    r.caption = QStringLiteral("Relatório de Pedido de Compra");
    r.aguardar = true;
    // The values "0" and "1" are tested again in the variants' "quando" and in
    // donoNaObsPedidoCompra.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tiporelatorio"), QStringLiteral("Tipo Relatório :"),
                                          {{QStringLiteral("Pedido de Compra"), QStringLiteral("0"), {}},
                                           {QStringLiteral("Relatório de Compra de Produtos"), QStringLiteral("1"), {}}}),
                 relatorios::filtroOpcoes(QStringLiteral("agrupar"), QStringLiteral("Agrupar Por"),
                                          {{QStringLiteral("Fornecedor"), QStringLiteral("F"), {}},
                                           {QStringLiteral("Marca"), QStringLiteral("M"), {}},
                                           {QStringLiteral("Grupo"), QStringLiteral("G"), {}}}),
                 relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Fornecedor"),
                                          relatorios::pesquisaDe(QStringLiteral("fornecedores"), QStringLiteral("Pesquisa De Fornecedores")),
                                          QStringLiteral(" AND %1codigo_fornecedor = :wFORN "), QStringLiteral(":wFORN")),
                 relatorios::filtroCodigo(QStringLiteral("codigo_marca"), QStringLiteral("Marca"),
                                          relatorios::pesquisaDe(QStringLiteral("marca"), QStringLiteral("Pesquisa De Marcas")),
                                          QStringLiteral(" AND %1codigo_marca = :wMARCA "), QStringLiteral(":wMARCA")),
                 relatorios::filtroCodigo(QStringLiteral("grupo"), QStringLiteral("Grupo"),
                                          relatorios::pesquisaDe(QStringLiteral("grupo"), QStringLiteral("Pesquisa De Grupos")),
                                          QStringLiteral(" AND %1codigo_grupo = :wGRUPO "), QStringLiteral(":wGRUPO")),
                 relatorios::filtroCodigo(QStringLiteral("subgrupo"), QStringLiteral("Sub Grupo"),
                                          relatorios::pesquisaDe(QStringLiteral("subgrupo"), QStringLiteral("Pesquisa De Sub Grupos")),
                                          QStringLiteral(" AND p.codigo_subgrupo = :wSUB "), QStringLiteral(":wSUB"))};
    // The observation is completed through this hook, which also receives the database to look up
    // the names.
    r.depoisConsultar = &donoNaObsPedidoCompra;
    VarianteDecl compras;
    // "agrupar" is not part of the condition, so its choice does not affect this layout. Its query
    // has the {codigo|e1.} marker alone, so the supplier is the one code that narrows it.
    compras.quando = {{QStringLiteral("tiporelatorio"), QStringLiteral("1")}};
    compras.titulo = QStringLiteral("Relatório De Compra de Produtos");
    compras.papel = report::Papel::a4(true);
    // each invoice line prints (equal lines of one entry too)
    compras.consultas = {ConsultaDecl{
        QStringLiteral("compras"),
        QStringLiteral("SELECT CAST(e1.codigo_fornecedor AS TEXT) || ' - ' || COALESCE(e1.nome_fornecedor, '') AS fornecedor, "
                       "e1.codigo_fornecedor, e1.emissao, e2.numero, e2.codigo_produto, e2.nome_produto, e2.un, e2.qtd, e2.custo_total, "
                       "p.ultima_entrada, p.ultima_saida FROM entrad1 e1 JOIN entrad2 e2 ON e2.numero = e1.numero "
                       "JOIN produtos p ON p.codigo = e2.codigo_produto AND p.ativo = true "
                       "WHERE e1.emissao BETWEEN :pDe AND :pAte {codigo|e1.} ORDER BY e1.codigo_fornecedor, e1.emissao, e2.numero, e2.pk")}};
    // The query sorts by supplier code first, so each supplier's lines follow one another.
    compras.campoGrupo = QStringLiteral("fornecedor");
    // Of these columns the total cost alone is flagged for totalling; quantities of different
    // units are not added up.
    compras.colunas = {ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                       ColunaRelatorio(QStringLiteral("Cód. Prod."), QStringLiteral("codigo_produto"), 25, Alinhamento::Direita),
                       ColunaRelatorio(QStringLiteral("Nome Produto"), QStringLiteral("nome_produto"), 90),
                       ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 12),
                       ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 25, Alinhamento::Direita, quantidadeEstoque()),
                       ColunaRelatorio(QStringLiteral("Custo Total"), QStringLiteral("custo_total"), 30, Alinhamento::Direita,
                                       dinheiroEstoque(), true),
                       ColunaRelatorio(QStringLiteral("Ultima Entrada"), QStringLiteral("ultima_entrada"), 28),
                       ColunaRelatorio(QStringLiteral("Ultima Saida"), QStringLiteral("ultima_saida"), 28)};
    compras.legendaTotais = QStringLiteral("Total:............");
    r.variantes = {compras};
    // One variant per table row. A new row also needs its letter among the "agrupar" options and a
    // filter with the name and placeholder it gives.
    for (const DonoPedidoCompra& d : kDonosPedidoCompra) r.variantes.push_back(sugestaoPedidoCompra(d));
    return r;
}

}  // namespace relatorios_estoque
