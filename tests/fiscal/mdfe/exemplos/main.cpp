// qvr-mdfe-exemplos <pasta>: writes the sample manifests of the tests into <pasta> and lists them, one
// "Gravado: " line per file and one "Alerta: " line per alert of the writer.
// Exit status: 0 done, 1 a file could not be written, 2 wrong arguments.

#include "fiscal/mdfe/exemplos/exemplos.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (a.size() != 2) {
        err << "Uso: qvr-mdfe-exemplos <pasta>\n";
        return 2;
    }
    try {
        QStringList alertas;
        const QStringList gravados = mdfeexemplos::GravarExemplos(a[1], alertas);
        for (const QString &g : gravados)
            out << "Gravado: " << g << "\n";
        for (const QString &al : alertas)
            out << "Alerta: " << al << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "Erro: " << a[1] << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
