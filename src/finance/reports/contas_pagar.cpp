// The payables of suppliers due in a period (all, paid or open, with or without invoice, one supplier
// or all) in the grid variant: shown, printed from the grid, sums of value and paid value; the
// paid value is not a column of the open ones. The period always selects by due date.
#include "declaracoes_financeiro.h"

#include "reports/grade.h"
#include "reports/planilha.h"

#include <QColor>

using relatorios::ColunaGrade;

namespace relatorios_financeiro {

// The declaration is built from scratch on each call. PlanilhaContasPagar calls it again so that
// its own statement can use the same {tipo}, {nota} and {ordem}; renaming one of these filters
// therefore means changing the placeholder in both statements.
Declaracao ContasPagarPagas()
{
    const QString& d = kDinheiroFinanceiro;
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasPagarPagas");
    r.caption = QStringLiteral("Relatórios Contas Pagar/Pagas");
    r.grade = true;
    r.tituloGrade = QStringLiteral("Relatório de contas a pagar / pagas");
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
    // BETWEEN takes in both end days. The amounts are coalesced so that a null counts as 0 in the
    // grid and its sums. {ordem} has to stay last, because the other placeholders extend the WHERE
    // clause.
    todas.consultas = {ConsultaDecl{
        QStringLiteral("pagar"),
        QStringLiteral("SELECT f.codigo, f.nome, p.lancamento, p.emissao, p.vencimento, p.documento, COALESCE(p.valor, 0) AS valor, "
                       "p.data_pagto, p.historico, COALESCE(p.valor_pago, 0) AS valor_pago FROM pagar p JOIN fornecedores f ON "
                       "f.codigo = p.codigo_fornecedor WHERE p.vencimento BETWEEN :pDe AND :pAte {tipo} {nota} {fornecedor} {ordem}")}};
    // Builds one grid column. Captions carry accents and are read as UTF-8; field names are plain
    // ASCII and must match a column or alias of the statement. The mask of the total is filled in
    // for each column, but a sum is shown just where soma is true. The lambda captures nothing, so
    // it uses the namespace constant and not the local d.
    const auto coluna = [](const char* legenda, const char* campo, double largura, const QString& mascara = {},
                           bool soma = false) {
        ColunaGrade c{QString::fromUtf8(legenda), QString::fromLatin1(campo), mascara, std::nullopt, kDinheiroFinanceiro, largura};
        if (soma) c.resumo = report::Agregado::Soma;
        return c;
    };
    todas.grade = {coluna("Lançamento", "lancamento", 20), coluna("Emissão", "emissao", 20),
                   coluna("Documento", "documento", 20),   coluna("Cod.", "codigo", 14),
                   coluna("Fornecedor", "nome", 60),        coluna("Vencimento", "vencimento", 20),
                   coluna("Valor", "valor", 24, d, true),   coluna("Valor Pago", "valor_pago", 24, d, true),
                   coluna("Data Pagto", "data_pagto", 20),  coluna("Histórico", "historico", 50)};
    // Copied once the statement and the grid are complete, so both variants run the same query; a
    // change made to todas further down would not reach this copy.
    VarianteDecl aPagar = todas;
    aPagar.quando = {{QStringLiteral("tipo"), QStringLiteral("A")}};
    // Position 7 counts from zero: Lançamento 0, Emissão 1, Documento 2, Cod. 3, Fornecedor 4,
    // Vencimento 5, Valor 6, Valor Pago 7. A column inserted ahead of it in the list above shifts
    // the index, and another column would be dropped.
    aPagar.grade.erase(aPagar.grade.begin() + 7);  // no paid value for the open ones
    // todas has no condition and so suits any choice of type, including "A Pagar"; the variant
    // with a condition has to stand ahead of it.
    r.variantes = {aPagar, todas};
    r.textoPlanilhaPropria = QStringLiteral("GERAR NO EXCEL");
    r.planilhaPropria = &PlanilhaContasPagar;
    return r;
}

// Returns a text for the user when there are no rows, an empty string when no file name is given,
// and otherwise whatever salvarPlanilha returns. The rows are read before arquivo() is called, so
// no name is requested for a period that has nothing to write.
QString PlanilhaContasPagar(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo)
{
    // Every supplier: the code chosen counts only for the grid.
    const auto linhas = relatorios::montar(
                            ContasPagarPagas(),
                            ConsultaDecl{QStringLiteral("planilha"),
                                         QStringLiteral("SELECT f.codigo, f.nome, p.lancamento, p.pago, p.emissao, p.vencimento, p.documento, "
                                                        "p.valor, p.data_pagto, p.historico, p.valor_pago, p.possui_nota, p.codigo_despesa, "
                                                        "p.nome_despesa FROM pagar p JOIN fornecedores f ON f.codigo = p.codigo_fornecedor "
                                                        "WHERE p.vencimento BETWEEN :pDe AND :pAte {tipo} {nota} {ordem}")},
                            v)
                            .ler(db);
    // The result itself is tested first, since quantidade() can be called only when there is one.
    if (!linhas || linhas->quantidade() == 0) return QStringLiteral("Nenhum Registro encontrado no periodo Selecionado");
    const QString caminho = arquivo();
    if (caminho.isEmpty()) return {};
    relatorios::Planilha p(caminho, QStringLiteral("Relatório de Contas a Pagar"));
    // The title call also hands back a cell format, which becomes the header format once the
    // yellow fill is set. The header goes on row 5, below the title block.
    relatorios::FormatoCelula cabecalho = relatorios::TituloPlanilhaEmitente(p, QStringLiteral("Relatório de Contas a Pagar"));
    cabecalho.fundo = QColor(255, 255, 0);
    // The position in this list is the column number. The rows below are written with the literal
    // numbers 0 to 9, so moving or inserting a heading here requires the same change in those
    // calls.
    const std::vector<std::pair<const char*, double>> colunas{
        {"LANÇAMENTO", 22}, {"FORNECEDOR", 45}, {"DOCUMENTO", 5},  {"POSSUI  notA?", 10}, {"EMISSÃO", 16},
        {"VENCIMENTO", 16}, {"VALOR", 16},      {"DATA PAGTO", 16}, {"HISTÓRICO", 16},    {"COD/NOME DESPESA", 16}};
    for (size_t c = 0; c < colunas.size(); ++c) {
        p.texto(5, int(c), QString::fromUtf8(colunas[c].first), cabecalho);
        p.largura(int(c), colunas[c].second);
    }
    for (int i = 0; i < linhas->quantidade(); ++i) {
        // Both helpers read the current row, and the name passed must be a column of the statement
        // above. A null reads as empty text.
        const auto campo = [&](const char* c) { return linhas->valor(i, QString::fromLatin1(c)); };
        const auto texto = [&](const char* c) { return campo(c).toString().trimmed(); };
        // paid rows on green, open ones on red, any other state unfilled
        relatorios::FormatoCelula f;
        // The text is trimmed before it is compared, so a padded "S " still counts as paid.
        if (texto("pago") == QLatin1String("S")) f.fundo = QColor(0, 128, 0);
        else if (texto("pago") == QLatin1String("N")) f.fundo = QColor(255, 0, 0);
        // Both formats are copied after the fill is chosen and thus keep the row's colour;
        // choosing the fill later would leave the date and money cells without it.
        relatorios::FormatoCelula data = f, dinheiro = f;
        data.formatoNumero = QStringLiteral("dd/mm/yyyy");
        // The part after the semicolon is for negative amounts: -1234.5 shows as (R$ 1,234.50).
        // The "_)" leaves the width of a parenthesis after positive amounts, so the digits of both
        // line up.
        dinheiro.formatoNumero = QStringLiteral("R$ #,##0.00_);(R$ #,##0.00)");
        // Row 0 of the data lands on sheet row 6, right under the header.
        const int l = 6 + i;
        // A date is written as a number with a date format, so the spreadsheet can sort and
        // calculate with it. A missing one, such as the payment date of an open bill, still gets
        // an empty cell in the row's format, which keeps the coloured band unbroken.
        const auto dia = [&](int coluna, const char* c) {
            const QDate d = campo(c).toDate();
            if (d.isValid()) p.numero(l, coluna, relatorios::DiaPlanilha(d), data);
            else p.texto(l, coluna, QString(), data);
        };
        p.texto(l, 0, texto("lancamento"), f);
        // Code and name share one cell: code 12 gives "12-" followed by the name.
        p.texto(l, 1, texto("codigo") + u'-' + texto("nome"), f);
        p.texto(l, 2, texto("documento"), f);
        p.texto(l, 3, texto("possui_nota"), f);
        dia(4, "emissao");
        dia(5, "vencimento");
        relatorios::valorPlanilha(p, l, 6, campo("valor"), dinheiro);
        dia(7, "data_pagto");
        p.texto(l, 8, texto("historico"), f);
        p.texto(l, 9, texto("codigo_despesa") + QStringLiteral(" - ") + texto("nome_despesa"), f);
    }
    return relatorios::salvarPlanilha(p, caminho);
}

}  // namespace relatorios_financeiro

namespace relatorios_financeiro {

// One variant without conditions and without filters: the period is the sole choice, and it
// selects by payment date, unlike the payables report above, which selects by due date.
Declaracao DespesasPagasPorCategoria()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioDespesasPagas");
    r.caption = QStringLiteral("Relatório De Despesas Pagas");
    r.grade = true;
    r.tituloGrade = QStringLiteral("Relatório de despesas pagas");
    // The inner SELECT is the grand total and repeats the conditions of the outer one. Both must
    // change together, or the shares no longer refer to the rows listed.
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
    // With 250.00 paid in a category out of 1000.00, porc is 250 * 100 / 1000 = 25.00. Each share
    // is rounded by itself, so three equal categories give 33.33 each and add up to 99.99; the
    // percentage column carries no sum, the value column does.
    v.grade = {ColunaGrade{QStringLiteral("Código"), QStringLiteral("codigo_despesa"), {}, std::nullopt, {}, 20},
               ColunaGrade{QStringLiteral("Despesa"), QStringLiteral("nome_despesa"), {}, std::nullopt, {}, 80},
               ColunaGrade{QStringLiteral("Valor"), QStringLiteral("valor_pago"), kDinheiroFinanceiro,
                           report::Agregado::Soma, kDinheiroFinanceiro, 30},
               ColunaGrade{QStringLiteral("% Porc"), QStringLiteral("porc"), kDinheiroFinanceiro, std::nullopt, {}, 24}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
