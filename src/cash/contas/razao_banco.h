#pragma once
// The bank ledger: an account's balance is its opening balance less its settled debits plus its
// settled credits, deleted entries left out. Each entry keeps the running balance before and after
// it in (date, settlement time, key) order, and the account keeps its current balance; both are rewritten by one
// set-based walk from the first date a change touched, under the account's row lock.

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace Financeiro {

// The account's current balance by the ledger's rule, as the database holds it now.
Currency SaldoConta(QSqlDatabase db, int conta);

// Locks the accounts' rows (FOR UPDATE), each once and in key order.
void TravarContasBanco(QSqlDatabase db, std::vector<int> contas);

// Rewrites the running balances of the account's entries dated `desde` or later and the account's
// current balance. Call it with the account locked.
void RecalcularRazao(QSqlDatabase db, int conta, const QDate& desde);

// A bank entry of a payment: a debit from one of the store's accounts.
struct DebitoBanco {
    int codigoConta = 0;
    QString nomeConta;
    QDate data;                    // the entry's date
    QDate dataCheque;              // the line's date (a plain debit too: the column is required)
    std::optional<qint64> cheque;  // the cheque number, when paid by cheque
    bool baixar = false;           // settled at once
    QString historico;
    Currency valor;
    std::optional<int> lotePagamento;  // pagamentos1.lancamento
};

// Inserts the debit with the account locked and walks the ledger from its date; its key.
int LancarDebitoBanco(QSqlDatabase db, const DebitoBanco& d, const QDateTime& agora);

}  // namespace Financeiro
