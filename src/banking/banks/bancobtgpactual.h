#pragma once
// BTG Pactual (208): Bradesco's digit and free field under its own number and boxes, a CNAB 240
// remittance of its own headers, segments P and Q, R (a fine or a message) and S (more than two
// message lines) and trailers counting the run's records; CNAB 240 returns read by the generic reader
// with FEBRABAN's codes, the nosso número at 47 and the occurrence date at 158. CNAB 400 is refused.

#include "banking/banks/familiabradesco.h"

class RIDOzBancoBTGPactual : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzBancoBTGPactual(RIDOzBanco *owner);

    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    // FEBRABAN's reasons as the table gives them: a reason its group does not list has the group's
    // default text, or none.
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override
    {
        return RIDOzBancoClass::CodMotivoRejeicaoToDescricao(tipo, codigo);
    }
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override
    {
        return RIDOzBancoClass::CodMotivoRejeicaoToDescricao(tipo, codigo);
    }
};
