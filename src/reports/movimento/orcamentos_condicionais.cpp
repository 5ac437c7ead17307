// A customer's budgets of a period, the open conditional sales and loans, the customers with
// appointments. A budget prints under a
// heading with its number, emission, validity end and seller; the price kind chosen decides which
// unit prices, totals and grand totals print. A conditional prints under its customer and number,
// with its items not yet returned (none once all came back).
#include "declaracoes_movimento.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_movimento {

namespace {

// Shared by the money columns below. Two decimals are fixed, so a zero total still shows as 0.00.
const QString kDinheiroMovimento = QStringLiteral("#,##0.00");

}  // namespace

// Builds one base variant with the query, the grouping and the four columns common to every price
// kind, then copies it for cash and term prices. The copies are taken before base receives its own
// price columns, so neither carries the other's prices. The rows read are the same in all three;
// only the columns and the totals caption differ.
Declaracao OrcamentoClientePeriodo()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioOrcamentoClientePeriodo");
    r.caption = QStringLiteral("Relatório");
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                          relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")), {},
                                          QStringLiteral(":wCOD")),
                 relatorios::filtroOpcoes(QStringLiteral("mostrar"), QStringLiteral("Mostrar Valor:"),
                                          {{QStringLiteral("Vista"), QStringLiteral("V"), {}},
                                           {QStringLiteral("Prazo"), QStringLiteral("P"), {}},
                                           {QStringLiteral("Todos"), QStringLiteral("T"), {}}},
                                          2),
                 relatorios::filtroTexto(QStringLiteral("titulo"), QStringLiteral("Título")),
                 // the date typed goes to the print as pVencimento; each budget prints its own validity end
                 relatorios::filtroData(QStringLiteral("vencimento"), QStringLiteral("Vencimento"))};
    // Relies on the due date being the last filter in the list. A filter appended after it would
    // receive the print parameter instead.
    r.filtros.back().parametroRelatorio = QStringLiteral("pVencimento");
    // Relies on the customer being the first filter. The query compares codigo_cliente with :wCOD
    // unconditionally, so this report has no form covering all customers, unlike the conditional
    // report below.
    r.filtros.front().mensagemVazio = QStringLiteral("Codigo não informado !");
    r.filtros.front().antesDoPeriodo = true;
    // the title typed, when there is one, heads the print in place of the report's own
    r.depoisConsultar = [](relatorios::Execucao& e, QSqlDatabase) {
        // A title of blanks only trims to empty and counts as none, so the variant's title stays.
        const QString titulo = e.valores.valores.value(QStringLiteral("titulo")).trimmed();
        if (!titulo.isEmpty()) e.titulo = titulo;
    };
    VarianteDecl base;
    base.titulo = QStringLiteral("Relatório Orçamentos Clientes/Período");
    // The heading text is put together in SQL, and one null operand of || would make all of it
    // null, hence the COALESCE on seller and validity days. The number and emission need no guard,
    // because the join and the BETWEEN already drop nulls. An emission on 10/03 with 15 days of
    // validity gives 25/03; null days give 10/03 itself. The inner join leaves out a budget that
    // has no items.
    base.consultas = {ConsultaDecl{
        QStringLiteral("orcamentos"),
        QStringLiteral("SELECT o1.numero, o1.emissao, o1.emissao + COALESCE(o1.qtd_dias_validade_precos, 0) AS vencimento, "
                       "o1.codigo_vendedor, o1.nome_vendedor, 'Nº Orçamento: ' || CAST(o1.numero AS TEXT) || '   Emissão: ' || "
                       "to_char(o1.emissao, 'DD/MM/YYYY') || '   Vencimento: ' || "
                       "to_char(o1.emissao + COALESCE(o1.qtd_dias_validade_precos, 0), 'DD/MM/YYYY') || '   Vendedor: ' || "
                       "COALESCE(CAST(o1.codigo_vendedor AS TEXT), '') || ' - ' || COALESCE(o1.nome_vendedor, '') AS orcamento, "
                       "o2.codigo_produto, o2.nome_produto, o2.un, o2.qtd, o2.valor_un_vista, o2.valor_un_prazo, "
                       "COALESCE(o2.valor_total_vista, 0) AS valor_total_vista, COALESCE(o2.valor_total_prazo, 0) AS valor_total_prazo "
                       "FROM orcamentos2 o2 JOIN orcamentos1 o1 ON o1.numero = o2.numero "
                       "WHERE o1.codigo_cliente = :wCOD AND o1.emissao BETWEEN :pDe AND :pAte ORDER BY o1.numero, o2.pk")}};
    // Rows are grouped by the whole heading text. It starts with the budget number, so two budgets
    // cannot share a heading, and ORDER BY o1.numero keeps the rows of one budget adjacent.
    base.campoGrupo = QStringLiteral("orcamento");
    // The quantity mask has optional decimals, so 2 stays whole and 1.5 keeps one digit, while
    // money keeps two. These four widths add up to 113; a single price kind brings the row to 157
    // and both kinds bring it to 201.
    base.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 25, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 60),
                    ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 10),
                    ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 18, Alinhamento::Direita, QStringLiteral("#,##0.###"))};
    // The unit prices lack the trailing true that the total columns pass, since adding up unit
    // prices of different products means nothing.
    const ColunaRelatorio unVista(QStringLiteral("P. Venda Vista"), QStringLiteral("valor_un_vista"), 22, Alinhamento::Direita, kDinheiroMovimento);
    const ColunaRelatorio unPrazo(QStringLiteral("P. Venda Prazo"), QStringLiteral("valor_un_prazo"), 22, Alinhamento::Direita, kDinheiroMovimento);
    // Left non-const because the total colour is set further down. That has to happen before the
    // inserts, which copy the columns into the variants.
    ColunaRelatorio totVista(QStringLiteral("P. Total Vista"), QStringLiteral("valor_total_vista"), 22, Alinhamento::Direita,
                             kDinheiroMovimento, true);
    ColunaRelatorio totPrazo(QStringLiteral("P. Total Prazo"), QStringLiteral("valor_total_prazo"), 22, Alinhamento::Direita,
                             kDinheiroMovimento, true);
    // the grand totals in red under black items
    totVista.corTotal = totPrazo.corTotal = Qt::red;
    // Both copies must be made here, while base holds only the common columns and no caption.
    VarianteDecl vista = base, prazo = base;
    vista.quando = {{QStringLiteral("mostrar"), QStringLiteral("V")}};
    vista.colunas.insert(vista.colunas.end(), {unVista, totVista});
    vista.legendaTotais = QStringLiteral("Valor Total Geral á Vista  :");
    prazo.quando = {{QStringLiteral("mostrar"), QStringLiteral("P")}};
    prazo.colunas.insert(prazo.colunas.end(), {unPrazo, totPrazo});
    prazo.legendaTotais = QStringLiteral("Valor Total Geral á Prazo :");
    base.colunas.insert(base.colunas.end(), {unVista, unPrazo, totVista, totPrazo});
    base.legendaTotais = QStringLiteral("Valor Total Geral á Vista / á Prazo :");
    // base has no condition in quando, so it goes last, after the two tied to V and P.
    r.variantes = {vista, prazo, base};
    return r;
}

// Uses one query and one column layout for conditionals, loans or both. The type chosen does two
// separate things: its SQL fragment restricts the rows, and its value selects the variant that
// supplies the title.
Declaracao CondicionalComodato()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioCondicionalComodato");
    r.caption = QStringLiteral("Relatório Condicional/Comodato");
    // The query has no :pDe or :pAte, so there is no period to ask for.
    r.periodo.tem = false;
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                          relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")),
                                          QStringLiteral(" AND c1.codigo_cliente = :wCOD "), QStringLiteral(":wCOD")),
                 relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo Relatório :"),
                                          {{QStringLiteral("Relatório Condicional"), QStringLiteral("0"), QStringLiteral(" AND c1.tipo = 0 ")},
                                           {QStringLiteral("Todos"), QStringLiteral("2"), {}},
                                           {QStringLiteral("Relatório Comodato"), QStringLiteral("1"), QStringLiteral(" AND c1.tipo = 1 ")}},
                                          1)};
    VarianteDecl base;
    base.obs = QStringLiteral(" ");  // no period
    base.papel = report::Papel::a4(true);
    // the items of a posted conditional not yet returned; a conditional with none keeps its heading
    base.consultas = {ConsultaDecl{
        QStringLiteral("condicionais"),
        QStringLiteral("SELECT c1.numero AS numero_condicional, c1.codigo_cliente, c1.nome_cliente, cl.telefone, cl.ultima_compra, cl.email, "
                       "'Nº ' || CAST(c1.numero AS TEXT) || '   ' || COALESCE(CAST(c1.codigo_cliente AS TEXT), '') || ' / ' || "
                       "COALESCE(c1.nome_cliente, '') || '   ' || COALESCE(cl.endereco, '') || ' / ' || COALESCE(cl.bairro, '') || ' / ' || "
                       "COALESCE(cl.numero, '') || '   ' || COALESCE(cl.cep, '') || ' - ' || COALESCE(cl.nome_cidade, '') || '-' || "
                       "COALESCE(cl.nome_estado, '') || '   Tel.: ' || COALESCE(cl.telefone, '') || '   Vendedor: ' || "
                       "COALESCE(CAST(c1.codigo_vendedor AS TEXT), '') || ' / ' || COALESCE(c1.nome_vendedor, '') || '   Total: ' || "
                       "COALESCE(to_char(c1.total, 'FM999G999G990D00'), '') AS condicional, c1.total, "
                       "CAST(c2.codigo_produto AS TEXT) || ' - ' || c2.nome_produto AS produto, c2.un, c2.valor_un, c2.qtd, "
                       "c2.valor_total FROM condicional1 c1 LEFT JOIN clientes cl ON cl.codigo = c1.codigo_cliente "
                       "LEFT JOIN condicional2 c2 ON c2.numero = c1.numero AND c1.lancado = 'S' AND COALESCE(c2.devolvido, 'N') = 'N' "
                       "WHERE TRUE {codigo} {tipo} ORDER BY c1.numero, c2.pk")}};
    // The posted and not-returned tests sit in the ON clause of the left join. In the WHERE they
    // would remove a conditional without open items; here it yields one row with null item fields
    // under its heading. A null devolvido counts as not returned.
    base.campoGrupo = QStringLiteral("condicional");
    // The heading prints the total stored on the conditional, while this last column adds up only
    // the items listed. With a stored total of 300 and an item of 100 already returned, the
    // heading shows 300 and the items add up to 200.
    base.colunas = {ColunaRelatorio(QStringLiteral("Cód. / Nome Produto"), QStringLiteral("produto"), 130),
                    ColunaRelatorio(QStringLiteral("UN"), QStringLiteral("un"), 15),
                    ColunaRelatorio(QStringLiteral("Valor/Un"), QStringLiteral("valor_un"), 35, Alinhamento::Direita, kDinheiroMovimento),
                    ColunaRelatorio(QStringLiteral("QTD"), QStringLiteral("qtd"), 30, Alinhamento::Direita, QStringLiteral("#,##0.###")),
                    ColunaRelatorio(QStringLiteral("Valor Total"), QStringLiteral("valor_total"), 40, Alinhamento::Direita,
                                    kDinheiroMovimento, true)};
    // The first value of each pair must equal an option value of the tipo filter, so a new option
    // needs a pair here too. base itself has no title and is not registered as a variant.
    for (const auto& [tipo, titulo] : std::vector<std::pair<const char*, const char*>>{
             {"0", "Relatório De Condicional"}, {"1", "Relatório De Comodato"}, {"2", "Relatório De Condicional/Comodato"}}) {
        VarianteDecl v = base;
        v.quando = {{QStringLiteral("tipo"), QString::fromLatin1(tipo)}};
        v.titulo = QString::fromUtf8(titulo);
        r.variantes.push_back(v);
    }
    return r;
}

// Shown as a grid, so it declares grid columns instead of print columns and a group. The period
// stays enabled, and its two dates limit both the appointments and the sales joined to them. The
// sale tests are in the ON clause, so an appointment without such a sale stays listed with total
// 0, and one with two sales takes two rows.
Declaracao ClienteAgenda()
{
    Declaracao r;
    r.classe = QStringLiteral("TfrmClienteAgenda");
    r.caption = QStringLiteral("Relatório Clientes Agenda");
    r.grade = true;
    r.excelGrade = false;
    r.tituloGrade = QStringLiteral("Relatório Agendas por Parceiro");
    VarianteDecl v;
    // the appointments of the period, each with the posted sale made from it in the same period
    v.consultas = {ConsultaDecl{
        QStringLiteral("agenda"),
        QStringLiteral("SELECT DISTINCT a.codigo_cliente, a.nome_cliente, a.codigo_parceiro, a.nome_parceiro, a.telefone, "
                       "t.nome AS tipo_servico, v1.numero, COALESCE(v1.total, 0) AS total FROM agenda a "
                       "LEFT JOIN tab_tipos_servicos_agenda t ON t.codigo = a.codigo_tipo_servico "
                       "LEFT JOIN vendas1 v1 ON v1.codigo_agenda = a.codigo AND v1.lancado = 'S' AND v1.emissao BETWEEN :pDe AND :pAte "
                       "WHERE a.data BETWEEN :pDe AND :pAte ORDER BY a.nome_cliente, a.codigo_cliente, v1.numero")}};
    v.mensagemSemRegistros = QStringLiteral("Nenhum Registro encontrado com esse período");
    // v1.numero is selected although no column shows it: it keeps two sales of equal value apart
    // under DISTINCT, and PostgreSQL requires the sort keys of a SELECT DISTINCT to be in its
    // list. The Total Venda column has one mask for its cells and another for the sum.
    v.grade = {relatorios::ColunaGrade{QStringLiteral("Cód. Cliente"), QStringLiteral("codigo_cliente"), {}, report::Agregado::Contagem,
                                       QStringLiteral("0"), 22},
               relatorios::ColunaGrade{QStringLiteral("Nome Cliente"), QStringLiteral("nome_cliente"), {}, std::nullopt, {}, 60},
               relatorios::ColunaGrade{QStringLiteral("Telefone"), QStringLiteral("telefone"), {}, std::nullopt, {}, 28},
               relatorios::ColunaGrade{QStringLiteral("Cód. Parceiro"), QStringLiteral("codigo_parceiro"), {}, std::nullopt, {}, 22},
               relatorios::ColunaGrade{QStringLiteral("Nome Parceiro"), QStringLiteral("nome_parceiro"), {}, std::nullopt, {}, 55},
               relatorios::ColunaGrade{QStringLiteral("Tipo Serviço"), QStringLiteral("tipo_servico"), {}, std::nullopt, {}, 40},
               relatorios::ColunaGrade{QStringLiteral("Total Venda"), QStringLiteral("total"), QStringLiteral("0.00;-0.00"),
                                       report::Agregado::Soma, kDinheiroMovimento, 30}};
    r.variantes = {v};
    return r;
}

// Builds each declaration once and hands it to the registry; later calls return at once, so
// nothing is registered twice. A new report of this file has to be added to the list in the loop,
// and its function must have the same signature as the others.
void RegistrarDeclaracoesMovimento()
{
    static bool feito = false;
    if (feito) return;
    feito = true;
    for (auto* fabrica : {&OrcamentoClientePeriodo, &CondicionalComodato, &ClienteAgenda}) relatorios::Declaracoes().registrar(fabrica());
}

}  // namespace relatorios_movimento
