#pragma once
// The station's camera through Qt Multimedia: a capture session with the camera, its still-image
// capture and a video sink. A capture asks the still-image capture for a picture and waits for it
// (a few seconds at most); when the camera cannot take stills, the last frame the sink received is
// the picture. Without a camera device it never starts and says so, as the dialog always has.

#include "platform/camera/camera.h"

#include <QImage>

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoSink;

namespace platform {

class CameraQt : public FonteCamera {
public:
    // The system's default camera, when there is one.
    CameraQt();
    ~CameraQt() override;
    bool Iniciar(QString* erro) override;
    QImage Capturar(QString* erro) override;
    void Parar() override;
    bool Disponivel() const override;

    // The frames the session shows: a frame set on it is the one a capture without stills takes.
    QVideoSink* Quadros() const { return sink_.get(); }
    // Milliseconds a capture waits for its picture.
    int esperaMs = 3000;

private:
    std::unique_ptr<QMediaCaptureSession> sessao_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> fotos_;
    std::unique_ptr<QVideoSink> sink_;
    QImage ultimoQuadro_;
};

// True when the system lists a camera.
bool HaCamera();

}  // namespace platform
