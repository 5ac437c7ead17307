#pragma once
// The open sale of a station as the sale screen leaves it in the work tables (a header and its
// items), for the tests of the posting and of what follows it.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"

#include <vector>

namespace qvrtest {

struct ItemVenda {
    qint64 codigo;
    const char* qtd;
    const char* valorUn;
    const char* total;
};

// Empties the station's work tables and writes the header (customer 1 "ANA", seller 1, paid in
// cash) and the items, numbered from 1.
void abrirVenda(QSqlDatabase db, int estacao, const QDate& emissao, const QString& tipo,
                const std::vector<ItemVenda>& itens, const char* desconto = "0",
                const QString& np = QStringLiteral("P"));

// The fiscal tests' open sale on station 1: a cash sale of products 101 (3 x 10.00) and 102 (2 x
// 5.00), its lines with NCM 22030000 and fiscal profile 1, in the fiscal mode given.
void abrirVendaFiscal(QSqlDatabase db, const QString& np);

// The posting and the reversal of station 1 on its register 1 by "MARIA", with the emitter given.
UFuncoesVendas::PedidoLancamento pedidoEstacao1(const UFuncoesVendas::FiscalEmitter* fiscal);
UFuncoesVendas::PedidoEstorno estornoEstacao1(int numero, const UFuncoesVendas::FiscalEmitter* fiscal);

}  // namespace qvrtest
