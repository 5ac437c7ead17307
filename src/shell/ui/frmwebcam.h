#pragma once
// "CAPTURAR IMAGEM DA WEBCAM": the capture dialog of the customer, product, animal and seller
// registries, a thin window over platform::CapturaWebCam. It stays above the others, has no close
// button and closes with Esc; the seller's closes itself after a capture. Without a camera it says
// so and offers a picture from a file ("Abrir Imagem"). The registry gets the JPEG working file
// (Arquivo()) and fits and loads it with its own photo routine.

#include "platform/camera/captura.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

class TFrmWebCam : public QDialog {
    Q_OBJECT
public:
    // `fonte`: the picture source (empty: the program's camera); `escolherArquivo`: the file picker
    // of the picture standing for the camera (empty: the shell's open-file dialog).
    TFrmWebCam(const QString& aux, std::unique_ptr<platform::FonteCamera> fonte = {}, QWidget* parent = nullptr,
               QString pasta = {});

    QString AUX;
    std::function<QString(QWidget*)> escolherArquivo;

    // The last capture's JPEG (empty: none).
    const QString& Arquivo() const { return arquivo_; }
    bool Fotografar();
    bool AbrirImagem();
    QLabel* Imagem() const { return imagem_; }
    QLabel* Situacao() const { return situacao_; }
    QPushButton* BotaoFotografar() const { return fotografar_; }

    // The dialog run for a registry: the JPEG captured, or empty.
    static QString Capturar(const QString& aux, QWidget* pai = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void iniciar();

    std::unique_ptr<platform::CapturaWebCam> captura_;
    QString pasta_;
    QLabel* imagem_;
    QLabel* situacao_;
    QPushButton* fotografar_;
    QPushButton* abrir_;
    QString arquivo_;
    bool iniciada_ = false;
};
