#include "banking/banks/asbace.h"

#include "banking/core/calcdigito.h"

QString CalculaDigitosChaveASBACE(const QString &digitos)
{
    // Weights 2, 1, 2 ... from the right, a product above 9 reduced by 9.
    int primeiro = CalcularDigito(digitos, 1, 2, 2, frModulo10).digito;
    for (;;) {
        const int resto = CalcularDigito(QString(digitos + QString::number(primeiro)), 2, 7, 0, frModulo11).resto;
        if (resto == 1) {
            primeiro = (primeiro + 1) % 10;
            continue;
        }
        return QString::number(primeiro) + QString::number(resto == 0 ? 0 : 11 - resto);
    }
}
