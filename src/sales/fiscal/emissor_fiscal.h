#pragma once
// The station's fiscal emitter of the sale posting: whether it emits NFC-e or SAT coupons comes
// from the station's fiscal configuration run, and the sale's own NFC-e component is configured from
// the configuration in force (plus what the installation adds: CA bundle, endpoint table) the first
// time a sale needs it.

#include "sales/posting/lancamento.h"

#include <functional>
#include <memory>

class RIDOzNFe;

namespace VendaFiscal {

class EmissorFiscalEstacao : public UFuncoesVendas::FiscalEmitter {
public:
    using AjusteInstalacao = std::function<void(RIDOzNFe&)>;
    explicit EmissorFiscalEstacao(AjusteInstalacao ajuste = {});
    ~EmissorFiscalEstacao() override;

    bool NFCeAtiva() const override;
    bool SATAtivo() const override;

    // The sale's NFC-e component, configured on first use; throws when the station's
    // configuration has not been loaded yet.
    RIDOzNFe& NFCe();

private:
    AjusteInstalacao ajuste_;
    std::unique_ptr<RIDOzNFe> nfce_;
};

}  // namespace VendaFiscal
