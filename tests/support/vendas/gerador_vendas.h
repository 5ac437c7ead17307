#pragma once
// Sales made up from a seed, the same rows for the same seed: customers, sellers, products, sale
// headers with one to five items (three on average), every payment kind (cash with change, card,
// cheques, PIX, others, voucher), non-fiscal, SAT, NFC-e and older fiscal coupons, unposted sales,
// cancelled fiscal documents, returned and reversed items, line discounts, and the cash movements
// (receipts of accounts, some reversed, and withdrawals). Card sales and card receipts carry a brand
// (one of them outside the rate table), debit or credit, single or in instalments (with their
// instalments), some credit anticipated; cheque sales their cheques, pre-dated in parts or "bom" on
// the day, cleared and open; on request, open receivables. Rows go in by COPY on the connection.

#include <QDate>
#include <QSqlDatabase>

namespace qvrtest {

struct OpcoesGerador {
    unsigned semente = 48;
    int vendas = 300;
    QDate inicio = QDate(2026, 1, 1);
    int dias = 60;
    int clientes = 40;
    int vendedores = 6;
    int produtos = 80;
    int recebimentos = 60;     // cash receipts of accounts
    int sangrias = 10;         // cash withdrawals
    int primeiroNumero = 1;    // first sale number (a second batch continues after the first)
    bool cadastros = true;     // also the customers, sellers and products
    int receber = 0;           // open accounts of the customers on instalments (one to three each), due from
                               // a month after their issue on: the older ones overdue, the newer ones due later
};

struct ResumoGerador {
    int vendas = 0;
    int itens = 0;
    int movimentos = 0;
    int parcelas = 0;   // card instalments of sales and receipts
    int cheques = 0;
    int receber = 0;    // open receivable instalments
};

// Throws std::runtime_error with the server's message when a COPY fails.
ResumoGerador gerarVendas(QSqlDatabase db, const OpcoesGerador& o = {});

}  // namespace qvrtest
