#include "shell/ui/frmwebcam.h"

#include "shell/mensagens.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFrmWebCam::TFrmWebCam(const QString& aux, std::unique_ptr<platform::FonteCamera> fonte, QWidget* parent, QString pasta)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      AUX(aux), pasta_(std::move(pasta))
{
    setObjectName(QStringLiteral("FrmWebCam"));
    setWindowTitle(QStringLiteral("CAPTURAR IMAGEM DA WEBCAM"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    captura_ = std::make_unique<platform::CapturaWebCam>(fonte ? std::move(fonte) : platform::NovaCamera(), aux, pasta_);
    auto* l = new QVBoxLayout(this);
    imagem_ = new QLabel(this);
    imagem_->setObjectName(QStringLiteral("imagem"));
    imagem_->setMinimumSize(320, 240);
    imagem_->setAlignment(Qt::AlignCenter);
    imagem_->setFrameShape(QFrame::Box);
    l->addWidget(imagem_, 1);
    situacao_ = new QLabel(this);
    situacao_->setObjectName(QStringLiteral("situacao"));
    l->addWidget(situacao_);
    auto* botoes = new QHBoxLayout;
    fotografar_ = new QPushButton(QStringLiteral("Fotografar"), this);
    fotografar_->setObjectName(QStringLiteral("BtnFotografar"));
    fotografar_->setToolTip(QStringLiteral("FOTOGRAFAR UTILIZANDO UMA WEBCAM"));
    abrir_ = new QPushButton(QStringLiteral("Abrir Imagem"), this);
    abrir_->setObjectName(QStringLiteral("BtnAbrirImagem"));
    abrir_->setToolTip(QStringLiteral("Usar uma imagem de um arquivo no lugar da WebCam"));
    botoes->addWidget(fotografar_);
    botoes->addWidget(abrir_);
    l->addLayout(botoes);
    connect(fotografar_, &QPushButton::clicked, this, [this] { Fotografar(); });
    connect(abrir_, &QPushButton::clicked, this, [this] { AbrirImagem(); });
}

void TFrmWebCam::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!iniciada_) iniciar();
}

void TFrmWebCam::iniciar()
{
    iniciada_ = true;
    QString erro;
    const bool ok = captura_->Iniciar(&erro);
    fotografar_->setEnabled(ok);
    abrir_->setVisible(!ok || !captura_->Fonte().Disponivel());
    if (!ok) {
        situacao_->setText(platform::kCameraIndisponivel);
        funcoes::Alerta(erro);
    }
}

bool TFrmWebCam::Fotografar()
{
    if (!iniciada_) iniciar();
    QString erro;
    const auto foto = captura_->Fotografar(&erro);
    if (!foto) {
        if (!erro.isEmpty()) funcoes::Erro(erro);
        return false;
    }
    imagem_->setPixmap(QPixmap::fromImage(foto->quadro.scaled(imagem_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    arquivo_ = foto->jpeg;
    captura_->Fonte().Parar();
    if (captura_->FechaAposCaptura()) accept();
    return true;
}

bool TFrmWebCam::AbrirImagem()
{
    const QString arq = escolherArquivo ? escolherArquivo(this)
                                        : QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Imagem"), QString(),
                                                                       QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"));
    if (arq.isEmpty()) return false;
    captura_ = std::make_unique<platform::CapturaWebCam>(std::make_unique<platform::FonteArquivo>(arq), AUX, pasta_);
    QString erro;
    if (!captura_->Iniciar(&erro)) {
        funcoes::Erro(erro);
        return false;
    }
    fotografar_->setEnabled(true);
    situacao_->setText(QStringLiteral("Imagem: ") + arq);
    return Fotografar();
}

QString TFrmWebCam::Capturar(const QString& aux, QWidget* pai)
{
    TFrmWebCam f(aux, {}, pai);
    f.exec();
    return f.Arquivo();
}
