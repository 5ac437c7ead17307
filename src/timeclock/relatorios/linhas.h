#pragma once
// The rows of the hour reports, computed in memory from the clock's tables (no work table): the
// detailed day-by-day lines of one employee, the hour totals per employee, the running balance per
// active employee and the monthly balances in year and month order.

#include "timeclock/regras/horas.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace ponto {

// A worked period started and never closed shows "Incompleta" in place of its end. A line made of
// a row the monthly computation wrote says what it is by that row's text (`marca`: "** D.S.R. **",
// "Feriado: …", "Ferias!", a day off's reason, "INSS"); a day worked on a holiday says
// "Feriado trabalhado: " and the holiday.
struct LinhaDetalhada {
    QDate data;
    QString funcionario;
    QString inicioExpediente, inicioAlmoco, fimAlmoco, fimExpediente, tempoAlmoco, folga, ferias, totalHoras;
    QString marca;
};
struct Detalhado {
    QList<LinhaDetalhada> linhas;  // by day, then in the order written
    int minutosTrabalhados = 0;    // vacation included
    int minutosFolgas = 0;
    int minutosFerias = 0;
};
struct RegistroHoras {
    QDate data;
    QVariant horai, horas;
    QString status;
    QString descricao;
};
// The lines of one employee's rows of the period (in date, then entry order); `feriados`: the
// holidays' descriptions by date.
Detalhado LinhasDetalhadas(const QList<RegistroHoras>& registros, const QString& funcionario,
                           const QMap<QDate, QString>& feriados = {});
// One employee's lines, or (no code: "TODOS") every employee with rows in the period, by name, the
// totals of them all.
Detalhado RelatorioDetalhado(QSqlDatabase db, std::optional<int> codigo, const QDate& de, const QDate& ate);

struct TotalFuncionario {
    QString funcionario;
    int horas = 0, minutos = 0;
};
// Every employee (inactive ones too) by name: all his rows of the period, whatever their status.
QList<TotalFuncionario> RelatorioTotais(QSqlDatabase db, std::optional<int> codigo, const QDate& de, const QDate& ate);

struct SaldoFuncionario {
    int codigo = 0;
    QString nome;
    int horas = 0, minutos = 0;
};
// Every active employee by code with the sum of his monthly balances.
QList<SaldoFuncionario> RelatorioSaldos(QSqlDatabase db, std::optional<int> codigo);

struct SaldoMes {
    int codigo = 0;
    QString nome;
    QString mesAno;
    int saldoHoras = 0, saldoMinutos = 0;
};
// The monthly balances by employee, then by year and month.
QList<SaldoMes> RelatorioSaldosMensais(QSqlDatabase db, std::optional<int> codigo);

// Hours, ":" and two-digit minutes; hours not padded ("176:05").
QString TextoTotal(int minutos);

}  // namespace ponto
