#pragma once
// The background NFC-e component of the station: one lease shared by the status probe and every
// reconfiguration, the configuration the probe's thread applies to a component of its own, the
// status request and the pass that settles the send journal's NFC-e of unknown outcome.

#include <QString>

#include <functional>
#include <mutex>

class RIDOzNFe;

namespace fiscalconfig {

// The one lease on the background NFC-e component: the status probe holds it for its request and
// a reconfiguration from the parameters takes it before changing what the probe reads.
class TArrendamentoNFCe {
public:
    std::unique_lock<std::mutex> Tomar() { return std::unique_lock<std::mutex>(m_); }

private:
    std::mutex m_;
};
TArrendamentoNFCe& ArrendamentoNFCe();

// Configures a component from the station's parameters (the fiscal configuration sets it; it is
// called on the probe's thread, under the lease, with a component of that thread).
using ConfiguradorNFCe = std::function<void(RIDOzNFe&)>;
ConfiguradorNFCe& ConfiguracaoNFCeConsultas();

// The status request of the NFC-e service with a component of its own: "NFCe em operação!" when the
// authority says the service runs, the authority's message otherwise, "NFCe sem comunicação! Erro: "
// and the error when the request fails. When the service answers, the same pass settles the send
// journal's NFC-e whose outcome is unknown (ResolverPendentesNFCe). Never shows anything.
QString VerificaStatusNFCe(const ConfiguradorNFCe& configurar);

// Consults the authority about every NFC-e of the station's send journal whose outcome is unknown,
// with the component given (configured, used under the lease); what is settled is written into the
// journal, what cannot be is left for the next pass. The number of entries settled; never throws.
int ResolverPendentesNFCe(RIDOzNFe& nfe);

}  // namespace fiscalconfig
