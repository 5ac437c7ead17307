/*
 * Declares the transfer report as data: one private builder fills in the period message, the kind
 * filter, the query and the columns, and the public function hands out a single shared copy of the
 * result.
 */
#include "exchange/transferencia/relatorio_transferencias.h"

#include "reports/paginapadrao.h"

namespace exchange {

namespace {
relatorios::Declaracao montarRelatorio()
{
    using relatorios::ColunaRelatorio;
    using report::Alinhamento;
    relatorios::Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioTransfereProdutos");
    r.caption = QStringLiteral("Relatório de Transferência de Produtos");
    r.periodo.mensagem = QStringLiteral("Data ncorreta!");
    // Each choice carries its own SQL condition, opening with " AND" because the {Tipo} mark in
    // the query stands right after the period's condition.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("Tipo"), QStringLiteral("Tipo "),
                                          {{QStringLiteral("Entrada"), QStringLiteral("E"), QStringLiteral(" AND tipo = 'E'")},
                                           {QStringLiteral("Saída"), QStringLiteral("S"), QStringLiteral(" AND tipo = 'S'")}})};
    relatorios::VarianteDecl v;
    v.papel = report::Papel::a4();
    v.mensagemSemRegistros = QStringLiteral("Nenhum registro encontrado!!");
    // Both ends of the period count. Any tipo other than 'E' prints as SAÍDA. A cost of 2.50 by a
    // quantity of 4 gives a custo_total of 10.00. Rows of one transfer stay together, in the order
    // of their keys.
    v.consultas = {relatorios::ConsultaDecl{
        QStringLiteral("movimentos"),
        QStringLiteral("SELECT numero, data, CASE WHEN tipo = 'E' THEN 'ENTRADA' ELSE 'SAÍDA' END AS tipo_texto, codigo_produto, "
                       "nome_produto, custo, qtd_transferida, custo * qtd_transferida AS custo_total FROM transfere_produtos "
                       "WHERE data BETWEEN :pDe AND :pAte {Tipo} ORDER BY numero, codigo")}};
    // The second argument of each column must match a name the query returns, aliases included:
    // renaming tipo_texto or custo_total there means renaming it here.
    v.colunas = {ColunaRelatorio(QStringLiteral("Nº"), QStringLiteral("numero"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 20),
                 ColunaRelatorio(QStringLiteral("Tipo"), QStringLiteral("tipo_texto"), 18),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_produto"), 26, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Produto"), QStringLiteral("nome_produto"), 52),
                 ColunaRelatorio(QStringLiteral("Custo"), QStringLiteral("custo"), 18, Alinhamento::Direita, QStringLiteral("#,##0.00")),
                 ColunaRelatorio(QStringLiteral("Qtd"), QStringLiteral("qtd_transferida"), 16, Alinhamento::Direita, QStringLiteral("#,##0.###")),
                 ColunaRelatorio(QStringLiteral("Custo Total"), QStringLiteral("custo_total"), 24, Alinhamento::Direita,
                                 QStringLiteral("#,##0.00"), true)};
    r.variantes = {v};
    return r;
}
}  // namespace

const relatorios::Declaracao& RelatorioTransferencias()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const relatorios::Declaracao d = montarRelatorio();
    return d;
}

}  // namespace exchange
