#pragma once
// The check-digit engine of every bank: a weighted sum of the digits from the right, closed by
// modulus 11, 10 or the PIS form of 11. `CalcularDigito` is the pure function; `RIDOzCalcDigito` is
// the object form with the calling order the banks use (CalculoPadrao, weights, Documento, Calcular).
// A `RegraDigito` is a whole rule as data, so a bank declares its digits instead of coding them.

#include "banking/core/modelo/enums.h"

#include <QMap>
#include <QString>
#include <QStringView>

struct ResultadoDigito {
    int soma = 0;
    int resto = 0;
    int digito = 0;
};

// Weights cycle from `inicial` towards `final` (+1 or -1) and restart; the first weight is `atual`
// when it lies in inicial..final, else `inicial`. A character that is not a digit counts as 0 but
// takes its weight. With frModulo10 a product above 9 counts as the sum of its digits.
ResultadoDigito CalcularDigito(QStringView documento, int inicial, int final, int atual,
                               RIDOzCalcDigFormula formula);

class RIDOzCalcDigito {
public:
    QString Documento;
    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    int MultiplicadorAtual = 0;
    RIDOzCalcDigFormula FormulaDigito = frModulo11;

    void CalculoPadrao();
    void Calcular();

    int DigitoFinal() const { return m_resultado.digito; }
    int ModuloFinal() const { return m_resultado.resto; }
    int SomaDigitos() const { return m_resultado.soma; }

private:
    ResultadoDigito m_resultado;
};

// One check-digit rule. Weights are either the cycle inicial..final (ascending or descending) or a
// fixed string of weights aligned on the rightmost digit and repeated leftward ("3298765432").
// `somaAlgarismos` sums the digits of each product (default: only for frModulo10). `porResto` maps a
// remainder to the digit text written ("P", "X", "0"), overriding the formula's digit.
struct RegraDigito {
    RIDOzCalcDigFormula formula = frModulo11;
    int inicial = 2;
    int final = 9;
    int atual = 0;
    QString pesosFixos;
    int somaAlgarismos = -1;  // -1: by the formula; 0: no; 1: yes
    QMap<int, QString> porResto;

    ResultadoDigito calcular(QStringView documento) const;
    // The digit as text after the remainder map.
    QString digito(QStringView documento) const;
};
