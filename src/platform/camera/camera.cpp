#include "platform/camera/camera.h"
#include "platform/camera/camera_qt.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform {

bool SemCamera::Iniciar(QString* erro)
{
    if (erro) *erro = kCameraIndisponivel;
    return false;
}

QImage SemCamera::Capturar(QString* erro)
{
    if (erro) *erro = kCameraIndisponivel;
    return {};
}

bool FonteArquivo::Iniciar(QString* erro)
{
    if (QFileInfo(arquivo_).isFile()) return true;
    if (erro) *erro = QStringLiteral("Arquivo de imagem não encontrado: %1").arg(arquivo_);
    return false;
}

QImage FonteArquivo::Capturar(QString* erro)
{
    QImageReader leitor(arquivo_);
    leitor.setAutoTransform(true);
    const QImage img = leitor.read();
    if (img.isNull() && erro) *erro = QStringLiteral("Não foi possível ler a imagem %1: %2").arg(arquivo_, leitor.errorString());
    return img;
}

namespace {
FabricaCamera& fabricaCameraAtual()
{
    static FabricaCamera f;
    return f;
}
}  // namespace

std::unique_ptr<FonteCamera> NovaCamera()
{
    if (const FabricaCamera& f = fabricaCameraAtual()) return f();
    if (HaCamera()) return std::make_unique<CameraQt>();
    return std::make_unique<SemCamera>();
}

void DefinirFabricaCamera(FabricaCamera f) { fabricaCameraAtual() = std::move(f); }

}  // namespace platform
