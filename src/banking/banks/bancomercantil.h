#pragma once
// Banco Mercantil (389): a fifteen-digit nosso número of agency, modality ("22" unless two characters
// are given), carteira, number and a modulo-11 digit; the barcode's free field of that number, the
// nine-digit beneficiary code and the discount flag; CNAB 400 only, read back by the generic readers.
// An agency not of four digits or a beneficiary code not of nine is refused, naming the beneficiary:
// slip and file never name different accounts.

#include "banking/core/bancoclass.h"

class RIDOzBancoMercantil : public RIDOzBancoClass {
public:
    explicit RIDOzBancoMercantil(RIDOzBanco *owner);

    // Agency + modality + carteira + number + check digit (15 characters).
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    // The beneficiary's modality when it has exactly two characters, else "22".
    QString Modalidade() const;
};
