#pragma once
// Cresol (133): Cresol SC/RS under its own number, with a CNAB 240 remittance of its own (segments P,
// Q and R on the FEBRABAN pieces, the generic headers with the confederation's name) and CNAB 240
// returns with the nosso número at 38-48.

#include "banking/banks/bancocresolscrs.h"

class RIDOzBancoCresol : public RIDOzBancoCresolSCRS {
public:
    explicit RIDOzBancoCresol(RIDOzBanco *owner);

    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
};
