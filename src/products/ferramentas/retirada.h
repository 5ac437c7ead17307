#pragma once
// The withdrawals of lot or serial-numbered products sold on an NF-e and handed over later: the
// list of a period, delivered or not, and the delivery, one guarded update of the row the user saw
// (a row delivered meanwhile by another station is told, not delivered twice).

#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>

namespace ferramentas {

// The rows of the period (invoice date between the two), in invoice, product and lot order. Fields:
// NUMERO, LOTE, DATA_VENDA, CODIGO_CLIENTE, CLIENTE, CODIGO_PRODUTO, PRODUTO, LOJA, PK_LOTE.
std::shared_ptr<report::VisaoDados> ListarRetiradas(QSqlDatabase db, const QDate& de, const QDate& ate, bool entregues);

// The key of one withdrawal.
struct ChaveRetirada {
    int loja = 1;
    int numero = 0;
    int pkLote = 0;
    qint64 codigoProduto = 0;
};
// Marks it delivered: false when it was delivered already (or is gone); nothing else changes.
bool MarcarEntregue(QSqlDatabase db, const ChaveRetirada& chave);

inline const QString kPerguntaEntregue = QStringLiteral("Confirma a entrega deste produto ao cliente?");
inline const QString kJaEntregue = QStringLiteral("Este produto já consta como entregue.");

}  // namespace ferramentas
