#pragma once
// The text of an element of the MDF-e component's bytes, read without a parse: the answers and signed
// texts it looks into are the authority's and its own, one value per tag name.

#include <QByteArray>
#include <QString>

namespace mdfetexto {

// The trimmed text between the first "<tag>" and the "</tag>" after it; empty when either is missing.
QString Conteudo(const QByteArray &AXML, const char *ATag);

} // namespace mdfetexto
