#include "fiscal/print/damdfe/damdfeclasses.h"

#include "fiscal/print/danfe/formatos.h"

using namespace danfe;
using mdfe::TMDFe;

// ---------------------------------------------------------------------------------------------------
// Link

RIDOzMDFeDAMDFeClass* IMDFeImpressao::DAMDFE() const { return static_cast<RIDOzMDFeDAMDFeClass*>(ImpressaoLigada()); }
void IMDFeImpressao::SetDAMDFE(RIDOzMDFeDAMDFeClass* valor) { SetImpressaoLigada(valor); }

RIDOzMDFeDAMDFeClass::RIDOzMDFeDAMDFeClass() = default;

bool RIDOzMDFeDAMDFeClass::Aceita(const TComponenteDFe& componente) const
{
    return dynamic_cast<const IMDFeImpressao*>(&componente) != nullptr;
}

void RIDOzMDFeDAMDFeClass::RecusarTipo() const { throw ERIDOzMDFeException(QStringLiteral("DAMDFe deve ser do tipo RIDOzMDFe")); }

// ---------------------------------------------------------------------------------------------------
// Operations of the abstract component

void RIDOzMDFeDAMDFeClass::ImprimirDAMDFe(TMDFe*) { throw ERIDOzMDFeException(QStringLiteral("ImprimirDAMDFe")); }
void RIDOzMDFeDAMDFeClass::ImprimirDAMDFePDF(TMDFe*) { throw ERIDOzMDFeException(QStringLiteral("ImprimirDAMDFePDF")); }
void RIDOzMDFeDAMDFeClass::ImprimirDAMDFePDF(QIODevice*, TMDFe*) { throw ERIDOzMDFeException(QStringLiteral("ImprimirDAMDFePDF")); }
void RIDOzMDFeDAMDFeClass::ImprimirEVENTO(TMDFe*) { throw ERIDOzMDFeException(QStringLiteral("ImprimirEVENTO")); }
void RIDOzMDFeDAMDFeClass::ImprimirEVENTOPDF(TMDFe*) { throw ERIDOzMDFeException(QStringLiteral("ImprimirEVENTOPDF")); }

QList<TMDFe*> RIDOzMDFeDAMDFeClass::Documentos(TMDFe* m) const
{
    QList<TMDFe*> l;
    if (m) l << m;
    else if (IMDFeImpressao* comp = VIRaMDFe())
        for (int i = 0; i < comp->QuantidadeManifestos(); ++i) l << comp->Manifesto(i);
    return l;
}

QString RIDOzMDFeDAMDFeClass::GetSeparadorPathPDF(const QString& APath) const
{
    IMDFeImpressao* comp = VIRaMDFe();
    if (!comp || comp->QuantidadeManifestos() < 1) return APath;
    const TMDFe& m = *comp->Manifesto(0);
    const TDateTime data = comp->EmissaoPathMDFe() ? m.Ide.dhEmi : TDateTime::now();
    return comp->GetPath(APath, QStringLiteral("MDFe"), m.Emit.CNPJCPF, m.Emit.IE, data, QStringLiteral("MDFe"));
}

// ---------------------------------------------------------------------------------------------------
// Shared texts

namespace damdfe {

QString Chave(const TMDFe& m) { return digitos(m.infMDFe.Id); }

QString TituloPDF(const TMDFe& m) { return QStringLiteral("DAMDFe - MDFe nº ") + numeroAgrupado(m.Ide.nMDF); }

QString PalavrasChavePDF(const TMDFe& m)
{
    return QStringLiteral("Número:") + numeroAgrupado(m.Ide.nMDF) + QStringLiteral("; Data de emissão: ") + data(m.Ide.dhEmi)
        + QStringLiteral("; CNPJ: ") + m.Emit.CNPJCPF;
}

QString TituloPDFEvento(const mdfe::TInfEventoCollectionItem& ev) { return QStringLiteral("DAMDFe EVENTO - MDFe ") + ev.RetInfEvento.chMDFe; }

QString PalavrasChavePDFEvento(const mdfe::TInfEventoCollectionItem& ev)
{
    return QStringLiteral("Número: ") + numeroAgrupado(ev.RetInfEvento.nSeqEvento) + QStringLiteral("; Data de emissão: ")
        + data(ev.RetInfEvento.dhRegEvento) + QStringLiteral("; CNPJ: ") + ev.InfEvento.CNPJCPF;
}

}  // namespace damdfe
