// qvr-danfe <arquivo> <pdf>: writes the DANFE of an NF-e or nfeProc file (XML or the TXT form, read
// as qvr-nfe reads them) in its document's layout
// (portrait, landscape or simplified by tpImp), or the receipt of an NFC-e, as a PDF file.
// A file that cannot be read or printed gets a message naming the problem and exit code 1.
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/framework/virautil.h"
#include "fiscal/nfe/tool/nfearquivo.h"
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
    TNFe nfe;
    try {
        nfearquivo::Carregar(args[1], nfe);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), e.what());
        return 1;
    }
    // the barcode and the file names are the 44 digits of the key
    const QString id = nfe.infNFe.ID;
    if (!id.startsWith(QLatin1String("NFe")) || id.size() != 47 || !VIRaUtil::StrIsNumber(id.mid(3))) {
        std::fprintf(stderr, "%s: Chave de acesso inválida no atributo Id do infNFe: \"%s\" (esperado NFe e 44 dígitos).\n",
                     qPrintable(args[1]), qPrintable(id));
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
