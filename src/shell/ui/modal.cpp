#include "shell/ui/modal.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QPixmap>

namespace funcoes {

std::function<int(QDialog&)> gExecutarModal;

int ExecutarModal(QDialog& dialogo) { return gExecutarModal ? gExecutarModal(dialogo) : dialogo.exec(); }

QHBoxLayout* BotoesConfirmarCancelar(QDialog& dialogo)
{
    auto* b = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    confirmar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    QObject::connect(confirmar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return b;
}

void CapturarJanela(QWidget& janela, const QString& arquivoPng)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela.grab().save(QDir(pasta).filePath(arquivoPng));
}

}  // namespace funcoes
