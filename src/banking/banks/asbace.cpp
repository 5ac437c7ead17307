/*
 * Computes the two linked check digits of an ASBACE key, closes a base with them and groups the
 * key for printing.
 */
#include "banking/banks/asbace.h"

#include "banking/core/calcdigito.h"
#include "platform/exception.h"

#include <QStringList>
#include <algorithm>

QString CalculaDigitosChaveASBACE(const QString &digitos)
{
    // Weights 2, 1, 2 ... from the right, a product above 9 reduced by 9.
    int primeiro = CalcularDigito(digitos, 1, 2, 2, frModulo10).digito;
    for (;;) {
        // A remainder of 1 would give 11 - 1 = 10, two characters, so the first digit moves on, 9
        // wrapping to 0. A remainder of 4 gives 7.
        const int resto = CalcularDigito(QString(digitos + QString::number(primeiro)), 2, 7, 0, frModulo11).resto;
        if (resto == 1) {
            primeiro = (primeiro + 1) % 10;
            continue;
        }
        return QString::number(primeiro) + QString::number(resto == 0 ? 0 : 11 - resto);
    }
}

QString FecharChaveASBACE(const QString &base, const QString &nomeBanco)
{
    // Compares with ASCII digits, as QChar::isDigit would also accept those of other scripts.
    const bool digitos = std::all_of(base.begin(), base.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (base.size() != 23 || !digitos)
        throw Exception(QStringLiteral("%1: a base da chave ASBACE (\"%2\") deve ter 23 dígitos").arg(nomeBanco, base));
    return base + CalculaDigitosChaveASBACE(base);
}

QString AgruparChaveASBACE(const QString &chave)
{
    QStringList grupos;
    for (int i = 0; i < chave.size(); i += 4) grupos.append(chave.mid(i, 4));
    return grupos.join(u' ');
}
