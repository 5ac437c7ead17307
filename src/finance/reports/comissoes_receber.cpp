// What sellers, collectors and partners earned in a period. The sellers' commissions: per sold item
// (products at the seller's rate, services at the service's), the one stored on each sale with the
// seller's current rate where none was stored, on sales whose first instalment was received, and
// summed per seller. The collectors': a percentage of each late receipt (each receipt counts, two
// equal ones of a customer on a day too). The partners': the sales a partner brought. An amount is
// rounded to the cent on the line only where the rule says so (a sold item's commission, a late
// receipt's); the others are kept as the rate gives them and summed whole.
#include "declaracoes_financeiro.h"

#include "cash/relatorios/declaracoes_caixa.h"

using relatorios::ColunaGrade;

namespace relatorios_financeiro {

namespace {


// A right-aligned money column that enters the totals unless told otherwise. Percentages are built
// with ColunaRelatorio directly, because a sum of rates would mean nothing.
ColunaRelatorio dinheiroComissoes(const char* legenda, const char* campo, double largura, bool soma = true)
{
    return ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), largura, Alinhamento::Direita, kDinheiroFinanceiro, soma);
}

// The seller look-up shared by the two detailed reports, with its own column headings in place of
// the default ones.
relatorios::ConfigPesquisa vendedoresComissoes()
{
    relatorios::ConfigPesquisa p = relatorios::pesquisaDe(QStringLiteral("vendedores"), QStringLiteral("Pesquisa De Vendedor"));
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    return p;
}

// The product and service lines of posted sales of the period, %1 the person's columns.
const QString kProdutosComissoes = QStringLiteral(
    "SELECT %1, 'Produto' AS tipo_linha, v1.numero, v1.emissao, v1.codigo_vendedor, v1.nome_vendedor, v2.codigo_produto AS codigo_item, "
    "v2.nome_produto AS item, COALESCE(ve.comissao, 0) AS taxa, COALESCE(v2.valor_total, 0) AS valor_total, v2.qtd, "
    "ROUND(COALESCE(v2.valor_total, 0) * COALESCE(ve.comissao, 0) / 100, 2) AS comissao "
    "FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero LEFT JOIN vendedores ve ON ve.codigo = v1.codigo_vendedor "
    "LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente "
    "WHERE v1.lancado = 'S' AND v1.emissao BETWEEN :pDe AND :pAte {%2}");
// Has the same columns in the same order as the product selection, since the two are joined by
// UNION ALL, which matches by position. The rate comes from the service and not from the seller; a
// line whose service is not found stays in the list at rate 0. The sellers and customers are
// joined because the columns put into %1 read from them. Rounding is per line: 33.33 at 5 % is
// 1.6665 and becomes 1.67. The braces around %2 make the filter's name a marker, such as
// {vendedor}.
const QString kServicosComissoes = QStringLiteral(
    "SELECT %1, 'Serviço' AS tipo_linha, v1.numero, v1.emissao, v1.codigo_vendedor, v1.nome_vendedor, v6.codigo_servico AS codigo_item, "
    "v6.servico AS item, COALESCE(s.comissao, 0) AS taxa, COALESCE(v6.valor_total, 0) AS valor_total, v6.qtd, "
    "ROUND(COALESCE(v6.valor_total, 0) * COALESCE(s.comissao, 0) / 100, 2) AS comissao "
    "FROM vendas1 v1 JOIN vendas6 v6 ON v6.numero = v1.numero LEFT JOIN servicos s ON s.codigo = v6.codigo_servico "
    "LEFT JOIN vendedores ve ON ve.codigo = v1.codigo_vendedor "
    "LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente "
    "WHERE v1.lancado = 'S' AND v1.emissao BETWEEN :pDe AND :pAte {%2}");

}  // namespace

// Declares seven variants: one for when neither products nor services are ticked, and one for each
// pairing of the two kinds of person with products, services or both. The quando pairs cover the
// combinations without overlap, so one variant answers each choice.
Declaracao ComissoesPorItem()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissoes");
    r.caption = QStringLiteral("Relatório de Comissões");
    r.periodo.mensagem = QStringLiteral("O período selecionado é inválido.");
    // Copies the message set just above, so an inverted period reads the same as an invalid one;
    // the order of the two lines matters.
    r.periodo.mensagemInvertido = r.periodo.mensagem;
    r.periodo.padraoDe = -7;
    // the seller's and the customer's code each with its own look-up; the kind chosen says which counts
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Pesquisar por"),
                                          {{QStringLiteral("Vendedor"), QStringLiteral("V"), {}}, {QStringLiteral("Cliente"), QStringLiteral("C"), {}}}),
                 relatorios::filtroCodigo(QStringLiteral("vendedor"), QStringLiteral("Vendedor"),
                                          relatorios::pesquisaDe(QStringLiteral("vendedores"), QStringLiteral("Pesquisa de Vendedores")),
                                          QStringLiteral(" AND v1.codigo_vendedor = :wVEN "), QStringLiteral(":wVEN")),
                 relatorios::filtroCodigo(QStringLiteral("cliente"), QStringLiteral("Cliente"),
                                          relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa de Clientes")),
                                          QStringLiteral(" AND v1.codigo_cliente = :wCLI "), QStringLiteral(":wCLI")),
                 relatorios::filtroMarca(QStringLiteral("Produtos"), QStringLiteral("Exibir Produtos")),
                 relatorios::filtroMarca(QStringLiteral("Servicos"), QStringLiteral("Exibir Serviços"))};
    // Catches both boxes unticked. Its statement cannot return a row, so the message for an empty
    // result is what the user sees, and here it asks for a choice. The one column exists in the
    // statement too, so the declaration is complete.
    VarianteDecl nenhum;
    nenhum.quando = {{QStringLiteral("Produtos"), QStringLiteral("N")}, {QStringLiteral("Servicos"), QStringLiteral("N")}};
    nenhum.mensagemSemRegistros = QStringLiteral("Você deve selecionar se deseja exibir produtos ou serviços ou ambos!");
    nenhum.consultas = {ConsultaDecl{QStringLiteral("nenhum"), QStringLiteral("SELECT 0 AS valor_total WHERE 1 = 0")}};
    nenhum.colunas = {dinheiroComissoes("Total", "valor_total", 30)};
    r.variantes = {nenhum};
    // What changes between the report by seller and the one by customer. The columns must give
    // pessoa, the heading's text, and codigo_pessoa, the code that the rows are ordered by.
    struct Pessoa {
        const char* tipo;
        const char* colunas;
        const char* filtro;  // the code filter of the kind
        const char* titulo;
    };
    // The heading prefers the name in the current record and falls back on the one stored on the
    // sale, so a sale whose seller or customer was removed still has a name. The customer's
    // optional data are wrapped in COALESCE, since a single NULL would make the whole heading
    // NULL.
    const std::vector<Pessoa> pessoasDecl{
        {"V", "CAST(v1.codigo_vendedor AS TEXT) || ' - ' || COALESCE(ve.nome, v1.nome_vendedor, '') AS pessoa, v1.codigo_vendedor AS codigo_pessoa",
         "vendedor", "Relatório de Comissões por Vendedor"},
        {"C", "CAST(v1.codigo_cliente AS TEXT) || ' - ' || COALESCE(c.nome, v1.nome_cliente, '') || '   CPF: ' || COALESCE(c.cpf, '') "
              "|| '   CNPJ: ' || COALESCE(c.cnpj, '') || '   Endereço: ' || COALESCE(c.endereco, '') || ', ' || COALESCE(c.numero, '') AS pessoa, "
              "v1.codigo_cliente AS codigo_pessoa",
         "cliente", "Relatório de Comissões por Cliente"}};
    // The pair with both values false is left out, because the first variant already answers it.
    for (const Pessoa& p : pessoasDecl)
        for (const auto& [produtos, servicos] : std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {false, true}}) {
            VarianteDecl v;
            v.quando = {{QStringLiteral("tipo"), QString::fromLatin1(p.tipo)},
                        {QStringLiteral("Produtos"), produtos ? QStringLiteral("S") : QStringLiteral("N")},
                        {QStringLiteral("Servicos"), servicos ? QStringLiteral("S") : QStringLiteral("N")}};
            v.titulo = QString::fromUtf8(p.titulo);
            v.papel = report::Papel::a4(true);
            // A selection enters once for each ticked box; with one box, join adds no union at
            // all. The filter marker comes from the kind of person, so with "Cliente" chosen a
            // seller's code left in its field does not reach the statement.
            QStringList partes;
            if (produtos) partes << kProdutosComissoes.arg(QString::fromUtf8(p.colunas), QString::fromLatin1(p.filtro));
            if (servicos) partes << kServicosComissoes.arg(QString::fromUtf8(p.colunas), QString::fromLatin1(p.filtro));
            // Ordered by the person's code first, so that the heading by pessoa forms one block
            // per person. Within it, "Produto" lines come before "Serviço" lines, then by sale and
            // item. UNION ALL keeps two equal lines of a sale, and both earn their commission.
            v.consultas = {ConsultaDecl{QStringLiteral("comissoes"), QStringLiteral("SELECT u.* FROM (") + partes.join(QStringLiteral(" UNION ALL "))
                                                                         + QStringLiteral(") u ORDER BY u.codigo_pessoa, u.tipo_linha, u.numero, u.item")}};
            v.campoGrupo = QStringLiteral("pessoa");
            v.legendaTotais = QStringLiteral("Total Geral:");
            // The rate and the quantity carry no summing flag, so the grand total covers the value
            // and the commission.
            v.colunas = {ColunaRelatorio(QStringLiteral("Tipo"), QStringLiteral("tipo_linha"), 18),
                         ColunaRelatorio(QStringLiteral("Venda"), QStringLiteral("numero"), 18, Alinhamento::Direita),
                         ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 45),
                         ColunaRelatorio(QStringLiteral("Produto / Serviço"), QStringLiteral("item"), 70),
                         ColunaRelatorio(QStringLiteral("%"), QStringLiteral("taxa"), 15, Alinhamento::Direita, kDinheiroFinanceiro),
                         ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd"), 18, Alinhamento::Direita, QStringLiteral("#,##0.000")),
                         dinheiroComissoes("Total", "valor_total", 30),
                         dinheiroComissoes("Comissão", "comissao", 30)};
            v.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado.");
            r.variantes.push_back(v);
        }
    return r;
}

// One seller's sales in a period, with the commission split into cash and instalment sales. The
// tick for fiscal reversals chooses between two statements that fill the same columns: the first
// can compute a missing commission from the seller's rate, the second takes the stored figures and
// corrects the sale's total instead.
Declaracao ComissoesDescriminado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissoesDescriminado");
    r.caption = QStringLiteral("Relatório De Comissões Descriminado");
    r.obsComDoisPontos = true;
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The code has no fragment, because both statements compare the seller with :wCOD themselves.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Vendedor"), vendedoresComissoes(), {}, QStringLiteral(":wCOD")),
                 relatorios::filtroMarca(QStringLiteral("validaestornos"), QStringLiteral("Validar Estornos Fiscais"))};
    // front() is the seller's code, declared first in the list; with another filter in front,
    // these two settings would land on that one.
    r.filtros.front().mensagemVazio = QStringLiteral("Codigo não informado !");
    r.filtros.front().antesDoPeriodo = true;
    // Filled in full before the two copies are made, as a later change here would not reach them.
    // Both statements must give the fields these columns name, total_comissoes included.
    VarianteDecl base;
    base.papel = report::Papel::a4(true);
    base.legendaTotais = QStringLiteral("Vendas Total:");
    base.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 22, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 22, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                    ColunaRelatorio(QStringLiteral("Tipo de Venda"), QStringLiteral("tipo"), 20),
                    dinheiroComissoes("Total", "total", 28),
                    ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 16, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60),
                    dinheiroComissoes("Comissão à Vista", "valor_comissao", 28),
                    dinheiroComissoes("Comissão à Prazo", "valor_comissao_prazo", 28),
                    dinheiroComissoes("Total de Comissões", "total_comissoes", 30)};
    // the stored commission, or the seller's current rate where 0 was stored; a negative one is none
    VarianteDecl lancadas = base;
    // A sale of type "V" can fill the cash commission and one of type "P" the instalment one; the
    // other column stays NULL. For a cash sale of 200 with 0 stored and a seller's rate of 3, the
    // result is 3 x 200 / 100 = 6; a stored 4.50 is taken as it is, and a stored -1 gives NULL.
    // The outer selection exists so that the sum can use both results, with NULL counted as 0. The
    // amounts are not rounded here.
    lancadas.quando = {{QStringLiteral("validaestornos"), QStringLiteral("N")}};
    lancadas.consultas = {ConsultaDecl{
        QStringLiteral("comissoes"),
        QStringLiteral("SELECT s.*, COALESCE(s.valor_comissao, 0) + COALESCE(s.valor_comissao_prazo, 0) AS total_comissoes FROM ("
                       "SELECT v1.numero, v1.np, v1.documento, v1.emissao, v1.tipo, COALESCE(v1.total, 0) AS total, v1.codigo_cliente, v1.nome_cliente, "
                       "CASE WHEN v1.tipo = 'V' THEN CASE WHEN COALESCE(v1.valor_comissao, 0) > 0 THEN v1.valor_comissao "
                       "WHEN COALESCE(v1.valor_comissao, 0) = 0 THEN COALESCE(ve.comissao, 0) * COALESCE(v1.total, 0) / 100 END END "
                       "AS valor_comissao, "
                       "CASE WHEN v1.tipo = 'P' THEN CASE WHEN COALESCE(v1.valor_comissao_prazo, 0) > 0 THEN v1.valor_comissao_prazo "
                       "WHEN COALESCE(v1.valor_comissao_prazo, 0) = 0 THEN COALESCE(ve.comissao_prazo, 0) * COALESCE(v1.total, 0) / 100 END END "
                       "AS valor_comissao_prazo "
                       "FROM vendas1 v1 LEFT JOIN vendedores ve ON ve.codigo = v1.codigo_vendedor "
                       "WHERE v1.lancado = 'S' AND v1.codigo_vendedor = :wCOD AND v1.emissao BETWEEN :pDe AND :pAte) s "
                       "ORDER BY s.tipo, s.emissao, s.numero")}};
    // fiscal reversals: a posted sale whose fiscal document stands, its total less the store credit
    // used and the returned items' value (the line's, which the sale stores net of its discount) that
    // their returns left in the total
    VarianteDecl estornos = base;
    // The total shown is net: a sale of 300 with 50 of store credit used and 30 of returned items
    // left in it shows 220. The commissions stay as stored, neither recomputed on the net total
    // nor filled from the seller's rate. The text given to DevolvidoNoTotal is the alias of the
    // sales table in this statement, so the two must change together.
    estornos.quando = {{QStringLiteral("validaestornos"), QStringLiteral("S")}};
    estornos.consultas = {ConsultaDecl{
        QStringLiteral("comissoes"),
        QStringLiteral("SELECT v1.numero, v1.np, v1.documento, v1.emissao, v1.tipo, "
                       "COALESCE(v1.total, 0) - COALESCE(v1.vale_compra, 0) - ") +
            relatorios_caixa::DevolvidoNoTotal(QStringLiteral("v1")) +
            QStringLiteral(" AS total, v1.codigo_cliente, v1.nome_cliente, "
                       "COALESCE(v1.valor_comissao, 0) AS valor_comissao, COALESCE(v1.valor_comissao_prazo, 0) AS valor_comissao_prazo, "
                       "COALESCE(v1.valor_comissao, 0) + COALESCE(v1.valor_comissao_prazo, 0) AS total_comissoes "
                       "FROM vendas1 v1 WHERE v1.codigo_vendedor = :wCOD AND v1.emissao BETWEEN :pDe AND :pAte "
                       "AND v1.lancado = 'S' AND COALESCE(v1.xml_cancelado, '') = '' ORDER BY v1.emissao, v1.numero")}};
    // The two variants ask for opposite values of the same tick, so exactly one of them applies.
    r.variantes = {lancadas, estornos};
    return r;
}

// Lists sales by the day their first instalment was received, not by the day of the sale: one
// issued a month before the period counts if its first instalment was paid within it. The sale's
// full total and full commission are shown, not the instalment's share. Receivables are linked to
// sales by the document number.
Declaracao ComissoesDescriminadoEntrada()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissoesDescriminadoEntrada");
    r.caption = QStringLiteral("Relatório De Comissões Descriminado Com Entrada");
    r.obsComDoisPontos = true;
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The fragments use the full table names because the statement gives its tables no aliases.
    // The limit in months counts 30 days each: with 3, a first instalment received 90 days after
    // the sale is in and one received after 91 days is out.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Vendedor"), vendedoresComissoes(),
                                          QStringLiteral(" AND vendas1.codigo_vendedor = :wCOD "), QStringLiteral(":wCOD")),
                 relatorios::filtroMarca(QStringLiteral("MesesComissao"), QStringLiteral("Meses comissão")),
                 relatorios::filtroInteiro(QStringLiteral("QtdMeses"), QStringLiteral("Meses"),
                                           QStringLiteral(" AND (receber.data_recebimento - vendas1.emissao) <= 30 * :pMeses "), QStringLiteral(":pMeses"))};
    // These settings go by position: 0 is the seller, 1 the tick and 2 the number of months. A
    // filter inserted before them shifts the numbers.
    r.filtros[0].mensagemVazio = QStringLiteral("Codigo não informado !");
    r.filtros[0].antesDoPeriodo = true;
    // The number of months belongs to the tick before it and starts at 3.
    r.filtros[2].habilitadoPor = QStringLiteral("MesesComissao");
    r.filtros[2].padraoTexto = QStringLiteral("3");
    // How the statement below finds a first instalment: the number is trimmed, cut at the first
    // "/" and put in capitals. "1/3" gives "1" and "a/2" gives "A", so both count; "10/12" gives
    // "10" and does not, which a test on the first character alone would get wrong. A NULL number
    // becomes an empty text and matches neither.
    VarianteDecl v;
    v.papel = report::Papel::a4(true);
    // the first instalment: the part of its number before "/" is 1, or its letter is A
    v.consultas = {ConsultaDecl{
        QStringLiteral("entradas"),
        QStringLiteral("SELECT vendas1.documento, vendas1.emissao, receber.codigo_cliente, receber.nome_cliente, vendas1.codigo_vendedor, "
                       "vendas1.nome_vendedor, CAST(vendas1.codigo_vendedor AS TEXT) || ' - ' || COALESCE(vendas1.nome_vendedor, '') AS vendedor, "
                       "receber.data_recebimento, COALESCE(vendas1.total, 0) AS total, "
                       "COALESCE(vendas1.comissao, 0) + COALESCE(vendas1.comissao_prazo, 0) AS comissao, "
                       "COALESCE(vendas1.valor_comissao, 0) + COALESCE(vendas1.valor_comissao_prazo, 0) AS valor_comissao, "
                       "SUBSTRING(receber.historico FROM 8 FOR 20) AS tipo_venda "
                       "FROM receber JOIN vendas1 ON vendas1.documento = receber.documento_vendas "
                       "WHERE UPPER(SPLIT_PART(TRIM(COALESCE(receber.abc, '')), '/', 1)) IN ('1', 'A') AND receber.recebido = 'S' "
                       "AND receber.data_recebimento BETWEEN :pDe AND :pAte AND vendas1.lancado = 'S' {codigo} {QtdMeses} "
                       "ORDER BY vendas1.codigo_vendedor, vendas1.emissao, vendas1.documento, receber.lancamento")}};
    // The statement orders by the seller's code first, which keeps a seller's rows together under
    // this heading.
    v.campoGrupo = QStringLiteral("vendedor");
    v.legendaGrupo = QStringLiteral("Vendedor: ");
    v.legendaTotais = QStringLiteral("Vendas Total:");
    // The percentage and the amount each add the cash and the instalment fields, with NULL as 0.
    // The percentage is shown without a total.
    v.colunas = {ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 22, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                 ColunaRelatorio(QStringLiteral("Data Entrada"), QStringLiteral("data_recebimento"), 24),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 70),
                 dinheiroComissoes("Total Venda", "total", 30),
                 ColunaRelatorio(QStringLiteral("%Comissão"), QStringLiteral("comissao"), 20, Alinhamento::Direita, kDinheiroFinanceiro),
                 dinheiroComissoes("Valor da Comissão", "valor_comissao", 32)};
    r.variantes = {v};
    return r;
}

// One summed line per seller, with no filter but the period. It adds up the commissions stored on
// the sales and does not fall back on the seller's current rate, so its figures can be lower than
// those of the detailed report, which does.
Declaracao ComissoesNaoDescriminado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissoesNaoDescriminado");
    r.caption = QStringLiteral("Relatório De Comissões Não Descriminado");
    r.obsComDoisPontos = true;
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The conditions on the sale and its date stand in the join itself. In a WHERE clause they
    // would reject the empty row that the left join gives a seller without sales, and that seller
    // would vanish from the list. For the same reason the count is taken on v1.numero: it skips
    // that row's NULL and gives 0, where COUNT(*) would give 1.
    VarianteDecl v;
    // every seller, with zeros and no attendance when it sold nothing posted in the period
    v.consultas = {ConsultaDecl{
        QStringLiteral("vendedores"),
        QStringLiteral("SELECT ve.codigo, ve.nome, COALESCE(SUM(v1.total), 0) AS total, COALESCE(SUM(v1.valor_comissao), 0) AS valor_comissao, "
                       "COALESCE(SUM(v1.valor_comissao_prazo), 0) AS valor_comissao_prazo, COUNT(v1.numero) AS atendimentos "
                       "FROM vendedores ve LEFT JOIN vendas1 v1 ON v1.codigo_vendedor = ve.codigo AND v1.lancado = 'S' "
                       "AND v1.emissao BETWEEN :pDe AND :pAte GROUP BY ve.codigo, ve.nome ORDER BY ve.nome, ve.codigo")}};
    v.legendaTotais = QStringLiteral("Total");
    // The number of attendances is a plain column, so the totals line adds up the three money
    // columns.
    v.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("nome"), 60),
                 dinheiroComissoes("Total de Vendas", "total", 30),
                 dinheiroComissoes("Comissão à Vista", "valor_comissao", 30),
                 dinheiroComissoes("Comissão à Prazo", "valor_comissao_prazo", 30),
                 ColunaRelatorio(QStringLiteral("Atendimentos"), QStringLiteral("atendimentos"), 24, Alinhamento::Direita)};
    r.variantes = {v};
    return r;
}

// The commission on late receipts, at a percentage typed for the run. The receipts come straight
// from the receivables table, without the sale or its seller, so the report covers the whole
// period's receipts and not one collector's.
Declaracao ComissoesCobranca()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioComissoesCobranca");
    r.caption = QStringLiteral("Relatório");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // Neither filter adds a fragment: both values are bound straight into the statement. The days
    // are compared with "greater than", so with 5 typed a receipt 5 days late is out and one 6
    // days late is in.
    r.filtros = {relatorios::filtroNumero(QStringLiteral("porcentagem"), QStringLiteral("%"), {}, QStringLiteral(":wPORC")),
                 relatorios::filtroInteiro(QStringLiteral("dia_atraso"), QStringLiteral("Dias Atraso"), {}, QStringLiteral(":wDIAS"))};
    // The percentage is cast to NUMERIC because PostgreSQL rounds to a number of decimals only for
    // that type. The commission is rounded on the line: 33.33 at 2.5 % is 0.83325 and gives 0.83,
    // so two such receipts total 1.66 and not 1.67. The entry's number closes the order, so
    // receipts with the same day and customer keep a steady sequence.
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Comissão Cobrança");
    // one row per late receipt, with the instalment behind it
    v.consultas = {ConsultaDecl{
        QStringLiteral("cobranca"),
        QStringLiteral("SELECT codigo_cliente, nome_cliente, data_recebimento, COALESCE(valor_recebido, 0) AS valor_recebido, "
                       "ROUND(COALESCE(valor_recebido, 0) * CAST(:wPORC AS NUMERIC) / 100, 2) AS valor, "
                       "'Parc. ' || COALESCE(abc, '') || ' / Venc. ' || COALESCE(TO_CHAR(vencimento, 'DD/MM/YYYY'), '') AS parcela "
                       "FROM receber WHERE recebido = 'S' AND dias_atraso > :wDIAS AND data_recebimento BETWEEN :pDe AND :pAte "
                       "ORDER BY data_recebimento, nome_cliente, codigo_cliente, lancamento")}};
    // The totals add the rounded lines, so they agree with what a reader gets by adding the
    // printed amounts.
    v.legendaTotais = QStringLiteral("Total");
    v.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome_cliente"), 60),
                 ColunaRelatorio(QStringLiteral("Parcela"), QStringLiteral("parcela"), 42),
                 ColunaRelatorio(QStringLiteral("Recebimento"), QStringLiteral("data_recebimento"), 22),
                 dinheiroComissoes("Valor Recebido", "valor_recebido", 28),
                 dinheiroComissoes("Valor Comissão", "valor", 28)};
    r.variantes = {v};
    return r;
}

// Shows the sales linked to one partner in a grid with a chart, instead of the column list the
// other reports here use. A partner is a customer record: the look-up searches the customers, and
// the statement compares the code with the sale's customer, not with its seller.
Declaracao VendedoresTercerizados()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendedoresTercerizados");
    r.caption = QStringLiteral("Relatório de Vendedores Tercerizados");
    r.grade = true;
    r.excelGrade = false;
    r.tituloGrade = QStringLiteral("Relatório Agendas por Parceiro");
    // the chart level: each sale's day with its value, the partner's earnings and the quantity
    r.grafico = relatorios::GraficoDecl{QStringLiteral("Relatório de Vendedores Tercerizados"), QStringLiteral("emissao"),
                                        {{QStringLiteral("Total"), QStringLiteral("total")},
                                         {QStringLiteral("Lucro"), QStringLiteral("lucro")},
                                         {QStringLiteral("Quantidade"), QStringLiteral("qtd")}}};
    relatorios::ConfigPesquisa parceiros = relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Vendedores"));
    parceiros.legendas = {QStringLiteral("codigo"), QStringLiteral("nome")};
    // The first name is also the key tested in the variant's quando, so the two must stay equal.
    // Neither filter has a fragment, as the statement uses :wCOD and :wPORC itself.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("btnEdtCodVendedor"), QStringLiteral("Vendedor:"), parceiros, {}, QStringLiteral(":wCOD")),
                 relatorios::filtroNumero(QStringLiteral("comissao"), QStringLiteral("Comissão:"), {}, QStringLiteral(":wPORC"))};
    r.filtros.front().mensagemNaoEncontrado = QStringLiteral("Vendedor não encontrado!");
    const QString d = kDinheiroFinanceiro;
    VarianteDecl v;
    // nothing runs without a partner; the earnings at the percentage typed, the sale's own rate shown
    v.quando = {{QStringLiteral("btnEdtCodVendedor"), QStringLiteral("*")}};
    // Shown when the partner is chosen but has no posted sale with product lines in the period.
    v.mensagemSemRegistros = QStringLiteral("Não foi encontrado nenhum registro de venda vinculado ao vendedor nesse periodo!");
    v.consultas = {ConsultaDecl{
        QStringLiteral("parceiro"),
        QStringLiteral("SELECT v1.numero, SUM(v2.qtd) AS qtd, v1.emissao, COALESCE(v1.total, 0) AS total, v1.codigo_cliente, "
                       "COALESCE(v1.total, 0) / 100 * CAST(:wPORC AS NUMERIC) AS lucro, v1.comissao "
                       "FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero "
                       "WHERE v1.lancado = 'S' AND v1.codigo_cliente = :wCOD AND v1.emissao BETWEEN :pDe AND :pAte "
                       "GROUP BY v1.numero, v1.emissao, v1.total, v1.codigo_cliente, v1.comissao ORDER BY v1.emissao, v1.numero")}};
    // The items are joined to sum their quantity, and grouping by the sale brings them back to one
    // row, so the sale's total is not repeated per item and the count in the footer is a count of
    // sales. A sale without product lines does not appear, because the join needs one. The footer
    // gives the average sale, not their sum, and adds up quantity and earnings. Earnings are not
    // rounded in the statement: 100.55 at 3 % stays 3.0165 and is summed like that.
    v.grade = {ColunaGrade{QStringLiteral("Fechamento"), QStringLiteral("numero"), {}, report::Agregado::Contagem, QStringLiteral("Total: #,##0"), 25},
               ColunaGrade{QStringLiteral("Data"), QStringLiteral("emissao"), {}, std::nullopt, {}, 25},
               ColunaGrade{QStringLiteral("Valor do Fechamento"), QStringLiteral("total"), d, report::Agregado::Media,
                           QStringLiteral("Média V: #,##0.00"), 35},
               ColunaGrade{QStringLiteral("QTD"), QStringLiteral("qtd"), QStringLiteral("#,##0.00"), report::Agregado::Soma,
                           QStringLiteral("Total: #,##0.00"), 22},
               ColunaGrade{QStringLiteral("Lucro"), QStringLiteral("lucro"), d, report::Agregado::Soma, QStringLiteral("R$: #,##0.00"), 28},
               ColunaGrade{QStringLiteral("Comissão da Venda %"), QStringLiteral("comissao"), d, std::nullopt, {}, 30}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
