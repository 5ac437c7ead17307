// qvr-nfe: summarises a stored NF-e or NFC-e (XML, bare or nfeProc, or TXT) and writes it again.
//   qvr-nfe resumo <arquivo>
//   qvr-nfe reescrever <arquivo> <pasta>
// Exit status: 0 done, 1 the file could not be read or written, 2 wrong arguments.

#include "fiscal/nfe/tool/nfearquivo.h"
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
    if (!resumo && !reescrever) {
        err << "Uso: qvr-nfe resumo <arquivo>\n"
               "     qvr-nfe reescrever <arquivo> <pasta>\n";
        return 2;
    }
    try {
        TNFe nfe;
        const nfearquivo::Carregado c = nfearquivo::Carregar(a[2], nfe);
        if (resumo) {
            out << nfearquivo::Resumo(nfe, c);
            return 0;
        }
        const nfearquivo::Reescrito r = nfearquivo::Reescrever(nfe, c, a[3]);
        out << "Gravado: " << r.caminho << "\n";
        for (const QString &al : r.alertas)
            out << "Alerta: " << al << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "Erro: " << a[2] << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
