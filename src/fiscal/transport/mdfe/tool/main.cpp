// qvr-mdfe: summarises a stored MDF-e (bare or enveloped), writes it again, or writes the sample
// manifests.
//   qvr-mdfe resumo <arquivo>
//   qvr-mdfe reescrever <arquivo> <pasta>
//   qvr-mdfe exemplos <pasta>
// Exit status: 0 done, 1 the file could not be read or written, 2 wrong arguments.

#include "fiscal/transport/mdfe/tool/exemplos.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"
#include "platform/exception.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList a = app.arguments();
    const bool resumo = a.size() == 3 && a[1] == QLatin1String("resumo");
    const bool reescrever = a.size() == 4 && a[1] == QLatin1String("reescrever");
    const bool exemplos = a.size() == 3 && a[1] == QLatin1String("exemplos");
    if (!resumo && !reescrever && !exemplos) {
        err << "Uso: qvr-mdfe resumo <arquivo>\n"
               "     qvr-mdfe reescrever <arquivo> <pasta>\n"
               "     qvr-mdfe exemplos <pasta>\n";
        return 2;
    }
    try {
        if (exemplos) {
            QStringList alertas;
            const QStringList gravados = mdfeexemplos::GravarExemplos(a[2], alertas);
            for (const QString &g : gravados)
                out << "Gravado: " << g << "\n";
            for (const QString &al : alertas)
                out << "Alerta: " << al << "\n";
            return 0;
        }
        mdfe::TMDFe m;
        const mdfearquivo::Carregado carregado = mdfearquivo::Carregar(a[2], m);
        if (resumo) {
            out << mdfearquivo::Resumo(m, carregado);
            return 0;
        }
        const mdfearquivo::Reescrito r = mdfearquivo::Reescrever(m, carregado, a[3]);
        out << "Gravado: " << r.caminho << "\n";
        for (const QString &al : r.alertas)
            out << "Alerta: " << al << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "Erro: " << a[2] << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
