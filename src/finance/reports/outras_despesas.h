#pragma once
// The other expenses as their list enters them: the rows of a period (paid, open or all), a new
// row inserted with its value never empty and its history in upper case (60 characters), an
// edited row written only while it is as the list read it, a row deleted by its id.

#include "reports/gravacao.h"

#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>

namespace relatorios_financeiro {

// id, data, data_vencimento, valor, descricao_despesa, pago; `pago` 'S', 'N' or 'T' (all).
std::shared_ptr<report::VisaoDados> lerOutrasDespesas(QSqlDatabase db, const QDate& de, const QDate& ate, const QString& pago);
// The columns written from a row as typed (dates dd/MM/yyyy, value "1.234,50", "Sim"/"Não").
relatorios::LinhaLida despesaGravada(const relatorios::LinhaLida& digitada);
// Empty when the row as typed fits its columns; else what to fix, naming the field (a code read
// into the value, more digits than the column holds).
QString foraDaColunaDespesa(QSqlDatabase db, const relatorios::LinhaLida& digitada);
// The key a new row takes before it is written: a row whose write's outcome was not known (the
// commit's answer lost, the connection not made again) is written again under it, and stands once.
qint64 numeroNovaDespesa(QSqlDatabase db);
// `reservado` (from numeroNovaDespesa, 0: a key of its own): the row of that key written as typed,
// inserted or, when an earlier try wrote it, replaced.
qint64 incluirOutraDespesa(QSqlDatabase db, const relatorios::LinhaLida& digitada, qint64 reservado = 0);
// False (nothing written) when another station changed or deleted the row since it was read.
bool alterarOutraDespesa(QSqlDatabase db, const relatorios::LinhaLida& lida, const relatorios::LinhaLida& digitada);
void excluirOutraDespesa(QSqlDatabase db, qint64 id);

}  // namespace relatorios_financeiro
