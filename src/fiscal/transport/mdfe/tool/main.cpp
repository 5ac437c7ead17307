// qvr-mdfe: summarises a stored MDF-e (bare or enveloped) or writes it again.
//   qvr-mdfe resumo <arquivo>
//   qvr-mdfe reescrever <arquivo> <pasta>
//   qvr-mdfe -c <configuração.ini> -p <pasta> status | enviar | recibo | consultar | evento | nao-encerrados
//   (servicos.h)
// Exit status: 0 done, 1 the file could not be read or written (or the call failed), 2 wrong arguments.

#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"
#include "fiscal/transport/mdfe/tool/servicos.h"
#include "platform/despejo.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    platform::SemDespejoDeMemoria(); // the certificate's password
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() > 1 && a[1].startsWith(QLatin1Char('-')))
        return ExecutarServicosMDFe(a.mid(1));
    dfearquivo::Comandos c;
    c.usoExtra = QStringLiteral("-c <configuração.ini> -p <pasta> status | enviar <mdfe.xml> [--sincrono] | "
                                "recibo <nRec> | consultar <chave> | evento <tipo> <chave> ... | nao-encerrados <CNPJ>");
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
    return dfearquivo::ExecutarPrograma(a, QStringLiteral("qvr-mdfe"), c);
}
