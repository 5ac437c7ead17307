#pragma once
// Athena issuing Bradesco's titles: Bradesco's identity, slips, tables and CNAB 240, with a CNAB 400
// header of its own ("000", "ATHENABANCO") and a detail of 444 positions (the account fields zeroed,
// the first invoice's key zero-filled at 401-444) without a message record.

#include "banking/banks/bancobradesco.h"

class RIDOzBancoAthenaBradesco : public RIDOzBancoBradesco {
public:
    explicit RIDOzBancoAthenaBradesco(RIDOzBanco *owner);

    // The declared detail alone: no message record and no key appended.
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
};
