#pragma once
// Banese (047): the nosso número of 9 with a modulus-11 digit over the agency and its last eight
// digits, the ASBACE key (agency 2, account 8 and its digit, number and digit 9, "047") as the
// barcode's free field, the ASBACE banks' CNAB 400 with its own differences, its own CNAB 240
// (segments P, Q and R, registrations only) and both readers.

#include "banking/core/bancoclass.h"

class RIDOzBancoBanese : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBanese(RIDOzBanco *owner);

    // The 25 digits of the title's key; a base that is not 23 digits is refused.
    QString CalcularCampoASBACE(const RIDOzTitulo &t) const;
    // The number and its digit, nine digits; refused, naming the title, when they do not fit.
    QString NossoNumeroComDigito(const RIDOzTitulo &t) const;
    // The text of a CNAB 240 liquidation channel; empty for one the bank does not list.
    QString CodigoLiquidacao_Descricao(int codigo) const;

    // Banese asks for neither the agency's nor the account's digit.
    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
