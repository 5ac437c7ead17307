// qvr-cte: summarises a stored CT-e, CT-e OS or GTV-e (bare or enveloped), writes it again, or writes
// the sample documents.
//   qvr-cte resumo <arquivo>
//   qvr-cte reescrever <arquivo> <pasta>
//   qvr-cte exemplos <pasta>
// Exit status: 0 done, 1 the file could not be read or written, 2 wrong arguments.

#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/transport/cte/tool/ctearquivo.h"
#include "fiscal/transport/cte/tool/exemplos.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    dfearquivo::Comandos c;
    c.exemplos = [](const QString &pasta, QStringList &alertas) { return cteexemplos::GravarExemplos(pasta, alertas); };
    c.resumo = [](const QString &arquivo) {
        cte::TCTe doc;
        const ctearquivo::Carregado carregado = ctearquivo::Carregar(arquivo, doc);
        return ctearquivo::Resumo(doc, carregado);
    };
    c.reescrever = [](const QString &arquivo, const QString &pasta) {
        cte::TCTe doc;
        const ctearquivo::Carregado carregado = ctearquivo::Carregar(arquivo, doc);
        const ctearquivo::Reescrito r = ctearquivo::Reescrever(doc, carregado, pasta);
        return qMakePair(r.caminho, r.alertas);
    };
    return dfearquivo::ExecutarPrograma(app.arguments(), QStringLiteral("qvr-cte"), c);
}
