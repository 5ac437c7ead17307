#pragma once
// CrediSIS (097): a nosso número of six with its modulus-11 digit, the twenty-digit number of the slip
// (bank, digit, agency, convênio and number) that makes the free field, the CNAB 400 remittance in
// the two forms of the convênio's length with its fine record, the CNAB 240 remittance (P, Q, R),
// and readers of both layouts (the CNAB 400 one Banco do Brasil's two convênio forms).

#include "banking/core/bancoclass.h"

class RIDOzBancoCredisis : public RIDOzBancoClass {
public:
    explicit RIDOzBancoCredisis(RIDOzBanco *owner);

    // The number field of a CNAB 400 detail by the convênio's length: convênio in 4 and the number in
    // 7, convênio in 6 and the number's last 5 (refused when its first digit is not a zero), convênio
    // of 7 and the number in 10, or the number alone.
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    // "097", the digit, agency in 4, convênio in 6 and the number in 6: refused when one does not fit.
    QString NossoNumero20(const RIDOzTitulo &t) const;

    // The text of the code the member is written back as, the default "02" included.
    QString TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
