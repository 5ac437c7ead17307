#include "shell/ui/frmerro.h"

#include "shell/ui/modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmErro::TFrmErro(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Erro No Sistema"));
    resize(536, 158);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("O QVR Encontrou o Seguinte erro")));
    msgErro = new QPlainTextEdit;
    msgErro->setReadOnly(true);
    l->addWidget(msgErro);
    l->addLayout(funcoes::BotoesConfirmarCancelar(*this));
}

namespace funcoes {

void FormErro(const QString& mensagem, const QString& tela, QWidget* pai)
{
    TFrmErro f(pai);
    f.msgErro->setPlainText(mensagem);
    f.telaErro = tela;
    ExecutarModal(f);
}

}  // namespace funcoes
