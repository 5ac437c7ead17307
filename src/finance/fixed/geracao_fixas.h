#pragma once
// The monthly generation of fixed items: one generator walks a kind's active items and inserts, for
// the month of the run, each item's row once per due date. A kind declares what it reads, its
// due-date rule and its insert; the run is one transaction under an advisory lock keyed by the kind,
// so two stations generating at once insert each row once, and a failure leaves nothing.

#include "platform/decimal.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace Fixas {

// A generation stopped by an item (its message names it); nothing was written.
class EGeracao : public Exception {
public:
    using Exception::Exception;
};

// Day `dia` of the month, the month's last day when the month is shorter; nullopt below day 1.
std::optional<QDate> DiaNoMes(int dia, int ano, int mes);

// Day `dia` of the month exactly; EGeracao naming `item` when the month has no such day.
QDate DiaExato(int dia, int ano, int mes, const QString& item);

// A kind of fixed item.
struct TipoFixa {
    QString nome;           // the advisory lock's key and the messages' subject
    QString destino;        // the table the rows go to, keyed by lancamento (program text)
    QString consultaAtivos; // the active items, in key order (program text)
    // The due dates the run of `hoje` charges the item, in order; empty: nothing this month.
    // EGeracao for an item whose dates cannot be worked out.
    std::function<std::vector<QDate>(const QVariantMap& item, const QDate& hoje)> vencimentos;
    // Inserts the item's row for the due date unless one exists: the new row's key, or nullopt.
    std::function<std::optional<qint64>(QSqlDatabase db, const QVariantMap& item, const QDate& vencimento,
                                        const QDate& hoje)>
        incluir;
};

// Runs the generation of the kind for the month of `hoje`; how many rows were inserted. The keys of
// the rows inserted, in order, go to `chaves` when given. A run whose commit's answer was lost is
// found written by those keys and counted as done (its rows, and charges, are not lost to the next
// run, which finds them there and inserts nothing).
int Gerar(QSqlDatabase db, const TipoFixa& tipo, const QDate& hoje, std::vector<qint64>* chaves = nullptr);

// Fixed expenses into payables: monthly, or once a year in `mes` when `anual`; up to the end month
// `mes_ano` ("mm/yyyy") included.
const TipoFixa& DespesasFixas();

// Fixed revenues (contracts) into receivables, by the billing period `codigo_tipo_cobranca`:
// 1 monthly, the day in the month of the run; 2 quarterly and 3 yearly, three or twelve months after
// the latest receivable of the contract (its first one in the start month, else in the month of the
// run), every one due by the end of the run's month (quarterly) or year (yearly), so a run missed in
// its month charges it at the next run. Nothing before the start month `data_inicio_pagamento`.
const TipoFixa& ReceitasFixas();

// The contracts valued in minimum wages follow the wage `salario` when it is higher than the one
// they were last valued from (stations with different wages never flip them back); how many changed.
int AjustarSalarioMinimo(QSqlDatabase db, const Decimal& salario);

// The contract number: the customer code as typed, today's day and month, "/", the year, "/", the
// row's key (customer 15 on 5 March 2024 as key 7: "1553/2024/7").
QString NumeroContrato(const QString& cliente, const QDate& hoje, qint64 id);

extern const QString kPerguntaTransferir;  // "Deseja Realmente Tranferir as Despesas Fixas para o Contas À Pagar?"
extern const QString kLancado;             // "Lançado com Sucesso!!"
extern const QString kPerguntaTransferirReceitas;  // "Deseja Realmente Transferir as Receitas Fixas para o Contas À Receber?"
extern const QString kNenhumaReceita;              // "indices já Lançados ou não à  nenhum Cadastrado!!!"

}  // namespace Fixas
