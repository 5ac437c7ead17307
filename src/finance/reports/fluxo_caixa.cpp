// The cash flow of a period: every calendar day of the period gets its row (a day with nothing due
// reads 0), with the open payables and receivables due that day, the store's open pre-dated cheques
// of that day and the day's own balance (receivables less cheques and payables; no running balance).
// The days come from the statement itself, so stations never share a work table.
#include "declaracoes_financeiro.h"

namespace relatorios_financeiro {

namespace {

// Letter landscape.
report::Papel cartaPaisagemFluxo()
{
    report::Papel p = report::Papel::carta();
    p.tamanhoMm.transpose();
    return p;
}

}  // namespace

Declaracao FluxoCaixa()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioFluxoCaixa");
    r.caption = QStringLiteral("Relatório Fluxo de Caixa");
    VarianteDecl v;
    v.titulo = QStringLiteral("C O N T R O L E   D E   F L U X O   D E   C A I X A");
    v.obs = QStringLiteral("P E R Í O D O   D E   {de}   A T É   {ate}");
    v.papel = cartaPaisagemFluxo();
    v.consultas = {ConsultaDecl{
        QStringLiteral("fluxo"),
        QStringLiteral(
            "SELECT CAST(EXTRACT(YEAR FROM d.dia) AS INTEGER) AS ano, CAST(EXTRACT(MONTH FROM d.dia) AS INTEGER) AS mes, "
            "CAST(EXTRACT(DAY FROM d.dia) AS INTEGER) AS dia, COALESCE(p.valor, 0) AS pagar, COALESCE(r.valor, 0) AS receber, "
            "COALESCE(c.valor, 0) AS cheque_pre, COALESCE(r.valor, 0) - (COALESCE(c.valor, 0) + COALESCE(p.valor, 0)) AS saldo "
            "FROM (SELECT CAST(g AS DATE) AS dia FROM generate_series(CAST(:pDe AS DATE), CAST(:pAte AS DATE), INTERVAL '1 day') g) d "
            "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM receber WHERE recebido = 'N' "
            "AND vencimento BETWEEN :pDe AND :pAte GROUP BY vencimento) r ON r.dia = d.dia "
            "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM pagar WHERE pago = 'N' "
            "AND vencimento BETWEEN :pDe AND :pAte GROUP BY vencimento) p ON p.dia = d.dia "
            "LEFT JOIN (SELECT data_cheque AS dia, SUM(valor) AS valor FROM lancamentos_banco WHERE cheque > 0 AND baixa = 'N' "
            "AND data_cheque BETWEEN :pDe AND :pAte GROUP BY data_cheque) c ON c.dia = d.dia "
            "ORDER BY d.dia")}};
    const QString negativo = QStringLiteral("(#,##0.00)"), sinal = QStringLiteral("#,##0.00;(#,##0.00)");
    v.colunas = {ColunaRelatorio(QStringLiteral("ANO"), QStringLiteral("ano"), 20, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("MÊS"), QStringLiteral("mes"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("DIA"), QStringLiteral("dia"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("PAGAR"), QStringLiteral("pagar"), 50, Alinhamento::Direita, negativo, true),
                 ColunaRelatorio(QStringLiteral("RECEBER"), QStringLiteral("receber"), 50, Alinhamento::Direita, sinal, true),
                 ColunaRelatorio(QStringLiteral("CHEQUE PRÉ"), QStringLiteral("cheque_pre"), 50, Alinhamento::Direita, negativo, true),
                 ColunaRelatorio(QStringLiteral("SALDO"), QStringLiteral("saldo"), 50, Alinhamento::Direita, sinal, true)};
    for (ColunaRelatorio& c : v.colunas)
        if (c.soma) c.mascaraTotal = QStringLiteral("R$ ") + c.mascara;
    // payables in red, receivables in blue, the day's balance red below zero and blue otherwise;
    // under them the cheques' sum in red and the balances' in black
    v.colunas[3].cor = Qt::red;
    v.colunas[4].cor = Qt::blue;
    v.colunas[5].corTotal = Qt::red;
    v.colunas[6].corPeloSinal = true;
    v.colunas[6].corTotal = Qt::black;
    v.legendaTotais = QStringLiteral("TOTAL");
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
