// The totals of a period, the average ticket and the cash withdrawals.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaGrade;
using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::LinhaResumo;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_vendas {

// Builds one declaration with three variants over the same set of sales: a table by day, a single
// total, and a summary by kind of payment. The marks totalizador and apenasTotal choose between
// them, while the listar option narrows the sales in all three.
Declaracao TotalVendasPeriodo()
{
    const QString d = dinheiroMascara();
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioTotalVendasPeriodo");
    r.caption = QStringLiteral("Relatório Total de Vendas por Período");
    // Both default dates are cleared, so this declaration proposes neither a start nor an end for
    // the period.
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The fiscal listing takes every fiscal mode, NFC-e included: the order and fiscal totals add
    // up to the whole.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("listar"), QStringLiteral("Listar Vendas por: "),
                                          {{QStringLiteral("Todos"), QStringLiteral("0"), {}},
                                           {QStringLiteral("Cupom Fiscal"), QStringLiteral("1"), fiscalVenda()},
                                           {QStringLiteral("Cupom não Fiscal"), QStringLiteral("2"), QStringLiteral(" AND v1.np = 'P' ")}}),
                 relatorios::filtroMarca(QStringLiteral("totalizador"), QStringLiteral("Totalizador")),
                 relatorios::filtroMarca(QStringLiteral("apenasTotal"), QStringLiteral("Exibir Apenas Total "))};
    // back() is apenasTotal here, the last filter in the list above. A filter added after it would
    // take over this link to totalizador, so the order matters.
    r.filtros.back().habilitadoPor = QStringLiteral("totalizador");
    const QString condicoes = QStringLiteral(" FROM vendas1 v1 WHERE v1.emissao BETWEEN :pDe AND :pAte ") + lancadaVenda()
                              + QStringLiteral(" {listar} ");

    // The variant for totalizador off: one row per issue date, with the payment kinds side by
    // side.
    VarianteDecl porDia;
    porDia.quando = {{QStringLiteral("totalizador"), QStringLiteral("N")}};
    porDia.titulo = QStringLiteral("Relatório De Vendas Total por Período");
    porDia.papel = report::Papel::carta();
    // Cash is what was handed over less the change: 150.00 received and 12.00 given back show as
    // 138.00. Each SUM has its own COALESCE because a sum over nothing but NULLs is NULL, and one
    // NULL operand would turn the whole subtraction into NULL.
    porDia.consultas = {ConsultaDecl{
        QStringLiteral("dias"),
        QStringLiteral("SELECT v1.emissao, COALESCE(SUM(v1.dinheiro), 0) - COALESCE(SUM(v1.troco), 0) AS dinheiro, "
                       "COALESCE(SUM(v1.cartao), 0) AS cartao, COALESCE(SUM(v1.cheque_bom), 0) AS cheque_bom, "
                       "COALESCE(SUM(v1.cheque_pre), 0) AS cheque_pre, COALESCE(SUM(v1.ticket), 0) AS ticket, "
                       "COALESCE(SUM(v1.outros), 0) AS outros")
            + condicoes + QStringLiteral(" GROUP BY v1.emissao ORDER BY v1.emissao")}};
    // The date column and the six added by the loop are 28 wide each, 196 in all; a further column
    // has to fit the paper chosen above.
    porDia.colunas = {ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 28)};
    // Pairs of caption and statement alias. The two can differ: the PIX column is read from the
    // ticket sum.
    for (const auto& [legenda, campo] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("Dinheiro"), QStringLiteral("dinheiro")}, {QStringLiteral("Cartão"), QStringLiteral("cartao")},
             {QStringLiteral("Cheque Bom"), QStringLiteral("cheque_bom")}, {QStringLiteral("Cheque Pré"), QStringLiteral("cheque_pre")},
             {QStringLiteral("PIX"), QStringLiteral("ticket")}, {QStringLiteral("Outros"), QStringLiteral("outros")}}) {
        porDia.colunas.emplace_back(legenda, campo, 28, Alinhamento::Direita, d, true);
        // Applies to the column just appended, so it has to follow emplace_back. The rows use the
        // usual money mask, the total one with the currency sign.
        porDia.colunas.back().mascaraTotal = QStringLiteral("R$ #,##0.00");
    }
    porDia.legendaTotais = QStringLiteral("Total Geral");

    // Needs both marks on. An aggregate without GROUP BY yields exactly one row even when no sale
    // matches, and COALESCE then makes its value 0 instead of NULL.
    VarianteDecl soTotal;
    soTotal.quando = {{QStringLiteral("totalizador"), QStringLiteral("S")}, {QStringLiteral("apenasTotal"), QStringLiteral("S")}};
    soTotal.titulo = porDia.titulo;
    soTotal.papel = report::Papel::a4();
    soTotal.consultas = {ConsultaDecl{QStringLiteral("total"), QStringLiteral("SELECT COALESCE(SUM(v1.total), 0) AS total") + condicoes}};
    soTotal.linhas = {LinhaResumo{QStringLiteral("Valor Total de Vendas no Período"), QStringLiteral("total")}};

    // Starts as a copy, so the title and the A4 paper come from soTotal, while the condition,
    // statement and lines are replaced below. A change made to soTotal after this point would not
    // reach it.
    VarianteDecl resumo = soTotal;
    resumo.quando = {{QStringLiteral("totalizador"), QStringLiteral("S")}};
    // The FILTER clauses split the same sum by np in one pass: orders of 100.00 and fiscal sales
    // of 250.00 give total_pedido 100.00, total_fiscal 250.00 and total 350.00. A sale with any
    // other np, or none, would count in total alone. When listar keeps only np 'P', total_fiscal
    // comes out as 0.
    resumo.consultas = {ConsultaDecl{
        QStringLiteral("totais"),
        QStringLiteral("SELECT COALESCE(SUM(v1.total), 0) AS total, COALESCE(SUM(v1.dinheiro), 0) AS dinheiro, "
                       "COALESCE(SUM(v1.troco), 0) AS troco, COALESCE(SUM(v1.desconto), 0) AS desconto, "
                       "COALESCE(SUM(v1.vale_compra), 0) AS vale_compra, COALESCE(SUM(v1.cartao), 0) AS cartao, "
                       "COALESCE(SUM(v1.dinheiro), 0) - COALESCE(SUM(v1.troco), 0) AS dinheiro_troco, "
                       "COALESCE(SUM(v1.total) FILTER (WHERE v1.np = 'P'), 0) AS total_pedido, "
                       "COALESCE(SUM(v1.total) FILTER (WHERE v1.np IN ('C', 'S', 'N')), 0) AS total_fiscal")
            + condicoes}};
    // Each line names an alias of the statement above, so an alias renamed there must be renamed
    // here too.
    resumo.linhas = {LinhaResumo{QStringLiteral("Dinheiro:"), QStringLiteral("dinheiro")},
                     LinhaResumo{QStringLiteral("Troco:"), QStringLiteral("troco")},
                     LinhaResumo{QStringLiteral("Dinheiro/Troco:"), QStringLiteral("dinheiro_troco")},
                     LinhaResumo{QStringLiteral("Cartão:"), QStringLiteral("cartao")},
                     LinhaResumo{QStringLiteral("Vale Compra:"), QStringLiteral("vale_compra")},
                     LinhaResumo{QStringLiteral("Desconto: "), QStringLiteral("desconto")},
                     LinhaResumo{QStringLiteral("Total Pedido: "), QStringLiteral("total_pedido")},
                     LinhaResumo{QStringLiteral("Total Fiscal: "), QStringLiteral("total_fiscal")},
                     LinhaResumo{QStringLiteral("Total Geral:"), QStringLiteral("total")}};
    // With both marks on, the conditions of soTotal and resumo both hold, since resumo asks only
    // for totalizador. The narrower one is therefore listed first.
    r.variantes = {porDia, soTotal, resumo};
    return r;
}

// Lists the sales one by one and leaves the average to the value column of the grid; the statement
// itself computes no aggregate.
Declaracao TicketMedio()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioTicketMedio");
    r.caption = QStringLiteral("Relatório de Ticket Médio");
    r.grade = true;
    r.periodo.mensagem = QStringLiteral("Selecione um período para continuar!");
    VarianteDecl v;
    // the average ticket is of the sales that count: posted ones
    v.consultas = {ConsultaDecl{QStringLiteral("vendas"),
                                QStringLiteral("SELECT v1.numero, v1.emissao, v1.codigo_vendedor, v1.nome_vendedor, v1.total AS lucro_bruto "
                                               "FROM vendas1 v1 WHERE v1.emissao BETWEEN :pDe AND :pAte ")
                                    + lancadaVenda() + QStringLiteral(" ORDER BY v1.emissao, v1.numero")}};
    v.mensagemSemRegistros = QStringLiteral("Não foi encontrado nenhum registro de venda nesse periodo!");
    // The alias lucro_bruto carries v1.total, the whole value of the sale. The footer averages it
    // over the rows: sales of 10.00, 20.00 and 60.00 give 30.00. The footer mask has two parts
    // split by a semicolon, the second for a negative average.
    ColunaGrade valor{QStringLiteral("Valor da Venda"), QStringLiteral("lucro_bruto"), dinheiroMascara(), report::Agregado::Media,
                      QStringLiteral("Média: ,0.00 ;-Média: ,0.00"), 40};
    v.grade = {ColunaGrade{QStringLiteral("Numero"), QStringLiteral("numero"), {}, std::nullopt, {}, 25},
               ColunaGrade{QStringLiteral("Data"), QStringLiteral("emissao"), {}, std::nullopt, {}, 30},
               ColunaGrade{QStringLiteral("Cód. Vendedor"), QStringLiteral("codigo_vendedor"), {}, std::nullopt, {}, 30},
               ColunaGrade{QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), {}, std::nullopt, {}, 80}, valor};
    r.variantes = {v};
    return r;
}

// Lists the cash movements of the period whose operacao is 'G', with their sum in the footer of
// the Total column.
Declaracao Sangrias()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioSangrias");
    r.caption = QStringLiteral("Relatorio De Sangrias");
    r.grade = true;
    r.excelGrade = false;
    r.periodo.vazioTudo = true;
    VarianteDecl v;
    // The alias caixa is the movement's numero. The entry number as second sort key keeps
    // movements of the same day in a fixed order. The estornado value is shown in its own column
    // and plays no part in the WHERE.
    v.consultas = {ConsultaDecl{QStringLiteral("sangrias"),
                                QStringLiteral("SELECT c.lancamento, c.numero AS caixa, c.turno, c.data, c.historico, c.estornado, c.total, "
                                               "c.codigo_usuario, c.nome_usuario FROM caimov1 c "
                                               "WHERE c.operacao = 'G' AND c.data BETWEEN :pDe AND :pAte ORDER BY c.data, c.lancamento")}};
    v.mensagemSemRegistros = QStringLiteral("Não foi encontrado nenhum registro de sangria nesse periodo!");
    v.grade = {ColunaGrade{QStringLiteral("Lancamento"), QStringLiteral("lancamento"), {}, std::nullopt, {}, 22},
               ColunaGrade{QStringLiteral("Caixa"), QStringLiteral("caixa"), {}, std::nullopt, {}, 18},
               ColunaGrade{QStringLiteral("Turno"), QStringLiteral("turno"), {}, std::nullopt, {}, 16},
               ColunaGrade{QStringLiteral("Data"), QStringLiteral("data"), {}, std::nullopt, {}, 24},
               ColunaGrade{QStringLiteral("Historico"), QStringLiteral("historico"), {}, std::nullopt, {}, 70},
               ColunaGrade{QStringLiteral("Estornado"), QStringLiteral("estornado"), {}, std::nullopt, {}, 20},
               ColunaGrade{QStringLiteral("Total"), QStringLiteral("total"), dinheiroMascara(), report::Agregado::Soma,
                           dinheiroMascara(), 26},
               ColunaGrade{QStringLiteral("Codigo"), QStringLiteral("codigo_usuario"), {}, std::nullopt, {}, 18},
               ColunaGrade{QStringLiteral("Nome Usuário"), QStringLiteral("nome_usuario"), {}, std::nullopt, {}, 50}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_vendas
