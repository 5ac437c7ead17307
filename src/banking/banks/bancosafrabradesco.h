#pragma once
// Banco Safra collected through Bradesco: slips under Bradesco's number (237) with Safra's (422) as
// correspondent, the nosso número with the year of the document, and Safra's CNAB 400 files.

#include "banking/core/bancoclass.h"

class RIDOzBancoSafraBradesco : public RIDOzBancoClass {
public:
    explicit RIDOzBancoSafraBradesco(RIDOzBanco *owner);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
