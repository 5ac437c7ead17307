#include "registries/foto.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace registries {

QSize TamanhoFoto(QSize original, QSize caixa)
{
    if (original.width() <= 0 || original.height() <= 0) return {};
    const float razao = float(original.width()) / float(original.height());
    const float razaoCaixa = float(caixa.width()) / float(caixa.height());
    // nearbyint rounds halves to the even neighbour in the default rounding mode
    if (razaoCaixa < razao)
        return {caixa.width(), std::max(1, int(std::nearbyint(float(caixa.width()) / razao)))};
    return {std::max(1, int(std::nearbyint(float(caixa.height()) * razao))), caixa.height()};
}

QByteArray RedimensionaFoto(const QImage& imagem, QSize caixa)
{
    if (imagem.isNull()) return {};
    const QSize alvo = TamanhoFoto(imagem.size(), caixa);
    const QImage r = imagem.scaled(alvo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    r.save(&buf, "JPG");
    return bytes;
}

QByteArray RedimensionaFoto(const QString& arquivo, QSize caixa, QString* erro)
{
    QImageReader leitor(arquivo);
    const QImage img = leitor.read();
    if (img.isNull()) {
        if (erro) *erro = QStringLiteral("Não foi possível ler a imagem %1: %2").arg(arquivo, leitor.errorString());
        return {};
    }
    return RedimensionaFoto(img, caixa);
}

}  // namespace registries
