#pragma once
// Banco Alfa (025): a digit over "00" or the carteira and the nosso número (remainders 0 and 1 give
// 0), a free field of its own, and a CNAB 400 detail on Bradesco's record with the guarantor at
// 335-394; returns of CNAB 400 through the family's reader (the agency read in four positions), of
// CNAB 240 through the generic reader.

#include "banking/banks/familiabradesco.h"

class RIDOzBancoAlfa : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzBancoAlfa(RIDOzBanco *owner);

    // The nosso número as a number of ten digits; one that does not fit is refused.
    QString NossoNumeroDez(const RIDOzTitulo &t, const QString &nossoNumero) const;

    // The base rule: the bank issuing writes zeros whatever number the title holds.
    void ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const override;

protected:
    int LarguraAgenciaRetorno() const override { return 4; }
};
