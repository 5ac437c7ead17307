// The detailed cash flow of a period: for every calendar day the money position carried from day
// to day, the day's entries at the desk ("à vista": cash sales in money and others, supplies) and
// deferred ("à prazo": receipts of accounts, card money reimbursed that day, cleared cheques), the
// payables due and paid, the sales and the receipts by payment form. The figures come from a fixed
// set of period-wide statements grouped by day, never one read per day, and no work table: the day
// rows from one statement, the three detail lists (supplies, supplier payments, withdrawals), the
// opening amount of the period's first register day and the profit of the posted sales. What a
// statement cannot say runs here once per run: each card document of the period's window is
// computed once by the cash library's rule and keyed by the day its money reaches the bank (on
// that day only), and the balance is carried in Currency from the opening amount.
#include "declaracoes_financeiro.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/currency.h"
#include "platform/report/mascara.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace relatorios_financeiro {

namespace {

const QString kMoedaFluxoDetalhado = QStringLiteral("R$ #,##0.00;-R$ #,##0.00");

// The card documents that may reach the bank in the period: single-payment card sales and card
// receipts of accounts (a reversed receipt is none).
const QString kCartoesFluxoDetalhado = QStringLiteral(
    "SELECT emissao AS data, cartao, tipo_cartao, tipo_cartao_credito, bandeira, antecipacao FROM vendas1 "
    "WHERE tipo = 'V' AND cartao > 0 AND lancado = 'S' AND emissao BETWEEN :pDe AND :pAte "
    "AND (tipo_cartao_credito = 'V' OR tipo_cartao_credito = '' OR tipo_cartao_credito IS NULL) "
    "UNION ALL "
    "SELECT data, cartao, tipo_cartao, tipo_cartao_credito, bandeira, antecipacao FROM caimov1 "
    "WHERE operacao = 'R' AND cartao > 0 AND estornado = 'N' AND data BETWEEN :pDe AND :pAte "
    "AND (tipo_cartao_credito = 'V' OR tipo_cartao_credito = '' OR tipo_cartao_credito IS NULL)");

// Card money per day of the period [de, ate]: each document once, on the day the cash library's
// rule gives; a brand or kind without a fee in the settings counts on its own date, whole.
QHash<QDate, Currency> cartoesPorDiaFluxoDetalhado(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    const UFuncoesCaixa::LinhaParametros cfg = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_cartao"), db);
    // an anticipated credit reaches the bank the day after it
    const int janela = std::max(1, UFuncoesCaixa::JanelaCartao(db, funcoes::NumeroEstacao()));
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(q, kCartoesFluxoDetalhado, {{QStringLiteral(":pDe"), de.addDays(-janela)}, {QStringLiteral(":pAte"), ate}});
    QHash<QDate, Currency> r;
    while (q.next()) {
        const auto texto = [&](const char* c) { return q.value(QString::fromLatin1(c)).toString().trimmed().toUpper(); };
        const QDate data = q.value(QStringLiteral("data")).toDate();
        const Currency cartao = UFuncoesCaixa::Moeda(q.value(QStringLiteral("cartao")));
        const std::optional<UFuncoesCaixa::ReembolsoCartao> reembolso = UFuncoesCaixa::ReembolsoDoCartao(
            cfg, texto("bandeira"), texto("tipo_cartao"), texto("tipo_cartao_credito"), texto("antecipacao") == u'S', data, cartao);
        const QDate dia = reembolso ? reembolso->dia : data;
        if (dia < de || dia > ate) continue;
        r[dia] += reembolso ? reembolso->liquido : cartao;
    }
    return r;
}


Currency somaListaFluxoDetalhado(const report::VisaoDados& lista)
{
    Currency s;
    for (int i = 0; i < lista.quantidade(); ++i) s += MoedaFinanceiro(lista.valor(i, QStringLiteral("total")));
    return s;
}

// Card money into the deferred entries, the day's movement and the carried balance; the closing
// figures as the footer's parameters.
void calcularDiasFluxoDetalhado(relatorios::Execucao& e, QSqlDatabase db)
{
    if (!e.variante || e.dados.size() < 6) return;
    const report::VisaoDados& lidos = *e.dados[0];
    const std::optional<QDate> de = relatorios::lerData(e.valores.de), ate = relatorios::lerData(e.valores.ate);
    const QHash<QDate, Currency> cartoes = de && ate ? cartoesPorDiaFluxoDetalhado(db, *de, *ate) : QHash<QDate, Currency>();
    const auto coluna = [&](const char* c) { return lidos.indice(QString::fromLatin1(c)); };
    const int iData = coluna("data"), iCartao = coluna("total_cartao_entrada_prazo"), iPrazo = coluna("total_entrada_prazo"),
              iVista = coluna("total_entrada_vista"), iPago = coluna("pago"), iInicial = coluna("saldo_inicial"),
              iMovimento = coluna("movimento_dia"), iFinal = coluna("saldo_final");
    Currency saldo = MoedaFinanceiro(e.dados[4]->quantidade() ? e.dados[4]->valor(0, QStringLiteral("abertura")) : QVariant());
    auto dias = std::make_shared<report::VisaoDados>(lidos.campos());
    for (int i = 0; i < lidos.quantidade(); ++i) {
        QVector<QVariant> linha = lidos.linha(i);
        const Currency cartao = cartoes.value(linha[iData].toDate());
        const Currency prazo = MoedaFinanceiro(linha[iPrazo]) + cartao;
        const Currency movimento = MoedaFinanceiro(linha[iVista]) + prazo - MoedaFinanceiro(linha[iPago]);
        linha[iCartao] = QVariant::fromValue(Decimal::fromCurrency(MoedaFinanceiro(linha[iCartao]) + cartao));
        linha[iPrazo] = QVariant::fromValue(Decimal::fromCurrency(prazo));
        linha[iInicial] = QVariant::fromValue(Decimal::fromCurrency(saldo));
        linha[iMovimento] = QVariant::fromValue(Decimal::fromCurrency(movimento));
        saldo += movimento;
        linha[iFinal] = QVariant::fromValue(Decimal::fromCurrency(saldo));
        dias->adicionar(std::move(linha));
    }
    e.dados[0] = dias;
    const auto dinheiro = [](Currency c) { return report::formatarNumero(Decimal::fromCurrency(c), kMoedaFluxoDetalhado); };
    e.parametros[QStringLiteral("saldo_final")] = dinheiro(dias->quantidade() ? saldo : Currency());
    e.parametros[QStringLiteral("lucro_liquido")] =
        dinheiro(e.dados[5]->quantidade() ? MoedaFinanceiro(e.dados[5]->valor(0, QStringLiteral("lucro"))) : Currency());
    e.parametros[QStringLiteral("suprimentos")] = dinheiro(somaListaFluxoDetalhado(*e.dados[1]));
    e.parametros[QStringLiteral("saidas")] = dinheiro(somaListaFluxoDetalhado(*e.dados[2]));
    e.parametros[QStringLiteral("sangrias")] = dinheiro(somaListaFluxoDetalhado(*e.dados[3]));
}

// One detail list of the day's cash movements grouped by its keys: money less change where
// `dinheiro` says so, the cheque as both kinds.
QString listaFluxoDetalhado(const QString& chaves, const QString& dinheiro, const QString& filtro)
{
    return QStringLiteral(
               "SELECT data, %1, SUM(%2) AS dinheiro, SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, "
               "SUM(COALESCE(cartao, 0)) AS cartao, SUM(COALESCE(ticket, 0)) AS ticket, SUM(COALESCE(outros, 0)) AS outros, "
               "SUM(COALESCE(total, 0)) AS total FROM caimov1 WHERE estornado = 'N' AND data BETWEEN :pDe AND :pAte %3 "
               "GROUP BY data, %1 ORDER BY data, %1")
        .arg(chaves, dinheiro, filtro);
}

}  // namespace

Declaracao FluxoCaixaDetalhado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioFluxoCaixaDetalhado");
    r.caption = QStringLiteral("Relatório Fluxo de Caixa");
    r.depoisConsultar = &calcularDiasFluxoDetalhado;
    VarianteDecl v;
    v.titulo = QStringLiteral("C O N T R O L E   D E   F L U X O   D E   C A I X A");
    v.obs = QStringLiteral("P E R Í O D O   D E   {de}   A T É   {ate}");
    v.papel = report::Papel::a4(true);
    // the day rows: every figure grouped per date over the whole period; the card documents, the
    // movement and the balances are filled after (calcularDiasFluxoDetalhado)
    const QString dias = QStringLiteral(
        "SELECT ano, mes, dia, data, pagar, pago, receber, rec_dinheiro + rec_outros AS recebido, "
        "CAST(0 AS NUMERIC(14,2)) AS saldo_inicial, CAST(0 AS NUMERIC(14,2)) AS movimento_dia, CAST(0 AS NUMERIC(14,2)) AS saldo_final, "
        "cheque_receber AS total_cheque_receber, "
        "ven_dinheiro + sup_dinheiro AS total_dinheiro_entrada_vista, ven_outros + sup_outros AS total_outros_entrada_vista, "
        "sup_cartao AS total_cartao_entrada_vista, sup_cheque AS total_cheque_entrada_vista, "
        "CAST(0 AS NUMERIC(14,2)) AS total_ticket_entrada_vista, "
        "ven_dinheiro + sup_dinheiro + ven_outros + sup_outros + sup_cartao + sup_cheque AS total_entrada_vista, "
        "rec_dinheiro AS total_dinheiro_entrada_prazo, parcelas AS total_cartao_entrada_prazo, "
        "cheque_baixado AS total_cheque_entrada_prazo, rec_outros AS total_outros_entrada_prazo, "
        "CAST(0 AS NUMERIC(14,2)) AS total_ticket_entrada_prazo, "
        "rec_dinheiro + parcelas + cheque_baixado + rec_outros AS total_entrada_prazo, "
        "ven_dinheiro AS total_dinheiro_vendas_vista, ven_cartao AS total_cartao_vendas_vista, ven_cheque AS total_cheque_vendas_vista, "
        "ven_ticket AS total_ticket_vendas_vista, ven_outros AS total_outros_vendas_vista, "
        "ven_dinheiro + ven_ticket + ven_cheque + ven_outros + ven_cartao AS total_vendas_vista, prazo AS total_vendas_prazo, "
        "ven_dinheiro + ven_ticket + ven_cheque + ven_outros + ven_cartao + prazo AS total_vendas, "
        "rec_dinheiro AS total_dinheiro_recebimento, rec_cartao AS total_cartao_recebimento, rec_cheque AS total_cheque_recebimento, "
        "rec_ticket AS total_ticket_recebimento, rec_outros AS total_outros_recebimento, "
        "rec_dinheiro + rec_ticket + rec_cheque + rec_outros + rec_cartao AS total_recebimento "
        "FROM (SELECT CAST(EXTRACT(YEAR FROM d.dia) AS INTEGER) AS ano, CAST(EXTRACT(MONTH FROM d.dia) AS INTEGER) AS mes, "
        "CAST(EXTRACT(DAY FROM d.dia) AS INTEGER) AS dia, d.dia AS data, "
        "COALESCE(pg.valor, 0) AS pagar, COALESCE(fo.valor, 0) AS pago, COALESCE(rc.valor, 0) AS receber, "
        "COALESCE(rm.dinheiro, 0) AS rec_dinheiro, COALESCE(rm.ticket, 0) AS rec_ticket, COALESCE(rm.outros, 0) AS rec_outros, "
        "COALESCE(rm.cheque, 0) AS rec_cheque, COALESCE(rm.cartao, 0) AS rec_cartao, "
        "COALESCE(vv.dinheiro, 0) AS ven_dinheiro, COALESCE(vv.ticket, 0) AS ven_ticket, COALESCE(vv.outros, 0) AS ven_outros, "
        "COALESCE(vv.cheque, 0) AS ven_cheque, COALESCE(vv.cartao, 0) AS ven_cartao, COALESCE(vp.valor, 0) AS prazo, "
        "COALESCE(su.dinheiro, 0) AS sup_dinheiro, COALESCE(su.outros, 0) AS sup_outros, COALESCE(su.cartao, 0) AS sup_cartao, "
        "COALESCE(su.cheque, 0) AS sup_cheque, COALESCE(pa.valor, 0) AS parcelas, COALESCE(cb.valor, 0) AS cheque_baixado, "
        "COALESCE(ca.valor, 0) AS cheque_receber "
        "FROM (SELECT CAST(g AS DATE) AS dia FROM generate_series(CAST(:pDe AS DATE), CAST(:pAte AS DATE), INTERVAL '1 day') g) d "
        "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM receber WHERE recebido = 'N' "
        "AND vencimento BETWEEN :pDe AND :pAte GROUP BY vencimento) rc ON rc.dia = d.dia "
        "LEFT JOIN (SELECT data AS dia, SUM(COALESCE(dinheiro, 0) - COALESCE(troco, 0)) AS dinheiro, SUM(COALESCE(ticket, 0)) AS ticket, "
        "SUM(COALESCE(outros, 0)) AS outros, SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, "
        "SUM(COALESCE(cartao, 0)) AS cartao FROM caimov1 WHERE operacao = 'R' AND estornado = 'N' "
        "AND data BETWEEN :pDe AND :pAte GROUP BY data) rm ON rm.dia = d.dia "
        "LEFT JOIN (SELECT emissao AS dia, SUM(COALESCE(dinheiro, 0) - COALESCE(troco, 0)) AS dinheiro, SUM(COALESCE(ticket, 0)) AS ticket, "
        "SUM(COALESCE(outros, 0)) AS outros, SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, "
        "SUM(COALESCE(cartao, 0)) AS cartao FROM vendas1 WHERE tipo = 'V' AND lancado = 'S' "
        "AND emissao BETWEEN :pDe AND :pAte GROUP BY emissao) vv ON vv.dia = d.dia "
        "LEFT JOIN (SELECT emissao AS dia, SUM(total) AS valor FROM vendas1 WHERE tipo = 'P' AND lancado = 'S' "
        "AND emissao BETWEEN :pDe AND :pAte GROUP BY emissao) vp ON vp.dia = d.dia "
        "LEFT JOIN (SELECT data AS dia, SUM(COALESCE(dinheiro, 0)) AS dinheiro, SUM(COALESCE(cartao, 0)) AS cartao, "
        "SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, SUM(COALESCE(outros, 0)) AS outros "
        "FROM caimov1 WHERE operacao = 'U' AND estornado = 'N' AND data BETWEEN :pDe AND :pAte GROUP BY data) su ON su.dia = d.dia "
        // card instalments on their own due date, each (document, value) once
        "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM ("
        "SELECT DISTINCT 'V' AS origem, v4.numero AS chave, v4.vencimento, v4.valor FROM vendas4 v4 JOIN vendas1 v1 ON v1.numero = v4.numero "
        "WHERE v1.lancado = 'S' AND v1.antecipacao = 'N' AND v4.vencimento BETWEEN :pDe AND :pAte "
        "UNION SELECT DISTINCT 'M', c4.lancamento, c4.vencimento, c4.valor FROM caimov4 c4 JOIN caimov1 c1 ON c1.lancamento = c4.lancamento "
        "WHERE c1.antecipacao = 'N' AND c1.estornado = 'N' AND c4.vencimento BETWEEN :pDe AND :pAte) p GROUP BY vencimento) pa "
        "ON pa.dia = d.dia "
        "LEFT JOIN (SELECT dia, SUM(valor) AS valor FROM ("
        "SELECT v5.data_baixa AS dia, v5.valor FROM vendas5 v5 JOIN vendas1 v1 ON v1.numero = v5.numero "
        "WHERE v1.lancado = 'S' AND v5.baixa = 'S' AND v5.data_baixa BETWEEN :pDe AND :pAte "
        "UNION ALL SELECT c5.data_baixa, c5.valor FROM caimov5 c5 JOIN caimov1 c1 ON c1.lancamento = c5.lancamento "
        "WHERE c1.estornado = 'N' AND c5.baixa = 'S' AND c5.data_baixa BETWEEN :pDe AND :pAte) b GROUP BY dia) cb ON cb.dia = d.dia "
        "LEFT JOIN (SELECT dia, SUM(valor) AS valor FROM ("
        "SELECT v5.vencimento AS dia, v5.valor FROM vendas5 v5 JOIN vendas1 v1 ON v1.numero = v5.numero "
        "WHERE v1.lancado = 'S' AND v5.baixa = 'N' AND v5.vencimento BETWEEN :pDe AND :pAte "
        "UNION ALL SELECT c5.vencimento, c5.valor FROM caimov5 c5 JOIN caimov1 c1 ON c1.lancamento = c5.lancamento "
        "WHERE c1.estornado = 'N' AND c5.baixa = 'N' AND c5.vencimento BETWEEN :pDe AND :pAte) a GROUP BY dia) ca ON ca.dia = d.dia "
        "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM pagar WHERE pago = 'N' "
        "AND vencimento BETWEEN :pDe AND :pAte GROUP BY vencimento) pg ON pg.dia = d.dia "
        "LEFT JOIN (SELECT data AS dia, SUM(COALESCE(total, 0)) AS valor FROM caimov1 WHERE operacao = 'G' AND estornado = 'N' "
        "AND codigo_fornecedor > 0 AND codigo_despesa > 0 AND data BETWEEN :pDe AND :pAte GROUP BY data) fo ON fo.dia = d.dia) f "
        "ORDER BY data");
    const QString menosTroco = QStringLiteral("COALESCE(dinheiro, 0) - COALESCE(troco, 0)");
    v.consultas = {
        ConsultaDecl{QStringLiteral("dias"), dias},
        ConsultaDecl{QStringLiteral("suprimentos"),
                     listaFluxoDetalhado(QStringLiteral("codigo_receita, nome_receita, historico"), QStringLiteral("COALESCE(dinheiro, 0)"),
                                         QStringLiteral("AND operacao = 'U'"))},
        ConsultaDecl{QStringLiteral("saidas"),
                     listaFluxoDetalhado(QStringLiteral("codigo_fornecedor, nome_fornecedor, codigo_despesa, nome_despesa, historico"),
                                         menosTroco, QStringLiteral("AND operacao = 'G' AND codigo_fornecedor > 0 AND codigo_despesa > 0"))},
        ConsultaDecl{QStringLiteral("sangrias"),
                     listaFluxoDetalhado(QStringLiteral("codigo_despesa, nome_despesa, historico"), menosTroco,
                                         QStringLiteral("AND operacao = 'G' AND codigo_despesa > 0 "
                                                        "AND (codigo_fornecedor = 0 OR codigo_fornecedor IS NULL)"))},
        // the opening amount of the period's first register day
        ConsultaDecl{QStringLiteral("abertura"),
                     QStringLiteral("SELECT COALESCE(SUM(abertura_total), 0) AS abertura FROM caixa "
                                    "WHERE data = (SELECT MIN(data) FROM caixa WHERE data BETWEEN :pDe AND :pAte)")},
        // the profit of the posted sales that have items
        ConsultaDecl{QStringLiteral("lucro"),
                     QStringLiteral("SELECT COALESCE(SUM(v.total - i.custo), 0) AS lucro FROM vendas1 v "
                                    "JOIN (SELECT numero, SUM(COALESCE(custo_un, 0) * COALESCE(qtd, 0)) AS custo FROM vendas2 GROUP BY numero) i "
                                    "ON i.numero = v.numero WHERE v.lancado = 'S' AND v.emissao BETWEEN :pDe AND :pAte")}};
    const auto dinheiro = [&](const char* titulo, const char* campo, bool soma) {
        ColunaRelatorio c(QString::fromUtf8(titulo), QString::fromLatin1(campo), 20, Alinhamento::Direita, kMoedaFluxoDetalhado, soma);
        c.mascaraTotal = kMoedaFluxoDetalhado;
        return c;
    };
    v.colunas = {ColunaRelatorio(QStringLiteral("ANO"), QStringLiteral("ano"), 11, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("MÊS"), QStringLiteral("mes"), 9, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("DIA"), QStringLiteral("dia"), 9, Alinhamento::Direita),
                 dinheiro("SALDO INICIAL", "saldo_inicial", false),
                 dinheiro("MOVIMENTO DO DIA", "movimento_dia", true),
                 dinheiro("TOTAL Á PAGAR", "pagar", true),
                 dinheiro("TOTAL PAGO", "pago", true),
                 dinheiro("TOTAL Á RECEBER", "receber", true),
                 dinheiro("TOTAL RECEBIDO", "recebido", true),
                 dinheiro("SALDO FINAL", "saldo_final", false),
                 dinheiro("ENTRADAS À VISTA", "total_entrada_vista", true),
                 dinheiro("ENTRADAS À PRAZO", "total_entrada_prazo", true),
                 dinheiro("TOTAL VENDAS", "total_vendas", true),
                 dinheiro("TOTAL RECEBIMENTO", "total_recebimento", true)};
    v.legendaTotais = QStringLiteral("T O T A L I Z A D O R  G E R A L");
    v.linhasRodape = {{QStringLiteral("SALDO FINAL"), QStringLiteral("saldo_final")},
                      {QStringLiteral("LUCRO LIQUIDO"), QStringLiteral("lucro_liquido")},
                      {QStringLiteral("SUPRIMENTOS"), QStringLiteral("suprimentos")},
                      {QStringLiteral("SAIDAS FORNECEDORES"), QStringLiteral("saidas")},
                      {QStringLiteral("SANGRIAS"), QStringLiteral("sangrias")}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
