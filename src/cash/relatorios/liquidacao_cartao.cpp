/*
 * Puts a net value on one card row at a time, using settings loaded beforehand.
 * ParametrosCartaoDasEstacoes copies a settings row into memory, and LiquidacaoCartao takes it
 * with each row, answering zero when the payment day misses the period. Instalment credit is
 * worked out here from fee ranges, while debit and single-payment credit go through
 * UFuncoesCaixa::ReembolsoDoCartao.
 */
#include "cash/relatorios/liquidacao_cartao.h"

#include "cash/funcoes_caixa.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace relatorios_caixa {

namespace {

const QString kErroLiquidacao = QStringLiteral("Ocorreu um erro inesperado, Contate o seu programador!");

bool noPeriodo(const QDate& d, const QDate& de, const QDate& ate) { return d.isValid() && d >= de && d <= ate; }

// The prefix starts the settings' column names: 'V' with range 1 leads to
// visa_credito_parcela1_de. An unknown letter gives an empty prefix, and the row then counts zero
// without a message.
QString prefixoMarca(const QString& bandeira)
{
    return bandeira == u'M' ? QStringLiteral("master_") : bandeira == u'V' ? QStringLiteral("visa_")
                                                       : bandeira == u'O' ? QStringLiteral("outro_")
                                                                          : QString();
}

}  // namespace

ValorLiquidado LiquidacaoCartao(const UFuncoesCaixa::LinhaParametros& cfg, const LinhaCartao& l, const QDate& de, const QDate& ate,
                                VarianteLiquidacao variante)
{
    const QString marca = prefixoMarca(l.bandeira.trimmed().toUpper());
    const QString tipo = l.tipo.trimmed().toUpper(), credito = l.credito.trimmed().toUpper();
    if (marca.isEmpty() || tipo.isEmpty()) return {};
    const bool completa = variante == VarianteLiquidacao::Completa;
    if (tipo == u'C' && credito == u'P') {
        // Instalment credit: only the detailed report values it, and only for a sale.
        if (!completa || !l.venda) return {};
        bool ok = false;
        const int n = l.parcelas.trimmed().toInt(&ok);
        std::optional<Currency> juros;
        // The first range holding n wins: with 2-6 and 6-12, six instalments take the first fee. A
        // count that isn't a number skips the loop and ends in the error below.
        for (int faixa = 1; ok && faixa <= 3 && !juros; ++faixa) {
            const QString p = marca + QStringLiteral("credito_");
            const QString f = QString::number(faixa);
            if (n >= cfg.Inteiro(p + QStringLiteral("parcela") + f + QStringLiteral("_de")) &&
                n <= cfg.Inteiro(p + QStringLiteral("parcela") + f + QStringLiteral("_ate")))
                juros = UFuncoesCaixa::Moeda(cfg.Valor(p + QStringLiteral("juro_parcela") + f));
        }
        // Comes before the period check, so a row without a range reports the error even if its
        // payment day is outside the period.
        if (!juros) return {Currency(), kErroLiquidacao};
        // A sale on 31 March belongs to a period starting on 1 April.
        if (!noPeriodo(l.data.addDays(1), de, ate)) return {};
        const Currency liquido = UFuncoesCaixa::LiquidoTaxa(l.cartao, *juros);
        if (!l.antecipado) return {liquido, {}};
        // The anticipation fee is charged on the amount already net of the range's fee, not on the
        // gross.
        return {UFuncoesCaixa::LiquidoTaxaABNT(liquido, UFuncoesCaixa::Moeda(cfg.Valor(QStringLiteral("antecipacao_juro")))), {}};
    }
    // Debit and single-payment credit: the register's own settlement rule, its day in the period.
    const bool antecipacao = completa && l.antecipado;
    const auto r = UFuncoesCaixa::ReembolsoDoCartao(cfg, l.bandeira.trimmed().toUpper(), tipo, credito, antecipacao, l.data, l.cartao);
    if (!r || !noPeriodo(r->dia, de, ate)) return {};
    return {r->liquido, {}};
}

UFuncoesCaixa::LinhaParametros ParametrosCartaoDasEstacoes(QSqlDatabase db, int de, int ate)
{
    UFuncoesCaixa::LinhaParametros l;
    QSqlQuery q(db);
    // Must be set before the query runs; it keeps decimal fees from passing through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT * FROM parametros_cartao WHERE estacao BETWEEN :pDEE AND :pATEE ORDER BY estacao LIMIT 1"),
                     {{QStringLiteral(":pDEE"), de}, {QStringLiteral(":pATEE"), ate}});
    if (q.next()) {
        const QSqlRecord r = q.record();
        // Keyed by column name, since LiquidacaoCartao builds those names to look up its fees.
        for (int i = 0; i < r.count(); ++i) l.Definir(r.fieldName(i), r.value(i));
    }
    return l;
}

}  // namespace relatorios_caixa
