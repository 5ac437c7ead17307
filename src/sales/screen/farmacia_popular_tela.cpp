/*
 * Holds one program-wide set of callbacks, created empty on first use.
 */
#include "sales/screen/farmacia_popular_tela.h"

namespace TelaVenda {

ServicosFarmaciaPopular& FarmaciaPopularTela()
{
    static ServicosFarmaciaPopular s;
    return s;
}

}  // namespace TelaVenda
