#pragma once
// Banco Safra (422): nosso número of 9 digits with its modulus-11 digit (remainder 0 giving 1), the
// free field of agency, account and number, the CNAB 400 and 240 files with their readers.

#include "banking/core/bancoclass.h"

class RIDOzBancoSafra : public RIDOzBancoClass {
public:
    explicit RIDOzBancoSafra(RIDOzBanco *owner);

    // What Safra's CNAB 400 shares with its slips collected through Bradesco: the trailer (titles,
    // their total and the remittance number) and the fields of a return detail (with or without the
    // species).
    static RegistroCnab Trailer400(const QString &nome);
    static QList<CampoRetorno> CamposRetorno400(bool comEspecie);

    // The nosso número is 8 digits and its check digit: typed with 8 digits or fewer the digit is
    // computed and added; typed with 9 its last digit must be the one computed.
    QString CompletarNossoNumero(const QString &digitos) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
