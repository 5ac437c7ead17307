#include "platform/camera/camera_qt.h"

#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform {

bool HaCamera() { return !QMediaDevices::videoInputs().isEmpty(); }

CameraQt::CameraQt()
    : sessao_(std::make_unique<QMediaCaptureSession>()), fotos_(std::make_unique<QImageCapture>()),
      sink_(std::make_unique<QVideoSink>())
{
    const QCameraDevice dispositivo = QMediaDevices::defaultVideoInput();
    if (!dispositivo.isNull()) {
        camera_ = std::make_unique<QCamera>(dispositivo);
        sessao_->setCamera(camera_.get());
    }
    sessao_->setImageCapture(fotos_.get());
    sessao_->setVideoSink(sink_.get());
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, [this](const QVideoFrame& q) {
        const QImage img = q.toImage();
        if (!img.isNull()) ultimoQuadro_ = img;
    });
}

CameraQt::~CameraQt()
{
    // the session lets go of what it holds before they go
    sessao_->setVideoSink(nullptr);
    sessao_->setImageCapture(nullptr);
    sessao_->setCamera(nullptr);
}

bool CameraQt::Disponivel() const { return camera_ != nullptr; }

bool CameraQt::Iniciar(QString* erro)
{
    if (!camera_) {
        if (erro) *erro = kCameraIndisponivel;
        return false;
    }
    camera_->start();
    if (camera_->error() != QCamera::NoError) {
        if (erro) *erro = QStringLiteral("A câmera não pôde ser iniciada: %1").arg(camera_->errorString());
        return false;
    }
    return true;
}

QImage CameraQt::Capturar(QString* erro)
{
    if (camera_ && camera_->isActive() && fotos_->isReadyForCapture()) {
        QImage foto;
        QString falha;
        QEventLoop laco;
        const auto pronta = QObject::connect(fotos_.get(), &QImageCapture::imageCaptured, &laco,
                                             [&](int, const QImage& img) {
                                                 foto = img;
                                                 laco.quit();
                                             });
        const auto erroFoto = QObject::connect(fotos_.get(), &QImageCapture::errorOccurred, &laco,
                                               [&](int, QImageCapture::Error, const QString& texto) {
                                                   falha = texto;
                                                   laco.quit();
                                               });
        QTimer::singleShot(esperaMs, &laco, &QEventLoop::quit);
        if (fotos_->capture() >= 0) laco.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(pronta);
        QObject::disconnect(erroFoto);
        if (!foto.isNull()) return foto;
        if (ultimoQuadro_.isNull()) {
            if (erro)
                *erro = falha.isEmpty() ? QStringLiteral("A câmera não entregou a foto.")
                                        : QStringLiteral("A câmera não entregou a foto: %1").arg(falha);
            return {};
        }
    }
    if (ultimoQuadro_.isNull()) {
        // the first frame may still be on its way
        QElapsedTimer t;
        t.start();
        while (ultimoQuadro_.isNull() && t.elapsed() < esperaMs && (camera_ && camera_->isActive()))
            QEventLoop().processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    if (ultimoQuadro_.isNull() && erro)
        *erro = camera_ ? QStringLiteral("A câmera não entregou nenhuma imagem.") : kCameraIndisponivel;
    return ultimoQuadro_;
}

void CameraQt::Parar()
{
    if (camera_) camera_->stop();
}

}  // namespace platform
