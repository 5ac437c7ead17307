#pragma once
// Banco Sofisa collecting through Itaú (341, correspondent 637): Itaú's slip, commands and reasons;
// both Sofisas' header and detail with the bank's positions (the nosso número in 13, carteira 109
// only, written 4, the NF-e key at 401-444); Itaú's reader for files of 637 with the code of the
// first title line compared; its own occurrences, each member described by its own code.

#include "banking/banks/bancoitau.h"

class RIDOzBancoSofisaItau : public RIDOzBancoItau {
public:
    explicit RIDOzBancoSofisaItau(RIDOzBanco *owner);

    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
