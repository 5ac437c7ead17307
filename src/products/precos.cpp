/*
 * Works out the dependent price fields after one field of a product or kit row changes, and hands
 * back the changed copy. Each case derives in one direction: from cost and margin up to the sale
 * prices, or from a typed price back to its percentage. The cases share prazoDoVista, Margem and
 * Juros, and a field that a case does not assign keeps the value it came with.
 */
#include "products/precos.h"

namespace precos {
namespace {

const Decimal k100 = Decimal::fromInt(100);
const Decimal kZero;

bool positivo(Decimal x) { return x > kZero; }

// Steps 1 and 2 of a cash price change: the term price from the cash price and the interest counted
// as a whole percent (without interest the cash price itself, or rounded on a kit's row).
void prazoDoVista(Precos& p, bool arredondaSemJuros = false)
{
    // A cash price that rounds to 0.00, such as 0.004, clears both the term price and the
    // interest.
    if (R2(p.precoVista).isZero()) {
        p.precoPrazo = kZero;
        p.juros = kZero;
        return;
    }
    // Only the whole percent enters the price: 50.00 at 10.6 counts as 11 and gives 55.50, while
    // p.juros keeps 10.6.
    if (R2(p.juros).isZero())
        p.precoPrazo = arredondaSemJuros ? R2(p.precoVista) : p.precoVista;
    else
        p.precoPrazo = R2(p.precoVista + R0(p.juros) * p.precoVista / 100);
}

}  // namespace

Decimal R2(Decimal x) { return x.roundABNT(2); }
Decimal R0(Decimal x) { return x.roundABNT(0); }

Decimal Margem(Decimal precoVista, Decimal custo)
{
    // The zero test guards the division; cost 40 and cash price 50 give 5000 / 40 - 100 = 25.
    if (custo.isZero()) return kZero;
    return R2(precoVista * k100 / custo - k100);
}

Decimal Juros(Decimal precoPrazo, Decimal precoVista)
{
    if (R2(precoPrazo).isZero() || precoVista.isZero()) return kZero;
    return R2(precoPrazo * k100 / precoVista - k100);
}

Precos Recalcula(Precos p, Evento e, bool calcularMl)
{
    switch (e) {
    case Evento::SaiuCusto:
    case Evento::MudouMargem:
        // Without a positive cost the whole row stays as it was, the suggested price included.
        if (!positivo(p.custo)) break;
        p.precoSugerido = R2(p.custo + p.custo * p.ml / 100);
        // Cost 40 and margin 25 suggest 50.00; the sale prices follow only when calcularMl is set.
        if (calcularMl) {
            p.precoVista = p.precoSugerido;
            p.precoPrazo = R2(p.precoVista + p.precoVista * p.juros / 100);
        }
        break;
    case Evento::MudouPrecoVista:
        prazoDoVista(p);
        if (!R2(p.precoVista).isZero()) p.ml = Margem(p.precoVista, p.custo);
        break;
    case Evento::MudouJuros:
        p.ml = R2(p.precoVista).isZero() ? kZero : Margem(p.precoVista, p.custo);
        p.precoPrazo = p.precoVista + p.precoVista * p.juros / 100;
        break;
    case Evento::SaiuJuros:
        if (positivo(p.precoVista)) prazoDoVista(p, true);
        break;
    case Evento::MudouPrecoPrazo:
        p.juros = Juros(p.precoPrazo, p.precoVista);
        break;
    }
    return p;
}

Precos RecalculaComponente(Precos p, EventoKit e)
{
    switch (e) {
    case EventoKit::SaiuCustoMargemJurosPrazo:
        if (!positivo(p.custo)) break;
        p.precoVista = R2(p.custo + p.ml * p.custo / 100);
        p.precoPrazo = R2(p.precoVista + p.juros * p.precoVista / 100);
        break;
    case EventoKit::MudouPrecoVista:
        prazoDoVista(p, true);
        break;
    case EventoKit::SaiuPrecoVista:
        if (!positivo(p.custo)) break;
        // The term price is settled first, through the same path as a change of the cash price,
        // and the margin is then read from the row that comes back.
        p = RecalculaComponente(p, EventoKit::MudouPrecoVista);
        p.ml = Margem(p.precoVista, p.custo);
        break;
    case EventoKit::MudouJuros:
        p.ml = R2(p.precoVista).isZero() ? kZero : Margem(p.precoVista, p.custo);
        p.precoPrazo = R2(p.precoVista + p.juros * p.precoVista / 100);
        break;
    case EventoKit::MudouPrecoPrazo:
        p.juros = Juros(p.precoPrazo, p.precoVista);
        break;
    }
    return p;
}

}  // namespace precos
