/*
 * Builds the statement of a customer's open titles as an A4 report. One query supplies the rows
 * and a second one a single total, and everything else on the page comes from the caller's
 * DadosExtratoConta, handed over as report parameters. The page layout finds those parameters and
 * the query's fields by name, so a name changed on one side has to be changed on the other. The
 * database is only read.
 */
#include "sales/receipts/extrato_conta.h"

#include "platform/currency.h"
#include "reports/paginapadrao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace RecebimentoConta {

std::unique_ptr<report::Relatorio> RelatorioExtratoConta(QSqlDatabase db, const DadosExtratoConta& d)
{
    // a title never partly paid has no paid part: its whole value is what is left
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    // valor_parcela exists only in this result: a title with valor 70.00 left and valor_t_parc
    // 30.00 shows 100.00. Ordering by documento and then vencimento keeps the instalments of one
    // document together, oldest due date first.
    funcoes::Executa(q,
                     QStringLiteral("SELECT *, (COALESCE(valor_t_parc, 0) + valor) AS valor_parcela FROM receber WHERE "
                                    "codigo_cliente = :wCOD AND recebido = 'N' ORDER BY documento, vencimento"),
                     {{QStringLiteral(":wCOD"), d.codigoCliente}});
    // what the customer paid at the registers, all movements together
    const QVariant pago = funcoes::ValorSQL(
        QStringLiteral("SELECT sum(total) FROM caimov1 WHERE codigo_cliente = :wCOD"), {{QStringLiteral(":wCOD"), d.codigoCliente}}, db);
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("Extrato Debito");
    r->setDados(report::VisaoDados::daConsulta(q));
    r->setParametro(QStringLiteral("pEmpresa"), d.empresa);
    r->setParametro(QStringLiteral("pCabecalho"), QStringLiteral("EXTRATO DEBITO"));
    r->setParametro(QStringLiteral("pObs"), QStringLiteral("Cliente: %1 - %2").arg(d.codigoCliente).arg(d.nomeCliente.trimmed()));
    r->setParametro(QStringLiteral("pEndereco"), d.endereco);
    r->setParametro(QStringLiteral("pTelefone"), d.telefone);
    r->setParametro(QStringLiteral("pMomento"), QStringLiteral("Data: %1   Hora: %2")
                                                    .arg(d.agora.date().toString(QStringLiteral("dd/MM/yyyy")),
                                                         d.agora.time().toString(QStringLiteral("HH:mm:ss"))));
    // A seller code of zero or below counts as no seller chosen, and the line then says so instead
    // of printing an empty code and name.
    r->setParametro(QStringLiteral("pVendedor"),
                    d.codigoVendedor > 0 ? QStringLiteral("Vendedor: %1 - %2").arg(d.codigoVendedor).arg(d.nomeVendedor.trimmed())
                                         : QStringLiteral("Vendedor: NENHUM VENDEDOR SELECIONADO"));
    // sum() over no rows gives NULL, not zero, so a customer without movements needs the "0" here
    // to print as a zero amount.
    r->setParametro(QStringLiteral("pPago"), QStringLiteral("Total já pago nos caixas: ") +
                                                 Currency::fromString(pago.isNull() ? QStringLiteral("0") : pago.toString())
                                                     .toStringBR(2, true));
    relatorios::OpcoesPagina o;
    o.papel = report::Papel::a4();
    o.linhasCabecalho = {QStringLiteral("Param.pEndereco"), QStringLiteral("Param.pTelefone"), QStringLiteral("Param.pMomento"),
                         QStringLiteral("Param.pVendedor"), QStringLiteral("Param.pPago")};
    // The second entry of each column is the field name in the query's result, and the last column
    // reads the computed valor_parcela rather than the stored valor.
    relatorios::montarPaginaPadrao(
        *r,
        {{QStringLiteral("Emissão"), QStringLiteral("emissao"), 25},
         {QStringLiteral("Documento"), QStringLiteral("documento"), 30},
         {QStringLiteral("Parcela"), QStringLiteral("abc"), 20},
         {QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 25},
         {QStringLiteral("Valor Parcela"), QStringLiteral("valor_parcela"), 30, report::Alinhamento::Direita,
          QStringLiteral("#,##0.00"), true}},
        o);
    return r;
}

}  // namespace RecebimentoConta
