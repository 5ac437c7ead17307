#pragma once
// The month of one employee computed in memory: his schedule, the month's rows and those of the
// trailing week of the month before, the holidays, vacations, days off and INSS leave in; the rows
// the month generates (paid weekly rest, holidays, vacation, days off, INSS leave) and the month's
// result out. No database here: the run (apuracao.h) reads the inputs and writes the outputs.
//
// Rules kept: an unjustified absence on a weekday costs that week's Sunday and its holidays; a
// Saturday never clears the week; holidays of a week ending after the month's last Sunday are left
// to the next month's run, which meets them in its trailing week.

#include "timeclock/regras/horas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace ponto {

struct Funcionario {
    int codigo = 0;
    QString nome;
    QString ativo;
    QVariant horaEntrada;   // hora_entrada_antes
    QVariant cargaDiaria;   // carga_horario_diaria
    QVariant cargaSabado;   // carga_horario_sabado
    QVariant cargaMensal;   // carga_horaria_mensal (NULL: 0)
};

// A row of `horas` as read or as generated.
struct LinhaHoras {
    int lancamento = 0;  // 0: generated
    QDate data;
    QVariant horai;
    QVariant horas;
    QString status;
    QVariant descricao;
    bool operator==(const LinhaHoras&) const = default;
};

struct Feriado {
    QDate data;
    QString descricao;
};
struct Afastamento {  // a vacation or an INSS leave: every day from inicio to fim
    QDate inicio;
    QDate fim;
};
struct Folga {
    QDate data;
    QVariant horaInicio;
    QVariant horaFinal;
    QString tipo;
    QVariant justificativa;
};

struct EntradaMes {
    Funcionario funcionario;
    int ano = 0;
    int mes = 0;
    // The month's rows that a new computation keeps (any status but R, F, E and G).
    QList<LinhaHoras> linhasMes;
    // The rows of the last seven days of the month before (every status).
    QList<LinhaHoras> linhasAnterior;
    QList<Feriado> feriados;  // in date order
    QList<Afastamento> ferias;
    QList<Afastamento> inss;
    QList<Folga> folgas;      // in key order
};

struct ResultadoMes {
    int horasTrabalhadas = 0;
    int minutosTrabalhados = 0;
    int metaHoras = 0;
    int saldoHoras = 0;
    int saldoMinutos = 0;
    bool operator==(const ResultadoMes&) const = default;
};

struct SaidaMes {
    QList<LinhaHoras> geradas;          // in the order written
    std::optional<ResultadoMes> resultado;  // none: the month has no row (an earlier result stays)
    // The days of the month with a period started and never closed (its end still "00:00:00" or
    // missing): it counts nothing, so the clerk is told before the month is taken as closed.
    QList<QDate> incompletas;
};

// "Marcação incompleta em 23/12 de CARLOS".
QString TextoMarcacaoIncompleta(const QDate& dia, const QString& funcionario);

// "MM/YYYY" of the month.
QString TextoMesAno(int ano, int mes);
// The first day of the trailing week read (seven days before the month).
QDate InicioSemanaAnterior(int ano, int mes);

SaidaMes ApurarMes(const EntradaMes& e);

}  // namespace ponto
