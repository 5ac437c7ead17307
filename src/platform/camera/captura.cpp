#include "platform/camera/captura.h"

#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <array>

namespace platform {

namespace {
struct LinhaWebCam {
    const char* aux;
    const char* bmp;
    const char* jpeg;
};
constexpr std::array<LinhaWebCam, 4> kArquivosWebCam{{
    {"C", "imagem_cadastrocliente.bmp", "imagem_cadastrocliente.jpeg"},
    {"P", "imagem_cadastroproduto.bmp", "imagem_cadastroproduto.jpeg"},
    {"A", "imagem_cadastroanimais.bmp", "imagem_cadastroAnimais.jpeg"},
    {"V", "imagem_cadastrovendedores.bmp", "imagem_cadastrovendedores.jpeg"},
}};
}  // namespace

std::optional<ArquivosWebCam> ArquivosDaWebCam(const QString& aux, const QString& pasta)
{
    const QDir d(pasta);
    for (const LinhaWebCam& l : kArquivosWebCam)
        if (aux == QLatin1String(l.aux)) return ArquivosWebCam{d.filePath(QLatin1String(l.bmp)), d.filePath(QLatin1String(l.jpeg))};
    return std::nullopt;
}

bool BmpToJpg(const QString& nomeSemExtensao)
{
    const QString bmp = nomeSemExtensao + QStringLiteral(".bmp");
    if (!QFileInfo(bmp).isFile()) return false;
    const QImage img = QImageReader(bmp).read();
    if (img.isNull()) return false;
    return QImageWriter(nomeSemExtensao + QStringLiteral(".jpeg"), "jpeg").write(img);
}

CapturaWebCam::CapturaWebCam(std::unique_ptr<FonteCamera> fonte, QString aux, QString pasta)
    : fonte_(fonte ? std::move(fonte) : std::make_unique<SemCamera>()), aux_(std::move(aux)),
      pasta_(pasta.isEmpty() ? dataDir() : std::move(pasta))
{
}

bool CapturaWebCam::Iniciar(QString* erro)
{
    QString motivo;
    if (fonte_->Iniciar(&motivo)) return true;
    if (erro) *erro = motivo.isEmpty() ? kWebCamNaoLocalizada : kWebCamNaoLocalizada + QStringLiteral("\r") + motivo;
    return false;
}

std::optional<CapturaWebCam::Foto> CapturaWebCam::Fotografar(QString* erro)
{
    Foto f;
    f.quadro = fonte_->Capturar(erro);
    if (f.quadro.isNull()) return std::nullopt;
    const std::optional<ArquivosWebCam> arq = ArquivosDaWebCam(aux_, pasta_);
    if (!arq) return f;
    QDir().mkpath(pasta_);
    if (!QImageWriter(arq->bmp, "bmp").write(f.quadro.convertToFormat(QImage::Format_RGB32))) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar %1").arg(arq->bmp);
        return std::nullopt;
    }
    // the JPEG's name may differ in case from the bitmap's ("Animais"): convert under the bitmap's name and move
    const QString base = arq->bmp.left(arq->bmp.size() - 4);
    if (!BmpToJpg(base)) {
        if (erro) *erro = QStringLiteral("Não foi possível converter %1").arg(arq->bmp);
        return std::nullopt;
    }
    const QString gerado = base + QStringLiteral(".jpeg");
    if (gerado != arq->jpeg) {
        QFile::remove(arq->jpeg);
        if (!QFile::rename(gerado, arq->jpeg)) {
            if (erro) *erro = QStringLiteral("Não foi possível gravar %1").arg(arq->jpeg);
            return std::nullopt;
        }
    }
    f.jpeg = arq->jpeg;
    return f;
}

}  // namespace platform
