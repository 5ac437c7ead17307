#pragma once
// Pine titles collected through Bradesco (237, Pine's 643 as correspondent): Bradesco's digit, free
// field and boxes on the slip, Pine's CNAB 400 files with Bradesco's nosso número at 63-89 and no
// guarantor record; only Pine's return files are read.

#include "banking/banks/bancopine.h"

class RIDOzBancoPineBradesco : public RIDOzBancoPine {
public:
    explicit RIDOzBancoPineBradesco(RIDOzBanco *owner);

protected:
    // Pine's reading, and the correspondent's nosso número (95-105) beside it.
    void LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &leitura) const override;
};
