// qvr-nfe: summarises a stored NF-e or NFC-e (XML, bare or nfeProc, or TXT) and writes it again, or
// talks to the tax authority's services (servicos.h).
//   qvr-nfe resumo <arquivo> [-c <configuração.ini>]   (the key put to the authority when the signer's
//                                                    chain cannot be checked here)
//   qvr-nfe reescrever <arquivo> <pasta>
//   qvr-nfe danfe <arquivo> <pdf>
//   qvr-nfe -c <configuração.ini> -p <pasta> status | enviar | recibo | consultar ...
//   qvr-nfe confianca importar <arquivo> | listar
// The signers are checked against the data folder's trust folder, or the one given with
// "--confianca <pasta>" (and "--raiz <SHA-256>" for a root of its own, as a test folder has).
// Exit status: 0 done, 1 the file could not be read or written (or the call failed), 2 wrong arguments.

#include "fiscal/framework/ssl/confianca.h"
#include "fiscal/nfe/tool/nfearquivo.h"
#include "fiscal/nfe/tool/sefaz/consulta_sefaz.h"
#include "fiscal/nfe/tool/servicos.h"
#include "fiscal/print/tools/danfe_arquivo.h"
#include "platform/despejo.h"
#include "platform/exception.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstring>

namespace {

// The trust folder: "importar" adds the CA certificates of a file (the ITI's bundle among them),
// "listar" shows what the folder holds.
int confiancaNFe(const QStringList &a, QTextStream &out, QTextStream &err)
{
    const confianca::Pasta pasta = confianca::PastaPadrao();
    try {
        if (a.size() == 2 && a[0] == QLatin1String("importar")) {
            const confianca::Importacao r = confianca::Importar(a[1], pasta);
            out << "Pasta de confiança: " << pasta.caminho << "\n" << r.resumo() << "\n";
            return 0;
        }
        if (a.size() == 1 && a[0] == QLatin1String("listar")) {
            confianca::PrepararPasta(pasta);
            out << "Pasta de confiança: " << pasta.caminho << "\n";
            const QString f = QStringLiteral("dd/MM/yyyy");
            for (const confianca::Certificado &c : confianca::Listar(pasta))
                out << (c.raiz ? "Raiz: " : "AC: ") << c.sujeito << "\n  Emissor: " << c.emissor << "\n  Validade: "
                    << c.inicio.toString(f) << " a " << c.fim.toString(f) << "\n  SHA-256: " << c.impressao << "\n";
            return 0;
        }
    } catch (const std::exception &e) {
        err << "Erro: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    err << "Uso: qvr-nfe confianca importar <arquivo (zip, .p7b, PEM ou DER)> [--confianca <pasta>]\n"
           "     qvr-nfe confianca listar [--confianca <pasta>]\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    platform::SemDespejoDeMemoria();  // the certificate's password
    // The print needs a GUI application (offscreen when no platform is set).
    if (argc > 1 && std::strcmp(argv[1], "danfe") == 0)
        return ProgramaDanfe(argc, argv, 2, "Uso: qvr-nfe danfe <arquivo da NF-e> <arquivo PDF> [--sem-valor-fiscal] [-c <configuração.ini>]\n", 2);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList a = nfearquivo::TirarOpcoesConfianca(app.arguments());
    // "resumo <arquivo> -c <configuração.ini>": a signer's chain not checkable here is put to the
    // authority with the station's certificate
    QString configSefaz;
    if (a.size() == 5 && a[1] == QLatin1String("resumo") && (a[3] == QLatin1String("-c") || a[3] == QLatin1String("--config"))) {
        configSefaz = a[4];
        a = a.mid(0, 3);
    }
    if (a.size() > 1 && a[1] == QLatin1String("confianca"))
        return confiancaNFe(a.mid(2), out, err);
    const bool resumo = a.size() == 3 && a[1] == QLatin1String("resumo");
    const bool reescrever = a.size() == 4 && a[1] == QLatin1String("reescrever");
    if (a.size() > 1 && a[1] != QLatin1String("resumo") && a[1] != QLatin1String("reescrever"))
        return ExecutarServicosNFe(a.mid(1));
    if (!resumo && !reescrever) {
        err << "Uso: qvr-nfe resumo <arquivo> [-c <configuração.ini>]\n"
               "     qvr-nfe reescrever <arquivo> <pasta>\n"
               "     qvr-nfe danfe <arquivo> <pdf>\n"
               "     qvr-nfe -c <configuração.ini> -p <pasta> status | enviar <nfe.xml> [--assincrono] [--lote <n>] |"
               " recibo <recibo> | consultar <chave>\n"
               "     qvr-nfe confianca importar <arquivo> | listar\n";
        return 2;
    }
    try {
        TNFe nfe;
        nfearquivo::Carregado c = nfearquivo::Carregar(a[2], nfe);
        if (resumo) {
            nfearquivo::ConsultarNaSefaz(c, nfe, configSefaz);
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
