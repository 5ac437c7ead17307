#pragma once
// The monthly generation of fixed items: one generator walks a kind's active items and inserts, for
// the month of the run, each item's row once per due date. A kind declares what it reads, its
// due-date rule and its insert; the run is one transaction under an advisory lock keyed by the kind,
// so two stations generating at once insert each row once, and a failure leaves nothing.

#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace Fixas {

// A generation stopped by an item (its message names it); nothing was written.
class EGeracao : public Exception {
public:
    using Exception::Exception;
};

// Day `dia` of the month, the month's last day when the month is shorter; nullopt below day 1.
std::optional<QDate> DiaNoMes(int dia, int ano, int mes);

// A kind of fixed item.
struct TipoFixa {
    QString nome;           // the advisory lock's key and the messages' subject
    QString consultaAtivos; // the active items, in key order (program text)
    // The due date of the item in the month of `hoje`; nullopt: the item is not charged this month.
    // EGeracao for an item whose dates cannot be worked out.
    std::function<std::optional<QDate>(const QVariantMap& item, const QDate& hoje)> vencimento;
    // Inserts the item's row for the due date unless one exists; true when a row was inserted.
    std::function<bool(QSqlDatabase db, const QVariantMap& item, const QDate& vencimento, const QDate& hoje)> incluir;
};

// Runs the generation of the kind for the month of `hoje`; how many rows were inserted.
int Gerar(QSqlDatabase db, const TipoFixa& tipo, const QDate& hoje);

// Fixed expenses into payables: monthly, or once a year in `mes` when `anual`; up to the end month
// `mes_ano` ("mm/yyyy") included.
const TipoFixa& DespesasFixas();

extern const QString kPerguntaTransferir;  // "Deseja Realmente Tranferir as Despesas Fixas para o Contas À Pagar?"
extern const QString kLancado;             // "Lançado com Sucesso!!"

}  // namespace Fixas
