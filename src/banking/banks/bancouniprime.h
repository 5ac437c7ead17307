#pragma once
// Uniprime (099): Bradesco's frame under its own number (digit "X"), CNAB 400 remittance and returns
// of both layouts. Its CNAB 240 return has its own positions (nosso número at 38-48, carteira at 58).

#include "banking/banks/familiabradesco.h"

class RIDOzUniprime : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzUniprime(RIDOzBanco *owner);

    void LerRetorno240(LeituraRetorno &leitura) const override;
};
