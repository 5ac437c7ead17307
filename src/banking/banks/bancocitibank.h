#pragma once
// Citibank (745): its own nosso-número digit (modulus 11, weights 2 to 9, remainders 0 and 1 give 0)
// and free field, and a CNAB 240 remittance of file and lot headers, segments P and Q and the
// trailers. Its CNAB 240 returns are read by the generic reader with FEBRABAN's codes (the layout it
// writes); it has no CNAB 400 layout: a remittance or a return of that layout is refused.

#include "banking/core/bancoclass.h"

class RIDOzBancoCitiBank : public RIDOzBancoClass {
public:
    explicit RIDOzBancoCitiBank(RIDOzBanco *owner);

    // Positions 18 to 209 of a FEBRABAN segment Q as Citibank and BTG write them: the payer (kind
    // "1", "2" or "9", the street with ", " and the number when there is one), the guarantor's kind
    // ("0" without a CNPJ/CPF), its digits with zeros behind to 15 and its name.
    static QList<CampoRegistro> PagadorAvalistaQ240();

    // A beneficiary without agency or account check digit is accepted.
    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
