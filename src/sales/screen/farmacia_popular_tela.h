#pragma once
// The sale screen's popular-pharmacy programme, set by the program (the pharmacy provides it): the
// request of the open sale's programme items (F1) and their confirmation after the sale's commit
// with the number it got. Unset: F1 says the form is not available and nothing is confirmed.

#include <functional>

namespace TelaVenda {

class TFrmInclusaoVendas;
class VendaAberta;

struct ServicosFarmaciaPopular {
    std::function<void(TFrmInclusaoVendas&)> solicitar;
    // After the commit; whatever it throws is told without undoing the sale.
    std::function<void(VendaAberta&, int numeroVenda)> confirmar;
};

ServicosFarmaciaPopular& FarmaciaPopularTela();

}  // namespace TelaVenda
