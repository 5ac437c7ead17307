/*
 * Answers what is due, overdue or coming due around a given day, with bank balances and the day's
 * cash, through SELECTs that all pass through lerAlerta. lerAlertaContas fills one AlertaContas
 * with the figures and lists up to that day; the two functions for future accounts are called
 * separately with a number of days. linhasResumoAlerta turns the filled structure into text
 * without touching the database. The column builders name fields by text, so a renamed column or
 * alias in a SELECT must be renamed there too.
 */
#include "alerta_contas.h"
#include "declaracoes_financeiro.h"

#include "reports/consulta.h"

#include "platform/report/mascara.h"

namespace relatorios_financeiro {

namespace {


// The day comes from the caller and is bound as a parameter, so the result does not depend on the
// database server's date. The end of the window is the day plus dias: 30 January with 7 gives 6
// February.
std::shared_ptr<report::VisaoDados> lerAlerta(QSqlDatabase db, const QString& sql, const QDate& hoje, int dias = 0)
{
    relatorios::MontadorConsulta m;
    m.add(sql);
    // A marker is bound only if the statement contains it: the bank list has neither, the lists up
    // to the day have :pHoje alone, and the future lists have both.
    if (sql.contains(QLatin1String(":pHoje"))) m.bind(QStringLiteral(":pHoje"), hoje);
    if (sql.contains(QLatin1String(":pFim"))) m.bind(QStringLiteral(":pFim"), hoje.addDays(dias));
    return m.ler(db);
}

// tabela, aberta and vencimento are pasted in as SQL text, so they must be fixed strings like
// those lerAlertaContas passes; only the day is bound.
ResumoContasAlerta resumoAlerta(QSqlDatabase db, const QString& tabela, const QString& aberta, const QString& vencimento, const QDate& hoje)
{
    const auto d = lerAlerta(db, QStringLiteral("SELECT COUNT(lancamento) AS quantidade, COALESCE(SUM(valor), 0) AS valor FROM %1 "
                                                "WHERE %2 AND vencimento %3 CAST(:pHoje AS DATE)")
                                     .arg(tabela, aberta, vencimento),
                             hoje);
    ResumoContasAlerta r;
    // An aggregate without GROUP BY returns one row even when nothing matches, so row 0 can be
    // read without a test; COALESCE turns the NULL sum of that case into 0.
    r.quantidade = d->valor(0, QStringLiteral("quantidade")).toLongLong();
    r.total = d->valor(0, QStringLiteral("valor")).value<Decimal>();
    return r;
}

// campo must be a column or alias of the query shown in the grid; legenda is read as UTF-8 because
// the headings carry accents.
relatorios::ColunaGrade colunaAlerta(const char* legenda, const char* campo, const QString& mascara = {})
{
    return relatorios::ColunaGrade{QString::fromUtf8(legenda), QString::fromLatin1(campo), mascara, std::nullopt, {}, 30};
}

}  // namespace

AlertaContas lerAlertaContas(QSqlDatabase db, const QDate& hoje)
{
    AlertaContas a;
    const QString pagar = QStringLiteral("pagar"), receber = QStringLiteral("receber");
    const QString pago = QStringLiteral("pago = 'N'"), recebido = QStringLiteral("recebido = 'N'");
    // The "=" and "<" pairs do not overlap. With the 10th as the day, an open bill due on the 10th
    // counts as today's, one due on the 9th as overdue, and one due on the 11th in neither.
    a.pagarHoje = resumoAlerta(db, pagar, pago, QStringLiteral("="), hoje);
    a.pagarVencidas = resumoAlerta(db, pagar, pago, QStringLiteral("<"), hoje);
    a.receberHoje = resumoAlerta(db, receber, recebido, QStringLiteral("="), hoje);
    a.receberVencidas = resumoAlerta(db, receber, recebido, QStringLiteral("<"), hoje);
    // This list takes today's and overdue bills together, oldest first; lancamento settles the
    // order within a day, so it stays the same between reads.
    a.pagarVencendo = lerAlerta(db, QStringLiteral("SELECT nome_fornecedor, vencimento, valor FROM pagar WHERE pago = 'N' "
                                                   "AND vencimento <= CAST(:pHoje AS DATE) ORDER BY vencimento, lancamento"),
                                hoje);
    // atraso is the difference of two dates in days: due on the 7th and seen on the 10th gives 3,
    // and due today gives 0. The LEFT JOIN keeps a receivable whose customer is not registered,
    // with no telephone.
    a.receberVencendo = lerAlerta(db, QStringLiteral("SELECT r.codigo_cliente, r.nome_cliente, r.vencimento, r.abc, "
                                                     "CAST(:pHoje AS DATE) - r.vencimento AS atraso, c.telefone FROM receber r "
                                                     "LEFT JOIN clientes c ON c.codigo = r.codigo_cliente WHERE r.recebido = 'N' "
                                                     "AND r.vencimento <= CAST(:pHoje AS DATE) ORDER BY r.vencimento, r.lancamento"),
                                  hoje);
    // A missing balance or limit counts as 0 in the sum, which would otherwise be NULL. A balance
    // of -200.00 with a limit of 500.00 gives 300.00.
    a.bancos = lerAlerta(db, QStringLiteral("SELECT n_conta, nome_conta, nome_banco, saldo_atual, limite, "
                                            "COALESCE(saldo_atual, 0) + COALESCE(limite, 0) AS saldo_limite FROM contas "
                                            "WHERE ativo = 'S' ORDER BY codigo"),
                         hoje);
    // There is no filter by register, so the sums cover all the day's rows; a day without movement
    // still yields one row of zeros.
    const auto caixa = lerAlerta(db, QStringLiteral("SELECT COALESCE(SUM(dinheiro), 0) AS dinheiro, COALESCE(SUM(cheque_bom), 0) AS cheque_bom, "
                                                    "COALESCE(SUM(cheque_pre), 0) AS cheque_pre, COALESCE(SUM(cartao), 0) AS cartao "
                                                    "FROM caixa WHERE data = CAST(:pHoje AS DATE)"),
                                 hoje);
    a.dinheiro = caixa->valor(0, QStringLiteral("dinheiro")).value<Decimal>();
    a.chequeBom = caixa->valor(0, QStringLiteral("cheque_bom")).value<Decimal>();
    a.chequePre = caixa->valor(0, QStringLiteral("cheque_pre")).value<Decimal>();
    a.cartao = caixa->valor(0, QStringLiteral("cartao")).value<Decimal>();
    return a;
}

std::shared_ptr<report::VisaoDados> lerPagarFuturasAlerta(QSqlDatabase db, const QDate& hoje, int dias)
{
    // The window opens after the day itself, so no bill is both here and in pagarVencendo. From
    // the 10th with 7 days it runs from the 11th to the 17th, both included; 0 days gives an empty
    // list.
    return lerAlerta(db, QStringLiteral("SELECT nome_fornecedor, vencimento, valor FROM pagar WHERE pago = 'N' "
                                        "AND vencimento > CAST(:pHoje AS DATE) AND vencimento <= CAST(:pFim AS DATE) ORDER BY vencimento, lancamento"),
                     hoje, dias);
}

std::shared_ptr<report::VisaoDados> lerReceberFuturasAlerta(QSqlDatabase db, const QDate& hoje, int dias)
{
    // The window is the same as for the payables, so the two lists cover equal days when called
    // with the same arguments.
    return lerAlerta(db, QStringLiteral("SELECT r.codigo_cliente, r.nome_cliente, r.abc, r.vencimento, c.telefone FROM receber r "
                                        "LEFT JOIN clientes c ON c.codigo = r.codigo_cliente WHERE r.recebido = 'N' "
                                        "AND r.vencimento > CAST(:pHoje AS DATE) AND r.vencimento <= CAST(:pFim AS DATE) "
                                        "ORDER BY r.vencimento, r.lancamento"),
                     hoje, dias);
}

QStringList linhasResumoAlerta(const AlertaContas& a)
{
    const auto total = [](const ResumoContasAlerta& r) { return report::formatarNumero(r.total, kDinheiroFinanceiro); };
    // The lines come in pairs, a count and then its total: payables today, payables overdue,
    // receivables today, receivables overdue. The last pair, worded without a day, holds only
    // receivables due before the day.
    return {QStringLiteral("Você possui %1 Contas Vencendo hoje").arg(a.pagarHoje.quantidade),
            QStringLiteral("Total de Contas a pagar hoje é de R$ ") + total(a.pagarHoje),
            QStringLiteral("Você possui %1 Contas vencidas").arg(a.pagarVencidas.quantidade),
            QStringLiteral("Total de Contas vencidas é de R$ ") + total(a.pagarVencidas),
            QStringLiteral("Você possui %1 Contas a receber hoje").arg(a.receberHoje.quantidade),
            QStringLiteral("Total de Contas a receber hoje é de R$ ") + total(a.receberHoje),
            QStringLiteral("Você possui %1 Contas a receber").arg(a.receberVencidas.quantidade),
            QStringLiteral("Total de Contas a receber é de R$ ") + total(a.receberVencidas)};
}

std::vector<relatorios::ColunaGrade> colunasPagarAlerta()
{
    // These three fields are selected both by pagarVencendo and by lerPagarFuturasAlerta, so the
    // columns fit either list.
    return {colunaAlerta("Fornecedor", "nome_fornecedor"), colunaAlerta("Vencimento", "vencimento"), colunaAlerta("Valor", "valor", kDinheiroFinanceiro)};
}

std::vector<relatorios::ColunaGrade> colunasReceberAlerta()
{
    // atraso exists only in the receberVencendo query, so the future receivables need the separate
    // set below.
    return {colunaAlerta("Cód. Cliente", "codigo_cliente"), colunaAlerta("Cliente", "nome_cliente"), colunaAlerta("Vencimento", "vencimento"),
            colunaAlerta("Atraso", "atraso"), colunaAlerta("Telefone", "telefone")};
}

std::vector<relatorios::ColunaGrade> colunasReceberFuturasAlerta()
{
    return {colunaAlerta("Cód CLiente", "codigo_cliente"), colunaAlerta("Cliente", "nome_cliente"), colunaAlerta("Parcela", "abc"),
            colunaAlerta("Vencimento", "vencimento")};
}

std::vector<relatorios::ColunaGrade> colunasBancosAlerta()
{
    // saldo_limite is no table column but the alias computed in the bank query.
    return {colunaAlerta("Nº da Conta", "n_conta"), colunaAlerta("Descrição", "nome_conta"), colunaAlerta("Banco", "nome_banco"),
            colunaAlerta("Saldo", "saldo_atual", kDinheiroFinanceiro), colunaAlerta("Limite", "limite", kDinheiroFinanceiro),
            colunaAlerta("Saldo com Limite", "saldo_limite", kDinheiroFinanceiro)};
}

}  // namespace relatorios_financeiro
