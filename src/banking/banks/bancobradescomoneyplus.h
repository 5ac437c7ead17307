#pragma once
// MoneyPlus (274): Bradesco's frame and records under its own number: the CNAB 400 detail with a
// seu número of 15, Bradesco's CNAB 240 segments P, Q (no guarantor) and R (always written, the
// fine as a rate), Uniprime's codes with command codes of its own per layout.

#include "banking/banks/familiabradesco.h"

class RIDOzBancoBradescoMoneyPlus : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzBancoBradescoMoneyPlus(RIDOzBanco *owner);

    // Bradesco's CNAB 240 segments under the bank's own number.
    static QList<RegistroCnab> Segmentos240DoBanco(const QString &nome);

    // The base rule: the bank issuing writes zeros whatever number the title holds.
    void ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const override;
};
