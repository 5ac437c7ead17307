#pragma once
// Banco do Brasil through SICOOB (001, written as its correspondent 756): the nosso número of the
// convênio (10) and the number (7) with its modulus-11 digit, the free field of convênio, number and
// carteira, a CNAB 240 of one header, segments P and Q and one trailer, and its CNAB 240 reader.
// There is no CNAB 400: remittance and return refused.

#include "banking/core/bancoclass.h"

class RIDOzBancoBrasilSICOOB : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBrasilSICOOB(RIDOzBanco *owner);

    // The convênio in 10 digits and the number as the title holds it (17 digits).
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    // The 25 digits of the free field; refused when the convênio is not of 10 digits.
    QString CampoLivreBBSICOOB(const RIDOzTitulo &t) const;

    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
