#pragma once
// Uniprime Norte PR ("SISPRIME", 084): Bradesco's frame as Uniprime's, its own CNAB 400 detail
// (district, city and state apart, no message in the detail) and message record, the protest field of
// instruction and days (5 to 55 days), and a return header that carries the beneficiary's convênio.

#include "banking/banks/familiabradesco.h"

class RIDOzUniprimeNortePR : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzUniprimeNortePR(RIDOzBanco *owner);

    // The protest field: instruction code and days.
    static QString CampoProtesto(const RIDOzBancoClass &b, const RIDOzTitulo &t);

protected:
    QString CodigoEmpresaRetorno() const override;
};
