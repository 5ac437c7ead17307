/*
 * Finds an element's text by plain byte search, so an opening tag with attributes does not match
 * and gives an empty string.
 */
#include "fiscal/transport/mdfe/component/mdfetexto.h"

namespace mdfetexto {

QString Conteudo(const QByteArray &AXML, const char *ATag)
{
    const QByteArray abre = QByteArray("<") + ATag + ">";
    const QByteArray fecha = QByteArray("</") + ATag + ">";
    const qsizetype a = AXML.indexOf(abre);
    const qsizetype f = a < 0 ? -1 : AXML.indexOf(fecha, a);
    return f < 0 ? QString() : QString::fromUtf8(AXML.mid(a + abre.size(), f - a - abre.size())).trimmed();
}

} // namespace mdfetexto
