#pragma once
// The pair of check digits of the ASBACE key (a modulo-10 digit, then a modulo-11 digit over the
// text and the first digit; a remainder of 1 raises the first digit and computes the second again),
// shared by the banks of that key.

#include <QString>

QString CalculaDigitosChaveASBACE(const QString &digitos);
