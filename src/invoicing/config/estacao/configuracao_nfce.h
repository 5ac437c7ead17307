#pragma once
// The station's NFC-e settings for the background component (the status probe): read from the
// current store's parametros_nota row on the main thread, kept as a copy, and applied to each
// component the probe's thread builds. The copy is replaced under the component's lease, so a probe
// never sees half a reconfiguration.

#include "fiscal/framework/pcnconversao.h"
#include "invoicing/config/configuracao.h"
#include "invoicing/config/estacao/sonda_nfce.h"

#include <QString>

#include <functional>

class RIDOzNFe;

namespace shell {
class ConjuntoParametros;
class TDMGerais;
}  // namespace fiscalconfig

namespace fiscalconfig {

using shell::ConjuntoParametros;
using shell::TDMGerais;

struct ParametrosNFCe {
    QString uf;  // the authority's state: WEBSERVICE_UF, else the emitter's
    TpcnTipoAmbiente ambiente = taHomologacao;
    TpcnTipoEmissao formaEmissao = teNormal;
    QString arquivoPFX, senhaPFX, numeroSerie;
    QString proxyHost, proxyPorta, proxyUsuario, proxySenha;
    QString pastaSchemas, pastaSalvar;
    QString idCSC, csc;
    // Why the row cannot configure a component (a protected value this station cannot read, no
    // row); empty when it can.
    QString erro;
};

// The station's configuration value of the row the set stands on (the fiscal row alone).
ConfiguracaoFiscal LerConfiguracaoFiscal(const ConjuntoParametros& p);
// The background component's settings: a view of that value.
ParametrosNFCe LerParametrosNFCe(const ConjuntoParametros& p);
// Configures a component built with the background preset; throws the row's error.
void AplicarParametrosNFCe(const ParametrosNFCe& p, RIDOzNFe& nfe);

// What the installation adds to every background component (the CA bundle, the endpoint table);
// nothing by default.
using AjusteInstalacaoNFCe = std::function<void(RIDOzNFe&)>;

// Takes the station's row into the probe's configuration now and after every reconfiguration of the
// parameter module (open, post and scroll of the fiscal parameters).
void RegistrarConfiguracaoNFCe(TDMGerais& dm, AjusteInstalacaoNFCe ajuste = {});
// Replaces the probe's configuration with these settings, under the lease.
void DefinirConfiguracaoNFCe(const ParametrosNFCe& p, AjusteInstalacaoNFCe ajuste = {});

}  // namespace fiscalconfig
