/*
 * Turns document fields into printed text through functions that hold no state, so they can be
 * called in any order. Masks are chosen by length, and text that fits none is returned trimmed, so
 * an odd value still shows on the form. Amounts are rounded before they are grouped, and zero
 * dates become empty text. noFusoDaEmissao returns a moment instead, to be passed on to dataHora
 * or a similar function.
 */
#include "fiscal/print/danfe/formatos.h"

#include "platform/virautil.h"

namespace danfe {

QString digitos(const QString& texto) { return VIRaUtil::OnlyNumber(texto); }

QString formatarCNPJCPF(const QString& documento)
{
    const QString d = documento.trimmed();
    if (d.size() == 14 && VIRaUtil::StrIsNumber(d))
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    if (d.size() == 11 && VIRaUtil::StrIsNumber(d))
        return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    return d;
}

QString formatarCEP(int cep)
{
    // A postcode kept as a number loses its leading zeros, and the padding restores them: 1310100
    // gives 01310-100. Negative values print as zero.
    const QString d = QStringLiteral("%1").arg(cep < 0 ? 0 : cep, 8, 10, QLatin1Char('0'));
    return d.left(5) + u'-' + d.mid(5);
}

QString formatarFone(const QString& fone)
{
    const QString d = digitos(fone);
    if (d.size() == 10) return u'(' + d.left(2) + u')' + d.mid(2, 4) + u'-' + d.mid(6);
    if (d.size() == 11) return u'(' + d.left(2) + u')' + d.mid(2, 5) + u'-' + d.mid(7);
    if (d.size() == 8) return d.left(4) + u'-' + d.mid(4);
    return fone.trimmed();
}

QString dinheiro(Currency v, int casas) { return v.roundTo(casas).toStringBR(casas, true); }

QString decimal(const Decimal& v, int casas)
{
    const QString t = v.roundTo(casas).toString(casas);  // "-1234.5000"
    QString inteiro = t.section(u'.', 0, 0), frac = t.section(u'.', 1, 1);
    const bool neg = inteiro.startsWith(u'-');
    // The sign is taken off before grouping, or it would count as a digit and -123 would become
    // -.123.
    if (neg) inteiro.remove(0, 1);
    QString agrupado;
    for (int i = 0; i < inteiro.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: 1234567 gets one with six
        // left and one with three left, giving 1.234.567.
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += u'.';
        agrupado += inteiro[i];
    }
    return (neg ? QStringLiteral("-") : QString()) + agrupado + (casas > 0 ? u',' + frac : QString());
}

QString data(const TDateTime& d) { return d.isZero() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy")); }
QString dataHora(const TDateTime& d) { return d.isZero() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }
QString hora(const TDateTime& d) { return d.isZero() ? QString() : d.toString(QStringLiteral("HH:mm:ss")); }

TDateTime noFusoDaEmissao(const TDateTime& momento, const TDateTime& emissao)
{
    if (momento.isZero())
        return momento;
    // Without an emission date, the moment's own offset is dropped first, so that the machine's
    // offset is used.
    const int fuso = emissao.isZero() ? momento.withoutOffset().effectiveOffsetSecs() : emissao.effectiveOffsetSecs();
    return momento.atOffset(fuso);
}

QString zeros(int numero, int digitos) { return QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')); }

QString numeroAgrupado(int numero)
{
    // Nine is a minimum width, so a ten-digit number is not cut and its last group has four
    // digits.
    const QString z = zeros(numero, 9);
    return z.left(3) + u'.' + z.mid(3, 3) + u'.' + z.mid(6);
}

}  // namespace danfe
