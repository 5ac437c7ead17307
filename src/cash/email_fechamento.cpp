/*
 * Builds the subject and the HTML body of the closing's message and hands both to the mail
 * routine. The two text builders work only from their arguments, so they give the same text for
 * the same input. The sending function supplies what they lack: the station, the company's trade
 * name and the business clock. No amount is calculated here; the figures come from the register
 * row the caller passes.
 */
#include "cash/email_fechamento.h"

#include "cash/comprovantes.h"
#include "shell/email/enviaemail.h"
#include "shell/estacao.h"

namespace UFuncoesCaixa {

namespace {
// Title, labels and values enter the HTML exactly as given, so a caller that passes free text must
// escape it first. An empty list of rows gives a table with only its heading.
QString tabela(const QString& titulo, const std::vector<std::pair<QString, QString>>& linhas)
{
    QString s = QStringLiteral("<table width=\"300\" border=\"1\" style=\"border-collapse: collapse\">"
                               "<tr><th colspan=\"2\" scope=\"col\" bgcolor=\"#CCCCCC\">") +
                titulo + QStringLiteral("</th></tr>");
    for (const auto& [rotulo, valor] : linhas)
        s += QStringLiteral("<tr><td width=\"100\">") + rotulo + QStringLiteral("</td><td width=\"180\" align=\"right\">") +
             valor + QStringLiteral("</td></tr>");
    return s + QStringLiteral("</table>");
}
}  // namespace

// The station stays unescaped because a subject is plain text, not HTML. Station 3 on 5 March 2024
// gives "Assunto: Fechamento do Caixa 3 Data: 05/03/2024".
QString AssuntoEmailFechamento(const QString& estacao, const QDate& dataCaixa)
{
    return QStringLiteral("Assunto: Fechamento do Caixa ") + estacao + QStringLiteral(" Data: ") +
           dataCaixa.toString(QStringLiteral("dd/MM/yyyy"));
}

QString CorpoEmailFechamento(const QString& nomeFantasia, const QString& estacao, const QDateTime& agora, int numero,
                             const TotaisCaixa& l)
{
    // Reads an amount by its column name and formats it, so each name below must match a column of
    // the register row.
    auto v = [&](const char* coluna) { return FormataValor(l[QString::fromLatin1(coluna)]); };
    // For text that people type in: a trade name such as "A & B" or one with a "<" would otherwise
    // be read as markup.
    auto esc = [](const QString& t) { return t.toHtmlEscaped(); };
    QString s = QStringLiteral("<font face=\"courierinew\"></br>");
    s += QStringLiteral("<h3>") + esc(nomeFantasia) + QStringLiteral("</h3>");
    s += QStringLiteral("<h4>FECHAMENTO CAIXA ") + esc(estacao) + QStringLiteral("</h4></br>");
    // Date and time come from the same reading of the clock, so they cannot fall on either side of
    // midnight.
    s += QStringLiteral("Data: ") + agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("      Hora: ") +
         agora.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("</br>");
    // Rows appear in the order listed. The number is an argument, not a column of the row, and is
    // printed as a plain integer.
    s += tabela(QStringLiteral("Fechamento Geral"),
                {{QStringLiteral("Numero"), QString::number(numero)},
                 {QStringLiteral("Abertura"), v("abertura_total")},
                 {QStringLiteral("Suprimento"), v("suprim_total")},
                 {QStringLiteral("Sangria"), v("sangria_total")},
                 {QStringLiteral("Devolução"), v("total_devolucao")},
                 {QStringLiteral("Recebimento"), v("receb_total")},
                 {QStringLiteral("Venda A Prazo"), v("total_venda_prazo")},
                 {QStringLiteral("Venda A Vista"), v("venda_total")},
                 {QStringLiteral("Desconto"), v("desconto")},
                 {QStringLiteral("Juros"), v("juros")},
                 {QStringLiteral("Total movimentação"), v("total_movimentacao")},
                 {QStringLiteral("Fechamento"), v("fechamento")},
                 {QStringLiteral("Cartão crédito"), v("total_cartao_credito")},
                 {QStringLiteral("Cartão débito"), v("total_cartao_debito")}});
    // The PIX row takes its amount from the column named ticket.
    s += tabela(QStringLiteral("Totalizadores"), {{QStringLiteral("Dinheiro"), v("dinheiro")},
                                                  {QStringLiteral("Cheque Bom"), v("cheque_bom")},
                                                  {QStringLiteral("Cheque Pré"), v("cheque_pre")},
                                                  {QStringLiteral("Cartão"), v("cartao")},
                                                  {QStringLiteral("PIX"), v("ticket")},
                                                  {QStringLiteral("Outros"), v("outros")},
                                                  {QStringLiteral("Troco"), v("troco")}});
    s += tabela(QStringLiteral("A Cairino Banco"), {{QStringLiteral("Cheque Pré"), v("total_cheque_pre_cai")},
                                                    {QStringLiteral("Cartão"), v("total_cartao_cai")}});
    // The two total rows are columns of their own, not sums of the sale and receipt rows above
    // them.
    s += tabela(QStringLiteral("Demonstrativo"),
                {{QStringLiteral("Venda Crédito Gerado"), v("venda_credito_compra_gerado")},
                 {QStringLiteral("Venda Crédito Utilizado"), v("venda_credito_compra_utilizado")},
                 {QStringLiteral("Receb Crédito Gerado"), v("receb_credito_compra_gerado")},
                 {QStringLiteral("Receb Crédito Utilizado"), v("receb_credito_compra_utilizado")},
                 {QStringLiteral("Total Crédito Gerado"), v("credito_compra_gerado")},
                 {QStringLiteral("Total Crédito Utilizado"), v("credito_compra_utilizado")}});
    return s;
}

bool EnviarFechamentoEmail(QSqlDatabase db, const QString& destinatario, int numero, const QDate& dataCaixa,
                           const TotaisCaixa& linha)
{
    // Read once, so the subject and the body's heading name the same station.
    const QString estacao = funcoes::vParametrosEstacao;
    // With a date override set, the body shows the register's day; once the override is cleared,
    // it shows the system's date. The subject uses dataCaixa in both cases, so the two dates can
    // differ.
    const QString corpo = CorpoEmailFechamento(EmpresaComprovante::Ler(db).nomeFantasia, estacao,
                                               RelogioNegocio::Agora(), numero, linha);
    const QStringList anexos;
    // True says only that sending was started, not that the message arrived.
    return UFuncoesGerais::EnviaEmail(destinatario, AssuntoEmailFechamento(estacao, dataCaixa), corpo, &anexos, 0,
                                      false, true, db);
}

}  // namespace UFuncoesCaixa
