/*
 * Sends a voiding request through the NF-e component and returns its status, reason, protocol and
 * XML; the free function at the end must have configured that component first.
 */
#include "invoicing/config/estacao/inutilizacao_nfce.h"

#include "fiscal/nfe/component/inutilizacao.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/config/estacao/sonda_nfce.h"

#include <stdexcept>

namespace fiscalconfig {

InutilizacaoNFCe::InutilizacaoNFCe(RIDOzNFe& nfe) : nfe_(nfe)
{
    timeoutMs = nfe_.Configuracoes().WebServices().TimeOut();
}

shell::ComponenteInutilizacao::Resposta InutilizacaoNFCe::Inutilizar(const QString& cnpj, const QString& justificativa,
                                                              int ano, int modelo, int serie, qint64 inicio, qint64 fim)
{
    TWebServicesConf& ws = nfe_.Configuracoes().WebServices();
    // Built before the SetTimeOut below, so it holds the old value, and its destructor restores it
    // on return and on a rethrow alike.
    struct Tempo {
        TWebServicesConf& ws;
        int antes;
        ~Tempo() { ws.SetTimeOut(antes); }
    } tempo{ws, ws.TimeOut()};
    ws.SetTimeOut(timeoutMs);
    TNFeInutilizacao& s = nfe_.WebServices().Inutilizacao();
    // The catch below tells a rejection from silence by cStat, so an earlier request's code must
    // be gone.
    s.Clear();
    try {
        nfe_.WebServices().Inutiliza(cnpj, justificativa, ano, modelo, serie, static_cast<int>(inicio),
                                     static_cast<int>(fim));
    } catch (const std::exception&) {
        // A rejection is the authority's answer, for the caller to show.
        if (s.cStat == 0) throw;
    }
    return {s.cStat, s.xMotivo, s.Protocolo, s.XML_ProcInutNFe};
}

void ConfigurarInutilizacaoNFCe(RIDOzNFe& nfe)
{
    // The lease lasts only for the inner block; the component is set up from the local copy.
    ConfiguradorNFCe configurar;
    {
        auto lease = ArrendamentoNFCe().Tomar();
        configurar = ConfiguracaoNFCeConsultas();
    }
    if (!configurar) throw std::runtime_error("a configuração da NFC-e desta estação não foi carregada.");
    nfe.Presets(RIDOzNFe::TInstancia::NFCeVenda);
    configurar(nfe);
}

}  // namespace fiscalconfig
