/*
 * Turns the digits of a document into a check digit in two steps: a weighted sum taken from the
 * right, then a formula that closes it into remainder and digit. The free function, the object and
 * the rule share both steps, so a change in either reaches all three. The rule can also use a
 * fixed string of weights and write a text chosen by remainder.
 */
#include "banking/core/calcdigito.h"

namespace {

ResultadoDigito fechar(int soma, RIDOzCalcDigFormula formula)
{
    ResultadoDigito r;
    r.soma = soma;
    switch (formula) {
    // Remainders 0 and 1 both give 0. With weights from 2, "123" sums 3*2 + 2*3 + 1*4 = 16,
    // remainder 5, digit 6.
    case frModulo11:
        r.resto = soma % 11;
        r.digito = r.resto > 1 ? 11 - r.resto : 0;
        break;
    case frModulo10PIS:
        r.resto = soma % 11;
        r.digito = 11 - r.resto;
        if (r.digito > 9) r.digito = 0;
        break;
    case frModulo10:
        r.resto = soma % 10;
        r.digito = 10 - r.resto;
        if (r.digito > 9) r.digito = 0;
        break;
    }
    return r;
}

int valorDe(QChar c)
{
    return (c >= u'0' && c <= u'9') ? c.unicode() - '0' : 0;
}

int produto(int valor, int peso, bool somaAlgarismos)
{
    int p = valor * peso;
    if (somaAlgarismos && p > 9) {
        int s = 0;
        while (p > 0) { s += p % 10; p /= 10; }
        p = s;
    }
    return p;
}

int somaCiclica(QStringView documento, int inicial, int final, int atual, bool somaAlgarismos)
{
    // A descending cycle cannot pass this test, so it starts at inicial whatever atual holds.
    int peso = (inicial <= atual && atual <= final) ? atual : inicial;
    const bool sobe = final >= inicial;
    int soma = 0;
    for (qsizetype i = documento.size() - 1; i >= 0; --i) {
        soma += produto(valorDe(documento[i]), peso, somaAlgarismos);
        if (sobe) {
            if (++peso > final) peso = inicial;
        } else {
            if (--peso < final) peso = inicial;
        }
    }
    return soma;
}

}  // namespace

ResultadoDigito CalcularDigito(QStringView documento, int inicial, int final, int atual,
                               RIDOzCalcDigFormula formula)
{
    return fechar(somaCiclica(documento, inicial, final, atual, formula == frModulo10), formula);
}

void RIDOzCalcDigito::CalculoPadrao()
{
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = frModulo11;
}

void RIDOzCalcDigito::Calcular()
{
    m_resultado = CalcularDigito(Documento, MultiplicadorInicial, MultiplicadorFinal,
                                 MultiplicadorAtual, FormulaDigito);
}

ResultadoDigito RegraDigito::calcular(QStringView documento) const
{
    const bool soma = somaAlgarismos < 0 ? formula == frModulo10 : somaAlgarismos == 1;
    if (pesosFixos.isEmpty())
        return fechar(somaCiclica(documento, inicial, final, atual, soma), formula);
    int total = 0;
    const qsizetype n = pesosFixos.size();
    for (qsizetype i = 0; i < documento.size(); ++i) {
        // Walks the weights from their right end: with ten weights, the eleventh digit from the
        // right takes the last weight again.
        const QChar peso = pesosFixos[n - 1 - (i % n)];
        total += produto(valorDe(documento[documento.size() - 1 - i]), valorDe(peso), soma);
    }
    return fechar(total, formula);
}

QString RegraDigito::digito(QStringView documento) const
{
    const ResultadoDigito r = calcular(documento);
    // Keyed by the remainder, not the digit, so a modulus 11 rule can tell remainders 0 and 1
    // apart.
    const auto it = porResto.constFind(r.resto);
    return it != porResto.constEnd() ? *it : QString::number(r.digito);
}
