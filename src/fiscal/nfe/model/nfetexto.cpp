/*
 * Decodes bytes by the encoding their leading byte-order mark names, then drops the mark from the
 * text.
 */
#include "fiscal/nfe/model/nfetexto.h"

#include <QStringDecoder>

std::optional<QString> TextoPelaMarca(const QByteArray &bytes)
{
    const auto bom = QStringConverter::encodingForData(bytes);
    if (!bom)
        return std::nullopt;
    QStringDecoder d(*bom);
    QString t = d(bytes);
    if (!t.isEmpty() && t.front() == QChar(0xFEFF))
        t.remove(0, 1);
    return t;
}
