/*
 * Reads a fiscal document file, tells its kind by its content, checks its authenticity and key,
 * and writes its printed form as a PDF. GerarDanfePDF sends CT-e and MDF-e files to their own
 * functions and treats the rest as NF-e or NFC-e. The three paths keep one order: load, refuse or
 * turn into a copy without fiscal value, check the key, draw, then put the PDF's path on standard
 * output. Exceptions from loading and drawing become a message on the error output and the result
 * 1. ProgramaDanfe wraps this with the application object and the command line.
 */
#include "fiscal/print/tools/danfe_arquivo.h"

#include "platform/virautil.h"
#include "fiscal/nfe/tool/nfearquivo.h"
#include "fiscal/nfe/tool/sefaz/consulta_sefaz.h"
#include "fiscal/print/dacte/dacterl.h"
#include "fiscal/print/damdfe/damdferl.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/transport/cte/tool/ctearquivo.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"
#include "fiscal/print/nfce/danfcefortes.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// A CT-e, CT-e OS or GTV-e file (bare or enveloped): its group infCte shows near the start.
bool EhConhecimento(const QString& arquivo)
{
    QFile f(arquivo);
    // A file that does not open answers false here and in EhManifesto, so it goes on to the NF-e
    // loader.
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray inicio = f.read(64 * 1024);
    // The second form finds the group under a namespace prefix, as in "<x:infCte". The match is
    // case-sensitive and sees only the first 65,536 bytes.
    return inicio.contains("<infCte") || inicio.contains(":infCte");
}

// An MDF-e file (bare or enveloped): its group infMDFe shows near the start.
bool EhManifesto(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray inicio = f.read(64 * 1024);
    return inicio.contains("<infMDFe") || inicio.contains(":infMDFe");
}

int GerarDamdfePDF(const QString& arquivo, const QString& pdf, bool semValorFiscal)
{
    mdfe::TMDFe m;
    bool copiaSemValor = false;
    try {
        const mdfearquivo::Carregado k = mdfearquivo::Carregar(arquivo, m);
        // An empty text means the checks hold. In that case the switch changes nothing: the
        // protocol stays and the print is not marked as a copy.
        const QString falha = mdfearquivo::FalhaAutenticidade(k);
        if (!falha.isEmpty() && !semValorFiscal) {
            std::fprintf(stderr, "%s: DAMDFE recusado: %s. Para uma cópia marcada SEM VALOR FISCAL use --sem-valor-fiscal.\n",
                         qPrintable(arquivo), qPrintable(falha));
            return 1;
        }
        if (!falha.isEmpty()) {
            // the copy is not the manifest authorised: no protocol shows
            m.procMDFe.nProt.clear();
            m.procMDFe.cStat = 0;
            copiaSemValor = true;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arquivo), e.what());
        return 1;
    }
    const QString id = m.infMDFe.Id;
    // 48 characters are the prefix "MDFe" (4) and the 44 digits of the key. The check applies to
    // marked copies as well.
    if (!id.startsWith(QLatin1String("MDFe")) || id.size() != 48 || !VIRaUtil::StrIsNumber(id.mid(4))) {
        std::fprintf(stderr, "%s: Chave de acesso inválida no atributo Id do infMDFe: \"%s\" (esperado MDFe e 44 dígitos).\n",
                     qPrintable(arquivo), qPrintable(id));
        return 1;
    }
    const QString destino = QFileInfo(pdf).absoluteFilePath();
    try {
        RIDOzMDFeDAMDFeRL d;
        d.MostraStatus = false;
        d.SetNomeDocumento(destino);
        d.SemValorFiscal = copiaSemValor;
        d.ImprimirDAMDFePDF(&m);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(destino));
    return 0;
}

// Follows the same steps as GerarDamdfePDF on the CT-e types; returns 0 once the PDF is written, 1
// on a refusal or an error.
int GerarDactePDF(const QString& arquivo, const QString& pdf, bool semValorFiscal)
{
    cte::TCTe c;
    bool copiaSemValor = false;
    try {
        const ctearquivo::Carregado k = ctearquivo::Carregar(arquivo, c);
        const QString falha = ctearquivo::FalhaAutenticidade(k);
        if (!falha.isEmpty() && !semValorFiscal) {
            std::fprintf(stderr, "%s: DACTE recusado: %s. Para uma cópia marcada SEM VALOR FISCAL use --sem-valor-fiscal.\n",
                         qPrintable(arquivo), qPrintable(falha));
            return 1;
        }
        if (!falha.isEmpty()) {
            // the copy is not the document authorised: no protocol shows
            c.procCTe.nProt.clear();
            c.procCTe.cStat = 0;
            copiaSemValor = true;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arquivo), e.what());
        return 1;
    }
    const QString id = c.infCTe.Id;
    // The prefix "CTe" has three letters, so the length is 3 + 44 = 47.
    if (!id.startsWith(QLatin1String("CTe")) || id.size() != 47 || !VIRaUtil::StrIsNumber(id.mid(3))) {
        std::fprintf(stderr, "%s: Chave de acesso inválida no atributo Id do infCte: \"%s\" (esperado CTe e 44 dígitos).\n",
                     qPrintable(arquivo), qPrintable(id));
        return 1;
    }
    const QString destino = QFileInfo(pdf).absoluteFilePath();
    try {
        RIDOzCTeDACTeRL d;
        d.MostraStatus = false;
        d.SetNomeDocumento(destino);
        d.SemValorFiscal = copiaSemValor;
        d.ImprimirDACTePDF(&c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(destino));
    return 0;
}

}  // namespace

int GerarDanfePDF(const QString& arquivo, const QString& pdf, bool semValorFiscal, const QString& configSefaz)
{
    // The kind is settled before anything is loaded, because each kind has its own loader.
    // `configSefaz` is not handed to these two paths; it serves only the NF-e and NFC-e one.
    if (EhConhecimento(arquivo)) return GerarDactePDF(arquivo, pdf, semValorFiscal);
    if (EhManifesto(arquivo)) return GerarDamdfePDF(arquivo, pdf, semValorFiscal);
    TNFe nfe;
    bool copiaSemValor = false;
    try {
        nfearquivo::Carregado c = nfearquivo::Carregar(arquivo, nfe);
        // The authority is asked before the verdict is read, so that its answer can count in
        // FalhaAutenticidade. Both calls stay inside the try, and an exception from either ends as
        // a message and 1.
        nfearquivo::ConsultarNaSefaz(c, nfe, configSefaz);
        const QString falha = nfearquivo::FalhaAutenticidade(c);
        if (!falha.isEmpty() && !semValorFiscal) {
            std::fprintf(stderr, "%s: DANFE recusado: %s. Para uma cópia marcada SEM VALOR FISCAL use --sem-valor-fiscal.\n",
                         qPrintable(arquivo), qPrintable(falha));
            return 1;
        }
        if (!falha.isEmpty()) {
            // no authorisation is shown for a document that is not the one authorised, and every
            // layout marks the print "SEM VALOR FISCAL"
            nfe.procNFe.nProt.clear();
            nfe.procNFe.XML_prot.clear();
            nfe.procNFe.cStat = 0;
            // The receipt branch below is not given copiaSemValor, so for an NFC-e this
            // environment value is what carries the mark; the DANFE branch gets the flag as well.
            nfe.Ide.tpAmb = taHomologacao;
            copiaSemValor = true;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arquivo), e.what());
        return 1;
    }
    // the barcode and the file names are the 44 digits of the key
    const QString id = nfe.infNFe.ID;
    if (!id.startsWith(QLatin1String("NFe")) || id.size() != 47 || !VIRaUtil::StrIsNumber(id.mid(3))) {
        std::fprintf(stderr, "%s: Chave de acesso inválida no atributo Id do infNFe: \"%s\" (esperado NFe e 44 dígitos).\n",
                     qPrintable(arquivo), qPrintable(id));
        return 1;
    }
    const QString destino = QFileInfo(pdf).absoluteFilePath();
    try {
        // Model 65 is the NFC-e, printed as a roll receipt; any other model gets a page layout.
        if (nfe.Ide.modelo == 65) {
            RIDOzNFeDANFCeFortes c;
            c.MostraStatus = false;
            // The receipt class takes folder and name apart, the name without its last extension:
            // "/tmp/nota.1.pdf" gives "/tmp" and "nota.1".
            c.SetPathPDF(QFileInfo(destino).absolutePath());
            c.SetNomeDocumento(QFileInfo(destino).completeBaseName());
            c.ImprimirDANFEPDF(&nfe);
        } else {
            RIDOzNFeDANFeRL d;
            d.MostraStatus = false;
            // Only landscape and simplified are taken over from the document; every other tpImp
            // prints in portrait.
            d.SetTipoDANFE(nfe.Ide.tpImp == tiPaisagem ? tiPaisagem : nfe.Ide.tpImp == tiSimplificado ? tiSimplificado : tiRetrato);
            d.SetNomeDocumento(destino);
            d.SemValorFiscal = copiaSemValor;
            d.ImprimirDANFEPDF(&nfe);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(destino));
    return 0;
}

int ProgramaDanfe(int argc, char** argv, int primeiro, const char* uso, int codigoUso)
{
    // The platform is read when the application object is built, so this must come first. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = nfearquivo::TirarOpcoesConfianca(app.arguments());
    // The switch counts only from position `primeiro` on. It is taken out of the list before the
    // arguments are counted, so it may stand before, between or after the two paths.
    const bool semValorFiscal = args.size() > primeiro && args.mid(primeiro).contains(QStringLiteral("--sem-valor-fiscal"));
    if (semValorFiscal)
        args.removeAll(QStringLiteral("--sem-valor-fiscal"));
    QString configSefaz;
    // "-c" is accepted only with a value after it. A lone "-c" at the end stays in the list and
    // normally makes the count below fail, which prints the usage. With `primeiro` 1, "-c s.ini
    // a.xml b.pdf" loses two entries and leaves program, document and PDF: 3 = 1 + 2.
    if (const qsizetype i = args.indexOf(QStringLiteral("-c")); i >= primeiro && i + 1 < args.size()) {
        configSefaz = args[i + 1];
        args.remove(i, 2);
    }
    if (args.size() != primeiro + 2) {
        std::fprintf(stderr, "%s", uso);
        return codigoUso;
    }
    return GerarDanfePDF(args[primeiro], args[primeiro + 1], semValorFiscal, configSefaz);
}
