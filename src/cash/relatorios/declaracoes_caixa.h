#pragma once
// The cash register's declared reports: the pre-dated cheques of a period from the three places
// that keep cheques (sales, cash movements not reversed, the cheque registry), and when the card
// operators pay the store (single payments net of the station's card fees, instalments as due),
// the checkout stations' supervisor-released operations; one statement each, every value bound, no
// work table.

#include "reports/declaracao.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace relatorios_caixa {

// "Relatório de Cheques Pré" (TFrmRelatorioPeriodoChequePre).
relatorios::Declaracao ChequesPre();
// "Relatório de Reembolso de Cartões de Crédito e Débito" (TFrmRelatorioReembolsoCartoesAvista).
relatorios::Declaracao ReembolsoCartoes();
// "Relatório Cartões Parcelados" (TFrmRelatorioPeriodoCArtoesParcelado).
relatorios::Declaracao CartoesParcelados();

// "Relatório PDV Auditoria" (TFrmRelatorioPDVAuditoria): the supervisor-released operations of the
// checkout stations, one mark per operation.
relatorios::Declaracao AuditoriaPDV();

// "Relatório De Vendas" (TFrmRelatorioVendas): the posted sales of a period with their average term,
// the part not in instalments and the returned items' value; its own sheet beside it.
relatorios::Declaracao Vendas();
// "Relatório Total De Caixa" (TFrmRelatorioTotalCaixa): the period's session totals, its sessions
// and today's sessions.
relatorios::Declaracao TotalCaixa();

// "Relatório De Movimento De Caixa" (TFrmRelatorioMovimentoCaixa, simplified): the running station's
// totals of the period with the card and cheque money reaching the bank in it.
relatorios::Declaracao MovimentoCaixaSimplificado();

// "Relatório De Resumo De Vendas" (TFrmRelatorioResumoVendas): the posted sales day by day, by kind
// and payment, with the items' cost, profit and markup; its own sheet beside it.
relatorios::Declaracao ResumoVendas();

// "Relatório De Movimento De Caixa(Recebidos)" (TFrmRelatorioMovimentoCaixaRecebidos): the running
// station's receipts with the receivables each settled, and the totals block.
relatorios::Declaracao MovimentoCaixaRecebidos();

// "Relatório De Movimento De Caixa Simples" (TFrmRelatorioMovimentoCaixa3): the lists of a station's
// (or every station's) and shift's movement, with the closing block.
relatorios::Declaracao MovimentoCaixaSimples();

// "Relatório De Movimento De Caixa" (TFrmRelatorioMovimentoCaixa2): what each sale and receipt
// brought into the period, the withdrawals and supplies, and the totals block.
relatorios::Declaracao MovimentoCaixaDetalhado();

// The sales report's own sheet ("Gerar"): the title block, yellow captions in row 6, one sale a row
// from row 7 with its date and amount as the workbook's values; the message to show (empty: written
// or cancelled).
QString PlanilhaVendas(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo);
// The sales summary's own sheet ("Excel"): captions in row 1, a day a row from row 2 with the items'
// figures of that same day, a SUM of every column two rows under the last day.
QString PlanilhaResumoVendas(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo);

// A subquery: the value of the returned lines of the sale aliased `venda` that their returns left in
// its total (store credit, credit out of the card, instalments lowered or used up on another day).
// What a return refunded in cash, or used up of the instalments on the sale's own day, already left
// the header's total and is not taken off again; a line whose return the register reversed is sold
// again. A line returned by an older release tells only its refund movement.
QString DevolvidoNoTotal(const QString& venda);

// Adds them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesCaixa();

}  // namespace relatorios_caixa
