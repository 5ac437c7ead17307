/*
 * Keeps one source function for the whole program, replaced through the returned reference and
 * called afresh at each reading.
 */
#include "orders/comum/imagens_loja.h"

namespace orders {

std::function<ImagensLoja()>& FonteImagensLoja()
{
    static std::function<ImagensLoja()> fonte;
    return fonte;
}

ImagensLoja LerImagensLoja()
{
    const auto& f = FonteImagensLoja();
    return f ? f() : ImagensLoja{};
}

}  // namespace orders
