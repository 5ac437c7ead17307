#include "schema/reinicio.h"

#include "shell/bancodados.h"

#include <QCoreApplication>
#include <QProcess>

namespace esquema {

void Reinicio::Reiniciar(const QStringList& argumentos)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(argumentos.mid(1));
    // A password given with -pw was taken out of the arguments at start-up; the new instance gets
    // it in its environment.
    if (TBancoDados::SenhaRecolhida()) p.setProcessEnvironment(TBancoDados::AmbienteDoReinicio());
    p.startDetached();
}

}  // namespace esquema
