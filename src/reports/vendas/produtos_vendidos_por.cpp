// The products sold in a period by who bought, sold or supplied them, or by the user who entered
// the sale. Each layout is one statement over the items, grouped by its master (customer, seller,
// supplier, user) on the page; a master is printed only with the lines it has, so a customer
// without a counted line is not listed. Every list counts posted sales and items neither returned
// nor reversed, the supplier's too; a master is keyed by its code, so namesakes stay apart and one
// customer under two names is one group. "Valor Pago" is unit price x quantity less the line's
// discount.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

namespace {

const QString kNenhumRegistroUsuario = QStringLiteral("Não Existe  nenhum Registro  nesse Período ou Usuário Selecionado.");

// The total is on by default, so a money column is summed unless the caller passes false, as the
// services layout does for its unit price. The caption is read as UTF-8 because it may hold
// accents; the field is a plain SQL name.
ColunaRelatorio dinheiroPor(const char* legenda, const char* campo, double largura, bool soma = true)
{
    return ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), largura, Alinhamento::Direita, dinheiroMascara(), soma);
}

// Sets neither mask nor total, which is why sale numbers and product codes also go through here,
// aligned to the right: adding them up would mean nothing.
ColunaRelatorio textoPor(const char* legenda, const char* campo, double largura, Alinhamento a = Alinhamento::Esquerda)
{
    return ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), largura, a);
}

// The item columns every item statement reads, `valor_pago` computed from the line.
QString colunasItem()
{
    // Each nullable part is wrapped in COALESCE because joining text with NULL gives NULL: a sale
    // with no km and plate X would otherwise lose the plate too, instead of showing " / X". For
    // valor_pago, 3 units at 10.00 with a discount of 5.00 give 25.00; valor_total is not used for
    // it. The list ends without a comma, so callers add one before their master column. The sale's
    // customer is called cliente_venda to stay apart from the cliente of mestreCliente().
    return QStringLiteral("v1.numero, v1.emissao, CAST(COALESCE(v1.km, '') || ' / ' || COALESCE(v1.placa, '') AS VARCHAR(30)) AS km_placa, "
                          "v1.codigo_cliente, v1.nome_cliente, v1.codigo_vendedor, v1.nome_vendedor, "
                          "CAST(v1.codigo_vendedor AS TEXT) || ' - ' || COALESCE(v1.nome_vendedor, '') AS vendedor, "
                          "CAST(v1.codigo_cliente AS TEXT) || ' - ' || COALESCE(v1.nome_cliente, '') AS cliente_venda, "
                          "v2.codigo_produto, v2.nome_produto, "
                          "CAST(v2.codigo_produto AS TEXT) || ' - ' || COALESCE(v2.nome_produto, '') AS produto, "
                          "v2.valor_un, v2.qtd, v2.valor_total, COALESCE(v2.desconto, 0) AS desconto, "
                          "CAST(COALESCE(v2.valor_un, 0) * COALESCE(v2.qtd, 0) - COALESCE(v2.desconto, 0) AS NUMERIC(14,2)) AS valor_pago");
}

// The customer's master line: code, the registered name (the sale's when none), phones.
QString mestreCliente()
{
    // Needs clientes joined as c. The registered name comes first because it is the same for all
    // sales of a code, which keeps the text, used as the group value, equal from line to line. The
    // name on the sale serves when the customer is not registered.
    return QStringLiteral("CAST(v1.codigo_cliente AS TEXT) || ' - ' || COALESCE(c.nome, v1.nome_cliente, '') || "
                          "'   Telefone: ' || COALESCE(c.telefone, '') || '   Celular: ' || COALESCE(c.celular, '') AS cliente");
}

// Tail shared by the statements over sale items, left open after the conditions for further AND
// clauses. Several layouts swap one of its two joins with QString::replace, searching for the
// exact text "LEFT JOIN clientes c ON ..." or "LEFT JOIN produtos p ON ...". If the wording or
// spacing changes here, those replacements find nothing and do so silently, leaving statements
// that use aliases such as ve, g or f which were never joined. Change the searched texts together
// with this one.
QString itensContadosPor()
{
    return QStringLiteral(" FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente "
                          "LEFT JOIN produtos p ON p.codigo = v2.codigo_produto WHERE v1.emissao BETWEEN :Ini AND :Fim ")
           + lancadaVenda() + itemValido();
}

// Fills in what the layouts share. Callers override the totals caption or the empty message on the
// returned value when they need another. The statement must return campoGrupo and each field named
// in colunas, and must sort by the master's code so that the lines of one group come together.
VarianteDecl variantePor(std::vector<std::pair<QString, QString>> quando, const QString& titulo, const QString& sql,
                         const QString& campoGrupo, const QString& legendaGrupo, std::vector<ColunaRelatorio> colunas)
{
    VarianteDecl v;
    v.quando = std::move(quando);
    v.titulo = titulo;
    v.papel = report::Papel::a4(true);
    v.consultas = {ConsultaDecl{QStringLiteral("itens"), sql}};
    v.campoGrupo = campoGrupo;
    v.legendaGrupo = legendaGrupo;
    v.colunas = std::move(colunas);
    v.legendaTotais = QStringLiteral("Total Geral:");
    return v;
}

// Used by the invoice, group and plain customer layouts, so each of their statements has to return
// these ten fields. That is why the invoice statement selects an empty km_placa. The quantity has
// no total, since it would add up different products.
std::vector<ColunaRelatorio> colunasCliente()
{
    return {textoPor("N° Venda", "numero", 18, Alinhamento::Direita), textoPor("KM/PLACA", "km_placa", 30), textoPor("Emissão", "emissao", 20),
            textoPor("Cód.", "codigo_produto", 18, Alinhamento::Direita), textoPor("Produto", "nome_produto", 60),
            dinheiroPor("Valor Un", "valor_un", 22), ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 18, Alinhamento::Direita,
                                                                     quantidadeMascara()),
            dinheiroPor("Valor Total", "valor_total", 24), dinheiroPor("Desconto", "desconto", 22), dinheiroPor("Valor Pago", "valor_pago", 24)};
}

// The product summary of a seller or a user: average price over what was sold, lines of a
// positive quantity.
QString resumoProdutos(const QString& chave, const QString& mestre, const QString& condicao)
{
    // Gives one row per key and product. The two-argument arg() fills both marks in one pass, so
    // text inside mestre is not expanded again; the final arg() touches the GROUP BY literal
    // alone. mestre must be the key itself, another grouped column or an aggregate. The average is
    // weighted by quantity: 2 units for 20.00 and 3 for 45.00 give 65.00 / 5 = 13.00. condicao
    // must be empty, begin with AND or be a filter mark, because it is appended to an open WHERE.
    return QStringLiteral("SELECT %1 AS chave, %2 AS mestre, v2.codigo_produto AS codigo, COALESCE(p.nome, MAX(v2.nome_produto)) AS nome, "
                          "p.preco_vista, CAST(SUM(v2.valor_total) / NULLIF(SUM(v2.qtd), 0) AS NUMERIC(14,2)) AS preco_medio, "
                          "SUM(v2.qtd) AS qtd, SUM(v2.valor_total) AS valor_total")
               .arg(chave, mestre)
           + itensContadosPor() + QStringLiteral(" AND v2.qtd > 0 ") + condicao
           + QStringLiteral(" GROUP BY %1, v2.codigo_produto, p.nome, p.preco_vista ORDER BY %1, v2.codigo_produto").arg(chave);
}

// Sets the product's registered price beside the average from the sales, so the two can differ.
// Both callers address the quantity as index 4 to set its total mask, so its position matters.
std::vector<ColunaRelatorio> colunasResumo()
{
    return {textoPor("Cód.", "codigo", 22, Alinhamento::Direita), textoPor("Nome Produto", "nome", 90),
            dinheiroPor("Valor Un", "preco_vista", 30), dinheiroPor("Preço Médio", "preco_medio", 30),
            ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 26, Alinhamento::Direita, quantidadeMascara(), true),
            dinheiroPor("Valor Total", "valor_total", 34)};
}

}  // namespace

// Builds one declaration with ten layouts, chosen by the kind of master and the boxes ticked. The
// class name mentions suppliers, but customers, sellers and users are served too. The nfe layout
// reads nota1 and nota2, not the sales tables: it joins them by number and loja, and counts an
// invoice by its authorised status instead of by lancadaVenda().
Declaracao ProdutosVendidosPor()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioProdutosVendidosFornecedor");
    r.caption = QStringLiteral("Relatório de Produtos Vendidos");
    // These names are written into itensContadosPor(), the invoice statement and the services half
    // of the union, so renaming one means changing all three.
    r.periodo.parametroDe = QStringLiteral(":Ini");
    r.periodo.parametroAte = QStringLiteral(":Fim");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    r.obsComDoisPontos = true;
    relatorios::ConfigPesquisa usuarios;
    // The user table has column names of its own, so the search field, key and column list are
    // spelled out here. The captions follow the order of colunas: name, code, login.
    usuarios.tabela = QStringLiteral("uctabusers");
    usuarios.campoBusca = QStringLiteral("ucusername");
    usuarios.chave = QStringLiteral("uciduser");
    usuarios.colunas = QStringLiteral("ucusername, uciduser, uclogin");
    usuarios.titulo = QStringLiteral("Pesquisa De Usuários");
    usuarios.legendas = {QStringLiteral("Nome"), QStringLiteral("Código"), QStringLiteral("Login")};
    relatorios::FiltroDecl grupo = relatorios::filtroCodigo(QStringLiteral("ListaGrupo"), QStringLiteral("Grupo de Clientes"),
                                                            relatorios::pesquisaDe(QStringLiteral("grupos_clientes"), QStringLiteral("Pesquisa De Grupos de Clientes")),
                                                            {}, QStringLiteral(":nGrupo"));
    // Must equal the key of the check box declared in the list below. The group filter has no SQL
    // fragment, as its layout compares with :nGrupo directly.
    grupo.habilitadoPor = QStringLiteral("CheckGrupo");
    // Where a filter has a fragment, the statement marks its place with the filter's key in
    // braces. The customer's fragment also takes a prefix through %1, because the column lives in
    // different tables: {cliente|v1.} stands for the sale's column and {cliente|n1.} for the
    // invoice's. The supplier's fragment needs produtos joined as p. The user filter has no
    // fragment, since its statement names :pUsuario itself.
    r.filtros = {
        relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Vendidos Por :"),
                                 {{QStringLiteral("Clientes"), QStringLiteral("0"), {}},
                                  {QStringLiteral("Vendedores"), QStringLiteral("1"), {}},
                                  {QStringLiteral("Fornecedores"), QStringLiteral("2"), {}},
                                  {QStringLiteral("Usuários"), QStringLiteral("3"), {}}}),
        relatorios::filtroCodigo(QStringLiteral("cliente"), QStringLiteral("Cliente"),
                                 relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")),
                                 QStringLiteral(" AND %1codigo_cliente = :nCli "), QStringLiteral(":nCli")),
        relatorios::filtroCodigo(QStringLiteral("vendedor"), QStringLiteral("Vendedor"),
                                 relatorios::pesquisaDe(QStringLiteral("vendedores"), QStringLiteral("Pesquisa De Vendedores")),
                                 QStringLiteral(" AND v1.codigo_vendedor = :nVen "), QStringLiteral(":nVen")),
        relatorios::filtroCodigo(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"),
                                 relatorios::pesquisaDe(QStringLiteral("fornecedores"), QStringLiteral("Pesquisa De Fornecedores")),
                                 QStringLiteral(" AND p.codigo_fornecedor = :nFor "), QStringLiteral(":nFor")),
        relatorios::filtroCodigo(QStringLiteral("usuario"), QStringLiteral("Usuários"), usuarios, {}, QStringLiteral(":pUsuario")),
        relatorios::filtroMarca(QStringLiteral("Nfe"), QStringLiteral("Nota Fiscal Eletrônica")),
        relatorios::filtroMarca(QStringLiteral("modelo2"), QStringLiteral("Modelo 2")),
        relatorios::filtroMarca(QStringLiteral("Servicos1"), QStringLiteral("Exibir Serviços?")),
        relatorios::filtroMarca(QStringLiteral("CheckGrupo"), QStringLiteral("Relátorio por Grupo de Clientes")),
        grupo};

    // This is the value of the "Clientes" option of the tipo filter, not a customer code.
    const QString cli = QStringLiteral("0");
    const QString porCliente = QStringLiteral("Produtos Vendidos Por Cliente"), porVendedor = QStringLiteral("Produtos Vendidos Por Vendedor");
    // Stops before the customer filter and the ORDER BY, which the modelo2 and plain layouts
    // append to it.
    const QString itensCliente = QStringLiteral("SELECT ") + colunasItem() + QStringLiteral(", ") + mestreCliente() + itensContadosPor();

    // authorised NF-e of the period, one line per invoice item
    VarianteDecl nfe = variantePor(
        {{QStringLiteral("tipo"), cli}, {QStringLiteral("Nfe"), QStringLiteral("S")}}, porCliente,
        QStringLiteral("SELECT n1.numero, n1.emissao, CAST('' AS VARCHAR(30)) AS km_placa, n1.codigo_cliente, n1.nome_cliente, "
                       "CAST(n1.codigo_cliente AS TEXT) || ' - ' || COALESCE(c.nome, n1.nome_cliente, '') || "
                       "'   Telefone: ' || COALESCE(c.telefone, '') || '   Celular: ' || COALESCE(c.celular, '') AS cliente, "
                       "n2.codigo_produto, n2.nome_produto, n2.valor_un, n2.qtd, n2.valor_total, COALESCE(n2.desconto, 0) AS desconto, "
                       "CAST(COALESCE(n2.valor_un, 0) * COALESCE(n2.qtd, 0) - COALESCE(n2.desconto, 0) AS NUMERIC(14,2)) AS valor_pago "
                       "FROM nota2 n2 JOIN nota1 n1 ON n1.numero = n2.numero AND n1.loja = n2.loja "
                       "LEFT JOIN clientes c ON c.codigo = n1.codigo_cliente "
                       "WHERE UPPER(n1.status) = UPPER('Autorizado o uso da NF-e') AND n1.emissao BETWEEN :Ini AND :Fim {cliente|n1.} "
                       "ORDER BY n1.codigo_cliente, n1.numero, n2.pk"),
        QStringLiteral("cliente"), QStringLiteral("Cliente: "), colunasCliente());

    // the customers of one group; without a group chosen nothing is printed
    const QString sqlGrupo = QStringLiteral("SELECT ") + colunasItem() + QStringLiteral(", ") + mestreCliente()
                             + QStringLiteral(", c.codigo_grupo, COALESCE(g.nome, '') AS nome_grupo")
                             + itensContadosPor().replace(QStringLiteral("LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente"),
                                                          QStringLiteral("JOIN clientes c ON c.codigo = v1.codigo_cliente "
                                                                         "LEFT JOIN grupos_clientes g ON g.codigo = c.codigo_grupo"))
                             + QStringLiteral(" AND c.codigo_grupo = :nGrupo ORDER BY v1.codigo_cliente, v1.numero, v2.pk");
    // The star stands for whichever group was chosen. The statement turns the customer join into
    // an inner one, so sales of unregistered customers drop out, and it has no {cliente} mark, so
    // a chosen customer does not narrow it.
    VarianteDecl porGrupo = variantePor({{QStringLiteral("tipo"), cli}, {QStringLiteral("ListaGrupo"), QStringLiteral("*")}}, porCliente,
                                        sqlGrupo, QStringLiteral("cliente"), QStringLiteral("Cliente: "), colunasCliente());
    // Covers the box ticked with no group code. It keeps the statement of porGrupo, relies on the
    // comparison with :nGrupo matching no row, and turns the empty result into a request to fill
    // in the group. It has to come after porGrupo in the list of layouts, because the ticked box
    // is also true when a group was chosen.
    VarianteDecl semGrupo = porGrupo;
    semGrupo.quando = {{QStringLiteral("tipo"), cli}, {QStringLiteral("CheckGrupo"), QStringLiteral("S")}};
    semGrupo.mensagemSemRegistros = QStringLiteral("Preencha o Grupo a ser Utilizado!");

    // Reads the same rows as the plain customer layout, but shows the seller in place of the
    // plate, discount and amount paid.
    VarianteDecl modelo2 = variantePor(
        {{QStringLiteral("tipo"), cli}, {QStringLiteral("modelo2"), QStringLiteral("S")}}, porCliente,
        itensCliente + QStringLiteral(" {cliente|v1.} ORDER BY v1.codigo_cliente, v1.numero, v2.pk"), QStringLiteral("cliente"),
        QStringLiteral("Cliente: "),
        {textoPor("N° Venda", "numero", 20, Alinhamento::Direita), textoPor("Emissão", "emissao", 22),
         textoPor("Cód.", "codigo_produto", 20, Alinhamento::Direita), textoPor("Produto", "nome_produto", 70), textoPor("Vendedor", "vendedor", 50),
         dinheiroPor("Valor Un", "valor_un", 26),
         ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 20, Alinhamento::Direita, quantidadeMascara()),
         dinheiroPor("Valor Total", "valor_total", 28)});

    // products, then services, of each customer: a line of each kind sums into its own columns
    const QString produtosServicos =
        QStringLiteral("SELECT * FROM (SELECT 1 AS ordem, v2.pk AS linha, CAST('Produto' AS VARCHAR(10)) AS tipo_linha, v1.numero, v1.emissao, "
                       "v1.codigo_cliente, v2.codigo_produto AS codigo, v2.nome_produto AS descricao, v2.valor_un, v2.qtd, v2.valor_total, "
                       "CAST(COALESCE(v2.valor_un, 0) * COALESCE(v2.qtd, 0) - COALESCE(v2.desconto, 0) AS NUMERIC(14,2)) AS valor_pago, "
                       "COALESCE(v2.qtd, 0) AS qtd_produtos, "
                       "CAST(COALESCE(v2.valor_un, 0) * COALESCE(v2.qtd, 0) - COALESCE(v2.desconto, 0) AS NUMERIC(14,2)) AS pago_produtos, "
                       "CAST(0 AS NUMERIC(14,2)) AS qtd_servicos, CAST(0 AS NUMERIC(14,2)) AS pago_servicos, ")
        + mestreCliente() + itensContadosPor()
        + QStringLiteral(" {cliente|v1.} UNION ALL SELECT 2, v6.pk, CAST('Serviço' AS VARCHAR(10)), v1.numero, v1.emissao, v1.codigo_cliente, "
                         "v6.codigo_servico, v6.servico, v6.valor, v6.qtd, v6.valor_total, "
                         "CAST(COALESCE(v6.valor, 0) * COALESCE(v6.qtd, 0) AS NUMERIC(14,2)), 0, 0, COALESCE(v6.qtd, 0), "
                         "CAST(COALESCE(v6.valor, 0) * COALESCE(v6.qtd, 0) AS NUMERIC(14,2)), ")
        + mestreCliente()
        + QStringLiteral(" FROM vendas6 v6 JOIN vendas1 v1 ON v1.numero = v6.numero LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente "
                         "WHERE v1.emissao BETWEEN :Ini AND :Fim ")
        + lancadaVenda() + QStringLiteral(" {cliente|v1.}) t ORDER BY codigo_cliente, ordem, numero, linha");
    // Both halves of the union must list their columns in the same order, because SQL matches them
    // by position. Each half puts zeros in the other's quantity and amount: 2 units at 10.00 less
    // 1.00 give 19.00 under products and 0 under services. The ordem column, 1 or 2, prints a
    // customer's products before the services. mestreCliente() is used in both halves so that they
    // fall into one group. The service lines are filtered by posted sale alone, without
    // itemValido(). The unit price is not summed, as it mixes both kinds.
    VarianteDecl servicos = variantePor(
        {{QStringLiteral("tipo"), cli}, {QStringLiteral("Servicos1"), QStringLiteral("S")}}, QStringLiteral("Produtos/Serviços Vendidos por Cliente"),
        produtosServicos, QStringLiteral("cliente"), QStringLiteral("Cliente: "),
        {textoPor("Tipo", "tipo_linha", 18), textoPor("N° Venda", "numero", 18, Alinhamento::Direita), textoPor("Emissão", "emissao", 20),
         textoPor("Cód.", "codigo", 18, Alinhamento::Direita), textoPor("Descrição", "descricao", 60), dinheiroPor("Valor Un", "valor_un", 22, false),
         ColunaRelatorio(QStringLiteral("Qtd Produtos"), QStringLiteral("qtd_produtos"), 22, Alinhamento::Direita, quantidadeMascara(), true),
         dinheiroPor("R$ Produtos", "pago_produtos", 26),
         ColunaRelatorio(QStringLiteral("Qtd Serviços"), QStringLiteral("qtd_servicos"), 22, Alinhamento::Direita, quantidadeMascara(), true),
         dinheiroPor("R$ Serviços", "pago_servicos", 26)});
    // Positions 6 and 8 are the product and service quantities; keep them in step with the list
    // above.
    servicos.colunas[6].mascaraTotal = quantidadeMascara();
    servicos.colunas[8].mascaraTotal = quantidadeMascara();
    servicos.legendaTotais = QStringLiteral("Totalizadores:");
    servicos.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado para o período selecionado.");

    // The fallback for customers: it asks for tipo 0 alone, which also holds for each of the
    // special customer layouts.
    VarianteDecl cliente = variantePor({{QStringLiteral("tipo"), cli}}, porCliente,
                                       itensCliente + QStringLiteral(" {cliente|v1.} ORDER BY v1.codigo_cliente, v1.numero, v2.pk"),
                                       QStringLiteral("cliente"), QStringLiteral("Cliente: "), colunasCliente());

    // The statement groups by seller code, so the name on the sale must be wrapped in MAX. A
    // seller whose name was written in two ways on the sales still forms a single group.
    const QString mestreVendedor = QStringLiteral("CAST(v1.codigo_vendedor AS TEXT) || ' - ' || COALESCE(ve.nome, MAX(v1.nome_vendedor), '')");
    QString resumoVendedor = resumoProdutos(QStringLiteral("v1.codigo_vendedor"), mestreVendedor, QStringLiteral(" {vendedor} "));
    // resumoProdutos() knows nothing of the sellers' table, so its join is spliced into the
    // finished text. Without it the alias ve in the master expression would be undefined.
    resumoVendedor.replace(QStringLiteral("LEFT JOIN produtos p ON p.codigo = v2.codigo_produto"),
                           QStringLiteral("LEFT JOIN produtos p ON p.codigo = v2.codigo_produto LEFT JOIN vendedores ve ON ve.codigo = v1.codigo_vendedor"));
    // ve.nome is used outside an aggregate and so has to be grouped. The searched text includes
    // the comma and the key already filled in; the ORDER BY is left alone because the match starts
    // at GROUP BY.
    resumoVendedor.replace(QStringLiteral("GROUP BY v1.codigo_vendedor,"), QStringLiteral("GROUP BY v1.codigo_vendedor, ve.nome,"));
    // The detailed seller layout lists items instead of summing them, so the name needs no MAX
    // here. The customer join can be swapped for the sellers' one because colunasItem() reads
    // nothing from c. The discount is printed but not totalled.
    VarianteDecl vendedor2 = variantePor(
        {{QStringLiteral("tipo"), QStringLiteral("1")}, {QStringLiteral("modelo2"), QStringLiteral("S")}}, porVendedor,
        QStringLiteral("SELECT ") + colunasItem() + QStringLiteral(", CAST(v1.codigo_vendedor AS TEXT) || ' - ' || COALESCE(ve.nome, v1.nome_vendedor, '') AS mestre")
            + itensContadosPor().replace(QStringLiteral("LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente"),
                                         QStringLiteral("LEFT JOIN vendedores ve ON ve.codigo = v1.codigo_vendedor"))
            + QStringLiteral(" {vendedor} ORDER BY v1.codigo_vendedor, v1.numero, v2.pk"),
        QStringLiteral("mestre"), QStringLiteral("Vendedor: "),
        {textoPor("N° Venda", "numero", 20, Alinhamento::Direita), textoPor("Emissão", "emissao", 22),
         textoPor("Cód.", "codigo_produto", 20, Alinhamento::Direita), textoPor("Produto", "nome_produto", 65), textoPor("Cliente", "cliente_venda", 55),
         dinheiroPor("Valor Un", "valor_un", 24),
         ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 18, Alinhamento::Direita, quantidadeMascara()),
         dinheiroPor("Desconto", "desconto", 22, false), dinheiroPor("Valor Total", "valor_total", 26)});
    // The seller's default, a summary per product, used when the modelo2 box is not ticked.
    VarianteDecl vendedor = variantePor({{QStringLiteral("tipo"), QStringLiteral("1")}}, porVendedor, resumoVendedor, QStringLiteral("mestre"),
                                        QStringLiteral("Vendedor: "), colunasResumo());
    vendedor.colunas[4].mascaraTotal = quantidadeMascara();
    vendedor.legendaTotais = QStringLiteral("TOTAIS:");

    // The supplier comes from the product's registration, not from the sale: moving a product to
    // another supplier moves its past sales with it. The inner join and the IS NOT NULL test leave
    // out items whose product is not registered or has no supplier, as there would be no master to
    // print them under. The group caption is empty, so the master's code and name stand alone.
    VarianteDecl fornecedor = variantePor(
        {{QStringLiteral("tipo"), QStringLiteral("2")}}, QStringLiteral("Relatório de Produtos Vendidos por Fornecedor"),
        QStringLiteral("SELECT ") + colunasItem()
            + QStringLiteral(", p.codigo_fornecedor, CAST(p.codigo_fornecedor AS TEXT) || ' - ' || COALESCE(f.nome, p.nome_fornecedor, '') AS mestre")
            + itensContadosPor().replace(QStringLiteral("LEFT JOIN produtos p ON p.codigo = v2.codigo_produto"),
                                         QStringLiteral("JOIN produtos p ON p.codigo = v2.codigo_produto LEFT JOIN fornecedores f ON f.codigo = p.codigo_fornecedor"))
            + QStringLiteral(" AND p.codigo_fornecedor IS NOT NULL {fornecedor} ORDER BY p.codigo_fornecedor, v1.numero, v2.pk"),
        QStringLiteral("mestre"), QString(),
        {textoPor("N° Venda", "numero", 22, Alinhamento::Direita), textoPor("Emissão", "emissao", 24), textoPor("Cód. - Nome Produto", "produto", 95),
         dinheiroPor("Valor Un", "valor_un", 26), ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 20, Alinhamento::Direita, quantidadeMascara()),
         dinheiroPor("Valor Total", "valor_total", 28), dinheiroPor("Desconto", "desconto", 26), dinheiroPor("Valor Pago", "valor_pago", 28)});
    fornecedor.legendaTotais = QStringLiteral("Total Geral: ");

    // the user chosen by code, the sales by the name they were entered under; none chosen: no row
    VarianteDecl usuario = variantePor(
        {{QStringLiteral("tipo"), QStringLiteral("3")}}, porVendedor,
        resumoProdutos(QStringLiteral("v1.nome_usuario"), QStringLiteral("v1.nome_usuario"),
                       QStringLiteral(" AND v1.nome_usuario = (SELECT u.ucusername FROM uctabusers u WHERE u.uciduser = :pUsuario) ")),
        QStringLiteral("mestre"), QStringLiteral("Nome Vendedor: "), colunasResumo());
    // Index 4 is the quantity of colunasResumo(). The rows behind it match the user's current name
    // against the name stored on the sale, so sales still carrying a former name are not counted.
    usuario.colunas[4].mascaraTotal = quantidadeMascara();
    usuario.legendaTotais = QStringLiteral("TOTAIS:");
    usuario.mensagemSemRegistros = kNenhumRegistroUsuario;

    // the group's layout names the group under the title
    r.depoisConsultar = [](relatorios::Execucao& e, QSqlDatabase) {
        // The emptiness test has to come first, because the rest reads the first result set and
        // its row 0. Just the group statement selects nome_grupo, so testing for that field leaves
        // the other layouts' titles alone.
        if (e.vazio() || !e.dados.front()->campos().contains(QStringLiteral("nome_grupo"))) return;
        // Row 0 is enough, since the statement is limited to one group. The name is added to the
        // title of this execution, giving for example "Produtos Vendidos Por Cliente   Grupo:
        // Atacado".
        e.titulo += QStringLiteral("   Grupo: ") + e.dados.front()->valor(0, QStringLiteral("nome_grupo")).toString();
    };
    // The order goes from specific to general: cliente and vendedor ask for nothing but the tipo,
    // so they would also fit when a box is ticked and have to stand after the layouts that test
    // one. A new special layout belongs before the general one of its tipo.
    r.variantes = {nfe, porGrupo, semGrupo, modelo2, servicos, cliente, vendedor2, vendedor, fornecedor, usuario};
    return r;
}

}  // namespace relatorios_vendas
