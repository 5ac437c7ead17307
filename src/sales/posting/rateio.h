#pragma once
// Spreading a sale's discount, surcharge and freight over its item lines. Items come from the
// smallest line total to the largest; shares are rounded to cents by ABNT NBR 5891 and the last
// item of the base takes what rounding left, so the shares of each amount add up to it exactly.
// Lines outside the base get no share.

#include "platform/currency.h"

#include <vector>

namespace UFuncoesVendas {

struct LinhaRateio {
    Currency valorTotal;
    bool naBase = true;  // RATEIO_DESCONTO
};

struct ParteRateio {
    Currency desconto, acrescimo, frete, totalRateado;
    bool aplicado = false;  // some share was set: totalRateado holds the line's total after them
};

// Shares of one amount over the lines (in their order), with the base the header gives.
std::vector<Currency> RatearValor(const std::vector<LinhaRateio>& linhas, Currency subTotal, Currency valor);

// The three amounts over the lines; discount only when no line has its own discount
// (`descontoPorItem`). totalRateado = valorTotal - desconto + acrescimo + frete on every applied line.
std::vector<ParteRateio> Ratear(const std::vector<LinhaRateio>& linhas, Currency subTotal, Currency desconto,
                                bool descontoPorItem, Currency acrescimo, Currency frete);

// Final balancing: when the last line of the base took a freight share and the lines' totals after
// the shares do not add up to the header's total, the difference moves onto that line's freight
// share (never below zero), its total following, so the line relation holds on every line.
void Balancear(std::vector<ParteRateio>& partes, const std::vector<LinhaRateio>& linhas, Currency total);

}  // namespace UFuncoesVendas
