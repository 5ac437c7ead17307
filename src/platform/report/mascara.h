#pragma once
// Display masks of the report engine: number pictures ("#,##0.00", "R$ ,0.00;(,0.00)", "0.00#,##"),
// date pictures ("dd/mm/yyyy hh:nn:ss") and C integer formats ("%2.2d"). Output is always Brazilian
// ("." groups thousands, "," marks decimals) whatever the machine's locale, and numbers are rounded
// half away from zero on their decimal digits: no binary floating point takes part.

#include "platform/currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace report {

// An exact decimal as digits: what a NUMERIC column, a Currency or a unit value of ten decimals holds.
struct DecimalExato {
    bool negativo = false;
    QString inteiro = QStringLiteral("0");  // no leading zeros (except the single "0")
    QString fracao;                        // no trailing zeros

    // "-1234.5678901234", "12,5", "+3", "1e3" is refused. Blanks around are ignored.
    static std::optional<DecimalExato> ler(QStringView texto);
    static DecimalExato de(Currency valor);
    static DecimalExato de(qint64 valor);
    // A value that arrives as binary floating point: its shortest decimal form of 15 digits.
    static DecimalExato deDouble(double valor);
    // Anything a field may hold (text, integers, doubles); nullopt for the rest.
    static std::optional<DecimalExato> de(const QVariant& valor);

    DecimalExato arredondado(int casas) const;  // half away from zero
    bool zero() const;
    QString texto() const;  // "-1234.5", for tests and messages
};

// Sums, counts and averages of exact decimals (ten decimals, 128 bits): totals of reports and grids.
class SomaExata {
public:
    void somar(const DecimalExato& v);
    void contar() { ++contagem_; }
    DecimalExato soma() const;
    DecimalExato media() const;   // half away from zero at the tenth decimal; 0 without values
    qint64 contagem() const { return contagem_; }

private:
    __int128 soma_ = 0;
    qint64 contagem_ = 0;
};

// Formats a number by a picture; an empty picture gives the shortest plain form ("1234,5").
QString formatarNumero(const DecimalExato& valor, const QString& mascara);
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
