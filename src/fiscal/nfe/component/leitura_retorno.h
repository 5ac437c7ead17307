#pragma once
// Readers of the authority's answers shared by the component's requests.

#include "fiscal/framework/leitor.h"

#include <QString>

namespace retorno_nfe {

inline const QString kNsNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

inline QString Texto(TLeitor &l, const char *tag) { return l.rCampo(tcStr, QString::fromLatin1(tag)).toString(); }
inline int Inteiro(TLeitor &l, const char *tag) { return l.rCampo(tcInt, QString::fromLatin1(tag)).toInt(); }

} // namespace retorno_nfe
