#pragma once

// The character encoding of XML bytes that come from outside (files, signing input).
//
// Reading: a byte-order mark decides (UTF-8, UTF-16); else the encoding the XML declaration names;
// else UTF-8 when the bytes are valid UTF-8 (every NF-e travels so, most without a mark); else
// Windows-1252, the code page of older files written by programs of one code page.
// Signing takes UTF-8 bytes: NormalizarXMLUTF8 converts the other encodings and rewrites the
// declaration, so the bytes signed are the bytes sent.

#include <QByteArray>
#include <QString>

namespace CodificacaoXML {

// The value of the encoding pseudo-attribute of a leading XML declaration, lower-cased; empty when
// there is no declaration or it names none.
QByteArray EncodingDeclarado(const QByteArray &bytes);

// The text of XML bytes by the rule above.
QString Decodificar(const QByteArray &bytes);

// The text of XML bytes by the rule above, strictly: bytes that are not valid in the encoding a mark
// or the declaration names, and an encoding this rule does not know, raise Exception naming the
// offset (bytes from the start of the file) or the name. Without mark or declaration, bytes that are
// not valid UTF-8 are read as Windows-1252.
QString DecodificarEstrito(const QByteArray &bytes);

// The offset of the first byte of `bytes` [inicio, end) that does not belong to a valid UTF-8
// sequence (overlong forms, surrogates and values past U+10FFFF refused); -1 when all are valid.
qsizetype PrimeiroByteInvalidoUtf8(const QByteArray &bytes, qsizetype inicio = 0);

// UTF-8 bytes of the document, without a byte-order mark; a declaration naming another encoding is
// rewritten to name UTF-8. `tinhaDeclaracao` tells whether the input carried one.
QByteArray NormalizarUTF8(const QByteArray &bytes, bool *tinhaDeclaracao = nullptr);

} // namespace CodificacaoXML
