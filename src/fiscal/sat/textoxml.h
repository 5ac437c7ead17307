#pragma once
// Byte-level helpers of the coupon's XML: which encoding a text declares, decoding it, giving it
// one UTF-8 declaration, and reading and writing the bytes of a file unchanged.

#include <QByteArray>
#include <QString>

namespace satxml {

inline const QByteArray kDeclaracaoUTF8 = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Within the first 50 characters, ignoring case, "encoding" occurs and "utf-8" after it.
bool DeclaraUTF8(const QByteArray &xml);
// The text of the bytes by their declared encoding (UTF-8, Windows-1252 / ISO-8859-1); without a
// declaration, UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString Decodificar(const QByteArray &xml);
// The text without its XML declaration (and the blanks after it).
QString RemoverDeclaracao(QString xml);
// The text, decoded by its declaration, as UTF-8 bytes after exactly one UTF-8 declaration.
QByteArray ComDeclaracaoUTF8(const QString &xml);
QByteArray NormalizarUTF8(const QByteArray &xml);
// The text a reader works on: decoded, without the declaration.
QString TextoSemDeclaracao(const QByteArray &xml);

// Whole files, bytes unchanged; errors raise Exception naming the file.
QByteArray LerArquivo(const QString &arquivo);
// An empty text leaves an existing file untouched.
void GravarArquivo(const QString &arquivo, const QByteArray &dados);

} // namespace satxml
