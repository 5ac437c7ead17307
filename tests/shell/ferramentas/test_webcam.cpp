// The webcam dialog over a fake camera for each registry, without a camera, and the one photo
// routine the registries share.
#include "platform/camera/camera_qt.h"
#include "platform/camera/captura.h"
#include "platform/foto.h"
#include "platform/messagebox.h"
#include "shell/ui/frmwebcam.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// A camera that hands back a drawn frame.
class CameraFalsa : public platform::FonteCamera {
public:
    bool Iniciar(QString*) override { return true; }
    // Hands out a fresh 640x480 frame of one colour on each call and leaves the error string
    // alone. The size matters: the dialog test reads it back from the jpeg.
    QImage Capturar(QString*) override
    {
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(QColor(10, 120, 200));
        ++quadros;
        return img;
    }
    void Parar() override {}
    bool Disponivel() const override { return true; }
    int quadros = 0;
};

// Saves a picture of the widget only when QVR_CAPTURAS names a folder, so a plain run writes no
// pictures.
void capturaWebCam(QWidget* w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

}  // namespace

TEST(WebCam, CadaCadastroSeusArquivosNaPastaDeDados)
{
    QTemporaryDir pasta;
    // fecha marks the registry whose dialog closes by itself once the photo is taken. The other
    // three stay open for another try.
    const struct {
        const char* aux;
        const char* jpeg;
        bool fecha;
    } casos[] = {{"C", "imagem_cadastrocliente.jpeg", false},
                 {"P", "imagem_cadastroproduto.jpeg", false},
                 {"A", "imagem_cadastroAnimais.jpeg", false},
                 {"V", "imagem_cadastrovendedores.jpeg", true}};
    for (const auto& c : casos) {
        // A new dialog and camera per case, but one shared folder, so the files pile up for the
        // count at the end.
        TFrmWebCam f(QLatin1String(c.aux), std::make_unique<CameraFalsa>(), nullptr, pasta.path());
        f.show();
        ASSERT_TRUE(f.BotaoFotografar()->isEnabled()) << c.aux;
        f.BotaoFotografar()->click();
        EXPECT_EQ(f.Arquivo(), QDir(pasta.path()).filePath(QLatin1String(c.jpeg))) << c.aux;
        // The size comes from the file on disk, which shows it is a readable image with the
        // camera's frame kept at full size.
        EXPECT_EQ(QImageReader(f.Arquivo()).size(), QSize(640, 480)) << c.aux;
        EXPECT_FALSE(f.Imagem()->pixmap().isNull());
        EXPECT_EQ(f.isVisible(), !c.fecha) << c.aux;
        // grab() renders a hidden widget too, so this also works for V, already closed here.
        capturaWebCam(&f, QStringLiteral("webcam_") + QLatin1String(c.aux));
        if (!c.fecha) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&f, &esc);
            EXPECT_FALSE(f.isVisible()) << c.aux;
        }
    }
    // another registry: the frame is taken, no file written
    TFrmWebCam outro(QStringLiteral("X"), std::make_unique<CameraFalsa>(), nullptr, pasta.path());
    outro.show();
    EXPECT_TRUE(outro.Fotografar());
    EXPECT_TRUE(outro.Arquivo().isEmpty());
    // The four jpegs checked above are half of the eight files. A registry overwriting another's
    // file, or X leaving one, would change the count.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 8);
}

TEST(WebCam, SemCameraDizEUsaUmArquivo)
{
    QTemporaryDir pasta;
    // Set up before the form is shown, because show() itself raises the message counted below.
    platform::ScriptedMessageBox caixas;
    TFrmWebCam f(QStringLiteral("C"), std::make_unique<platform::SemCamera>(), nullptr, pasta.path());
    const QString origem = pasta.filePath(QStringLiteral("foto.png"));
    // 300x400 differs from the fake camera's 640x480, so the size read at the end can only come
    // from this file.
    QImage img(300, 400, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(origem));
    // Takes the place of the file dialog, so AbrirImagem gets a path with no user present.
    f.escolherArquivo = [&](QWidget*) { return origem; };
    f.show();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(platform::kWebCamNaoLocalizada)) << caixas.last().text.toStdString();
    EXPECT_FALSE(f.BotaoFotografar()->isEnabled());
    EXPECT_EQ(f.Situacao()->text(), platform::kCameraIndisponivel);
    // isVisibleTo asks whether the button would show if the form does, so the answer doesn't
    // depend on the window reaching the screen.
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("BtnAbrirImagem"))->isVisibleTo(&f));
    capturaWebCam(&f, QStringLiteral("webcam_sem_camera"));
    EXPECT_TRUE(f.AbrirImagem());
    EXPECT_EQ(QImageReader(f.Arquivo()).size(), QSize(300, 400));
    // a missing bitmap converts nothing
    EXPECT_FALSE(platform::BmpToJpg(pasta.filePath(QStringLiteral("nao_existe"))));
    // BmpToJpg got the path without an extension; a failed conversion must not leave an empty
    // .jpeg behind.
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("nao_existe.jpeg"))));
}

// The system's camera through Qt Multimedia: a frame the session's sink receives is the picture a
// capture takes; with no camera listed (as on the test machines) it never starts and says so, and
// the program's default source is the one without a camera.
TEST(WebCam, CameraDoSistemaTiraOQuadroDaSessao)
{
    platform::CameraQt camera;
    // These results hold only on a machine with no camera. The frame check further down runs
    // either way, since it feeds the sink itself.
    if (!platform::HaCamera()) {
        QString erro;
        EXPECT_FALSE(camera.Disponivel());
        EXPECT_FALSE(camera.Iniciar(&erro));
        EXPECT_EQ(erro, platform::kCameraIndisponivel);
        EXPECT_TRUE(camera.Capturar(&erro).isNull());
        EXPECT_EQ(erro, platform::kCameraIndisponivel);
        EXPECT_FALSE(platform::NovaCamera()->Disponivel());
    }
    QVideoFrame quadro(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_BGRX8888));
    // The pixels can be reached only while the frame is mapped, and it has to be unmapped again
    // before the sink gets it.
    ASSERT_TRUE(quadro.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 48; ++y) {
        // Rows are found by bytesPerLine, which may be more than 64 * 4 = 256 when the buffer pads
        // its rows.
        uchar* linha = quadro.bits(0) + y * quadro.bytesPerLine(0);
        for (int x = 0; x < 64; ++x) {
            linha[4 * x] = 200;     // blue
            linha[4 * x + 1] = 120;  // green
            linha[4 * x + 2] = 10;   // red
            linha[4 * x + 3] = 255;
        }
    }
    quadro.unmap();
    // Puts the frame in the sink by hand, as a running session would, so Capturar can be tried
    // without Iniciar having succeeded.
    camera.Quadros()->setVideoFrame(quadro);
    QString erro;
    const QImage foto = camera.Capturar(&erro);
    ASSERT_FALSE(foto.isNull()) << erro.toStdString();
    EXPECT_EQ(foto.size(), QSize(64, 48));
    // Red and blue differ, so a swapped channel order would give (200, 120, 10) and fail.
    EXPECT_EQ(QColor(foto.pixel(20, 30)), QColor(10, 120, 200));
}

TEST(WebCam, UmaRotinaDeFotoParaTodos)
{
    // The photo keeps its proportions and the smaller ratio wins. 4000x3000 in 206x166: 206/4000
    // is below 166/3000, so the width is 206 and the height 3000 * 206 / 4000 = 154.5, cut to 154.
    // The 100x100 case shows that small pictures are enlarged.
    const struct {
        int w, h;
        QSize caixa, esperado;
    } casos[] = {{4000, 3000, {206, 166}, {206, 154}},
                 {3000, 4000, {206, 166}, {124, 166}},
                 {640, 480, {206, 157}, {206, 154}},
                 {100, 100, {206, 157}, {157, 157}}};
    for (const auto& c : casos) {
        EXPECT_EQ(platform::TamanhoFoto({c.w, c.h}, c.caixa), c.esperado) << c.w << "x" << c.h;
        QImage img(c.w, c.h, QImage::Format_RGB32);
        img.fill(Qt::white);
        // RedimensionaFoto returns an encoded image, so it is decoded again to compare its real
        // size with the one TamanhoFoto computed.
        EXPECT_EQ(QImage::fromData(platform::RedimensionaFoto(img, c.caixa)).size(), c.esperado);
    }
    EXPECT_TRUE(platform::RedimensionaFoto(QImage(), {206, 157}).isEmpty());
}
