/*
 * Reduces a note's stored texts and code to one situation by testing them in a fixed order, the
 * first match deciding.
 */
#include "invoicing/nfe/situacao_nota.h"

namespace nfedesk {

// An authorised note with cancela "S" is Cancelada, because the flags are tested before the text.
Situacao LerSituacao(const QString& status, int cstat, const QString& cancela, const QString& inutilizado)
{
    if (inutilizado == QLatin1String("S"))
        return Situacao::Inutilizada;
    if (cancela == QLatin1String("S"))
        return Situacao::Cancelada;
    if (status.compare(kStatusAutorizada, Qt::CaseInsensitive) == 0)
        return Situacao::Autorizada;
    if (status.compare(QStringLiteral("Em Digitação"), Qt::CaseInsensitive) == 0
        || status.compare(QStringLiteral("Iniciada"), Qt::CaseInsensitive) == 0)
        return Situacao::EmDigitacao;
    // Tested before the code, so a note marked "Gerada" that still stores 302 is Gerada, not
    // Denegada.
    if (status.compare(kStatusGerada, Qt::CaseInsensitive) == 0)
        return Situacao::Gerada;
    if (status == QLatin1String("DPEC") || status == QLatin1String("FS-DA"))
        return Situacao::Contingencia;
    // an answer recorded with its own reason text (150 "fora de prazo", the denials)
    if (CstatAutorizada(cstat))
        return Situacao::Autorizada;
    if (CstatDenegada(cstat))
        return Situacao::Denegada;
    return Situacao::Outra;
}

bool CstatAutorizada(int cstat)
{
    return cstat == 100 || cstat == 150;
}

// SqlQtdComprometidaNFe writes the same three codes in its SQL; change both together.
bool CstatDenegada(int cstat)
{
    return cstat == 110 || cstat == 301 || cstat == 302;
}

}  // namespace nfedesk
