#include "shell/ui/modal.h"

#include <QDir>
#include <QPixmap>

namespace funcoes {

std::function<int(QDialog&)> gExecutarModal;

int ExecutarModal(QDialog& dialogo) { return gExecutarModal ? gExecutarModal(dialogo) : dialogo.exec(); }

void CapturarJanela(QWidget& janela, const QString& arquivoPng)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela.grab().save(QDir(pasta).filePath(arquivoPng));
}

}  // namespace funcoes
