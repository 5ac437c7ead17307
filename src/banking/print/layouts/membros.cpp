// Which report prints each layout member.
#include "banking/print/layouts/declaracao.h"

namespace LayoutsBoleto {

// Members without their own case, among them lPadraoPIX, lPadraoEntrega and lPadraoEntrega2, share
// LayoutBoleto, so a new member silently gets that layout until a case is added here.
const Layout &LayoutDoMembro(RIDOzBolLayOut membro)
{
    switch (membro) {
    case lCarne: return BoletoCarne();
    case lReciboTopo: return BoletoReciboTopo();
    case lFaturaDetal: return LayoutFaturaDetal();
    case lTermica80mm: return LayoutTermica();
    case lPrestaServicos: return LayoutServicos();
    case lCarneA5: return LayoutCarneA5();
    default: return LayoutBoleto();
    }
}

}  // namespace LayoutsBoleto
