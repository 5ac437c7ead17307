#pragma once
// The credit situation: the totals of the open receivables due before a date, within a period
// (both days included) and after a date.

#include "platform/currency.h"
#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>

namespace ContasReceber {

struct SituacaoCrediario {
    Currency tras, periodo, frente;
};

SituacaoCrediario LerSituacaoCrediario(QSqlDatabase db, const QDate& tras, const QDate& de, const QDate& ate, const QDate& frente);

// The one-page summary: the three totals with their dates as typed.
std::unique_ptr<report::Relatorio> RelatorioSituacaoCrediario(const SituacaoCrediario& s, const QString& empresa, const QString& tras,
                                                              const QString& de, const QString& ate, const QString& frente);

}  // namespace ContasReceber
