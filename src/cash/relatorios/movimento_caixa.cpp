// The cash movement reports: the simplified one (the running station's totals block of the period,
// one statement), the receipts one (its receipts with the receivables they settled, and the same
// block) and the simple one by station and shift (seven lists in one statement and the closing
// block). They add the card and pre-dated cheque money that reaches the bank in the
// period: the station's card rows valued by the settlement routine, the period's instalments and
// cheques due (each by its own row), less what the period's withdrawals paid out by card or cheque.
#include "cash/relatorios/declaracoes_caixa.h"
#include "cash/relatorios/liquidacao_cartao.h"

#include "platform/report/mascara.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <limits>
#include <map>
#include <set>
#include <optional>

using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::LinhaResumo;
using relatorios::VarianteDecl;

namespace relatorios_caixa {

// Builds a scalar subquery giving the part of a sale's returned items that no refund paid out, to
// be taken off the sale's total. The argument is the alias of a sales row in the enclosing
// statement, whose numero ties the items to the sale. The result is zero, not NULL, when nothing
// was returned, so the callers can subtract it directly.
QString DevolvidoNoTotal(const QString& venda)
{
    // An item's own total_abatido wins when it is filled; when it is NULL, the valid 'D' movements
    // pointing at the item's pk are summed in its place. An item of 100 with total_abatido NULL
    // and one refund of 30 gives 70. Items whose return was itself reversed are left out.
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(d.valor_total, 0) - COALESCE(d.total_abatido, (SELECT "
                          "COALESCE(SUM(m.total), 0) FROM caimov1 m WHERE m.operacao = 'D' AND m.estornado = 'N' AND "
                          "m.numero_venda_produto = d.pk))), 0) FROM vendas2 d WHERE d.numero = %1.numero AND d.devolvido "
                          "= 'S' AND COALESCE(d.estornado, 'N') <> 'S')")
        .arg(venda);
}

namespace {

// One mask serves the money columns and the texts of the closing block, so a figure reads the same
// in both places.
const QString kMascaraMovimento = QStringLiteral("#,##0.00");

// A sum over the station's valid movements of the period (m), openings (a) or received sales (b).
QString soma(const char* conjunto, const char* coluna, const char* condicao = "true")
{
    // Two COALESCE are needed: the inner one turns a row's NULL into zero, the outer one covers a
    // set with no rows, where SUM gives NULL. The callers chain these sums with plus and minus, so
    // a single NULL would blank the whole column.
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(%2, 0)), 0) FROM %1 WHERE %3)")
        .arg(QLatin1String(conjunto), QLatin1String(coluna), QLatin1String(condicao));
}

// The totals row of the station's register movement: m the valid movements, a the openings, b the
// received cash sales; the cash refunded by returns goes out with the withdrawals. The simple report
// by station and shift also takes refunds apart, the openings' card and cheques, the store credit and
// the credit sales.
QString colunasTotais(bool simples)
{
    // IS DISTINCT FROM also keeps movements whose operacao is NULL, whereas the NOT IN condition
    // below drops them, since a comparison with NULL is not true. Swapping one form for the other
    // changes which rows count.
    const char* naoSangria = "operacao IS DISTINCT FROM 'G'";
    // Refunds pay out what the refund split gave back (cash and cheques): the money is taken off with
    // the withdrawals.
    const char* entra = "operacao NOT IN ('G', 'D')";
    // The exact counterpart of the condition above: a movement with an operacao is added by one or
    // taken off by the other, and never both within the same column.
    const char* sai = "operacao IN ('G', 'D')";
    // One means of payment as the register holds it: received sales, plus incoming movements, plus
    // the opening, less what went out. With sales of 500, incoming 200, an opening of 50 and 120
    // out, the column gives 630. The openings' column name is made by prefixing abertura_, so a
    // name passed here needs a matching column in caixa.
    auto tresPartes = [&](const char* x) {
        return soma("b", x) + QLatin1Char('+') + soma("m", x, entra) + QLatin1Char('+') +
               soma("a", QByteArray("abertura_").append(x).constData()) + QLatin1Char('-') + soma("m", x, sai) +
               QStringLiteral(" AS ") + QLatin1String(x);
    };
    QStringList c;
    c << soma("m", "total") + QLatin1Char('+') + soma("m", "total", "operacao = 'U'") + QLatin1Char('+') + soma("a", "abertura_total") +
             QLatin1Char('-') + soma("m", "total", "operacao = 'G'") + QStringLiteral(" AS total");
    // Interest comes from the movements alone, with nothing added from sales or openings.
    c << soma("m", "juro_recebimento", naoSangria) + QStringLiteral(" AS juros");
    // Supplies and withdrawals are also given as plain sums of their own, because the closing
    // block prints them on separate lines beside the means of payment.
    c << soma("m", "total", "operacao = 'U'") + QStringLiteral(" AS suprimento");
    c << soma("m", "total", "operacao = 'G'") + QStringLiteral(" AS sangria");
    // Cash differs from the other means because change leaves the drawer: the change of sales and
    // movements is subtracted together with the outgoing cash. Sales cash of 100 with 20 of
    // change, incoming 50 with 5 of change, an opening of 30 and 40 taken out give 180 - 65 = 115.
    // The parentheses keep all three deductions negative.
    c << soma("b", "dinheiro") + QLatin1Char('+') + soma("m", "dinheiro", entra) + QLatin1Char('+') + soma("a", "abertura_dinheiro") +
             QStringLiteral(" - (") + soma("b", "troco") + QLatin1Char('+') + soma("m", "troco", naoSangria) + QLatin1Char('+') +
             soma("m", "dinheiro", sai) + QStringLiteral(") AS dinheiro");
    for (const char* x : {"cheque_bom", "ticket", "outros"}) c << tresPartes(x);
    // Here card and pre-dated cheques get the full register formula, because the simple report
    // prints them as the register's own figures, t_cartao and t_cheque_pre, beside the separate
    // bank figures.
    if (simples) {
        for (const char* x : {"cartao", "cheque_pre"}) c << tresPartes(x);
        c << soma("m", "total", "operacao = 'D'") + QStringLiteral(" AS devolucao");
        // Store credit is split by where it was used or created: b gives the sales' side, m the
        // receipts' side. fechamentoSimples later adds the pairs into t_credito_gerado and
        // t_credito_utilizado, so these aliases must stay in step with the names it reads.
        c << soma("b", "vale_compra") + QStringLiteral(" AS venda_credito_utilizado");
        c << soma("m", "credito_compra", naoSangria) + QStringLiteral(" AS recb_credito_utilizado");
        c << soma("b", "credito_compra_gerado") + QStringLiteral(" AS venda_credito_compra_gerado");
        c << soma("m", "credito_compra_gerado", naoSangria) + QStringLiteral(" AS recb_credito_gerado");
        c << soma("a", "abertura_total") + QStringLiteral(" AS abertura");
        // Credit sales are not in b, which takes only tipo 'V', so they are summed straight from
        // vendas1, net of returns. The marks in braces name a filter of the report and the alias
        // prefix for its columns; this branch needs both the station and the shift filter, which
        // MovimentoCaixaSimples declares.
        c << QStringLiteral("(SELECT COALESCE(SUM(COALESCE(v.total, 0) - ") + DevolvidoNoTotal(QStringLiteral("v")) +
                 QStringLiteral("), 0) FROM vendas1 v WHERE v.emissao BETWEEN :pDe AND :pAte AND v.tipo = 'P' AND v.lancado = "
                                "'S' {caixa|v.} {turno|v.}) AS valorprazo");
    } else {
        // Only the supplies' card and cheques are taken here, since parametrosCai adds these two
        // columns to the money reaching the bank. Using the full formula would count the sales'
        // cards on top of their settled value.
        for (const char* x : {"cartao", "cheque_pre"}) c << soma("m", x, "operacao = 'U'") + QStringLiteral(" AS ") + QLatin1String(x);
    }
    // Change and discount are added from sales and movements without regard to sign: the change
    // shown here is informative, and its deduction from the cash is already done in the dinheiro
    // column.
    for (const char* x : {"troco", "desconto"})
        c << soma("b", x) + QLatin1Char('+') + soma("m", x, naoSangria) + QStringLiteral(" AS ") + QLatin1String(x);
    // The result is a bare column list, so the caller must supply a WITH clause defining m, a and
    // b and end its text with SELECT. The select has no FROM of its own, so it yields exactly one
    // row even when the three sets are empty.
    return c.join(QStringLiteral(", "));
}

// The running station's totals of the period.
QString totaisMovimento()
{
    // The three sets are tied to :wE, which the reports using this statement bind through
    // parametrosEmitente. A sale enters b through a received row in receber, so a posted cash sale
    // not yet received adds nothing to the totals.
    return QStringLiteral("WITH m AS (SELECT * FROM caimov1 WHERE data BETWEEN :pDe AND :pAte AND estacao = :wE AND estornado = 'N'), "
                          "a AS (SELECT * FROM caixa WHERE data BETWEEN :pDe AND :pAte AND estacao = :wE), b AS (SELECT v.* FROM "
                          "vendas1 v JOIN receber r ON v.numero = r.documento AND r.recebido = 'S' WHERE v.emissao BETWEEN :pDe AND "
                          ":pAte AND v.lancado = 'S' AND v.estacao = :wE AND v.tipo = 'V') SELECT ") +
           colunasTotais(false);
}

// The station chosen (every one when not), the openings of the period.
QString totaisEstacoes()
{
    // The same three sets as the fixed-station statement, with the station left to the caixa
    // filter. There is no shift mark, as the detailed report that uses it declares no shift
    // filter.
    return QStringLiteral("WITH m AS (SELECT * FROM caimov1 c WHERE c.data BETWEEN :pDe AND :pAte AND c.estornado = 'N' {caixa|c.}), "
                          "a AS (SELECT * FROM caixa c WHERE c.data BETWEEN :pDe AND :pAte {caixa|c.}), b AS (SELECT v.* FROM vendas1 "
                          "v JOIN receber r ON v.numero = r.documento AND r.recebido = 'S' WHERE v.emissao BETWEEN :pDe AND :pAte AND "
                          "v.lancado = 'S' AND v.tipo = 'V' {caixa|v.}) SELECT ") +
           colunasTotais(false);
}

// The station and shift chosen (every one when not); the openings of the start date.
QString totaisSimples()
{
    // The opening is read at :pDe alone, while movements and sales span the whole period. With an
    // opening of 100 on each of five days, the block starts from 100 and not from 500, as the
    // later openings would repeat money already counted.
    return QStringLiteral("WITH m AS (SELECT * FROM caimov1 c WHERE c.data BETWEEN :pDe AND :pAte AND c.estornado = 'N' {caixa|c.} "
                          "{turno|c.}), a AS (SELECT * FROM caixa c WHERE c.data = :pDe {caixa|c.} {turno|c.}), b AS (SELECT v.* FROM "
                          "vendas1 v JOIN receber r ON v.numero = r.documento AND r.recebido = 'S' WHERE v.emissao BETWEEN :pDe AND "
                          ":pAte AND v.lancado = 'S' AND v.tipo = 'V' {caixa|v.} {turno|v.}) SELECT ") +
           colunasTotais(true);
}

// Runs a statement that gives a single value and returns it as Currency. The outer COALESCE turns
// an empty sum into zero, and the cast to text lets the amount reach Moeda by its decimal digits
// instead of through a binary floating value. The statement goes inside parentheses, so it must
// return one column and at most one row.
Currency somaSQL(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    return UFuncoesCaixa::Moeda(funcoes::ValorSQL(QStringLiteral("SELECT CAST(COALESCE((%1), 0) AS TEXT)").arg(sql), p, db));
}

// What reaches the bank in the period from the station's card operations and pre-dated cheques,
// and what its withdrawals paid out by card and cheque.
struct DinheiroCai {
    // Withdrawals are kept apart from the amounts reaching the bank because parametrosCai prints
    // both views: the gross amount as pCARTAO_CAI and pCHEQUE_CAI, and the net one as pCARTAO and
    // pCHEQUE.
    Currency cartao, cheque, cartaoSangria, chequeSangria;
};

// Choices that separate the reports sharing dinheiroCai. The defaults serve the simplified and the
// simple report; the detailed and the receipts reports switch all three. Those callers fill the
// struct by position, so reordering the two flags would swap their meaning without a compile
// error.
struct OpcoesCai {
    VarianteLiquidacao variante = VarianteLiquidacao::Simples;
    // When set, the movements read for settlement are also limited to receipts (operacao 'R'), so
    // supplies and withdrawals paid by card stay out.
    bool somenteAvista = false;    // only single-payment card rows are settled (the instalments count when due)
    // Covers rows of caimov4 and caimov5, the receipts' counterpart of the sales' vendas4 and
    // vendas5.
    bool parcelasMovimentos = false;  // the cash movements' own instalments and cheques count too
};

// Which registers: one station (or every one) and one shift (or every one).
struct FiltroCaixas {
    // An empty value means no restriction, which is different from station or shift zero.
    std::optional<int> estacao, turno;
    QString condicao(const char* alias) const
    {
        // The text begins with AND, so it can only be appended to a statement that already has a
        // WHERE condition. For station 3 and no shift, alias x gives " AND x.estacao = :wE"; with
        // neither set it is empty.
        QString c;
        if (estacao) c += QStringLiteral(" AND %1.estacao = :wE").arg(QLatin1String(alias));
        if (turno) c += QStringLiteral(" AND %1.turno = :wT").arg(QLatin1String(alias));
        return c;
    }
    funcoes::Parametros parametros(const QDate& de, const QDate& ate) const
    {
        // Binds :wE and :wT under the same tests that condicao uses to write them, so placeholders
        // and values always match. Both must come from the same filter object, and a new
        // restriction has to be added in both methods.
        funcoes::Parametros p{{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}};
        if (estacao) p.emplace_back(QStringLiteral(":wE"), *estacao);
        if (turno) p.emplace_back(QStringLiteral(":wT"), *turno);
        return p;
    }
};

DinheiroCai dinheiroCai(QSqlDatabase db, const FiltroCaixas& f, const QDate& de, const QDate& ate, const OpcoesCai& o)
{
    // The card settings are asked for by a range of stations. Station 3 asks from 3 to 3; without
    // a station the range spans every int, so the settings of all stations are considered.
    const auto cfg = ParametrosCartaoDasEstacoes(db, f.estacao.value_or(std::numeric_limits<int>::min()),
                                                 f.estacao.value_or(std::numeric_limits<int>::max()));
    // A card operation may be paid in the period from as far back as the longest payment term.
    int volta = 0;
    // The longest term over the credit and debit settings decides how far back to read. If the
    // longest is 30 days, a period starting on 31 March reads operations from 1 March on. Starting
    // at zero keeps the window from ever beginning after the period does.
    for (const char* c : {"master_credito_reembolso", "visa_credito_reembolso", "outro_credito_reembolso",
                          "visa_debito_dias_reembolso", "master_debito_dias_reembolso", "outro_debito_dias_reembolso"})
        volta = std::max(volta, cfg.Inteiro(QLatin1String(c), 0));
    // In these parameters :pDe is the moved-back date, not the start of the period. They serve the
    // card rows alone; the sums further down use the real period.
    const funcoes::Parametros p = f.parametros(de.addDays(-volta), ate);
    // COALESCE lets a NULL tipo_cartao_credito pass like a blank one, so operations with no credit
    // type are still settled.
    const QString avista = o.somenteAvista ? QStringLiteral(" AND COALESCE(x.tipo_cartao_credito, '') IN ('V', '')") : QString();
    DinheiroCai r;
    // Sales and cash movements go through one loop, so both statements must list their columns in
    // the same order: the row is read by position, and the date is emissao in one and data in the
    // other. The flag records which table the row came from and is handed on to the settlement.
    for (const auto& [venda, sql] :
         {std::pair{true, QStringLiteral("SELECT x.tipo_cartao, x.tipo_cartao_credito, x.bandeira, x.descricao_cartao, x.antecipacao, "
                                         "x.emissao, x.cartao FROM vendas1 x WHERE x.tipo = 'V' AND x.cartao > 0 AND x.emissao BETWEEN "
                                         ":pDe AND :pAte AND x.lancado = 'S'")},
          std::pair{false, QStringLiteral("SELECT x.tipo_cartao, x.tipo_cartao_credito, x.bandeira, x.descricao_cartao, x.antecipacao, "
                                          "x.data, x.cartao FROM caimov1 x WHERE x.cartao > 0 AND x.data BETWEEN :pDe AND :pAte AND "
                                          "x.estornado = 'N'") +
                               (o.somenteAvista ? QStringLiteral(" AND x.operacao = 'R'") : QString())}}) {
        QSqlQuery q(db);
        // The policy has to be set before the statement runs, as Qt applies it from the next
        // execution. It makes the driver hand over numeric values as text, so card amounts do not
        // pass through a double.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, sql + avista + f.condicao("x"), p);
        while (q.next()) {
            // The fields follow the order of the select list, 0 to 6. The advance flag is trimmed
            // before the comparison, so a padded 'S' still counts as advanced.
            const LinhaCartao l{venda,
                                q.value(0).toString(),
                                q.value(1).toString(),
                                q.value(2).toString(),
                                q.value(3).toString(),
                                q.value(4).toString().trimmed() == QLatin1String("S"),
                                q.value(5).toDate(),
                                UFuncoesCaixa::Moeda(q.value(6))};
            // The settlement gets the real period, not the widened one. The look-back only gathers
            // candidates; how much of each one counts is decided here.
            r.cartao = r.cartao + LiquidacaoCartao(cfg, l, de, ate, o.variante).valor;
        }
    }
    // From here on the period is the real one, because due dates are compared directly and need no
    // look-back.
    const funcoes::Parametros periodo = f.parametros(de, ate);
    const QString onde = f.condicao("x");
    // The period's instalments and cheques due, each by its own row (an advanced sale's instalments
    // were paid at once, when the settlement counts advanced rows).
    const QString naoAntecipado = o.variante == VarianteLiquidacao::Completa ? QStringLiteral(" AND x.antecipacao IS DISTINCT FROM 'S'")
                                                                              : QString();
    // The join to the sale brings in the station, the shift and the posted state, but the sale's
    // date is not tested. A sale of 300 made in January in three instalments of 100 adds 100 to a
    // period holding one due date, however old the sale is. The instalments are added to the
    // settled rows already in r.cartao.
    r.cartao = r.cartao + somaSQL(db,
                                  QStringLiteral("SELECT SUM(p.valor) FROM vendas1 x JOIN vendas4 p ON p.numero = x.numero WHERE "
                                                 "x.lancado = 'S' AND p.vencimento BETWEEN :pDe AND :pAte") +
                                      onde + naoAntecipado,
                                  periodo);
    // Pre-dated cheques count by the due date of each cheque. The advance condition is not
    // applied, since it concerns the card part of a sale.
    r.cheque = somaSQL(db,
                       QStringLiteral("SELECT SUM(p.valor) FROM vendas1 x JOIN vendas5 p ON p.numero = x.numero WHERE x.lancado = 'S' "
                                      "AND p.vencimento BETWEEN :pDe AND :pAte") +
                           onde,
                       periodo);
    // Receipts keep their instalments and cheques by lancamento instead of by sale number. Here
    // estornado = 'N' plays the part that lancado = 'S' plays for sales, so a reversed receipt
    // brings nothing.
    if (o.parcelasMovimentos) {
        r.cartao = r.cartao + somaSQL(db,
                                      QStringLiteral("SELECT SUM(p.valor) FROM caimov1 x JOIN caimov4 p ON p.lancamento = x.lancamento "
                                                     "WHERE x.estornado = 'N' AND p.vencimento BETWEEN :pDe AND :pAte") +
                                          onde + naoAntecipado,
                                      periodo);
        r.cheque = r.cheque + somaSQL(db,
                                      QStringLiteral("SELECT SUM(p.valor) FROM caimov1 x JOIN caimov5 p ON p.lancamento = x.lancamento "
                                                     "WHERE x.estornado = 'N' AND p.vencimento BETWEEN :pDe AND :pAte") +
                                          onde,
                                      periodo);
    }
    // A template whose only open mark is the column name: the filter text is already filled in, so
    // the same string can be completed once for card and once for cheques. Withdrawals count by
    // the date of the movement, not by any due date.
    const QString sangrias = QStringLiteral("SELECT SUM(x.%1) FROM caimov1 x WHERE x.operacao = 'G' AND x.data BETWEEN :pDe AND :pAte "
                                            "AND x.estornado = 'N'") +
                             onde;
    r.cartaoSangria = somaSQL(db, sangrias.arg(QStringLiteral("cartao")), periodo);
    r.chequeSangria = somaSQL(db, sangrias.arg(QStringLiteral("cheque_pre")), periodo);
    return r;
}

// Goes through Decimal so that the mask is applied to an exact decimal amount.
QString textoMovimento(Currency c) { return report::formatarNumero(Decimal::fromCurrency(c), kMascaraMovimento); }

Currency dinheiroDaLinha(const report::VisaoDados& d, int linha, const QString& campo)
{
    // A cell may hold a Decimal or another kind of value. canConvert alone would also accept types
    // that merely convert to Decimal, so the type is compared as well; whatever is not exactly a
    // Decimal goes through Moeda.
    const QVariant v = d.valor(linha, campo);
    return v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toCurrency() : UFuncoesCaixa::Moeda(v);
}

// The totals block's parameters from the totals row (statement `indice` of the run).
void parametrosCai(relatorios::Execucao& e, int indice, const DinheiroCai& c)
{
    auto campo = [&](const char* nome) {
        // A missing statement, a null view or a view with no rows all read as zero, so the block
        // is still filled with figures instead of leaving parameters unset. The index is checked
        // before the pointer, and the pointer before the row count; that order must be kept.
        if (int(e.dados.size()) <= indice || !e.dados[size_t(indice)] || e.dados[size_t(indice)]->quantidade() == 0) return Currency();
        return dinheiroDaLinha(*e.dados[size_t(indice)], 0, QLatin1String(nome));
    };
    // Net card money: what reaches the bank, less card withdrawals, plus the row's cartao column.
    // With 500 reaching the bank, 80 withdrawn and 20 of supplies, a row built by
    // colunasTotais(false) gives 440. The cheques follow the same rule.
    const Currency pCartao = c.cartao - c.cartaoSangria + campo("cartao");
    const Currency pCheque = c.cheque - c.chequeSangria + campo("cheque_pre");
    // The total takes the two net bank amounts, not the row's cartao and cheque_pre, which are
    // already inside them; adding the columns too would count them twice. Change is not subtracted
    // here because the dinheiro column already excludes it.
    const Currency total = campo("dinheiro") + campo("cheque_bom") + campo("ticket") + campo("outros") + pCartao + pCheque;
    e.parametros[QStringLiteral("pCARTAO")] = textoMovimento(pCartao);
    e.parametros[QStringLiteral("pCHEQUE")] = textoMovimento(pCheque);
    e.parametros[QStringLiteral("pCARTAO_CAI")] = textoMovimento(c.cartao);
    e.parametros[QStringLiteral("pCHEQUE_CAI")] = textoMovimento(c.cheque);
    e.parametros[QStringLiteral("pTOTAL")] = textoMovimento(total);
    // Copies the columns as texts under a t_ prefix, which is how the footers refer to them. The
    // names from devolucao on exist only in the row built by colunasTotais(true), and only the
    // simple report's footer prints them.
    for (const char* n : {"dinheiro", "cheque_bom", "cheque_pre", "cartao", "ticket", "troco", "desconto", "outros", "juros", "sangria",
                          "suprimento", "devolucao", "abertura", "valorprazo", "venda_credito_utilizado", "recb_credito_utilizado",
                          "venda_credito_compra_gerado", "recb_credito_gerado"})
        e.parametros[QStringLiteral("t_") + QLatin1String(n)] = textoMovimento(campo(n));
}

struct PeriodoEstacao {
    int estacao;
    QDate de, ate;
};

PeriodoEstacao periodoEstacao(const relatorios::Execucao& e)
{
    // The station is the running one, from the emitter's parameters, and the dates come from the
    // text the user entered. A date that cannot be read becomes a null QDate instead of raising an
    // error here.
    return {relatorios::parametrosNFE()->campo(QStringLiteral("estacao")).toInt(),
            relatorios::lerData(e.valores.de).value_or(QDate()), relatorios::lerData(e.valores.ate).value_or(QDate())};
}

// The simple movement report's closing block: the lists' own sums beside the totals row.
void fechamentoSimples(relatorios::Execucao& e, QSqlDatabase db)
{
    // Only the dates of this result are used in this report: the station comes from the report's
    // own filter, so the running station does not restrict the closing block.
    const PeriodoEstacao p = periodoEstacao(e);
    auto inteiro = [&](const char* filtro) {
        bool ok = false;
        // A blank or non-numeric entry fails the conversion and gives an empty value, which
        // FiltroCaixas treats as every station or shift. Without the ok flag such an entry would
        // read as station zero.
        const int n = e.valores.valores.value(QLatin1String(filtro)).trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    const FiltroCaixas f{inteiro("caixa"), inteiro("turno")};
    // The totals are statement 1, after the lists. This call has to come before the assignments
    // below, because it also writes pTOTAL, which this report then replaces with its own sum.
    parametrosCai(e, 1, dinheiroCai(db, f, p.de, p.ate, OpcoesCai{}));
    Currency vista, recebido;
    const auto& linhas = *e.dados.front();
    for (int i = 0; i < linhas.quantidade(); ++i) {
        // The two sums are taken from the listed rows themselves, by section number, so the footer
        // agrees with the printed sections: 1 holds the cash sales and 2 the receipts. Renumbering
        // the sections in the statement means changing these tests too.
        const int secao = linhas.valor(i, QStringLiteral("ordem")).toInt();
        if (secao == 1) vista = vista + dinheiroDaLinha(linhas, i, QStringLiteral("total"));
        if (secao == 2) recebido = recebido + dinheiroDaLinha(linhas, i, QStringLiteral("total"));
    }
    auto total = [&](const char* nome) {
        // The same guard as in parametrosCai: with no totals row, each figure is zero.
        return e.dados.size() > 1 && e.dados[1]->quantidade() ? dinheiroDaLinha(*e.dados[1], 0, QLatin1String(nome)) : Currency();
    };
    e.parametros[QStringLiteral("pEstacao")] = f.estacao ? QString::number(*f.estacao) : QStringLiteral("TODOS");
    e.parametros[QStringLiteral("t_vista")] = textoMovimento(vista);
    e.parametros[QStringLiteral("t_recebido")] = textoMovimento(recebido);
    // Sales are already net of the part of returns that was not refunded, and the refunds come off
    // here. For an item of 100 returned with a refund of 30 and total_abatido NULL, the sales sum
    // loses 70 and this line the other 30, so the return weighs 100 in all when both fall in the
    // period.
    e.parametros[QStringLiteral("t_movimentacao")] = textoMovimento(recebido + vista - total("devolucao"));
    // Replaces the total left by parametrosCai. This report's closing figure is cash, cheques in
    // hand and others; PIX, card and pre-dated cheques are printed on their own lines and are not
    // part of it. With 400, 150 and 50 the closing is 600.
    e.parametros[QStringLiteral("pTOTAL")] = textoMovimento(total("dinheiro") + total("cheque_bom") + total("outros"));
    e.parametros[QStringLiteral("t_credito_gerado")] = textoMovimento(total("venda_credito_compra_gerado") + total("recb_credito_gerado"));
    e.parametros[QStringLiteral("t_credito_utilizado")] = textoMovimento(total("venda_credito_utilizado") + total("recb_credito_utilizado"));
}

void cartoesECheques(relatorios::Execucao& e, QSqlDatabase db)
{
    const PeriodoEstacao p = periodoEstacao(e);
    // The simplified report has a single statement, so its totals row is at index 0. The station
    // is always the running one and the shift is left open, matching the sets in totaisMovimento.
    parametrosCai(e, 0, dinheiroCai(db, FiltroCaixas{p.estacao, std::nullopt}, p.de, p.ate, OpcoesCai{}));
}

void cartoesEChequesRecebidos(relatorios::Execucao& e, QSqlDatabase db)
{
    const PeriodoEstacao p = periodoEstacao(e);
    // The totals row is at index 1 here, behind the list of receipts. Instalments count when due,
    // on sales and receipts alike, so only single-payment card rows are left to the settlement.
    parametrosCai(e, 1, dinheiroCai(db, FiltroCaixas{p.estacao, std::nullopt}, p.de, p.ate,
                                    OpcoesCai{VarianteLiquidacao::Completa, true, true}));
}

LinhaResumo parametroResumo(const char* legenda, const char* parametro)
{
    // The Param. prefix marks a value taken from the run's parameters instead of a column of the
    // totals row. The name after it must be one that parametrosCai writes. The legend is decoded
    // as UTF-8 because of its accents.
    return LinhaResumo{QString::fromUtf8(legenda), QStringLiteral("Param.") + QLatin1String(parametro), QString()};
}

}  // namespace

Declaracao MovimentoCaixaSimplificado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMovimentoCaixa");
    r.caption = QStringLiteral("Relatório De Movimento De Caixa");
    // Supplies :wE, which totaisMovimento uses in all three of its sets, from the emitter's
    // estacao; the user is not asked for it.
    r.parametrosEmitente = {{QStringLiteral(":wE"), QStringLiteral("estacao")}};
    // Runs after the statement and writes the parameters that the summary lines below read, so
    // those lines have no values without it.
    r.depoisConsultar = &cartoesECheques;
    VarianteDecl v;
    v.papel = report::Papel::a4(false);
    v.consultas = {ConsultaDecl{QStringLiteral("totais"), totaisMovimento()}};
    // Two sources are mixed in printing order: plain names are columns of the totals row, while
    // the Param. lines come from the hook. Card and cheques use parameters because the row holds
    // only their supplies. The ticket column is printed as PIX here and in the other reports.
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

Declaracao MovimentoCaixaSimples()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMovimentoCaixa3");
    r.caption = QStringLiteral("Relatório De Movimento De Caixa Simples");
    // Each filter's text carries %1 for the alias prefix, since the same restriction is applied to
    // tables under different aliases (c. for movements and openings, v. for sales). The marks in
    // the statements refer to the filters by the names caixa and turno.
    r.filtros = {relatorios::filtroInteiro(QStringLiteral("caixa"), QStringLiteral("Caixa"), QStringLiteral(" AND %1estacao = :wEst "),
                                           QStringLiteral(":wEst")),
                 relatorios::filtroInteiro(QStringLiteral("turno"), QStringLiteral("Turno"), QStringLiteral(" AND %1turno = :wTurno "),
                                           QStringLiteral(":wTurno"))};
    r.depoisConsultar = &fechamentoSimples;
    // These columns must keep the order of the first select of the union, from total to troco,
    // because a UNION matches columns by position and takes their names from the first select. A
    // swap would put amounts under the wrong headings without any error.
    const QString comuns = QStringLiteral("c.total, c.desconto, c.juros, c.dinheiro, c.cheque_bom, c.cheque_pre, c.cartao, c.ticket, "
                                          "c.outros, c.troco");
    // Ends with AND, so each use must add a condition after it. Neither the reversal state nor the
    // operation is tested here, because the reversed rows form a section of their own.
    const QString movimentos = QStringLiteral(" FROM caimov1 c WHERE c.data BETWEEN :pDe AND :pAte {caixa|c.} {turno|c.} AND ");
    // Produces one section of the union. The first arg call fills %1 with the number; the second
    // fills the other three marks in one pass. The code and name columns vary because a movement
    // may refer to a client, a supplier, a revenue or an expense. The closing NULL stands in the
    // operacao column, which only the reversed section fills.
    auto lista = [&](int ordem, const char* secao, const char* codigo, const char* nome, const char* condicao) {
        return QStringLiteral(" UNION ALL SELECT %1, '%2', c.lancamento, c.data, c.%3, CAST(c.%4 AS VARCHAR(100)), "
                              "CAST(c.historico AS VARCHAR(200)), ")
                   .arg(ordem)
                   .arg(QString::fromUtf8(secao), QLatin1String(codigo), QLatin1String(nome)) +
               comuns + QStringLiteral(", NULL") + movimentos + QLatin1String(condicao);
    };
    VarianteDecl v;
    v.papel = report::Papel::a4(true);
    // The seven lists in one, by section; each section's sums are its totaliser.
    v.consultas = {
        ConsultaDecl{
            QStringLiteral("listas"),
            QStringLiteral("SELECT x.* FROM (SELECT 1 AS ordem, 'VENDAS' AS secao, v.numero AS lanc, v.emissao, v.codigo_cliente AS "
                           "codigo, CAST(v.nome_cliente AS VARCHAR(100)) AS nome, CAST('VENDA Á VISTA ' || COALESCE(NULLIF("
                           "v.descricao_outros, 'Outros'), '') AS VARCHAR(200)) AS historico, COALESCE(v.total, 0) - ") +
                DevolvidoNoTotal(QStringLiteral("v")) +
                QStringLiteral(" AS total, v.desconto, NULL::numeric AS juros, v.dinheiro, v.cheque_bom, v.cheque_pre, v.cartao, "
                               "v.ticket, v.outros, v.troco, NULL::varchar AS operacao FROM vendas1 v WHERE v.emissao BETWEEN "
                               ":pDe AND :pAte AND v.tipo = 'V' AND v.lancado = 'S' {caixa|v.} {turno|v.}") +
                lista(2, "RECEBIMENTOS", "codigo_cliente", "nome_cliente", "c.estornado = 'N' AND c.operacao = 'R'") +
                lista(3, "PAGAMENTOS", "codigo_fornecedor", "nome_fornecedor",
                      "c.estornado = 'N' AND c.operacao = 'G' AND c.codigo_fornecedor > 0") +
                lista(4, "SUPRIMENTOS", "codigo_receita", "nome_receita", "c.estornado = 'N' AND c.operacao = 'U'") +
                lista(5, "SANGRIAS", "codigo_despesa", "nome_despesa",
                      "c.estornado = 'N' AND c.operacao = 'G' AND c.lanc_pagar IS NULL AND c.lancamento_pagamento IS NULL") +
                lista(6, "DEVOLUÇÕES", "codigo_cliente", "nome_cliente", "c.estornado = 'N' AND c.operacao = 'D'") +
                QStringLiteral(" UNION ALL SELECT 7, 'ESTORNADOS', c.lancamento, c.data, CASE WHEN c.codigo_cliente > 0 THEN "
                               "c.codigo_cliente WHEN c.codigo_fornecedor > 0 THEN c.codigo_fornecedor WHEN c.codigo_despesa > 0 THEN "
                               "c.codigo_despesa WHEN c.codigo_receita > 0 THEN c.codigo_receita END, CAST(CASE WHEN "
                               "c.codigo_cliente > 0 THEN c.nome_cliente WHEN c.codigo_fornecedor > 0 THEN c.nome_fornecedor WHEN "
                               "c.codigo_despesa > 0 THEN c.nome_despesa WHEN c.codigo_receita > 0 THEN c.nome_receita END AS "
                               "VARCHAR(100)), CAST(c.historico AS VARCHAR(200)), ") +
                comuns +
                QStringLiteral(", CAST(CASE c.operacao WHEN 'R' THEN 'RECEBIMENTO' WHEN 'U' THEN 'SUPRIMENTO' WHEN 'G' THEN 'SANGRIA' "
                               "WHEN 'D' THEN 'DEVOLUÇÃO' END AS VARCHAR(15))") +
                movimentos + QStringLiteral("c.estornado = 'S') x ORDER BY x.ordem, x.emissao, x.lanc")},
        ConsultaDecl{QStringLiteral("totais"), totaisSimples()}};
    // The identifying columns are the same for every section, so codigo and nome hold a client, a
    // supplier, an expense or a revenue depending on the section a row is in.
    v.colunas = {relatorios::ColunaRelatorio(QStringLiteral("Lanç."), QStringLiteral("lanc"), 14, report::Alinhamento::Direita),
                 relatorios::ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 18),
                 relatorios::ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 14, report::Alinhamento::Direita),
                 relatorios::ColunaRelatorio(QStringLiteral("Nome"), QStringLiteral("nome"), 38),
                 relatorios::ColunaRelatorio(QStringLiteral("Histórico"), QStringLiteral("historico"), 34)};
    // The loop gives the nine money columns one width, alignment and mask, so they line up on the
    // landscape page. The list also fetches juros, but it has no column here and is printed in the
    // footer only.
    for (const auto& [legenda, campo] : {std::pair{"Total", "total"}, std::pair{"Desconto", "desconto"}, std::pair{"Dinheiro", "dinheiro"},
                                         std::pair{"Cheque Bom", "cheque_bom"}, std::pair{"Cheque Pré", "cheque_pre"},
                                         std::pair{"Cartão", "cartao"}, std::pair{"PIX", "ticket"}, std::pair{"Outros", "outros"},
                                         std::pair{"Troco", "troco"}})
        v.colunas.push_back(relatorios::ColunaRelatorio(QString::fromUtf8(legenda), QLatin1String(campo), 16,
                                                        report::Alinhamento::Direita, kMascaraMovimento, true));
    // Grouping relies on the ORDER BY starting with ordem: the rows of a section have to be next
    // to each other, and the number keeps the sections in their intended order instead of an
    // alphabetical one.
    v.campoGrupo = QStringLiteral("secao");
    v.legendaTotais = QStringLiteral("Geral");
    // The names are keys of the run's parameters, written by parametrosCai and fechamentoSimples;
    // a renamed key has to be changed here as well. The register's own card and cheque figures
    // come first, and the amounts reaching the bank are printed apart from them.
    v.linhasRodape = {{QStringLiteral("CAIXA "), QStringLiteral("pEstacao")},
                      {QStringLiteral("Abertura"), QStringLiteral("t_abertura")},
                      {QStringLiteral("Suprimento"), QStringLiteral("t_suprimento")},
                      {QStringLiteral("Sangria"), QStringLiteral("t_sangria")},
                      {QStringLiteral("Devolução"), QStringLiteral("t_devolucao")},
                      {QStringLiteral("Recebimento Conta"), QStringLiteral("t_recebido")},
                      {QStringLiteral("Venda A Prazo"), QStringLiteral("t_valorprazo")},
                      {QStringLiteral("Venda A Vista"), QStringLiteral("t_vista")},
                      {QStringLiteral("Desconto"), QStringLiteral("t_desconto")},
                      {QStringLiteral("Juros"), QStringLiteral("t_juros")},
                      {QStringLiteral("Total Movimentação"), QStringLiteral("t_movimentacao")},
                      {QStringLiteral("Fechamento"), QStringLiteral("pTOTAL")},
                      {QStringLiteral("Dinheiro"), QStringLiteral("t_dinheiro")},
                      {QStringLiteral("Cheque Bom"), QStringLiteral("t_cheque_bom")},
                      {QStringLiteral("Cheque Pré"), QStringLiteral("t_cheque_pre")},
                      {QStringLiteral("Cartão"), QStringLiteral("t_cartao")},
                      {QStringLiteral("PIX"), QStringLiteral("t_ticket")},
                      {QStringLiteral("Outros"), QStringLiteral("t_outros")},
                      {QStringLiteral("Troco"), QStringLiteral("t_troco")},
                      {QStringLiteral("A CAIR BANCO - Cheque Pré"), QStringLiteral("pCHEQUE_CAI")},
                      {QStringLiteral("A CAIR BANCO - Cartão"), QStringLiteral("pCARTAO_CAI")},
                      {QStringLiteral("Venda Crédito Gerado"), QStringLiteral("t_venda_credito_compra_gerado")},
                      {QStringLiteral("Venda Crédito Utilizado"), QStringLiteral("t_venda_credito_utilizado")},
                      {QStringLiteral("Rec. Crédito Gerado"), QStringLiteral("t_recb_credito_gerado")},
                      {QStringLiteral("Rec. Crédito Utilizado"), QStringLiteral("t_recb_credito_utilizado")},
                      {QStringLiteral("Total Crédito Gerado"), QStringLiteral("t_credito_gerado")},
                      {QStringLiteral("Total Crédito Utilizado"), QStringLiteral("t_credito_utilizado")}};
    r.variantes = {v};
    return r;
}

namespace {

// A posting's card instalments or pre-dated cheques due in the period, by origin ('V' sale number,
// 'R' movement number): values, and the postings that have instalments at all.
struct Vencimentos {
    // The origin is part of the key because sale 15 and movement 15 are different postings whose
    // numbers may coincide. The value is a list, since one posting can have several instalments or
    // cheques due in the same period.
    std::map<std::pair<QChar, int>, std::vector<Currency>> parcelas, cheques;
    // Needed beside parcelas to tell a card paid at once from one split into instalments none of
    // which is due now. Without it the latter would be settled as a single payment and its full
    // amount could enter the line.
    std::set<std::pair<QChar, int>> parceladas;
};

// Reads all due rows up front in three statements, so the detail loop only looks keys up and runs
// no query per line. Stations are not filtered here: a key that belongs to no listed line is
// simply never looked up.
Vencimentos vencimentos(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    Vencimentos r;
    const funcoes::Parametros p{{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}};
    // Each statement must return origin letter, number and value in that order. The origin is a
    // literal in the SQL, so taking its first character is always possible; the callback decides
    // which container receives the row.
    auto ler = [&](const QString& sql, auto&& guardar) {
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, sql, p);
        while (q.next()) guardar(std::pair{q.value(0).toString().at(0), q.value(1).toInt()}, UFuncoesCaixa::Moeda(q.value(2)));
    };
    // Sales and receipts are joined by UNION ALL, not UNION: two instalments of the same posting
    // with equal values are two separate amounts, and removing duplicates would lose one.
    ler(QStringLiteral("SELECT 'V', numero, valor FROM vendas4 WHERE vencimento BETWEEN :pDe AND :pAte UNION ALL SELECT 'R', "
                       "lancamento, valor FROM caimov4 WHERE vencimento BETWEEN :pDe AND :pAte"),
        [&](auto k, Currency v) { r.parcelas[k].push_back(v); });
    ler(QStringLiteral("SELECT 'V', numero, valor FROM vendas5 WHERE vencimento BETWEEN :pDe AND :pAte UNION ALL SELECT 'R', "
                       "lancamento, valor FROM caimov5 WHERE vencimento BETWEEN :pDe AND :pAte"),
        [&](auto k, Currency v) { r.cheques[k].push_back(v); });
    // Instalments of the postings of the period's look-back (the due ones are known already).
    ler(QStringLiteral("SELECT DISTINCT 'V', p.numero, 0 FROM vendas4 p JOIN vendas1 v ON v.numero = p.numero WHERE v.emissao BETWEEN "
                       "CAST(:pDe AS date) - 400 AND :pAte UNION SELECT DISTINCT 'R', p.lancamento, 0 FROM caimov4 p JOIN caimov1 c ON c.lancamento "
                       "= p.lancamento WHERE c.data BETWEEN CAST(:pDe AS date) - 400 AND :pAte"),
        [&](auto k, Currency) { r.parceladas.insert(k); });
    // Adds postings older than the 400-day look-back. A sale made 500 days before the start with
    // an instalment due now is missed by the statement above, but it is known from parcelas and
    // must count as split.
    for (const auto& [k, v] : r.parcelas) r.parceladas.insert(k);
    return r;
}

// The detail lines: what each sale or receipt brought into the period (its money of the day when
// dated in it, its cheques and instalments due in it, its single or advanced card when paid in it);
// a line that brought nothing is left out.
void detalheMovimento(relatorios::Execucao& e, QSqlDatabase db)
{
    const PeriodoEstacao p = periodoEstacao(e);
    bool ok = false;
    const int caixa = e.valores.valores.value(QStringLiteral("caixa")).trimmed().toInt(&ok);
    // The shift is left empty because this report filters by station alone; a blank or non-numeric
    // station gives every one.
    const FiltroCaixas f{ok ? std::optional<int>(caixa) : std::nullopt, std::nullopt};
    const auto cfg = ParametrosCartaoDasEstacoes(db, f.estacao.value_or(std::numeric_limits<int>::min()),
                                                 f.estacao.value_or(std::numeric_limits<int>::max()));
    const Vencimentos venc = vencimentos(db, p.de, p.ate);
    const auto& origem = *e.dados.front();
    // The new view has the same fields as the one read, so the declared columns and the grouping
    // work on it unchanged.
    auto novo = std::make_shared<report::VisaoDados>(origem.campos());
    // The columns by position, read once: the month's rows are many.
    auto coluna = [&](const char* c) { return origem.indice(QLatin1String(c)); };
    const int iDescricao = coluna("descricao"), iTotal = coluna("total"), iOrdem = coluna("ordem"), iOrigem = coluna("origem"),
              iChave = coluna("chave"), iData = coluna("data"), iOutros = coluna("descricao_outros"),
              iAntecipacao = coluna("antecipacao"), iTipo = coluna("tipo_cartao"), iCredito = coluna("tipo_cartao_credito"),
              iBandeira = coluna("bandeira"), iParcelas = coluna("descricao_cartao");
    const int iDinheiro = coluna("dinheiro"), iChequeBom = coluna("cheque_bom"), iTicket = coluna("ticket"),
              iValorOutros = coluna("outros"), iTroco = coluna("troco"), iChequePre = coluna("cheque_pre"), iCartao = coluna("cartao");
    // The same conversion as dinheiroDaLinha, for a cell already taken from the row by position.
    auto moeda = [](const QVariant& v) {
        return v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toCurrency() : UFuncoesCaixa::Moeda(v);
    };
    for (int i = 0; i < origem.quantidade(); ++i) {
        QVector<QVariant> linha = origem.linha(i);
        // Withdrawals and supplies come with description and total already worked out by the
        // statement, so they pass through untouched. Only section 1 arrives with a blank
        // description and a zero total to be filled below.
        if (linha[iOrdem].toInt() != 1) {
            novo->adicionar(std::move(linha));
            continue;
        }
        const QChar tipo = linha[iOrigem].toString().at(0);
        // The chave column holds the sale number for origin 'V' and the movement number for 'R',
        // the same pairs that key the maps in Vencimentos. Building it from the documento column
        // would miss the matches.
        const auto chave = std::pair{tipo, linha[iChave].toInt()};
        const QDate data = linha[iData].toDate();
        QStringList descricao;
        Currency total;
        // The statement also brings postings dated before the period, because their card or
        // cheques may fall in it. Their cash, cheques in hand, PIX and others belong to an earlier
        // period and are skipped here.
        if (data >= p.de && data <= p.ate) {
            for (const auto& [indice, nome] : {std::pair{iDinheiro, "DINHEIRO"}, std::pair{iChequeBom, "CHEQUE BOM"},
                                               std::pair{iTicket, "PIX"}}) {
                const Currency v = moeda(linha[indice]);
                if (v <= Currency()) continue;
                descricao << QString::fromUtf8(nome);
                total = total + v;
            }
            // The free description, trimmed and in capitals, names this part when it is filled;
            // OUTROS is used otherwise.
            if (const Currency outros = moeda(linha[iValorOutros]); outros > Currency()) {
                const QString texto = linha[iOutros].toString().trimmed().toUpper();
                descricao << (texto.isEmpty() ? QStringLiteral("OUTROS") : texto);
                total = total + outros;
            }
            // Change is taken off once for the whole line, after the day's means are added: 100 in
            // cash with 15 of change brings 85. It stays inside the date test, since it belongs to
            // the day's money.
            total = total - moeda(linha[iTroco]);
        }
        // Each cheque due adds its value and its own word to the description, so two cheques give
        // "CHEQUE PRE, CHEQUE PRE". A posting with cheques but none due in the period adds
        // nothing.
        if (moeda(linha[iChequePre]) > Currency())
            if (const auto it = venc.cheques.find(chave); it != venc.cheques.end())
                for (Currency c : it->second) {
                    total = total + c;
                    descricao << QStringLiteral("CHEQUE PRE");
                }
        if (const Currency cartao = moeda(linha[iCartao]); cartao > Currency()) {
            const bool antecipado = linha[iAntecipacao].toString().trimmed() == QLatin1String("S");
            // An advanced card is settled as a whole even when instalments exist, because it was
            // paid at once; a card without instalments is settled the same way. All others count
            // by instalments due. The two ways exclude each other, so a card is not counted twice.
            if (antecipado || !venc.parceladas.count(chave)) {
                const LinhaCartao l{tipo == u'V',          linha[iTipo].toString(),     linha[iCredito].toString(),
                                    linha[iBandeira].toString(), linha[iParcelas].toString(), antecipado,
                                    data,                  cartao};
                // Uses the same variant as the closing block at the end of this method, so the
                // lines and the totals value a card by the same rule.
                const Currency v = LiquidacaoCartao(cfg, l, p.de, p.ate, VarianteLiquidacao::Completa).valor;
                total = total + v;
                // The card is named only when the settlement gave an amount, which keeps a means
                // that brought nothing into the period out of the description.
                if (v > Currency()) descricao << QStringLiteral("CARTÃO");
            } else if (const auto it = venc.parcelas.find(chave); it != venc.parcelas.end()) {
                for (Currency c : it->second) {
                    total = total + c;
                    descricao << QStringLiteral("CARTÃO");
                }
            }
        }
        // This test is what lets the statement fetch generously: a posting inside the look-back
        // whose card falls outside the period ends with zero and is dropped. A line whose change
        // cancels its receipts is dropped too.
        if (total <= Currency()) continue;
        linha[iDescricao] = descricao.join(QStringLiteral(", "));
        // Stored as a Decimal, the type that dinheiroDaLinha and the lambda above recognise
        // directly, so no precision is lost on the way to the printed column.
        linha[iTotal] = QVariant::fromValue(Decimal::fromCurrency(total));
        novo->adicionar(std::move(linha));
    }
    // The view is replaced only after the loop, because origem refers to the old one and may not
    // be used once it is released. The totals row is a separate statement and is not affected.
    e.dados.front() = novo;
    parametrosCai(e, 1, dinheiroCai(db, f, p.de, p.ate, OpcoesCai{VarianteLiquidacao::Completa, true, true}));
}

}  // namespace

Declaracao MovimentoCaixaDetalhado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMovimentoCaixa2");
    r.caption = QStringLiteral("Relatório De Movimento De Caixa");
    // The station is chosen by the user instead of being bound to the running one, and blank means
    // every station; detalheMovimento reads the same entry by the name caixa.
    r.filtros = {relatorios::filtroInteiro(QStringLiteral("caixa"), QStringLiteral("Caixa"), QStringLiteral(" AND %1estacao = :wEst "),
                                           QStringLiteral(":wEst"))};
    r.depoisConsultar = &detalheMovimento;
    // Thirteen columns, seven amounts followed by six texts, with %1 for the alias. vendas1 and
    // caimov1 share these names, so one list serves sales and receipts, and detalheMovimento finds
    // each column by its name.
    const QString cartao = QStringLiteral("%1.dinheiro, %1.cheque_bom, %1.ticket, %1.outros, %1.troco, %1.cartao, %1.cheque_pre, "
                                          "%1.tipo_cartao, %1.tipo_cartao_credito, %1.bandeira, %1.descricao_cartao, %1.antecipacao, "
                                          "%1.descricao_outros");
    // Fills the place of those thirteen columns in the sections that do not use them. The count,
    // order and types must follow the list above, or the union fails or shifts its columns.
    const QString vazios = QStringLiteral("NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, NULL::numeric, "
                                          "NULL::numeric, NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar, NULL::varchar, "
                                          "NULL::varchar");
    // How far back a card operation may lie and still be paid in the period.
    const QString volta = QStringLiteral("(SELECT COALESCE(MAX(GREATEST(master_credito_reembolso, visa_credito_reembolso, "
                                         "outro_credito_reembolso, visa_debito_dias_reembolso, master_debito_dias_reembolso, "
                                         "outro_debito_dias_reembolso)), 0) + 1 FROM parametros_cartao)");
    // A section of withdrawals or supplies, complete as it leaves the database: the total adds the
    // six means of payment, and the description joins client name and history. The origin 'C' has
    // no due rows in Vencimentos. Section names are read as Latin-1, so they have to stay without
    // accents.
    auto caixaLista = [&](int ordem, const char* secao, const char* operacao, const char* codigo, const char* nome) {
        return QStringLiteral(" UNION ALL SELECT %1, '%2', 'C', c.lancamento, NULL::integer, c.lancamento, c.data, c.%3, "
                              "CAST(c.%4 AS VARCHAR(100)), ")
                   .arg(ordem)
                   .arg(QLatin1String(secao), QLatin1String(codigo), QLatin1String(nome)) +
               vazios +
               QStringLiteral(", CAST(TRIM(COALESCE(c.nome_cliente, '') || ' ' || COALESCE(c.historico, '')) AS VARCHAR(200)), "
                              "COALESCE(c.dinheiro, 0) + COALESCE(c.cheque_bom, 0) + COALESCE(c.cheque_pre, 0) + COALESCE(c.cartao, 0) "
                              "+ COALESCE(c.outros, 0) + COALESCE(c.ticket, 0) FROM caimov1 c WHERE c.operacao = '%1' AND c.data "
                              "BETWEEN :pDe AND :pAte AND c.estornado = 'N' {caixa|c.}")
                   .arg(QLatin1String(operacao));
    };
    VarianteDecl v;
    v.papel = report::Papel::a4(false);
    // The list must come first and the totals second, as the hook reads them by position. The list
    // gathers more postings than will be printed, and the hook removes those that brought nothing.
    // DISTINCT ON keeps one row per receipt, the one with the lowest document: a receipt that
    // settled documents 12 and 15 appears once, under 12, so its money is not repeated.
    v.consultas = {
        ConsultaDecl{
            QStringLiteral("movimento"),
            QStringLiteral("SELECT x.* FROM (SELECT 1 AS ordem, 'VENDAS / RECEBIMENTOS' AS secao, 'V' AS origem, r.lancamento, "
                           "v.documento, v.numero AS chave, v.emissao AS data, v.codigo_cliente AS codigo, CAST(v.nome_cliente AS "
                           "VARCHAR(100)) AS nome, ") +
                cartao.arg(QLatin1String("v")) +
                QStringLiteral(", CAST('' AS VARCHAR(200)) AS descricao, 0::numeric AS total FROM vendas1 v JOIN receber r ON "
                               "r.documento = v.numero AND r.recebido = 'S' WHERE v.tipo = 'V' AND v.lancado = 'S' {caixa|v.} AND "
                               "v.emissao <= :pAte AND (v.emissao >= CAST(:pDe AS date) - %1 OR v.numero IN (SELECT p.numero FROM vendas4 p WHERE "
                               "p.vencimento BETWEEN :pDe AND :pAte) OR v.numero IN (SELECT p.numero FROM vendas5 p WHERE "
                               "p.vencimento BETWEEN :pDe AND :pAte)) UNION ALL SELECT * FROM (SELECT DISTINCT ON "
                               "(c.lancamento) 1, 'VENDAS / RECEBIMENTOS', 'R', c.lancamento, COALESCE(v1.documento, rr.documento), "
                               "c.lancamento, c.data, c.codigo_cliente, CAST(c.nome_cliente AS VARCHAR(100)), ")
                    .arg(volta) +
                cartao.arg(QLatin1String("c")) +
                QStringLiteral(", CAST('' AS VARCHAR(200)), 0::numeric FROM caimov1 c JOIN caimov2 c2 ON c2.lancamento = c.lancamento "
                               "JOIN receber rr ON rr.lancamento = c2.lanc_receber LEFT JOIN vendas1 v1 ON v1.numero = rr.documento "
                               "AND v1.lancado = 'S' WHERE c.operacao = 'R' AND c.estornado = 'N' {caixa|c.} AND c.data <= :pAte AND "
                               "(v1.numero IS NOT NULL OR rr.id_receitafixa > 0) AND (c.data >= CAST(:pDe AS date) - %1 OR c.lancamento IN (SELECT "
                               "p.lancamento FROM caimov4 p WHERE p.vencimento BETWEEN :pDe AND :pAte) OR c.lancamento IN (SELECT "
                               "p.lancamento FROM caimov5 p WHERE p.vencimento BETWEEN :pDe AND :pAte)) ORDER BY "
                               "c.lancamento, COALESCE(v1.documento, rr.documento)) rc")
                    .arg(volta) +
                caixaLista(2, "SANGRIAS", "G", "codigo_despesa", "nome_despesa") +
                caixaLista(3, "SUPRIMENTOS", "U", "codigo_receita", "nome_receita") +
                QStringLiteral(") x ORDER BY x.ordem, x.lancamento, x.documento")},
        ConsultaDecl{QStringLiteral("totais"), totaisEstacoes()}};
    v.colunas = {relatorios::ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 20, report::Alinhamento::Direita),
                 relatorios::ColunaRelatorio(QStringLiteral("Documento/Os"), QStringLiteral("documento"), 26, report::Alinhamento::Direita),
                 relatorios::ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 20),
                 relatorios::ColunaRelatorio(QStringLiteral("Codigo/Cliente"), QStringLiteral("nome"), 50),
                 relatorios::ColunaRelatorio(QStringLiteral("Descrição"), QStringLiteral("descricao"), 44),
                 relatorios::ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 26, report::Alinhamento::Direita,
                                             kMascaraMovimento, true)};
    // The hook keeps the order of the rows it copies, so the sections stay together as sorted by
    // ordem in the statement.
    v.campoGrupo = QStringLiteral("secao");
    // Card and cheques appear twice on purpose: the Cai lines are the amounts reaching the bank,
    // the others are net of withdrawals and include supplies. The total is built from the net
    // ones.
    v.linhasRodape = {{QStringLiteral("Total Juros..................."), QStringLiteral("t_juros")},
                      {QStringLiteral("Total Desconto............."), QStringLiteral("t_desconto")},
                      {QStringLiteral("Sangria........................."), QStringLiteral("t_sangria")},
                      {QStringLiteral("Suprimento..................."), QStringLiteral("t_suprimento")},
                      {QStringLiteral("Total Cartão Cai............"), QStringLiteral("pCARTAO_CAI")},
                      {QStringLiteral("Total Cheque Pre Cai...."), QStringLiteral("pCHEQUE_CAI")},
                      {QStringLiteral("Total Dinheiro............."), QStringLiteral("t_dinheiro")},
                      {QStringLiteral("Total Cheque Bom......"), QStringLiteral("t_cheque_bom")},
                      {QStringLiteral("Total Cheque Pre........"), QStringLiteral("pCHEQUE")},
                      {QStringLiteral("Total Cartão................."), QStringLiteral("pCARTAO")},
                      {QStringLiteral("Total PIX......................"), QStringLiteral("t_ticket")},
                      {QStringLiteral("Total Outros.................."), QStringLiteral("t_outros")},
                      {QStringLiteral("Total Troco..................."), QStringLiteral("t_troco")},
                      {QStringLiteral("TOTAL.............."), QStringLiteral("pTOTAL")}};
    r.variantes = {v};
    return r;
}

Declaracao MovimentoCaixaRecebidos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioMovimentoCaixaRecebidos");
    r.caption = QStringLiteral("Relatório De Movimento De Caixa(Recebidos)");
    // Both statements of this report use :wE, so the list and the totals block refer to the same
    // station.
    r.parametrosEmitente = {{QStringLiteral(":wE"), QStringLiteral("estacao")}};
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
    // The receipt's own total and discount are repeated on each of its joined rows, so they are
    // shown in the heading and not as columns, where a sum would multiply them. The Valor column
    // comes from the settled receivable and can be added up.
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
    // The heading text built by the statement is itself the group key. It contains the lancamento,
    // so two receipts never share a group, and the ordering by lancamento keeps a receipt's rows
    // together. Its nullable parts are wrapped in COALESCE because joining text with a NULL would
    // make the whole heading NULL; concat_ws skips the means of payment not used.
    v.campoGrupo = QStringLiteral("recebimento");
    v.legendaTotais = QStringLiteral("RECEBIMENTOS");
    // The hook supplies these values from the totals statement, which covers all of the station's
    // movements, sales and openings, so the block is not meant to equal the sum of the receipts
    // listed above it.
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
