// The ABC curve: customers, products, services or sellers of a period by their share of its
// total, largest first. Each curve is one statement whose share is taken over the whole result in
// the same statement (a window sum), so no work table is needed and two stations never meet. A
// quantity of zero averages 0, a missing amount counts 0, a customer is one row per code.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

namespace {

const QString kSemRegistrosCurva = QStringLiteral("Não há registros  nesse periodo !");

// Builds what the seven curves have in common. `opcao` must equal a value of the `opcoes` filter,
// as that is what selects the variant. {de} and {ate} stay as marks in the text here, and the
// message for an empty result is left to the caller.
VarianteDecl curva(const QString& opcao, const QString& titulo, const QString& sql, std::vector<ColunaRelatorio> colunas)
{
    VarianteDecl v;
    v.quando = {{QStringLiteral("opcoes"), opcao}};
    v.titulo = titulo;
    v.obs = QStringLiteral(" Data :{de} a {ate}");
    v.papel = report::Papel::a4();
    v.consultas = {ConsultaDecl{QStringLiteral("curva"), sql}};
    v.colunas = std::move(colunas);
    return v;
}

// An item curve: every candidate of the catalogue with what it sold (zeros when nothing), its
// share of the sum; no row at all when the sum is zero.
QString curvaDeItens(const QString& catalogo, const QString& vendidos, const QString& campoValor)
{
    // `vendidos` must yield codigo, qtd, valor and resultado, and `catalogo` must end in the alias
    // k. The window sum is taken in the inner query because WHERE cannot refer to a window
    // function; the outer one divides by it only where it is not zero. Results of 600, 300 and 100
    // give 60.00, 30.00 and 10.00. A loss counts in the sum: 150 and -50 give 150.00 and -50.00.
    // `campoValor` becomes the name of the value column.
    return QStringLiteral("SELECT codigo, nome, qtd_vendida, media_valor_un, %3, ROUND(%3 * 100 / soma_curva, 2) AS participacao "
                          "FROM (SELECT k.codigo, k.nome, COALESCE(ROUND(s.qtd, 2), 0) AS qtd_vendida, "
                          "COALESCE(ROUND(s.valor / NULLIF(s.qtd, 0), 2), 0) AS media_valor_un, COALESCE(ROUND(s.resultado, 2), 0) AS %3, "
                          "SUM(COALESCE(ROUND(s.resultado, 2), 0)) OVER () AS soma_curva "
                          "FROM %1 LEFT JOIN (%2) s ON s.codigo = k.codigo) c "
                          "WHERE soma_curva <> 0 ORDER BY participacao DESC, qtd_vendida DESC, codigo")
        .arg(catalogo, vendidos, campoValor);
}

QString produtosVendidosCurva(bool lucro)
{
    // arg() binds tighter than +, so it fills only the literal before the conditions are appended,
    // and these must come before GROUP BY. Three units sold for 90 in total at a unit cost of 20
    // give a profit of 90 - 60 = 30; a missing cost counts 0, so the whole price becomes profit.
    return QStringLiteral("SELECT v2.codigo_produto AS codigo, SUM(v2.qtd) AS qtd, SUM(v2.valor_total) AS valor, %1 AS resultado "
                          "FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero WHERE v1.emissao BETWEEN :De AND :Ate ")
               .arg(lucro ? QStringLiteral("SUM(v2.valor_total) - SUM(v2.qtd * COALESCE(v2.custo_un, 0))") : QStringLiteral("SUM(v2.valor_total)"))
           + lancadaVenda() + itemValido() + QStringLiteral(" GROUP BY v2.codigo_produto");
}

// A service's cost is per unit, as a product's is: the line costs its quantity times it.
QString servicosVendidosCurva(bool lucro)
{
    // Yields the same four columns as the products' statement, so curvaDeItens() takes either. Two
    // services sold for 200 in total with a cost of 30 each give 200 - 60 = 140.
    return QStringLiteral("SELECT v6.codigo_servico AS codigo, SUM(v6.qtd) AS qtd, SUM(v6.valor_total) AS valor, %1 AS resultado "
                          "FROM vendas6 v6 JOIN vendas1 v1 ON v1.numero = v6.numero WHERE v1.emissao BETWEEN :De AND :Ate ")
               .arg(lucro ? QStringLiteral("SUM(v6.valor_total) - SUM(v6.qtd * COALESCE(v6.custo, 0))") : QStringLiteral("SUM(v6.valor_total)"))
           + lancadaVenda() + QStringLiteral(" GROUP BY v6.codigo_servico");
}

// A customer curve: per code (one name), its count and total and share, the exclusions marked.
QString curvaDeClientes(const QString& origem, const QString& valor, const QString& contagem, const QString& condicoes)
{
    // SUM(SUM(...)) OVER () runs after the grouping and so adds up all customers: totals of 750
    // and 250 give 75.00 and 25.00. The exclusions act before that, so an excluded customer is
    // missing from the divisor too; a row with no customer code also fails their <> test. If the
    // total is zero the share is NULL. Where one code has several names, MAX keeps the last in
    // sort order. `valor`, `contagem` and `condicoes` must use the alias x, and `condicoes` takes
    // no leading AND.
    return QStringLiteral("SELECT x.codigo_cliente, MAX(x.nome_cliente) AS nome_cliente, %3 AS quantidade_vendas, "
                          "SUM(%2) AS total_vendas, ROUND(SUM(%2) * 100 / NULLIF(SUM(SUM(%2)) OVER (), 0), 2) AS representacao "
                          "FROM %1 x WHERE %4 {cliZero|x.} {cliConsumidor|x.} GROUP BY x.codigo_cliente "
                          "ORDER BY total_vendas DESC, x.codigo_cliente")
        .arg(origem, valor, contagem, condicoes);
}

QString recebidoCurva(const QString& alias)
{
    // Cash 100, card 50 and change 20 give 130. Each part has its own COALESCE because a single
    // NULL would turn the whole sum into NULL.
    return QStringLiteral("(COALESCE(%1.dinheiro, 0) + COALESCE(%1.cheque_bom, 0) + COALESCE(%1.cheque_pre, 0) + COALESCE(%1.cartao, 0) "
                          "- COALESCE(%1.troco, 0))")
        .arg(alias);
}

}  // namespace

Declaracao CurvaAbc()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioCurvaAbc");
    r.caption = QStringLiteral("Curva Abc");
    r.aguardar = true;
    // The statements of this curve bind :De and :Ate, so the parameter names are set to match.
    r.periodo.parametroDe = QStringLiteral(":De");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    r.periodo.mensagem = QStringLiteral("Data inicial nvalida !");
    r.periodo.mensagemAte = QStringLiteral("Data Final nvalida !");
    r.periodo.mensagemInvertido = QStringLiteral("Periodo nvalido !");
    // The values, not the positions, link an option to its curve. In the two marks' fragments %1
    // receives the alias given after the bar, so {cliZero|x.} becomes AND x.codigo_cliente <> 0.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("opcoes"), QStringLiteral("Opções"),
                                          {{QStringLiteral("Clientes (Vendas)"), QStringLiteral("0"), {}},
                                           {QStringLiteral("Produtos"), QStringLiteral("1"), {}},
                                           {QStringLiteral("Serviços"), QStringLiteral("2"), {}},
                                           {QStringLiteral("Vendedores"), QStringLiteral("3"), {}},
                                           {QStringLiteral("Produtos Lucro"), QStringLiteral("4"), {}},
                                           {QStringLiteral("Clientes (Pagamento)"), QStringLiteral("5"), {}},
                                           {QStringLiteral("Serviços Lucro"), QStringLiteral("6"), {}}},
                                          -1),
                 relatorios::filtroMarca(QStringLiteral("cliZero"), QStringLiteral("Clientes Codigo Zero"), QStringLiteral(" AND %1codigo_cliente <> 0 ")),
                 relatorios::filtroMarca(QStringLiteral("cliConsumidor"), QStringLiteral("Clientes Consumidor"), QStringLiteral(" AND %1codigo_cliente <> 1 "))};
    // Indexes 1 and 2 are the two exclusion marks, 0 being the options; a filter inserted before
    // them would shift these settings. Both start marked, so codes 0 and 1 are left out by
    // default.
    r.filtros[1].padrao = 1;
    r.filtros[2].padrao = 1;
    r.filtros[1].caixa = r.filtros[2].caixa = QStringLiteral("Não aparecer no Relatório");

    // Both customer curves return the same aliases, so only the two titles vary.
    auto colunasClientes = [&](const QString& qtd, const QString& total) {
        return std::vector<ColunaRelatorio>{
            ColunaRelatorio(QStringLiteral("Codigo"), QStringLiteral("codigo_cliente"), 20, Alinhamento::Direita),
            ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 80),
            ColunaRelatorio(qtd, QStringLiteral("quantidade_vendas"), 25, Alinhamento::Direita),
            ColunaRelatorio(total, QStringLiteral("total_vendas"), 35, Alinhamento::Direita, d, true),
            ColunaRelatorio(QStringLiteral("Representação (%)"), QStringLiteral("representacao"), 35, Alinhamento::Direita, d)};
    };
    // The value column reads `lucro_total` or `total`, so `lucro` here must agree with the
    // `campoValor` given to curvaDeItens(). The average price appears only when `lucro` is false.
    auto colunasItens = [&](const QString& nome, bool lucro) {
        std::vector<ColunaRelatorio> c{ColunaRelatorio(QStringLiteral("Codigo"), QStringLiteral("codigo"), 20, Alinhamento::Direita),
                                       ColunaRelatorio(nome, QStringLiteral("nome"), 70)};
        if (!lucro) c.emplace_back(QStringLiteral("Preço M."), QStringLiteral("media_valor_un"), 25, Alinhamento::Direita, d);
        c.emplace_back(QStringLiteral("Vendidos"), QStringLiteral("qtd_vendida"), 25, Alinhamento::Direita, d, true);
        c.emplace_back(lucro ? QStringLiteral("Lucro $") : QStringLiteral("Total"), lucro ? QStringLiteral("lucro_total") : QStringLiteral("total"),
                       30, Alinhamento::Direita, d);
        c.emplace_back(lucro ? QStringLiteral("Part. (%)") : QStringLiteral("Part.(%)"), QStringLiteral("participacao"), 25, Alinhamento::Direita, d);
        return c;
    };
    const QString servicos = QStringLiteral("servicos k");
    // A product whose `ativo` is NULL counts as active. An inactive one is missing from the
    // catalogue side of the join, so its sales count neither as a row nor in the sum behind the
    // shares.
    const QString ativos = QStringLiteral("(SELECT codigo, nome FROM produtos WHERE COALESCE(ativo, TRUE)) k");

    // The posted condition is written out because the table goes by the alias x here.
    VarianteDecl clientes = curva(QStringLiteral("0"), QStringLiteral("Curva Abc Clientes [Vendas]"),
                                  curvaDeClientes(QStringLiteral("vendas1"), QStringLiteral("COALESCE(x.total, 0)"), QStringLiteral("COUNT(*)"),
                                                  QStringLiteral("x.emissao BETWEEN :De AND :Ate AND x.lancado = 'S'")),
                                  colunasClientes(QStringLiteral("Qtd Vendas"), QStringLiteral("Total Vendas")));
    clientes.mensagemSemRegistros = kSemRegistrosCurva;
    // Sums what was paid at the cash desk, net of change, by the date of the movement; reversed
    // movements stay out.
    VarianteDecl pagamentos = curva(QStringLiteral("5"), QStringLiteral("Curva Abc Clientes [Pagamento]"),
                                    curvaDeClientes(QStringLiteral("caimov1"), recebidoCurva(QStringLiteral("x")), QStringLiteral("COUNT(x.lancamento)"),
                                                    QStringLiteral("x.data BETWEEN :De AND :Ate AND x.estornado = 'N'")),
                                    colunasClientes(QStringLiteral("Nº Pag."), QStringLiteral("Total Pago")));
    pagamentos.mensagemSemRegistros = kSemRegistrosCurva;
    // In this and the next three curves the profit flag goes to both the statement and the
    // columns, and the value's name has to follow it: `total` with false, `lucro_total` with true.
    VarianteDecl itensProdutos = curva(QStringLiteral("1"), QStringLiteral("Curva Abc Produtos"),
                                       curvaDeItens(ativos, produtosVendidosCurva(false), QStringLiteral("total")),
                                       colunasItens(QStringLiteral("Produto"), false));
    VarianteDecl itensServicos = curva(QStringLiteral("2"), QStringLiteral("Curva Abc Serviços"),
                                       curvaDeItens(servicos, servicosVendidosCurva(false), QStringLiteral("total")),
                                       colunasItens(QStringLiteral("Serviço"), false));
    VarianteDecl lucroProdutos = curva(QStringLiteral("4"), QStringLiteral("Curva Abc Produtos Lucro"),
                                       curvaDeItens(ativos, produtosVendidosCurva(true), QStringLiteral("lucro_total")),
                                       colunasItens(QStringLiteral("Produto"), true));
    VarianteDecl lucroServicos = curva(QStringLiteral("6"), QStringLiteral("Curva Abc Serviços Lucro"),
                                       curvaDeItens(servicos, servicosVendidosCurva(true), QStringLiteral("lucro_total")),
                                       colunasItens(QStringLiteral("Produto"), true));
    // The pointers reach the local variants themselves, so the message must be set before they are
    // copied into r.variantes.
    for (VarianteDecl* v : {&itensProdutos, &itensServicos, &lucroProdutos, &lucroServicos}) v->mensagemSemRegistros = kSemRegistrosCurva;
    // `numero` keeps sales apart under DISTINCT: two sales of 100 by one seller stay two rows and
    // add up to 200. Grouping is by code and name, so a code recorded under two names gives two
    // rows. Sales without a seller are left out of both the rows and the shares. The customer
    // exclusions have no mark in this statement and do not affect it.
    VarianteDecl vendedores = curva(
        QStringLiteral("3"), QStringLiteral("Curva Abc Vendedores"),
        QStringLiteral("SELECT s.codigo_vendedor, s.nome_vendedor, COUNT(*) AS vendas, SUM(s.recebido) AS total_vendas, "
                       "ROUND(SUM(s.recebido) * 100 / NULLIF(SUM(SUM(s.recebido)) OVER (), 0), 2) AS representacao "
                       "FROM (SELECT DISTINCT v1.codigo_vendedor, v1.nome_vendedor, v1.numero, %1 AS recebido FROM vendas1 v1 "
                       "WHERE v1.emissao BETWEEN :De AND :Ate AND v1.codigo_vendedor IS NOT NULL ")
                .arg(recebidoCurva(QStringLiteral("v1")))
            + lancadaVenda() + QStringLiteral(") s GROUP BY s.codigo_vendedor, s.nome_vendedor ORDER BY total_vendas DESC, s.codigo_vendedor"),
        {ColunaRelatorio(QStringLiteral("Codigo"), QStringLiteral("codigo_vendedor"), 20, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 80),
         ColunaRelatorio(QStringLiteral("Nº Rec."), QStringLiteral("vendas"), 25, Alinhamento::Direita, {}, true),
         ColunaRelatorio(QStringLiteral("Total Rec."), QStringLiteral("total_vendas"), 35, Alinhamento::Direita, d, true),
         ColunaRelatorio(QStringLiteral("Representação (%)"), QStringLiteral("representacao"), 35, Alinhamento::Direita, d)});
    // Index 2 is the count of sales, whose total is printed without decimals; moving the columns
    // means changing this index.
    vendedores.colunas[2].mascaraTotal = QStringLiteral("0");
    // The order differs from the options' values without harm, since each variant carries its own
    // condition.
    r.variantes = {clientes, itensProdutos, itensServicos, vendedores, lucroProdutos, pagamentos, lucroServicos};
    return r;
}

}  // namespace relatorios_vendas
