#pragma once
// Display masks of the report engine: number pictures ("#,##0.00", "R$ ,0.00;(,0.00)", "0.00#,##"),
// date pictures ("dd/mm/yyyy hh:nn:ss") and C integer formats ("%2.2d"). Output is always Brazilian
// ("." groups thousands, "," marks decimals) whatever the machine's locale, and numbers are rounded
// half away from zero on their decimal digits (the platform's Decimal): no binary floating point
// takes part.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace report {

// A field's value as the exact decimal it holds: NUMERIC text, integers, Decimal, doubles (through
// their shortest decimal form); nullopt for anything else.
std::optional<Decimal> decimalDe(const QVariant& valor);

// Sums, counts and averages of a column (totals of reports and grids).
struct Totalizador {
    Decimal soma;
    qint64 contagem = 0;
    void somar(const Decimal& v) { soma += v; ++contagem; }
    Decimal media() const { return contagem ? soma / contagem : Decimal(); }  // half away from zero
};

// Formats a number by a picture; an empty picture gives the shortest plain form ("1234,5").
QString formatarNumero(const Decimal& valor, const QString& mascara);
QString formatarNumero(Currency valor, const QString& mascara);
// Text that is not a number is returned as it stands.
QString formatarNumero(const QVariant& valor, const QString& mascara);

// Date and time pictures: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// t tt c am/pm and quoted literals; "m" right after an hour is the minute. Names in Portuguese.
QString formatarDataHora(const QDateTime& valor, const QString& mascara);

// The C integer format "%[-][0][w][.p]d" with the text around it ("%2.2d" gives "07").
QString formatarInteiroC(const QString& formato, qint64 valor);

// The forms the report expressions print: Report.DateShort and friends.
QString dataCurta(const QDateTime& t);   // 16/12/2026
QString horaCurta(const QDateTime& t);   // 00:07
QString dataLonga(const QDateTime& t);   // quarta-feira, 16 de dezembro de 2026
QString horaLonga(const QDateTime& t);   // 00:07:31

}  // namespace report
