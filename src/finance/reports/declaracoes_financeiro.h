#pragma once
// The finance reports as declarations: the cash flow of a period (one row per calendar day, from one
// statement: no work table), the receivables with or without invoice, one customer's receivables with
// the punctuality of each instalment ("today" from the form's clock), the other expenses and the
// fixed expenses. A receivable counts open while `recebido` is 'N', a payable while `pago` is 'N', a
// pre-dated cheque of the store while `baixa` is 'N'.

#include "reports/declaracao.h"

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace relatorios_financeiro {

// The names the declarations of this family write.
using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

// The amounts' mask of the finance reports ("#,##0.00").
extern const QString kDinheiroFinanceiro;
// A stored amount of a report row (the exact decimal it holds) as money; empty: zero.
Currency MoedaFinanceiro(const QVariant& valor);
// The customer's state and, once one is chosen, its city ("estado", "cidade"): lists over the
// cities' table, their fragments on the customers' alias `c`.
std::vector<relatorios::FiltroDecl> FiltrosLugarFinanceiro();

relatorios::Declaracao FluxoCaixa();
// The detailed cash flow: the day rows with the balance carried from the period's first register
// day, card money on the day it reaches the bank, the detail lists of the day's cash movements.
relatorios::Declaracao FluxoCaixaDetalhado();
relatorios::Declaracao ContasReceberNota();
relatorios::Declaracao ContasReceberPorCliente();
relatorios::Declaracao OutrasDespesas();
relatorios::Declaracao DespesasFixas();
// The fixed revenues per type, with each type's total and the grand total.
relatorios::Declaracao ReceitasFixas();
// The open receivables with their current value by the counter's rule, by four orders or summed
// per customer.
relatorios::Declaracao ContasAReceber();
// Receipts of a period (full and partial in one list) and the instalments of each debt collector.
relatorios::Declaracao ContasRecebidas();
relatorios::Declaracao ContasPorCobrador();
// One customer's statement with daily interest and registration data, and its simplified form.
relatorios::Declaracao ExtratoContasAReceberPorCliente();
relatorios::Declaracao ExtratoSimplificado();
// Commissions: per sold item, stored per sale, on received first instalments, summed per seller; of
// the collectors on late receipts; the sales a partner brought (a grid).
relatorios::Declaracao ComissoesPorItem();
relatorios::Declaracao ComissoesDescriminado();
relatorios::Declaracao ComissoesDescriminadoEntrada();
relatorios::Declaracao ComissoesNaoDescriminado();
relatorios::Declaracao ComissoesCobranca();
relatorios::Declaracao VendedoresTercerizados();
// The customer reports by type: lists, birthdays, receivables by group, visit card, best customers.
relatorios::Declaracao RelatorioClientes();
// Its "Excel" (the seller list): from row 3 each seller with linked customers (code and name), then
// one row per customer of that seller; the filters do not count. The message to show (empty:
// written or the file not chosen).
QString PlanilhaClientesVendedores(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo);
// The bank statement of one account with the period's debit and credit totals, and the cheques of
// the accounts by the cheque's good-for date.
relatorios::Declaracao ExtratoBanco();
relatorios::Declaracao RelatorioCheques();
// The payables due in a period, all, paid or open, in the grid variant.
relatorios::Declaracao ContasPagarPagas();
// Its "GERAR NO EXCEL" sheet: every supplier's payables of the choices, title cells, a yellow
// header row, each row green when paid and red when open; the message to show (empty: written or
// the file not chosen).
QString PlanilhaContasPagar(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo);
// The receivables report's "GERAR NO EXCEL" sheet: the open instalments due in the period (no other
// filter) in the order chosen, with the payment plan of their sale and the current value by the
// counter's rule; the message to show (empty: written or the file not chosen).
QString PlanilhaContasReceber(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo);
// What was paid in a period per expense category, with each one's share of the total.
relatorios::Declaracao DespesasPagasPorCategoria();
// The expenses paid from the register and the open payables of a period: simple lists, or the
// detailed report with each payment's settled payables and the open ones by supplier or expense.
relatorios::Declaracao DespesasPagasPagar();

// Adds every one of them to relatorios::Declaracoes() (once).
void RegistrarDeclaracoesFinanceiro();

}  // namespace relatorios_financeiro
