#pragma once
// The price recomputations of the product registry and of kit components, each a pure function of
// the field that changed. Exact decimals; two-place and whole roundings take halves to the even
// neighbour; a division by a zero cost or cash price gives 0.

#include "platform/decimal.h"

namespace precos {

// Two places, halves to even (2.675 -> 2.68, 2.665 -> 2.66).
Decimal R2(Decimal x);
// Whole number, halves to even (2.5 -> 2, 3.5 -> 4).
Decimal R0(Decimal x);

struct Precos {
    Decimal custo;
    Decimal ml;          // margin over cost, percent
    Decimal precoVista;
    Decimal juros;       // term surcharge over the cash price, percent
    Decimal precoPrazo;
    Decimal precoSugerido;
};

// What the user did on the product record.
enum class Evento {
    SaiuCusto,        // left "Custo"
    MudouMargem,      // any change of "% ML"
    MudouPrecoVista,  // "Preço Vista" changed (focus on it or on the interest)
    MudouJuros,       // "Juros" changed
    SaiuJuros,        // left "Juros"
    MudouPrecoPrazo,  // "Preço Prazo", "Preço Gelado" or "Preço Promoção" changed, or left
};

Precos Recalcula(Precos p, Evento e, bool calcularMl);

// A kit component's row.
enum class EventoKit { SaiuCustoMargemJurosPrazo, MudouPrecoVista, SaiuPrecoVista, MudouJuros, MudouPrecoPrazo };
Precos RecalculaComponente(Precos p, EventoKit e);

// The margin of a cash price over a cost, and the interest of a term price over a cash price
// (0 when the base is 0).
Decimal Margem(Decimal precoVista, Decimal custo);
Decimal Juros(Decimal precoPrazo, Decimal precoVista);

}  // namespace precos
