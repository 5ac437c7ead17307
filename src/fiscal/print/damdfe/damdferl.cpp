/*
 * Turns manifests and their events into reports through the damdfe layout functions, then hands
 * them to the printer, to files or to a stream. The manifest methods take their documents from
 * Documentos and the event methods take their pairs from EventosComManifestos. Both groups build
 * through the two Montar methods, which set title and keywords, so each kind of document carries
 * the same PDF information on every output.
 */
#include "fiscal/print/damdfe/damdferl.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/damdfe/damdfelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"

using danfe::digitos;
using mdfe::TInfEventoCollectionItem;
using mdfe::TMDFe;

RIDOzMDFeDAMDFeRL::RIDOzMDFeDAMDFeRL() = default;

std::shared_ptr<report::Relatorio> RIDOzMDFeDAMDFeRL::MontarRelatorio(const TMDFe& m) const
{
    auto r = damdfe::MontarDAMDFeRetrato(m, *this);
    r->titulo = damdfe::TituloPDF(m);
    r->palavrasChave = damdfe::PalavrasChavePDF(m);
    return r;
}

std::shared_ptr<report::Relatorio> RIDOzMDFeDAMDFeRL::MontarRelatorioEvento(const TInfEventoCollectionItem& ev, const TMDFe* m) const
{
    auto r = damdfe::MontarEventoMDFe(ev, m, *this);
    r->titulo = damdfe::TituloPDFEvento(ev);
    r->palavrasChave = damdfe::PalavrasChavePDFEvento(ev);
    return r;
}

QString RIDOzMDFeDAMDFeRL::NomeArquivoPDF(const TMDFe& m) const
{
    return NomeArquivoPDFDe(*this, digitos(m.infMDFe.Id) + QStringLiteral("-mdfe.pdf"));
}

void RIDOzMDFeDAMDFeRL::ImprimirDAMDFe(TMDFe* m)
{
    QList<std::shared_ptr<report::Relatorio>> relatorios;
    for (TMDFe* d : Documentos(m)) relatorios << MontarRelatorio(*d);
    // An empty list ends the call quietly, before Encadear is asked to chain nothing.
    if (relatorios.isEmpty()) return;
    TDFeReportFortes::Imprimir(*Encadear(relatorios), *this);
}

void RIDOzMDFeDAMDFeRL::ImprimirDAMDFePDF(TMDFe* m)
{
    // Kept outside the loop so that one object sees all the file names of this call, which the
    // numbering of repeated names needs.
    TArquivosPDF arquivos(*this);
    for (TMDFe* d : Documentos(m)) {
        auto r = MontarRelatorio(*d);
        arquivos.Exportar(*r, NomeArquivoPDF(*d));
    }
}

void RIDOzMDFeDAMDFeRL::ImprimirDAMDFePDF(QIODevice* stream, TMDFe* m)
{
    if (!stream) throw ERIDOzMDFeException(QStringLiteral("AStream precisa estar definido"));
    QList<std::shared_ptr<report::Relatorio>> relatorios;
    for (TMDFe* d : Documentos(m)) relatorios << MontarRelatorio(*d);
    if (relatorios.isEmpty()) return;
    // several manifests make one PDF of all of them, in the component's margins
    if (!GravarEmStreamVazio(*stream, PDFEmCadeia(relatorios)))
        throw ERIDOzMDFeException(QStringLiteral("Erro ao gerar PDF. ") + MotivoStreamNaoGravado(*stream));
}

// The pairs hold bare pointers into the component, so they must be used while it still holds those
// events and manifests.
QList<QPair<const TInfEventoCollectionItem*, TMDFe*>> RIDOzMDFeDAMDFeRL::EventosComManifestos(TMDFe* m, bool dadoPrevalece) const
{
    QList<QPair<const TInfEventoCollectionItem*, TMDFe*>> l;
    IMDFeImpressao* comp = VIRaMDFe();
    if (!comp) return l;
    const bool carregados = comp->QuantidadeManifestos() > 0;
    // A null m is never allowed to prevail: with manifests loaded, events are then matched by key
    // even if dadoPrevalece is true.
    const bool parear = carregados && (!m || !dadoPrevalece);
    for (int i = 0; i < comp->QuantidadeEventos(); ++i) {
        const TInfEventoCollectionItem* ev = comp->Evento(i);
        // While matching, start from null, so an event whose key fits no loaded manifest goes out
        // with none instead of with m.
        TMDFe* par = parear ? nullptr : m;
        // Comparing digits only lets an Id with a letter prefix match a bare key; the first match
        // wins.
        if (parear)
            for (int k = 0; k < comp->QuantidadeManifestos(); ++k)
                if (digitos(comp->Manifesto(k)->infMDFe.Id) == digitos(ev->InfEvento.chMDFe)) {
                    par = comp->Manifesto(k);
                    break;
                }
        l << qMakePair(ev, par);
    }
    return l;
}

void RIDOzMDFeDAMDFeRL::ImprimirEVENTO(TMDFe* m)
{
    // with a manifest given, every event prints with it
    for (const auto& [ev, doc] : EventosComManifestos(m, true)) {
        auto r = MontarRelatorioEvento(*ev, doc);
        TDFeReportFortes::Imprimir(*r, *this);
    }
}

void RIDOzMDFeDAMDFeRL::ImprimirEVENTOPDF(TMDFe* m)
{
    TArquivosPDF arquivos(*this);
    for (const auto& [ev, doc] : EventosComManifestos(m, true)) {
        auto r = MontarRelatorioEvento(*ev, doc);
        arquivos.Exportar(*r, NomeArquivoPDFDe(*this, digitos(ev->InfEvento.Id) + QStringLiteral("-procEventoMDFe.pdf")));
    }
}
