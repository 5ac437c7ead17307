#pragma once
// The bank-slip batch of a sale paid by slip: the account and the slip numbers, taken before the
// posting's transaction from the account's counter row (one statement, committed at once, so that
// stations never abort over it and a retry keeps the numbers), and the batch row written inside it
// with the payer from the customer, the assignor from the account and the emitter's address.

#include "sales/posting/lancamento.h"

#include <vector>

namespace UFuncoesVendas {

struct Boleto {
    bool ativo = false;
    int codigoConta = 0;
    std::vector<qint64> nossosNumeros;  // for the instalments not due on the sale day, in order
};

// The slip work row's account and `parcelas` slip numbers. EVenda when the sale has no slip row.
Boleto PrepararBoleto(QSqlDatabase db, const TabelasVenda& t, int parcelas);

// The batch row of the sale; returns its assignor for the slip component.
CedenteBoleto GravarLoteBoleto(QSqlDatabase db, const TabelasVenda& t, int numero, int estacao, int cliente,
                               int parcelaFim);

}  // namespace UFuncoesVendas
