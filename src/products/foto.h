#pragma once
// The product's main picture: a JPEG or PNG fitted into 206 x 166 keeping its proportions and
// stored as JPEG; and the gallery's pictures, their numbers taken under a lock in their transaction.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace foto {

// The size a picture takes in the box: the ratio held in single precision, the computed side
// rounded with halves to even (4000 x 3000 -> 206 x 154, 3000 x 4000 -> 124 x 166).
QSize TamanhoAjustado(QSize original, QSize caixa = QSize(206, 166));
// The fitted JPEG of a picture file (JPEG or PNG); empty with the reason in *erro.
QByteArray RedimensionaFoto(const QString& arquivo, QString* erro = nullptr);
QByteArray RedimensionaImagem(const QImage& imagem, QSize caixa = QSize(206, 166));

// The main picture into produtos.imagem.
void GravarImagemProduto(QSqlDatabase db, qint64 codigo, const QByteArray& jpeg);
// A gallery picture: number 1 + the product's highest; returns it.
int IncluirImagemGaleria(QSqlDatabase db, qint64 codigo, const QByteArray& foto);

// The gallery's pictures of a product, by their number: the row's key, the number and the bytes.
struct ImagemGaleria {
    qint64 chave = 0;
    int numero = 0;
    QByteArray foto;
};
std::vector<ImagemGaleria> ImagensGaleria(QSqlDatabase db, qint64 codigo);

}  // namespace foto
