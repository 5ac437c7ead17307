#pragma once

// Checks of CNPJ, CPF, state registration and GTIN: each check gives an
// error text, or an empty text when the value is valid (the checks wrap them as booleans).
//
// CNPJ and CPF: the punctuation ". / -" and blanks are ignored; any other non-digit is an error; the
// number must have 14 (11) digits, not all the same digit, and both check digits right.
// GTIN: 8, 12, 13 or 14 digits with the GS1 modulo-10 check digit.
// GTIN prefix: the GS1 prefix of the GTIN-13 form is an assigned country or ISBN/ISSN prefix (restricted
// circulation, coupons and unassigned ranges are refused).
// State registration: "ISENTO" (any case) is accepted for every state; otherwise the registration,
// with or without the punctuation ". - /" (and, for SP's rural producers, a leading "P"), must have the
// length, series and check digit(s) of the state's rule (all 27 states, see the .cpp); any other
// character, an empty text or an unknown state abbreviation is an error; "EX" accepts any digits.

#include <QString>

namespace VIRaValidador {

QString ValidarCNPJ(const QString &cnpj);
QString ValidarCPF(const QString &cpf);
QString ValidarIE(const QString &ie, const QString &uf);
QString ValidarGTIN(const QString &gtin);
QString ValidarPrefixoGTIN(const QString &gtin);

// Modulo-11 check digit with weights 2..maxWeight from the right, restarting at 2: 11 - (sum mod 11),
// or 0 when the remainder is 0 or 1.
int Modulo11(const QString &digits, int maxWeight = 9);

} // namespace VIRaValidador
