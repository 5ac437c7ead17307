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

    RIDOzCTe& Componente() { return m_cte; }

protected:
    std::optional<ResultadoTransporte> ResolverEvento(const nfedesk::OperacaoNFe& op) override;

private:
    RIDOzCTe& m_cte;
};

}  // namespace transportdesk
