#include "shell/email/frm_enviar_email.h"

#include "shell/mensagens.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmEnviarEmail* FrmEnviarEmail = nullptr;

TFrmEnviarEmail::TFrmEnviarEmail(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Enviar Email"));
    setObjectName(QStringLiteral("FrmEnviarEmail"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Enviar para"), this));
    email_destinatario = new QLineEdit(this);
    email_destinatario->setObjectName(QStringLiteral("email_destinatario"));
    l->addWidget(email_destinatario);
    l->addWidget(new QLabel(QStringLiteral("Assunto"), this));
    assunto = new QLineEdit(this);
    assunto->setObjectName(QStringLiteral("assunto"));
    l->addWidget(assunto);
    l->addWidget(new QLabel(QStringLiteral("Menssagem"), this));
    menssagem = new QPlainTextEdit(this);
    menssagem->setObjectName(QStringLiteral("menssagem"));
    l->addWidget(menssagem);
    enviar = new QPushButton(QStringLiteral("Enviar"), this);
    enviar->setObjectName(QStringLiteral("enviar"));
    enviar->setAutoDefault(false);
    l->addWidget(enviar);
    setFixedSize(420, 360);
    connect(enviar, &QPushButton::clicked, this, [this] {
        confirmar = true;
        accept();
    });
    FrmEnviarEmail = this;
}

TFrmEnviarEmail::~TFrmEnviarEmail()
{
    if (FrmEnviarEmail == this) FrmEnviarEmail = nullptr;
}

void TFrmEnviarEmail::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    email_destinatario->setFocus();
}

void TFrmEnviarEmail::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() != menssagem) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);  // Esc reaches reject()
}

void TFrmEnviarEmail::reject()
{
    if (confirmar || UFuncoesMensagens::Pergunta(QStringLiteral("Deseja cancelar o Envio?"))) QDialog::reject();
}

void TFrmEnviarEmail::closeEvent(QCloseEvent* e)
{
    if (confirmar || UFuncoesMensagens::Pergunta(QStringLiteral("Deseja cancelar o Envio?"))) {
        e->accept();
        setResult(QDialog::Rejected);
    } else {
        e->ignore();
    }
}
