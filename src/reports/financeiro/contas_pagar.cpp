// The payables of suppliers due in a period (all, paid or open, with or without invoice, one supplier
// or all) in the grid variant: shown, printed from the grid, sums of value and paid value; the
// paid value is not a column of the open ones. The period always selects by due date.
#include "declaracoes_financeiro.h"

#include "reports/grade.h"

using relatorios::ColunaGrade;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;

namespace relatorios_financeiro {

// Both variants run the same statement and differ in their columns. The filter keys tipo, nota,
// fornecedor and ordem match the placeholders in that statement, so a key must be renamed in both
// places.
Declaracao ContasPagarPagas()
{
    const QString& d = kDinheiroFinanceiro;
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasPagarPagas");
    r.caption = QStringLiteral("Relatórios Contas Pagar/Pagas");
    r.grade = true;
    r.tituloGrade = QStringLiteral("Relatório de contas a pagar / pagas");
    // Each option holds a label, a code and an SQL fragment. "Pagas" adds AND p.pago = 'S', while
    // "Todas" has an empty fragment and leaves the paid state open. The code "A" is also what
    // selects the variant without the paid value. Sort options other than the entry number use it
    // as a tie-breaker, which keeps rows of equal date or document in a stable order.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo de Relatório "),
                                          {{QStringLiteral("Todas"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Pagas"), QStringLiteral("P"), QStringLiteral(" AND p.pago = 'S' ")},
                                           {QStringLiteral("A Pagar"), QStringLiteral("A"), QStringLiteral(" AND p.pago = 'N' ")}}),
                 relatorios::filtroOpcoes(QStringLiteral("nota"), QStringLiteral("Possui Nota ? "),
                                          {{QStringLiteral("Todos"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Sim"), QStringLiteral("S"), QStringLiteral(" AND p.possui_nota = 'S' ")},
                                           {QStringLiteral("Não"), QStringLiteral("N"), QStringLiteral(" AND p.possui_nota = 'N' ")}}),
                 relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar Contas "),
                                          {{QStringLiteral("Lançamento"), QStringLiteral("L"), QStringLiteral(" ORDER BY p.lancamento")},
                                           {QStringLiteral("Emissão"), QStringLiteral("E"), QStringLiteral(" ORDER BY p.emissao, p.lancamento")},
                                           {QStringLiteral("Vencimento"), QStringLiteral("V"), QStringLiteral(" ORDER BY p.vencimento, p.lancamento")},
                                           {QStringLiteral("Documento"), QStringLiteral("D"), QStringLiteral(" ORDER BY p.documento, p.lancamento")},
                                           {QStringLiteral("Data Pagto"), QStringLiteral("P"), QStringLiteral(" ORDER BY p.data_pagto, p.lancamento")}}),
                 relatorios::filtroCodigo(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"),
                                          relatorios::pesquisaDe(QStringLiteral("fornecedores"), QStringLiteral("Pesquisa De ")),
                                          QStringLiteral(" AND p.codigo_fornecedor = :pCod "), QStringLiteral(":pCod"))};
    VarianteDecl todas;
    // The fragments start with AND, so their placeholders must follow the WHERE condition, and
    // {ordem} must come last because it is a whole ORDER BY clause. Both ends of the period are
    // included. The inner join leaves out a payable whose supplier code has no row in
    // fornecedores.
    todas.consultas = {ConsultaDecl{
        QStringLiteral("pagar"),
        QStringLiteral("SELECT f.codigo, f.nome, p.lancamento, p.emissao, p.vencimento, p.documento, COALESCE(p.valor, 0) AS valor, "
                       "p.data_pagto, p.historico, COALESCE(p.valor_pago, 0) AS valor_pago FROM pagar p JOIN fornecedores f ON "
                       "f.codigo = p.codigo_fornecedor WHERE p.vencimento BETWEEN :pDe AND :pAte {tipo} {nota} {fornecedor} {ordem}")}};
    // Builds one grid column. The money mask for the total is set on every column, but a total is
    // computed just where soma is true; mascara formats the cells and stays empty for text and
    // dates.
    const auto coluna = [](const char* legenda, const char* campo, double largura, const QString& mascara = {},
                           bool soma = false) {
        ColunaGrade c{QString::fromUtf8(legenda), QString::fromLatin1(campo), mascara, std::nullopt, kDinheiroFinanceiro, largura};
        if (soma) c.resumo = report::Agregado::Soma;
        return c;
    };
    // The position of these columns matters: the open variant below removes one by its index.
    todas.grade = {coluna("Lançamento", "lancamento", 20), coluna("Emissão", "emissao", 20),
                   coluna("Documento", "documento", 20),   coluna("Cod.", "codigo", 14),
                   coluna("Fornecedor", "nome", 60),        coluna("Vencimento", "vencimento", 20),
                   coluna("Valor", "valor", 24, d, true),   coluna("Valor Pago", "valor_pago", 24, d, true),
                   coluna("Data Pagto", "data_pagto", 20),  coluna("Histórico", "historico", 50)};
    // A full copy, taken once the query and columns are complete; a later change to todas would
    // not reach aPagar.
    VarianteDecl aPagar = todas;
    aPagar.quando = {{QStringLiteral("tipo"), QStringLiteral("A")}};
    // Counting from 0, Valor is 6 and Valor Pago is 7, so a column inserted before it requires a
    // new index here.
    aPagar.grade.erase(aPagar.grade.begin() + 7);  // no paid value for the open ones
    // The variant bound to tipo "A" stands ahead of the one without a condition, which would also
    // fit that choice.
    r.variantes = {aPagar, todas};
    return r;
}

}  // namespace relatorios_financeiro

namespace relatorios_financeiro {

// One row per pair of expense code and name, read from pagar alone; a code stored under two names
// therefore gives two rows. The paid and period conditions appear in both the outer query and the
// total's subquery and must change together, or the shares no longer relate to the listed amounts.
// With 250 paid out of 1000, the share is 250 * 100 / 1000 = 25.00.
Declaracao DespesasPagasPorCategoria()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioDespesasPagas");
    r.caption = QStringLiteral("Relatório De Despesas Pagas");
    r.grade = true;
    r.tituloGrade = QStringLiteral("Relatório de despesas pagas");
    VarianteDecl v;
    // Each category's share of what was paid in the period (by payment date); a period that paid
    // nothing has no rows, and a total of zero gives no share instead of a division by zero.
    v.consultas = {ConsultaDecl{
        QStringLiteral("despesas"),
        QStringLiteral("SELECT codigo_despesa, nome_despesa, COALESCE(SUM(valor_pago), 0) AS valor_pago, "
                       "ROUND(COALESCE(SUM(valor_pago), 0) * 100 / NULLIF((SELECT COALESCE(SUM(valor_pago), 0) FROM pagar "
                       "WHERE pago = 'S' AND data_pagto BETWEEN :pDe AND :pAte), 0), 2) AS porc FROM pagar WHERE pago = 'S' "
                       "AND data_pagto BETWEEN :pDe AND :pAte GROUP BY codigo_despesa, nome_despesa ORDER BY "
                       "codigo_despesa, nome_despesa")}};
    // The share column has no sum: each share is rounded separately, so three equal categories
    // show 33.33 each and would add up to 99.99.
    v.grade = {ColunaGrade{QStringLiteral("Código"), QStringLiteral("codigo_despesa"), {}, std::nullopt, {}, 20},
               ColunaGrade{QStringLiteral("Despesa"), QStringLiteral("nome_despesa"), {}, std::nullopt, {}, 80},
               ColunaGrade{QStringLiteral("Valor"), QStringLiteral("valor_pago"), kDinheiroFinanceiro,
                           report::Agregado::Soma, kDinheiroFinanceiro, 30},
               ColunaGrade{QStringLiteral("% Porc"), QStringLiteral("porc"), kDinheiroFinanceiro, std::nullopt, {}, 24}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
