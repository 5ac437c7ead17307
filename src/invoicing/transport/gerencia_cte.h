#pragma once
// The CT-e desk headless: the transport desk over the CT-e component, whose transmission is the
// synchronous reception of layout 4.00 (one CT-e, its stored signed bytes, answered with the
// protocol), the cancellation event of an authorised CT-e (journalled before it leaves, an answer
// other than 135 or 136 shown and changing nothing), and the duplicate of a row.

#include "invoicing/transport/gerencia_transporte.h"

class RIDOzCTe;

namespace transportdesk {

class GerenciaCTe : public GerenciaTransporte {
public:
    GerenciaCTe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzCTe& cte, EmitenteTransporte emitente);

    // The row copied under a new number, without status, code, key, protocols, XML, file name or
    // the cancelled mark, with its notes, components and units. The new number.
    int Duplicar(int numero);

    // "Cancelar CTe" with the justification typed (15 characters at least).
    ResultadoTransporte Cancelar(int numero, const QString& justificativa) override;

    // "Inutilizar": the number of a row never sent (being entered, or generated and not transmitted)
    // voided with the justification typed (15 characters at least), so that it is no longer taken
    // for one that can still be sent. The layout 4.00 has no voiding request (the service ended with
    // 3.00): the number is recorded here as not used, with its reason, and nothing is sent. Refused
    // while a request of the number is open.
    ResultadoTransporte Inutilizar(int numero, const QString& justificativa);

    RIDOzCTe& Componente() { return m_cte; }

protected:
    std::optional<ResultadoTransporte> ResolverEvento(const nfedesk::OperacaoNFe& op) override;

private:
    RIDOzCTe& m_cte;
};

}  // namespace transportdesk
