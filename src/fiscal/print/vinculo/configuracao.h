#pragma once
// The NF-e prints as the parameter data module places them and as the station's fiscal parameters
// configure them: the A4 DANFE of the NF-e component and the NFC-e receipt of the sale's component.
// Folders are under the program's data folder, with "/" as separator.

#include "fiscal/framework/linhaparametros.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/nfce/danfcefortes.h"

#include <memory>

// The DANFE as placed on the data module: no invoice box, complementary data in 6 points, whole
// quantities and two decimals of unit values (masks ",0.00").
std::unique_ptr<RIDOzNFeDANFeRL> CriarDANFeNFe();
// The NFC-e receipt as placed: the NFC-e type, continuous form, item lines in Lucida Console 9 px.
std::unique_ptr<RIDOzNFeDANFCeFortes> CriarDANFCe();

// PDF folder (pastaDados + "NFe/arquivos/PDF/"), both font sizes from daNFE_tamanho_fonte, the
// complementary data's from danfe_tamanho_fonte_infcompl, the sheet (geral_danfe: 1 landscape), preview
// from daNFE_mostrar_preview, printer from daNFE_impressora_padrao, and unit-value decimals from
// CASAS_DECIMAIS when it is 2 to 7.
void ConfigurarDANFeNFe(RIDOzNFeDANFeRL &ADANFe, const TLinhaParametros &AParametros, const QString &APastaDados);
// System text, no site, printer NFCE_IMPRESSORA_PADRAO (also when empty), preview, item discounts and
// additions, PDF folder (nfce_gerados + "/PDF/"), the four margins and the item line's size and style
// (NFCE_FONTE_STYLE: 1 bold, 2 italic, 4 underline; other values keep the style).
void ConfigurarDANFCe(RIDOzNFeDANFCeFortes &ADANFCe, const TLinhaParametros &AParametros, const QString &ASistema);
