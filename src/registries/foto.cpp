/*
 * Forwards photo fitting and JPEG encoding to the platform layer unchanged: sizes, empty results
 * and the error text come back exactly as given there.
 */
#include "registries/foto.h"

#include "platform/foto.h"

namespace registries {

QSize TamanhoFoto(QSize original, QSize caixa) { return platform::TamanhoFoto(original, caixa); }

QByteArray RedimensionaFoto(const QImage& imagem, QSize caixa) { return platform::RedimensionaFoto(imagem, caixa); }

QByteArray RedimensionaFoto(const QString& arquivo, QSize caixa, QString* erro)
{
    return platform::RedimensionaFoto(arquivo, caixa, erro);
}

}  // namespace registries
