#pragma once
// The slip print engine of this station, for the slip desk, the sale's slips and the fiscal prints:
// linked to the component, its layout the member named "l" + the bank account's layout column (the
// standard slip for a column that names none), the logo folder and the software-house line from the
// station's settings ("Boletos": "DirLogo", "SoftwareHouse").

#include "banking/print/boletofcfortes.h"

#include <memory>

class RIDOzBoleto;

std::unique_ptr<RIDOzBoletoFCFortes> CriarImpressaoBoleto(RIDOzBoleto &boleto, const QString &layoutConta);

// What the station's fiscal configuration gives every engine made from then on: the logo folder (the
// banks' folder + "Logos") and the installation's software-house line. A station setting that names
// either keeps its own value.
void ConfigurarImpressaoBoleto(const QString &pastaLogos, const QString &softwareHouse);

// The member of a layout column ("Carne" -> lCarne); lPadrao for an empty or unknown one.
RIDOzBolLayOut LayoutDaConta(const QString &layoutConta);
