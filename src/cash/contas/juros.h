#pragma once
// The one rule for what an open receivable is worth on a date: days late, simple interest per day
// (a thirtieth of the monthly rate) after its grace, the late fine on the nominal value, and the
// ten-cent rounding. Every window that shows or stores a current value calls it; the sum is kept
// exact (a fraction of the rates) until the single rounding to cents.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>

#include <optional>

namespace Financeiro {

// The station's interest settings (its parametros_caixa row).
struct RegraJuros {
    Decimal jurosMensal;         // percent a month
    int diasCarencia = 0;        // interest only after more days late than this
    Decimal jurosMulta;          // fine, percent of the nominal value
    int diasCarenciaMulta = 0;   // fine from this many days late on
    QChar tipoRecParc = u'A';    // 'A' or 'N' (partial receipts); 'N' also rounds the interest by ten cents
    bool arredondarUltimaCasa = false;  // ARREDONDAR_ULTIMA_CASA not 'N'

    // The row of the station; zero rates and graces when there is none.
    static RegraJuros Ler(QSqlDatabase db, int estacao);
};

// What the rule reads of a title.
struct FigurasTitulo {
    Currency valor;                 // nominal open value
    QDate vencimento;
    std::optional<QDate> dataParc;  // last partial receipt
    Currency tmpValor2;             // open rest after the last partial receipt
};

struct ValorAtual {
    int dias = 0;      // days late (0 when not late)
    Currency valor;    // current value, in cents
    Currency juros;    // valor - nominal
};

// The title's value on `hoje`. Without calcularJuros (the cashier said no) the nominal value.
ValorAtual CalculaValorAtual(const RegraJuros& regra, const FigurasTitulo& titulo, const QDate& hoje,
                             bool calcularJuros = true);

// Ten-cent rounding: to cents (half away from zero), then a last digit up to 5 goes down to the ten
// cents, above 5 up (12,35 -> 12,30; 12,36 -> 12,40).
Currency ArredondaUltimaCasaDecimal(Currency x);

// Days late of a due date on `hoje` by the counter's count (at most five digits, never negative).
int DiasAtraso(const QDate& vencimento, const QDate& hoje);

// The customer statements' variant: simple interest by the day at a thirtieth of a monthly percent,
// with no grace and no fine, value + value x jurosMensal / 30 x dias / 100, rounded once to cents.
Currency ValorComJurosDiarios(Currency valor, Decimal jurosMensal, int dias);

}  // namespace Financeiro
