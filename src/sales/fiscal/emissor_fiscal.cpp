#include "sales/fiscal/emissor_fiscal.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/config/estacao/configurador.h"

namespace VendaFiscal {

EmissorFiscalEstacao::EmissorFiscalEstacao(AjusteInstalacao ajuste) : ajuste_(std::move(ajuste)) {}

EmissorFiscalEstacao::~EmissorFiscalEstacao() = default;

bool EmissorFiscalEstacao::NFCeAtiva() const { return fiscalconfig::EstacaoFiscal().vNFCe.load(); }

bool EmissorFiscalEstacao::SATAtivo() const { return fiscalconfig::EstacaoFiscal().vSAT.load(); }

RIDOzNFe& EmissorFiscalEstacao::NFCe()
{
    if (!nfce_) {
        auto c = std::make_unique<RIDOzNFe>();
        fiscalconfig::ConfigurarNFCeVenda(*c);
        if (ajuste_)
            ajuste_(*c);
        nfce_ = std::move(c);
    }
    return *nfce_;
}

}  // namespace VendaFiscal
