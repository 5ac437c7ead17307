// qvr-cte: summarises a stored CT-e, CT-e OS or GTV-e (bare or enveloped), writes it again, or writes
// the sample documents.
//   qvr-cte resumo <arquivo>
//   qvr-cte reescrever <arquivo> <pasta>
//   qvr-cte exemplos <pasta>
//   qvr-cte -c <configuração.ini> -p <pasta> status | assinar <cte.xml>   (servicos.h)
// Exit status: 0 done, 1 the file could not be read or written (or the call failed), 2 wrong arguments.

#include "fiscal/transport/cte/tool/ctearquivo.h"
#include "fiscal/transport/cte/tool/exemplos.h"
#include "fiscal/transport/cte/tool/servicos.h"
#include "platform/despejo.h"
#include "platform/exception.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    platform::SemDespejoDeMemoria(); // the certificate's password
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList a = app.arguments();
    if (a.size() > 1 && a[1].startsWith(QLatin1Char('-')))
        return ExecutarServicosCTe(a.mid(1));
    const bool resumo = a.size() == 3 && a[1] == QLatin1String("resumo");
    const bool reescrever = a.size() == 4 && a[1] == QLatin1String("reescrever");
    const bool exemplos = a.size() == 3 && a[1] == QLatin1String("exemplos");
    if (!resumo && !reescrever && !exemplos) {
        err << "Uso: qvr-cte resumo <arquivo>\n"
               "     qvr-cte reescrever <arquivo> <pasta>\n"
               "     qvr-cte exemplos <pasta>\n"
               "     qvr-cte -c <configuração.ini> -p <pasta> status | assinar <cte.xml>\n";
        return 2;
    }
    try {
        if (exemplos) {
            QStringList alertas;
            const QStringList gravados = cteexemplos::GravarExemplos(a[2], alertas);
            for (const QString &g : gravados)
                out << "Gravado: " << g << "\n";
            for (const QString &al : alertas)
                out << "Alerta: " << al << "\n";
            return 0;
        }
        cte::TCTe c;
        const ctearquivo::Carregado carregado = ctearquivo::Carregar(a[2], c);
        if (resumo) {
            out << ctearquivo::Resumo(c, carregado);
            return 0;
        }
        const ctearquivo::Reescrito r = ctearquivo::Reescrever(c, carregado, a[3]);
        out << "Gravado: " << r.caminho << "\n";
        for (const QString &al : r.alertas)
            out << "Alerta: " << al << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "Erro: " << a[2] << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
