// The simplified cash movement report: the totals block of the running station's period (one
// statement), and the card and pre-dated cheque money that reaches the bank in the period: card
// sales and movements valued by the simple settlement, the period's instalments and cheques due
// (each by its key), less what the period's withdrawals paid out by card or cheque.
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

const QString kMascaraMovimento = QStringLiteral("#,##0.00");

// A sum over the station's valid movements of the period (m), openings (a) or received sales (b).
QString soma(const char* conjunto, const char* coluna, const char* condicao = "true")
{
    return QStringLiteral("(SELECT COALESCE(SUM(COALESCE(%2, 0)), 0) FROM %1 WHERE %3)")
        .arg(QLatin1String(conjunto), QLatin1String(coluna), QLatin1String(condicao));
}

QString totaisMovimento()
{
    const char* naoSangria = "operacao IS DISTINCT FROM 'G'";
    QStringList c;
    c << soma("m", "total") + QLatin1Char('+') + soma("m", "total", "operacao = 'U'") + QLatin1Char('+') + soma("a", "abertura_total") +
             QLatin1Char('-') + soma("m", "total", "operacao = 'G'") + QStringLiteral(" AS total");
    c << soma("m", "juro_recebimento", naoSangria) + QStringLiteral(" AS juros");
    c << soma("m", "total", "operacao = 'U'") + QStringLiteral(" AS suprimento");
    c << soma("m", "total", "operacao = 'G'") + QStringLiteral(" AS sangria");
    c << soma("b", "dinheiro") + QLatin1Char('+') + soma("m", "dinheiro", naoSangria) + QLatin1Char('+') + soma("a", "abertura_dinheiro") +
             QStringLiteral(" - (") + soma("b", "troco") + QLatin1Char('+') + soma("m", "troco", naoSangria) + QLatin1Char('+') +
             soma("m", "dinheiro", "operacao = 'G'") + QStringLiteral(") AS dinheiro");
    for (const char* x : {"cheque_bom", "ticket", "outros"})
        c << soma("b", x) + QLatin1Char('+') + soma("m", x, naoSangria) + QLatin1Char('+') +
                 soma("a", QByteArray("abertura_").append(x).constData()) + QLatin1Char('-') + soma("m", x, "operacao = 'G'") +
                 QStringLiteral(" AS ") + QLatin1String(x);
    for (const char* x : {"cartao", "cheque_pre"}) c << soma("m", x, "operacao = 'U'") + QStringLiteral(" AS ") + QLatin1String(x);
    for (const char* x : {"troco", "desconto"})
        c << soma("b", x) + QLatin1Char('+') + soma("m", x, naoSangria) + QStringLiteral(" AS ") + QLatin1String(x);
    return QStringLiteral("WITH m AS (SELECT * FROM caimov1 WHERE data BETWEEN :pDe AND :pAte AND estacao = :wE AND estornado = 'N'), "
                          "a AS (SELECT * FROM caixa WHERE data BETWEEN :pDe AND :pAte AND estacao = :wE), b AS (SELECT v.* FROM "
                          "vendas1 v JOIN receber r ON v.numero = r.documento AND r.recebido = 'S' WHERE v.emissao BETWEEN :pDe AND "
                          ":pAte AND v.lancado = 'S' AND v.estacao = :wE AND v.tipo = 'V') SELECT ") +
           c.join(QStringLiteral(", "));
}

Currency somaSQL(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    return UFuncoesCaixa::Moeda(funcoes::ValorSQL(QStringLiteral("SELECT CAST(COALESCE((%1), 0) AS TEXT)").arg(sql), p, db));
}

Currency campoMovimento(const relatorios::Execucao& e, const char* campo)
{
    if (e.vazio()) return {};
    const QVariant v = e.dados.front()->valor(0, QLatin1String(campo));
    return v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toCurrency()
                                                                          : UFuncoesCaixa::Moeda(v);
}

void cartoesECheques(relatorios::Execucao& e, QSqlDatabase db)
{
    const int estacao = relatorios::parametrosNFE()->campo(QStringLiteral("estacao")).toInt();
    const QDate de = relatorios::lerData(e.valores.de).value_or(QDate()), ate = relatorios::lerData(e.valores.ate).value_or(QDate());
    const auto cfg = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_cartao"), db, estacao);
    // A card operation may be paid in the period from as far back as the longest payment term.
    int volta = 0;
    for (const char* c : {"master_credito_reembolso", "visa_credito_reembolso", "outro_credito_reembolso",
                          "visa_debito_dias_reembolso", "master_debito_dias_reembolso", "outro_debito_dias_reembolso"})
        volta = std::max(volta, cfg.Inteiro(QLatin1String(c), 0));
    const funcoes::Parametros p{{QStringLiteral(":pDe"), de.addDays(-volta)}, {QStringLiteral(":pAte"), ate}, {QStringLiteral(":wE"), estacao}};
    Currency cartao;
    for (const auto& [venda, sql] :
         {std::pair{true, QStringLiteral("SELECT tipo_cartao, tipo_cartao_credito, bandeira, descricao_cartao, antecipacao, emissao, "
                                         "cartao FROM vendas1 WHERE tipo = 'V' AND cartao > 0 AND emissao BETWEEN :pDe AND :pAte AND "
                                         "estacao = :wE AND lancado = 'S'")},
          std::pair{false, QStringLiteral("SELECT tipo_cartao, tipo_cartao_credito, bandeira, descricao_cartao, antecipacao, data, "
                                          "cartao FROM caimov1 WHERE cartao > 0 AND data BETWEEN :pDe AND :pAte AND estacao = :wE AND "
                                          "estornado = 'N'")}}) {
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, sql, p);
        while (q.next()) {
            const LinhaCartao l{venda,
                                q.value(0).toString(),
                                q.value(1).toString(),
                                q.value(2).toString(),
                                q.value(3).toString(),
                                q.value(4).toString().trimmed() == QLatin1String("S"),
                                q.value(5).toDate(),
                                UFuncoesCaixa::Moeda(q.value(6))};
            cartao = cartao + LiquidacaoCartao(cfg, l, de, ate, VarianteLiquidacao::Simples).valor;
        }
    }
    const funcoes::Parametros periodo{{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}, {QStringLiteral(":wE"), estacao}};
    // The period's instalments and cheques due, each by its own row.
    cartao = cartao + somaSQL(db,
                              QStringLiteral("SELECT SUM(v4.valor) FROM vendas1 v1 JOIN vendas4 v4 ON v4.numero = v1.numero WHERE "
                                             "v1.lancado = 'S' AND v4.vencimento BETWEEN :pDe AND :pAte AND v1.estacao = :wE"),
                              periodo);
    const Currency cheque = somaSQL(db,
                                    QStringLiteral("SELECT SUM(v5.valor) FROM vendas1 v1 JOIN vendas5 v5 ON v5.numero = v1.numero "
                                                   "WHERE v1.lancado = 'S' AND v5.vencimento BETWEEN :pDe AND :pAte AND v1.estacao = :wE"),
                                    periodo);
    const QString sangrias = QStringLiteral("SELECT SUM(%1) FROM caimov1 WHERE operacao = 'G' AND data BETWEEN :pDe AND :pAte AND "
                                            "estacao = :wE AND estornado = 'N'");
    const Currency cartaoSangria = somaSQL(db, sangrias.arg(QStringLiteral("cartao")), periodo);
    const Currency chequeSangria = somaSQL(db, sangrias.arg(QStringLiteral("cheque_pre")), periodo);
    const Currency pCartao = cartao - cartaoSangria + campoMovimento(e, "cartao");
    const Currency pCheque = cheque - chequeSangria + campoMovimento(e, "cheque_pre");
    const Currency total = campoMovimento(e, "dinheiro") + campoMovimento(e, "cheque_bom") + campoMovimento(e, "ticket") +
                           campoMovimento(e, "outros") + pCartao + pCheque;
    auto texto = [](Currency c) { return report::formatarNumero(Decimal::fromCurrency(c), kMascaraMovimento); };
    e.parametros[QStringLiteral("pCARTAO")] = texto(pCartao);
    e.parametros[QStringLiteral("pCHEQUE")] = texto(pCheque);
    e.parametros[QStringLiteral("pCARTAO_CAI")] = texto(cartao);
    e.parametros[QStringLiteral("pCHEQUE_CAI")] = texto(cheque);
    e.parametros[QStringLiteral("pTOTAL")] = texto(total);
}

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
    r.depoisConsultar = &cartoesECheques;
    VarianteDecl v;
    v.papel = report::Papel::a4(false);
    v.consultas = {ConsultaDecl{QStringLiteral("totais"), totaisMovimento()}};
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

}  // namespace relatorios_caixa
