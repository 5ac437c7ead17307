#pragma once
// Banestes (021): the two modulus-11 digits of its nosso número of 8, the ASBACE key (nosso número,
// account of 11, modality or "4", "021") as the barcode's free field, CNAB 240 (segments P, Q, R and
// S, the batch trailer totalling the simple, pledged and discounted portfolios of the run) and CNAB
// 400 remittances, and both return readers. The readers check the file's inscription and account
// against the beneficiary and keep the file's beneficiary apart (the component takes it over only
// with LeCedenteRetorno).

#include "banking/core/bancoclass.h"

class RIDOzBancoBanestes : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBanestes(RIDOzBanco *owner);

    // The 25 digits of the title's key; a base that is not 23 digits is refused.
    QString CalcularCampoASBACE(const RIDOzTitulo &t) const;
    // The title's key as the slip prints it, in groups of four.
    QString GetASBACE(const RIDOzTitulo &t) const;
    // The account code of the CNAB 400 files: the account from its second digit and the account's
    // digit, 11 digits.
    QString CodigoConta400() const;
    // The one-digit carteira code of the files: 1 and 11 "1", 13 "3", another number of one digit
    // itself; empty for one that has no code.
    static QString CodigoCarteira(const QString &carteira);

    // Banestes asks for neither the agency's nor the account's digit.
    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
