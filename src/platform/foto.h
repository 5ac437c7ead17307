#pragma once
// The one photo-fitting routine of the registries: a picture scaled whole into a box keeping its
// proportions (the ratio and the quotient in single precision, halves to even) and stored as JPEG
// at the encoder's default quality. Customers, sellers, animals and the classification registries
// use 206 x 157, the product registry 206 x 166; the webcam dialog calls it for each of them.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

QSize TamanhoFoto(QSize original, QSize caixa);
// Empty when the picture is empty or cannot be encoded.
QByteArray RedimensionaFoto(const QImage& imagem, QSize caixa, QString* erro = nullptr);
// The same from a file; empty (and erro set) when the file is not a readable picture.
QByteArray RedimensionaFoto(const QString& arquivo, QSize caixa, QString* erro = nullptr);

}  // namespace platform
