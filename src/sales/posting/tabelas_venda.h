#pragma once
// The open sale of a station lives in eleven work tables of its own (header, items, instalments,
// card instalments, cheques, services, grid, lot, bank-slip settings, cashback, payment forms). Their
// names are a fixed prefix and the station number, built only from a validated number; creation
// reports what failed, and one process at a time holds a station.

#include "platform/exception.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>

namespace UFuncoesVendas {

class EVenda : public Exception {
public:
    using Exception::Exception;
};

struct TabelasVenda {
    // Names for the given station; EVenda when it is not a station number.
    explicit TabelasVenda(int estacao);
    // This workstation's tables (funcoes::TabelaEstacao).
    static TabelasVenda DaEstacao();

    int estacao = 0;
    QString vendas1, vendas2, vendas3, vendas4, vendas5, vendas6, grade, lote, boleto, cashback, formasPagamento;

    // In the order of creation and clearing.
    std::array<const QString*, 11> Todas() const
    {
        return {&vendas1, &vendas2,  &vendas3, &vendas4, &vendas5,       &vendas6,
                &grade,   &lote,     &boleto,  &cashback, &formasPagamento};
    }
};

// Creates the missing tables; returns the messages of the creations that failed (empty: all exist).
QStringList CriarTabelas(const TabelasVenda& t, QSqlDatabase db);
// Empties the eleven tables in one round trip (in the caller's transaction when one is open).
void LimparTabelasTMP(const TabelasVenda& t, QSqlDatabase db);
// The same for the given ones of them.
void LimparTabelasTMP(const TabelasVenda& t, QSqlDatabase db, const QStringList& tabelas);
// The statements that empty those of `tabelas` that are this station's, one per table.
QStringList SqlLimparTabelasTMP(const TabelasVenda& t, const QStringList& tabelas);
// Holds the station for this connection's session. False when another process holds it.
bool ReservarEstacao(int estacao, QSqlDatabase db);
void LiberarEstacao(int estacao, QSqlDatabase db);

}  // namespace UFuncoesVendas
