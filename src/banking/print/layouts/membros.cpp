// Which report prints each layout member.
#include "banking/print/layouts/declaracao.h"

namespace LayoutsBoleto {

const Layout &LayoutDoMembro(RIDOzBolLayOut membro)
{
    switch (membro) {
    default:
        return LayoutBoleto();
    }
}

}  // namespace LayoutsBoleto
