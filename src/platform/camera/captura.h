#pragma once
// The webcam capture of the registries, without a window: which registry asked (AUX "C" customers,
// "P" products, "A" animals, "V" sellers), its working files in the program's data folder (written
// over by the next capture), and one capture: the frame saved as the registry's bitmap and turned
// into the JPEG beside it, which the registry then fits and loads with its own photo routine.

#include "platform/camera/camera.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

struct ArquivosWebCam {
    QString bmp;
    QString jpeg;
};
// The working files of a registry; nothing for another AUX.
std::optional<ArquivosWebCam> ArquivosDaWebCam(const QString& aux, const QString& pasta);

// name + ".bmp" written again as name + ".jpeg" (the encoder's default quality); false when the
// bitmap is missing or unreadable, and then nothing is written.
bool BmpToJpg(const QString& nomeSemExtensao);

inline const QString kWebCamNaoLocalizada = QStringLiteral("Não foi possivel Localizar a WebCam");

class CapturaWebCam {
public:
    // `pasta`: the working folder (empty: the program's data folder).
    CapturaWebCam(std::unique_ptr<FonteCamera> fonte, QString aux, QString pasta = {});

    const QString& Aux() const { return aux_; }
    FonteCamera& Fonte() { return *fonte_; }
    // Starts the source; false with "Não foi possivel Localizar a WebCam" and the reason.
    bool Iniciar(QString* erro);
    // One frame: for a known registry its bitmap and JPEG are written and the JPEG's path returned;
    // for another AUX the frame is taken and nothing is written (empty path). nullopt with the
    // reason in *erro when the frame or a file fails.
    struct Foto {
        QImage quadro;
        QString jpeg;
    };
    std::optional<Foto> Fotografar(QString* erro);
    // The seller's registry closes the dialog after a capture; the others keep it open.
    bool FechaAposCaptura() const { return aux_ == QLatin1String("V"); }

private:
    std::unique_ptr<FonteCamera> fonte_;
    QString aux_;
    QString pasta_;
};

}  // namespace platform
