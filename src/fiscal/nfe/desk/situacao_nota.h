#pragma once
// A note's situation as the desk reads it from the texts nota1 keeps (status, cstat, cancela,
// inutilizado), parsed once and kept as stored. The flags win over the status text; the status
// texts compare as they always have: "Em Digitação", "Gerada" and the authorisation without regard
// to case, the contingency texts exactly.

#include <QString>

namespace nfedesk {

enum class Situacao { EmDigitacao, Gerada, Contingencia, Autorizada, Denegada, Cancelada, Inutilizada, Outra };

inline const QString kStatusAutorizada = QStringLiteral("Autorizado o uso da NF-e");
inline const QString kStatusGerada = QStringLiteral("Gerada");
inline const QString kStatusCancelada = QStringLiteral("NFe - Cancelada");
// The status of a voided number whose answer text is not at hand (a range voided before: 563).
inline const QString kStatusInutilizada = QStringLiteral("inutilizacao de numero homologado");

Situacao LerSituacao(const QString& status, int cstat, const QString& cancela, const QString& inutilizado);

// A status code the authority gives an authorised note (100, or 150 out of time).
bool CstatAutorizada(int cstat);
// A status code of a denial of use (110 of the older layouts, 301, 302).
bool CstatDenegada(int cstat);

}  // namespace nfedesk
