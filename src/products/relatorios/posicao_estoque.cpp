// "Relatório Posição Estoque": nine stock reports behind one choice, each a variant over the
// product table or the stock logs.
#include "declaracoes_produtos.h"
#include "fragmentos_produtos.h"

#include "platform/decimal.h"

#include <map>

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::OpcaoFiltro;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_produtos {
namespace {

// This and the other two QString constants of this namespace are built during static
// initialisation, so PosicaoEstoque must not be called from another file's static initialiser,
// where they may not exist yet.
const QString kSemRegistrosPosicao = QStringLiteral("Nenhum registro encontrado!!");

// Starting point for the variants below: it fills in the defaults, and the caller then overwrites
// what differs (paper, group, totals, notes). Every field named in colunas has to be a column or
// alias of sql, since the two are tied together by name only.
VarianteDecl variantePosicao(std::vector<std::pair<QString, QString>> quando, const QString& titulo, const QString& sql,
                             std::vector<ColunaRelatorio> colunas)
{
    VarianteDecl v;
    v.quando = std::move(quando);
    v.titulo = titulo;
    // A single blank is the default note. The history and the justification report clear it, and
    // the extra movements replace it with the period.
    v.obs = QStringLiteral(" ");
    v.papel = report::Papel::a4();
    // The main statement has to stay first: linhasGradePosicao and saldosHistorico both take its
    // rows from dados[0], and a second query may only be appended after it.
    v.consultas = {ConsultaDecl{QStringLiteral("tabela"), sql}};
    v.colunas = std::move(colunas);
    v.mensagemSemRegistros = kSemRegistrosPosicao;
    return v;
}

// A choice that cannot run without a filter: stops with its message.
VarianteDecl recusaPosicao(std::vector<std::pair<QString, QString>> quando, const QString& mensagem)
{
    // The statement has a condition that is never true, so it yields no row and the variant ends
    // in its "no records" message. That message is replaced just below with the reason for the
    // refusal.
    VarianteDecl v = variantePosicao(std::move(quando), {}, QStringLiteral("SELECT 1 AS nada WHERE 1 = 0"), {});
    v.mensagemSemRegistros = mensagem;
    return v;
}

// Builds the condition pair that ties a variant to one of the nine choices. The text must equal
// the value of an option of the "relatorio" filter: "4" is "Produtos em Ponto de Pedido".
std::pair<QString, QString> relatorioPosicao(const char* n) { return {QStringLiteral("relatorio"), QString::fromLatin1(n)}; }

// Name shared by the query declared in PosicaoEstoque and the check in linhasGradePosicao; it is
// how the hook knows that the second result holds grade rows.
const QString kLinhasGrade = QStringLiteral("grade_linhas");

// The grade text of product p, built in the statement (never stored): " |" + the size's or the
// colour's name + "-" + the quantity in its shortest form, for each grade row.
QString textoGradePosicao(const QString& nome)
{
    // The argument is pasted in as an SQL expression, so only the fixed names t.nome and c.nome
    // are passed. Rows P with 2 and M with 3.50 give " |P-2 |M-3,5". Nothing is added up: a size
    // held in two colours appears twice. A product without grade rows gets NULL, because
    // string_agg has nothing to join. The expression relies on the outer statement calling the
    // product table p.
    return QStringLiteral("(SELECT string_agg(' |' || %1 || '-' || replace(trim_scale(COALESCE(pg.qtd, 0))::text, '.', ','), '' "
                          "ORDER BY pg.pk) FROM produto_grade pg JOIN tamanhos t ON t.codigo = pg.codigo_tamanho JOIN cores c "
                          "ON c.codigo = pg.codigo_cor WHERE pg.codigo_produto = p.codigo) AS tmp_grade")
        .arg(nome);
}

// With both or neither of "Tamanho" and "Cor": each product's grade rows listed under it, their
// size, colour and quantity ("   P / AZUL: 2") in the name's column, the other columns empty (the
// sums are the products' own).
void linhasGradePosicao(relatorios::Execucao& e, QSqlDatabase)
{
    // The hook runs for every variant except the history, so most calls end here or on the next
    // line: variants with a single query have no second result to merge.
    if (!e.variante || e.dados.size() < 2) return;
    // The position in consultas is taken to match the position in dados; checking the name keeps
    // some other second query from being read as grade rows.
    if (e.variante->consultas.size() < 2 || e.variante->consultas[1].nome != kLinhasGrade) return;
    const std::shared_ptr<report::VisaoDados> produtos = e.dados[0], grade = e.dados[1];
    // Without grade rows the product table is left as it is, with no copy made.
    if (!produtos || !grade || grade->quantidade() == 0) return;
    // Lines are collected by product code first, so the product rows can keep the order the user
    // chose. Within a product the lines stay in the order of the grade query, which sorts by
    // pg.pk.
    std::map<qint64, std::vector<QString>> porProduto;
    for (int i = 0; i < grade->quantidade(); ++i) {
        const QVariant q = grade->valor(i, QStringLiteral("qtd"));
        // The cell may hold a Decimal or another type, depending on how the value was read;
        // anything else is parsed from its text. The query already turns a null quantity into 0.
        const Decimal qtd = q.metaType() == QMetaType::fromType<Decimal>() ? q.value<Decimal>() : Decimal::fromString(q.toString());
        porProduto[grade->valor(i, QStringLiteral("codigo")).toLongLong()].push_back(
            QStringLiteral("   %1 / %2: %3")
                .arg(grade->valor(i, QStringLiteral("tamanho")).toString(), grade->valor(i, QStringLiteral("cor")).toString(),
                     qtd.toShortString(u',')));
    }
    // A new view is filled instead of inserting into the old one, which is being walked by index.
    // It takes the same fields, so the report's columns still find their values by name.
    auto linhas = std::make_shared<report::VisaoDados>(produtos->campos());
    // A negative index means there is no "nome" field. The products are then still copied, but no
    // grade line is added, as there is no cell to put it in.
    const int nome = produtos->indice(QStringLiteral("nome"));
    for (int i = 0; i < produtos->quantidade(); ++i) {
        // The product goes in before its grade lines, so they appear directly beneath it.
        linhas->adicionar(produtos->linha(i));
        const auto g = porProduto.find(produtos->valor(i, QStringLiteral("codigo")).toLongLong());
        if (g == porProduto.end() || nome < 0) continue;
        for (const QString& texto : g->second) {
            // The cells start as invalid QVariants and only the name is set. A product with stock
            // 5 split into 2 and 3 becomes three rows, yet the stock total still counts 5, because
            // the two added rows carry no stock value.
            QVector<QVariant> l(produtos->campos().size());
            l[nome] = texto;
            linhas->adicionar(l);
        }
    }
    e.dados[0] = linhas;
}

// The history's product and balances: the code and unit of the product listed, the balance after
// its first movement of the period and after its last.
void saldosHistorico(relatorios::Execucao& e, QSqlDatabase)
{
    // With no movement there is no first or last row to read, so the footer parameters are not
    // inserted at all. This check also keeps the index of the last row below from becoming -1.
    if (!e.variante || e.dados.empty() || !e.dados[0] || e.dados[0]->quantidade() == 0) return;
    const std::shared_ptr<report::VisaoDados> l = e.dados[0];
    const auto saldo = [&l](int i) {
        const QVariant q = l->valor(i, QStringLiteral("saldo"));
        const Decimal d = q.metaType() == QMetaType::fromType<Decimal>() ? q.value<Decimal>() : Decimal::fromString(q.toString());
        return d.toStringBR(2, true);
    };
    // Reading the first row is enough for code and unit, because the history variant requires a
    // product code and its statement filters on it.
    e.parametros.insert(QStringLiteral("pCodigoProduto"), l->valor(0, QStringLiteral("codigo_produto")).toString());
    e.parametros.insert(QStringLiteral("pUN"), l->valor(0, QStringLiteral("un")).toString());
    // Both balances depend on the statement's order by lancamento. An entry that leaves 10
    // followed by an issue that leaves 7 gives 10 here and 7 as the total. The first figure
    // therefore already includes the first movement, and with a single movement both are equal.
    e.parametros.insert(QStringLiteral("pSaldoInicial"), saldo(0));
    e.parametros.insert(QStringLiteral("pSaldoTotal"), saldo(l->quantidade() - 1));
}

// Besides being printed, this title is what the hook in PosicaoEstoque compares to recognise the
// history. Change it here only, and give it to no other variant.
const QString kTituloHistorico = QStringLiteral("Relatório De movimentação De Estoque");

}  // namespace

// Builds the declaration and runs no query itself. It sets up the filters, the hook that reworks
// the rows after the queries, SQL pieces shared by several reports, and then the variants, which
// are put in order at the end. Filter keys are repeated as plain text in the variants' conditions
// and in the {…} marks of the statements, so renaming a filter means changing all three places.
Declaracao PosicaoEstoque()
{
    const QString d = dinheiroProdutos();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPosicaoEstoque");
    r.caption = QStringLiteral("Relatório Posição Estoque");
    r.aguardar = true;
    // In an option the second text is the value that the variants' conditions compare, and the
    // third is the SQL that goes in at the filter's mark. The "relatorio" options have no SQL, as
    // they only select a variant. The ORDENAR texts need a product table called p and a result
    // column called estoque, so any statement with {ORDENAR} must offer both.
    r.filtros = {
        relatorios::filtroOpcoes(QStringLiteral("relatorio"), QStringLiteral("Relatórios : "),
                                 {{QStringLiteral("Histórico Estoque"), QStringLiteral("0"), {}},
                                  {QStringLiteral("Posição de Estoque"), QStringLiteral("1"), {}},
                                  {QStringLiteral("Com ou Sem Estoque"), QStringLiteral("2"), {}},
                                  {QStringLiteral("Movimento Extra de Estoque"), QStringLiteral("3"), {}},
                                  {QStringLiteral("Produtos em Ponto de Pedido"), QStringLiteral("4"), {}},
                                  {QStringLiteral("Produtos com Estoque por Grupo"), QStringLiteral("5"), {}},
                                  {QStringLiteral("Lista de Produtos por Fornecedor"), QStringLiteral("6"), {}},
                                  {QStringLiteral("Lista Produtos por Marca"), QStringLiteral("7"), {}},
                                  {QStringLiteral("Histórico de Mov. com Justificativa"), QStringLiteral("8"), {}}}),
        codigoProdutos(QStringLiteral("codigo"), QStringLiteral("Produto"), QStringLiteral("produtos"),
                       QStringLiteral("Pesquisa De Produtos "), QStringLiteral(":nCod")),
        codigoProdutos(QStringLiteral("codigo_fornecedor"), QStringLiteral("Fornecedor"), QStringLiteral("fornecedores"),
                       QStringLiteral("Pesquisa De Fornecedores"), QStringLiteral(":wFor")),
        codigoProdutos(QStringLiteral("codigo_marca"), QStringLiteral("Marca"), QStringLiteral("marca"),
                       QStringLiteral("Pesquisa De Marca"), QStringLiteral(":wMarca")),
        codigoProdutos(QStringLiteral("lista_grupo"), QStringLiteral("Grupo"), QStringLiteral("grupo"),
                       QStringLiteral("Pesquisa De Grupo"), QStringLiteral(":wG")),
        codigoProdutos(QStringLiteral("lista_subgrupo"), QStringLiteral("Sub Grupo"), QStringLiteral("subgrupo"),
                       QStringLiteral("Pesquisa De Sub Grupo"), QStringLiteral(":wSG")),
        relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo ?"),
                                 {{QStringLiteral("Com Estoque"), QStringLiteral("0"), QStringLiteral(" AND COALESCE(p.estoque, 0) > 0 ")},
                                  {QStringLiteral("Sem Estoque"), QStringLiteral("1"), QStringLiteral(" AND COALESCE(p.estoque, 0) <= 0 ")}}),
        relatorios::filtroOpcoes(QStringLiteral("ORDENAR"), QStringLiteral("Ordenar por"),
                                 {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY p.codigo")},
                                  {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY p.nome, p.codigo")},
                                  {QStringLiteral("QTD"), QStringLiteral("Q"), QStringLiteral(" ORDER BY estoque, p.codigo")},
                                  {QStringLiteral("Fornecedor"), QStringLiteral("F"), QStringLiteral(" ORDER BY p.nome_fornecedor, p.codigo")}}),
        relatorios::filtroMarca(QStringLiteral("ChekTodosGrupos"), QStringLiteral("TODOS?")),
        relatorios::filtroMarca(QStringLiteral("CheckCusto"), QStringLiteral("Retirar o Custo?")),
        relatorios::filtroMarca(QStringLiteral("grade_tamanho"), QStringLiteral("Grade: Tamanho")),
        relatorios::filtroMarca(QStringLiteral("grade_cor"), QStringLiteral("Grade: Cor")),
        ativosProdutos()};
    // Exactly one of the two reworkings applies. The refusal of report 0 has an empty title, so it
    // goes to linhasGradePosicao, which returns at once because there is no second query.
    r.depoisConsultar = [](relatorios::Execucao& e, QSqlDatabase db) {
        if (e.variante && e.variante->titulo == kTituloHistorico) saldosHistorico(e, db);
        else linhasGradePosicao(e, db);
    };
    r.textoPlanilha = QStringLiteral("Exportar para Excel?");

    // Shared by reports 0 and 8. It ends inside the WHERE clause, so a report can append a further
    // filter and must add its own ORDER BY. The join supplies the alias p, and the log itself is
    // e.
    const QString log = QStringLiteral(" FROM produtos_estoque e LEFT JOIN produtos p ON p.codigo = e.codigo_produto "
                                       "WHERE e.data BETWEEN :pDe AND :pAte {produtos_ativos} ");
    // Null stock or cost counts as 0, so custo_total is never null: cost 2.50 and stock 4 give
    // 10.00, and a missing cost gives 0. The two prices are passed on as stored and may be null.
    // There is no comma at either end; the statement around it supplies them.
    const QString valores = QStringLiteral(
        "COALESCE(p.estoque, 0) AS estoque, COALESCE(p.custo, 0) AS custo, COALESCE(p.custo, 0) * COALESCE(p.estoque, 0) AS "
        "custo_total, p.preco_vista, p.preco_prazo");
    // Shortens the column declarations. Captions are read as UTF-8 because they contain accents,
    // while field names are plain ASCII. The arguments are positional, so a summed column must
    // also state its alignment and mask.
    const auto col = [](const char* legenda, const char* campo, double mm, bool direita = false, const QString& mascara = {},
                        bool soma = false) {
        return ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), mm,
                               direita ? Alinhamento::Direita : Alinhamento::Esquerda, mascara, soma);
    };

    // 0: one product's history.
    VarianteDecl historico = variantePosicao(
        {relatorioPosicao("0"), {QStringLiteral("codigo"), QStringLiteral("*")}},
        kTituloHistorico,
        QStringLiteral("SELECT e.data, e.codigo_produto, e.nome_produto, e.un, ") + quantidadesLog() +
            QStringLiteral(", e.cupom, e.nome_usuario, e.motivo") + log +
            QStringLiteral(" {codigo|e.codigo_produto} ORDER BY e.lancamento, e.data"),
        {col("Data", "data", 20), col("Entrada", "entrada", 18, true, d), col("Saida", "saida", 18, true, d),
         col("Usuário", "nome_usuario", 30), col("Cupom", "cupom", 15, true), col("Motivo", "motivo", 60),
         col("Saldo", "saldo", 20, true, d)});
    historico.obs.clear();
    historico.campoGrupo = QStringLiteral("nome_produto");
    historico.legendaGrupo = QStringLiteral("Produto: ");
    // The second text of each pair names a parameter that saldosHistorico inserts after the query,
    // so the names must be the same in both places.
    historico.linhasRodape = {{QStringLiteral("Código: "), QStringLiteral("pCodigoProduto")},
                              {QStringLiteral("UN: "), QStringLiteral("pUN")},
                              {QStringLiteral("Saldo Inicial: "), QStringLiteral("pSaldoInicial")},
                              {QStringLiteral("Saldo Total: "), QStringLiteral("pSaldoTotal")}};

    // 1: the position, with or without the cost columns; with one of "Tamanho" and "Cor" the grade
    // text of each product beside it, else its grade rows listed under it.
    const auto posicaoSql = [&valores](const QString& grade) {
        // The grade text lands at the end of the select list, so it must be empty or begin with a
        // comma. WHERE 1 = 1 lets every filter mark expand to an " AND …" condition or to nothing
        // without breaking the statement.
        return QStringLiteral("SELECT p.codigo, p.nome, p.nome_fornecedor, p.un, p.codigo_fabricante, p.localizacao, ") + valores +
               QStringLiteral(", COALESCE(p.preco_vista, 0) * COALESCE(p.estoque, 0) AS preco_total") + grade +
               QStringLiteral(" FROM produtos p WHERE 1 = 1 {produtos_ativos} {codigo|p.codigo} {lista_grupo|p.codigo_grupo} "
                              "{lista_subgrupo|p.codigo_subgrupo} {codigo_fornecedor|p.codigo_fornecedor} {ORDENAR}");
    };
    const QString posicao = posicaoSql(QString());
    // The product, group and supplier filters are not repeated here, so rows of products outside
    // the listing may come back too; linhasGradePosicao never looks those up. The alias codigo is
    // the key it matches on. The inner joins leave out grade rows whose size or colour no longer
    // exists.
    const ConsultaDecl linhasGrade{
        kLinhasGrade,
        QStringLiteral("SELECT pg.codigo_produto AS codigo, t.nome AS tamanho, c.nome AS cor, COALESCE(pg.qtd, 0) AS qtd FROM "
                       "produto_grade pg JOIN produtos p ON p.codigo = pg.codigo_produto JOIN tamanhos t ON t.codigo = "
                       "pg.codigo_tamanho JOIN cores c ON c.codigo = pg.codigo_cor WHERE 1 = 1 {produtos_ativos} ORDER BY "
                       "pg.codigo_produto, pg.pk")};
    VarianteDecl comCusto = variantePosicao(
        {relatorioPosicao("1"), {QStringLiteral("CheckCusto"), QStringLiteral("N")}}, QStringLiteral("Relatório Posição Estoque"),
        posicao,
        {col("Código", "codigo", 18, true), col("Produto", "nome", 55), col("UN", "un", 8), col("Estoque", "estoque", 18, true, d, true),
         col("Custo UN", "custo", 18, true, d), col("Custo Total", "custo_total", 20, true, d, true),
         col("Venda UN", "preco_vista", 18, true, d), col("Venda Total", "preco_total", 20, true, d, true),
         col("Fornecedor", "nome_fornecedor", 40)});
    // The columns add up to 215 mm, more than the 210 mm width of an upright A4 sheet.
    comCusto.papel = report::Papel::a4(true);
    comCusto.legendaTotais = QStringLiteral("Total Estoque");
    // Uses the same statement as the variant with costs; only the column list differs. Its 188 mm
    // fit the default paper.
    VarianteDecl semCusto = variantePosicao(
        {relatorioPosicao("1"), {QStringLiteral("CheckCusto"), QStringLiteral("S")}}, QStringLiteral("Relatório Posição Estoque"),
        posicao,
        {col("Código", "codigo", 18, true), col("Produto", "nome", 70), col("UN", "un", 10), col("Estoque", "estoque", 20, true, d, true),
         col("Localização", "localizacao", 35), col("Cód.Fabricante", "codigo_fabricante", 35)});
    semCusto.legendaTotais = QStringLiteral("Total Estoque");
    // Filled in a fixed order: with cost by size, with cost by colour, without cost by size,
    // without cost by colour. The final list picks them by index.
    std::vector<VarianteDecl> textosGrade;
    for (const VarianteDecl* base : {&comCusto, &semCusto})
        for (const auto& [marca, nome] : {std::pair{"grade_tamanho", "t.nome"}, std::pair{"grade_cor", "c.nome"}}) {
            // The copy takes over title, totals caption and conditions, so the base variants have
            // to be complete in these before the loop.
            VarianteDecl v = *base;
            const bool tamanho = QLatin1String(marca) == QLatin1String("grade_tamanho");
            // Both marks are tested, one as "S" and the other as "N". Ticking both or neither thus
            // satisfies none of the four, which leaves the plain variants with the grade rows
            // listed below each product.
            v.quando.push_back({QStringLiteral("grade_tamanho"), tamanho ? QStringLiteral("S") : QStringLiteral("N")});
            v.quando.push_back({QStringLiteral("grade_cor"), tamanho ? QStringLiteral("N") : QStringLiteral("S")});
            // The whole query list is replaced by one statement, so linhasGradePosicao finds no
            // second result and leaves these rows alone.
            v.consultas = {ConsultaDecl{QStringLiteral("tabela"), posicaoSql(QStringLiteral(", ") + textoGradePosicao(QLatin1String(nome)))}};
            v.colunas.push_back(col("Grade", "tmp_grade", 60));
            // The extra 60 mm bring even the variant without costs to 248 mm, too wide for an
            // upright sheet.
            v.papel = report::Papel::a4(true);
            textosGrade.push_back(v);
        }
    // Appended after the main statement, which puts it at index 1, where linhasGradePosicao looks
    // for it.
    comCusto.consultas.push_back(linhasGrade);
    semCusto.consultas.push_back(linhasGrade);

    // 2: with or without stock.
    VarianteDecl comEstoque = variantePosicao(
        {relatorioPosicao("2"), {QStringLiteral("tipo"), QStringLiteral("0")}}, QStringLiteral("Relatório Produtos Com Estoque"),
        QStringLiteral("SELECT p.codigo, p.nome, p.un, ") + valores +
            QStringLiteral(" FROM produtos p WHERE 1 = 1 {tipo} {produtos_ativos} {ORDENAR}"),
        {col("Código", "codigo", 18, true), col("Produto", "nome", 60), col("UN", "un", 8), col("Custo UN", "custo", 18, true, d),
         col("Estoque", "estoque", 18, true, d, true), col("Custo Total", "custo_total", 20, true, d, true),
         col("Preço À Vista", "preco_vista", 20, true, d), col("Preço À Prazo", "preco_prazo", 20, true, d)});
    comEstoque.legendaTotais = QStringLiteral("Total Estoque");
    // Through {tipo} this lists stock at or below zero: a null stock becomes 0 and is included,
    // and so is -3. The stock column is not summed here, unlike in the variant with stock.
    VarianteDecl semEstoque = variantePosicao(
        {relatorioPosicao("2"), {QStringLiteral("tipo"), QStringLiteral("1")}}, QStringLiteral("Relatório Produtos Sem Estoque"),
        QStringLiteral("SELECT p.codigo, p.nome, p.un, COALESCE(p.estoque, 0) AS estoque FROM produtos p WHERE 1 = 1 {tipo} "
                       "{produtos_ativos} {ORDENAR}"),
        {col("Código", "codigo", 20, true), col("Produto", "nome", 100), col("UN", "un", 15), col("Estoque", "estoque", 25, true, d)});

    // 3: the posted extra movements of the period (the workbook has every column).
    VarianteDecl extra = variantePosicao(
        {relatorioPosicao("3")}, QStringLiteral("Relatório Posição Estoque"),
        QStringLiteral("SELECT x.lancamento, x.data, x.codigo_produto, x.nome_produto, x.valor_un, COALESCE(x.qtd, 0) AS qtd, "
                       "x.valor_total, x.motivo, CAST(CASE WHEN x.saida_entrada = 'S' THEN 'SAIDA' ELSE 'ENTRADA' END AS "
                       "VARCHAR(7)) AS tipo, x.nome_usuario FROM produtos_extra x LEFT JOIN produtos p ON p.codigo = "
                       "x.codigo_produto WHERE x.data BETWEEN :pDe AND :pAte AND x.lancado = 'S' {produtos_ativos} "
                       "ORDER BY x.data, x.nome_produto, x.lancamento"),
        {col("Lançamento", "lancamento", 20, true), col("Data", "data", 20), col("Código", "codigo_produto", 20, true),
         col("Produto", "nome_produto", 60), col("Motivo", "motivo", 45), col("QTD", "qtd", 20, true, d)});
    extra.obs = QStringLiteral("Período De: {de}   Até: {ate}");
    // The ten labels follow the select list of the statement one by one, including the values that
    // have no printed column; a column added or moved there needs the same change here. In the
    // "Tipo" column only 'S' gives SAIDA, and any other value, null included, gives ENTRADA.
    extra.rotulosPlanilha = {QStringLiteral("Lançamento"), QStringLiteral("Data"), QStringLiteral("Código"), QStringLiteral("Produto"),
                             QStringLiteral("Valor Un."), QStringLiteral("QTD"), QStringLiteral("Valor Total"),
                             QStringLiteral("Motivo"), QStringLiteral("Tipo"), QStringLiteral("Usuário")};

    // 4: at or below the reorder point, grouped by the supplier or the brand chosen.
    const QString ponto =
        QStringLiteral("SELECT p.codigo, p.nome, p.un, p.codigo_marca, p.nome_marca, p.codigo_grupo, p.grupo, p.codigo_subgrupo, "
                       "p.subgrupo, p.codigo_fornecedor, p.nome_fornecedor, COALESCE(p.estoque, 0) AS estoque, "
                       "COALESCE(p.ponto_pedido, 0) AS ponto_pedido FROM produtos p WHERE COALESCE(p.estoque, 0) <= "
                       "COALESCE(p.ponto_pedido, 0) {produtos_ativos} {codigo|p.codigo} {codigo_fornecedor|p.codigo_fornecedor} "
                       "{codigo_marca|p.codigo_marca} {lista_grupo|p.codigo_grupo} {lista_subgrupo|p.codigo_subgrupo} {ORDENAR}");
    // Shared by the three variants of report 4. Their statement treats nulls as 0 on both sides:
    // stock 5 with reorder point 5 is listed, stock 6 is not, and a product with neither value is
    // listed because 0 <= 0.
    const std::vector<ColunaRelatorio> colunasPonto{col("Código", "codigo", 20, true), col("Produto", "nome", 90), col("UN", "un", 12),
                                                    col("Estoque", "estoque", 22, true, d), col("Ponto Pedido", "ponto_pedido", 25, true, d)};
    // When supplier and brand are both filled in, the conditions of this variant and of pontoMarca
    // both hold. This one comes first in the list, and the statement filters by both in either
    // case.
    VarianteDecl pontoFornecedor = variantePosicao({relatorioPosicao("4"), {QStringLiteral("codigo_fornecedor"), QStringLiteral("*")}},
                                                   QString(), ponto, colunasPonto);
    pontoFornecedor.campoGrupo = QStringLiteral("nome_fornecedor");
    pontoFornecedor.legendaGrupo = QStringLiteral("Fornecedor: ");
    VarianteDecl pontoMarca =
        variantePosicao({relatorioPosicao("4"), {QStringLiteral("codigo_marca"), QStringLiteral("*")}}, QString(), ponto, colunasPonto);
    pontoMarca.campoGrupo = QStringLiteral("nome_marca");
    pontoMarca.legendaGrupo = QStringLiteral("Marca: ");
    // The general case of report 4, without grouping. Its only condition also holds whenever a
    // supplier or brand is given, so it has to follow those two variants.
    VarianteDecl pontoPedido = variantePosicao({relatorioPosicao("4")}, QString(), ponto, colunasPonto);

    // 5: by group (its key), one group or all of them.
    const QString grupo = QStringLiteral("SELECT p.codigo, p.nome, p.codigo_grupo, g.nome AS grupo, p.codigo_subgrupo, "
                                         "COALESCE(p.codigo_subgrupo || ' - ' || p.subgrupo, '') AS subgrupo, p.un, ") +
                          valores +
                          QStringLiteral(" FROM produtos p JOIN grupo g ON g.codigo = p.codigo_grupo WHERE 1 = 1 {tipo} "
                                         "{lista_grupo|p.codigo_grupo} {lista_subgrupo|p.codigo_subgrupo} {produtos_ativos} ");
    const std::vector<ColunaRelatorio> colunasGrupo{
        col("Código", "codigo", 18, true), col("Produto", "nome", 60), col("Custo", "custo", 18, true, d),
        col("Estoque", "estoque", 18, true, d, true), col("Custo Total", "custo_total", 20, true, d, true),
        col("Preço Vista", "preco_vista", 20, true, d), col("Preço Prazo", "preco_prazo", 20, true, d),
        col("Subgrupo", "subgrupo", 50)};
    // The shared statement ends without an order so that each variant can add its own. Sorting by
    // group code first keeps the products of a group together under one heading.
    VarianteDecl todosGrupos = variantePosicao(
        {relatorioPosicao("5"), {QStringLiteral("ChekTodosGrupos"), QStringLiteral("S")}, {QStringLiteral("CheckCusto"), QStringLiteral("N")}},
        QString(), grupo + QStringLiteral(" ORDER BY p.codigo_grupo, p.codigo"), colunasGrupo);
    todosGrupos.papel = report::Papel::a4(true);
    todosGrupos.campoGrupo = QStringLiteral("grupo");
    todosGrupos.legendaGrupo = QStringLiteral("Grupo: ");
    todosGrupos.legendaTotais = QStringLiteral("TOTAL GERAL ....:");
    // Copied only after paper, group and totals are set, so those settings carry over and just the
    // conditions and columns are replaced.
    VarianteDecl todosSemCusto = todosGrupos;
    todosSemCusto.quando = {relatorioPosicao("5"), {QStringLiteral("ChekTodosGrupos"), QStringLiteral("S")}};
    // Leaves out index 2 (custo) and index 4 (custo_total), which makes the stock the only summed
    // column.
    todosSemCusto.colunas = {colunasGrupo[0], colunasGrupo[1], colunasGrupo[3], colunasGrupo[5], colunasGrupo[6], colunasGrupo[7]};
    VarianteDecl umGrupo = variantePosicao({relatorioPosicao("5"), {QStringLiteral("lista_grupo"), QStringLiteral("*")}}, QString(),
                                           grupo + QStringLiteral(" {ORDENAR}"), colunasGrupo);
    umGrupo.legendaTotais = QStringLiteral("Total Estoque");

    // 6 and 7: lists by supplier and by brand.
    VarianteDecl fornecedor = variantePosicao(
        {relatorioPosicao("6")}, QStringLiteral("Lista de Produtos"),
        QStringLiteral("SELECT p.codigo, p.nome, COALESCE(p.estoque, 0) AS estoque, COALESCE(p.custo, 0) AS custo, "
                       "COALESCE(p.preco_vista, 0) AS preco_vista, p.codigo_fornecedor, f.codigo || ' - ' || f.nome AS fornecedor "
                       "FROM produtos p JOIN fornecedores f ON f.codigo = p.codigo_fornecedor WHERE 1 = 1 "
                       "{codigo_fornecedor|p.codigo_fornecedor} ORDER BY p.codigo_fornecedor, p.codigo"),
        {col("Código", "codigo", 20, true), col("Produto", "nome", 90), col("Estoque", "estoque", 22, true, d, true),
         col("Custo", "custo", 22, true, d, true), col("Preço Venda", "preco_vista", 22, true, d, true)});
    // The grouping value is code plus name, so suppliers 7 and 12 with the same name remain
    // separate groups. The statement sorts by supplier code to keep each group's rows together,
    // and its inner join omits products without a matching supplier.
    fornecedor.campoGrupo = QStringLiteral("fornecedor");
    fornecedor.legendaGrupo = QStringLiteral("Fornecedor: ");
    VarianteDecl marca = variantePosicao(
        {relatorioPosicao("7")}, QStringLiteral("Lista de Produtos"),
        QStringLiteral("SELECT p.codigo, p.nome, COALESCE(p.estoque, 0) AS estoque, COALESCE(p.custo, 0) AS custo, "
                       "COALESCE(p.preco_vista, 0) AS preco_vista, p.codigo_marca, m.codigo || ' - ' || m.nome AS marca "
                       "FROM produtos p JOIN marca m ON m.codigo = p.codigo_marca WHERE p.codigo_marca > 0 "
                       "{codigo_marca|p.codigo_marca} ORDER BY p.codigo_marca, p.codigo"),
        {col("Código", "codigo", 20, true), col("Produto", "nome", 90), col("Estoque", "estoque", 22, true, d),
         col("Custo", "custo", 22, true, d), col("Preço Venda", "preco_vista", 22, true, d)});
    // Grouped by code and name like the supplier list. The condition codigo_marca > 0 leaves out
    // products whose brand is null or zero, and no column is summed.
    marca.campoGrupo = QStringLiteral("marca");
    marca.legendaGrupo = QStringLiteral("Marca: ");

    // 8: every movement of the period with its justification.
    VarianteDecl justificativa = variantePosicao(
        {relatorioPosicao("8")}, QStringLiteral("Histórico de Movimentação com Justificativa"),
        QStringLiteral("SELECT e.data, e.codigo_produto, e.nome_produto, e.un, e.justificativa, ") + quantidadesLog() +
            QStringLiteral(", e.nome_usuario") + log + QStringLiteral(" ORDER BY e.lancamento, e.data"),
        {col("Código", "codigo_produto", 18, true), col("Nome", "nome_produto", 50), col("Data", "data", 20),
         col("Entrada", "entrada", 18, true, d), col("Saída", "saida", 18, true, d), col("Saldo", "saldo", 18, true, d),
         col("Usuário", "nome_usuario", 30), col("Justificativa", "justificativa", 60)});
    // The columns take 232 mm, beyond the width of an upright sheet.
    justificativa.papel = report::Papel::a4(true);
    justificativa.obs.clear();

    // Order matters, because conditions overlap: a specific variant must stand before the general
    // one whose condition it also meets. Report 0 with a product code satisfies both historico and
    // the refusal after it, and the refusal is meant only for a missing code. Likewise the refusal
    // of report 5 follows the variants for all groups and for one group. A new variant belongs
    // above the general entry of its report.
    r.variantes = {historico,
                   recusaPosicao({relatorioPosicao("0")}, QStringLiteral("Codigo não informado !")),
                   textosGrade[0], textosGrade[1], textosGrade[2], textosGrade[3],
                   comCusto, semCusto, comEstoque, semEstoque, extra, pontoFornecedor, pontoMarca, pontoPedido, todosGrupos,
                   todosSemCusto, umGrupo,
                   recusaPosicao({relatorioPosicao("5")}, QStringLiteral("Favor informar Filtro")),
                   fornecedor, marca, justificativa};
    return r;
}

}  // namespace relatorios_produtos
