#pragma once
// The SAT receipt as the sale data module places it and as the station's parameters configure it.

#include "fiscal/framework/linhaparametros.h"
#include "fiscal/print/sat/extrato.h"

#include <memory>

// As placed: a 294-pixel roll, the logo above the texts at its own box size.
std::unique_ptr<RIDOzSATExtrato> CriarExtratoSAT();
// System text (the program's name and version + " - Acesse " + the software house's site), printer
// sat_impressora_padrao when not empty, preview from sat_mostrar_preview (a preview clears the
// printer), item discounts and additions, and the four margins.
void ConfigurarExtratoSAT(RIDOzSATExtrato &AExtrato, const TLinhaParametros &AParametros, const QString &ASistema,
                          const QString &ASite);
