#pragma once
// The credit analysis of a customer: a purchase limit and a class from how much and how punctually
// the customer paid in the last 365 and 180 days. A title still open past its due date counts in
// the worst delay with its days until today, so a late payer who stopped paying is not class A.
// A pure function over fetched rows (the clock given), the fetch, and the confirmation that
// writes the four columns of the analysis and nothing else; the sale screen calls the same.

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace registries {

struct PagamentoRecebido {
    Currency valor;
    QDate recebimento;
    QDate vencimento;
};

struct AnaliseCredito {
    Currency total12, total6, metade, limite;
    int atraso12 = 0, atraso6 = 0;
    QString classe12 = QStringLiteral("N");
    QString classe6 = QStringLiteral("N");

    // The columns written on confirmation.
    QString Situacao() const;    // "1500(A)", "100(D) ENT"
    QString Informacao() const;  // "1.500,00 (A) 750"
    // The dialog's three labels.
    QString TextoLimite() const;
    QString TextoSituacao() const;
    QString TextoInformacao() const;
};

// Payments received (recebido = "S") and due dates of the titles still open.
AnaliseCredito CalculaAnaliseCredito(const QList<PagamentoRecebido>& pagamentos, const QList<QDate>& vencimentosAbertos,
                                     const QDate& hoje);
// Whether a customer of that code is registered (the analysis asks before it reads).
bool ClienteExiste(int codigoCliente, QSqlDatabase db);
// Reads the customer's receivables and computes.
AnaliseCredito AnalisaCredito(int codigoCliente, const QDate& hoje, QSqlDatabase db);
// Writes limite, situacao, informacao and data of the customer (an error when no row).
void ConfirmaAnaliseCredito(int codigoCliente, const AnaliseCredito& analise, const QDate& hoje, QSqlDatabase db);

}  // namespace registries
