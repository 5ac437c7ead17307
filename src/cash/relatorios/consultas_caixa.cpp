/*
 * Builds the opening part of four cash queries and returns each as a MontadorConsulta that the
 * caller goes on extending. Three end inside an open WHERE, so further conditions can be added
 * with AND before any ORDER BY; the summary is already whole and only needs its period bound.
 */
#include "cash/relatorios/consultas_caixa.h"

namespace relatorios {

MontadorConsulta ConsultaMovimentosCaixa(const QString& operacao)
{
    MontadorConsulta m;
    // The test is for exactly 'N', so a movement whose estornado is null is left out too.
    m.add(QStringLiteral("SELECT c.lancamento, c.data, c.estacao, c.turno, c.historico, c.total FROM caimov1 c WHERE "
                         "c.operacao = :pOp AND c.estornado = 'N'"));
    m.bind(QStringLiteral(":pOp"), operacao);
    return m;
}

MontadorConsulta ConsultaRecebimentosCaixa()
{
    MontadorConsulta m;
    // UNION ALL matches columns by position and takes their names from the first SELECT, so both
    // lists must keep the same order. WHERE 1 = 1 lets the caller's first condition begin with
    // AND, on the joined rows of both lists.
    m.add(QStringLiteral(
        "SELECT x.* FROM (SELECT 'VENDA' AS origem, numero AS documento, emissao AS data, codigo_cliente, "
        "nome_cliente, COALESCE(total, 0) AS total, COALESCE(desconto, 0) AS desconto, COALESCE(dinheiro, 0) AS "
        "dinheiro, COALESCE(cheque_bom, 0) AS cheque_bom, COALESCE(cheque_pre, 0) AS cheque_pre, COALESCE(cartao, 0) "
        "AS cartao, COALESCE(ticket, 0) AS ticket, COALESCE(outros, 0) AS outros, COALESCE(troco, 0) AS troco, "
        "estacao, turno FROM vendas1 WHERE tipo = 'V' AND lancado = 'S' "
        "UNION ALL SELECT 'RECEBIMENTO', lancamento, data, codigo_cliente, nome_cliente, COALESCE(total, 0), "
        "COALESCE(desconto, 0), COALESCE(dinheiro, 0), COALESCE(cheque_bom, 0), COALESCE(cheque_pre, 0), "
        "COALESCE(cartao, 0), COALESCE(ticket, 0), COALESCE(outros, 0), COALESCE(troco, 0), estacao, turno FROM "
        "caimov1 WHERE operacao = 'R' AND estornado = 'N') x WHERE 1 = 1"));
    return m;
}

MontadorConsulta ConsultaFechamentosCaixa()
{
    MontadorConsulta m;
    // Null amounts are read as 0.00, and a row with a null turno fails the comparison and drops
    // out.
    m.add(QStringLiteral("SELECT c.data, c.estacao, c.turno, COALESCE(c.abertura_total, 0.00) AS abertura_total, "
                         "COALESCE(c.suprim_total, 0.00) AS suprim_total, COALESCE(c.sangria_total, 0.00) AS "
                         "sangria_total, COALESCE(c.venda_total, 0.00) AS venda_total, COALESCE(c.dinheiro, 0.00) AS "
                         "dinheiro, COALESCE(c.cartao, 0.00) AS cartao, COALESCE(c.fechamento, 0.00) AS fechamento, "
                         "COALESCE(c.total_movimentacao, 0.00) AS total_movimentacao, COALESCE(c.desconto, 0.00) AS "
                         "desconto, COALESCE(c.total_venda_prazo, 0.00) AS total_venda_prazo, c.codigo_vendedor, "
                         "c.nome_vendedor FROM caixa c WHERE c.turno > 0"));
    return m;
}

MontadorConsulta ConsultaResumoFechamentoCaixa()
{
    MontadorConsulta m;
    // DISTINCT ON keeps the first row of each station in the given order: latest date, then
    // highest turno, then highest numero. If two stations last closed with 120 and 80,
    // saldo_anterior is 200; with no earlier closing it is null, not 0. The earlier rows lie
    // strictly before :pDe and the totals start on it, so no register enters both.
    m.add(QStringLiteral(
        "WITH ultimo AS (SELECT DISTINCT ON (estacao) estacao, COALESCE(fechamento, 0) AS fechamento FROM caixa WHERE "
        "data < :pDe AND fechado = 'S' ORDER BY estacao, data DESC, turno DESC, numero DESC) "
        "SELECT (SELECT CASE WHEN count(*) = 0 THEN NULL ELSE SUM(fechamento) END FROM ultimo) AS saldo_anterior, "
        "COALESCE(SUM(COALESCE(abertura_total, 0)), 0) AS abertura_total, COALESCE(SUM(COALESCE(sangria_total, 0)), 0) "
        "AS sangria_total, COALESCE(SUM(COALESCE(suprim_total, 0)), 0) AS suprimento_total, "
        "COALESCE(SUM(COALESCE(dinheiro, 0)), 0) AS dinheiro, COALESCE(SUM(COALESCE(cheque_bom, 0)), 0) AS cheque_bom, "
        "COALESCE(SUM(COALESCE(cheque_pre, 0)), 0) AS cheque_pre, COALESCE(SUM(COALESCE(farmacia_popular, 0)), 0) AS fp, "
        "COALESCE(SUM(COALESCE(cartao, 0)), 0) AS cartao, COALESCE(SUM(COALESCE(ticket, 0)), 0) AS ticket, "
        "COALESCE(SUM(COALESCE(outros, 0)), 0) AS outros, COALESCE(SUM(COALESCE(troco, 0)), 0) AS troco, "
        "COALESCE(SUM(COALESCE(fechamento, 0)), 0) AS fechamento FROM caixa WHERE data BETWEEN :pDe AND :pAte"));
    return m;
}

}  // namespace relatorios
