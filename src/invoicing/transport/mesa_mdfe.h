#pragma once
// The MDF-e desk headless: the transport desk over the MDF-e component, whose transmission is a
// batch of one manifest polled for its receipt, and the two events of an authorised, open manifest:
// its cancellation and its closing (at the first unloading municipality). Each event opens its
// journal row before it leaves; an answer other than 135 or 155 is shown, and changes nothing.

#include "invoicing/transport/mesa_transporte.h"

class RIDOzMDFe;

namespace transportdesk {

class MesaMDFe : public MesaTransporte {
public:
    MesaMDFe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzMDFe& mdfe, EmitenteTransporte emitente);

    // "Cancelar MDFe" with the justification typed (15 characters at least).
    ResultadoTransporte Cancelar(int numero, const QString& justificativa);
    // The closing event ("Encerrar"), dated today.
    ResultadoTransporte Encerrar(int numero);

    RIDOzMDFe& Componente() { return m_mdfe; }

protected:
    std::optional<ResultadoTransporte> ResolverEvento(const nfedesk::OperacaoNFe& op) override;

private:
    ResultadoTransporte EnviarEvento(int numero, nfedesk::TipoOperacao tipo, const QString& justificativa);
    // Records an accepted event of the kind.
    ResultadoTransporte GravarEvento(int numero, nfedesk::TipoOperacao tipo, const QString& protocolo, const QByteArray& xml);

    RIDOzMDFe& m_mdfe;
};

inline const QString kJustificativaCurta = QStringLiteral("A Justificativa deve possuirino imínimo 15 caracteres");

}  // namespace transportdesk
