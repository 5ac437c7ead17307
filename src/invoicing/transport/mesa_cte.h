#pragma once
// The CT-e desk headless: the transport desk over the CT-e component, whose transmission is the
// synchronous reception of layout 4.00 (one CT-e, its stored signed bytes, answered with the
// protocol), and the duplicate of a row. The CT-e component holds no event service: the
// cancellation of a CT-e is not sent from here.

#include "invoicing/transport/mesa_transporte.h"

class RIDOzCTe;

namespace transportdesk {

class MesaCTe : public MesaTransporte {
public:
    MesaCTe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzCTe& cte, EmitenteTransporte emitente);

    // The row copied under a new number, without status, code, key, protocols, XML, file name or
    // the cancelled mark, with its notes, components and units. The new number.
    int Duplicar(int numero);

    RIDOzCTe& Componente() { return m_cte; }

private:
    RIDOzCTe& m_cte;
};

}  // namespace transportdesk
