#pragma once

// How the MDF-e component hands its manifests and events to a print component: the DAMDFE library
// attaches here through an adapter, so the component links no layout. Every print raises its name
// until a layout is attached. The link is two-way: RIDOzMDFe::SetDAMDFE sets VIRaMDFe here.

#include "fiscal/transport/mdfe/component/mdfeexception.h"

#include <QIODevice>
#include <QString>

class RIDOzMDFe;
class Manifesto;

class TImpressaoMDFe {
public:
    virtual ~TImpressaoMDFe() = default;

    // A null manifest means every manifest of the linked component's list.
    virtual void ImprimirDAMDFe(Manifesto *) { NaoImplementado(QStringLiteral("ImprimirDAMDFe")); }
    virtual void ImprimirDAMDFePDF(Manifesto *) { NaoImplementado(QStringLiteral("ImprimirDAMDFePDF")); }
    virtual void ImprimirDAMDFePDF(QIODevice &, Manifesto *) { NaoImplementado(QStringLiteral("ImprimirDAMDFePDF")); }
    virtual void ImprimirEVENTO(Manifesto *) { NaoImplementado(QStringLiteral("ImprimirEVENTO")); }
    virtual void ImprimirEVENTOPDF(Manifesto *) { NaoImplementado(QStringLiteral("ImprimirEVENTOPDF")); }

    // Folder of the PDF files, and the full name of the last one written.
    QString PathPDF;
    virtual QString ArquivoPDF() const { return FArquivoPDF; }

    RIDOzMDFe *VIRaMDFe() const { return FVIRaMDFe; }
    // The print side of the link; RIDOzMDFe::SetDAMDFE calls it.
    virtual void SetVIRaMDFe(RIDOzMDFe *AComponente) { FVIRaMDFe = AComponente; }

protected:
    [[noreturn]] static void NaoImplementado(const QString &AOperacao)
    {
        throw ERIDOzMDFeException(AOperacao + QStringLiteral(" não implementado na impressão associada"));
    }
    QString FArquivoPDF;

private:
    RIDOzMDFe *FVIRaMDFe = nullptr;
};
