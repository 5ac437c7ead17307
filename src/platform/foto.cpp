/*
 * Fits a picture into a box and returns it as JPEG bytes. Both overloads take the target size from
 * TamanhoFoto, scale to exactly that size, convert to RGB and encode into memory; the one that
 * takes a file first decodes at a reduced size when it can.
 */
#include "platform/foto.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace platform {

QSize TamanhoFoto(QSize original, QSize caixa)
{
    // A side of zero or less gives an invalid QSize, which the file overload tests with isValid().
    if (original.width() <= 0 || original.height() <= 0 || caixa.width() <= 0 || caixa.height() <= 0) return {};
    const float razao = float(original.width()) / float(original.height());
    const float razaoCaixa = float(caixa.width()) / float(caixa.height());
    // nearbyint follows the thread's rounding mode, set here. 4000 x 3000 in a 206 x 157 box: 206
    // / 1.3333 = 154.5, which becomes 154, so the result is 206 x 154.
    std::fesetround(FE_TONEAREST);  // halves to even
    if (razaoCaixa < razao) return {caixa.width(), std::max(1, int(std::nearbyint(float(caixa.width()) / razao)))};
    return {std::max(1, int(std::nearbyint(razao * float(caixa.height())))), caixa.height()};
}

QByteArray RedimensionaFoto(const QImage& imagem, QSize caixa, QString* erro)
{
    if (imagem.isNull()) return {};
    const QImage pronta = imagem.scaled(TamanhoFoto(imagem.size(), caixa), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB888);
    QByteArray saida;
    QBuffer buf(&saida);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    if (!w.write(pronta)) {
        if (erro) *erro = w.errorString();
        return {};
    }
    return saida;
}

QByteArray RedimensionaFoto(const QString& arquivo, QSize caixa, QString* erro)
{
    QImageReader leitor(arquivo);
    // Large pictures are decoded at a fraction of their size: the box is small.
    const QSize original = leitor.size();
    // Invalid when the reader cannot tell the size before decoding; the picture is then read whole
    // and measured afterwards.
    const QSize alvo = TamanhoFoto(original, caixa);
    if (alvo.isValid()) {
        // The smaller of the two ratios keeps the decoded picture from falling below the target:
        // 4000 x 3000 for 206 x 154 gives 19.4, so div is 8 and 500 x 375 is decoded.
        const double s = std::min(double(original.width()) / alvo.width(), double(original.height()) / alvo.height());
        const int k = static_cast<int>(std::floor(s));
        const int div = k >= 8 ? 8 : k >= 4 ? 4 : k >= 2 ? 2 : 1;
        if (div > 1) leitor.setScaledSize(QSize(original.width() / div, original.height() / div));
    }
    const QImage img = leitor.read();
    if (img.isNull()) {
        if (erro) *erro = QStringLiteral("Não foi possível ler a imagem \"%1\": %2").arg(arquivo, leitor.errorString());
        return {};
    }
    // scaled decoding may change the ratio by a pixel: fit by the original's size
    if (!alvo.isValid()) return RedimensionaFoto(img, caixa, erro);
    const QImage pronta = img.scaled(alvo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    QByteArray saida;
    QBuffer buf(&saida);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    if (!w.write(pronta)) {
        if (erro) *erro = w.errorString();
        return {};
    }
    return saida;
}

}  // namespace platform
