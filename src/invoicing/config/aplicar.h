#pragma once
// The configuration value applied to the components and prints: each applier takes its part of the
// value and sets one instance (built with its preset by the caller). A setting already at its value
// is left alone, so a certificate already loaded stays loaded when the row did not change it.

#include "invoicing/config/configuracao.h"

class RIDOzNFe;
class RIDOzCTe;
class RIDOzMDFe;
class RIDOzSAT;
class RIDOzNFeDANFeRL;
class RIDOzNFeDANFCeFortes;
class RIDOzSATExtrato;
class TDFeMailSmtp;

namespace fiscalconfig {

// Tables 1 and 6 on an NF-e component; throws the value's error.
void AplicarNFe(const ConfiguracaoFiscal& c, const ConfigNFe& n, RIDOzNFe& nfe);
// Table 3 on a CT-e component; throws the value's error.
void AplicarCTe(const ConfiguracaoFiscal& c, const ConfigTransporte& t, RIDOzCTe& cte);
// The same from a value the run already checked.
void AplicarCTe(const ConfigTransporte& t, RIDOzCTe& cte);
// Table 3's MDF-e part on an MDF-e component; throws the value's error.
void AplicarMDFe(const ConfiguracaoFiscal& c, const ConfigTransporte& t, RIDOzMDFe& mdfe);
// The same from a value the run already checked.
void AplicarMDFe(const ConfigTransporte& t, RIDOzMDFe& mdfe);
// Table 8 on a SAT component (not started here); throws the value's error.
void AplicarSAT(const ConfiguracaoFiscal& c, RIDOzSAT& sat);
// Tables 2, 5, 7 and 9 through the prints' and the mail's own configurators, with the logos of list C
// (`caminhoLogo`: the converted company logo, empty when there is none).
void AplicarDANFe(const ConfiguracaoFiscal& c, RIDOzNFeDANFeRL& danfe);
void AplicarDANFCe(const ConfiguracaoFiscal& c, const QString& caminhoLogo, RIDOzNFeDANFCeFortes& danfce);
void AplicarExtratoSAT(const ConfiguracaoFiscal& c, const QString& caminhoLogo, RIDOzSATExtrato& extrato);
void AplicarMail(const ConfiguracaoFiscal& c, TDFeMailSmtp& mail);

}  // namespace fiscalconfig
