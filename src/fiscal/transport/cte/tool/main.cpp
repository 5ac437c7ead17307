// qvr-cte: summarises a stored CT-e, CT-e OS or GTV-e (bare or enveloped) or writes it again.
//   qvr-cte resumo <arquivo>
//   qvr-cte reescrever <arquivo> <pasta>
//   qvr-cte -c <configuração.ini> -p <pasta> status | assinar | enviar | consultar | evento | pendentes   (servicos.h)
// Exit status: 0 done, 1 the file could not be read or written (or the call failed), 2 wrong arguments.

#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/transport/cte/tool/ctearquivo.h"
#include "fiscal/transport/cte/tool/servicos.h"
#include "platform/despejo.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    platform::SemDespejoDeMemoria(); // the certificate's password
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() > 1 && a[1].startsWith(QLatin1Char('-')))
        return ExecutarServicosCTe(a.mid(1));
    dfearquivo::Comandos c;
    c.usoExtra = QStringLiteral("-c <configuração.ini> -p <pasta> status | assinar | enviar | consultar | evento | pendentes");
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
    return dfearquivo::ExecutarPrograma(a, QStringLiteral("qvr-cte"), c);
}
