#include "schema/reinicio.h"

#include <QCoreApplication>
#include <QProcess>

namespace esquema {

void Reinicio::Reiniciar(const QStringList& argumentos)
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), argumentos.mid(1));
}

}  // namespace esquema
