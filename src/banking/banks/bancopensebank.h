#pragma once
// Pense Bank: Banco do Brasil's slips (001) under Pense Bank's name. Everything is Banco do Brasil's
// (files, readers, digits, tables), the name taken by the writers' headers and the readers'
// messages, except the beneficiary box (agency and account, no digits) and a free field that refuses
// a convênio of more than seven digits (a barcode with it would not have 44 digits).

#include "banking/banks/bancobrasil.h"

class RIDOzBancoPenseBank : public RIDOzBancoBrasil {
public:
    explicit RIDOzBancoPenseBank(RIDOzBanco *owner);
};
