/*
 * Splits a sale's discount, surcharge and freight into one share per line, in whole cents. Ratear
 * runs RatearValor once for each amount above zero and joins the shares into each line's total;
 * Balancear works on that result afterwards, against the header's total. Results match the lines
 * by index, and the last line taking part absorbs the leftover cents, so the caller's order
 * decides which line that is.
 */
#include "sales/posting/rateio.h"

#include <algorithm>

namespace UFuncoesVendas {

namespace {

Currency R2(Currency c) { return c.roundABNT(2); }

// n / d in cents, a remainder of exactly half going to the even cent (d > 0).
Currency CentavosABNT(__int128 n, __int128 d)
{
    // The sign is set aside so that halves round alike on both sides of zero: 5/2 gives 2, 7/2
    // gives 4 and -7/2 gives -4.
    const bool neg = n < 0;
    if (neg) n = -n;
    __int128 q = n / d;
    const __int128 r2 = (n % d) * 2;
    if (r2 > d || (r2 == d && (q % 2) != 0)) ++q;
    // A raw unit is a hundredth of a cent, hence the factor 100.
    return Currency::fromRaw(static_cast<int64_t>((neg ? -q : q) * 100));
}

}  // namespace

std::vector<Currency> RatearValor(const std::vector<LinhaRateio>& linhas, Currency subTotal, Currency valor)
{
    std::vector<Currency> partes(linhas.size());
    if (!(valor > Currency())) return partes;
    // When no line is flagged, every line takes part, so the amount still has somewhere to go.
    const bool algumaNaBase =
        std::any_of(linhas.begin(), linhas.end(), [](const LinhaRateio& l) { return l.naBase; });
    auto participa = [&](size_t i) { return !algumaNaBase || linhas[i].naBase; };
    Currency b;
    int ultimo = -1;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (participa(i)) {
            b = b + linhas[i].valorTotal;
            ultimo = static_cast<int>(i);
        }
    // Lines that sum to zero or less fall back on the subtotal; the check below keeps a zero or
    // negative base from becoming the divisor.
    const Currency base = (b != subTotal && b > Currency()) ? b : subTotal;
    if (!(base > Currency()) || ultimo < 0) return partes;
    const Currency alvo = R2(valor);
    // Rate = A / base x 100 and share = line / 100 x rate, each exact before its one rounding.
    const Currency taxa = CentavosABNT(static_cast<__int128>(valor.raw()) * 10000, base.raw());
    Currency acumulado;
    // Three lines of 10.00 sharing 10.00 have a rate of 33.33 and shares of 3.33; the sum stops at
    // 9.99, so the last line gets 3.34.
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (!participa(i)) continue;
        Currency parte = CentavosABNT(static_cast<__int128>(linhas[i].valorTotal.raw()) * taxa.raw(),
                                      static_cast<__int128>(Currency::kOne) * Currency::kOne);
        acumulado = R2(acumulado + parte);
        if (acumulado > alvo) {
            // The running sum is not cut back with the share, so once it has passed the target,
            // later shares come out negative here and end as zero.
            parte = parte - (acumulado - alvo);
            if (parte.isNegative()) parte = Currency();
        } else if (static_cast<int>(i) == ultimo && alvo > acumulado) {
            parte = parte + (alvo - acumulado);
        }
        partes[i] = parte;
    }
    return partes;
}

std::vector<ParteRateio> Ratear(const std::vector<LinhaRateio>& linhas, Currency subTotal, Currency desconto,
                                bool descontoPorItem, Currency acrescimo, Currency frete)
{
    std::vector<ParteRateio> r(linhas.size());
    const bool comDesconto = desconto > Currency() && !descontoPorItem;
    const bool comAcrescimo = acrescimo > Currency();
    const bool comFrete = frete > Currency();
    std::vector<Currency> d, a, f;
    if (comDesconto) d = RatearValor(linhas, subTotal, desconto);
    if (comAcrescimo) a = RatearValor(linhas, subTotal, acrescimo);
    if (comFrete) f = RatearValor(linhas, subTotal, frete);
    for (size_t i = 0; i < linhas.size(); ++i) {
        ParteRateio& p = r[i];
        if (comDesconto) p.desconto = d[i];
        if (comAcrescimo) p.acrescimo = a[i];
        if (comFrete) p.frete = f[i];
        p.aplicado = comDesconto || comAcrescimo || comFrete;
        // Lines outside the base get a total too, with zero shares, because Balancear adds up
        // every line.
        if (p.aplicado) p.totalRateado = R2(linhas[i].valorTotal - p.desconto + p.acrescimo + p.frete);
    }
    return r;
}

void Balancear(std::vector<ParteRateio>& partes, const std::vector<LinhaRateio>& linhas, Currency total)
{
    const bool algumaNaBase =
        std::any_of(linhas.begin(), linhas.end(), [](const LinhaRateio& l) { return l.naBase; });
    // Same choice of line as in RatearValor, so the correction lands where the leftover cents
    // went.
    int ultimo = -1;
    for (size_t i = 0; i < linhas.size() && i < partes.size(); ++i)
        if (!algumaNaBase || linhas[i].naBase) ultimo = static_cast<int>(i);
    if (ultimo < 0) return;
    ParteRateio& p = partes[static_cast<size_t>(ultimo)];
    if (!p.aplicado || !(p.frete > Currency())) return;
    Currency soma;
    for (const ParteRateio& x : partes) soma = soma + x.totalRateado;
    const Currency diferenca = R2(total) - soma;
    if (diferenca.isZero()) return;
    // Totals of 99.99 against a header of 100.00 turn a freight share of 5.00 into 5.01.
    Currency frete = p.frete + diferenca;
    if (frete.isNegative()) frete = Currency();
    p.frete = frete;
    p.totalRateado = R2(linhas[static_cast<size_t>(ultimo)].valorTotal - p.desconto + p.acrescimo + p.frete);
}

}  // namespace UFuncoesVendas
