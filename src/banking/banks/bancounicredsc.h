#pragma once
// Unicred SC: Unicred RS's digit, codes and CNAB 240 under Bradesco's number (237), Bradesco's free
// field with carteira characters 2-3, species of its own and a CNAB 400 detail on Bradesco's record.

#include "banking/banks/bancounicredrs.h"

class RIDOzBancoUnicredSC : public RIDOzBancoUnicredRS {
public:
    explicit RIDOzBancoUnicredSC(RIDOzBanco *owner);
};
