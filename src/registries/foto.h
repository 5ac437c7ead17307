#pragma once
// The photo of a registry row: a picture fitted whole into a box keeping its proportions and
// stored as JPEG (customers, sellers, animals, groups, subgroups and colours use 206 x 157; the
// product registry 206 x 166).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace registries {

inline constexpr QSize kCaixaFoto{206, 157};
inline constexpr QSize kCaixaFotoProduto{206, 166};

// The size of the fitted picture: the box's width and the height by the ratio, or the box's height
// and the width by the ratio, the ratio and the quotients in single precision, halves to even.
QSize TamanhoFoto(QSize original, QSize caixa = kCaixaFoto);

// The whole picture scaled to TamanhoFoto, as JPEG bytes; empty when the picture is empty.
QByteArray RedimensionaFoto(const QImage& imagem, QSize caixa = kCaixaFoto);
// The same from a file; empty (and erro set) when the file is not a readable picture.
QByteArray RedimensionaFoto(const QString& arquivo, QSize caixa = kCaixaFoto, QString* erro = nullptr);

}  // namespace registries
