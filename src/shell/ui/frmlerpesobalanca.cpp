#include "shell/ui/frmlerpesobalanca.h"

#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFrmLerPesoBalanca::TFrmLerPesoBalanca(balanca::Driver* driver, QWidget* parent) : QDialog(parent)
{
    if (!driver) {
        proprio_ = balanca::CriarDriverSerial();
        driver = proprio_.get();
    }
    driver_ = driver;
    leitura_ = std::make_unique<balanca::Leitura>(*driver_);
    leitura_->erro = [](const QString& m) { UFuncoesMensagens::Erro(m); };
    setWindowTitle(QStringLiteral("Ler peso balança"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(606, 249);
    auto* l = new QVBoxLayout(this);
    PNStatus = new QWidget;
    PNStatus->setAutoFillBackground(true);
    auto* ls = new QVBoxLayout(PNStatus);
    LBStatus = new QLabel(QStringLiteral("Leitura 1 de 5"));
    LBStatus->setAlignment(Qt::AlignCenter);
    QFont fs = LBStatus->font();
    fs.setBold(true);
    fs.setPointSize(fs.pointSize() + 2);
    LBStatus->setFont(fs);
    ls->addWidget(LBStatus);
    l->addWidget(PNStatus);
    EdtPeso = new QLineEdit;
    EdtPeso->setReadOnly(true);
    EdtPeso->setAlignment(Qt::AlignRight);
    QFont fp = EdtPeso->font();
    fp.setPointSize(fp.pointSize() * 3);
    EdtPeso->setFont(fp);
    l->addWidget(EdtPeso);
    auto* lb = new QHBoxLayout;
    BTNConverter = new QPushButton(QStringLiteral("[F8] - Converter para UN"));
    BTNConverter->setToolTip(QStringLiteral("Clique aqui para converter o produto em unidade."));
    BTNCancelar = new QPushButton(QStringLiteral("[F9] - Cancelar"));
    BTNCancelar->setToolTip(QStringLiteral("Clique aqui para cancelar a pesagem."));
    BTNConverter->setAutoDefault(false);
    BTNCancelar->setAutoDefault(false);
    lb->addWidget(BTNConverter);
    lb->addWidget(BTNCancelar);
    l->addLayout(lb);
    connect(BTNConverter, &QPushButton::clicked, this, &TFrmLerPesoBalanca::converter);
    connect(BTNCancelar, &QPushButton::clicked, this, &TFrmLerPesoBalanca::cancelar);
    timer = new QTimer(this);
    timer->setInterval(300);
    connect(timer, &QTimer::timeout, this, &TFrmLerPesoBalanca::tick);
}

TFrmLerPesoBalanca::~TFrmLerPesoBalanca() = default;

void TFrmLerPesoBalanca::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (mostrado_)
        return;
    mostrado_ = true;
    BTNConverter->setEnabled(leitura_->vPermitirConversao);
    try {
        leitura_->aoMostrar();
    } catch (const std::exception& ex) {
        UFuncoesMensagens::Erro(QStringLiteral("Erro na comunicação com a balança: ") + QString::fromUtf8(ex.what()));
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    mostrar();
    timer->start();
}

void TFrmLerPesoBalanca::mostrar()
{
    const balanca::Leitura& l = *leitura_;
    EdtPeso->setText(l.pesoMostrado || l.vConverterUn ? l.peso.toStringBR(l.vQtdCasasDecimais, true) : QString());
    LBStatus->setText(l.status);
    QPalette p = PNStatus->palette();
    p.setColor(QPalette::Window, l.verde ? QColor(0, 160, 0) : QColor(200, 0, 0));
    p.setColor(QPalette::WindowText, Qt::white);
    PNStatus->setPalette(p);
    LBStatus->setPalette(p);
    if (l.pesoMostrado)
        setWindowTitle(l.caption());
}

void TFrmLerPesoBalanca::tick()
{
    timer->stop();
    const balanca::Leitura::Fim f = leitura_->tick();
    mostrar();
    if (f == balanca::Leitura::Fim::Estavel) {
        QTimer::singleShot(200, this, &QDialog::accept);
        return;
    }
    if (isVisible())
        timer->start();
}

void TFrmLerPesoBalanca::converter()
{
    if (!leitura_->converter())
        return;
    timer->stop();
    mostrar();
    accept();
}

void TFrmLerPesoBalanca::cancelar()
{
    timer->stop();
    leitura_->cancelar();
    mostrar();
    reject();
}

void TFrmLerPesoBalanca::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F8) {
        if (BTNConverter->isEnabled())
            converter();
        return;
    }
    if (e->key() == Qt::Key_F9 || e->key() == Qt::Key_Escape) {
        cancelar();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace funcoes {

Decimal LerPesoBalanca(const QString& modelo, const QString& porta, int baud, int bitsDados, int numeroLeituras,
                        bool& converterUn, const QString& mascara, int casasDecimais, bool permitirConversao,
                        balanca::Driver* driver)
{
    try {
        TFrmLerPesoBalanca f(driver);
        balanca::Leitura& l = f.leitura();
        l.vModelo = modelo;
        l.vPorta = porta;
        l.vBaud = baud;
        l.vData = bitsDados;
        l.vNumeroLeituras = numeroLeituras;
        l.vQtdMask = mascara;
        l.vQtdCasasDecimais = casasDecimais;
        l.vPermitirConversao = permitirConversao;
        ExecutarModal(f);
        f.timer->stop();
        converterUn = l.vConverterUn;
        return l.peso > Decimal() ? l.peso : Decimal();
    } catch (const std::exception& e) {
        UFuncoesMensagens::Erro(QStringLiteral("Erro na comunicação com a balança: ") + QString::fromUtf8(e.what()));
        converterUn = false;
        return Decimal();
    }
}

}  // namespace funcoes
