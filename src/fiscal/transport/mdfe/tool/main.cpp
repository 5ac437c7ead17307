// qvr-mdfe: summarises a stored MDF-e (bare or enveloped), writes it again, or writes the sample
// manifests.
//   qvr-mdfe resumo <arquivo>
//   qvr-mdfe reescrever <arquivo> <pasta>
//   qvr-mdfe exemplos <pasta>
// Exit status: 0 done, 1 the file could not be read or written, 2 wrong arguments.

#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/transport/mdfe/tool/exemplos.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    dfearquivo::Comandos c;
    c.exemplos = [](const QString &pasta, QStringList &alertas) { return mdfeexemplos::GravarExemplos(pasta, alertas); };
    c.resumo = [](const QString &arquivo) {
        mdfe::TMDFe doc;
        const mdfearquivo::Carregado carregado = mdfearquivo::Carregar(arquivo, doc);
        return mdfearquivo::Resumo(doc, carregado);
    };
    c.reescrever = [](const QString &arquivo, const QString &pasta) {
        mdfe::TMDFe doc;
        const mdfearquivo::Carregado carregado = mdfearquivo::Carregar(arquivo, doc);
        const mdfearquivo::Reescrito r = mdfearquivo::Reescrever(doc, carregado, pasta);
        return qMakePair(r.caminho, r.alertas);
    };
    return dfearquivo::ExecutarPrograma(app.arguments(), QStringLiteral("qvr-mdfe"), c);
}
