// qvr-danfe <arquivo> <pdf>: writes the DANFE of an NF-e or nfeProc file in its document's layout
// (portrait, landscape or simplified by tpImp), or the receipt of an NFC-e, as a PDF file.
// A file that cannot be read or printed gets a message naming the problem and exit code 1.
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/danfe/leituradanfe.h"
#include "fiscal/print/nfce/danfcefortes.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Uso: qvr-danfe <arquivo da NF-e> <arquivo PDF>\n");
        return 1;
    }
    QFile f(args[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Não foi possível abrir %s: %s\n", qPrintable(args[1]), qPrintable(f.errorString()));
        return 1;
    }
    TNFe nfe;
    QString erro;
    if (!LerNFeParaImpressao(f.readAll(), nfe, &erro)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(erro));
        return 1;
    }
    const QString destino = QFileInfo(args[2]).absoluteFilePath();
    try {
        if (nfe.Ide.modelo == 65) {
            RIDOzNFeDANFCeFortes c;
            c.MostraStatus = false;
            c.SetPathPDF(QFileInfo(destino).absolutePath());
            c.SetNomeDocumento(QFileInfo(destino).completeBaseName());
            c.ImprimirDANFEPDF(&nfe);
        } else {
            RIDOzNFeDANFeRL d;
            d.MostraStatus = false;
            d.SetTipoDANFE(nfe.Ide.tpImp == tiPaisagem ? tiPaisagem : nfe.Ide.tpImp == tiSimplificado ? tiSimplificado : tiRetrato);
            d.SetNomeDocumento(destino);
            d.ImprimirDANFEPDF(&nfe);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(destino));
    return 0;
}
