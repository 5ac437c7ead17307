/*
 * Prints fiscal notes, their events and number voidings, or turns them into PDF files or one PDF
 * in a stream. The print and export methods gather their source records, have a layout function
 * build a report for each, and pass the reports on for output. Note printing and the stream
 * variants link reports through proximo and hand over only the first, so the set forms one job.
 * File export handles reports one at a time and, for notes and events, records the names written
 * so far. Events reach their notes through a shared pairing routine; voidings come from the object
 * VIRaNFe() returns.
 */
#include "fiscal/print/danfe/danferl.h"

#include "fiscal/print/danfe/danfelayouts.h"
#include "fiscal/print/danfe/eventos.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"

#include <QDir>
#include <QFileInfo>

using namespace danfe;

RIDOzNFeDANFeRL::RIDOzNFeDANFeRL() = default;

void RIDOzNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao valor)
{
    RIDOzNFeDANFEClass::SetTipoDANFE(valor);
    // Portrait never shows the EAN, and SetExibeEAN refuses it for that type too. Moving from
    // portrait to another type does not bring an earlier true back, so choose the type first and
    // switch the EAN on afterwards.
    if (valor == tiRetrato) FExibeEAN = false;
}

std::shared_ptr<report::Relatorio> RIDOzNFeDANFeRL::MontarRelatorio(const TNFe& nfe, double difPDF) const
{
    if (TipoDANFE() == tiSimplificado) return MontarDANFeSimplificado(nfe, *this);
    if (TipoDANFE() == tiPaisagem) return MontarDANFePaisagem(nfe, *this, difPDF);
    // Portrait is also the fallback for a type that is neither simplified nor landscape. The
    // simplified layout takes no difPDF, so it builds the same report for printer and PDF.
    return MontarDANFeRetrato(nfe, *this, difPDF);
}

QString TituloPDFDANFE(const TNFe& nfe, const QString& prefixo) { return prefixo + numeroAgrupado(nfe.Ide.nNF); }

QString PalavrasChavePDFDANFE(const TNFe& nfe, bool comValor)
{
    QString k = QStringLiteral("Número:") + numeroAgrupado(nfe.Ide.nNF) + QStringLiteral("; Data de emissão: ") + data(nfe.Ide.dEmi)
        + QStringLiteral("; Destinatário: ") + nfe.Dest.xNome + QStringLiteral("; CNPJ: ") + nfe.Dest.CNPJCPF;
    if (comValor) k += QStringLiteral("; Valor total: ") + dinheiro(nfe.Total.ICMSTot.vNF);
    return k;
}

QString RIDOzNFeDANFeRL::NomeArquivoPDF(const TNFe& nfe) const
{
    return NomeArquivoPDF(digitos(nfe.infNFe.ID) + QStringLiteral("-nfe.pdf"));
}

void RIDOzNFeDANFeRL::ImprimirDANFE(TNFe* nfe)
{
    const QList<TNFe*> docs = Documentos(nfe);
    if (docs.isEmpty()) return;
    std::shared_ptr<report::Relatorio> primeiro, ultimo;
    for (TNFe* d : docs) {
        auto r = MontarRelatorio(*d, 0);
        // On the first pass ultimo is still null, so that report only becomes the head. From the
        // second pass on, the previous report links to the new one: three notes give 1 -> 2 -> 3,
        // and printing the head prints them all.
        if (!primeiro) primeiro = r;
        else ultimo->proximo = r;
        ultimo = r;
    }
    TDFeReportFortes::Imprimir(*primeiro, *this);
}

void RIDOzNFeDANFeRL::ImprimirDANFECancelado(TNFe* nfe) { RIDOzDFeDANFeReport::ImprimirDANFECancelado(nfe); }

void RIDOzNFeDANFeRL::ImprimirDANFEPDF(TNFe* nfe)
{
    // Clears the result of an earlier run, so a call that finds no documents leaves no old names
    // behind.
    DefinirArquivoPDF(QString());
    const QList<TNFe*> docs = Documentos(nfe);
    QStringList arquivos;
    QHash<QString, int> usados;
    for (TNFe* d : docs) {
        QString arquivo = NomeArquivoPDF(*d);
        // one name for several documents: later files get "-2", "-3", ... so none overwrites another
        const int ordem = ++usados[arquivo];
        arquivo = NomeUnico(arquivo, ordem);
        auto r = MontarRelatorio(*d, 10);
        r->titulo = TituloPDFDANFE(*d);
        r->palavrasChave = PalavrasChavePDFDANFE(*d);
        TDFeReportFortes::ExportarPDF(*r, *this, arquivo);
        arquivos << arquivo;
        // Updated after each export rather than once at the end, so if a later document throws,
        // the files already written stay listed, separated by CR LF.
        DefinirArquivoPDF(arquivos.join(QStringLiteral("\r\n")));
    }
}

void RIDOzNFeDANFeRL::ImprimirDANFEPDF(QIODevice* stream, TNFe* nfe)
{
    if (!stream) throw ERIDOzNFeException(QStringLiteral("AStream precisa estar definido"));
    const QList<TNFe*> docs = Documentos(nfe);
    if (docs.isEmpty()) return;
    // several documents make one PDF of all of them
    std::shared_ptr<report::Relatorio> primeiro, ultimo;
    for (TNFe* d : docs) {
        auto r = MontarRelatorio(*d, 10);
        // The combined PDF carries a single title and keyword set, taken from the first note;
        // later reports are only linked behind it.
        if (!primeiro) {
            primeiro = r;
            r->titulo = TituloPDFDANFE(*d);
            r->palavrasChave = PalavrasChavePDFDANFE(*d);
        } else
            ultimo->proximo = r;
        ultimo = r;
    }
    const report::Documento doc = report::gerar(*primeiro);
    const QByteArray pdf = report::pdfEmBytes(doc);
    EscreverPDFNoStream(stream, pdf);
}

// ---------------------------------------------------------------------------------------------------
// Events and voidings

QString RIDOzNFeDANFeRL::NomeArquivoPDF(const QString& nomePadrao) const { return NomeArquivoPDFDe(*this, nomePadrao); }

// With a note given, every event is paired with it and keys are not compared. With null, each
// event looks for the first loaded note whose ID has the same digits as its chNFe, and keeps a
// null note if none matches. Callers must therefore accept a null second member.
QList<QPair<const TEventoNFeImpressao*, TNFe*>> RIDOzNFeDANFeRL::EventosComNotas(TNFe* nfe) const
{
    QList<QPair<const TEventoNFeImpressao*, TNFe*>> l;
    INFeImpressao* c = VIRaNFe();
    if (!c) return l;
    for (int i = 0; i < c->QuantidadeEventos(); ++i) {
        const TEventoNFeImpressao* ev = c->Evento(i);
        TNFe* par = nfe;
        if (!nfe)
            for (int k = 0; k < c->QuantidadeNotas(); ++k)
                if (digitos(c->Nota(k)->infNFe.ID) == digitos(ev->chNFe)) {
                    par = c->Nota(k);
                    break;
                }
        l << qMakePair(ev, par);
    }
    return l;
}

namespace {

void informacaoEvento(report::Relatorio& r, const TNFe* nfe, const QString& prefixo, bool comValor)
{
    // Without a note there is no number or recipient to quote, so the title and keywords set by
    // the layout function stay as they are.
    if (!nfe) return;
    r.titulo = TituloPDFDANFE(*nfe, prefixo);
    r.palavrasChave = PalavrasChavePDFDANFE(*nfe, comValor);
}

}  // namespace

void RIDOzNFeDANFeRL::ImprimirEVENTO(TNFe* nfe)
{
    for (const auto& [ev, doc] : EventosComNotas(nfe)) {
        auto r = MontarEventoNFe(*ev, doc, *this);
        if (doc) r->titulo = digitos(doc->infNFe.ID);
        TDFeReportFortes::Imprimir(*r, *this);
    }
}

void RIDOzNFeDANFeRL::ImprimirEVENTOPDF(TNFe* nfe)
{
    DefinirArquivoPDF(QString());
    QStringList arquivos;
    QHash<QString, int> usados;
    for (const auto& [ev, doc] : EventosComNotas(nfe)) {
        QString arquivo = NomeArquivoPDF(digitos(ev->ID) + QStringLiteral("-procEventoNFe.pdf"));
        arquivo = NomeUnico(arquivo, ++usados[arquivo]);
        auto r = MontarEventoNFe(*ev, doc, *this);
        informacaoEvento(*r, doc, QStringLiteral("Evento - Nota fiscal nº "), true);
        TDFeReportFortes::ExportarPDF(*r, *this, arquivo);
        arquivos << arquivo;
        DefinirArquivoPDF(arquivos.join(QStringLiteral("\r\n")));
    }
}

void RIDOzNFeDANFeRL::ImprimirEVENTOPDF(QIODevice* stream, TNFe* nfe)
{
    if (!stream) throw ERIDOzNFeException(QStringLiteral("AStream precisa estar definido"));
    // Passes null even when nfe is set, because passing nfe would pair it with every event.
    // Pairing by key first lets the block below pick the one event that belongs to nfe. With nfe
    // null, all events go into one PDF.
    auto pares = EventosComNotas(nullptr);
    if (nfe) {
        // the event of the given document, else the first event without a document
        QList<QPair<const TEventoNFeImpressao*, TNFe*>> um;
        for (const auto& p : pares)
            if (digitos(p.first->chNFe) == digitos(nfe->infNFe.ID)) {
                um << qMakePair(p.first, nfe);
                break;
            }
        if (um.isEmpty() && !pares.isEmpty()) um << qMakePair(pares.first().first, static_cast<TNFe*>(nullptr));
        pares = um;
    }
    // Also guards the end of the method, where primeiro is dereferenced and must have been set by
    // at least one pass of the loop.
    if (pares.isEmpty()) return;
    std::shared_ptr<report::Relatorio> primeiro, ultimo;
    for (const auto& [ev, doc] : pares) {
        auto r = MontarEventoNFe(*ev, doc, *this);
        if (!primeiro) {
            informacaoEvento(*r, doc, QStringLiteral("Evento - Nota fiscal nº "), true);
            primeiro = r;
        } else
            ultimo->proximo = r;
        ultimo = r;
    }
    EscreverPDFNoStream(stream, report::pdfEmBytes(report::gerar(*primeiro)));
}

void RIDOzNFeDANFeRL::ImprimirINUTILIZACAO(TNFe*)
{
    // Two things can be absent, the component and its voiding record; either one ends the call
    // without output. The note argument plays no part in printing.
    const TInutNFeImpressao* inut = VIRaNFe() ? VIRaNFe()->InutNFe() : nullptr;
    if (!inut) return;
    auto r = MontarInutilizacaoNFe(*inut, *this);
    TDFeReportFortes::Imprimir(*r, *this);
}

void RIDOzNFeDANFeRL::ImprimirINUTILIZACAOPDF(TNFe* nfe)
{
    const TInutNFeImpressao* inut = VIRaNFe() ? VIRaNFe()->InutNFe() : nullptr;
    if (!inut) return;
    auto r = MontarInutilizacaoNFe(*inut, *this);
    // The note serves only the title and keywords here, and false keeps its total out of the
    // keywords. The report body and the file name come from the voiding record.
    informacaoEvento(*r, nfe, QStringLiteral("Inutilização - Nota fiscal nº "), false);
    TDFeReportFortes::ExportarPDF(*r, *this, NomeArquivoPDF(digitos(inut->ID) + QStringLiteral("-procInutNFe.pdf")));
}

void RIDOzNFeDANFeRL::ImprimirINUTILIZACAOPDF(QIODevice* stream, TNFe* nfe)
{
    if (!stream) throw ERIDOzNFeException(QStringLiteral("AStream precisa estar definido"));
    const TInutNFeImpressao* inut = VIRaNFe() ? VIRaNFe()->InutNFe() : nullptr;
    if (!inut) return;
    auto r = MontarInutilizacaoNFe(*inut, *this);
    informacaoEvento(*r, nfe, QStringLiteral("Inutilização - Nota fiscal nº "), false);
    EscreverPDFNoStream(stream, report::pdfEmBytes(report::gerar(*r)));
}
