#pragma once
// The pair of check digits of the ASBACE key (a modulo-10 digit, then a modulo-11 digit over the
// text and the first digit; a remainder of 1 raises the first digit and computes the second again),
// shared by the banks of that key.

#include <QString>

QString CalculaDigitosChaveASBACE(const QString &digitos);

// The 25-digit key of a 23-digit base closed by its pair; a base that is not 23 digits (an account
// with a hyphen, a modality of two characters) is refused, naming the bank and the base: a key of
// another width would make a barcode of another width.
QString FecharChaveASBACE(const QString &base, const QString &nomeBanco);
// A key as the slip prints it: groups of four separated by blanks (4 4 4 4 4 4 1).
QString AgruparChaveASBACE(const QString &chave);
