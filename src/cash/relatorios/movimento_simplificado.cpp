// The cash movement reports of the running station: the simplified one (the totals block of the
// period, one statement) and the receipts one (its receipts with the receivables they settled, and
// the same block). Both add the card and pre-dated cheque money that reaches the bank in the
// period: the station's card rows valued by the settlement routine, the period's instalments and
// cheques due (each by its own row), less what the period's withdrawals paid out by card or cheque.
#include "cash/relatorios/declaracoes_caixa.h"
#include "cash/relatorios/liquidacao_cartao.h"

#include "platform/report/mascara.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::LinhaResumo;
using relatorios::VarianteDecl;

namespace relatorios_caixa {

namespace {

// Two decimals and thousands separators; the text parameters and the money columns of the receipts
// list share this mask, so both print amounts alike.
const QString kMascaraMovimento = QStringLiteral("#,##0.00");

// A sum over the station's valid movements of the period (m), openings (a) or received sales (b).
QString soma(const char* conjunto, const char* coluna, const char* condicao = "true")
{
    // The result is a bracketed scalar subselect, so callers can chain several with + and -. The
    // inner COALESCE turns a null column into 0 and the outer one covers a set with no rows;
    // without them one null would make the whole expression null. soma("b", "troco") gives (SELECT
    // COALESCE(SUM(COALESCE(troco, 0)), 0) FROM b WHERE true). The three pieces go in as raw SQL
    // text, so pass only names and conditions written in the code.
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(%2, 0)), 0) FROM %1 WHERE %3)")
        .arg(QLatin1String(conjunto), QLatin1String(coluna), QLatin1String(condicao));
}

// Builds one SELECT from a list of scalar subselects over the sets m, a and b. As the outer SELECT
// has no FROM, it yields exactly one row, even for a period without movements. The caller must
// bind :pDe, :pAte and :wE; the column aliases are the names that the summary lines and
// parametrosCai look up.
QString totaisMovimento()
{
    // IS DISTINCT FROM also keeps movements whose operacao is null; a plain <> would drop them
    // from the sums.
    const char* naoSangria = "operacao IS DISTINCT FROM 'G'";
    QStringList c;
    c << soma("m", "total") + QLatin1Char('+') + soma("m", "total", "operacao = 'U'") + QLatin1Char('+') + soma("a", "abertura_total") +
             QLatin1Char('-') + soma("m", "total", "operacao = 'G'") + QStringLiteral(" AS total");
    c << soma("m", "juro_recebimento", naoSangria) + QStringLiteral(" AS juros");
    c << soma("m", "total", "operacao = 'U'") + QStringLiteral(" AS suprimento");
    c << soma("m", "total", "operacao = 'G'") + QStringLiteral(" AS sangria");
    // Cash in hand: sales, other movements and opening, less the change given and the cash
    // withdrawn. The brackets make the minus apply to all three deductions. With sales 500,
    // movements 100, opening 50, change 20 and 5, and withdrawals 200, it gives 650 - 225 = 425.
    c << soma("b", "dinheiro") + QLatin1Char('+') + soma("m", "dinheiro", naoSangria) + QLatin1Char('+') + soma("a", "abertura_dinheiro") +
             QStringLiteral(" - (") + soma("b", "troco") + QLatin1Char('+') + soma("m", "troco", naoSangria) + QLatin1Char('+') +
             soma("m", "dinheiro", "operacao = 'G'") + QStringLiteral(") AS dinheiro");
    // These three follow the cash formula without the change. The opening column is the same name
    // with abertura_ in front, so a name added here needs such a column in caixa too.
    for (const char* x : {"cheque_bom", "ticket", "outros"})
        c << soma("b", x) + QLatin1Char('+') + soma("m", x, naoSangria) + QLatin1Char('+') +
                 soma("a", QByteArray("abertura_").append(x).constData()) + QLatin1Char('-') + soma("m", x, "operacao = 'G'") +
                 QStringLiteral(" AS ") + QLatin1String(x);
    // Card and pre-dated cheque take just the 'U' movements here; parametrosCai adds what
    // dinheiroCai works out for the rest. Summing sales here as well would count the same money
    // twice.
    for (const char* x : {"cartao", "cheque_pre"}) c << soma("m", x, "operacao = 'U'") + QStringLiteral(" AS ") + QLatin1String(x);
    // Change and discount are plain sums of sales and movements other than withdrawals; caixa has
    // no part in them.
    for (const char* x : {"troco", "desconto"})
        c << soma("b", x) + QLatin1Char('+') + soma("m", x, naoSangria) + QStringLiteral(" AS ") + QLatin1String(x);
    // The three sets share the station and the period, with both end dates included. Reversed
    // movements stay out of m, and b holds just posted 'V' sales that have a received row in
    // receber. Every soma above relies on the aliases m, a and b.
    return QStringLiteral("WITH m AS (SELECT * FROM caimov1 WHERE data BETWEEN :pDe AND :pAte AND estacao = :wE AND estornado = 'N'), "
                          "a AS (SELECT * FROM caixa WHERE data BETWEEN :pDe AND :pAte AND estacao = :wE), b AS (SELECT v.* FROM "
                          "vendas1 v JOIN receber r ON v.numero = r.documento AND r.recebido = 'S' WHERE v.emissao BETWEEN :pDe AND "
                          ":pAte AND v.lancado = 'S' AND v.estacao = :wE AND v.tipo = 'V') SELECT ") +
           c.join(QStringLiteral(", "));
}

// Wraps a single-value SELECT so that a sum over no rows becomes 0 instead of null. The cast hands
// the amount over as its decimal digits, so it does not depend on how the driver converts
// numerics. The given SQL must return one column and at most one row.
Currency somaSQL(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    return UFuncoesCaixa::Moeda(funcoes::ValorSQL(QStringLiteral("SELECT CAST(COALESCE((%1), 0) AS TEXT)").arg(sql), p, db));
}

// What reaches the bank in the period from the station's card operations and pre-dated cheques,
// and what its withdrawals paid out by card and cheque.
struct DinheiroCai {
    // Withdrawals are kept apart from the incoming amounts because the reports print both figures:
    // the amount before withdrawals and the net one.
    Currency cartao, cheque, cartaoSangria, chequeSangria;
};

// The defaults are what the simplified report uses; the receipts report sets all three.
struct OpcoesCai {
    VarianteLiquidacao variante = VarianteLiquidacao::Simples;
    bool somenteAvista = false;    // only single-payment card rows are settled (the instalments count when due)
    bool parcelasMovimentos = false;  // the cash movements' own instalments and cheques count too
};

// Adds up card money from two sources, rows valued by LiquidacaoCartao and instalments by due
// date, while cheques come by due date alone. Withdrawals are returned beside these sums, not
// subtracted; parametrosCai does that.
DinheiroCai dinheiroCai(QSqlDatabase db, int estacao, const QDate& de, const QDate& ate, const OpcoesCai& o)
{
    // Read once for the station and used twice: for the look-back below and for each settled row.
    const auto cfg = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_cartao"), db, estacao);
    // A card operation may be paid in the period from as far back as the longest payment term.
    int volta = 0;
    // Takes the largest of the six terms, never below 0. With terms of 30, 30, 35, 1, 2 and 1 days
    // volta is 35, so a period from 1 March of a common year reads card rows from 25 January. A
    // new payment term in the settlement must be listed here too, or its older operations would
    // not be read.
    for (const char* c : {"master_credito_reembolso", "visa_credito_reembolso", "outro_credito_reembolso",
                          "visa_debito_dias_reembolso", "master_debito_dias_reembolso", "outro_debito_dias_reembolso"})
        volta = std::max(volta, cfg.Inteiro(QLatin1String(c), 0));
    // This widened range only picks candidate card rows. The due-date sums further down use the
    // real period instead.
    const funcoes::Parametros p{{QStringLiteral(":pDe"), de.addDays(-volta)}, {QStringLiteral(":pAte"), ate}, {QStringLiteral(":wE"), estacao}};
    // A null or empty type counts as single payment. The condition is appended to both the sales
    // and the movements query, so both tables need the column under this name.
    const QString avista = o.somenteAvista ? QStringLiteral(" AND COALESCE(tipo_cartao_credito, '') IN ('V', '')") : QString();
    DinheiroCai r;
    // Both SELECTs must keep the same column order, since the loop reads by position; only the
    // sixth column differs, emissao for sales and data for movements. The flag tells the
    // settlement which table the row came from.
    for (const auto& [venda, sql] :
         {std::pair{true, QStringLiteral("SELECT tipo_cartao, tipo_cartao_credito, bandeira, descricao_cartao, antecipacao, emissao, "
                                         "cartao FROM vendas1 WHERE tipo = 'V' AND cartao > 0 AND emissao BETWEEN :pDe AND :pAte AND "
                                         "estacao = :wE AND lancado = 'S'")},
          std::pair{false, QStringLiteral("SELECT tipo_cartao, tipo_cartao_credito, bandeira, descricao_cartao, antecipacao, data, "
                                          "cartao FROM caimov1 WHERE cartao > 0 AND data BETWEEN :pDe AND :pAte AND estacao = :wE AND "
                                          "estornado = 'N'") +
                               (o.somenteAvista ? QStringLiteral(" AND operacao = 'R'") : QString())}}) {
        QSqlQuery q(db);
        // Must be set before the query runs: it makes numeric amounts arrive as text rather than
        // as doubles, which could lose digits.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, sql + avista, p);
        while (q.next()) {
            // Positional initialisation, so the order here must follow both LinhaCartao's fields
            // and the SELECT columns. The trim lets a padded 'S' still count as advanced; null or
            // anything else gives false.
            const LinhaCartao l{venda,
                                q.value(0).toString(),
                                q.value(1).toString(),
                                q.value(2).toString(),
                                q.value(3).toString(),
                                q.value(4).toString().trimmed() == QLatin1String("S"),
                                q.value(5).toDate(),
                                UFuncoesCaixa::Moeda(q.value(6))};
            // The row may date from before the period because of the widened range, so the real de
            // and ate are passed and the settlement decides how much of it belongs there.
            r.cartao = r.cartao + LiquidacaoCartao(cfg, l, de, ate, o.variante).valor;
        }
    }
    // No look-back here: the due date itself is compared with the period, however old the sale is.
    const funcoes::Parametros periodo{{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}, {QStringLiteral(":wE"), estacao}};
    // The period's instalments and cheques due, each by its own row (an advanced sale's instalments
    // were paid at once, when the settlement counts advanced rows).
    const QString naoAntecipado = o.variante == VarianteLiquidacao::Completa ? QStringLiteral(" AND x.antecipacao IS DISTINCT FROM 'S'")
                                                                              : QString();
    // A sale split into three instalments of 100 due on 10 January, 10 February and 10 March adds
    // 100 to a February report. The join to vendas1 supplies the station and the posted state,
    // which are tested on the sale and not on the instalment.
    r.cartao = r.cartao + somaSQL(db,
                                  QStringLiteral("SELECT SUM(p.valor) FROM vendas1 x JOIN vendas4 p ON p.numero = x.numero WHERE "
                                                 "x.lancado = 'S' AND p.vencimento BETWEEN :pDe AND :pAte AND x.estacao = :wE") +
                                      naoAntecipado,
                                  periodo);
    // Cheques take no condition on advanced rows in either variant; that one concerns card
    // instalments.
    r.cheque = somaSQL(db,
                       QStringLiteral("SELECT SUM(p.valor) FROM vendas1 x JOIN vendas5 p ON p.numero = x.numero WHERE x.lancado = 'S' "
                                      "AND p.vencimento BETWEEN :pDe AND :pAte AND x.estacao = :wE"),
                       periodo);
    // The same two sums for cash movements, linked by lancamento and tested for reversal instead
    // of posting. The movement keeps the alias x, so naoAntecipado fits this query unchanged.
    if (o.parcelasMovimentos) {
        r.cartao = r.cartao + somaSQL(db,
                                      QStringLiteral("SELECT SUM(p.valor) FROM caimov1 x JOIN caimov4 p ON p.lancamento = x.lancamento "
                                                     "WHERE x.estornado = 'N' AND p.vencimento BETWEEN :pDe AND :pAte AND x.estacao = "
                                                     ":wE") + naoAntecipado,
                                      periodo);
        r.cheque = r.cheque + somaSQL(db,
                                      QStringLiteral("SELECT SUM(p.valor) FROM caimov1 x JOIN caimov5 p ON p.lancamento = x.lancamento "
                                                     "WHERE x.estornado = 'N' AND p.vencimento BETWEEN :pDe AND :pAte AND x.estacao = "
                                                     ":wE"),
                                      periodo);
    }
    // Withdrawals count on the day of the movement, not on a due date. The %1 takes the column, so
    // card and cheque share one set of conditions.
    const QString sangrias = QStringLiteral("SELECT SUM(%1) FROM caimov1 WHERE operacao = 'G' AND data BETWEEN :pDe AND :pAte AND "
                                            "estacao = :wE AND estornado = 'N'");
    r.cartaoSangria = somaSQL(db, sangrias.arg(QStringLiteral("cartao")), periodo);
    r.chequeSangria = somaSQL(db, sangrias.arg(QStringLiteral("cheque_pre")), periodo);
    return r;
}

// Parameters leave as formatted text, so do all arithmetic on Currency values before calling this.
QString textoMovimento(Currency c) { return report::formatarNumero(Decimal::fromCurrency(c), kMascaraMovimento); }

// The totals block's parameters from the totals row (statement `indice` of the run).
void parametrosCai(relatorios::Execucao& e, int indice, const DinheiroCai& c)
{
    // Reads one column of the first totals row. A missing statement, a null result or an empty one
    // gives zero, so the block still prints; the tests must stay in this order, as each one guards
    // the next.
    auto campo = [&](const char* nome) {
        if (int(e.dados.size()) <= indice || !e.dados[size_t(indice)] || e.dados[size_t(indice)]->quantidade() == 0) return Currency();
        const QVariant v = e.dados[size_t(indice)]->valor(0, QLatin1String(nome));
        // The exact type test matters because canConvert can also accept other types; just a real
        // Decimal takes the direct path, and the rest goes through Moeda.
        return v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toCurrency() : UFuncoesCaixa::Moeda(v);
    };
    // Net card money: with 1000 reaching the bank, 150 withdrawn and 50 from 'U' movements,
    // pCartao is 900. Cheques follow the same rule.
    const Currency pCartao = c.cartao - c.cartaoSangria + campo("cartao");
    const Currency pCheque = c.cheque - c.chequeSangria + campo("cheque_pre");
    // Change and withdrawals are already taken off inside these six amounts, so they are printed
    // on their own lines but not subtracted again.
    const Currency total = campo("dinheiro") + campo("cheque_bom") + campo("ticket") + campo("outros") + pCartao + pCheque;
    e.parametros[QStringLiteral("pCARTAO")] = textoMovimento(pCartao);
    e.parametros[QStringLiteral("pCHEQUE")] = textoMovimento(pCheque);
    // The _CAI pair holds the amounts before withdrawals and 'U' movements, unlike pCARTAO and
    // pCHEQUE.
    e.parametros[QStringLiteral("pCARTAO_CAI")] = textoMovimento(c.cartao);
    e.parametros[QStringLiteral("pCHEQUE_CAI")] = textoMovimento(c.cheque);
    e.parametros[QStringLiteral("pTOTAL")] = textoMovimento(total);
    // Each name is both a column of the totals row and, after t_, a parameter key used by the
    // receipts footer. A name missing from the SELECT or misspelt here would break that link.
    for (const char* n : {"dinheiro", "cheque_bom", "ticket", "troco", "desconto", "outros", "juros", "sangria", "suprimento"})
        e.parametros[QStringLiteral("t_") + QLatin1String(n)] = textoMovimento(campo(n));
}

struct PeriodoEstacao {
    int estacao;
    QDate de, ate;
};

// A date that cannot be read becomes a null QDate instead of stopping the report. The station
// comes from the same estacao field that both declarations tie to :wE, so the SQL block and the
// card sums cover one station.
PeriodoEstacao periodoEstacao(const relatorios::Execucao& e)
{
    return {relatorios::parametrosNFE()->campo(QStringLiteral("estacao")).toInt(),
            relatorios::lerData(e.valores.de).value_or(QDate()), relatorios::lerData(e.valores.ate).value_or(QDate())};
}

// Needs the totals row already in e.dados, hence its place in depoisConsultar. Index 0 is the
// position of totais, the simplified report's sole statement.
void cartoesECheques(relatorios::Execucao& e, QSqlDatabase db)
{
    const PeriodoEstacao p = periodoEstacao(e);
    parametrosCai(e, 0, dinheiroCai(db, p.estacao, p.de, p.ate, OpcoesCai{}));
}

// Here totais is the second statement, after recebimentos, so the index is 1. Changing the order
// of v.consultas means changing this number.
void cartoesEChequesRecebidos(relatorios::Execucao& e, QSqlDatabase db)
{
    const PeriodoEstacao p = periodoEstacao(e);
    // The values go by field order: variante, somenteAvista, parcelasMovimentos. Together they
    // settle only single-payment card rows, leave out advanced instalments and add the instalments
    // and cheques of the cash movements.
    parametrosCai(e, 1, dinheiroCai(db, p.estacao, p.de, p.ate, OpcoesCai{VarianteLiquidacao::Completa, true, true}));
}

// The "Param." prefix points the line at a parameter instead of a totals column, so the name must
// match a key that parametrosCai sets. The legend is decoded as UTF-8 because it may hold accents;
// the parameter name is plain ASCII.
LinhaResumo parametroResumo(const char* legenda, const char* parametro)
{
    return LinhaResumo{QString::fromUtf8(legenda), QStringLiteral("Param.") + QLatin1String(parametro), QString()};
}

}  // namespace

Declaracao MovimentoCaixaSimplificado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMovimentoCaixa");
    r.caption = QStringLiteral("Relatório De Movimento De Caixa");
    r.parametrosEmitente = {{QStringLiteral(":wE"), QStringLiteral("estacao")}};
    // The parameters named in the lines below exist only once this step has run.
    r.depoisConsultar = &cartoesECheques;
    VarianteDecl v;
    v.papel = report::Papel::a4(false);
    v.consultas = {ConsultaDecl{QStringLiteral("totais"), totaisMovimento()}};
    // Plain lines name a column of the totals row, while parametroResumo lines name a computed
    // parameter. Card, pre-dated cheque and the grand total need the second form, since the SQL
    // row alone lacks the settled amounts.
    v.linhas = {LinhaResumo{QStringLiteral("Total Juros..................."), QStringLiteral("juros")},
                LinhaResumo{QStringLiteral("Total Desconto............."), QStringLiteral("desconto")},
                LinhaResumo{QStringLiteral("Sangria........................."), QStringLiteral("sangria")},
                LinhaResumo{QStringLiteral("Suprimento..................."), QStringLiteral("suprimento")},
                parametroResumo("Total Cartão Cai............", "pCARTAO_CAI"),
                parametroResumo("Total Cheque Pre Cai....", "pCHEQUE_CAI"),
                LinhaResumo{QStringLiteral("Total Dinheiro............."), QStringLiteral("dinheiro")},
                LinhaResumo{QStringLiteral("Total Cheque Bom......"), QStringLiteral("cheque_bom")},
                parametroResumo("Total Cheque Pre........", "pCHEQUE"),
                parametroResumo("Total Cartão.................", "pCARTAO"),
                LinhaResumo{QStringLiteral("Total PIX......................"), QStringLiteral("ticket")},
                LinhaResumo{QStringLiteral("Total Outros................."), QStringLiteral("outros")},
                LinhaResumo{QStringLiteral("Total Troco..................."), QStringLiteral("troco")},
                parametroResumo("TOTAL..............", "pTOTAL")};
    r.variantes = {v};
    return r;
}

Declaracao MovimentoCaixaRecebidos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMovimentoCaixaRecebidos");
    r.caption = QStringLiteral("Relatório De Movimento De Caixa(Recebidos)");
    r.parametrosEmitente = {{QStringLiteral(":wE"), QStringLiteral("estacao")}};
    // The footer's values all come from this step, which reads the totals row from the second
    // statement.
    r.depoisConsultar = &cartoesEChequesRecebidos;
    VarianteDecl v;
    v.papel = report::Papel::a4(false);
    // One line per receivable a receipt settled, under the receipt's heading (a receipt that settled
    // none keeps its heading); the totals block under the list.
    v.consultas = {
        ConsultaDecl{QStringLiteral("recebimentos"),
                     QStringLiteral(
                         "SELECT c1.lancamento, c1.data, c1.total, c1.desconto, c1.nome_usuario, 'Lanç. ' || c1.lancamento || ' - ' || "
                         "to_char(c1.data, 'DD/MM/YYYY') || ' - ' || COALESCE(c1.codigo_cliente::text, '') || ' / ' || "
                         "COALESCE(c1.nome_cliente, '') || ' - Total ' || to_char(COALESCE(c1.total, 0), 'FM999G999G990D00') || "
                         "' - Desc. ' || to_char(COALESCE(c1.desconto, 0), 'FM999G999G990D00') || ' - ' || concat_ws(', ', CASE "
                         "WHEN c1.dinheiro > 0 THEN 'DINHEIRO' END, CASE WHEN c1.cheque_bom > 0 THEN 'CHEQUE BOM' END, CASE WHEN "
                         "c1.cheque_pre > 0 THEN 'CHEQUE PRÉ' END, CASE WHEN c1.cartao > 0 THEN 'CARTÃO' END, CASE WHEN c1.ticket "
                         "> 0 THEN 'PIX' END, CASE WHEN c1.outros > 0 THEN 'OUTROS' END) || ' - Usuario: ' || "
                         "COALESCE(c1.nome_usuario, '') AS recebimento, c2.documento, c2.valor, r.tmp_juros, CAST(CASE c2.abc WHEN "
                         "'*' THEN 'PARCIAL' ELSE c2.abc END AS VARCHAR(30)) AS abc, r.vencimento, r.dias_atraso, c2.lanc_receber "
                         "FROM caimov1 c1 LEFT JOIN caimov2 c2 ON c2.lancamento = c1.lancamento LEFT JOIN receber r ON "
                         "r.lancamento = c2.lanc_receber WHERE c1.estacao = :wE AND c1.data BETWEEN :pDe AND :pAte AND "
                         "c1.estornado = 'N' AND c1.operacao = 'R' ORDER BY c1.lancamento, c1.data, c2.documento, c2.abc")},
        ConsultaDecl{QStringLiteral("totais"), totaisMovimento()}};
    // The field names are the aliases of the recebimentos query. Its left joins leave these cells
    // null for a receipt that settled nothing, and tmp_juros, vencimento and dias_atraso come from
    // receber.
    v.colunas = {relatorios::ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 24, report::Alinhamento::Direita),
                 relatorios::ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 26, report::Alinhamento::Direita,
                                             kMascaraMovimento, true),
                 relatorios::ColunaRelatorio(QStringLiteral("Juros"), QStringLiteral("tmp_juros"), 24, report::Alinhamento::Direita,
                                             kMascaraMovimento),
                 relatorios::ColunaRelatorio(QStringLiteral("ABC"), QStringLiteral("abc"), 22),
                 relatorios::ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 26),
                 relatorios::ColunaRelatorio(QStringLiteral("Dias Atraso"), QStringLiteral("dias_atraso"), 22, report::Alinhamento::Direita),
                 relatorios::ColunaRelatorio(QStringLiteral("Lanc. Receber"), QStringLiteral("lanc_receber"), 26,
                                             report::Alinhamento::Direita)};
    // The heading is built in the SQL and starts with the receipt's lancamento, so two receipts
    // with the same client and total still get separate groups. The query sorts by lancamento
    // first, which keeps the lines of a receipt together.
    v.campoGrupo = QStringLiteral("recebimento");
    v.legendaTotais = QStringLiteral("RECEBIMENTOS");
    // These are bare parameter keys, without the "Param." prefix. The list itself comes from the
    // first statement, so the footer reads the totals through the t_ copies instead of by column.
    v.linhasRodape = {{QStringLiteral("Total Dinheiro............."), QStringLiteral("t_dinheiro")},
                      {QStringLiteral("Total Cheque Bom......"), QStringLiteral("t_cheque_bom")},
                      {QStringLiteral("Total Cheque Pre........"), QStringLiteral("pCHEQUE")},
                      {QStringLiteral("Total Cartão................."), QStringLiteral("pCARTAO")},
                      {QStringLiteral("Total PIX......................"), QStringLiteral("t_ticket")},
                      {QStringLiteral("Total Troco..................."), QStringLiteral("t_troco")},
                      {QStringLiteral("Total Desconto............."), QStringLiteral("t_desconto")},
                      {QStringLiteral("Total Outros.................."), QStringLiteral("t_outros")},
                      {QStringLiteral("Total Juros............."), QStringLiteral("t_juros")},
                      {QStringLiteral("Sangria........................."), QStringLiteral("t_sangria")},
                      {QStringLiteral("Suprimento..................."), QStringLiteral("t_suprimento")},
                      {QStringLiteral("Total Cartão Cai............"), QStringLiteral("pCARTAO_CAI")},
                      {QStringLiteral("Total Cheque Pre Cai...."), QStringLiteral("pCHEQUE_CAI")},
                      {QStringLiteral("TOTAL.............."), QStringLiteral("pTOTAL")}};
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_caixa
