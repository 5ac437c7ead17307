/*
 * Stands between one MDF-e component and one DAMDFE print, passing print orders one way and the
 * component's manifests, paths and events the other. Print orders throw when no print is linked,
 * and reading a manifest or a path throws when no component is; the counts and the PDF name then
 * give zero or empty. It holds no copies, so the print works on the component's own objects.
 */
#include "fiscal/print/vinculo/impressaodamdfe.h"

TImpressaoDAMDFe::TImpressaoDAMDFe(RIDOzMDFe &AMDFe, RIDOzMDFeDAMDFeClass &ADAMDFE)
{
    AMDFe.SetDAMDFE(this);
    SetDAMDFE(&ADAMDFE);
}

TImpressaoDAMDFe::~TImpressaoDAMDFe()
{
    // Clears the component's link only if it still leads here, so a hook registered later on the
    // same component stays in place.
    if (RIDOzMDFe *m = MDFe(); m && m->DAMDFE() == this)
        m->SetDAMDFE(nullptr);
}

RIDOzMDFeDAMDFeClass &TImpressaoDAMDFe::impressao() const
{
    RIDOzMDFeDAMDFeClass *d = IMDFeImpressao::DAMDFE();
    if (!d)
        throw ERIDOzMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    return *d;
}

RIDOzMDFe &TImpressaoDAMDFe::componente() const
{
    RIDOzMDFe *m = MDFe();
    if (!m)
        throw ERIDOzMDFeException(QStringLiteral("Componente MDF-e não associado ao DAMDFE."));
    return *m;
}

void TImpressaoDAMDFe::ImprimirDAMDFe(::Manifesto *AManifesto) { impressao().ImprimirDAMDFe(doc(AManifesto)); }
void TImpressaoDAMDFe::ImprimirDAMDFePDF(::Manifesto *AManifesto) { impressao().ImprimirDAMDFePDF(doc(AManifesto)); }
void TImpressaoDAMDFe::ImprimirDAMDFePDF(QIODevice &AStream, ::Manifesto *AManifesto)
{
    impressao().ImprimirDAMDFePDF(&AStream, doc(AManifesto));
}
void TImpressaoDAMDFe::ImprimirEVENTO(::Manifesto *AManifesto) { impressao().ImprimirEVENTO(doc(AManifesto)); }
void TImpressaoDAMDFe::ImprimirEVENTOPDF(::Manifesto *AManifesto) { impressao().ImprimirEVENTOPDF(doc(AManifesto)); }

QString TImpressaoDAMDFe::ArquivoPDF() const
{
    // Doesn't use impressao(), which would throw where an empty name is enough.
    const RIDOzMDFeDAMDFeClass *d = IMDFeImpressao::DAMDFE();
    return d ? d->ArquivoPDF() : QString();
}

int TImpressaoDAMDFe::QuantidadeManifestos() const
{
    RIDOzMDFe *m = MDFe();
    return m ? m->Manifestos().Count() : 0;
}

mdfe::TMDFe *TImpressaoDAMDFe::Manifesto(int i) const { return &componente().Manifestos()[i].MDFe(); }
bool TImpressaoDAMDFe::EmissaoPathMDFe() const { return componente().Configuracoes().Arquivos().EmissaoPathMDFe; }

QString TImpressaoDAMDFe::GetPath(const QString &pasta, const QString &literal, const QString &cnpj, const QString &ie,
                                  const TDateTime &data, const QString &modelo) const
{
    return componente().Configuracoes().Arquivos().GetPath(pasta, literal, cnpj, ie, data, modelo);
}

int TImpressaoDAMDFe::QuantidadeEventos() const
{
    RIDOzMDFe *m = MDFe();
    return m ? m->EventoMDFe().Evento.Count() : 0;
}

const mdfe::TInfEventoCollectionItem *TImpressaoDAMDFe::Evento(int i) const
{
    // The count is 0 without a component, so passing this check also means that MDFe() below is
    // not null.
    if (i < 0 || i >= QuantidadeEventos())
        return nullptr;
    // The component's own event, not a print copy: the pointer is good only while that event stays
    // in the batch.
    return MDFe()->EventoMDFe().Evento[i];
}
