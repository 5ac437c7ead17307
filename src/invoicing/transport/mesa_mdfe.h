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
    ResultadoTransporte Cancelar(int numero, const QString& justificativa) override;
    // The closing event ("Encerrar"), dated today.
    ResultadoTransporte Encerrar(int numero);

    // "Consulta MDFes não encerrados": the keys the authority holds open for the emitter kept in
    // MDFE_NAO_ENCERRADOS, each once whatever the number of listings (under the table's lock), with
    // the number of the own manifest of that key. The rows added (cStat the answer's).
    ResultadoTransporte ListarNaoEncerrados();
    // "Ações" of a listed key: closed through the own manifest of that key (its authorised XML, the
    // listed row's pk as the batch id); a key without an own authorised manifest is refused.
    ResultadoTransporte EncerrarNaoEncerrado(int pk);

    RIDOzMDFe& Componente() { return m_mdfe; }

protected:
    std::optional<ResultadoTransporte> ResolverEvento(const nfedesk::OperacaoNFe& op) override;

private:
    ResultadoTransporte EnviarEvento(int numero, nfedesk::TipoOperacao tipo, const QString& justificativa, qint64 lote);

    RIDOzMDFe& m_mdfe;
};

}  // namespace transportdesk
