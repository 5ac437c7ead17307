#pragma once
// A source of pictures for the webcam dialog: start, take one frame, stop. The program's default
// source is chosen by a factory that tests replace: the station's camera through Qt Multimedia
// (camera_qt.h) when the system lists one; without a camera the default reports "não disponível"
// when started and the dialog offers a picture taken from a file (FonteArquivo) instead.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class FonteCamera {
public:
    virtual ~FonteCamera() = default;
    // False with the reason in *erro when the source cannot start.
    virtual bool Iniciar(QString* erro) = 0;
    // One frame; a null picture with the reason in *erro on failure.
    virtual QImage Capturar(QString* erro) = 0;
    virtual void Parar() = 0;
    virtual bool Disponivel() const = 0;
};

inline const QString kCameraIndisponivel = QStringLiteral("Câmera não disponível neste computador.");

// No camera: never starts.
class SemCamera : public FonteCamera {
public:
    bool Iniciar(QString* erro) override;
    QImage Capturar(QString* erro) override;
    void Parar() override {}
    bool Disponivel() const override { return false; }
};

// A picture file standing for the camera's frame.
class FonteArquivo : public FonteCamera {
public:
    explicit FonteArquivo(QString arquivo) : arquivo_(std::move(arquivo)) {}
    bool Iniciar(QString* erro) override;
    QImage Capturar(QString* erro) override;
    void Parar() override {}
    bool Disponivel() const override { return true; }

private:
    QString arquivo_;
};

using FabricaCamera = std::function<std::unique_ptr<FonteCamera>()>;
// The source the dialog starts with: the factory's when one was set, else the system's camera, else
// SemCamera.
std::unique_ptr<FonteCamera> NovaCamera();
void DefinirFabricaCamera(FabricaCamera f);  // empty: the default

}  // namespace platform
